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
#include "app/pages/FlatnessPage.h"
#include "app/shell/Unit_glowny.h"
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
#include "platform/widgets/Chart.h"

namespace {

void showError(const QString& text) { MessageDlg(text, TMsgDlgType::mtError, mbOK); }

// The open dialog of a text import: the mode's filter with the import's extension, in the data
// folder of the measurement type.
std::optional<QString> chooseImportFile(TMainForm& f, int mode, const QString& extension, const QString& folder) {
    FileDialogSettings s;
    s.Filter = FilterWithExtension(f.ModeFilters[size_t(mode)], extension);
    s.FilterIndex = 1;
    s.DefaultExt = extension;
    s.InitialDir = folder;
    return RunFileDialog(&f, s, false);
}

}  // namespace

void TMainForm::ConnectMenuCommands() {
    // The view menu: a ticked command shows its panel of the positioning page (the page that
    // straightness shares keeps them hidden; the page's entry shows them by the ticks).
    if (QAction* a = Commands().MenuItemWartosczadana)
        connect(a, &QAction::toggled, this, [this](bool on) {
            if (MeasurementMode == kModePositioning) PositioningView->ShowTargetPanel(on);
        });
    if (QAction* a = Commands().MenuItemTabelkaOdchylek)
        connect(a, &QAction::toggled, this, [this](bool on) {
            if (MeasurementMode == kModePositioning) PositioningView->ShowDeviationGrid(on);
        });

    // Commands of the file and edit menus without a Tag: always offered where their menu is.
    if (QMenu* file = Commands().Plik1->menu()) {
        QAction* before = Commands().Drukuj1;
        commands_.Generujtras1 = new QAction(QStringLiteral("Generuj trasę"), file);
        commands_.Generujtras1->setObjectName(QStringLiteral("Generujtras1"));
        file->insertAction(before, commands_.Generujtras1);
    }
    if (QMenu* edit = Commands().Edycja1->menu()) {
        commands_.Dopuszczalnebdy1 = new QAction(QStringLiteral("Dopuszczalne błędy"), edit);
        commands_.Dopuszczalnebdy1->setObjectName(QStringLiteral("Dopuszczalnebdy1"));
        edit->insertAction(Commands().TabelaPomiarow, commands_.Dopuszczalnebdy1);
    }
    // The deviation tables draw their own cells.
    PositioningView->InstallGridDrawing(DeviationGridWidth, Service().GridFontSource());
    InstallDeviationGridDrawing(Angular().DeviationGrid(), DeviationGridWidth, Service().GridFontSource());
    // The choice of plotted characteristics, from the chart's pop-up and the results page.
    commands_.Parametry1 = new QAction(QStringLiteral("Kreślone parametry"), this);
    commands_.Parametry1->setObjectName(QStringLiteral("Parametry1"));
    commands_.PopupMenuWykres->addAction(commands_.Parametry1);
    connect(commands_.Parametry1, &QAction::triggered, this, &TMainForm::Parametry1Click);
    // Axis scaling of the charts' pop-up menus.
    commands_.OY1 = new QAction(QStringLiteral("Oś &Y"), this);
    commands_.OY1->setObjectName(QStringLiteral("OY1"));
    commands_.PopupMenuWykres->addSeparator();
    commands_.PopupMenuWykres->addAction(commands_.OY1);
    commands_.PopupMenuPK->addSeparator();
    commands_.PopupMenuPK->addAction(commands_.OY1);
    commands_.PopupMenuPredkosc = new QMenu(this);
    commands_.PopupMenuPredkosc->setObjectName(QStringLiteral("PopupMenuPredkosc"));
    commands_.Skalaosiprdkoci1 = commands_.PopupMenuPredkosc->addAction(QStringLiteral("Skala osi prędkości"));
    commands_.Skalaosiprdkoci1->setObjectName(QStringLiteral("Skalaosiprdkoci1"));
    commands_.Skalaosiczasu1 = commands_.PopupMenuPredkosc->addAction(QStringLiteral("Skala osi czasu"));
    commands_.Skalaosiczasu1->setObjectName(QStringLiteral("Skalaosiczasu1"));
    // "&Kopiuj do schowka" in the pop-ups of the three charts that have one.
    commands_.Kopiujdoschowka1 = new QAction(QStringLiteral("&Kopiuj do schowka"), this);
    commands_.Kopiujdoschowka1->setObjectName(QStringLiteral("Kopiujdoschowka1"));
    for (QMenu* popup : {commands_.PopupMenuWykres, commands_.PopupMenuPK, commands_.PopupMenuPredkosc}) {
        popup->addSeparator();
        popup->addAction(commands_.Kopiujdoschowka1);
    }
    connect(commands_.Kopiujdoschowka1, &QAction::triggered, this, &TMainForm::Kopiujdoschowka1Click);
    if (platform::TChart* chart = Velocity().Chart()) {
        chart->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(chart, &QWidget::customContextMenuRequested, this, [this, chart](const QPoint& pos) {
            commands_.PopupMenuPredkosc->popup(chart->mapToGlobal(pos));
        });
    }

    auto onTrigger = [this](QAction* MainMenuCommands::*command, void (TMainForm::*handler)()) {
        if (QAction* a = (commands_.*command)) connect(a, &QAction::triggered, this, handler);
    };
    onTrigger(&MainMenuCommands::TabelaKompensacji1, &TMainForm::TabelaKompensacji1Click);
    onTrigger(&MainMenuCommands::ImportDanych, &TMainForm::ImportDanychClick);
    onTrigger(&MainMenuCommands::TabelaPomiarow, &TMainForm::TabelaPomiarowClick);
    onTrigger(&MainMenuCommands::Widok3D1, &TMainForm::Widok3D1Click);
    onTrigger(&MainMenuCommands::Dlugoscpodstawki, &TMainForm::DlugoscpodstawkiClick);
    onTrigger(&MainMenuCommands::Oprogramie1, &TMainForm::Oprogramie1Click);
    onTrigger(&MainMenuCommands::Spistreciiindex1, &TMainForm::Spistreciiindex1Click);
    connect(commands_.Generujtras1, &QAction::triggered, this, &TMainForm::Generujtras1Click);
    connect(commands_.Dopuszczalnebdy1, &QAction::triggered, this, &TMainForm::Dopuszczalnebdy1Click);
    connect(commands_.OY1, &QAction::triggered, this, &TMainForm::OY1Click);
    connect(commands_.Skalaosiprdkoci1, &QAction::triggered, this, &TMainForm::Skalaosiprdkoci1Click);
    connect(commands_.Skalaosiczasu1, &QAction::triggered, this, &TMainForm::Skalaosiczasu1Click);
}

