// The measurement type pages of the main window: entries of the positioning and flatness
// pages, the open and save guard, the point list command,
// the results gate, Stop, the set-up picture, the spreadsheet transfer and the service page.
#include <QAction>
#include <QDate>
#include <QDir>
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
#include "app/shell/LinkThreads.h"
#include "app/shell/Unit_glowny_runs.h"
#include "app/shell/Unit_glowny_summary.h"
#include "app/shell/Unit_glowny_parts.h"
#include "app/shell/Unit_glowny_control.h"
#include "app/shell/Unit_glowny_typepages.h"
#include "app/shell/Unit_glowny_files.h"
#include "evaluation/PointStore.h"
#include "foundations/FR_Utils.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "instrument/LinkPort.h"
#include "instrument/SerialFrameParser.h"
#include "foundations/MeasurementModes.h"

namespace {

// Import is named here as well: the velocity, angular and vibration pages hide it.
const TTagSet& PositioningShown() {
    // The commands the positioning page shows, built once on the first call; PositioningHidden
    // lists the ones it hides.
    static const TTagSet s = TagSet({MenuTag::ImportDanych, MenuTag::TabelaPomiarow, MenuTag::PunktyPozycjonowania1, MenuTag::Pomiar1, MenuTag::Edycja1, MenuTag::NoCommand17, MenuTag::ReczneZaliczeniePunktu, MenuTag::PointSource, MenuTag::StopPoKazdymCyklu1, MenuTag::Pomoc1, MenuTag::Plik1, MenuTag::MenuItemWidok, MenuTag::TabelaKompensacji1, MenuTag::MenuItemWartosczadana, MenuTag::MenuItemTabelkaOdchylek, MenuTag::WszyskieCykle1, MenuTag::KorekcjaWartosciZadanej});
    return s;
}
const TTagSet& PositioningHidden() {
    static const TTagSet s = TagSet({MenuTag::Dlugoscpodstawki, MenuTag::PomiarProstoliniowosc, MenuTag::Prostopadlosc, MenuTag::UstawSilnik1, MenuTag::MenuItemKatCalkowity, MenuTag::MenuItemTabelkaOdchylekPK, MenuTag::ReczneZaliczeniePunktuPK, MenuTag::Widok3D1});
    return s;
}

// A missing action is passed over.
void enableIf(QAction* a, bool on) {
    if (a) a->setEnabled(on);
}
}  // namespace

// The window's side of the type pages' calls: each goes to the part of the window that owns it
// (the entries and panels to the mode sequences over the window's host).
class TMainForm::Parts::TypePageCallsAdapter final : public TypePageCalls {
public:
    // Each call goes straight to the window's part, or to the mode sequences over ModeHost; the
    // adapter keeps no state of its own.
    explicit TypePageCallsAdapter(TMainForm& f) : f_(f) {}

    bool HeadReady() override { return f_.ModeHost().HeadReady(); }
    void StartLinearReading() override { modes::StartLinearReading(f_.ModeHost()); }
    void StartVelocityReading() override { modes::StartVelocityReading(f_.ModeHost()); }
    void StartSignalMonitor() override { f_.TypePages().StartPageSignalMonitor(); }
    void RestartMeteoReading() override { f_.ModeHost().RestartMeteoReading(); }
    void HidePositioningPanels() override { modes::HidePositioningPanels(f_.ModeHost()); }
    void ShowPositioningPanels() override { modes::ShowPositioningPanels(f_.ModeHost()); }
    void ResetHeadFlags() override { modes::ResetHeadFlags(f_.ModeHost()); }
    void ClearFifo() override { f_.ModeHost().ClearFifo(); }
    void ReturnToMainMenuFromVelocity() override { modes::ReturnToMainMenuFromVelocity(f_.ModeHost()); }
    void ShowRecentFiles(int mode) override { f_.Files().UpdateRecentFilesMenu(mode); }
    void RefreshParameterSummary() override { f_.Summary().RefreshParameterSummary(); }
    bool OpenMeasurement(int mode) override { return f_.Files().OpenMeasurement(mode); }
    bool SaveMeasurement(int mode) override { return f_.Files().SaveMeasurement(mode); }
    void StoreFlatnessLine() override { f_.Runs().StoreFlatnessLine(); }
    bool EditTargetPoints() override { return f_.EditPositioningTargetPoints(); }
    // The two results calls differ only in recompute: the run is either evaluated again, or only
    // drawn again from the figures already there.
    void EvaluatePositioningRun() override { f_.Summary().EvaluatePositioning(true); }
    void RedrawPositioningResults() override { f_.Summary().EvaluatePositioning(false); }
    void EndMeasurementRun() override { f_.Runs().EndMeasurementRun(); }
    int AskSaveChanges() override { return f_.RunControl().AskSaveChanges(); }
    void FillHeaderEnvironment() override { f_.RunControl().FillHeaderEnvironment(); }
    int MeasuredAxis() override { return int(f_.ModeHost().MeasuredAxisField()); }

private:
    TMainForm& f_;
};

