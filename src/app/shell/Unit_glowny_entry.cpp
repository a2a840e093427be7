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
#include "app/shell/LinkThreads.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "instrument/SerialFrameParser.h"

void TMainForm::StartPageSignalMonitor() {
    // The monitor runs the page logic only while the window waits for the laser.
    Threads().Session().WaitingForLaser = true;
    ModeHost().StartSignalMonitor();
}

void TMainForm::ConnectPageEntry() {
    QAction* fromList = Commands().PunktyZListy;
    QAction* automatic = Commands().Puntyautomatycznie1;
    if (!fromList) return;
    // The tick of "Punkty z listy" is the one truth: the setting follows it, whoever changes it,
    // and the automatic points command shows the other choice.
    connect(fromList, &QAction::toggled, this, [this, automatic](bool on) {
        PointsFromList = on;
        if (automatic) automatic->setChecked(!on);
    });
    if (!automatic) return;
    // "Punkty generowane automatycznie" decides its tick itself.
    connect(automatic, &QAction::triggered, this, [this, fromList, automatic](bool checked) {
        automatic->setChecked(!checked);
        if (Threads().Session().MeasurementRunning) {
            ShowMessage(Msg("stTrwaPomiar"));
            return;
        }
        fromList->setChecked(false);
        automatic->setChecked(true);
        PointsFromList = false;
        if (QAction* points = Commands().PunktyPozycjonowania1) points->setEnabled(false);
        TypeCalls().RefreshParameterSummary();
    });
}
