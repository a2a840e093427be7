// The positioning page's results: the run's characteristics drawn on the chart and the results
// list of the standard chosen in ComboBoxNorma, against the limits of the machine in CBMaszyna.
#include <algorithm>
#include <cstring>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>

#include "app/dialogs/CoRysowac.h"
#include "app/pages/EvaluationViews.h"
#include "app/pages/PositioningPage.h"
#include "app/rules/UDataModule.h"
#include "evaluation/PositioningStats.h"
#include "evaluation/ResultsByStandard.h"
#include "foundations/widgets/HeadList.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "platform/widgets/Chart.h"

namespace {

// How one characteristic of the positioning chart is drawn.
struct CharacteristicLook {
    const char* name;
    uint32_t colour;  // Windows value 0x00BBGGRR
    Qt::PenStyle style;
};

// Forward blue, backward red, both directions green, reversal black, VDI lines olive, purple
// and teal; the ±3s bands dashed in the colour of their mean.
constexpr CharacteristicLook kLooks[] = {
    {"SredniaWPrzod", 0xFF0000, Qt::SolidLine},   {"SredniaPp3Sigma", 0xFF0000, Qt::DashLine},
    {"SredniaPm3Sigma", 0xFF0000, Qt::DashLine},  {"SredniaWTyl", 0x0000FF, Qt::SolidLine},
    {"SredniaTp3Sigma", 0x0000FF, Qt::DashLine},  {"SredniaTm3Sigma", 0x0000FF, Qt::DashLine},
    {"SredniaDwukier", 0x008000, Qt::SolidLine},  {"SredniaDp3Sigma", 0x008000, Qt::DashLine},
    {"SredniaDm3Sigma", 0x008000, Qt::DashLine},  {"LuzZwrotny", 0x000000, Qt::SolidLine},
    {"SredniaVDI", 0x008080, Qt::SolidLine},      {"SredniaVDIpA", 0x800080, Qt::DashLine},
    {"SredniaVDImA", 0x800080, Qt::DashLine},     {"SredniaVDIpU", 0x808000, Qt::DotLine},
    {"SredniaVDImU", 0x808000, Qt::DotLine},
};

// Legend text of a characteristic.
QString CharacteristicTitle(const QString& name) {
    const QString up = Msg("stWProzd"), down = Msg("stWTyl"), both = Msg("stDwukierunkowa");
    const QString mean = Msg("stSrednia");
    if (name == "SredniaWPrzod") return mean + u' ' + up;
    if (name == "SredniaPp3Sigma") return QStringLiteral("+3s ") + up;
    if (name == "SredniaPm3Sigma") return QStringLiteral("-3s ") + up;
    if (name == "SredniaWTyl") return mean + u' ' + down;
    if (name == "SredniaTp3Sigma") return QStringLiteral("+3s ") + down;
    if (name == "SredniaTm3Sigma") return QStringLiteral("-3s ") + down;
    if (name == "SredniaDwukier") return mean + u' ' + both;
    if (name == "SredniaDp3Sigma") return QStringLiteral("+3s ") + both;
    if (name == "SredniaDm3Sigma") return QStringLiteral("-3s ") + both;
    if (name == "LuzZwrotny") {
        QString t = Msg("stLuz");
        if (t.endsWith(u':')) t.chop(1);
        return t.trimmed();
    }
    if (name == "SredniaVDI") return mean + QStringLiteral(" VDI");
    if (name == "SredniaVDIpA") return QStringLiteral("X+A");
    if (name == "SredniaVDImA") return QStringLiteral("X-A");
    if (name == "SredniaVDIpU") return QStringLiteral("X+U");
    if (name == "SredniaVDImU") return QStringLiteral("X-U");
    return name;
}

// The limits of the machine named in CBMaszyna (none when the table has no such name); a
// disabled combo box leaves the table's current record.
std::optional<evaluation::MachineLimits> ChosenMachineLimits(const QComboBox& machine, const TMachineTable& table) {
    if (machine.isEnabled()) {
        if (const auto record = LookupMachine(table, machine.currentText())) return MachineLimitsOf(*record);
        return std::nullopt;
    }
    if (const MachineRecord* record = table.Current()) return MachineLimitsOf(*record);
    return std::nullopt;
}

// The stored switches of the plotted characteristics, each with the box of "Parametry" that
// switches the same series.
struct StoredCharacteristic {
    bool PlottedCharacteristics::*shown;
    const char* box;
};
constexpr StoredCharacteristic kStoredCharacteristics[] = {
    {&PlottedCharacteristics::MeanForward, "CBXa"},         {&PlottedCharacteristics::MeanBackward, "CBXr"},
    {&PlottedCharacteristics::MeanBoth, "CBXar"},           {&PlottedCharacteristics::SigmaForward, "CBSga"},
    {&PlottedCharacteristics::SigmaBackward, "CBSgr"},      {&PlottedCharacteristics::SigmaBoth, "CBSgar"},
    {&PlottedCharacteristics::MeasForward, "CBPomiaryWPrzod"}, {&PlottedCharacteristics::MeasBackward, "CBPomiaryWTyl"},
    {&PlottedCharacteristics::Backlash, "CBLuzZwrotny"},
};

const CharacteristicCheck& CheckOfBox(const char* box) {
    const auto& checks = CharacteristicChecks();
    return *std::find_if(checks.begin(), checks.end(),
                         [box](const CharacteristicCheck& c) { return std::strcmp(c.box, box) == 0; });
}

// Whether any series that the evaluation draws is switched on (the characteristics and the
// raw readings; the run's own cycle lines do not count).
bool AnyCharacteristicShown(const platform::TChart& c) {
    for (const QString& name : evaluation::PositioningSeriesNames())
        if (const platform::TChartSeries* s = c.SeriesByName(name); s && s->Active()) return true;
    return false;
}

}  // namespace