// Made on the first request and kept in parts_.
TypePageCalls& TMainForm::AsTypePageCalls() {
    if (!parts_->typePageCalls) parts_->typePageCalls = std::make_shared<Parts::TypePageCallsAdapter>(*this);
    return *parts_->typePageCalls;
}

// When typeCallsStandIn_ is set, every type page call goes to it; otherwise each goes to the
// window's own adapter, made on first use.
TypePageCalls& TMainForm::TypeCalls() { return typeCallsStandIn_ ? *typeCallsStandIn_ : AsTypePageCalls(); }

// A run is usable with at least two cycles, more than 5 points in the first and the same count in
// each. Counts 6,6 pass, 5,5 fail on the first cycle, and 11,11,10 fail on the third.
bool PositioningRunUsable(const TCykl& cycles) {
    if (cycles.Count() < 2) return false;
    const int first = cycles[0].Punkt.Count();
    if (first <= 5) return false;
    for (int c = 1; c < cycles.Count(); ++c)
        if (cycles[c].Punkt.Count() != first) return false;
    return true;
}

// Builds the message for an unusable run. Fewer than two cycles, or equal counts that are only too
// few, give the plain stZaMaloCykli text. Otherwise the first cycle and each cycle that differs
// from it are listed with their counts, numbered from 1; for 11,11,10 that means entries for
// cycles 1 and 3.
QString PositioningRunRefusal(const TCykl& cycles) {
    const QString text = Msg("stZaMaloCykli");
    if (cycles.Count() < 2) return text;
    // The cycles whose point count is not the first one's, with their counts (built by joining:
    // a translated text is never a format).
    const QString cycle = Msg("stCykl") + QLatin1Char(' ');
    auto entry = [&](int c) { return cycle + QString::number(c + 1) + QStringLiteral(": ") + QString::number(cycles[c].Punkt.Count()); };
    QStringList unlike;
    for (int c = 1; c < cycles.Count(); ++c)
        if (cycles[c].Punkt.Count() != cycles[0].Punkt.Count()) unlike << entry(c);
    if (unlike.isEmpty()) return text;
    unlike.prepend(entry(0));
    return text + QLatin1Char('\n') + Msg("stRoznePunkty") + QLatin1Char('\n') + Msg("stLiczbaPunktow") +
           QStringLiteral(" \u2013 ") + unlike.join(QStringLiteral(", "));
}

// Picks the picture name from the mode and the measured axis: the base word plus a letter x, y or
// z for axis 0, 1 or 2. An axis outside 0..2 counts as 0, and the Wollaston readout treats axis 1
// as 0. So linear axis 2 gives liniowez, and Wollaston axis 1 gives wollastonx.
QString SetupPictureName(int mode, int measuredAxis) {
    QString base = mode == kModeAngleReadout ? QStringLiteral("katowe") : mode == kModeWollastonReadout ? QStringLiteral("wollaston") : QStringLiteral("liniowe");
    if (mode == kModeWollastonReadout && measuredAxis == 1) measuredAxis = 0;
    const int axis = measuredAxis >= 0 && measuredAxis <= 2 ? measuredAxis : 0;
    return base + QChar(u'x' + axis);
}

