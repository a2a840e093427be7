// The positioning and straightness page: its charts, readouts, deviation table, results panel,
// the run's button pages and the status bar.
#include "app/pages/PositioningPage.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListWidget>
#include <QStyle>
#include <QTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/rules/ColumnFit.h"
#include "app/rules/UnitConversions.h"
#include "app/pages/PageControls.h"
#include "app/runs/PositioningRun.h"
#include "app/runs/RunCommands.h"
#include "foundations/MeasurementModes.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "instrument/OdczytSygnaluPomiarowego.h"
#include "app/pages/WarmUpControls.h"
#include "app/runs/ModeSequences.h"
#include "foundations/widgets/Display.h"
#include "foundations/widgets/HeadList.h"
#include "platform/widgets/Chart.h"

using namespace pagecontrols;

namespace {

// Index of the "Wyniki" page in NotebookButton; the pages are added in the order Pomiar,
// Przegladanie, Wyniki, Zakonczenie.
constexpr int kResultsButtonPage = 2;
// Lower bound on the side column's width, both at build time and in FitSideToResults.
constexpr int kSideMinimum = 240;

void enableIf(QWidget* w, bool on) {
    if (w) w->setEnabled(on);
}

// A resize of the watched chart places the prompts again.
class ResizeWatch : public QObject {
public:
    ResizeWatch(QObject* parent, std::function<void()> onResize, bool alsoShowHide = false)
        : QObject(parent), onResize_(std::move(onResize)), alsoShowHide_(alsoShowHide) {}
    // Calls back without consuming the event: the base filter's result is returned, so the widget
    // still handles it.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize || (alsoShowHide_ && (e->type() == QEvent::Show || e->type() == QEvent::Hide)))
            onResize_();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> onResize_;
    bool alsoShowHide_;
};

}  // namespace

PositioningPage::PositioningPage(QObject* owner, PositioningPageCalls& calls) : QObject(owner), calls_(calls) {}

