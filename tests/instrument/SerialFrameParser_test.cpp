/*
 * Tests for SerialFrameParser, which turns the serial byte stream into counts in a FIFO, head
 * flags and signal level, environment and XY values, start-up replies, text lines and FFT sample
 * blocks. The FrameParser fixture wires one parser to an in-memory FIFO, a recording sink and the
 * shared link, session and calibration state from LinkGlobalsFixture. The SimHead helpers encode
 * frames from a FrameSpec, which can add the optional blocks or spoil one checksum. ReplyParser
 * and FftParser switch the session into the reply and FFT-transfer modes before each test. Most
 * tests check where the parser stops: back at a frame start with ReceiveState 1, or with the right
 * flags cleared.
 */
#include <random>

#include "LinkFixture.h"
#include "instrument/OdczytMeteo.h"
#include "support/SimHead.h"

using instrument::LinkList;
using instrument::SerialFrameParser;
using testsupport::Bytes;
using testsupport::encodeFftBlock;
using testsupport::encodeFrame;
using testsupport::FrameSpec;

namespace {

class FrameParser : public LinkGlobalsFixture {
protected:
    // Adapts byte vectors to the parser's char-pointer and int-length interface.
    void feed(const Bytes& b) { parser.feed(reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size())); }
    // Feeds each part as its own read, so a test can put boundaries between reads.
    void feedAll(std::initializer_list<Bytes> parts) {
        for (const auto& p : parts) feed(p);
    }

    TMemoryFifo fifo;
    RecordingSink sink;
    // fifo and sink are declared first, so they exist when the parser is built with their
    // addresses.
    SerialFrameParser parser{&fifo, &sink, session, calibration, events, link};
};

// Raw environment words as encoded into a frame. kMeteoWords holds the same values in the form the
// link stores them, and the values span 0, 0xFFFF and 0x8000.
const std::array<uint16_t, 6> kMeteo = {0x1234, 0xFFFF, 0, 0x8000, 513, 42};
const instrument::MeteoWords kMeteoWords = {0x1234, 0xFFFF, 0, 0x8000, 513, 42};
// XY words at the int16 extremes check that the parser sign-extends them.
const std::array<int16_t, 4> kXy = {-2, 300, -32768, 32767};

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

