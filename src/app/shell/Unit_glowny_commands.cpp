// Menu commands of the main window that open a dialog or switch a view: the view menu's panels,
// the compensation table, the route generator, text import, the 3-D view, the machine limits,
// the base length, the about box, help and the chart axis scaling.
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>

#include "app/pages/ChartClipboard.h"
#include "app/pages/PositioningPageRequests.h"
#include "app/pages/ServicePage.h"
#include "app/pages/DeviationGrids.h"
#include "app/dialogs/DialogParts.h"
#include "app/dialogs/Form_Gcodes.h"
#include "app/dialogs/Informacje.h"
#include "app/runs/ModeSequences.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "app/dialogs/Podstawka.h"
#include "app/runs/PositioningRun.h"
#include "app/dialogs/PunktyPoz.h"
#include "app/dialogs/SkalowanieOsi.h"
#include "app/dialogs/UDBMaszyny.h"
#include "app/dialogs/UKorCos.h"
#include "app/pages/VelocityPageRequests.h"
#include "app/pages/AngularPageRequests.h"
#include "app/pages/FlatnessPageRequests.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/LinkThreads.h"
#include "app/shell/Unit_glowny_summary.h"
#include "app/shell/Unit_glowny_parts.h"
#include "app/shell/Unit_glowny_control.h"
#include "app/shell/Unit_glowny_files.h"
#include "app/dialogs/WybFormat.h"
#include "evaluation/MeasurementFilesDocument.h"
#include "evaluation/CompensationTables.h"
#include "evaluation/MeasurementFiles.h"
#include "evaluation/PointStore.h"
#include "evaluation/PositioningStats.h"
#include "evaluation/TextImport.h"
#include "foundations/MeasurementModes.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "platform/HelpFiles.h"
#include "platform/widgets/Chart.h"

namespace {

void showError(const QString& text) { MessageDlg(text, TMsgDlgType::mtError, mbOK); }

// The label of a text import's files, which are not the measurement files of the type: their
// own name, so the import's filter and the measurement files' differ.
QString importFilesLabel(int mode) {
    switch (mode) {
    case kModeStraightness:
        return TranslateString(QStringLiteral("stImportProsto"), QString::fromUtf8("Tekstowe pliki prostoliniowości"));
    case kModeFlatness:
        return TranslateString(QStringLiteral("stImportMapa"), QString::fromUtf8("Tekstowe pliki mapy płaskości"));
    default:
        return TranslateString(QStringLiteral("stImportPoz"), QString::fromUtf8("Tekstowe pliki pozycjonowania"));
    }
}

// The open dialog of a text import: the import's files by their own name and extension, in the
// data folder of the measurement type.
std::optional<QString> chooseImportFile(TMainForm& f, int mode, const QString& extension, const QString& folder) {
    FileDialogSettings s;
    s.Filter = FilterWithExtension(importFilesLabel(mode) + QStringLiteral(" (*%s)|*%s|") + Msg("stAllFiles") +
                                       QStringLiteral(" (*.*)|*.*"),
                                   extension);
    s.FilterIndex = 1;
    s.DefaultExt = extension;
    s.InitialDir = folder;
    s.HelpContext = platform::kHelpImportFiles;  // the layouts of the files it reads
    return RunFileDialog(&f, s, false);
}

}  // namespace

// The dialog and view commands of the menus: the compensation table, the G-code generator, the
// data import, the 3-D view, the permissible errors, the base length, the help and about boxes,
// the charts' pop-up commands.
class TMainForm::Parts::MenuCommandParts {
public:
    explicit MenuCommandParts(TMainForm& f) : f_(f) {}
    // Makes the commands the menus lack and connects every command of this area.
    void Connect();

private:
    void TabelaKompensacji1Click();
    void Generujtras1Click();
    void ImportDanychClick();
    void Widok3D1Click();
    void Dopuszczalnebdy1Click();
    void DlugoscpodstawkiClick();
    void Oprogramie1Click();
    void Spistreciiindex1Click();
    // Axis scales of the charts' pop-up menus.
    void OY1Click();
    void Skalaosiprdkoci1Click();
    void Skalaosiczasu1Click();
    // "Kreślone parametry" of the positioning chart's pop-up and ButtonKresParametry of the
    // results: the choice of plotted characteristics.
    void Parametry1Click();
    void Kopiujdoschowka1Click();