// Maps PositioningMethod 0..2 to its base name; any other value gives an empty name.
QString PositioningBackgroundName(int positioningMethod) {
    static const char* const names[] = {"liniowe", "pilgrim", "pilgrim2"};
    if (positioningMethod < 0 || positioningMethod > 2) return QString();
    return QLatin1String(names[positioningMethod]);
}

// programDir is joined without a separator, so it has to end in one. The .png is preferred over
// the .svg. An unknown method, or neither file present, gives an empty path.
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

// The status-line text: the placeholder filled with the base name, then the folder with native
// separators.
QString MissingBackgroundPlaceText(const QString& programDir, int positioningMethod) {
    return FillPlaceholder(TranslateString(QStringLiteral("stBrakTlaW"),
                                           QString::fromUtf8("Brak obrazu tła wykresu %s.png ani .svg w folderze")),
                           PositioningBackgroundName(positioningMethod)) +
           QStringLiteral(" ") + QDir::toNativeSeparators(programDir);
}

// A missing bundle file gives a text naming the bundle's path. A bundle that is there but lacks
// the picture gives a text naming the picture and then the path.
QString MissingSetupPictureText(const QString& bundlePath, bool bundleFound, const QString& pictureName) {
    const QString path = QDir::toNativeSeparators(bundlePath);
    if (!bundleFound)
        return FillPlaceholder(TranslateString(QStringLiteral("stBrakPlikuObrazow"), QString::fromUtf8("Brak pliku obrazów %s")),
                               path);
    return FillPlaceholder(TranslateString(QStringLiteral("stBrakObrazuWPliku"),
                                           QString::fromUtf8("Brak obrazu %s w pliku obrazów")),
                           pictureName) +
           QStringLiteral(" ") + path;
}

void TMainForm::TypePageParts::ConnectTypePages() {
    // A line about a missing picture belongs to the page it was said on.
    QObject::connect(f_.NotebookMainForm, &QStackedWidget::currentChanged, &f_, [this](int page) {
        if (page != int(pictureStatusPage_)) ClearPictureStatus();
    });
    if (QAction* a = f_.Commands().Otworz1) QObject::connect(a, &QAction::triggered, &f_, [this] { Otworz1Click(); });
    // Save and Save as both lead to Zapisz1Click.
    for (QAction* a : {f_.commands_.Zapisz1, f_.commands_.Zapiszjako1})
        QObject::connect(a, &QAction::triggered, &f_, [this] { Zapisz1Click(); });
    if (QAction* a = f_.Commands().Stop1) QObject::connect(a, &QAction::triggered, &f_, [this] { Stop1Click(); });
    if (QAction* a = f_.Commands().PunktyZListy) {
        // The command decides its tick itself: undo the automatic toggle first.
        QObject::connect(a, &QAction::triggered, &f_, [this, a](bool checked) {
            a->setChecked(!checked);
            PunktyZListyClick();
        });
    }
    if (QAction* a = f_.Commands().StopPoKazdymCyklu1) {
        // Undone here and flipped again in StopPoKazdymCyklu1Click, so the tick changes once and
        // the setting follows it.
        QObject::connect(a, &QAction::triggered, &f_, [this, a](bool checked) {
            a->setChecked(!checked);
            StopPoKazdymCyklu1Click();
        });
    }
}

void TMainForm::TypePageParts::DisableLinearStart() {
    // The view is told whether the page is on straightness or flatness; Start is disabled in
    // either case.
    f_.PositioningView->DisableStart(f_.Document().MeasurementMode == kModeStraightness || f_.Document().MeasurementMode == kModeFlatness);
    enableIf(f_.Commands().Start1, false);
}

void TMainForm::TypePageParts::ShowPositioningOnEnd() {
    // Panels come back only while the link interface has no error.
    if (!f_.Threads().LinkState().InterfaceError) f_.TypeCalls().ShowPositioningPanels();
    f_.PositioningView->HideValueLabels();
}

