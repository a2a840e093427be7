// The window's point store, bound to the charts and deviation tables of the positioning,
// velocity and angular pages; made on first use.
#include <QAction>

#include "app/pages/AngularPageRequests.h"
#include "app/pages/PointStoreWidgets.h"
#include "app/pages/PositioningPageRequests.h"
#include "app/pages/VelocityPageRequests.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/LinkThreads.h"
#include "platform/widgets/Chart.h"
#include "foundations/ProgramMessages.h"
#include "foundations/SharedGlobals.h"
#include "foundations/widgets/UInputError.h"

using evaluation::GridCellRef;

namespace {

// Fills a set of plot handles from the three pages, then builds the store from them and the
// document's containers. The lambdas capture a raw pointer to the form; this holds because the
// form keeps the binding and so outlives it.
std::shared_ptr<PointStoreBinding> MakePointStoreBinding(TMainForm& f) {
    auto b = std::make_shared<PointStoreBinding>();
    evaluation::PointStorePlots p;
    using Kind = PointStorePlotMaker::Kind;

    TMainForm* form = &f;
    // The cell text lambda checks both indices. A cycle or point outside the positioning cycles
    // gives a null point to DeviationCellText instead of an out-of-range read. The point-number
    // axis is used only when Numerpunktu1 exists and is checked.
    PointStorePlotMaker make(*b, p, [form](const GridCellRef& r, int col) {
        const TCykl& cycles = form->Document().PositioningCycles;
        const TPunktItem* pt = nullptr;
        if (r.cycle >= 0 && r.cycle < cycles.Count() && r.point >= 0 && r.point < cycles[r.cycle].Punkt.Count())
            pt = &cycles[r.cycle].Punkt[r.point];
        return DeviationCellText(pt, r.point, col, form->Commands().Numerpunktu1 && form->Commands().Numerpunktu1->isChecked(), true,
                                 form->Settings().LengthUnit);
    });
    // The positioning page's chart, second-axis chart and deviation table.
    f.PositioningRequests().BindPointStore(make);

    // Colours as Windows values 0x00BBGGRR.
    constexpr uint32_t blue = 0xFF0000, green = 0x008000, black = 0x000000;
    // The velocity chart carries the fast series of samples and a line for the mean velocity.
    evaluation::IPlotChart* v = make.Chart(f.Velocity().Chart());
    p.WykresPredkosci = v;
    p.Series2 = make.Series(v, "Series2", Kind::Fast, blue, Msg(QStringLiteral("stPredkosc")));
    p.Series6 = make.Series(v, "Series6", Kind::Line, green,
                            TranslateString(QStringLiteral("stPredkoscSrednia"), QStringLiteral("Prędkość średnia")));
    // The angular chart draws the partial and the summed error as lines with markers, in blue and
    // black.
    evaluation::IPlotChart* pk = make.Chart(f.Angular().Chart());
    p.WykresPK = pk;
    p.SeriesBLCzastkowy = make.Series(pk, "SeriesBLCzastkowy", Kind::LineWithMarkers, blue,
                                      TranslateString(QStringLiteral("stBladCzastkowy"), QStringLiteral("Błąd cząstkowy")));
    p.SeriesBlSumaryczny = make.Series(pk, "SeriesBlSumaryczny", Kind::LineWithMarkers, black,
                                       TranslateString(QStringLiteral("stBladSumaryczny"), QStringLiteral("Błąd sumaryczny")));

    // The binding owns the angular grid and p receives only a raw pointer to it, so the store must
    // not outlive the binding. Rows are indexed only by point, since angular points have no
    // cycles. Out-of-range rows give a null point.
    b->gridPK = std::make_unique<TableDeviationGrid>(f.Angular().DeviationGrid(), [form](const GridCellRef& r, int col) {
        const TPunkt& pts = form->Document().AngularPoints;
        const TPunktItem* pt = r.point >= 0 && r.point < pts.Count() ? &pts[r.point] : nullptr;
        return DeviationCellText(pt, r.point, col, form->Commands().Numerpunktu2 && form->Commands().Numerpunktu2->isChecked(), false,
                                 form->Settings().LengthUnit);
    });
    p.GridOdchylkaPK = b->gridPK.get();

    // The store gets pointers to the document's containers rather than copies. It reads them as
    // they are at each use, so these containers must stay at the same addresses while the store
    // lives.
    evaluation::PointStoreData d{&f.Document().StraightnessPoints, &f.Document().PositioningCycles, &f.Document().CyclesY,
                                 &f.Document().TargetPoints,      &f.Document().VelocitySamples,   &f.Document().AngularPoints};
    // Made only after p is complete, because the store takes the handles as they are at this
    // point.
    b->store = std::make_unique<evaluation::PointStore>(d, p);
    // The store calls this whenever it needs its options, so each setting and menu tick is read
    // fresh. The list and target-correction options fall back to the stored settings when their
    // menu actions are absent.
    b->store->readOptions = [form] {
        evaluation::PointStoreOptions o;
        o.lengthUnit = form->Settings().LengthUnit;
        o.calibrationXY = form->Document().Calibration.CalibrationXY;
        o.velocityRunning = form->Threads().Session().VelocityRunning.load();
        o.straightnessMethod = form->Settings().StraightnessMethod;
        o.statisticsMethod = form->Settings().StatisticsMethod;
        o.velocityChartUnit = form->Settings().VelocityChartUnit;
        o.cycleCount = form->Settings().CycleCount;
        o.baseLength = form->Settings().BaseLength;
        o.posAndStr = form->Settings().PosAndStr;
        o.pointNumberAxis = form->Commands().Numerpunktu1 && form->Commands().Numerpunktu1->isChecked();
        o.pointNumberAxisPK = form->Commands().Numerpunktu2 && form->Commands().Numerpunktu2->isChecked();
        QAction* list = form->Commands().PunktyZListy;
        o.pointsFromList = list ? list->isChecked() : form->Settings().PointsFromList;
        QAction* confirm = form->Commands().KorekcjaWartosciZadanej;
        o.confirmTarget = confirm ? confirm->isChecked() : form->Settings().TargetValueCorrection;
        return o;
    };
    // The store hands a target value to an edit dialog parented to the form and uses whatever that
    // dialog returns.
    b->store->confirmTargetValue = [form](double t) { return TFInputError::EditValue(t, form); };
    b->store->showMeanVelocity = [form](double m) {
        form->Velocity().ShowMeanVelocity(m);
    };
    return b;
}

}  // namespace

// The binding is built on the first call and reused by every later one, so the velocity and
// angular pages must already be built before the point store is first used.
evaluation::PointStore& TMainForm::Points() {
    if (!pointStoreParts_) pointStoreParts_ = MakePointStoreBinding(*this);
    return *pointStoreParts_->store;
}
