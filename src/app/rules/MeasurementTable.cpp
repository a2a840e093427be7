/*
 * Builds what the measured-cycles table page shows and keeps the default point lists beside the
 * program. The rows turn one cycle's points into six texts, the width functions fit texts and
 * headings into the grid, and the headings name the same six columns. The default lists go through
 * the point list file code, with failures returned as messages or flags instead of exceptions.
 */
#include "app/rules/MeasurementTable.h"

#include <QFileInfo>
#include <algorithm>
#include <exception>

#include "evaluation/MeasurementFiles.h"
#include "evaluation/PointLists.h"
#include "foundations/NumberFormat.h"

namespace {

// Inches per millimetre, 1 / 25.4.
constexpr double kMmToInch = 0.03937007874015748;

QString unitCaption(int32_t lengthUnit) { return lengthUnit == 1 ? QStringLiteral(" [in]") : QStringLiteral(" [mm]"); }

}  // namespace

std::vector<MeasurementTableRow> MeasurementTableRows(const TPunkt& cycle, QChar separator, int32_t lengthUnit) {
    const bool inch = lengthUnit == 1;
    auto num = [separator](double v) { return foundations::formatFixed(v, 10, 3, separator); };
    // A micrometre still shows in inches.
    auto length = [separator, inch](double mm) {
        return inch ? foundations::formatFixed(mm * kMmToInch, 10, 5, separator) : foundations::formatFixed(mm, 10, 3, separator);
    };
    std::vector<MeasurementTableRow> rows;
    // Clamping at 0 keeps a negative count from turning into a huge size_t.
    rows.reserve(size_t(std::max(0, cycle.Count())));
    for (int i = 0; i < cycle.Count(); ++i) {
        const TPunktItem& p = cycle[i];
        // Da and Dr add the deviation, kept in µm, to the target in mm: Dystans 10 with Xa 2.5
        // gives 10.0025 mm.
        rows.push_back({QString::number(i), length(p.Dystans), num(p.Xa), num(p.Xr), length(p.Xa * 0.001 + p.Dystans),
                        length(p.Xr * 0.001 + p.Dystans)});
    }
    return rows;
}

std::array<int, 6> MeasurementTableColumnWidths(int clientWidth, const std::array<int, 6>& needed) {
    // Columns that need more than their share keep what they need; the share of the others is
    // worked out again until no further column needs more.
    std::array<bool, 6> own{};
    int share = 0;
    // A pass only ever adds owned columns and never drops one, so the loop stops after at most six
    // changing passes and one final pass.
    for (bool changed = true; changed;) {
        changed = false;
        // Column 0 takes 80 unless it owns its need, and owned columns take theirs from the room:
        // client 580 with no column owned gives room 500 and a share of 100.
        int room = clientWidth - (own[0] ? needed[0] : 80);
        int sharing = 0;
        for (size_t c = 1; c < 6; ++c) {
            if (own[c]) room -= needed[c];
            else ++sharing;
        }
        // Room below zero counts as zero; the share is then 0, and every column needing more than
        // 0 becomes owned, which is the scrolling case.
        share = sharing > 0 ? std::max(0, room) / sharing : 0;
        // Column 0 never shares: it is owned only when it needs more than its fixed 80.
        if (!own[0] && needed[0] > 80) own[0] = changed = true;
        for (size_t c = 1; c < 6; ++c)
            if (!own[c] && needed[c] > share) own[c] = changed = true;
    }
    std::array<int, 6> w{};
    w[0] = own[0] ? needed[0] : 80;
    for (size_t c = 1; c < 6; ++c) w[c] = own[c] ? needed[c] : share;
    return w;
}

int MeasurementTableNeededWidth(int headingWidth, int widestValueWidth) {
    constexpr int margin = 4;
    // right - text - width / 3 >= left + margin, so width * 2 / 3 >= text + margin.
    const int forValue = ((widestValueWidth + margin) * 3 + 1) / 2 + 1;
    return std::max(headingWidth + 2 * margin, forValue);
}

// For left 0, right 90 and text 20, the text starts at 90 - 20 - 30 = 40.
int MeasurementTableTextX(int left, int right, int textWidth) { return right - textWidth - (right - left) / 3; }

QStringList MeasurementTableHeadings(const QString& pointCaption, const QString& distanceCaption, int32_t lengthUnit) {
    const QString unit = unitCaption(lengthUnit);
    return {pointCaption, distanceCaption + unit, QStringLiteral("Xa [µm]"), QStringLiteral("Xr [µm]"),
            QStringLiteral("Da") + unit, QStringLiteral("Dr") + unit};
}

QString DefaultPositioningListPath(const QString& programDir) {
    return programDir + QStringLiteral("defp") + QString::fromLatin1(kPositionListExt);
}
QString DefaultAngularListPath(const QString& programDir) {
    return programDir + QStringLiteral("defp") + QString::fromLatin1(kAngularListExt);
}

namespace {

QString saveList(const TPunkt& points, const QString& path) {
    try {
        // An empty message means success; SaveDefaultPointLists tests exactly that.
        SavePointList(points, path);
        return {};
    } catch (const MeasurementFileError& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
}

// True when read; damaged when there but not readable whole (the list is then left as it was).
bool loadList(TPunkt& points, const QString& path, bool& damaged) {
    damaged = false;
    if (!QFileInfo::exists(path)) return false;
    try {
        LoadPointList(points, path);
        return true;
    } catch (...) {
        // Any exception counts as damage, not only a file error.
        damaged = true;
        return false;
    }
}

}  // namespace

DefaultListsSaved SaveDefaultPointLists(const TPunkt* positioning, const TPunkt& angular, const QString& programDir) {
    DefaultListsSaved r;
    // With no positioning list, or an empty one, nothing is written and positioningWritten stays
    // false.
    if (positioning && positioning->Count() > 0) {
        const QString e = saveList(*positioning, DefaultPositioningListPath(programDir));
        r.positioningWritten = e.isEmpty();
        if (!e.isEmpty()) r.errors << e;
    }
    if (angular.Count() > 0) {
        const QString e = saveList(angular, DefaultAngularListPath(programDir));
        r.angularWritten = e.isEmpty();
        if (!e.isEmpty()) r.errors << e;
    }
    return r;
}

DefaultListsLoaded LoadDefaultPointLists(TPunkt* positioning, TPunkt& angular, const QString& programDir) {
    DefaultListsLoaded r;
    if (positioning) r.positioning = loadList(*positioning, DefaultPositioningListPath(programDir), r.positioningDamaged);
    r.angular = loadList(angular, DefaultAngularListPath(programDir), r.angularDamaged);
    return r;
}
