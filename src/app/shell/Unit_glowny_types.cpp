// The measurement type pages of the main window: entries of the positioning and flatness
// pages, the open and save guard, the point list command,
// the results gate, Stop, the set-up picture, the spreadsheet transfer and the service page.
#include <QAction>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QResource>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QApplication>

#include "app/runs/ModeSequences.h"
#include "app/pages/PositioningPageRequests.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "app/pages/PointStoreWidgets.h"
#include "app/pages/LiveReadoutPageRequests.h"
#include "app/pages/ServicePage.h"
#include "app/pages/VelocityPageRequests.h"
#include "app/pages/SpreadsheetLink.h"
#include "app/pages/AngularPageRequests.h"
#include "app/shell/Unit_glowny.h"
#include "evaluation/PointStore.h"
#include "foundations/FR_Utils.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "instrument/LinkPort.h"
#include "instrument/SerialFrameParser.h"
#include "foundations/MeasurementModes.h"

namespace {


const TTagSet& PositioningShown() {
    static const TTagSet s = TagSet({MenuTag::TabelaPomiarow, MenuTag::PunktyPozycjonowania1, MenuTag::Pomiar1, MenuTag::Edycja1, MenuTag::NoCommand17, MenuTag::ReczneZaliczeniePunktu, MenuTag::PointSource, MenuTag::StopPoKazdymCyklu1, MenuTag::Pomoc1, MenuTag::Plik1, MenuTag::MenuItemWidok, MenuTag::TabelaKompensacji1, MenuTag::MenuItemWartosczadana, MenuTag::MenuItemTabelkaOdchylek, MenuTag::WszyskieCykle1, MenuTag::KorekcjaWartosciZadanej});
    return s;
}
const TTagSet& PositioningHidden() {
    static const TTagSet s = TagSet({MenuTag::Dlugoscpodstawki, MenuTag::PomiarProstoliniowosc, MenuTag::Prostopadlosc, MenuTag::UstawSilnik1, MenuTag::MenuItemKatCalkowity, MenuTag::MenuItemTabelkaOdchylekPK, MenuTag::ReczneZaliczeniePunktuPK, MenuTag::Widok3D1});
    return s;
}

void enableIf(QAction* a, bool on) {
    if (a) a->setEnabled(on);
}
}  // namespace

// The window's side of the type pages' calls: each goes to the part of the window that owns it
// (the entries and panels to the mode sequences over the window's host).
class TMainForm::TypePageCallsAdapter final : public TypePageCalls {
public:
    explicit TypePageCallsAdapter(TMainForm& f) : f_(f) {}

    bool HeadReady() override { return f_.ModeHost().HeadReady(); }
    void StartLinearReading() override { modes::StartLinearReading(f_.ModeHost()); }
    void StartVelocityReading() override { modes::StartVelocityReading(f_.ModeHost()); }
    void StartSignalMonitor() override { f_.StartPageSignalMonitor(); }
    void RestartMeteoReading() override { f_.ModeHost().RestartMeteoReading(); }
    void HidePositioningPanels() override { modes::HidePositioningPanels(f_.ModeHost()); }
    void ShowPositioningPanels() override { modes::ShowPositioningPanels(f_.ModeHost()); }
    void ResetHeadFlags() override { modes::ResetHeadFlags(f_.ModeHost()); }
    void ClearFifo() override { f_.ModeHost().ClearFifo(); }
    void ReturnToMainMenuFromVelocity() override { modes::ReturnToMainMenuFromVelocity(f_.ModeHost()); }
    void ShowRecentFiles(int mode) override { f_.UpdateRecentFilesMenu(mode); }
    void RefreshParameterSummary() override { f_.RefreshParameterSummary(); }
    bool OpenMeasurement(int mode) override { return f_.OpenMeasurement(mode); }
    bool SaveMeasurement(int mode) override { return f_.SaveMeasurement(mode); }
    void StoreFlatnessLine() override { f_.StoreFlatnessLine(); }
    bool EditTargetPoints() override { return f_.EditPositioningTargetPoints(); }
    void EvaluatePositioningRun() override { f_.EvaluatePositioning(true); }
    void RedrawPositioningResults() override { f_.EvaluatePositioning(false); }
    void EndMeasurementRun() override { f_.EndMeasurementRun(); }
    int AskSaveChanges() override { return f_.AskSaveChanges(); }
    void FillHeaderEnvironment() override { f_.FillHeaderEnvironment(); }
    int MeasuredAxis() override { return int(f_.ModeHost().MeasuredAxisField()); }

private:
    TMainForm& f_;
};

