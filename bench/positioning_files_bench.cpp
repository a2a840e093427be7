// Opening and saving a positioning run (".dt2"), by points x cycles, against the same bytes
// moved by the system alone in the same run: open plus one read() plus decoding the readings
// into flat arrays without checks (the anchor), a bare read (reference), and one write() plus
// fdatasync plus rename (the save's anchor). The save also does what the anchor lacks and safety
// needs: it looks in the folder for a temporary a killed save left, and locks its own while it
// writes. Files go to a temporary folder under the current one, so the disk is the one the
// program would write to. The disk's sync time varies from moment to moment: compare with
// --benchmark_enable_random_interleaving=true, so each save meets the disk as its anchor does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "evaluation/MeasurementFiles.h"

#include "BenchFlatLoad.h"
#include "BenchGoals.h"
#include "BenchRuns.h"

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir(QDir::currentPath() + "/bench-files-XXXXXX");
    return dir;
}

// The file of the benchmark's size (points, cycles) in the folder.
QString runFile(const benchmark::State& state) {
    return bench::RunFile(folder().path(), int(state.range(0)), int(state.range(1)));
}

std::vector<char> readAll(const char* path) {
    const int fd = ::open(path, O_RDONLY);
    struct stat st {};
    ::fstat(fd, &st);
    std::vector<char> bytes(size_t(st.st_size));
    const ssize_t got = ::read(fd, bytes.data(), bytes.size());
    ::close(fd);
    if (got != ssize_t(bytes.size())) std::abort();
    return bytes;
}

void Load(benchmark::State& state) {
    const QString name = runFile(state);
    for (auto _ : state) {
        TCykl run;
        LoadPositioningFile(run, name, nullptr);
        benchmark::DoNotOptimize(run);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(name).size());
}

// The anchor decodes with no checks at all: counts and lengths are trusted.
void Load_anchor(benchmark::State& state) {
    const QByteArray path = runFile(state).toLocal8Bit();
    for (auto _ : state) {
        bench::FlatRunFile run;
        if (!bench::ReadFlat(path.constData(), run)) {
            state.SkipWithError("the file could not be read");
            break;
        }
        benchmark::DoNotOptimize(run.a.data());
    }
}

void Load_refBareRead(benchmark::State& state) {
    const QByteArray path = runFile(state).toLocal8Bit();
    for (auto _ : state) {
        const std::vector<char> bytes = readAll(path.constData());
        benchmark::DoNotOptimize(bytes.data());
    }
}

void Save(benchmark::State& state) {
    const TCykl run = bench::MakeRun(int(state.range(0)), int(state.range(1)));
    const QString name = folder().filePath("save.dt2");
    for (auto _ : state) SavePositioningFile(name, TMeasurementHeader(), run);
}

// The same bytes, made beforehand, written into a temporary beside the target, synced, renamed.
void Save_anchor(benchmark::State& state) {
    const QString source = runFile(state);
    const std::vector<char> bytes = readAll(source.toLocal8Bit().constData());
    const QByteArray target = folder().filePath("save_anchor.dt2").toLocal8Bit();
    const QByteArray temp = target + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size())) std::abort();
        ::fdatasync(fd);
        ::close(fd);
        ::rename(temp.constData(), target.constData());
    }
}

#define SIZES                                                                                  \
    ->ArgNames({"points", "cycles"})                                                           \
        ->Args({25, 2})                                                                        \
        ->Args({250, 10})                                                                      \
        ->Args({kMaxRunPoints, 100})                                                           \
        ->Args({kMaxRunPoints, kMaxRunCycles})                                                 \
        ->Unit(benchmark::kMicrosecond)
BENCHMARK(Load) SIZES;
BENCHMARK(Load_anchor) SIZES;
BENCHMARK(Load_refBareRead) SIZES;
BENCHMARK(Save) SIZES;
BENCHMARK(Save_anchor) SIZES;
const bool loadGoal = bench::Goal("Load", "within 3x");
const bool saveGoal = bench::Goal("Save", "within 1.2x");

}  // namespace
