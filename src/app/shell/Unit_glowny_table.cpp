// The measured-cycles table command and the default point lists beside the program.
#include <QAction>
#include <QPushButton>
#include <QStackedWidget>

#include "app/rules/MeasurementTable.h"
#include "app/pages/PositioningPageRequests.h"
#include "app/runs/PositioningRun.h"
#include "app/rules/StartupChecks.h"
#include "app/shell/Unit_glowny.h"
#include "platform/SafeSave.h"
#include "foundations/widgets/MessageDlg.h"

namespace {
}  // namespace

// Start stays disabled while the table is shown; ReturnFromTable gives it back.
void TMainForm::TabelaPomiarowClick() {
    if (QAction* a = Commands().Start1) a->setEnabled(false);
    const int cycle = PositioningControl().CurrentCycle();  // 32-bit: every cycle can be listed
    static const TPunkt none;
    // A cycle outside 1..Count fills the table from an empty point list. With 3 cycles, cycle 0 or
    // 4 shows no rows, and cycle 2 shows the points at index 1.
    const TPunkt& points = cycle >= 1 && cycle <= Document().PositioningCycles.Count() ? (Document().PositioningCycles)[cycle - 1].Punkt : none;
    TableView->Fill(points, MeasurementTableHeadings(Document().PointColumnCaption, Document().DistanceColumnCaption, Settings().LengthUnit), Settings().LengthUnit);
    ShowPage(MainPage::TabelaPomiarow);
}

void TMainForm::ReturnFromTable() {
    // Start follows the positioning view's own state rather than being enabled outright.
    if (QAction* a = Commands().Start1) a->setEnabled(PositioningView->StartEnabled());
    ShowPage(MainPage::Pozycjonowanie);
}