void PositioningPage::ConnectResults() {
    // The characteristics are lines of their own on the positioning chart, off until a
    // standard switches them on.
    for (const CharacteristicLook& look : kLooks) {
        const QString name = QString::fromLatin1(look.name);
        if (wykres->SeriesByName(name)) continue;
        auto* s = wykres->AddNewSeries<platform::TLineSeries>(name, CharacteristicTitle(name));
        s->SetSeriesColorWin(look.colour);
        s->LinePen().width = look.style == Qt::SolidLine ? 2 : 1;
        s->LinePen().style = look.style;
        s->Pointer().visible = look.style == Qt::SolidLine;
        s->Pointer().horizSize = s->Pointer().vertSize = 2;
        s->SetActive(false);
    }

    ListboxWyniki->SetDelimChar(u'*');
    ListboxWyniki->SetSectionText(1, QStringLiteral("War. dop."));
    ListboxWyniki->SetLBStyle(THLBStyle::hlbOwnerDraw);
    ListboxWyniki->SetOnDrawCell([this](THeaderListbox*, int index, int col, QPainter* p, const QRect& r,
                                        QStyle::State state) {
        ListboxWynikiDrawCell(index, col, p, r, state & QStyle::State_Selected);
    });
    // The header keeps the height of one line; the rows get the rest.
    ListboxWyniki->header()->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ListboxWyniki->header()->setFixedHeight(ListboxWyniki->header()->sizeHint().height());
    // A row fits the list's font.
    ListboxWyniki->SetItemHeight(QFontMetrics(ListboxWyniki->listBox()->font()).height() + 4);
}

void PositioningPage::ChooseCharacteristics() { TFCoRysowac::SetChecks(*wykres, wykres->window()); }

void PositioningPage::ShowPlottedCharacteristics(const PlottedCharacteristics& shown) {
    for (const StoredCharacteristic& s : kStoredCharacteristics) ShowCharacteristic(*wykres, CheckOfBox(s.box), shown.*s.shown);
}

PlottedCharacteristics PositioningPage::PlottedCharacteristicsShown() const {
    PlottedCharacteristics shown;
    for (const StoredCharacteristic& s : kStoredCharacteristics) shown.*s.shown = CharacteristicShown(*wykres, CheckOfBox(s.box));
    return shown;
}

