// The angular division page: the rotary table measured point by point. The acceptance engine
// decides the points and drives the reflector; this page enters the mode, starts, stops and ends
// a run and holds the page's commands.
#include "app/pages/AngularPage.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

#include "app/dialogs/UUstawSilnik.h"
#include "app/pages/DeviationGrids.h"
#include "app/pages/PageControls.h"
#include "app/pages/StartPointRow.h"
#include "app/pages/WarmUpControls.h"
#include "app/rules/ParameterSummary.h"
#include "app/runs/ModeSequences.h"
#include "foundations/widgets/Display.h"
#include "foundations/FR_Utils.h"
#include "foundations/LocaleTable.h"
#include "foundations/MeasurementModes.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "instrument/LinkPort.h"
#include "instrument/PointAcceptance.h"
#include "platform/widgets/Chart.h"

using namespace pagecontrols;

namespace {


// A command the window did not create is null and is skipped, so the page works with whichever
// menu actions exist.
void enableIf(QAction* a, bool on) {
    if (a) a->setEnabled(on);
}
// A missing command counts as unchecked; with no Numerpunktu2 action the bottom axis falls back to
// the angle title.
bool isChecked(QAction* a) { return a && a->isChecked(); }

// Calls back when the watched chart changes its size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QObject* parent, std::function<void()> onResize) : QObject(parent), onResize_(std::move(onResize)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize) onResize_();
        // The base filter's answer is returned, so the resize is not swallowed and the chart still
        // handles it after the callback.
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> onResize_;
};

// The angle the bottom axis shows, by the pop-up menu's choice.
QString BottomAxisTitle(const MainMenuCommands& commands) {
    // The point-number choice gives the bare point caption; otherwise the angle title carries the
    // "[deg]" unit.
    return isChecked(commands.Numerpunktu2) ? Msg("stNrPunktu") : Msg("stKat") + QStringLiteral(" [deg]");
}

// Half the first step in arc seconds: the reflector's set-up turn before the first point.
double AngularRotationStartValue(const TPunkt& targets) {
    // Fewer than two targets leave no first step; BStartPKClick refuses such a run before calling
    // this, so 0 is only a guard.
    if (targets.Count() < 2) return 0.0;
    // Degrees to arc seconds, halved: targets at 0 and 10 degrees give (10 − 0) × 3600 × 0.5 =
    // 18000 arc seconds.
    return (targets[1].Dystans - targets[0].Dystans) * 3600 * 0.5;
}

}  // namespace

QString TooFewAngularTargetsText() {
    // The text is looked up by the key stZaMaloKatowPK, with the Polish text given alongside; the
    // \r puts the hint about the Edycja menu on its own line.
    return TranslateString(QStringLiteral("stZaMaloKatowPK"),
                           QString::fromUtf8("Za mało punktów docelowych: pomiar podziałów kątowych potrzebuje co "
                                             "najmniej dwóch kątów.\rPodaj je w menu Edycja > Punkty Pozycjonowania."));
}

AngularPage::AngularPage(QWidget* window, AngularPageCalls& calls)
    : QObject(window), window_(window), calls_(calls) {}

