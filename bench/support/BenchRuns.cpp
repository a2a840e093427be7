/*
 * Builds a deterministic run in memory and caches it as a .dt2 file written by
 * SavePositioningFile.
 */
#include "BenchRuns.h"

#include <QDir>
#include <QFile>
#include <cmath>

#include "evaluation/MeasurementFiles.h"

namespace bench {

TCykl MakeRun(int points, int cycles) {
    TCykl run;
    for (int c = 0; c < cycles; ++c) {
        TCyklItem& cyc = run.Add();
        for (int k = 0; k < points; ++k) {
            TPunktItem& p = cyc.Punkt.Add();
            p.Dystans = 4.0 * k;
            // Example at k = 0, c = 0: Xa = 0 and Xr = −1.5. The modulo terms add up to 1.0 to Xa
            // and lower Xr by up to 0.6 more.
            p.Xa = 3.0 * std::sin(0.05 * k) + 0.1 * ((c * 7 + k * 3) % 11);
            p.Xr = p.Xa - 1.5 - 0.1 * ((c * 5 + k) % 7);
        }
    }
    return run;
}

QString RunFile(const QString& folder, int points, int cycles) {
    const QString name = QDir(folder).filePath(QString("run_%1x%2.dt2").arg(points).arg(cycles));
    if (!QFile::exists(name)) SavePositioningFile(name, TMeasurementHeader(), MakeRun(points, cycles));
    return name;
}

}  // namespace bench
