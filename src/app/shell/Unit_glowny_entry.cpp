// Page entry of the main window: what entering a measurement page starts (the reading when the
// head is ready, else the signal monitor, which starts it once the head is ready) and the
// point source commands. Everything goes through the window's mode host, so the
// command bytes are the mode sequences' own.
#include <QAction>
#include "instrument/LinkPort.h"
#include <QProgressBar>
#include <QTimer>

#include "app/runs/ModeSequences.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_typepages.h"
#include "app/shell/LinkThreads.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "instrument/SerialFrameParser.h"

void TMainForm::TypePageParts::StartPageSignalMonitor() {
    // The monitor runs the page logic only while the window waits for the laser.
    f_.Threads().Session().WaitingForLaser = true;
    f_.ModeHost().StartSignalMonitor();
}

void TMainForm::TypePageParts::ConnectPageEntry() {
    QAction* fromList = f_.Commands().PunktyZListy;
    QAction* automatic = f_.Commands().Puntyautomatycznie1;
    if (!fromList) return;
    // The tick of "Punkty z listy" is the one truth: the setting follows it, whoever changes it,
    // and the automatic points command shows the other choice.
    QObject::connect(fromList, &QAction::toggled, &f_, [this, automatic](bool on) {
        f_.Settings().PointsFromList = on;
        if (automatic) automatic->setChecked(!on);
    });
    if (!automatic) return;
    // "Punkty generowane automatycznie" decides its tick itself.
    QObject::connect(automatic, &QAction::triggered, &f_, [this, fromList, automatic](bool checked) {
        automatic->setChecked(!checked);
        if (f_.Threads().Session().MeasurementRunning) {
            ShowMessage(Msg("stTrwaPomiar"));
            return;
        }
        fromList->setChecked(false);
        automatic->setChecked(true);
        f_.Settings().PointsFromList = false;
        if (QAction* points = f_.Commands().PunktyPozycjonowania1) points->setEnabled(false);
        f_.TypeCalls().RefreshParameterSummary();
    });
}