void TMainForm::TypePageParts::BitBtnpozycjonowanieClick() {
    // A LengthUnit setting of 1 shows unit 4 on the page; any other value shows 0.
    f_.Document().DisplayLengthUnit = f_.Settings().LengthUnit == 1 ? 4 : 0;
    f_.Document().MeasurementMode = kModePositioning;
    f_.TypeCalls().HidePositioningPanels();
    // Emptied first: the reset clears the title too.
    f_.Points().ResetChartAndGrid(f_.Points().Plots().wykres);
    f_.PositioningView->ShowPositioningEntry(f_.commands_.Numerpunktu1 && f_.commands_.Numerpunktu1->isChecked());
    enableIf(f_.Commands().TabelaPomiarow, false);

    ShowPositioningBackground();

    f_.setWindowTitle(f_.Document().ModeCaptions[kModePositioning]);
    f_.ShowMenuItemsByTag(PositioningShown(), true);
    f_.ShowMenuItemsByTag(PositioningHidden(), false);
    QAction* fromList = f_.Commands().PunktyZListy;
    // The target point list command works only while points come from the list.
    enableIf(f_.Commands().PunktyPozycjonowania1, fromList && fromList->isChecked());
    f_.TypeCalls().ShowRecentFiles(kModePositioning);
    f_.TypeCalls().RefreshParameterSummary();
    // A new entry starts with no cycles and no deviation grid width, so no earlier run carries
    // over.
    f_.Document().PositioningCycles.Clear();
    f_.Document().DeviationGridWidth = 0;
    // Nothing measured or loaded yet: nothing to save, print or export, no run to stop.
    f_.EnableMenuItemsByTag(TagSet({MenuTag::Zapisz1, MenuTag::Zapiszjako1, MenuTag::Drukuj1, MenuTag::Podgladwydruku1, MenuTag::TabelaKompensacji1, MenuTag::Eksport1}), false);
    enableIf(f_.Commands().Stop1, false);

    // With an interface error the page opens without reading, with its panels hidden and Start
    // disabled. Otherwise the linear reading or the signal monitor starts. The page is shown last,
    // after its state is set.
    if (f_.Threads().LinkState().InterfaceError) {
        f_.TypeCalls().HidePositioningPanels();
        DisableLinearStart();
    } else {
        StartPageReading(false);
    }
    f_.ShowPage(MainPage::Pozycjonowanie);
}

// A ready head starts the velocity or linear reading at once. Otherwise that page's Start is
// disabled and the signal monitor waits for the head.
void TMainForm::TypePageParts::StartPageReading(bool velocity) {
    if (f_.TypeCalls().HeadReady()) {
        if (velocity)
            f_.TypeCalls().StartVelocityReading();
        else
            f_.TypeCalls().StartLinearReading();
    } else {
        if (velocity)
            f_.VelocityView->DisableVelocityStart();
        else
            DisableLinearStart();
        f_.TypeCalls().StartSignalMonitor();
    }
    f_.TypeCalls().RestartMeteoReading();
}

// A running measurement, or on the velocity page a running velocity run, gets only a message. The
// velocity page opens as mode 1.
void TMainForm::TypePageParts::Otworz1Click() {
    auto open = [this](int mode) { return f_.TypeCalls().OpenMeasurement(mode); };
    if (f_.Document().MeasurementMode == kModeVelocity) {
        if (f_.Threads().Session().VelocityRunning)
            ShowMessage(Msg("stTrwaPomiar"));
        else
            open(1);
        return;
    }
    if (f_.Document().MeasurementMode == kModeFlatness && f_.ShownPage() == MainPage::Pozycjonowanie) {
        // A flatness line is measured on the straightness page: the file is a straightness line.
        f_.Document().MeasurementMode = kModeStraightness;
        // The flatness line is stored only when the straightness file opened.
        if (f_.Threads().Session().MeasurementRunning)
            ShowMessage(Msg("stTrwaPomiar"));
        else if (open(2))
            f_.TypeCalls().StoreFlatnessLine();
        // The flatness mode comes back whether the open succeeded, failed or was refused, so the
        // page stays on flatness.
        f_.Document().MeasurementMode = kModeFlatness;
        return;
    }
    if (f_.Threads().Session().MeasurementRunning)
        ShowMessage(Msg("stTrwaPomiar"));
    else
        open(f_.Document().MeasurementMode);
}