// Builds all widgets but connects nothing; Connect must run afterwards, because it uses the
// buttons, combos, scroll bar, timers and chart made here.
QWidget* PositioningPage::Build() {
    auto* page = named(new QWidget, "Pozycjonowanie");
    auto* lay = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;

    PanelWykresyProsto = named(new QWidget(page), "PanelWykresyProsto");
    auto* charts = new QVBoxLayout(PanelWykresyProsto);
    charts->setContentsMargins(0, 0, 0, 0);
    wykres = chart(PanelWykresyProsto, "wykres");
    // Right clicks reach the page's caller in global coordinates, so the menu opens where the user
    // clicked.
    wykres->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(wykres, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { calls_.ChartMenuRequested(wykres->mapToGlobal(pos)); });
    WykresOsY = chart(PanelWykresyProsto, "WykresOsY");
    WykresOsY->hide();
    charts->addWidget(wykres, 1);
    charts->addWidget(WykresOsY, 1);
    top->addWidget(PanelWykresyProsto, 3);

    auto* side = new QVBoxLayout;
    // A readout panel: its caption above its display.
    auto readout = [page](QFrame*& box, const char* boxName, const char* captionName, const QString& caption,
                          TDisplay*& display_, const char* displayName, int decimals) {
        box = panel(page, boxName);
        auto* l = new QVBoxLayout(box);
        l->addWidget(label(box, captionName, caption));
        display_ = display(box, displayName, decimals);
        l->addWidget(display_);
        return l;
    };
    readout(PanelWarMierzona, "PanelWarMierzona", "LabWarMierzona", QStringLiteral("Wartość mierzona"),
            DispWarMierzona, "DispWarMierzona", 3);
    readout(PanelWarZadana, "PanelWarZadana", "LabWarZadana", QStringLiteral("Wartość zadana"), DispWarZadana,
            "DispWarZadana", 3);
    readout(PanelWarProsto, "PanelWarProsto", "LabWarProsto", QStringLiteral("Odchyłka"), DisplayProst,
            "DisplayProst", 2);
    readout(PanelWarProstoY, "PanelWarProstoY", "LabWarProstoY", QStringLiteral("Odchyłka Y"), DispProstoY,
            "DispProstoY", 2);
    auto* p2 = readout(Panel2OsWar, "Panel2OsWar", "LabPanel2OsWar", QStringLiteral("Położenie"), Disp2oswar,
                       "Disp2oswar", 3);
    // Added right under Disp2oswar; BuildPrompts later appends LabelJedProsto below it in the same
    // layout.
    Label38 = label(Panel2OsWar, "Label38", QStringLiteral("mm"));
    p2->addWidget(Label38);
    for (QFrame* f : {PanelWarProsto, PanelWarProstoY, Panel2OsWar}) f->hide();
    GaugePozycjonowanie = gauge(page, "GaugePozycjonowanie");
    GaugeProsto = gauge(page, "GaugeProsto");
    GaugeProsto->hide();
    GridOdchylka = deviationGrid(page, "GridOdchylka");
    LabelLuzZwrotny = label(page, "LabelLuzZwrotny", QString());
    LabBladProsY = label(page, "LabBladProsY", QString());
    LabZal = label(page, "LabZal", QString());
    LabOkno = label(page, "LabOkno", QString());
    Label26 = label(page, "Label26", QString());
    BRozdziel = button(page, "BRozdziel", QStringLiteral("Rozdzielczość 100 nm"));
    for (QWidget* w : std::initializer_list<QWidget*>{PanelWarMierzona, PanelWarZadana, PanelWarProsto, PanelWarProstoY,
                                                      Panel2OsWar, GaugePozycjonowanie, GaugeProsto, LabZal, LabOkno,
                                                      Label26, GridOdchylka, BRozdziel})
        side->addWidget(w);
    side->addWidget(LabelLuzZwrotny);
    side->addWidget(LabBladProsY);
    // The deviation table takes the spare height among the readouts while it is shown.
    side->setStretchFactor(GridOdchylka, 1);

    PanelWyniki = panel(page, "PanelWyniki");
    auto* pw = new QVBoxLayout(PanelWyniki);
    ComboBoxNorma = named(new QComboBox(PanelWyniki), "ComboBoxNorma");
    ComboBoxNorma->addItems({"NMTBA", "ISO 230-2", "VDI/DGQ 3441", "BSI BS 4656 P16", "PN - 81/M-55551.32-3",
                             "JIS B-6330-1980"});
    CBMaszyna = named(new QComboBox(PanelWyniki), "CBMaszyna");
    CBMaszyna->setEditable(true);
    ListboxWyniki = named(new THeaderListbox(PanelWyniki), "ListboxWyniki");
    ListboxWyniki->SetSections({THeaderSection{QStringLiteral("Parametr"), 100},
                                THeaderSection{QString(), 50},
                                THeaderSection{QStringLiteral("Wartość"), 50}});
    ListboxWyniki->setMinimumHeight(200);
    // Owned by the list, so the filter goes away with it. Each resize of the list fits the three
    // result columns again.
    ListboxWyniki->installEventFilter(new ResizeWatch(ListboxWyniki, [this] { FitResultsColumns(); }));
    pw->addWidget(label(PanelWyniki, "LabNorma", QStringLiteral("Norma")));
    pw->addWidget(ComboBoxNorma);
    pw->addWidget(label(PanelWyniki, "LabMaszyna", QStringLiteral("Maszyna")));
    pw->addWidget(CBMaszyna);
    pw->addWidget(ListboxWyniki, 1);
    PanelWyniki->hide();
    side->addWidget(PanelWyniki, 1);
    // While neither the deviation table nor the results show (a run, the review), the room left
    // goes below the readouts rather than into gaps between them.
    side->addStretch(0);

    auto* sideBox = SideBox = new QWidget(page);
    sideBox->setLayout(side);
    // On a small screen the chart takes the room the readouts do not need; the results, while
    // they show, get the room their columns need.
    sideBox->setMinimumWidth(kSideMinimum);
    // The extra show and hide watch makes showing or hiding the results widen or narrow the side
    // column.
    PanelWyniki->installEventFilter(new ResizeWatch(PanelWyniki, [this] { FitSideToResults(); }, true));
    // Also the ceiling for the width FitSideToResults asks for the results.
    sideBox->setMaximumWidth(330);
    top->addWidget(sideBox, 1);
    lay->addLayout(top, 1);

    // The run's buttons, one page per state of the run.
    NotebookButton = named(new QStackedWidget(page), "NotebookButton");
    NotebookButton->setMaximumHeight(70);
    auto row = [this](const char* name) {
        auto* w = named(new QWidget, name);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        NotebookButton->addWidget(w);
        return std::pair{w, l};
    };
    {
        auto [w, l] = row("Pomiar");
        ButtonPozStart = button(w, "ButtonPozStart", QStringLiteral("&Start"));
        ButtonZaliczeniepunktu = button(w, "ButtonZaliczeniepunktu", QStringLiteral("&Zaliczenie punktu"));
        ButtonZaliczeniepunktu->hide();
        ProgressBar2 = named(new QProgressBar(w), "ProgressBar2");
        // Same range as ScrollBar16, so the progress bar can show the scroll bar's value directly.
        ProgressBar2->setRange(10, 150);
        ProgressBar2->setTextVisible(false);
        ScrollBar16 = named(new QScrollBar(Qt::Horizontal, w), "ScrollBar16");
        ScrollBar16->setRange(10, 150);
        ScrollBar16->setSingleStep(5);
        // Connect calls ScrollBar16Change once, so this starting value also sets the progress bar
        // and the caption.
        ScrollBar16->setValue(70);
        ScrollBar16->setMinimumWidth(150);
        Label139 = label(w, "Label139", QString());
        for (QWidget* x : std::initializer_list<QWidget*>{ProgressBar2, ScrollBar16, Label139}) x->hide();
        ButtonPozMainMenu = button(w, "ButtonPozMainMenu", QStringLiteral("&Główne Menu"));
        l->addWidget(ButtonPozStart);
        l->addWidget(ButtonZaliczeniepunktu);
        l->addWidget(ProgressBar2);
        l->addWidget(ScrollBar16);
        l->addWidget(Label139);
        l->addStretch(1);
        l->addWidget(ButtonPozMainMenu);
    }
    {
        auto [w, l] = row("Przegladanie");
        ButtonPozPoprzedni = button(w, "ButtonPozPoprzedni", QStringLiteral("<<"));
        ButtonPozPoprzedni->setToolTip(QStringLiteral("Poprzedni cykl"));
        ButtonPozNastepny = button(w, "ButtonPozNastepny", QStringLiteral(">>"));
        ButtonPozNastepny->setToolTip(QStringLiteral("Następny cykl"));
        ButtonPozUsun = button(w, "ButtonPozUsun", QStringLiteral("&Usuń"));
        ButtonPozWstaw = button(w, "ButtonPozWstaw", QStringLiteral("&Dodaj"));
        ButtonPozRaport = button(w, "ButtonPozRaport", QStringLiteral("&Raport"));
        ButtonPozPoprzednie = button(w, "ButtonPozPoprzednie", QStringLiteral("&Pomiar"));
        for (QPushButton* b : {ButtonPozPoprzedni, ButtonPozNastepny, ButtonPozUsun, ButtonPozWstaw, ButtonPozRaport})
            l->addWidget(b);
        l->addStretch(1);
        l->addWidget(ButtonPozPoprzednie);
    }
    {
        auto [w, l] = row("Wyniki");
        ButtonRaportPoprzednie = button(w, "ButtonRaportPoprzednie", QStringLiteral("P&oprzednie Menu"));
        ButtonKresParametry = button(w, "ButtonKresParametry", QStringLiteral("Kreślone parametry"));
        l->addWidget(ButtonKresParametry);
        l->addStretch(1);
        l->addWidget(ButtonRaportPoprzednie);
    }
    {
        auto [w, l] = row("Zakonczenie");
        ZakonczeniePozNastepny = button(w, "ZakonczeniePozNastepny", QStringLiteral("&Następny"));
        ZakonczeniePozPowtorz = button(w, "ZakonczeniePozPowtorz", QStringLiteral("&Powtórz"));
        ZakonczeniePozPrzegladaj = button(w, "ZakonczeniePozPrzegladaj", QStringLiteral("Prz&eglądaj"));
        ZakonczeniePozRaport = button(w, "ZakonczeniePozRaport", QStringLiteral("&Raport"));
        ZakonczeniePozKoniec = button(w, "ZakonczeniePozKoniec", QStringLiteral("&Koniec"));
        for (QPushButton* b : {ZakonczeniePozNastepny, ZakonczeniePozPowtorz, ZakonczeniePozPrzegladaj,
                               ZakonczeniePozRaport})
            l->addWidget(b);
        l->addStretch(1);
        l->addWidget(ZakonczeniePozKoniec);
    }
    lay->addWidget(NotebookButton);
    StatusBar1 = panelStatusBar(page, "StatusBar1", 5);
    lay->addWidget(StatusBar1);
    BuildPrompts();

    // Both timers are children of the page and only set up here; Connect wires their timeouts and
    // the run-control methods start and stop them.
    TimerZaliczeniePunktu = new QTimer(this);
    TimerZaliczeniePunktu->setObjectName(QStringLiteral("TimerZaliczeniePunktu"));
    TimerZaliczeniePunktu->setInterval(100);
    TimerProstoliniowosc1 = new QTimer(this);
    TimerProstoliniowosc1->setObjectName(QStringLiteral("TimerProstoliniowosc1"));
    TimerProstoliniowosc1->setInterval(500);
    return page;
}

