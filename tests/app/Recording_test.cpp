// The recording window over the live readout: the timed log, the all-samples mode fed by the
// reading thread from the simulated head, saving through the safe-save routine, the error row
// when the head stops, and the questions before rows or samples could be lost.
#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <optional>

#include "evaluation/MeasurementFilesDocument.h"
#include "HeadWindowFixture.h"
#include "app/dialogs/DialogParts.h"
#include "app/pages/LiveReadoutPage.h"
#include "app/runs/ModeSequences.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "app/dialogs/PunktyPoz.h"
#include "app/rules/Recording.h"
#include "app/dialogs/rejstracja.h"
#include "foundations/widgets/Display.h"
#include "foundations/NumberFormat.h"
#include "foundations/widgets/HeadList.h"
#include "instrument/UOdczyt.h"
#include "app/dialogs/Unit_Komunikaty.h"
#include "support/ModalDialog.h"

namespace {

using testsupport::FrameSpec;

class RecordingTest : public HeadWindowTest {
protected:
    void TearDown() override {
        setFileDialogHook({});
        HeadWindowTest::TearDown();
    }
    // Every save dialog answers `file`.
    void saveTo(const QString& file) {
        setFileDialogHook([file](const FileDialogSettings&, bool save) -> std::optional<QString> {
            EXPECT_TRUE(save);
            return file;
        });
    }
    QList<QByteArray> linesOf(const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        QByteArray all = f.readAll();
        EXPECT_TRUE(all.isEmpty() || all.endsWith("\r\n"));
        all.chop(2);
        return all.isEmpty() ? QList<QByteArray>{} : all.split('\n');
    }
    // Answers the next message boxes with `answer`, recording them.
    void answerBoxes(int answer) {
        setMessageDlgHook([this, answer](const MessageDlgRequest& r) {
            messages.push_back(r);
            return answer;
        });
    }
    // The live readout reading the streamed counts.
    void startReadout() {
        startWithHead();
        head.startStreaming(FrameSpec::ready(4000));
        modes::StartDisplayReading(form()->ModeHost());
        ASSERT_TRUE(form()->Reading().Thread().Running());
    }
};

TEST(RecordingRules, RowsIntervalAndLog) {
    EXPECT_EQ(NormalizedInterval(0, 0, 0).TotalSeconds(), 1);
    EXPECT_EQ(NormalizedInterval(1, 2, 0).TotalSeconds(), 3720);
    // Rows on the interval's grid from the start: a late tick delays no later row, and a tick
    // more than an interval late takes one row, the next due at the following grid time.
    RecordingSchedule due;
    due.Start(5000, {0, 0, 2});
    struct Tick {
        qint64 at;
        std::optional<qint64> row;  // the grid time of the row taken
        qint64 next;
    };
    for (const Tick& t : {Tick{6999, std::nullopt, 7000}, Tick{7000, 7000, 9000}, Tick{9150, 9000, 11000},
                          Tick{10999, std::nullopt, 11000}, Tick{15500, 15000, 17000}, Tick{17000, 17000, 19000}}) {
        EXPECT_EQ(due.TakeDue(t.at), t.row) << t.at;
        EXPECT_EQ(due.NextDueMs(), t.next) << t.at;
    }
    const QString row = RecordingRowText(7, "02.01.2026 10:00", 12.3456789, 3,
                                         {"45%", "1013.2hPa", "20.15C", "20.10C", "--", "19.995C"});
    const QString value = QStringLiteral("12") + foundations::systemDecimalSeparator() + QStringLiteral("346");
    EXPECT_EQ(row, "7;02.01.2026 10:00;" + value + ";45;1013.2;20.15;20.10;--;19.99");
    EXPECT_EQ(RecordingErrorRowText("t", QString::fromUtf8("Błąd")), QString::fromUtf8("--;t;Błąd;--;--;--;--;--;--"));

    RecordingLog log;
    log.AddRow("a");
    log.AddErrorRow("e");  // no number of its own
    EXPECT_EQ(log.NextNumber(), 2);
    log.MarkSaved();
    log.Clear();
    EXPECT_EQ(log.NextNumber(), 1);
    EXPECT_TRUE(log.Saved());
    log.AddRow("b");
    log.Clear();
    EXPECT_FALSE(log.Saved());  // clearing is no saving
}

// A clock a test moves by hand.
class HandClock final : public RecordingClock {
public:
    QDateTime Now() const override { return start.addMSecs(ms); }
    qint64 SteadyMs() const override { return ms; }
    QDateTime start{QDate(2026, 3, 4), QTime(9, 59, 59, 900)};
    qint64 ms = 0;
};

// With a 1 s interval and the window's 200 ms tick (here a little slow, as a loaded machine's
// is), the rows come once a second on the second of the start: a minute of ticks gives a row
// for each second and no second twice or skipped.
TEST_F(RecordingTest, TimedRowsKeepTheIntervalsGridOverAMinute) {
    start();
    HandClock clock;
    TFRejestracja w(form()->AsRecordingSource(), clock, form());
    w.show();
    ASSERT_EQ(w.Interval().TotalSeconds(), 1);
    w.BStart->click();
    ASSERT_EQ(w.ListaPomiarow->Count(), 1);
    for (int tick = 1; clock.ms < 60000; ++tick) {
        clock.ms = tick * 207;
        w.Timer1Timer();
    }
    const QStringList rows = w.ListaPomiarow->Items();
    ASSERT_EQ(rows.size(), 61) << rows.join(u'\n').toStdString();
    for (int i = 0; i < rows.size(); ++i) {
        const QStringList fields = rows[i].split(u';');
        ASSERT_GE(fields.size(), 2);
        EXPECT_EQ(fields[0], QString::number(i + 1));
        // Dated with the second it stands for.
        const QTime shown = QTime::fromString(fields[1].section(u' ', -1), QStringLiteral("HH:mm:ss"));
        EXPECT_EQ(shown, QTime(9, 59, 59).addSecs(i)) << rows[i].toStdString();
    }
    w.BStop->click();
    answerBoxes(mrNo);
    w.BKoniec->click();
}

TEST_F(RecordingTest, TimedRowsAreSavedAndReadBack) {
    startReadout();
    TMainForm& f = *form();
    ASSERT_TRUE(pumpUntil([&] { return f.Readout().ReadingValue() != 0.0; }));  // the readout shows the head
    TFRejestracja w(f.AsRecordingSource(), &f);
    w.show();
    w.SPSekunda->setValue(0);  // 0:0:0 turns the seconds back to 1
    EXPECT_EQ(w.SPSekunda->value(), 1);
    w.BStart->click();
    EXPECT_FALSE(w.BStart->isEnabled());
    ASSERT_TRUE(pumpUntil([&] { return w.ListaPomiarow->Count() >= 3; }, 10000));
    w.BStop->click();
    const int rows = w.ListaPomiarow->Count();
    // "Liczba próbek:" counts the rows as they come.
    EXPECT_EQ(w.Display1->Value(), rows);
    EXPECT_FALSE(w.Saved());
    w.resize(760, 400);
    w.grab().save(QStringLiteral("/tmp/shots/recording_window.png"));

    const QString file = dir.filePath("log.txt");
    saveTo(file);
    w.BZapis->click();
    EXPECT_TRUE(w.Saved());
    const QList<QByteArray> lines = linesOf(file);
    ASSERT_EQ(lines.size(), rows);
    for (int i = 0; i < 3; ++i) {
        const QList<QByteArray> fields = lines[i].split(';');
        ASSERT_EQ(fields.size(), 9) << lines[i].constData();
        EXPECT_EQ(fields[0], QByteArray::number(i + 1));
        // The readout's value as it is shown (10 significant digits, the readout's decimals).
        EXPECT_EQ(QString::fromLatin1(fields[2]),
                  foundations::formatFixed(f.Readout().ReadingValue(), 10, f.Readout().ReadingPrecision(), u','));
    }
    // Saved: closing asks nothing.
    messages.clear();
    w.BKoniec->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(RecordingTest, AllSamplesFromTheHeadAreSavedAndTheErrorRowComesWhenTheHeadStops) {
    startReadout();
    TMainForm& f = *form();
    TFRejestracja w(f.AsRecordingSource(), &f);  // the error row reaches the window while it exists
    w.show();
    w.CBWszystkie->click();
    EXPECT_TRUE(w.ListaPomiarow->isHidden());
    EXPECT_FALSE(w.SPGodzina->isEnabled());
    w.BStart->click();
    EXPECT_TRUE(session().RecordingOn.load());
    ASSERT_TRUE(pumpUntil([&] { return session().RecordingTicks.load() >= 10; }));
    ASSERT_TRUE(pumpUntil([&] { return w.Display1->Value() >= 10; }));  // the 200 ms count

    // Closing with unsaved samples: Cancel keeps the window and the samples.
    answerBoxes(mrCancel);
    w.BKoniec->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(messageCount(QString::fromUtf8("Pomiary nie zapisane!! Czy chcesz je zapisać?")), 1);

    const QString file = dir.filePath("samples.txt");
    saveTo(file);
    w.BZapis->click();  // stops the recording first
    EXPECT_FALSE(session().RecordingOn.load());
    const int samples = f.Document().VelocitySamples.Count();
    EXPECT_GE(samples, 10);
    EXPECT_EQ(samples, session().RecordingTicks.load());
    EXPECT_EQ(linesOf(file).size(), samples);

    // The head loses its stabilisation: the error row, and the recording stops.
    w.CBWszystkie->click();
    w.BStart->click();  // a timed log, so the row shows
    FrameSpec notReady = FrameSpec::ready(4000);
    notReady.status &= uint8_t(~testsupport::kStReady);
    head.setStreamFrame(notReady);
    ASSERT_TRUE(pumpUntil([&] { return !f.Reading().Thread().Running() && w.ListaPomiarow->Count() >= 2; }));
    const QString last = w.ListaPomiarow->Item(w.ListaPomiarow->Count() - 1);
    EXPECT_TRUE(last.startsWith("--;")) << last.toStdString();
    EXPECT_TRUE(last.endsWith(QString::fromUtf8(";Błąd;--;--;--;--;--;--"))) << last.toStdString();
    EXPECT_TRUE(w.BStart->isEnabled());
    answerBoxes(mrNo);
    w.BKoniec->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(RecordingTest, NothingIsLostWithoutAQuestion) {
    start();
    TMainForm& f = *form();
    TFRejestracja w(f.AsRecordingSource(), &f);
    w.show();
    w.BStart->click();  // one timed row at once
    w.BStop->click();
    ASSERT_EQ(w.ListaPomiarow->Count(), 1);

    // "Wyczyść" with unsaved rows asks; No keeps them.
    answerBoxes(mrNo);
    w.BWyczysc->click();
    EXPECT_EQ(w.ListaPomiarow->Count(), 1);
    answerBoxes(mrYes);
    w.BWyczysc->click();
    EXPECT_EQ(w.ListaPomiarow->Count(), 0);

    // "Start" of all samples over unsaved velocity samples asks; No keeps them.
    for (int i = 0; i < 5; ++i) f.Document().VelocitySamples.Add().Value = i;
    form()->Saved().VelocityDataSaved = false;
    w.CBWszystkie->click();
    messages.clear();
    answerBoxes(mrNo);
    w.BStart->click();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(session().RecordingOn.load());
    EXPECT_EQ(f.Document().VelocitySamples.Count(), 5);
    answerBoxes(mrYes);
    w.BStart->click();
    EXPECT_TRUE(session().RecordingOn.load());
    EXPECT_EQ(f.Document().VelocitySamples.Count(), 0);
    w.BStop->click();

    // Yes to the closing question with a cancelled save keeps the window and the rows unsaved.
    w.CBWszystkie->click();
    w.BStart->click();
    w.BStop->click();
    setFileDialogHook([](const FileDialogSettings&, bool) -> std::optional<QString> { return std::nullopt; });
    answerBoxes(mrYes);
    w.BKoniec->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.Saved());
    answerBoxes(mrNo);
    w.BKoniec->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(session().RecordingOn.load());
}

// The program ends with a recording window still open: the window goes first, while the
// reading session its end writes is still there. (Made without a parent, so only the window's
// end can free it.)
TEST_F(RecordingTest, ProgramEndFreesAnOpenRecordingWindowFirst) {
    start();
    instrument::ReadingSession& s = session();
    QPointer<TFRejestracja> w = new TFRejestracja(form()->AsRecordingSource());
    w->CBWszystkie->click();
    w->BStart->click();
    ASSERT_TRUE(s.RecordingOn.load());
    std::optional<bool> recordingOnAtItsEnd;
    QObject::connect(w, &QObject::destroyed, [&] { recordingOnAtItsEnd = s.RecordingOn.load(); });
    app::EndProgram(program);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(recordingOnAtItsEnd, std::optional<bool>(false));
}

TEST_F(RecordingTest, RejestracjaOpensTheWindowModally) {
    start();
    TMainForm& f = *form();
    TFRejestracja* seen = nullptr;
    // While it is open the link status window's error row reaches this window; once it is
    // freed, nothing does.
    testsupport::whenModalShown<TFRejestracja>([&](TFRejestracja& d) {
        seen = &d;
        const int rows = d.ListaPomiarow->Count();
        f.AsLinkStatusCalls().AddRecordingErrorRow();
        EXPECT_EQ(d.ListaPomiarow->Count(), rows + 1);
        answerBoxes(mrNo);
        d.BKoniec->click();
    });
    Control<QPushButton>(&f, "ButRejestracja")->click();
    EXPECT_NE(seen, nullptr);
    f.AsLinkStatusCalls().AddRecordingErrorRow();
}

}  // namespace