void TMainForm::TabelaKompensacji1Click() {
    if (PositioningCycles->Count() == 0 || (*PositioningCycles)[0].Punkt.Count() == 0) return;
    FileDialogSettings dialog =
        evaluation::CompTableSaveDialog(windowTitle(), ModeCaptions[kModePositioning], PositioningDir);
    CompTableChoice.Format = ChooseCompensationFormat(CompTableChoice, (*PositioningCycles)[0].Punkt, this);
    if (CompTableChoice.Format == evaluation::ctfNone) return;
    const std::optional<QString> chosen = RunFileDialog(this, dialog, true);
    if (!chosen) return;
    QString name = *chosen;
    if (QFileInfo(name).suffix().isEmpty()) name += dialog.DefaultExt;
    const evaluation::CompTableResult r = evaluation::WriteCompTable(
        name, evaluation::CompTableRunFrom(*PositioningCycles, MeasurementHeader()), CompTableChoice);
    if (!r.ok() && !r.Message.isEmpty()) showError(r.Message);
}

void TMainForm::Generujtras1Click() {
    TForm_Gcodes form(PositioningMethod, this);
    form.exec();
}

void TMainForm::ImportDanychClick() {
    // An import replaces the mode's data: never during a run, and unsaved data is offered for
    // saving first, as opening a file does.
    const bool imports = MeasurementMode == kModePositioning || MeasurementMode == kModeStraightness ||
                         MeasurementMode == kModeFlatness;
    if (imports && MeasurementRunning) {
        ShowMessage(Msg("stTrwaPomiar"));
        return;
    }
    if (imports && !SaveOrDiscardChanges(MeasurementMode)) return;
    // Each file is read into copies; only a whole import replaces the data, the header and what
    // the page shows, so a failed one leaves everything as it was.
    TMeasurementHeader header = MeasurementHeader();
    switch (MeasurementMode) {
    case kModePositioning: {
        if (PositioningView->ShowsResults()) PositioningControl().ButtonRaportPoprzednieClick();
        const auto file = chooseImportFile(*this, 0, QStringLiteral(".dta"), PositioningDir);
        if (!file) return;
        TCykl cycles;
        QString addition;
        if (const auto failure = ImportMeasurementText(*file, cycles, header, &addition)) {
            showError(*failure);
            return;
        }
        *PositioningCycles = cycles;
        // The imported run has no second axis: one of an earlier run would not belong to it.
        CyclesY->Clear();
        MeasurementHeader() = header;
        // The title names what is shown now, not a file opened before.
        setWindowTitle(ModeCaptions[kModePositioning] + addition);
        PositioningControl().CurrentCycle() = 1;
        Points().ShowPositioningCycle(1);
        PositioningView->ShowImportedRun(evaluation::BacklashCaption(*PositioningCycles, 1), ShowBacklash);
        modes::HidePositioningPanels(ModeHost());
        Saved().DataSaved = true;
        if (QAction* a = Commands().TabelaPomiarow) a->setEnabled(true);
        break;
    }
    case kModeStraightness: {
        const auto file = chooseImportFile(*this, 2, QStringLiteral(".lda"), StraightnessDir);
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
        *StraightnessPoints = points;
        MeasurementHeader() = header;
        setWindowTitle(ModeCaptions[kModeStraightness] + QStringLiteral(" - ") + QFileInfo(*file).fileName());
        PlotStraightnessPoints();
        break;
    }
    case kModeFlatness: {
        const auto file = chooseImportFile(*this, 3, QStringLiteral(".fda"), FlatnessDir);
        if (!file) return;
        TCykl lines = *FlatnessLines;
        if (const auto failure = LoadFlatnessText(*file, lines, header)) {
            showError(*failure);
            return;
        }
        *FlatnessLines = lines;
        MeasurementHeader() = header;
        setWindowTitle(ModeCaptions[kModeFlatness] + QStringLiteral(" - ") + QFileInfo(*file).fileName());
        Saved().FlatnessDataSaved = false;
        Flatness().UpdateLineMask();
        Flatness().BuildFlatnessMap();
        break;
    }
    default: return;  // nothing imported, nothing to offer
    }
    EnableMenuItemsByTag(TagSet({MenuTag::Zapiszjako1, MenuTag::Drukuj1, MenuTag::Podgladwydruku1, MenuTag::TabelaKompensacji1}), true);
}