// Each combination of blocks, followed at once by a plain count frame: the blocks are taken
// and the parser is back at the start of a frame exactly where the next one begins.
TEST_F(FrameParser, EveryBlockCombination) {
    struct Case {
        const char* name;
        bool count, meteo, xy;
        // A frame with XY but neither a count nor an environment block leaves XY unread, as the
        // last case shows.
        bool xyTaken;  // the XY block is read only after a count or an environment block
    };
    const Case cases[] = {
        {"signal only", false, false, false, false}, {"count", true, false, false, false},
        {"meteo", false, true, false, false},        {"count meteo", true, true, false, false},
        {"count xy", true, false, true, true},       {"meteo xy", false, true, true, true},
        {"all", true, true, true, true},             {"xy without count or meteo", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLinkAndMeteo();
        fifo.Clear();
        sink = RecordingSink();
        sample.reset();
        meteo.reset();
        calibration.OffsetX = 10;
        calibration.OffsetY = -20;
        FrameSpec f = FrameSpec::ready(-123456789);
        f.signal = 77;
        if (!c.count) f.notReady();
        if (c.meteo) f.withMeteo(kMeteo);
        if (c.xy) f.withXy(kXy, 200, 9);
        // A plain count frame follows straight after, so a parser left mid-frame would lose the 5.
        feed(cat({encodeFrame(f), encodeFrame(FrameSpec::ready(5))}));

        std::vector<uint32_t> want;
        // The negative count appears in the FIFO as its two's-complement bit pattern.
        if (c.count) want.push_back(static_cast<uint32_t>(-123456789));
        want.push_back(5);
        EXPECT_EQ(drain(fifo), want);
        // The flags are shown once per frame, two frames in all.
        EXPECT_EQ(sink.flagShows, 2);
        EXPECT_TRUE(sample.isSet());
        EXPECT_EQ(link.SerialSignalLevel.load(), 80);  // the second frame's
        EXPECT_EQ(meteo.isSet(), c.meteo);
        EXPECT_EQ(link.LoadMeteoRaw(), c.meteo ? kMeteoWords : instrument::MeteoWords{});
        EXPECT_EQ(sink.alignmentEnabled, c.xyTaken ? 1 : 0);
        if (c.xyTaken) {
            // Worked: X minus OffsetX gives -2-10=-12, and Y minus OffsetY gives 300-(-20)=320.
            EXPECT_EQ(link.AlignX.load(), -12);
            EXPECT_EQ(link.AlignY.load(), 320);
            // The detector words go through unchanged, and the power values are the withXy
            // arguments.
            EXPECT_EQ(session.DetectorX.load(), -32768);
            EXPECT_EQ(session.DetectorY.load(), 32767);
            EXPECT_EQ(link.DetectorPowerX.load(), 200);
            EXPECT_EQ(link.DetectorPowerY.load(), 9);
        }
        // State 1 means the parser is at the start of a frame, ready for the next sync.
        EXPECT_EQ(link.ReceiveState.load(), 1);
    }
}

TEST_F(FrameParser, FlagsAndSignalOfTheLastGoodFrame) {
    FrameSpec f = FrameSpec::ready(1);
    f.status = 0x5D;
    f.flags = 0x07;
    f.signal = 33;
    feed(encodeFrame(f));
    EXPECT_EQ(link.HeadStatus.load(), 0x5D);
    EXPECT_EQ(link.HeadFlags.load(), 0x07);
    EXPECT_EQ(link.SerialSignalLevel.load(), 33);
    // A good frame sets the link watchdog back to zero.
    EXPECT_EQ(link.LinkWatchdogTicks, 0);
}

// A frame cut into two reads at every position gives the same result as one read.
TEST_F(FrameParser, FramesSplitAcrossReadsAtEveryPosition) {
    FrameSpec f = FrameSpec::ready(0x01020304);
    f.withMeteo(kMeteo).withXy(kXy, 1, 2);
    const Bytes stream = cat({encodeFrame(f), encodeFrame(FrameSpec::ready(-1))});
    // The cut runs from 0 to the full size, so an empty read on either side is covered too.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        SCOPED_TRACE(cut);
        ResetLinkAndMeteo();
        fifo.Clear();
        // Clears the stored environment words, so each cut must store them again.
        link.StoreMeteoRaw({});
        feed(Bytes(stream.begin(), stream.begin() + cut));
        feed(Bytes(stream.begin() + cut, stream.end()));
        EXPECT_EQ(drain(fifo), (std::vector<uint32_t>{0x01020304u, 0xFFFFFFFFu}));
        EXPECT_EQ(link.LoadMeteoRaw(), kMeteoWords);
        EXPECT_EQ(session.DetectorY.load(), 32767);
    }
    // Byte by byte through the single-byte entry.
    ResetLinkAndMeteo();
    // Feeding one byte at a time must give the same result as the buffered reads.
    for (uint8_t b : stream) parser.ReceiveFrameByte(b);
    EXPECT_EQ(drain(fifo), (std::vector<uint32_t>{0x01020304u, 0xFFFFFFFFu}));
}

