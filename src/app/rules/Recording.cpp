/*
 * Implements the recording window's rules. The interval is normalized first. A RecordingSchedule,
 * fed steady-clock milliseconds, hands out grid times for timed rows. The row texts are then
 * formatted, and RecordingLog keeps the rows with their numbering and saved flag.
 * WriteRecordingRows saves those rows and reports any failure as text.
 */
#include "app/rules/Recording.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <algorithm>
#include <exception>

#include "evaluation/MeasurementFiles.h"
#include "foundations/Cp1250.h"
#include "foundations/NumberFormat.h"
#include "foundations/StreamIO.h"

RecordingInterval NormalizedInterval(int hours, int minutes, int seconds) {
    RecordingInterval i{hours, minutes, seconds};
    // Only the all-zero case changes; any other combination is kept as given.
    if (hours == 0 && minutes == 0 && seconds == 0) i.seconds = 1;
    return i;
}

namespace {

class SystemClock final : public RecordingClock {
public:
    SystemClock() { steady_.start(); }
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
    qint64 SteadyMs() const override { return steady_.elapsed(); }

private:
    QElapsedTimer steady_;
};

}  // namespace

const RecordingClock& SystemRecordingClock() {
    // Built on the first call, so SteadyMs counts from then; every caller gets this same object.
    static const SystemClock clock;
    return clock;
}

void RecordingSchedule::Start(qint64 startMs, const RecordingInterval& interval) {
    start_ = startMs;
    // Even an interval below one second yields 1000 ms, so the division in TakeDue never sees
    // zero.
    interval_ = std::max<qint64>(1000, qint64(interval.TotalSeconds()) * 1000);
    next_ = start_ + interval_;
}

std::optional<qint64> RecordingSchedule::TakeDue(qint64 nowMs) {
    if (nowMs < next_) return std::nullopt;
    // Whole intervals from the start, never drifting.
    const qint64 taken = start_ + (nowMs - start_) / interval_ * interval_;
    // Example: with start 0, interval 1000 and now 3500, the grid time taken is 3000 and the next
    // row is due at 4000; the 1000 and 2000 slots are not made up.
    next_ = taken + interval_;
    return taken;
}

QString RecordingRowText(int number, const QString& dateTime, double value, int decimals,
                         const RecordingEnvironment& environment) {
    static constexpr int kWidths[6] = {2, 6, 5, 5, 5, 5};
    QString row = QString::number(number) + u';' + dateTime + u';' +
                  foundations::formatFixed(value, 10, decimals, foundations::systemDecimalSeparator());
    // The six captions follow the value in the order H, P, T, T1, T2, T3, each cut to its width
    // from kWidths.
    for (size_t i = 0; i < 6; ++i) row += u';' + environment[i].left(kWidths[i]);
    return row;
}

QString RecordingErrorRowText(const QString& dateTime, const QString& errorWord) {
    return QStringLiteral("--;") + dateTime + u';' + errorWord + QStringLiteral(";--;--;--;--;--;--");
}

void RecordingLog::AddRow(const QString& text) {
    rows_ << text;
    // Only numbered rows advance next_; AddErrorRow leaves it alone.
    ++next_;
    saved_ = false;
}

void RecordingLog::AddErrorRow(const QString& text) {
    rows_ << text;
    saved_ = false;
}

void RecordingLog::Clear() {
    rows_.clear();
    next_ = 1;
}

int RecordingCountShown(bool allSamples, int recordingTicks, const RecordingLog& log) {
    // Example: three AddRow calls and one AddErrorRow leave NextNumber at 4, so 3 is shown.
    return allSamples ? recordingTicks : log.NextNumber() - 1;
}

QString WriteRecordingRows(const QStringList& rows, const QString& fileName) {
    try {
        SaveFileThroughTemporary(fileName, [&](QIODevice& d) {
            for (const QString& r : rows) {
                const QByteArray line = foundations::toCp1250(r) + "\r\n";
                foundations::writeExact(d, line.constData(), line.size());
            }
        });
        // An empty string tells the caller the write succeeded.
        return {};
    } catch (const MeasurementFileError& e) {
        return e.message();
    } catch (const std::exception& e) {
        // Other standard exceptions give their what() text; anything else propagates to the
        // caller.
        return QString::fromLocal8Bit(e.what());
    }
}