    TMainForm& f_;
};

void TMainForm::ConnectMenuCommands() {
    parts_->menuCommands = std::make_shared<Parts::MenuCommandParts>(*this);
    parts_->menuCommands->Connect();
}

void TMainForm::Parts::MenuCommandParts::Connect() {
    // The view menu: a ticked command shows its panel of the positioning page (the page that
    // straightness shares keeps them hidden; the page's entry shows them by the ticks).
    if (QAction* a = f_.Commands().MenuItemWartosczadana)
        QObject::connect(a, &QAction::toggled, &f_, [this](bool on) {
            if (f_.Document().MeasurementMode == kModePositioning) f_.PositioningView->ShowTargetPanel(on);
        });
    if (QAction* a = f_.Commands().MenuItemTabelkaOdchylek)
        QObject::connect(a, &QAction::toggled, &f_, [this](bool on) {
            if (f_.Document().MeasurementMode == kModePositioning) f_.PositioningView->ShowDeviationGrid(on);
        });

    // Commands of the file and edit menus without a Tag: always offered where their menu is.
    if (QMenu* file = f_.Commands().Plik1->menu()) {
        QAction* before = f_.Commands().Drukuj1;
        f_.commands_.Generujtras1 = new QAction(QStringLiteral("Generuj trasę"), file);
        f_.commands_.Generujtras1->setObjectName(QStringLiteral("Generujtras1"));
        file->insertAction(before, f_.commands_.Generujtras1);
    }
    if (QMenu* edit = f_.Commands().Edycja1->menu()) {
        f_.commands_.Dopuszczalnebdy1 = new QAction(QStringLiteral("Dopuszczalne błędy"), edit);
        f_.commands_.Dopuszczalnebdy1->setObjectName(QStringLiteral("Dopuszczalnebdy1"));
        edit->insertAction(f_.Commands().TabelaPomiarow, f_.commands_.Dopuszczalnebdy1);
    }
    // The deviation tables draw their own cells.
    f_.PositioningView->InstallGridDrawing(f_.Document().DeviationGridWidth, f_.Service().GridFontSource());
    InstallDeviationGridDrawing(f_.Angular().DeviationGrid(), f_.Document().DeviationGridWidth, f_.Service().GridFontSource());
    // The choice of plotted characteristics, from the chart's pop-up and the results page.
    f_.commands_.Parametry1 = new QAction(QStringLiteral("Kreślone parametry"), &f_);
    f_.commands_.Parametry1->setObjectName(QStringLiteral("Parametry1"));
    f_.commands_.PopupMenuWykres->addAction(f_.commands_.Parametry1);
    QObject::connect(f_.commands_.Parametry1, &QAction::triggered, &f_, [this] { Parametry1Click(); });
    // Axis scaling of the charts' pop-up menus.
    f_.commands_.OY1 = new QAction(QStringLiteral("Oś &Y"), &f_);
    f_.commands_.OY1->setObjectName(QStringLiteral("OY1"));
    f_.commands_.PopupMenuWykres->addSeparator();
    f_.commands_.PopupMenuWykres->addAction(f_.commands_.OY1);
    f_.commands_.PopupMenuPK->addSeparator();
    f_.commands_.PopupMenuPK->addAction(f_.commands_.OY1);
    f_.commands_.PopupMenuPredkosc = new QMenu(&f_);
    f_.commands_.PopupMenuPredkosc->setObjectName(QStringLiteral("PopupMenuPredkosc"));
    f_.commands_.Skalaosiprdkoci1 = f_.commands_.PopupMenuPredkosc->addAction(QStringLiteral("Skala osi prędkości"));
    f_.commands_.Skalaosiprdkoci1->setObjectName(QStringLiteral("Skalaosiprdkoci1"));
    f_.commands_.Skalaosiczasu1 = f_.commands_.PopupMenuPredkosc->addAction(QStringLiteral("Skala osi czasu"));
    f_.commands_.Skalaosiczasu1->setObjectName(QStringLiteral("Skalaosiczasu1"));
    // "&Kopiuj do schowka" in the pop-ups of the three charts that have one.
    f_.commands_.Kopiujdoschowka1 = new QAction(QStringLiteral("&Kopiuj do schowka"), &f_);
    f_.commands_.Kopiujdoschowka1->setObjectName(QStringLiteral("Kopiujdoschowka1"));
    for (QMenu* popup : {f_.commands_.PopupMenuWykres, f_.commands_.PopupMenuPK, f_.commands_.PopupMenuPredkosc}) {
        popup->addSeparator();
        popup->addAction(f_.commands_.Kopiujdoschowka1);
    }
    QObject::connect(f_.commands_.Kopiujdoschowka1, &QAction::triggered, &f_, [this] { Kopiujdoschowka1Click(); });
    if (platform::TChart* chart = f_.Velocity().Chart()) {
        chart->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(chart, &QWidget::customContextMenuRequested, &f_, [this, chart](const QPoint& pos) {
            f_.commands_.PopupMenuPredkosc->popup(chart->mapToGlobal(pos));
        });
    }

    auto onTrigger = [this](QAction* MainMenuCommands::*command, void (MenuCommandParts::*handler)()) {
        if (QAction* a = (f_.commands_.*command))
            QObject::connect(a, &QAction::triggered, &f_, [this, handler] { (this->*handler)(); });
    };
    onTrigger(&MainMenuCommands::TabelaKompensacji1, &MenuCommandParts::TabelaKompensacji1Click);
    onTrigger(&MainMenuCommands::ImportDanych, &MenuCommandParts::ImportDanychClick);
    if (QAction* a = f_.commands_.TabelaPomiarow)
        QObject::connect(a, &QAction::triggered, &f_, [this] { f_.TabelaPomiarowClick(); });
    onTrigger(&MainMenuCommands::Widok3D1, &MenuCommandParts::Widok3D1Click);
    onTrigger(&MainMenuCommands::Dlugoscpodstawki, &MenuCommandParts::DlugoscpodstawkiClick);
    onTrigger(&MainMenuCommands::Oprogramie1, &MenuCommandParts::Oprogramie1Click);
    onTrigger(&MainMenuCommands::Spistreciiindex1, &MenuCommandParts::Spistreciiindex1Click);
    QObject::connect(f_.commands_.Generujtras1, &QAction::triggered, &f_, [this] { Generujtras1Click(); });
    QObject::connect(f_.commands_.Dopuszczalnebdy1, &QAction::triggered, &f_, [this] { Dopuszczalnebdy1Click(); });
    QObject::connect(f_.commands_.OY1, &QAction::triggered, &f_, [this] { OY1Click(); });
    QObject::connect(f_.commands_.Skalaosiprdkoci1, &QAction::triggered, &f_, [this] { Skalaosiprdkoci1Click(); });
    QObject::connect(f_.commands_.Skalaosiczasu1, &QAction::triggered, &f_, [this] { Skalaosiczasu1Click(); });
}