// A spoilt checksum drops that block and the rest of the frame; earlier blocks stand.
TEST_F(FrameParser, BrokenChecksums) {
    struct Case {
        uint8_t broken;
        bool flagsTaken, signalTaken, countTaken, meteoTaken;
    };
    // Blocks come in the order flags, signal, count, environment, XY. Spoiling one drops it and
    // all later blocks, as each row shows.
    const Case cases[] = {
        {testsupport::kBreakFlags, false, false, false, false},
        {testsupport::kBreakSignal, true, false, false, false},
        {testsupport::kBreakCount, true, true, false, false},
        {testsupport::kBreakMeteo, true, true, true, false},
        {testsupport::kBreakXy, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.broken));
        ResetLinkAndMeteo();
        fifo.Clear();
        sink = RecordingSink();
        sample.reset();
        meteo.reset();
        FrameSpec f = FrameSpec::ready(99);
        f.signal = 55;
        f.flags = 0x02;
        f.withMeteo(kMeteo).withXy(kXy, 3, 4);
        f.broken = c.broken;
        feed(encodeFrame(f));
        EXPECT_EQ(link.HeadFlags.load(), c.flagsTaken ? 0x0A : 0);
        // The sample event depends only on a good flag block.
        EXPECT_EQ(sample.isSet(), c.flagsTaken);
        EXPECT_EQ(link.SerialSignalLevel.load(), c.signalTaken ? 55 : 0);
        EXPECT_EQ(drain(fifo), c.countTaken ? std::vector<uint32_t>{99} : std::vector<uint32_t>{});
        EXPECT_EQ(meteo.isSet(), c.meteoTaken);
        // Every case here loses the XY block, either by spoiling it or by dropping a block before
        // it.
        EXPECT_EQ(sink.alignmentEnabled, 0);
        // The next frame is found whatever was left of this one.
        feed(Bytes(40, 0x00));
        feed(encodeFrame(FrameSpec::ready(7)));
        EXPECT_EQ(drain(fifo), std::vector<uint32_t>{7});
    }
}

TEST_F(FrameParser, BytesBetweenFramesAreIgnored) {
    // Junk before a frame and between frames is skipped while the parser searches for a sync.
    feed(cat({Bytes{0x00, 0x55, 0xFF, 0x13}, encodeFrame(FrameSpec::ready(1)), Bytes{0x01, 0x02},
              encodeFrame(FrameSpec::ready(2))}));
    EXPECT_EQ(drain(fifo), (std::vector<uint32_t>{1, 2}));
}

// A head that is not ready still wakes the reader, so the reading ends with its stop reason.
TEST_F(FrameParser, GoodFlagBlockSetsSampleEventWithoutACount) {
    FrameSpec f;
    f.notReady();
    feed(encodeFrame(f));
    EXPECT_TRUE(sample.isSet());
    EXPECT_TRUE(fifo.Empty());
    // The serial link over what the parser heard.
    linkPort.Configure({instrument::LinkKind::Serial, nullptr, nullptr, nullptr, LinkClock::system(), &link});
    EXPECT_FALSE(linkPort.HeadReady());
}

TEST_F(FrameParser, FullFifoDropsTheCountButWakesTheReader) {
    fifo.SetSize(2);
    // With room for two counts, the third frame's count is dropped.
    for (int i = 1; i <= 3; ++i) feed(encodeFrame(FrameSpec::ready(i)));
    sample.reset();
    // The full FIFO also drops the fourth count, yet the sample event is still set.
    feed(encodeFrame(FrameSpec::ready(4)));
    EXPECT_TRUE(sample.isSet());
    EXPECT_EQ(drain(fifo), (std::vector<uint32_t>{1, 2}));
}

TEST_F(FrameParser, SkipSamplesDropsFiveThenClearsOnTheSixth) {
    link.SkipSamples = true;
    link.SkippedSamples = 0;
    for (int i = 1; i <= 8; ++i) {
        feed(encodeFrame(FrameSpec::ready(i)));
        // The flag stays set after frames 1 to 5 and clears while frame 6 is handled. Frame 6 is
        // still not queued, so only 7 and 8 reach the FIFO.
        EXPECT_EQ(link.SkipSamples.load(), i < 6) << i;
    }
    EXPECT_EQ(drain(fifo), (std::vector<uint32_t>{7, 8}));
}