void PositioningPage::FillResults() {
    const auto results = evaluation::FillPositioningResults(ComboBoxNorma->currentIndex(), calls_.Cycles(),
                                                            calls_.ForwardStats(), calls_.BackwardStats(),
                                                            ChosenMachineLimits(*CBMaszyna, calls_.MachineTable()));
    if (!results) return;  // nothing evaluated: the list keeps what it shows
    evaluationviews::FillResultsList(*ListboxWyniki, *results);
    FitResultsColumns();
    for (const evaluation::SeriesSwitch& s : results->series)
        if (platform::TChartSeries* series = wykres->SeriesByName(s.name)) series->SetActive(s.active);
}

void PositioningPage::ShowEvaluatedRun(bool refill) {
    if (refill) FillResults();
    // A redraw (another x axis) keeps the chart's title; the reset below would empty it.
    const QStringList keptTitle = refill ? QStringList() : wykres->Title().text;
    calls_.ResetPositioningChart();
    if (!keptTitle.isEmpty()) wykres->SetTitleText(keptTitle);
    // The legend (shown only with the results) names what the evaluation draws, not the
    // emptied lines of the single cycle.
    const auto& drawn = evaluation::PositioningSeriesNames();
    for (int i = 0; i < wykres->SeriesCount(); ++i)
        if (platform::TChartSeries* s = wykres->Series(i);
            std::find(drawn.begin(), drawn.end(), s->objectName()) == drawn.end())
            s->SetShowInLegend(false);

    if (!AnyCharacteristicShown(*wykres)) {
        const int answer = MessageDlg(evaluation::AllCharacteristicsOffText(), TMsgDlgType::mtWarning, mbYes | mbNo);
        if (answer == mrYes) ChooseCharacteristics();
    }

    const QAction* byNumberCommand = calls_.Commands().Numerpunktu1;
    const bool byNumber = byNumberCommand && byNumberCommand->isChecked();
    // Copied again: the question above lets events run.
    evaluation::PositioningChartSeries(evaluation::PositioningReadings(calls_.Cycles()), calls_.ForwardStats(),
                                       calls_.BackwardStats(), byNumber, calls_.Values().LengthUnit, SeriesBuffers);
    for (const evaluation::SeriesValues& values : SeriesBuffers)
        if (platform::TChartSeries* s = wykres->SeriesByName(values.name)) s->AddXYs(values.points);
    // A one-way run has no backward lines: the legend does not name them.
    for (const CharacteristicLook& look : kLooks)
        if (platform::TChartSeries* s = wykres->SeriesByName(QString::fromLatin1(look.name)))
            s->SetShowInLegend(s->Count() > 0);
}

void PositioningPage::ListboxWynikiDrawCell(int index, int col, QPainter* p, const QRect& rect, bool selected) {
    if (!p) return;
    const QString t = ListboxWyniki->Item(index);
    const int first = t.indexOf(u'*');
    QString text;
    if (first < 0) {
        text = col == 0 ? t : QString();
    } else if (col == 0) {
        text = t.left(first);
    } else {
        const int second = t.indexOf(u'*', first + 1);
        if (col == 1) text = second < 0 ? QString() : t.mid(first + 1, second - first - 1);
        else if (col == 2) text = second < 0 ? t.mid(first + 1) : t.mid(second + 1);
    }
    QColor colour = selected ? QColor(Qt::white) : QColor(Qt::black);
    if (col == 2 && ListboxWyniki->ItemFlag(index) != 0) colour = Qt::red;
    p->setPen(colour);
    p->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text.trimmed());
}

// --- what printing reads ---

const platform::TChart& PositioningPage::ChartToPrint() const { return *wykres; }
const platform::TChart& PositioningPage::SecondAxisChartToPrint() const { return *WykresOsY; }
int PositioningPage::ButtonPageShown() const { return NotebookButton->currentIndex(); }
int PositioningPage::ChosenStandard() const { return ComboBoxNorma->currentIndex(); }
QString PositioningPage::ChosenStandardName() const { return ComboBoxNorma->currentText(); }

QStringList PositioningPage::ResultRows() const {
    QStringList rows;
    for (int i = 0; i < ListboxWyniki->Count(); ++i) rows << ListboxWyniki->Item(i);
    return rows;
}

QString PositioningPage::BacklashText() const { return LabelLuzZwrotny->text(); }
QString PositioningPage::SecondAxisErrorText() const { return LabBladProsY->text(); }
