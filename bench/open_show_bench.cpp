// What the inspector waits for when opening a positioning run (".dt2") of points x cycles (up
// to the largest run a file may hold, kMaxRunPoints x kMaxRunCycles): the
// main window (offscreen, 1024 x 768, on the positioning page) loads the file, evaluates it,
// fills the chart with the first cycle over all cycles and the characteristics, and paints it.
// The anchor is the file's plain load (one read(), the readings decoded into flat arrays with no
// checks) and the means and sigmas of its points over those arrays. A further reference (printed
// by the benchmark library only) adds the program's statistics and one QPainter::drawPolyline
// through every reading of the file on an image of the chart's size (each cycle's forward
// readings, then its backward ones).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdlib>

#include "app/pages/PositioningPage.h"
#include "app/shell/ProgramStart.h"
#include "app/dialogs/Stol.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_loader.h"
#include "app/shell/Unit_glowny_files.h"
#include "evaluation/MeasurementFiles.h"
#include "evaluation/PositioningStats.h"
#include "foundations/LocaleTable.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/SharedGlobals.h"
#include "instrument/SerialFrameParser.h"
#include "platform/AppPaths.h"
#include "platform/widgets/Chart.h"
#include "reports/prev1_32.h"

#include "BenchFlatLoad.h"
#include "BenchGoals.h"
#include "BenchRuns.h"
#include "BenchWindow.h"

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir(QDir::currentPath() + "/bench-open-XXXXXX");
    return dir;
}

// The file of the benchmark's size (points, cycles) in the folder.
QString runFile(const benchmark::State& state) {
    return bench::RunFile(folder().path(), int(state.range(0)), int(state.range(1)));
}

// One main window for the whole program, started as the program starts, on the positioning
// page, every question answered No.
class Window {
public:
    static Window& get() {
        static Window w;
        return w;
    }
    TMainForm& form() { return *program_.mainForm; }
    // The positioning chart, reached by its name as the tests reach it (the page hands out
    // none of its controls).
    platform::TChart& chart() {
        auto* c = form().findChild<platform::TChart*>(QStringLiteral("wykres"));
        if (!c) std::abort();
        return *c;
    }

private:
    Window() {
        bench::PrepareOffscreenWindow("open_show_bench", folder().path());
        setMessageDlgHook([](const MessageDlgRequest&) { return int(mrNo); });
        TWyborOsi::setExecuteHook([](TWyborOsi&) { return int(QDialog::Rejected); });
        program_ = bench::StartWindowWithoutHead(folder().path());
        TMainForm& f = *program_.mainForm;
        f.Document().MeasurementMode = 0;
        f.ShowPage(MainPage(3));
        QCoreApplication::processEvents();
    }
    app::StartedProgram program_;
};

void OpenAndShow(benchmark::State& state) {
    const QString name = runFile(state);
    TMainForm& f = Window::get().form();
    platform::TChart& chart = Window::get().chart();
    for (auto _ : state) {
        if (!f.Files().LoadMeasurementFile(name, 0)) {
            state.SkipWithError("the file did not load");
            break;
        }
        chart.repaint();
        QCoreApplication::processEvents();
    }
    state.counters["chart_w"] = chart.width();
    state.counters["chart_h"] = chart.height();
    // The chart as shown, for a look by eye (VKM30_SCREENSHOTS names the folder).
    if (!qEnvironmentVariableIsEmpty("VKM30_SCREENSHOTS"))
        chart.grab().save(QDir(qEnvironmentVariable("VKM30_SCREENSHOTS"))
                                                 .filePath(QString("open_show_%1x%2.png").arg(state.range(0)).arg(state.range(1))));
}

void OpenAndShow_anchor(benchmark::State& state) {
    const QByteArray path = runFile(state).toLocal8Bit();
    bench::FlatRunFile run;
    bench::FlatStats stats;
    for (auto _ : state) {
        if (!bench::ReadFlat(path.constData(), run)) {
            state.SkipWithError("the file could not be read");
            break;
        }
        bench::MeansAndSigmas(run, stats);
        benchmark::DoNotOptimize(stats.sigma.data());
    }
}