TEST_F(FrameParser, ZeemanTestListsCountsInsteadOfQueuing) {
    sink.zeeman = true;
    for (int i = 1; i <= 20; ++i) feed(encodeFrame(FrameSpec::ready(-i)));
    // In Zeeman test mode, counts go to PSListBox1 instead of the FIFO.
    EXPECT_TRUE(fifo.Empty());
    const QStringList& l = sink.lists[LinkList::PSListBox1];
    // Twenty counts, -1 to -20, leave the latest 15, so the list runs from -6 to -20.
    ASSERT_EQ(l.size(), 15);
    EXPECT_EQ(l.first(), "-6");
    EXPECT_EQ(l.last(), "-20");
}

TEST_F(FrameParser, StatesOutsideAFrameRestartTheSearch) {
    for (uint8_t s : {uint8_t(0), uint8_t(36), uint8_t(200), uint8_t(255)}) {
        // Whichever of these values ReceiveState is left at, a whole frame fed afterwards is still
        // read in full.
        link.ReceiveState = s;
        feed(encodeFrame(FrameSpec::ready(s)));
        EXPECT_EQ(drain(fifo), std::vector<uint32_t>{s}) << int(s);
    }
}

TEST_F(FrameParser, MeteoAndXyOnTheServicePage) {
    sink.servicePage = true;
    sink.calibrationOpen = true;
    sink.alignmentOn = true;
    calibration.OffsetX = 100;
    calibration.OffsetY = 1;
    FrameSpec f = FrameSpec::ready(0);
    f.withMeteo(kMeteo).withXy(kXy, 5, 6);
    feed(encodeFrame(f));
    EXPECT_EQ(sink.meteoBlinks, 1);
    // The calibration view gets the raw X and Y, with no offset applied.
    EXPECT_EQ(sink.calibration, (std::vector<std::pair<int32_t, int32_t>>{{-2, 300}}));
    // Worked: -2-100=-102 and 300-1=299, followed by the detector words and the two power values.
    const std::array<int32_t, 6> want = {-102, 299, -32768, 32767, 5, 6};
    const std::vector<std::array<int32_t, 6>> wantList{want};
    EXPECT_EQ(sink.targets, wantList);
    EXPECT_EQ(sink.xyShown, wantList);
}

TEST_F(FrameParser, ServiceTraceLinesStayBounded) {
    sink.servicePage = true;
    sink.trace = true;
    feed(Bytes{0xAA, 0x19});
    const QStringList& l = sink.lists[LinkList::RSListBox];
    // Each trace line is a byte in decimal (0xAA is 170, 0x19 is 25) with the state that took it.
    EXPECT_EQ(l, (QStringList{"170 index2", "25 index3"}));
    Bytes junk(600, 0x01);
    feed(junk);
    // After 600 more bytes the trace list is held between these bounds instead of growing with
    // every byte.
    EXPECT_LE(sink.lists[LinkList::RSListBox].size(), 500);
    EXPECT_GT(sink.lists[LinkList::RSListBox].size(), 440);
}