// Follows Otworz1Click. Velocity saves as mode 1, and a flatness line on the positioning page
// saves as straightness (2), with the mode put back afterwards. Any other mode saves as itself,
// and a running measurement gets only a message.
void TMainForm::TypePageParts::Zapisz1Click() {
    auto save = [this](int mode) { return f_.TypeCalls().SaveMeasurement(mode); };
    if (f_.Document().MeasurementMode == kModeVelocity) {
        if (f_.Threads().Session().VelocityRunning)
            ShowMessage(Msg("stTrwaPomiar"));
        else
            save(1);
        return;
    }
    if (f_.Document().MeasurementMode == kModeFlatness && f_.ShownPage() == MainPage::Pozycjonowanie) {
        f_.Document().MeasurementMode = kModeStraightness;
        if (f_.Threads().Session().MeasurementRunning)
            ShowMessage(Msg("stTrwaPomiar"));
        else
            save(2);
        f_.Document().MeasurementMode = kModeFlatness;
        return;
    }
    if (f_.Threads().Session().MeasurementRunning)
        ShowMessage(Msg("stTrwaPomiar"));
    else
        save(f_.Document().MeasurementMode);
}

// Here the tick is only ever set: a refused or cancelled edit leaves the command and
// PointsFromList as they were. The summary is refreshed in every case.
void TMainForm::TypePageParts::PunktyZListyClick() {
    if (f_.Threads().Session().MeasurementRunning) {
        ShowMessage(Msg("stTrwaPomiar"));
    } else if (f_.TypeCalls().EditTargetPoints()) {
        if (QAction* a = f_.Commands().PunktyZListy) a->setChecked(true);
        f_.Settings().PointsFromList = true;
        enableIf(f_.Commands().PunktyPozycjonowania1, true);
    }
    f_.TypeCalls().RefreshParameterSummary();
}

// Flips the tick and copies it into StopAfterCycle; with no action, only the summary is refreshed.
void TMainForm::TypePageParts::StopPoKazdymCyklu1Click() {
    if (QAction* a = f_.Commands().StopPoKazdymCyklu1) {
        a->setChecked(!a->isChecked());
        f_.Settings().StopAfterCycle = a->isChecked();
    }
    f_.TypeCalls().RefreshParameterSummary();
}