// Width each column needs: its header text plus two spares, at least, or its widest trimmed row
// text plus one spare. The sum, a scroll bar and two frame widths become the list's minimum width.
// The side column is fitted before the viewport width is read, and ResultsListColumnWidths divides
// that width. Only changed sections are reset, which avoids extra relayouts.
void PositioningPage::FitResultsColumns() {
    THeaderListbox* list = ListboxWyniki;
    // Anything but three sections is left alone, since the needed array and the row split assume
    // three.
    if (!list || list->SectionCount() != 3) return;
    // A cell is drawn 6 px short of its section's right edge; a few pixels more keep the text
    // off the next column.
    constexpr int kCellSpare = 6 + 6;
    const QFontMetrics rows(list->listBox()->font());
    const QFontMetrics heads(list->header()->font());
    std::array<int, 3> needed{};
    for (int c = 0; c < 3; ++c)
        needed[size_t(c)] = heads.horizontalAdvance(list->Sections()[c].text) + 2 * kCellSpare;
    for (int i = 0; i < list->Count(); ++i) {
        const QStringList fields = THeaderListbox::SplitRow(list->Item(i), list->DelimChar(), 3);
        for (int c = 0; c < 3; ++c)
            needed[size_t(c)] = std::max(needed[size_t(c)], rows.horizontalAdvance(fields[c].trimmed()) + kCellSpare);
    }
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    list->setMinimumWidth(needed[0] + needed[1] + needed[2] + scrollBar + 2 * list->listBox()->frameWidth());
    FitSideToResults();
    // Needs the viewport width after FitSideToResults may have widened the side column, hence the
    // order.
    const std::array<int, 3> w = ResultsListColumnWidths(list->listBox()->viewport()->width(), needed);
    for (int c = 0; c < 3; ++c)
        if (list->SectionWidth(c) != w[size_t(c)]) list->SetSectionWidth(c, w[size_t(c)]);
}

