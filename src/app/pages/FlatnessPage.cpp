// The flatness map page: its controls, its entry, the choice of each line, the map of the
// measured lines (evaluation/FlatnessMap) and the turning of its 3-D view.
#include "app/pages/FlatnessPage.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/dialogs/Stol.h"
#include "app/pages/EvaluationViews.h"
#include "app/pages/PageControls.h"
#include "app/runs/RunCommands.h"
#include "app/runs/StraightnessRun.h"
#include "evaluation/FlatnessMap.h"
#include "foundations/MeasurementModes.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/NumberFormat.h"
#include "foundations/PomiarCol.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "platform/widgets/Chart.h"
#include "platform/widgets/Chart3DSeries.h"

using namespace pagecontrols;

namespace {

// Import is shown and the positioning point source hidden here as well, so that the menu does
// not depend on the page visited before.
const TTagSet& FlatnessShown() {
    static const TTagSet s = TagSet({MenuTag::ImportDanych, MenuTag::Dlugoscpodstawki, MenuTag::Edycja1, MenuTag::Pomoc1, MenuTag::Plik1});
    return s;
}
const TTagSet& FlatnessHidden() {
    static const TTagSet s = TagSet({MenuTag::TabelaPomiarow, MenuTag::PunktyPozycjonowania1, MenuTag::PointSource, MenuTag::MenuItemWidok, MenuTag::TabelaKompensacji1, MenuTag::Prostopadlosc, MenuTag::UstawSilnik1, MenuTag::ReczneZaliczeniePunktuPK, MenuTag::Widok3D1});
    return s;
}

// The series of line k + 1, as the form names them.
constexpr const char* kFlatnessSeriesNames[evaluation::kFlatnessLineCount] = {
    "SeriesOs1", "SeriesOs2", "SeriesOs3", "SeriesOs4", "SeriesOs5", "SeriesOs6", "SeriesOs7", "SeriesOs8",
    "Series1",   "Series3",   "Series4",   "Series5",   "Series7",   "Series8",   "Series9",   "Series10"};

// One colour per line, so that crossing lines can be told apart.
constexpr uint32_t kFlatnessSeriesColors[evaluation::kFlatnessLineCount] = {
    0xC00000, 0x0050C8, 0x008000, 0xC06000, 0x8000A0, 0x008C8C, 0x606060, 0xB0006E,
    0x804000, 0x4060FF, 0x50A000, 0xFF4040, 0x00A0E0, 0xA08000, 0x6A3D9A, 0x303030};

// Panel18 lays out its chart and bars itself whenever it changes its size.
class ResizeWatch : public QObject {
public:
    ResizeWatch(QObject* parent, FlatnessPage& page) : QObject(parent), page_(page) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize) page_.Panel18Resize();
        return QObject::eventFilter(watched, e);
    }

private:
    FlatnessPage& page_;
};

}  // namespace

// The inspector picks each line on the axis choice form.
class FlatnessPage::AxisFormChooser final : public FlatnessLineChooser {
public:
    AxisFormChooser(QWidget* window, FlatnessPageCalls& calls) : window_(window), calls_(calls) {}
    int ChooseLine(int currentLine) override {
        return TWyborOsi::Execute(calls_.FlatnessHLines(), calls_.FlatnessVLines(), calls_.FlatnessLinesDone(),
                                  calls_.FlatnessMethod() != 0, currentLine, window_);
    }

private:
    QWidget* window_;
    FlatnessPageCalls& calls_;
};

FlatnessPage::FlatnessPage(QWidget* window, FlatnessPageCalls& calls)
    : QObject(window),
      window_(window),
      calls_(calls),
      axisForm_(std::make_unique<AxisFormChooser>(window, calls)),
      chooser_(axisForm_.get()) {}
FlatnessPage::~FlatnessPage() = default;

