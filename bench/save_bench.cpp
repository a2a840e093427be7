// What the inspector waits for when saving with a large velocity recording loaded: the main
// window (offscreen) has read a velocity file of `samples` readings, then "Zapisz" writes it
// again, and, on the positioning page, writes a small positioning run while the recording stays
// loaded. Each is held to a plain write (open, write, close) of the very bytes the save wrote:
// the save's price is its temporary file, its sync to the disk before the rename (which the plain
// write lacks: it keeps the old file whole through a power cut) and the rename, never the size
// of another type's data.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>

#include "app/dialogs/PunktyPoz.h"
#include "app/dialogs/Stol.h"
#include "app/shell/ProgramStart.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_files.h"
#include "app/shell/Unit_glowny_loader.h"
#include "evaluation/MeasurementFiles.h"
#include "foundations/widgets/MessageDlg.h"
#include "instrument/LadowanieProgramu.h"

#include "BenchGoals.h"
#include "BenchRuns.h"
#include "BenchWindow.h"

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir(QDir::currentPath() + "/bench-save-XXXXXX");
    return dir;
}

QString velocityFile(int samples) { return folder().filePath(QString("velocity-%1.dt3").arg(samples)); }
QString savedFile(const char* kind) { return folder().filePath(QString("saved-%1").arg(kind)); }

// One main window for the whole program, started as the program starts, every question
// answered No and every save dialog answered with the name the benchmark chose.
class Window {
public:
    static Window& get() {
        static Window w;
        return w;
    }
    TMainForm& form() { return *program_.mainForm; }
    // The name the next save dialog answers.
    QString saveAs;

    // The velocity file of `samples` readings read into the window (written first when missing).
    bool LoadVelocity(int samples) {
        const QString name = velocityFile(samples);
        if (!QFile::exists(name)) {
            TVelValue v;
            for (int i = 0; i < samples; ++i) v.Add().Value = 0.001 * i;
            SaveVelocityFile(name, TMeasurementHeader{}, v);
        }
        TMainForm& f = form();
        f.Document().MeasurementMode = kModeVelocity;
        return f.Files().LoadMeasurementFile(name, mfVelocity) && f.Document().VelocitySamples.Count() == samples;
    }

private:
    Window() {
        bench::PrepareOffscreenWindow("save_bench", folder().path());
        setMessageDlgHook([](const MessageDlgRequest&) { return int(mrNo); });
        TWyborOsi::setExecuteHook([](TWyborOsi&) { return int(QDialog::Rejected); });
        setFileDialogHook([this](const FileDialogSettings&, bool) { return std::optional<QString>(saveAs); });
        program_ = bench::StartWindowWithoutHead(folder().path());
    }
    app::StartedProgram program_;
};

// Saves the window's data of `mode` as `kind`; false when it did not.
bool Save(int mode, const char* kind) {
    Window& w = Window::get();
    w.saveAs = savedFile(kind);
    w.form().Document().MeasurementMode = uint8_t(mode);
    return w.form().Files().SaveMeasurement(mode, false);
}

// The plain write of a file's bytes, as the anchors time it.
bool PlainWrite(const QString& name, const QByteArray& bytes) {
    QFile out(name);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool ok = out.write(bytes) == bytes.size();
    out.close();
    return ok;
}

// The bytes a save of `kind` wrote (saving once first).
QByteArray SavedBytes(int mode, const char* kind) {
    if (!Save(mode, kind)) return {};
    QFile in(savedFile(kind));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void SaveVelocity(benchmark::State& state) {
    if (!Window::get().LoadVelocity(int(state.range(0)))) {
        state.SkipWithError("the velocity file did not load");
        return;
    }
    for (auto _ : state)
        if (!Save(mfVelocity, "velocity")) {
            state.SkipWithError("the velocity run was not saved");
            break;
        }
}

void SaveVelocity_anchor(benchmark::State& state) {
    if (!Window::get().LoadVelocity(int(state.range(0)))) {
        state.SkipWithError("the velocity file did not load");
        return;
    }
    const QByteArray bytes = SavedBytes(mfVelocity, "velocity");
    const QString name = savedFile("velocity-plain");
    for (auto _ : state)
        if (bytes.isEmpty() || !PlainWrite(name, bytes)) {
            state.SkipWithError("the bytes were not written");
            break;
        }
}

// A positioning run of 25 points x 10 cycles in the window beside the velocity recording.
bool LoadPositioningBesideVelocity(int samples) {
    Window& w = Window::get();
    if (!w.LoadVelocity(samples)) return false;
    const QString run = bench::RunFile(folder().path(), 25, 10);
    w.form().Document().MeasurementMode = kModePositioning;
    return w.form().Files().LoadMeasurementFile(run, mfPositioning) &&
           w.form().Document().VelocitySamples.Count() == samples;
}

void SavePositioningBesideVelocity(benchmark::State& state) {
    if (!LoadPositioningBesideVelocity(int(state.range(0)))) {
        state.SkipWithError("the files did not load");
        return;
    }
    for (auto _ : state)
        if (!Save(mfPositioning, "positioning")) {
            state.SkipWithError("the positioning run was not saved");
            break;
        }
}

void SavePositioningBesideVelocity_anchor(benchmark::State& state) {
    if (!LoadPositioningBesideVelocity(int(state.range(0)))) {
        state.SkipWithError("the files did not load");
        return;
    }
    const QByteArray bytes = SavedBytes(mfPositioning, "positioning");
    const QString name = savedFile("positioning-plain");
    for (auto _ : state)
        if (bytes.isEmpty() || !PlainWrite(name, bytes)) {
            state.SkipWithError("the bytes were not written");
            break;
        }
}

#define SAMPLES                                                                                \
    ->ArgNames({"samples"})                                                                    \
        ->Arg(25000)                                                                           \
        ->Arg(100000)                                                                          \
        ->Unit(benchmark::kMillisecond)                                                        \
        ->UseRealTime()
BENCHMARK(SaveVelocity) SAMPLES;
BENCHMARK(SaveVelocity_anchor) SAMPLES;
BENCHMARK(SavePositioningBesideVelocity) SAMPLES;
BENCHMARK(SavePositioningBesideVelocity_anchor) SAMPLES;
const bool saveGoal = bench::Goal("SaveVelocity", "within 5x");
const bool besideGoal = bench::Goal("SavePositioningBesideVelocity", "within 5x");

}  // namespace