// Random bytes, frames cut short, spoilt checksums and good frames, fed in reads of random
// length: exactly the good frames' counts arrive, in order.
TEST_F(FrameParser, RandomStreamYieldsExactlyTheGoodCounts) {
    // A fixed seed makes the stream, and so any failure, repeatable.
    std::mt19937 rng(20261210);
    std::uniform_int_distribution<int> byte(0, 255), pick(0, 5), len(1, 60);
    // Room for 255 counts, with a drain after every read, so no good count is lost to a full FIFO.
    fifo.SetSize(255);
    Bytes stream;
    std::vector<uint32_t> want;
    for (int i = 0; i < 3000; ++i) {
        // Adding multiples of 7919 keeps every count distinct, so a count out of order or
        // duplicated shows up.
        FrameSpec f = FrameSpec::ready(0x40000000 + i * 7919);
        if (i % 3 == 0) f.withMeteo(kMeteo);
        if (i % 5 == 0) f.withXy(kXy, 1, 1);
        const Bytes good = encodeFrame(f);
        switch (pick(rng)) {
            case 0: {  // random noise
                const int n = len(rng);
                for (int k = 0; k < n; ++k) stream.push_back(static_cast<uint8_t>(byte(rng)));
                break;
            }
            case 1: {  // a frame cut short: its count counts when the count block is whole
                FrameSpec cut = f;
                // The cut frame gets its own count, -1-i, which never equals a good frame's count.
                cut.count = -1 - i;
                const Bytes b = encodeFrame(cut);
                // Keeps between 1 and size-1 bytes, so the frame is always cut short.
                const size_t n = 1 + byte(rng) % (b.size() - 1);
                stream.insert(stream.end(), b.begin(), b.begin() + n);
                // The test counts a prefix of at least 11 bytes as holding the whole count block,
                // so that count is expected.
                if (n >= 11) want.push_back(static_cast<uint32_t>(cut.count));
                break;
            }
            case 2: {  // a spoilt block
                FrameSpec bad = f;
                // The count -2 is never expected: the blocks spoiled here are always the count
                // block or one before it.
                bad.count = -2;
                bad.broken = static_cast<uint8_t>(1 << (byte(rng) % 5));
                // Only the flag, signal or count block is spoiled. A higher choice is changed to
                // the count block.
                if (bad.broken >= testsupport::kBreakMeteo) bad.broken = testsupport::kBreakCount;
                const Bytes b = encodeFrame(bad);
                stream.insert(stream.end(), b.begin(), b.end());
                break;
            }
            // Picks 3 to 5 add no damage, only the good frame.
            default: break;
        }
        // After any damage the parser may still be inside a frame; 35 bytes without a sync take
        // it out whatever state it is in.
        stream.insert(stream.end(), 35, 0x5A);
        stream.insert(stream.end(), good.begin(), good.end());
        want.push_back(static_cast<uint32_t>(f.count));
    }
    std::vector<uint32_t> got;
    for (size_t at = 0; at < stream.size();) {
        // Random read lengths put read boundaries at arbitrary points inside frames.
        const size_t n = std::min<size_t>(stream.size() - at, static_cast<size_t>(len(rng)));
        parser.feed(reinterpret_cast<const char*>(stream.data() + at), static_cast<int>(n));
        at += n;
        for (uint32_t v : drain(fifo)) got.push_back(v);
    }
    EXPECT_EQ(got, want);
}

TEST_F(FrameParser, EmptyOrNegativeSizeDoesNothing) {
    const Bytes f = encodeFrame(FrameSpec::ready(1));
    // A size of zero, a negative size and a null pointer must each leave the state untouched.
    parser.feed(reinterpret_cast<const char*>(f.data()), 0);
    parser.feed(reinterpret_cast<const char*>(f.data()), -5);
    parser.feed(static_cast<const char*>(nullptr), 10);
    EXPECT_EQ(link.ReceiveState.load(), 1);
    EXPECT_EQ(sink.flagShows, 0);
}

TEST(MakeSignedWord, SignExtendsFromBit15) {
    // The first argument is the low byte and the second the high byte; bit 15 of the result gives
    // the sign.
    EXPECT_EQ(MakeSignedWord(0x34, 0x12), 0x1234);
    EXPECT_EQ(MakeSignedWord(0xFF, 0xFF), -1);
    EXPECT_EQ(MakeSignedWord(0x00, 0x80), -32768);
    EXPECT_EQ(MakeSignedWord(0xFF, 0x7F), 32767);
}

// ---- Replies and start-up text (no reading thread, no signal monitor) ----

class ReplyParser : public FrameParser {
protected:
    // Marks reading and signal monitoring as stopped before each reply test.
    void SetUp() override {
        FrameParser::SetUp();
        session.ReadingStopped = true;
        session.SignalMonitorStopped = true;
    }
};