// The chart takes three parts of the width beside a side column fixed at 300 pixels. The readout
// panels, the manual acceptance button and the prompt start hidden; a run or the menu commands
// show them.
QWidget* AngularPage::Build() {
    auto* page = named(new QWidget, "PodzialyKatowe");
    auto* lay = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    WykresPK = chart(page, "WykresPK");
    WykresPK->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click on the chart pops up the window's PopupMenuPK at the click point, mapped from
    // chart to screen coordinates.
    connect(WykresPK, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { calls_.Commands().PopupMenuPK->popup(WykresPK->mapToGlobal(pos)); });
    top->addWidget(WykresPK, 3);
    auto* side = new QVBoxLayout;
    GaugePodzKat = gauge(page, "GaugePodzKat");
    side->addWidget(GaugePodzKat);
    // The division just turned and the total angle since the run's start, in arc seconds.
    auto* measured = PanelWMierzonaPK = panel(page, "PanelWMierzonaPK");
    auto* pm = new QVBoxLayout(measured);
    pm->addWidget(label(measured, "LabWMierzonaPK", QStringLiteral("Podział [ sec ]")));
    DisplayPodzKat = display(measured, "DisplayPodzKat", 1);
    pm->addWidget(DisplayPodzKat);
    side->addWidget(measured);
    auto* total = PanelWZadanaPK = panel(page, "PanelWZadanaPK");
    auto* pz = new QVBoxLayout(total);
    pz->addWidget(label(total, "LabWZadanaPK", QStringLiteral("Kąt całkowity [ sec ]")));
    DispKatCalkowity = display(total, "DispKatCalkowity", 1);
    pz->addWidget(DispKatCalkowity);
    side->addWidget(total);
    // Both readouts stay hidden until ShowAngleReadouts shows them for a run; HideAngleReadouts
    // hides them again.
    measured->hide();
    total->hide();
    LabPoczPK = label(page, "LabPoczPK", QString());
    side->addWidget(LabPoczPK);
    GridOdchylkaPK = deviationGrid(page, "GridOdchylkaPK");
    side->addWidget(GridOdchylkaPK, 1);
    auto* accept = ButtonZaliczeniePK = button(page, "ButtonZaliczeniePK", QStringLiteral("&Zaliczenie punktu"));
    accept->hide();
    side->addWidget(accept);
    BStartPK = button(page, "BStartPK", QStringLiteral("&Start"));
    side->addWidget(BStartPK);
    side->addWidget(backButton(page, ButtonMainMenuPK, "ButtonMainMenuPK"));
    // What the run waits for, over the middle of the chart.
    auto* info = LabelInfoPK = label(WykresPK, "LabelInfoPK", QString());
    // The prompt is bold and 1.5 times the label's own point size.
    QFont infoFont = info->font();
    infoFont.setPointSizeF(infoFont.pointSizeF() * 1.5);
    infoFont.setBold(true);
    info->setFont(infoFont);
    info->setAlignment(Qt::AlignCenter);
    // A long prompt breaks into lines within the chart rather than running past its edges.
    info->setWordWrap(true);
    // Mouse events pass through the prompt to the chart beneath, so a right click over it still
    // opens the chart's pop-up menu.
    info->setAttribute(Qt::WA_TransparentForMouseEvents);
    info->hide();
    auto* sideBox = new QWidget(page);
    sideBox->setLayout(side);
    sideBox->setFixedWidth(300);
    top->addWidget(sideBox);
    lay->addLayout(top, 1);
    StatusBar2 = panelStatusBar(page, "StatusBar2", 5);
    lay->addWidget(StatusBar2);
    return page;
}

// BStartPK is handed to the edit, so Build must have run first; the decimals follow the length
// unit in the settings.
void AngularPage::BuildStartPoint() {
    // The decimals of the length unit until the page first shows it.
    SettingValues& values = calls_.Values();
    const int decimals = summary::StartPointDecimals(values.LengthUnit);
    PunktStartowyPK = new StartPointEdit(values.StartPointPK, values.LengthUnit, StartPointEdit::Kind::Angle,
                                         QStringLiteral("PunktStartowyPK"), QStringLiteral("Label88"),
                                         QStringLiteral("[deg]"), decimals, BStartPK);
}

// Both this and EnterStartPoint need BuildStartPoint first: PunktStartowyPK is null until then.
void AngularPage::ShowStartPoint() { PunktStartowyPK->Show(); }

void AngularPage::EnterStartPoint(double degrees) { PunktStartowyPK->Enter(degrees); }