void TMainForm::Parts::MenuCommandParts::TabelaKompensacji1Click() {
    if (f_.Document().PositioningCycles.Count() == 0 || (f_.Document().PositioningCycles)[0].Punkt.Count() == 0) return;
    // The choices are the settings' ("CTFormat", "CTSys", "CTAxis", "BasePoint"): the dialog
    // opens on the last ones, and a cancelled dialog is remembered as format 5 with the rest kept.
    evaluation::CompTableChoice choice{f_.Settings().CompTableFormat, f_.Settings().CompTableSystem, f_.Settings().CompTableAxis, f_.Settings().CompTableBasePoint};
    f_.Settings().CompTableFormat = ChooseCompensationFormat(choice, (f_.Document().PositioningCycles)[0].Punkt, f_.Settings().LengthUnit, &f_);
    if (f_.Settings().CompTableFormat == evaluation::ctfNone) return;
    f_.Settings().CompTableSystem = choice.System;
    f_.Settings().CompTableAxis = choice.Axis;
    f_.Settings().CompTableBasePoint = choice.BasePoint;
    const FileDialogSettings dialog = evaluation::CompTableSaveDialog(
        f_.windowTitle(), f_.Document().ModeCaptions[kModePositioning], f_.Settings().PositioningDir, f_.Settings().CompTableFormat);
    const std::optional<QString> chosen = RunFileDialog(&f_, dialog, true);
    if (!chosen) return;
    QString name = *chosen;
    if (QFileInfo(name).suffix().isEmpty()) name += dialog.DefaultExt;
    const evaluation::CompTableResult r = evaluation::WriteCompTable(
        name, evaluation::CompTableRunFrom(f_.Document().PositioningCycles, f_.Files().MeasurementHeader()), choice);
    if (!r.ok() && !r.Message.isEmpty()) showError(r.Message);
}