void OpenAndShow_refPolyline(benchmark::State& state) {
    const QString name = runFile(state);
    const QSize size = Window::get().chart().size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        TCykl run;
        try {
            LoadPositioningFile(run, name, nullptr);
        } catch (const MeasurementFileError& e) {
            state.SkipWithError(e.what());
            break;
        }
        TPunkt means, sigmas;
        const evaluation::PositioningReadings readings(run);
        evaluation::ComputePointMeans(readings, means);
        evaluation::ComputePointSigmas(readings, sigmas);
        auto figures = evaluation::ComputePositioningFigures(readings, means, sigmas);
        benchmark::DoNotOptimize(figures);
        // Every reading, forward and backward, of every cycle, scaled onto the image.
        double lo = 1e300, hi = -1e300, right = 1e-300;
        for (const TCyklItem& c : run.Items())
            for (const TPunktItem& p : c.Punkt.Items()) {
                lo = std::min({lo, p.Xa, p.Xr});
                hi = std::max({hi, p.Xa, p.Xr});
                right = std::max(right, p.Dystans);
            }
        const double sx = (size.width() - 1) / right, sy = (size.height() - 1) / std::max(hi - lo, 1e-9);
        QPolygonF line;
        line.reserve(qsizetype(2) * run.Count() * (run.Count() ? run[0].Punkt.Count() : 0));
        for (const TCyklItem& c : run.Items()) {
            for (const TPunktItem& p : c.Punkt.Items()) line << QPointF(p.Dystans * sx, (hi - p.Xa) * sy);
            for (const TPunktItem& p : c.Punkt.Items()) line << QPointF(p.Dystans * sx, (hi - p.Xr) * sy);
        }
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::blue, 1));
        painter.drawPolyline(line);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

#define SIZES                                                                                  \
    ->ArgNames({"points", "cycles"})                                                           \
        ->Args({25, 10})                                                                       \
        ->Args({250, 10})                                                                      \
        ->Args({250, 100})                                                                     \
        ->Args({kMaxRunPoints, kMaxRunCycles})                                                 \
        ->Unit(benchmark::kMillisecond)                                                        \
        ->UseRealTime()
BENCHMARK(OpenAndShow) SIZES;
BENCHMARK(OpenAndShow_anchor) SIZES;
BENCHMARK(OpenAndShow_refPolyline) SIZES;
const bool openGoal = bench::Goal("OpenAndShow", "within 10x");
const bool openLargestGoal = bench::Goal("OpenAndShow", "within 5x", "/points:256/cycles:255");

// "Podgląd wydruku" on the chart of a loaded run: from the menu command to the preview window
// shown with its first page painted, then closed. An absolute wait: no anchor.
void PrintPreview(benchmark::State& state) {
    const QString name = runFile(state);
    TMainForm& f = Window::get().form();
    if (!f.Files().LoadMeasurementFile(name, 0)) {
        state.SkipWithError("the file did not load");
        return;
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        f.Commands().Podgladwydruku1->trigger();
        QCoreApplication::processEvents();
        reports::TfrmPreview* preview = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<reports::TfrmPreview*>(w); p && p->isVisible()) preview = p;
        if (!preview) {
            state.SkipWithError("no preview was shown");
            break;
        }
        // The page as the inspector sees it: painted at least once.
        preview->repaint();
        state.PauseTiming();
        if (!qEnvironmentVariableIsEmpty("VKM30_SCREENSHOTS") && state.iterations() == 0)
            preview->grab().save(QDir(qEnvironmentVariable("VKM30_SCREENSHOTS"))
                                     .filePath(QString("preview_%1x%2.png").arg(state.range(0)).arg(state.range(1))));
        preview->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(PrintPreview)
    ->ArgNames({"points", "cycles"})
    ->Args({25, 10})
    ->Args({kMaxRunPoints, kMaxRunCycles})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
const bool previewGoal = bench::Goal("PrintPreview", "under 300 ms");

}  // namespace