TypePageCalls& TMainForm::AsTypePageCalls() {
    if (!typePageCalls_) typePageCalls_ = std::make_shared<TypePageCallsAdapter>(*this);
    return *typePageCalls_;
}

TypePageCalls& TMainForm::TypeCalls() { return typeCallsStandIn_ ? *typeCallsStandIn_ : AsTypePageCalls(); }

bool PositioningRunUsable(const TCykl& cycles) {
    if (cycles.Count() < 2) return false;
    const int first = cycles[0].Punkt.Count();
    if (first <= 5) return false;
    for (int c = 1; c < cycles.Count(); ++c)
        if (cycles[c].Punkt.Count() != first) return false;
    return true;
}

QString SetupPictureName(int mode, int measuredAxis) {
    QString base = mode == kModeAngleReadout ? QStringLiteral("katowe") : mode == kModeWollastonReadout ? QStringLiteral("wollaston") : QStringLiteral("liniowe");
    if (mode == kModeWollastonReadout && measuredAxis == 1) measuredAxis = 0;
    const int axis = measuredAxis >= 0 && measuredAxis <= 2 ? measuredAxis : 0;
    return base + QChar(u'x' + axis);
}

QString PositioningBackgroundName(int positioningMethod) {
    static const char* const names[] = {"liniowe", "pilgrim", "pilgrim2"};
    if (positioningMethod < 0 || positioningMethod > 2) return QString();
    return QLatin1String(names[positioningMethod]);
}

QString PositioningBackgroundFile(const QString& programDir, int positioningMethod) {
    const QString name = PositioningBackgroundName(positioningMethod);
    if (name.isEmpty()) return QString();
    for (const char* ext : {".png", ".svg"}) {
        const QString path = programDir + name + QLatin1String(ext);
        if (QFileInfo::exists(path)) return path;
    }
    return QString();
}

QString MissingBackgroundText(int positioningMethod) {
    return FillPlaceholder(TranslateString(QStringLiteral("stBrakTla"),
                                           QString::fromUtf8("Brak obrazu tła wykresu: %s (plik .png lub .svg "
                                                             "w folderze programu)")),
                           PositioningBackgroundName(positioningMethod));
}

void TMainForm::ConnectTypePages() {
    if (QAction* a = Commands().Otworz1) connect(a, &QAction::triggered, this, &TMainForm::Otworz1Click);
    for (QAction* a : {commands_.Zapisz1, commands_.Zapiszjako1})
        connect(a, &QAction::triggered, this, &TMainForm::Zapisz1Click);
    if (QAction* a = Commands().Stop1) connect(a, &QAction::triggered, this, &TMainForm::Stop1Click);
    if (QAction* a = Commands().PunktyZListy) {
        // The command decides its tick itself: undo the automatic toggle first.
        connect(a, &QAction::triggered, this, [this, a](bool checked) {
            a->setChecked(!checked);
            PunktyZListyClick();
        });
    }
    if (QAction* a = Commands().StopPoKazdymCyklu1) {
        connect(a, &QAction::triggered, this, [this, a](bool checked) {
            a->setChecked(!checked);
            StopPoKazdymCyklu1Click();
        });
    }
}

void TMainForm::DisableLinearStart() {
    PositioningView->DisableStart(MeasurementMode == kModeStraightness || MeasurementMode == kModeFlatness);
    enableIf(Commands().Start1, false);
}

void TMainForm::ShowPositioningOnEnd() {
    if (!InterfaceError) TypeCalls().ShowPositioningPanels();
    PositioningView->HideValueLabels();
}