// An unusable run is refused with the reason and false is returned, the backlash line already
// hidden. Otherwise the results layout is shown and the run is evaluated under a wait cursor, with
// the measurement table command disabled.
bool TMainForm::TypePageParts::ShowPositioningResults() {
    f_.PositioningView->HideBacklashLine();
    if (!PositioningRunUsable(f_.Document().PositioningCycles)) {
        ShowMessage(PositioningRunRefusal(f_.Document().PositioningCycles));
        return false;
    }
    f_.TypeCalls().HidePositioningPanels();
    f_.PositioningView->ShowResultsLayout();
    enableIf(f_.Commands().Parametry1, true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    enableIf(f_.Commands().TabelaPomiarow, false);
    f_.TypeCalls().EvaluatePositioningRun();
    f_.PositioningView->ShowResultsTitle();
    QApplication::restoreOverrideCursor();
    return true;
}

// The velocity and angular pages stop through their start button's handler; every other mode ends
// the measurement run.
void TMainForm::TypePageParts::Stop1Click() {
    if (f_.Document().MeasurementMode == kModeVelocity)
        f_.VelocityView->ButtonStartVClick();
    else if (f_.Document().MeasurementMode == kModeAngular)
        f_.AngularView->BStartPKClick();
    else
        f_.TypeCalls().EndMeasurementRun();
}

bool TMainForm::TypePageParts::ShowSetupPicture() {
    // kSetupPictureBundle is appended to ProgramDir as it stands.
    const QString bundle = f_.Document().ProgramDir + QLatin1String(kSetupPictureBundle);
    const QString name = SetupPictureName(f_.Document().MeasurementMode, f_.TypeCalls().MeasuredAxis());
    QPixmap picture;
    const bool found = QFileInfo(bundle).isFile();
    // The bundle is registered only for the load and unregistered right after. Each extension is
    // tried under :/foto/ before :/, and the last try has no extension.
    if (found && QResource::registerResource(bundle)) {
        // The shipped pictures are drawings (SVG); a bundle of bitmaps serves as well.
        for (const QString& ext : {QStringLiteral(".svg"), QStringLiteral(".png"), QStringLiteral(".bmp"), QString()}) {
            if (picture.load(QStringLiteral(":/foto/") + name + ext) || picture.load(QStringLiteral(":/") + name + ext))
                break;
        }
        QResource::unregisterResource(bundle);
    }
    // Without a picture the readout page gets an empty pixmap, and the warning belongs to the
    // Wyswietlacz page. The result tells the caller whether a picture is shown.
    if (picture.isNull()) {
        // The page goes on without its picture.
        f_.Readout().ShowSetupPicture(QPixmap());
        SayMissingPicture(SetupPictureWarned, Msg("stBrakFoto"), MissingSetupPictureText(bundle, found, name),
                          MainPage::Wyswietlacz);
        return false;
    }
    f_.Readout().ShowSetupPicture(picture);
    ClearPictureStatus();
    return true;
}

void TMainForm::TypePageParts::ShowPositioningBackground() {
    // An empty path, from an unknown method or missing files, is passed on as well and then said
    // as missing. A found file clears any picture line.
    const QString path = PositioningBackgroundFile(f_.Document().ProgramDir, f_.Settings().PositioningMethod);
    f_.PositioningView->ShowChartBackground(path);
    if (path.isEmpty())
        SayMissingPicture(BackgroundPictureWarned, MissingBackgroundText(f_.Settings().PositioningMethod),
                          MissingBackgroundPlaceText(f_.Document().ProgramDir, f_.Settings().PositioningMethod), MainPage::Pozycjonowanie);
    else
        ClearPictureStatus();
}

void TMainForm::TypePageParts::ClearPictureStatus() {
    // Only the line about the picture: another message shown since stays.
    if (pictureStatus_.isEmpty()) return;
    // The status bar is cleared only when it still shows the picture line; the stored line is
    // forgotten either way.
    if (f_.statusBar()->currentMessage() == pictureStatus_) f_.statusBar()->clearMessage();
    pictureStatus_.clear();
}

void TMainForm::TypePageParts::SayMissingPicture(bool& said, const QString& text, const QString& where, MainPage page) {
    // A box the first time in a run of the program, so that no later visit to a page costs a
    // click; the status line says which file was looked for where, until the page is left.
    pictureStatus_ = where;
    pictureStatusPage_ = page;
    f_.statusBar()->showMessage(where);
    // said is the caller's flag, so each kind of picture warns by a box once per run of the
    // program.
    if (!said) {
        said = true;
        ShowMessage(text);
    }
}

// digits and value go unused. The first call puts the no-transfer text on the status bar, and each
// later call returns at once.
void TMainForm::TypePageParts::SendValueToExcel(uint8_t digits, double value) {
    (void)digits;
    (void)value;
    // There is no live conversation with a spreadsheet on this system: say so once.
    if (SpreadsheetTransferWarned) return;
    SpreadsheetTransferWarned = true;
    f_.statusBar()->showMessage(spreadsheet::NoTransferText());
}

// Made on the first request and kept in parts_, so every caller shares its warned flags and
// picture line.
TMainForm::TypePageParts& TMainForm::TypePages() {
    if (!parts_->typePages) parts_->typePages = std::make_shared<TypePageParts>(*this);
    return *parts_->typePages;
}