// Called after Build, since every connection needs its button or chart. The member-pointer lambda
// connects one command to one handler; these four commands are connected without a null check,
// unlike Numerpunktu2 and Kat1 below.
void AngularPage::Connect() {
    connect(BStartPK, &QPushButton::clicked, this, &AngularPage::BStartPKClick);
    connect(ButtonZaliczeniePK, &QPushButton::clicked, this, &AngularPage::ButtonZaliczeniePKClick);
    connect(ButtonMainMenuPK, &QPushButton::clicked, this, &AngularPage::ButtonMainMenuPKClick);
    auto onTrigger = [this](QAction* MainMenuCommands::*command, void (AngularPage::*handler)()) {
        connect(calls_.Commands().*command, &QAction::triggered, this, handler);
    };
    onTrigger(&MainMenuCommands::ReczneZaliczeniePunktuPK, &AngularPage::ReczneZaliczeniePunktuPKClick);
    onTrigger(&MainMenuCommands::UstawSilnik1, &AngularPage::UstawSilnik1Click);
    onTrigger(&MainMenuCommands::MenuItemKatCalkowity, &AngularPage::MenuItemKatCalkowityClick);
    onTrigger(&MainMenuCommands::MenuItemTabelkaOdchylekPK, &AngularPage::MenuItemTabelkaOdchylekPKClick);
    if (calls_.Commands().Numerpunktu2) connect(calls_.Commands().Numerpunktu2, &QAction::triggered, this, &AngularPage::Numerpunktu2Click);
    if (calls_.Commands().Kat1) connect(calls_.Commands().Kat1, &QAction::triggered, this, &AngularPage::Kat1Click);
    // The watcher is the chart's child and is freed with it; each resize of the chart places the
    // prompt again through WykresPKResize.
    WykresPK->installEventFilter(new ResizeWatcher(WykresPK, [this] { WykresPKResize(); }));
}

// Entering the page sets the angular mode, hides the run's panels, shows only the angular menu
// commands and empties the chart and table. Then, unless the link has failed, the motor is powered
// and the reading starts at once or once the signal monitor sees the head ready. The page is shown
// last.
void AngularPage::BitBtnPodzKatoweClick() {
    AngularPageCalls& f = calls_;
    f.SetMeasurementMode(kModeAngular);
    f.HideAngularPanels();
    BStartPK->setText(QStringLiteral("&Start"));
    f.ShowModeCaption();
    ButtonZaliczeniePK->setVisible(isChecked(f.Commands().ReczneZaliczeniePunktuPK));

    // The axis titles follow the pop-up menu's current choice, and whole-number ticks are used
    // only when the bottom axis counts points.
    WykresPK->LeftAxis().SetTitle(Msg("stBlad") + QStringLiteral(" [ sec ]"));
    WykresPK->BottomAxis().SetTitle(BottomAxisTitle(f.Commands()));
    WykresPK->BottomAxis().SetWholeNumberTicks(isChecked(f.Commands().Numerpunktu2));

    f.ShowMenuItemsByTag(TagSet({MenuTag::PunktyPozycjonowania1, MenuTag::Pomiar1, MenuTag::Edycja1, MenuTag::Pomoc1, MenuTag::Plik1, MenuTag::MenuItemWidok, MenuTag::UstawSilnik1, MenuTag::MenuItemKatCalkowity, MenuTag::MenuItemTabelkaOdchylekPK, MenuTag::ReczneZaliczeniePunktuPK}), true);
    f.ShowMenuItemsByTag(TagSet({MenuTag::ImportDanych, MenuTag::TabelaPomiarow, MenuTag::Dlugoscpodstawki, MenuTag::NoCommand17, MenuTag::ReczneZaliczeniePunktu, MenuTag::PointSource, MenuTag::StopPoKazdymCyklu1, MenuTag::PomiarProstoliniowosc, MenuTag::TabelaKompensacji1, MenuTag::MenuItemWartosczadana, MenuTag::MenuItemTabelkaOdchylek, MenuTag::WszyskieCykle1, MenuTag::Prostopadlosc, MenuTag::KorekcjaWartosciZadanej, MenuTag::Widok3D1}), false);
    enableIf(f.Commands().PunktyPozycjonowania1, true);
    // Emptied first: the reset clears the title too.
    f.ResetAngularChart();
    WykresPK->SetTitleText(Msg("stWykresPozPK"));
    ShowAngularParameters();
    f.ShowRecentFiles();
    f.ResetDeviationGridWidth();

    // After an interface error Start stays disabled, and nothing is sent to the head or started.
    if (f.LinkState().InterfaceError) {
        BStartPK->setEnabled(false);
        enableIf(f.Commands().Start1, false);
    } else {
        f.SendHeadCommand(HeadCommand::MotorPowerOn);
        if (f.HeadReady()) {
            f.StartAngularReading();
        } else {
            // The signal monitor starts the page's reading once the head is ready.
            BStartPK->setEnabled(false);
            enableIf(f.Commands().Start1, false);
            f.StartSignalMonitor();
        }
        f.RestartMeteoReading();
    }
    f.ShowPage(MainPage::PodzialyKatowe);
}