void TMainForm::Parts::MenuCommandParts::Generujtras1Click() {
    TForm_Gcodes form(f_.Settings().PositioningMethod, &f_);
    form.exec();
}

void TMainForm::Parts::MenuCommandParts::ImportDanychClick() {
    // An import replaces the mode's data: never during a run, and unsaved data is offered for
    // saving first, as opening a file does.
    const bool imports = f_.Document().MeasurementMode == kModePositioning || f_.Document().MeasurementMode == kModeStraightness ||
                         f_.Document().MeasurementMode == kModeFlatness;
    if (imports && f_.Threads().Session().MeasurementRunning) {
        ShowMessage(Msg("stTrwaPomiar"));
        return;
    }
    if (imports && !f_.RunControl().SaveOrDiscardChanges(f_.Document().MeasurementMode)) return;
    // Each file is read into copies; only a whole import replaces the data, the header and what
    // the page shows, so a failed one leaves everything as it was.
    TMeasurementHeader header = f_.Files().MeasurementHeader();
    switch (f_.Document().MeasurementMode) {
    case kModePositioning: {
        if (f_.PositioningView->ShowsResults()) f_.PositioningControl().ButtonRaportPoprzednieClick();
        const auto file = chooseImportFile(f_, 0, QStringLiteral(".dta"), f_.Settings().PositioningDir);
        if (!file) return;
        TCykl cycles;
        QString addition;
        if (const auto failure = ImportMeasurementText(*file, cycles, header, &addition)) {
            showError(*failure);
            return;
        }
        f_.Document().PositioningCycles = cycles;
        // The imported run has no second axis: one of an earlier run would not belong to it.
        f_.Document().CyclesY.Clear();
        f_.Files().MeasurementHeader() = header;
        // The title names what is shown now, not a file opened before.
        f_.setWindowTitle(f_.Document().ModeCaptions[kModePositioning] + addition);
        f_.PositioningControl().CurrentCycle() = 1;
        f_.Points().ShowPositioningCycle(1);
        f_.PositioningView->ShowImportedRun(evaluation::BacklashCaption(f_.Document().PositioningCycles, 1));
        modes::HidePositioningPanels(f_.ModeHost());
        f_.Saved().DataSaved = true;
        if (QAction* a = f_.Commands().TabelaPomiarow) a->setEnabled(true);
        break;
    }
    case kModeStraightness: {
        const auto file = chooseImportFile(f_, 2, QStringLiteral(".lda"), f_.Settings().StraightnessDir);
        if (!file) return;
        TPunkt points;
        try {
            ImportTextReadings(*file, points, header);
        } catch (const TextFormatError&) {
            showError(TextImportFormatMessage());
            return;
        } catch (const MeasurementFileError& e) {
            showError(e.message());
            return;
        }
        f_.Document().StraightnessPoints = points;
        f_.Files().MeasurementHeader() = header;
        f_.setWindowTitle(f_.Document().ModeCaptions[kModeStraightness] + QStringLiteral(" - ") + QFileInfo(*file).fileName());
        f_.PlotStraightnessPoints();
        break;
    }
    case kModeFlatness: {
        const auto file = chooseImportFile(f_, 3, QStringLiteral(".fda"), f_.Settings().FlatnessDir);
        if (!file) return;
        TCykl lines = f_.Document().FlatnessLines;
        if (const auto failure = LoadFlatnessText(*file, lines, header)) {
            showError(*failure);
            return;
        }
        f_.Document().FlatnessLines = lines;
        f_.Files().MeasurementHeader() = header;
        f_.setWindowTitle(f_.Document().ModeCaptions[kModeFlatness] + QStringLiteral(" - ") + QFileInfo(*file).fileName());
        f_.Saved().FlatnessDataSaved = false;
        f_.Flatness().UpdateLineMask();
        f_.Flatness().BuildFlatnessMap();
        break;
    }
    default: return;  // nothing imported, nothing to offer
    }
    f_.EnableMenuItemsByTag(TagSet({MenuTag::Zapiszjako1, MenuTag::Drukuj1, MenuTag::Podgladwydruku1, MenuTag::TabelaKompensacji1}), true);
}