void TMainForm::Widok3D1Click() { ShowStraightness3D(*StraightnessPoints, StatisticsMethod, this); }

void TMainForm::Dopuszczalnebdy1Click() {
    {
        TFBDMaszyny dialog(nullptr, this);
        dialog.ShowStandardPage(PositioningView->ChosenStandard());
        dialog.exec();
    }
    FillMachineCombo();
    FillPositioningResults();
}

void TMainForm::DlugoscpodstawkiClick() {
    BaseLength = AskBaseLength(LengthUnit, BaseLength, this);
    TypeCalls().RefreshParameterSummary();
}

void TMainForm::Oprogramie1Click() { ShowAboutBox(this); }
void TMainForm::Spistreciiindex1Click() { ShowHelpContents(); }

void TMainForm::Parametry1Click() { PositioningView->ChooseCharacteristics(); }

void TMainForm::Kopiujdoschowka1Click() {
    platform::TChart* chart = nullptr;
    switch (MeasurementMode) {
    case kModePositioning: PositioningView->CopyChart(); break;
    case kModeVelocity: chart = Velocity().Chart(); break;
    case kModeAngular: chart = Angular().Chart(); break;
    default: break;  // the other modes have no such command
    }
    if (chart) CopyChartToClipboard(*chart);
}

void TMainForm::OY1Click() {
    if (MeasurementMode == kModePositioning)
        PositioningView->EditValueAxisScale();
    else if (platform::TChart* chart = Angular().Chart())
        EditAxisScale(chart->LeftAxis(), QStringLiteral("y"), this);
}

void TMainForm::Skalaosiprdkoci1Click() {
    if (platform::TChart* chart = Velocity().Chart())
        EditAxisScale(chart->LeftAxis(), TranslateString(QStringLiteral("stPredkosci"), QStringLiteral("Prędkości")), this);
}

void TMainForm::Skalaosiczasu1Click() {
    if (platform::TChart* chart = Velocity().Chart())
        EditAxisScale(chart->BottomAxis(), TranslateString(QStringLiteral("stCzasu"), QStringLiteral("Czasu")), this);
}