void TMainForm::BitBtnpozycjonowanieClick() {
    DisplayLengthUnit = LengthUnit == 1 ? 4 : 0;
    MeasurementMode = kModePositioning;
    TypeCalls().HidePositioningPanels();
    // Emptied first: the reset clears the title too.
    Points().ResetChartAndGrid(Points().Plots().wykres);
    PositioningView->ShowPositioningEntry(commands_.Numerpunktu1 && commands_.Numerpunktu1->isChecked());
    enableIf(Commands().TabelaPomiarow, false);

    ShowPositioningBackground();

    setWindowTitle(ModeCaptions[kModePositioning]);
    ShowMenuItemsByTag(PositioningShown(), true);
    ShowMenuItemsByTag(PositioningHidden(), false);
    QAction* fromList = Commands().PunktyZListy;
    enableIf(Commands().PunktyPozycjonowania1, fromList && fromList->isChecked());
    TypeCalls().ShowRecentFiles(kModePositioning);
    TypeCalls().RefreshParameterSummary();
    PositioningCycles->Clear();
    DeviationGridWidth = 0;
    // Nothing measured or loaded yet: nothing to save, print or export, no run to stop.
    EnableMenuItemsByTag(TagSet({MenuTag::Zapisz1, MenuTag::Zapiszjako1, MenuTag::Drukuj1, MenuTag::Podgladwydruku1, MenuTag::TabelaKompensacji1, MenuTag::Eksport1}), false);
    enableIf(Commands().Stop1, false);

    if (InterfaceError) {
        TypeCalls().HidePositioningPanels();
        DisableLinearStart();
    } else {
        StartPageReading(false);
    }
    ShowPage(MainPage::Pozycjonowanie);
}

void TMainForm::StartPageReading(bool velocity) {
    if (TypeCalls().HeadReady()) {
        if (velocity)
            TypeCalls().StartVelocityReading();
        else
            TypeCalls().StartLinearReading();
    } else {
        if (velocity)
            VelocityView->DisableVelocityStart();
        else
            DisableLinearStart();
        TypeCalls().StartSignalMonitor();
    }
    TypeCalls().RestartMeteoReading();
}

void TMainForm::Otworz1Click() {
    auto open = [this](int mode) { return TypeCalls().OpenMeasurement(mode); };
    if (MeasurementMode == kModeVelocity) {
        if (VelocityRunning)
            ShowMessage(Msg("stTrwaPomiar"));
        else
            open(1);
        return;
    }
    if (MeasurementMode == kModeFlatness && ShownPage() == MainPage::Pozycjonowanie) {
        // A flatness line is measured on the straightness page: the file is a straightness line.
        MeasurementMode = kModeStraightness;
        if (MeasurementRunning)
            ShowMessage(Msg("stTrwaPomiar"));
        else if (open(2))
            TypeCalls().StoreFlatnessLine();
        MeasurementMode = kModeFlatness;
        return;
    }
    if (MeasurementRunning)
        ShowMessage(Msg("stTrwaPomiar"));
    else
        open(MeasurementMode);
}

void TMainForm::Zapisz1Click() {
    auto save = [this](int mode) { return TypeCalls().SaveMeasurement(mode); };
    if (MeasurementMode == kModeVelocity) {
        if (VelocityRunning)
            ShowMessage(Msg("stTrwaPomiar"));
        else
            save(1);
        return;
    }
    if (MeasurementMode == kModeFlatness && ShownPage() == MainPage::Pozycjonowanie) {
        MeasurementMode = kModeStraightness;
        if (MeasurementRunning)
            ShowMessage(Msg("stTrwaPomiar"));
        else
            save(2);
        MeasurementMode = kModeFlatness;
        return;
    }
    if (MeasurementRunning)
        ShowMessage(Msg("stTrwaPomiar"));
    else
        save(MeasurementMode);
}

void TMainForm::PunktyZListyClick() {
    if (MeasurementRunning) {
        ShowMessage(Msg("stTrwaPomiar"));
    } else if (TypeCalls().EditTargetPoints()) {
        if (QAction* a = Commands().PunktyZListy) a->setChecked(true);
        PointsFromList = true;
        enableIf(Commands().PunktyPozycjonowania1, true);
    }
    TypeCalls().RefreshParameterSummary();
}