QWidget* FlatnessPage::Build() {
    auto* page = named(new QWidget, "MapaPlaskosci");
    auto* lay = new QHBoxLayout(page);
    // The 3-D view: the chart with its rotation bar below and its elevation bar at the right,
    // placed by Panel18Resize.
    Panel18 = panel(page, "Panel18");
    Panel18->setFrameShape(QFrame::NoFrame);
    Panel18->setMinimumSize(240, 180);
    WykresPlaskosci = chart(Panel18, "WykresPlaskosci");
    ScrollBarRotation = named(new QScrollBar(Qt::Horizontal, Panel18), "ScrollBarRotation");
    ScrollBarRotation->setRange(270, 360);
    ScrollBarRotation->setValue(333);
    ScrollBarElevation = named(new QScrollBar(Qt::Vertical, Panel18), "ScrollBarElevation");
    ScrollBarElevation->setRange(270, 360);
    ScrollBarElevation->setValue(346);
    lay->addWidget(Panel18, 3);
    auto* side = new QVBoxLayout;
    ButtonMapaPlaskosciStart = button(page, "ButtonMapaPlaskosciStart", QStringLiteral("P&omiar"));
    // The value beside the chart, under the page's start button.
    LabElewacja = label(page, "LabElewacja", evaluation::FlatnessValueText(0.0, foundations::systemDecimalSeparator()));
    QFont font = LabElewacja->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    LabElewacja->setFont(font);
    LabElewacja->setAlignment(Qt::AlignCenter);
    // "&Nowa Mapa" is off until a map holds a line.
    NowaMapa = button(page, "NowaMapa", QStringLiteral("&Nowa Mapa"));
    NowaMapa->setEnabled(false);
    Button27 = button(page, "Button27", QStringLiteral("&Główne Menu"));
    side->addWidget(ButtonMapaPlaskosciStart);
    side->addWidget(NowaMapa);
    side->addWidget(LabElewacja);
    side->addStretch(1);
    side->addWidget(Button27);
    lay->addLayout(side);

    platform::TChart* map = WykresPlaskosci;
    map->SetView3D(true);
    // A turned view (the rotation and elevation bars move it) with the table's depth about half
    // its width, as a 200 × 100 cm map is.
    map->View3DOptions().orthogonal = false;
    map->View3DOptions().chart3DPercent = 50;
    map->SetLegendVisible(false);
    for (int k = 0; k < evaluation::kFlatnessLineCount; ++k) {
        auto* s = map->AddNewSeries<platform::TPoint3DSeries>(QString::fromLatin1(kFlatnessSeriesNames[k]));
        lineSeries_.push_back(s);
        s->SetSeriesColor(QColor::fromRgb(kFlatnessSeriesColors[k]));
        s->LinePen().width = 2;
        // Flat dots at each point's own depth, joined by the line's 3-D polyline.
        s->Pointer().style = platform::TPointerStyle::Circle;
        s->Pointer().horizSize = s->Pointer().vertSize = 3;
        s->SetDepthSize(0.0);
    }
    map->SetAllowZoom(false);  // a drag turns the view
    map->SetRotation(ScrollBarRotation->value());
    map->SetElevation(ScrollBarElevation->value());
    return page;
}

void FlatnessPage::Connect() {
    connect(ButtonMapaPlaskosciStart, &QPushButton::clicked, this, &FlatnessPage::ButtonMapaPlaskosciStartClick);
    connect(NowaMapa, &QPushButton::clicked, this, &FlatnessPage::NowaMapaClick);
    connect(Button27, &QPushButton::clicked, this, &FlatnessPage::Button27Click);
    if (QAction* a = calls_.Commands().NastepnaOs1)
        connect(a, &QAction::triggered, this, &FlatnessPage::NastepnaOs1Click);
    connect(ScrollBarRotation, &QScrollBar::valueChanged, this, &FlatnessPage::ScrollBarRotationScroll);
    connect(ScrollBarElevation, &QScrollBar::valueChanged, this, &FlatnessPage::ScrollBarElevationScroll);
    connect(WykresPlaskosci, &platform::TChart::mouseDown, this,
            [this](QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers) { WykresPlaskosciMouseDown(pos, button); });
    connect(WykresPlaskosci, &platform::TChart::mouseMove, this,
            [this](QPoint pos, Qt::MouseButtons buttons, Qt::KeyboardModifiers) { WykresPlaskosciMouseMove(pos, buttons); });
    Panel18->installEventFilter(new ResizeWatch(Panel18, *this));
}

void FlatnessPage::TranslateCaptions() {
    WykresPlaskosci->SetTitleText(Msg("stWykresPlaskosci"));
    WykresPlaskosci->LeftAxis().SetTitle(Msg("stBlad") + QStringLiteral(" [ µm ]"));
}

void FlatnessPage::BitBtnMapaPlaskosciClick() {
    FlatnessPageCalls& f = calls_;
    f.ShowPage(MainPage::MapaPlaskosci);
    f.SetMeasurementMode(kModeFlatness);
    f.ShowMenuItemsByTag(FlatnessShown(), true);
    f.ShowMenuItemsByTag(FlatnessHidden(), false);
    f.ShowRecentFiles();
    f.ResetPositioningButtons();
    f.SetPositioningBackCaption(Msg("stMapaPlaskosci"));
    f.ShowModeCaption();
    ResetFlatnessMap();
    NowaMapa->setEnabled(false);
}

void FlatnessPage::ButtonMapaPlaskosciStartClick() {
    FlatnessPageCalls& f = calls_;
    const int line = ChooseNextFlatnessLine();
    if (line < 0) return;  // cancelled, or a line the map does not have
    f.SetFlatnessLine(uint8_t(line));
    f.EnterStraightness();
    f.SetMeasurementMode(kModeFlatness);
    f.SetPositioningChartTitle(FlatnessLineTitle(line, f.FlatnessMethod(), f.FlatnessHLines()));
    if (QAction* a = f.Commands().NastepnaOs1) a->setVisible(true);
    f.ShowPage(MainPage::Pozycjonowanie);
    f.ShowMenuItemsByTag(TagSet({MenuTag::File01, MenuTag::File11, MenuTag::File21, MenuTag::File31}), false);
}

void FlatnessPage::NowaMapaClick() {
    if (!calls_.SaveOrDiscardChanges()) return;
    ResetFlatnessMap();
    NowaMapa->setEnabled(false);
}