TEST_F(ReplyParser, ProbeAnswers) {
    for (uint8_t second : {uint8_t(0xB1), uint8_t(0xB3), uint8_t(0xB4)}) {
        // PendingReply 1 waits for the probe answer: 'M' followed by any of the three bytes
        // listed.
        link.PendingReply = 1;
        link.ReplyText.clear();
        comCheck.reset();
        link.ProbeAnswered = false;
        feed(Bytes{'M', second});
        EXPECT_TRUE(comCheck.isSet());
        EXPECT_TRUE(link.ProbeAnswered.load());
        // A matched answer clears both the pending reply and the collected text.
        EXPECT_EQ(link.PendingReply, 0);
        EXPECT_TRUE(link.ReplyText.isEmpty());
        EXPECT_EQ(sink.status.last(), QString::fromUtf8("Zaproszenie do załadowania programu."));
    }
}

TEST_F(ReplyParser, UnmatchedProbeKeepsTheTextAndNoLaterPairFires) {
    link.PendingReply = 1;
    link.ProbeAnswered = true;
    // A wrong second byte keeps both bytes as text, clears ProbeAnswered and leaves the reply
    // pending.
    feed(Bytes{'M', 'X'});
    EXPECT_FALSE(link.ProbeAnswered.load());
    EXPECT_EQ(link.ReplyText.size(), 2);
    EXPECT_EQ(link.PendingReply, 1);
    // With text already collected, a correct pair no longer matches; it is only appended.
    feed(Bytes{'M', 0xB1});
    EXPECT_EQ(link.ReplyText.size(), 4);
    EXPECT_FALSE(comCheck.isSet());
    // However long it runs, the text stays capped.
    feed(Bytes(5000, 'z'));
    // 5000 more bytes stop at kReplyTextLimit, and the trace list also stays within its bound.
    EXPECT_EQ(link.ReplyText.size(), kReplyTextLimit);
    EXPECT_LE(sink.lists[LinkList::RSListBox].size(), 500);
}

