// Program start, from nothing to the main window shown and painted (offscreen), each start a
// program run anew (fork and exec): the program's start as RunProgram makes it (splash, the main
// objects, the window shown at its usable size; this benchmark program started again as the
// program, linked with all of it), against an empty Qt Widgets program (empty_qt_start: the
// application and one empty window shown). The time is from the fork to the child's exit once
// its window is painted.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "app/dialogs/Stol.h"
#include "app/shell/ProgramStart.h"
#include "app/shell/Unit_glowny.h"
#include "foundations/widgets/MessageDlg.h"

#include "BenchGoals.h"
#include "BenchWindow.h"
#include "EndWhenShown.h"

namespace {

constexpr const char* kChildVariable = "VKM30_START_BENCH_CHILD";

QString& folder() {
    // Made in the parent once; every start is in it (the first start makes the data folders,
    // as an installed program's first start does).
    static QTemporaryDir dir(QDir::currentPath() + "/bench-start-XXXXXX");
    static QString path = dir.path();
    return path;
}

// This program run as the started program: before main, in the child only.
[[noreturn]] void startAsProgram(const QString& in) {
    bench::PrepareOffscreenWindow("start_bench", in);
    qputenv("VKM30_COM1", QDir(in).filePath("no-such-port").toLocal8Bit());
    setMessageDlgHook([](const MessageDlgRequest&) { return int(mrNo); });
    TWyborOsi::setExecuteHook([](TWyborOsi&) { return int(QDialog::Rejected); });
    app::StartedProgram started = app::StartProgram();
    if (!started.mainForm) std::_Exit(3);
    app::ShowMainWindow(started.mainForm);
    bench::EndWhenShown(*started.mainForm);
}

const bool child = [] {
    const QByteArray in = qgetenv(kChildVariable);
    if (!in.isEmpty()) startAsProgram(QString::fromLocal8Bit(in));
    return false;
}();

std::string selfPath() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) std::abort();
    return std::string(buf, size_t(n));
}

// Starts `path` (with the child variable naming the folder when `asProgram`) and waits for it.
void runChild(const std::string& path, bool asProgram) {
    const QByteArray in = folder().toLocal8Bit();
    const pid_t pid = ::fork();
    if (pid < 0) std::abort();
    if (pid == 0) {
        if (asProgram) ::setenv(kChildVariable, in.constData(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
        std::_Exit(4);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
}

void ProgramStart(benchmark::State& state) {
    const std::string self = selfPath();
    for (auto _ : state) runChild(self, true);
}

void ProgramStart_anchor(benchmark::State& state) {
    const std::string self = selfPath();
    const std::string empty = self.substr(0, self.rfind('/') + 1) + "empty_qt_start";
    for (auto _ : state) runChild(empty, false);
}

BENCHMARK(ProgramStart)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ProgramStart_anchor)->Unit(benchmark::kMillisecond)->UseRealTime();
const bool startGoal = bench::Goal("ProgramStart", "within 2x");

}  // namespace