// Hidden results ask for nothing and leave 240. Otherwise the panel's minimum hint plus side
// margins, capped at the maximum: a 300 px hint with 9 px margins gives 318, and a 400 px hint
// gives 330.
void PositioningPage::FitSideToResults() {
    if (!SideBox || !PanelWyniki) return;
    const QMargins m = SideBox->layout() ? SideBox->layout()->contentsMargins() : QMargins();
    const int results = PanelWyniki->isVisibleTo(SideBox) ? PanelWyniki->minimumSizeHint().width() + m.left() + m.right() : 0;
    SideBox->setMinimumWidth(std::max(kSideMinimum, std::min(results, SideBox->maximumWidth())));
}

void PositioningPage::BuildPrompts() {
    // The two prompts of a straightness run lie over the chart, one just above and one just
    // below its middle (placed when a run starts and whenever the chart changes its size).
    QFont f = wykres->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    Label124 = label(wykres, "Label124", QString());
    Label20 = label(wykres, "Label20", QString());
    // Children of the chart so they draw over it. Clicks pass through, so the chart's context menu
    // and axis clicks still work.
    for (QLabel* l : {Label124, Label20}) {
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);  // a long prompt takes two lines rather than losing its ends
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->hide();
    }
    // The palette is copied into each label when set, so changing pal after setting Label124 does
    // not alter it: the upper prompt is blue and the lower one red.
    QPalette pal = Label124->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 160));
    Label124->setPalette(pal);
    pal.setColor(QPalette::WindowText, QColor(160, 0, 0));
    Label20->setPalette(pal);
    // The unit of the straightness reading (angle or deflection), under its display.
    LabelJedProsto = label(Panel2OsWar, "LabelJedProsto", QStringLiteral("µm"));
    LabelJedProsto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (QLayout* l = Panel2OsWar->layout()) l->addWidget(LabelJedProsto);
}