TEST_F(ReplyParser, BiosAndProgramTests) {
    struct Case {
        uint8_t pending;
        Bytes reply;
        const char* status;
        bool loadEvent;
    };
    // Pending 2 checks the BIOS reply by its second byte. Pending 3 needs the two program bytes in
    // this order, and only then sets the load event and adds a PSListBox2 line.
    const Case cases[] = {
        {2, {0x16, '!'}, "Bios OK.", false},
        {2, {0x16, '?'}, "Bios Bad.", false},
        {3, {0x14, 0x1E}, "Program OK.", true},
        {3, {0x1E, 0x14}, "Program Bad.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        link.PendingReply = c.pending;
        link.ReplyText.clear();
        programLoad.reset();
        sink = RecordingSink();
        feed(c.reply);
        EXPECT_EQ(sink.status, QStringList{c.status});
        EXPECT_EQ(programLoad.isSet(), c.loadEvent);
        EXPECT_EQ(sink.lists[LinkList::PSListBox2].size(), c.loadEvent ? 1 : 0);
        EXPECT_EQ(link.PendingReply, 0);
        EXPECT_TRUE(link.ReplyText.isEmpty());
    }
}

TEST_F(ReplyParser, ReplyTraceAndLoadedOverSerial) {
    link.PendingReply = 5;
    // Pending 5 takes a 'c' as the program loaded over the serial link. The trace line shows 'c'
    // as 99, its code.
    feed(Bytes{'c'});
    EXPECT_EQ(sink.status, QStringList{QString::fromUtf8("Program załadowany po RS")});
    EXPECT_EQ(link.PendingReply, 0);
    EXPECT_EQ(sink.lists[LinkList::RSListBox], QStringList{"99    c"});
    // No frame parsing meanwhile.
    feed(encodeFrame(FrameSpec::ready(3)));
    EXPECT_TRUE(fifo.Empty());
}

TEST_F(ReplyParser, StartUpTextBecomesLinesUntil226Characters) {
    session.TextLineMode = true;
    link.ReceiveState = 0;
    // CR LF ends each line. These ten bytes, line ends included, count toward the 226-character
    // limit.
    feed(Bytes{'B', 'I', 'O', 'S', '\r', '\n', 'v', '1', '\r', '\n'});
    EXPECT_EQ(sink.lists[LinkList::PSListBox2], (QStringList{"BIOS", "v1"}));
    EXPECT_TRUE(session.TextLineMode);
    // 10+215 gives the 225 characters of the existing comment.
    feed(Bytes(215, 'x'));  // 225 characters so far
    EXPECT_TRUE(session.TextLineMode);
    feed(Bytes{'y'});
    // The 226th character ends text-line mode and sends the unfinished line out as a third line.
    EXPECT_FALSE(session.TextLineMode);
    EXPECT_EQ(sink.lists[LinkList::PSListBox2].size(), 3);
    EXPECT_EQ(sink.lists[LinkList::PSListBox2].last(), QString(215, 'x') + "y");
    EXPECT_TRUE(link.ReplyText.isEmpty());
}

// ---- FFT sample blocks ----

class FftParser : public FrameParser {
protected:
    // Turns on FFT transfer with no samples stored, so bytes are read as FFT blocks.
    void SetUp() override {
        FrameParser::SetUp();
        session.FftTransfer = true;
        link.FftByteCount = 0;
    }
};

TEST_F(FftParser, BlocksFillTheSamplesUntil8192) {
    // One block carries eight signed 16-bit samples.
    feed(encodeFftBlock({1, -1, 256, -32768, 32767, 0, 2, 3}));
    EXPECT_EQ(std::vector<int32_t>(sink.fftSamples.begin(), sink.fftSamples.begin() + 8),
              (std::vector<int32_t>{1, -1, 256, -32768, 32767, 0, 2, 3}));
    // FftByteCount counts samples, eight per block here, not bytes.
    EXPECT_EQ(link.FftByteCount.load(), 8);
    EXPECT_EQ(sink.lastGauge, 7);
    EXPECT_EQ(link.LinkWatchdogTicks, 0);

    // A block marked with the flag set only beeps and stores nothing.
    feed(encodeFftBlock({9, 9, 9, 9, 9, 9, 9, 9}, true));
    EXPECT_EQ(sink.beeps, 1);
    EXPECT_EQ(link.FftByteCount.load(), 8);

    Bytes rest;
    // 1023 more blocks of eight give 8+8184=8192 samples. The last block's value, 1023, fills
    // index 8191.
    for (int i = 1; i < 1024; ++i) {
        const auto v = static_cast<int16_t>(i);
        const Bytes b = encodeFftBlock({v, v, v, v, v, v, v, v});
        rest.insert(rest.end(), b.begin(), b.end());
    }
    feed(rest);
    EXPECT_EQ(link.FftByteCount.load(), 8192);
    EXPECT_EQ(sink.fftSamples[8191], 1023);
    EXPECT_EQ(sink.fftDone, 1);
    // Reaching 8192 reports the transfer done once and clears FftTransfer.
    EXPECT_FALSE(session.FftTransfer.load());
}

TEST_F(FftParser, NoSampleBeyond8192) {
    link.FftByteCount = 8188;
    // From 8188, only 1 to 4 fit, at 8188 to 8191, so index 8191 holds 4.
    feed(encodeFftBlock({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(link.FftByteCount.load(), 8192);
    EXPECT_EQ(sink.fftSamples[8191], 4);
    EXPECT_EQ(sink.fftDone, 1);
    // Even with the transfer flag forced on, a 1025th block stores nothing.
    session.FftTransfer = true;
    feed(encodeFftBlock({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(link.FftByteCount.load(), 8192);
    // Without a buffer the samples are counted and discarded.
    sink.withFftBuffer = false;
    link.FftByteCount = 0;
    feed(encodeFftBlock({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(link.FftByteCount.load(), 8);
}
