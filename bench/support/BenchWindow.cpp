#include "BenchWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <cstring>

#include "foundations/LocaleTable.h"
#include "platform/AppPaths.h"

namespace bench {

void PrepareOffscreenWindow(const char* programName, const QString& folder) {
    // QApplication keeps argc and argv for its whole life.
    static int argc = 1;
    static char name[64];
    static char* argv[] = {name, nullptr};
    std::strncpy(name, programName, sizeof name - 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    platform::setProgramDirectory(folder);
    platform::setAppRegistryFile(QDir(folder).filePath("settings.ini"));
    foundations::setSystemLocaleOverride(QLocale(QLocale::Polish, QLocale::Poland));
}

}  // namespace bench
