#pragma once
// The rules of the recording window as plain code: the interval, when a timed row is due, the
// text of a row and of the error row, and the log of rows with its numbering and saved state.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// An interval of 0:0:0 is 0:0:1 (a row every second at the most).
struct RecordingInterval {
    int hours = 0, minutes = 0, seconds = 1;
    int TotalSeconds() const { return hours * 3600 + minutes * 60 + seconds; }
};
RecordingInterval NormalizedInterval(int hours, int minutes, int seconds);

// The recording window's clocks: the wall time a row is dated with, and a steady count of
// milliseconds the rows are timed by (a change of the wall clock neither skips nor repeats rows).
class RecordingClock {
public:
    virtual ~RecordingClock() = default;
    virtual QDateTime Now() const = 0;
    virtual qint64 SteadyMs() const = 0;
};
// The system's clocks.
const RecordingClock& SystemRecordingClock();

// When the timed rows are due: on the interval's grid from the start (start + k x interval), so
// that a tick that comes late does not delay every later row and n rows span n - 1 intervals.
// Each row stands for its grid time, so rows a second apart are dated a second apart whatever
// the tick's lateness. A tick later than a whole interval takes one row, for the last grid time
// it passed; the rows it missed are not made up with a value read afterwards.
class RecordingSchedule {
public:
    // The first row is taken at startMs; the next is due an interval later.
    void Start(qint64 startMs, const RecordingInterval& interval);
    // The grid time of the row due at nowMs, which is then taken; nothing when none is due.
    std::optional<qint64> TakeDue(qint64 nowMs);
    qint64 NextDueMs() const { return next_; }

private:
    qint64 start_ = 0;
    qint64 interval_ = 1000;
    qint64 next_ = 0;
};

// The environment captions in the order of the sections H, P, T, T1, T2, T3.
using RecordingEnvironment = std::array<QString, 6>;

// "number;date and time;value;H;P;T;T1;T2;T3": the value fixed-point with 10 significant digits
// and the readout's decimals, each caption cut to its first 2, 6, 5, 5, 5, 5 characters.
QString RecordingRowText(int number, const QString& dateTime, double value, int decimals,
                         const RecordingEnvironment& environment);
// "--;date and time;Błąd;--;--;--;--;--;--" (the error word translated).
QString RecordingErrorRowText(const QString& dateTime, const QString& errorWord);

// The timed log: rows are numbered from 1; an error row has no number and changes nothing in
// the numbering. Saved is cleared by every row added and set only by a write that succeeded.
class RecordingLog {
public:
    void AddRow(const QString& text);      // takes the next number's row
    void AddErrorRow(const QString& text);
    // Empties the list and restarts the numbering; the saved state stays as it was.
    void Clear();
    int NextNumber() const { return next_; }
    const QStringList& Rows() const { return rows_; }
    bool Saved() const { return saved_; }
    void MarkSaved() { saved_ = true; }
    void MarkUnsaved() { saved_ = false; }

private:
    QStringList rows_;
    int next_ = 1;
    bool saved_ = true;
};

// What "Liczba próbek:" shows: the samples the reading appended in the all-samples mode, the
// numbered rows of the log in the timed mode.
int RecordingCountShown(bool allSamples, int recordingTicks, const RecordingLog& log);

// Writes the rows as 8-bit text lines ended by CR LF through the safe-save routine; the message
// of a failed write, or an empty string.
QString WriteRecordingRows(const QStringList& rows, const QString& fileName);