void FlatnessPage::NastepnaOs1Click() {
    FlatnessPageCalls& f = calls_;
    // The points of a line being measured belong to that line: it is ended first.
    if (calls_.Session().MeasurementRunning) {
        ShowMessage(Msg("stTrwaPomiar"));
        return;
    }
    const int line = ChooseNextFlatnessLine();
    if (line < 0) return;
    f.SetFlatnessLine(uint8_t(line));
    f.ResetPositioningChart();
    f.SetPositioningChartTitle(FlatnessLineTitle(line, f.FlatnessMethod(), f.FlatnessHLines()));
    f.ShowMenuItemsByTag(TagSet({MenuTag::File01, MenuTag::File11, MenuTag::File21, MenuTag::File31}), false);
}

void FlatnessPage::Button27Click() { calls_.LeaveFlatnessPage(); }

void FlatnessPage::SetLineChooser(FlatnessLineChooser* chooser) { chooser_ = chooser ? chooser : axisForm_.get(); }

int FlatnessPage::ChooseNextFlatnessLine() {
    FlatnessPageCalls& f = calls_;
    const int line = chooser_->ChooseLine(f.FlatnessLine());
    if (line < 1 || line > runcontrol::FlatnessLineCount(f.FlatnessMethod(), f.FlatnessHLines(), f.FlatnessVLines()))
        return -1;
    return line;
}

// --- the map ---

std::vector<platform::TPoint3DSeries*> FlatnessPage::FlatnessSeries() const { return lineSeries_; }

void FlatnessPage::BuildFlatnessMap() {
    FlatnessPageCalls& f = calls_;
    const evaluation::FlatnessLayout layout{f.FlatnessMethod() != 0, f.FlatnessHLines(), f.FlatnessVLines()};
    const evaluation::FlatnessMapResult map = evaluation::BuildFlatnessMap(f.FlatnessLines(), layout);
    // A map that cannot be built says so where its value would stand; its chart stays empty.
    LabElewacja->setText(map.built ? evaluation::FlatnessValueText(map.value, foundations::systemDecimalSeparator())
                                   : map.message);
    const std::vector<platform::TPoint3DSeries*> series = FlatnessSeries();
    // Titles follow the layout: "1".."8", or "H1".. and "V1"..
    const int h = evaluation::GridHLines(layout);
    for (size_t k = 0; k < series.size(); ++k) {
        if (!series[k]) continue;
        const int line = int(k) + 1;
        series[k]->SetTitle(!layout.grid ? QString::number(line)
                            : line <= h  ? QStringLiteral("H%1").arg(line)
                                         : QStringLiteral("V%1").arg(line - h));
    }
    evaluationviews::FillFlatnessChart(*WykresPlaskosci, series, map);
}

void FlatnessPage::ClearFlatnessLines() { evaluation::ClearFlatnessLines(calls_.FlatnessLines()); }

void FlatnessPage::ClearFlatnessChart() { evaluationviews::ClearFlatnessChart(FlatnessSeries()); }

void FlatnessPage::UpdateLineMask() {
    calls_.SetFlatnessLinesDone(evaluation::LineMask(calls_.FlatnessLines()));
}

void FlatnessPage::ResetFlatnessMap() {
    ClearFlatnessLines();
    UpdateLineMask();
    BuildFlatnessMap();
}

void FlatnessPage::EnableNewMap(bool on) { NowaMapa->setEnabled(on); }

// --- the 3-D view ---

void FlatnessPage::ScrollBarRotationScroll() { WykresPlaskosci->SetRotation(ScrollBarRotation->value()); }

void FlatnessPage::ScrollBarElevationScroll() { WykresPlaskosci->SetElevation(ScrollBarElevation->value()); }

void FlatnessPage::Panel18Resize() {
    const runcontrol::View3DLayout l = runcontrol::Panel18Layout(
        Panel18->size(), ScrollBarElevation->sizeHint().width(), ScrollBarRotation->sizeHint().height());
    WykresPlaskosci->setGeometry(l.chart);
    ScrollBarRotation->setGeometry(l.horizontalBar);
    ScrollBarElevation->setGeometry(l.verticalBar);
}

void FlatnessPage::WykresPlaskosciMouseDown(QPoint pos, Qt::MouseButton button) {
    if (button == Qt::LeftButton) LastMouse = pos;
}

void FlatnessPage::WykresPlaskosciMouseMove(QPoint pos, Qt::MouseButtons buttons) {
    if (!(buttons & Qt::LeftButton)) return;
    platform::TChart* map = WykresPlaskosci;
    const runcontrol::ViewAngles a = runcontrol::DragTurn(
        LastMouse, pos, {map->View3DOptions().rotation, map->View3DOptions().elevation},
        {ScrollBarRotation->minimum(), ScrollBarRotation->maximum()},
        {ScrollBarElevation->minimum(), ScrollBarElevation->maximum()});
    map->SetElevation(a.elevation);
    map->SetRotation(a.rotation);
    ScrollBarElevation->setValue(a.elevation);
    ScrollBarRotation->setValue(a.rotation);
    LastMouse = pos;
}