void TMainForm::Parts::MenuCommandParts::Widok3D1Click() { ShowStraightness3D(f_.Document().StraightnessPoints, f_.Settings().StatisticsMethod, &f_); }

void TMainForm::Parts::MenuCommandParts::Dopuszczalnebdy1Click() {
    {
        TFBDMaszyny dialog(f_.MachineTable(), &f_);
        dialog.ShowStandardPage(f_.PositioningView->ChosenStandard());
        dialog.exec();
    }
    f_.FillMachineCombo();
    f_.Summary().FillPositioningResults();
}

void TMainForm::Parts::MenuCommandParts::DlugoscpodstawkiClick() {
    f_.Settings().BaseLength = AskBaseLength(f_.Settings().LengthUnit, f_.Settings().BaseLength, &f_);
    f_.TypeCalls().RefreshParameterSummary();
}

void TMainForm::Parts::MenuCommandParts::Oprogramie1Click() { ShowAboutBox(&f_); }
void TMainForm::Parts::MenuCommandParts::Spistreciiindex1Click() { ShowHelpContents(); }

void TMainForm::Parts::MenuCommandParts::Parametry1Click() { f_.PositioningView->ChooseCharacteristics(); }

void TMainForm::Parts::MenuCommandParts::Kopiujdoschowka1Click() {
    platform::TChart* chart = nullptr;
    switch (f_.Document().MeasurementMode) {
    case kModePositioning: f_.PositioningView->CopyChart(); break;
    case kModeVelocity: chart = f_.Velocity().Chart(); break;
    case kModeAngular: chart = f_.Angular().Chart(); break;
    default: break;  // the other modes have no such command
    }
    if (chart) CopyChartToClipboard(*chart);
}

void TMainForm::Parts::MenuCommandParts::OY1Click() {
    if (f_.Document().MeasurementMode == kModePositioning)
        f_.PositioningView->EditValueAxisScale();
    else if (platform::TChart* chart = f_.Angular().Chart())
        EditAxisScale(chart->LeftAxis(), QStringLiteral("y"), &f_);
}

void TMainForm::Parts::MenuCommandParts::Skalaosiprdkoci1Click() {
    if (platform::TChart* chart = f_.Velocity().Chart())
        EditAxisScale(chart->LeftAxis(), TranslateString(QStringLiteral("stPredkosci"), QStringLiteral("Prędkości")), &f_);
}

void TMainForm::Parts::MenuCommandParts::Skalaosiczasu1Click() {
    if (platform::TChart* chart = f_.Velocity().Chart())
        EditAxisScale(chart->BottomAxis(), TranslateString(QStringLiteral("stCzasu"), QStringLiteral("Czasu")), &f_);
}