void AngularPage::BStartPKClick() {
    AngularPageCalls& f = calls_;
    instrument::AcceptanceState& st = f.AcceptanceState();

    // Tag 1 is set by ShowLoadedRun, when the button reads "&Pomiar" after a finished or loaded
    // run. This click only prepares a new run after the save question and returns; measuring
    // starts on the next click, with the button reading "&Start" again.
    if (BStartPK->property("Tag").toInt() == 1) {
        // A new run after a finished one: the finished one is saved or given up first.
        if (!f.SaveOrDiscardChanges()) return;
        BStartPK->setText(QStringLiteral("&Start"));
        BStartPK->setProperty("Tag", 0);
        f.ClearAngularPoints();
        st.angleBase = 0.0;
        f.RestartCounting();
        f.ResetAngularChart();
        f.ShowAngularPanels();
        return;
    }

    // During a run the button acts as Stop. On a Yes the run ends and the commands return to their
    // idle state; on No the run goes on.
    if (calls_.Session().MeasurementRunning) {
        if (MessageDlg(Msg("stKoniecPomiaru"), TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes) return;
        enableIf(f.Commands().Start1, true);
        enableIf(f.Commands().Stop1, false);
        ButtonZaliczeniePK->setEnabled(false);
        BStartPK->setText(QStringLiteral("&Start"));
        calls_.Session().MeasurementRunning = false;
        LabelInfoPK->setVisible(false);
        // A reflector still turning is stopped with the run.
        if (calls_.Session().MotorRunning) {
            f.SendHeadCommand(HeadCommand::MotorTurnOff);
            calls_.Session().MotorRunning = false;
        }
        return;
    }

    // The set-up turns by half the first step: without two targets there is no step. The
    // message says where the targets are set.
    if (f.AngularTargets().Count() < 2) {
        MessageDlg(TooFewAngularTargetsText(), TMsgDlgType::mtError, mbOK);
        return;
    }
    // For a new run, the acceptance settings go to the engine and the status bar shows them before
    // the points and chart are emptied.
    f.ApplyAcceptanceSettings();
    ShowAngularParameters();
    enableIf(f.Commands().Start1, false);
    enableIf(f.Commands().Stop1, true);
    ButtonZaliczeniePK->setEnabled(true);
    f.ResetHeadFlags();

    f.ClearAngularPoints();
    f.ResetAngularChart();
    WykresPK->SetTitleText(Msg("stWykresPozPK"));
    BStartPK->setText(QStringLiteral("&Stop"));
    // The engine's run state starts from zero, so no base angle, point index, stability count,
    // last value or pending manual acceptance is carried over from an earlier run.
    st.angleBase = 0.0;
    st.pointIndex = 0;
    st.stableCount = 0;
    st.lastValue = 0.0;
    st.manualAcceptRequest = false;
    f.FillHeaderEnvironment();

    // The prompt asks for the set-up turn. awaitingRotation and rotationStartValue, half the first
    // step, are left in the shared state for the acceptance engine before the first point.
    ShowAngularInfo(Msg("stWUstawSilnik"));

    st.rotationStartValue = AngularRotationStartValue(f.AngularTargets());
    st.awaitingRotation = true;

    f.RestartCounting();
    // MeasurementRunning is set last, once the engine state, the chart and the counting are ready.
    calls_.Session().MeasurementRunning = true;
}

void AngularPage::ButtonMainMenuPKClick() { calls_.LeaveMeasurementPage(); }

// This only sets a request flag in the shared acceptance state; the button itself accepts no
// point.
void AngularPage::ButtonZaliczeniePKClick() { calls_.AcceptanceState().manualAcceptRequest = true; }

// The choice is locked during a run. Outside a run, the button's visibility, the engine's manual
// mode and the status bar's third panel follow the check.
void AngularPage::ReczneZaliczeniePunktuPKClick() {
    QAction* a = calls_.Commands().ReczneZaliczeniePunktuPK;
    if (!a) return;
    if (calls_.Session().MeasurementRunning) {
        a->setChecked(!a->isChecked());  // undo the menu's own toggle
        ShowMessage(Msg("stTrwaPomiar"));
        return;
    }
    ButtonZaliczeniePK->setVisible(a->isChecked());
    calls_.SetManualAcceptance(a->isChecked());
    ShowAngularParameters();
}

void AngularPage::UstawSilnik1Click() {
    // A modal dialog that turns the reflector's motor through the head link, using the same
    // reading session as the page.
    TFUstawSilnik dialog(calls_.Session(), calls_.HeadPort(), window_);
    dialog.exec();
}

void AngularPage::MenuItemKatCalkowityClick() {
    // The total angle panel follows the menu check; a missing action hides it.
    PanelWZadanaPK->setVisible(isChecked(calls_.Commands().MenuItemKatCalkowity));
}

void AngularPage::MenuItemTabelkaOdchylekPKClick() {
    ShowDeviationTable(isChecked(calls_.Commands().MenuItemTabelkaOdchylekPK));
}

void AngularPage::ShowDeviationTable(bool on) { GridOdchylkaPK->setVisible(on); }

void AngularPage::UseSmallStatusBar() { StatusBar2->UseSmallFont(); }

// The first heading is the caller's point caption and the other two are Dc and Ds; the
// point-number choice is passed along with them.
void AngularPage::ShowDeviationHeadings(const QString& pointCaption) {
    SetDeviationGridHeadings(GridOdchylkaPK, {pointCaption, QStringLiteral("Dc"), QStringLiteral("Ds")},
                             calls_.Commands().Numerpunktu2);
}

// Numerpunktu2 and Kat1 act as a pair: each click checks its own action, unchecks the other, then
// redraws.
void AngularPage::Numerpunktu2Click() {
    calls_.Commands().Numerpunktu2->setChecked(true);
    if (calls_.Commands().Kat1) calls_.Commands().Kat1->setChecked(false);
    RedrawAngularChart();
}

void AngularPage::Kat1Click() {
    calls_.Commands().Kat1->setChecked(true);
    if (calls_.Commands().Numerpunktu2) calls_.Commands().Numerpunktu2->setChecked(false);
    RedrawAngularChart();
}

void AngularPage::RedrawAngularChart() {
    // During a run the check marks still change but the chart is left alone; the axis comes in
    // line on the page's next entry or on a later choice made outside a run.
    if (calls_.Session().MeasurementRunning) return;
    WykresPK->BottomAxis().SetTitle(BottomAxisTitle(calls_.Commands()));
    WykresPK->BottomAxis().SetWholeNumberTicks(isChecked(calls_.Commands().Numerpunktu2));
    calls_.PlotAngularPoints();
}

void AngularPage::WykresPKResize() {
    // Over the plot area, not the legend beside it: the prompt breaks into lines within it.
    const QRect plot = WykresPK->LayoutFor(QRectF(WykresPK->rect())).plotRect.toAlignedRect();
    // A zero-width plot rectangle, seen before the chart is laid out, falls back to the chart's
    // full width from its left edge.
    const int left = plot.width() > 0 ? plot.left() : 0;
    const int width = plot.width() > 0 ? plot.width() : WykresPK->width();
    // The height is taken for that width, so a wrapped prompt keeps all its lines. Its bottom sits
    // at the chart's middle: a 400-pixel chart and a 60-pixel prompt give a top of 200 − 60 = 140.
    const int height = LabelInfoPK->heightForWidth(width);
    LabelInfoPK->setGeometry(left, WykresPK->height() / 2 - height, width, height);
}

// The geometry is worked out before showing because new text may wrap to a different number of
// lines. Empty text hides the prompt, and raise keeps it above the chart's other children.
void AngularPage::ShowAngularInfo(const QString& text) {
    LabelInfoPK->setText(text);
    WykresPKResize();
    LabelInfoPK->setVisible(!text.isEmpty());
    LabelInfoPK->raise();
}

// Fills three status-bar panels: the rotation direction's name, the last target angle, and how
// points are accepted.
void AngularPage::ShowAngularParameters() {
    auto panelText = [this](int i, const QString& text) {
        if (QLabel* l = StatusBar2->Panel(i))
            l->setText(text);
    };
    AngularPageCalls& f = calls_;
    const uint8_t rotation = f.RotationDirection();
    const QStringList& directions = f.Names().RotationDirectionNames;
    // A direction index past the name list shows an empty name instead of reading out of range.
    const QString direction = rotation < directions.size() ? directions[rotation] : QString();
    panelText(0, Msg("stKierunekObrotu") + QStringLiteral(" - ") + direction);
    const TPunkt& targets = f.AngularTargets();
    // The last target is shown as the run's angle, or 0.0 with no targets, written with one
    // decimal in the system locale.
    const double last = targets.Count() > 0 ? targets[targets.Count() - 1].Dystans : 0.0;
    panelText(1, Msg("stKat") + QStringLiteral(" - ") + foundations::systemLocale().toString(last, 'f', 1) + QStringLiteral(" °"));
    QAction* manual = f.Commands().ReczneZaliczeniePunktuPK;
    // Shows the manual command's caption with its '&' accelerator mark removed, or else the
    // automatic acceptance text.
    panelText(2, isChecked(manual) ? manual->text().remove(u'&') : Msg("stZalAuto"));
}

void AngularPage::ShowRunStopped() {
    BStartPK->setText(QStringLiteral("&Start"));
    LabelInfoPK->hide();
}

// Tag 1 makes the next BStartPKClick prepare a new run instead of starting one.
void AngularPage::ShowLoadedRun() {
    BStartPK->setText(QStringLiteral("&Pomiar"));
    BStartPK->setProperty("Tag", 1);
}

// The run's points are marked unsaved, so leaving the page or starting a new run asks first; the
// save, print, compensation table and export commands become usable.
void AngularPage::FinishAngularMeasurement() {
    calls_.Saved().DataSaved = false;
    ShowLoadedRun();
    enableIf(calls_.Commands().Start1, true);
    enableIf(calls_.Commands().Stop1, false);
    calls_.Session().MeasurementRunning = false;
    LabelInfoPK->setVisible(false);
    calls_.HideAngularPanels();
    calls_.EnableMenuItemsByTag(TagSet({MenuTag::Zapisz1, MenuTag::Zapiszjako1, MenuTag::Drukuj1, MenuTag::Podgladwydruku1, MenuTag::TabelaKompensacji1, MenuTag::Eksport1}), true);
}

void AngularPage::ShowAngle(double division, double total) {
    DisplayPodzKat->SetValue(division);
    DispKatCalkowity->SetValue(total);
}

// Of the five warm-up controls, this page has only the start button and LabPoczPK; the other
// places are null.
WarmUpControls AngularPage::SignalWarmUpControls() const { return {nullptr, nullptr, BStartPK, LabPoczPK, nullptr}; }

void AngularPage::ShowAngleReadouts(bool totalShown) {
    // The total is zeroed before the panels show; the total panel appears only when the menu asks
    // for it.
    DispKatCalkowity->SetValue(0.0);
    PanelWMierzonaPK->show();
    PanelWZadanaPK->setVisible(totalShown);
}

void AngularPage::HideAngleReadouts() {
    PanelWMierzonaPK->hide();
    PanelWZadanaPK->hide();
}

void AngularPage::ShowStartControls() {
    // The waiting label gives way to an enabled start button.
    LabPoczPK->hide();
    BStartPK->show();
    BStartPK->setEnabled(true);
}