void TMainForm::StopPoKazdymCyklu1Click() {
    if (QAction* a = Commands().StopPoKazdymCyklu1) {
        a->setChecked(!a->isChecked());
        StopAfterCycle = a->isChecked();
    }
    TypeCalls().RefreshParameterSummary();
}

bool TMainForm::ShowPositioningResults() {
    PositioningView->HideBacklashLine();
    if (!PositioningRunUsable(*PositioningCycles)) {
        ShowMessage(Msg("stZaMaloCykli"));
        return false;
    }
    TypeCalls().HidePositioningPanels();
    PositioningView->ShowResultsLayout();
    enableIf(Commands().Parametry1, true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    enableIf(Commands().TabelaPomiarow, false);
    TypeCalls().EvaluatePositioningRun();
    PositioningView->ShowResultsTitle();
    QApplication::restoreOverrideCursor();
    return true;
}

void TMainForm::Stop1Click() {
    if (MeasurementMode == kModeVelocity)
        VelocityView->ButtonStartVClick();
    else if (MeasurementMode == kModeAngular)
        AngularView->BStartPKClick();
    else
        TypeCalls().EndMeasurementRun();
}

bool TMainForm::ShowSetupPicture() {
    const QString bundle = ProgramDir + QStringLiteral("foto.rcc");
    const QString name = SetupPictureName(MeasurementMode, TypeCalls().MeasuredAxis());
    QPixmap picture;
    const bool registered = QFileInfo::exists(bundle) && QResource::registerResource(bundle);
    if (registered) {
        for (const QString& ext : {QStringLiteral(".png"), QStringLiteral(".bmp"), QString()}) {
            if (picture.load(QStringLiteral(":/foto/") + name + ext) || picture.load(QStringLiteral(":/") + name + ext))
                break;
        }
        QResource::unregisterResource(bundle);
    }
    if (picture.isNull()) {
        // The page goes on without its picture.
        SayMissingPicture(SetupPictureWarned, Msg("stBrakFoto"));
        return false;
    }
    Readout().ShowSetupPicture(picture);
    return true;
}

void TMainForm::ShowPositioningBackground() {
    const QString path = PositioningBackgroundFile(ProgramDir, PositioningMethod);
    PositioningView->ShowChartBackground(path);
    if (path.isEmpty()) SayMissingPicture(BackgroundPictureWarned, MissingBackgroundText(PositioningMethod));
}

void TMainForm::SayMissingPicture(bool& said, const QString& text) {
    // A box the first time in a run of the program; later only the status bar, so that no
    // visit to a page costs a click.
    if (!said) {
        said = true;
        ShowMessage(text);
    } else {
        statusBar()->showMessage(text);
    }
}

void TMainForm::SendValueToExcel(uint8_t digits, double value) {
    (void)digits;
    (void)value;
    // There is no live conversation with a spreadsheet on this system: say so once.
    if (SpreadsheetTransferWarned) return;
    SpreadsheetTransferWarned = true;
    statusBar()->showMessage(spreadsheet::NoTransferText());
}

void TMainForm::EnterServicePanel() {
    if (ShownPage() == MainPage::Serwis) return;
    SavedServicePage = ShownPage();
    SavedServiceCaption = windowTitle();
    ShowPage(MainPage::Serwis);
    setWindowTitle(Msg("stCap") + QStringLiteral(" - ") +
                   TranslateString(QStringLiteral("stCapSerwis"), QStringLiteral("Panel serwisowy")));
    for (QAction* menu : {commands_.Opcje1, commands_.Funkcje1}) menu->setVisible(true);
    Service().RefreshFlagView();
    Service().Entered();
    if (instrument::SerialLinkChosen()) instrument::LinkState().ReceiveState = 1;
}

void TMainForm::HideServiceMenus() {
    for (QAction* menu : {commands_.Opcje1, commands_.Funkcje1}) menu->setVisible(false);
}