void PositioningPage::Connect() {
    // Wraps a member handler as the click slot; the connection is tied to this page, so it ends
    // when the page is destroyed.
    auto onClick = [this](QPushButton* b, void (PositioningPage::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onClick(ButtonPozStart, &PositioningPage::ButtonPozStartClick);
    onClick(ButtonPozMainMenu, &PositioningPage::ButtonPozMainMenuClick);
    onClick(ButtonZaliczeniepunktu, &PositioningPage::ButtonZaliczeniePunktuClick);
    onClick(ZakonczeniePozNastepny, &PositioningPage::ZakonczeniePozNastepnyClick);
    onClick(ZakonczeniePozPowtorz, &PositioningPage::ZakonczeniePozPowtorzClick);
    onClick(ZakonczeniePozPrzegladaj, &PositioningPage::ZakonczeniePozPrzegladajClick);
    onClick(ZakonczeniePozRaport, &PositioningPage::ZakonczeniePozRaportClick);
    onClick(ZakonczeniePozKoniec, &PositioningPage::ZakonczeniePozKoniecClick);
    onClick(ButtonPozNastepny, &PositioningPage::ButtonPozNastepnyClick);
    onClick(ButtonPozPoprzedni, &PositioningPage::ButtonPozPoprzedniClick);
    onClick(ButtonPozUsun, &PositioningPage::ButtonPozUsunClick);
    onClick(ButtonPozWstaw, &PositioningPage::ButtonPozWstawClick);
    onClick(ButtonPozPoprzednie, &PositioningPage::ButtonPozPoprzednieClick);
    onClick(ButtonRaportPoprzednie, &PositioningPage::ButtonRaportPoprzednieClick);
    onClick(ButtonPozRaport, &PositioningPage::ButtonPozRaportClick);
    onClick(ButtonKresParametry, &PositioningPage::ButtonKresParametryClick);
    onClick(BRozdziel, &PositioningPage::BRozdzielClick);
    // A different norm or machine text fills the results again.
    connect(ComboBoxNorma, &QComboBox::currentIndexChanged, this, [this] { ComboBoxNormaChange(); });
    connect(CBMaszyna, &QComboBox::currentTextChanged, this, [this] { ComboBoxNormaChange(); });
    connect(ScrollBar16, &QScrollBar::valueChanged, this, [this] { ScrollBar16Change(); });
    // Syncs the progress bar and waiting caption with the scroll bar's starting value before any
    // change arrives.
    ScrollBar16Change();
    connect(TimerZaliczeniePunktu, &QTimer::timeout, this, [this] { TimerZaliczeniePunktuTimer(); });
    connect(TimerProstoliniowosc1, &QTimer::timeout, this, [this] { TimerProstoliniowosc1Timer(); });
    wykres->installEventFilter(new ResizeWatch(wykres, [this] { PlacePrompts(); }));
    // A click on the value axis edits its scale.
    connect(wykres, &platform::TChart::axisClicked, this, [this](platform::TChartAxis* axis, Qt::MouseButton) {
        if (axis == &wykres->LeftAxis()) EditValueAxisScale();
    });
}

// --- the run's buttons ---

void PositioningPage::ButtonPozStartClick() { calls_.StartOrStop(); }
void PositioningPage::ButtonPozMainMenuClick() { calls_.LeaveMeasurementPage(); }
void PositioningPage::ButtonZaliczeniePunktuClick() { calls_.AcceptPoint(); }

// Runs one run-state handler, then sets the end page and delete buttons from the run's state after
// that step.
void PositioningPage::RunStep(void (PositioningRun::*step)()) {
    PositioningRun& run = calls_.Run();
    (run.*step)();
    ShowRunButtons(run);
}

void PositioningPage::ZakonczeniePozNastepnyClick() { RunStep(&PositioningRun::ZakonczeniePozNastepnyClick); }
void PositioningPage::ZakonczeniePozPowtorzClick() { RunStep(&PositioningRun::ZakonczeniePozPowtorzClick); }
void PositioningPage::ZakonczeniePozPrzegladajClick() { RunStep(&PositioningRun::ZakonczeniePozPrzegladajClick); }
void PositioningPage::ZakonczeniePozRaportClick() { RunStep(&PositioningRun::ZakonczeniePozRaportClick); }
void PositioningPage::ZakonczeniePozKoniecClick() { RunStep(&PositioningRun::ZakonczeniePozKoniecClick); }
void PositioningPage::ButtonPozNastepnyClick() { RunStep(&PositioningRun::ButtonPozNastepnyClick); }
void PositioningPage::ButtonPozPoprzedniClick() { RunStep(&PositioningRun::ButtonPozPoprzedniClick); }
void PositioningPage::ButtonPozUsunClick() { RunStep(&PositioningRun::ButtonPozUsunClick); }
void PositioningPage::ButtonPozWstawClick() { RunStep(&PositioningRun::ButtonPozWstawClick); }
void PositioningPage::ButtonPozPoprzednieClick() { RunStep(&PositioningRun::ButtonPozPoprzednieClick); }
void PositioningPage::ButtonRaportPoprzednieClick() { RunStep(&PositioningRun::ButtonRaportPoprzednieClick); }

void PositioningPage::ButtonPozRaportClick() { calls_.ShowResults(); }
void PositioningPage::ButtonKresParametryClick() { ChooseCharacteristics(); }
void PositioningPage::BRozdzielClick() { calls_.ToggleResolution(); }
void PositioningPage::ComboBoxNormaChange() { FillResults(); }

void PositioningPage::ShowRunButtons(const PositioningRun& run) {
    enableIf(ZakonczeniePozNastepny, run.EndPage.next);
    enableIf(ZakonczeniePozPowtorz, run.EndPage.repeat);
    enableIf(ZakonczeniePozPrzegladaj, run.EndPage.review);
    enableIf(ZakonczeniePozRaport, run.EndPage.results);
    enableIf(ButtonPozUsun, run.DeleteEnabled);
}

// --- acceptance on a straightness line ---

void PositioningPage::ScrollBar16Change() {
    ProgressBar2->setValue(ScrollBar16->value());
    Label139->setText(runcontrol::WaitingTimeCaption(ScrollBar16->value()));
}

// Every 100 ms the accept wait advances; once it reports acceptance the point is accepted and the
// timer stops, so one start accepts at most one point.
void PositioningPage::TimerZaliczeniePunktuTimer() {
    const runcontrol::AcceptWaitStep s = runcontrol::AcceptWaitTick(AcceptWaitTicks, ScrollBar16->value());
    ProgressBar2->setValue(s.progress);
    if (s.accept) {
        calls_.AcceptPoint();
        TimerZaliczeniePunktu->stop();
    }
}

// Every 500 ms the move hint advances. It may start the accept wait, show both prompts with their
// new texts (placed first), or stop itself.
void PositioningPage::TimerProstoliniowosc1Timer() {
    const runcontrol::MoveHintStep s =
        runcontrol::MoveHintTick(MoveHintTicks, calls_.AutomaticAccept(), calls_.AcceptedPointCount());
    if (s.startAcceptTimer) TimerZaliczeniePunktu->start();
    if (s.prompt) {
        PlacePrompts();
        Label20->show();
        Label124->setText(s.acceptText);
        Label20->setText(s.moveText);
    }
    if (s.stopTimer) TimerProstoliniowosc1->stop();
}

// Starts a fresh hint cycle: any running accept wait is stopped and both tick counts restart from
// zero before the hint timer runs.
void PositioningPage::StartMoveHint() {
    TimerZaliczeniePunktu->stop();
    AcceptWaitTicks = 0;
    MoveHintTicks = 0;
    TimerProstoliniowosc1->start();
}

void PositioningPage::SetAcceptTimerEnabled(bool on) {
    if (on)
        TimerZaliczeniePunktu->start();
    else
        TimerZaliczeniePunktu->stop();
}

void PositioningPage::SetMoveTimerEnabled(bool on) {
    if (on)
        TimerProstoliniowosc1->start();
    else
        TimerProstoliniowosc1->stop();
}

bool PositioningPage::AcceptTimerActive() const { return TimerZaliczeniePunktu->isActive(); }
bool PositioningPage::MoveTimerActive() const { return TimerProstoliniowosc1->isActive(); }

// Upper prompt ends 2 px above the middle and the lower one starts 2 px below it. Each is as tall
// as its wrapped text needs at the chart's width: with a 400 px chart and a 30 px upper prompt,
// the upper prompt spans y 168 to 198.
void PositioningPage::PlacePrompts() {
    const int w = wykres->width();
    const int mid = wykres->height() / 2;
    const int upper = std::max(Label124->sizeHint().height(), Label124->heightForWidth(w));
    const int lower = std::max(Label20->sizeHint().height(), Label20->heightForWidth(w));
    Label124->setGeometry(0, mid - upper - 2, w, upper);
    Label20->setGeometry(0, mid + 2, w, lower);
}

// Shows only the upper prompt, placed before it is shown so it never appears at an old position.
void PositioningPage::ShowUpperPrompt(const QString& text) {
    Label124->setText(text);
    Label20->hide();
    PlacePrompts();
    Label124->show();
}

// --- the chart's x axis ---

void PositioningPage::ChooseXAxis(bool byDistance) {
    // The choice is passed on before the running check, so it is kept even while a measurement
    // runs, but the chart is then left as is.
    calls_.TickXAxisChoice(byDistance);
    if (calls_.Session().MeasurementRunning) return;
    // The axis title and whole-number ticks follow the point-number choice, which is the negation
    // of byDistance.
    wykres->BottomAxis().SetTitle(PositionAxisTitle(kModePositioning, !byDistance, calls_.Values().LengthUnit));
    wykres->BottomAxis().SetWholeNumberTicks(!byDistance);
    // On the results button page only the results are redrawn. Plotting by distance with no cycles
    // skips the redraw.
    if (NotebookButton->currentIndex() == kResultsButtonPage) {
        // Only the x values change: the statistics and the inspector's choice of lines stay.
        if (!byDistance || calls_.CycleCount() > 0) calls_.RedrawResults();
    } else {
        calls_.RedrawCurrentCycle();
    }
}

void PositioningPage::Numerpunktu1Click() { ChooseXAxis(false); }
void PositioningPage::Dystans1Click() { ChooseXAxis(true); }

// --- what the mode sequences and the signal monitor act on ---

WarmUpControls PositioningPage::SignalWarmUpControls() const {
    return {GaugeProsto, PanelWarProsto, ButtonPozStart, Label26, nullptr};
}

void PositioningPage::ShowPositioningReadouts(bool targetShown, bool deviationTableShown) {
    // The target display restarts from 0 each time the positioning readouts are shown.
    DispWarZadana->SetValue(0.0);
    PanelWarMierzona->show();
    PanelWarZadana->setVisible(targetShown);
    GridOdchylka->setVisible(deviationTableShown);
}

// Hides the same widgets ShowPositioningReadouts can show, including the deviation table.
void PositioningPage::HidePositioningReadouts() {
    for (QWidget* w : std::initializer_list<QWidget*>{PanelWarMierzona, PanelWarZadana, GridOdchylka}) w->hide();
}

void PositioningPage::ShowStraightnessReadouts() {
    for (QWidget* w : std::initializer_list<QWidget*>{PanelWarProsto, PanelWarProstoY, Panel2OsWar, GaugeProsto})
        w->show();
}

void PositioningPage::HideStraightnessGauge() { GaugeProsto->hide(); }
void PositioningPage::ShowStartButton() { ButtonPozStart->show(); }

// Also hides Label26, which the signal warm-up controls use alongside the start button.
void PositioningPage::EnableStart() {
    ButtonPozStart->setEnabled(true);
    Label26->hide();
}
