// The frame parser fed the same bytes whole and in pieces must end in the same state and tell
// the window the same things: a frame split over two reads is common on a real port.
//
// Input: byte 0 chooses the route (FFT block, reply, start-up text, frames) and the window's
// state, byte 1 the reply awaited and where an FFT transfer starts, byte 2 seeds the piece
// sizes; the rest is what the head sent.
#include <QString>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "instrument/KalibracjaFile.h"
#include "instrument/LinkPort.h"
#include "instrument/MemoryFifo.h"
#include "instrument/OdczytMeteo.h"
#include "instrument/SerialFrameParser.h"

namespace {

using instrument::LinkList;

// Plays the window's part for the parser: byte 0 of the input decides which views are open, line
// counts are kept per list, and each call the parser makes is appended to record, so two runs can
// be compared as text.
class RecordingSink : public instrument::SerialFrameSink {
public:
    RecordingSink(uint8_t config, const instrument::HeadLinkState& st)
        : config_(config), st_(st), samples_(kFftSampleCount, 0) {}

    // Bits 0x04 to 0x80 of byte 0 set the window's state; bits 0x01 and 0x02 of the same byte
    // choose the route in startState.
    bool ServicePageShown() override { return config_ & 0x04; }
    bool ServiceTraceOn() override { return config_ & 0x08; }
    bool ZeemanTestOn() override { return config_ & 0x10; }
    bool CalibrationFormOpen() override { return config_ & 0x20; }
    bool AlignmentViewOn() override { return config_ & 0x40; }

    int ListCount(LinkList list) override { return counts_[int(list)]; }
    void AddListLine(LinkList list, const QString& line) override {
        ++counts_[int(list)];
        log("add", int(list), line);
    }
    // The parser may only delete lines the list holds, and at least one at a time.
    void DeleteOldestLines(LinkList list, int n) override {
        FUZZ_CHECK(n > 0 && n <= counts_[int(list)]);
        counts_[int(list)] -= n;
        log("delete", int(list), QString::number(n));
    }
    // Logs HeadStatus as the number and HeadFlags as the text, both read at the moment of the
    // call.
    void ShowFlagBits() override { log("flags", st_.HeadStatus.load(), QString::number(st_.HeadFlags.load())); }
    void BlinkMeteoLabels() override { log("meteo", 0, {}); }
    void SetStatusText(const QString& text) override { log("status", 0, text); }
    void Beep() override { log("beep", 0, {}); }
    void EnableAlignment() override { log("align", 0, {}); }
    void ShowCalibrationOffsets(int32_t x, int32_t y) override { log("offsets", x, QString::number(y)); }
    void DrawAlignmentTarget(int32_t ax, int32_t ay, int32_t dx, int32_t dy, uint8_t px, uint8_t py) override {
        log("target", ax, QStringLiteral("%1 %2 %3 %4 %5").arg(ay).arg(dx).arg(dy).arg(px).arg(py));
    }
    void ShowXyValues(int32_t ax, int32_t ay, int32_t dx, int32_t dy, uint8_t px, uint8_t py) override {
        log("xy", ax, QStringLiteral("%1 %2 %3 %4 %5").arg(ay).arg(dx).arg(dy).arg(px).arg(py));
    }
    // Without bit 0x80 of byte 0 the parser gets a null sample buffer.
    int32_t* FftSampleBuffer() override { return (config_ & 0x80) ? samples_.data() : nullptr; }
    // Each gauge value must lie in 0..kFftSampleCount-1.
    void SetFftGauge(int32_t count) override {
        FUZZ_CHECK(count >= 0 && count < kFftSampleCount);
        log("gauge", count, {});
    }
    void FftTransferComplete() override { log("fftdone", 0, {}); }

    std::string record;
    const std::vector<int32_t>& samples() const { return samples_; }
    int count(LinkList list) const { return counts_[int(list)]; }

private:
    // Each entry is one line of the form "what n text".
    void log(const char* what, int n, const QString& text) {
        record += what;
        record += ' ';
        record += std::to_string(n);
        record += ' ';
        record += text.toStdString();
        record += '\n';
    }

    uint8_t config_;
    const instrument::HeadLinkState& st_;  // the link state the parser writes
    // One counter for each of the three lists, indexed by LinkList.
    int counts_[3] = {0, 0, 0};
    std::vector<int32_t> samples_;
};

// Everything the parser can leave behind, as text.
std::string snapshot(RecordingSink& sink, TMemoryFifo& fifo, const instrument::ReadingSession& session,
                     const instrument::HeadLinkState& st) {
    // The call record comes first, then the link state and session fields, the reply text closed
    // by "|", the FIFO contents and the FFT samples; reading the FIFO empties it, so a snapshot is
    // taken once per run.
    std::string s = sink.record;
    auto add = [&s](long long v) { s += std::to_string(v) + ','; };
    add(st.ReceiveState.load()); add(st.HeadStatus.load()); add(st.HeadFlags.load());
    add(st.SerialSignalLevel.load()); add(st.AlignX.load()); add(st.AlignY.load());
    add(session.DetectorX.load()); add(session.DetectorY.load()); add(st.DetectorPowerX.load()); add(st.DetectorPowerY.load());
    add(st.ProbeAnswered.load()); add(st.FftByteCount.load()); add(session.FftTransfer.load());
    add(st.SkipSamples.load()); add(st.SkippedSamples.load()); add(session.TextLineMode); add(st.PendingReply);
    for (uint16_t w : st.LoadMeteoRaw()) add(w);
    s += st.ReplyText.toStdString() + '|';
    while (!fifo.Empty()) add(fifo.Get());
    for (int32_t v : sink.samples()) add(v);
    return s;
}

void startState(const uint8_t* head, instrument::ReadingSession& session, instrument::HeadLinkState& st) {
    // Route 0 starts inside an FFT transfer, routes 1 and 2 with reading and the signal monitor
    // stopped, route 2 also in text line mode with the receive state reset, and route 3 keeps the
    // defaults.
    const int route = head[0] & 0x03;
    session.FftTransfer = route == 0;
    session.ReadingStopped = route == 1 || route == 2;
    session.SignalMonitorStopped = route == 1 || route == 2;
    session.TextLineMode = route == 2;
    if (route == 2) st.ReceiveState = 0;
    // One of six awaited replies, 0 to 5.
    st.PendingReply = head[1] % 6;
    st.ReplyText.clear();
    // FFT transfers may start anywhere, also right before the end of the buffer.
    st.FftByteCount = kFftSampleCount - 1 - (head[1] >> 3) * 260;
    // The top bit of byte 1 sets the skip flag and, through the shift above, also moves the start
    // by 16 * 260 samples.
    st.SkipSamples = (head[1] & 0x80) != 0;
}

std::string run(const uint8_t* head, const uint8_t* body, size_t size, bool split) {
    instrument::ReadingSession session;
    instrument::HeadLinkState st;  // what the parser writes
    startState(head, session, st);
    TMemoryFifo fifo;
    // The sink reads byte 0 for the window state and st when it logs the flags.
    RecordingSink sink(head[0], st);
    const TCalibrationData calibration;  // no detector offsets
    instrument::LinkEvents events;
    instrument::SerialFrameParser parser(&fifo, &sink, session, calibration, events, st);
    if (!split) {
        parser.feed(body, static_cast<int>(size));
    } else {
        // Or-ing in 1 keeps the seed nonzero; each step of the linear congruential generator then
        // picks a piece of 1 to 19 bytes, cut short at the end of the body.
        uint32_t r = head[2] | 1u;
        for (size_t at = 0; at < size;) {
            r = r * 1103515245u + 12345u;
            const size_t n = std::min<size_t>(size - at, 1 + (r >> 16) % 19);
            parser.feed(body + at, static_cast<int>(n));
            at += n;
        }
    }
    // Whatever the input, the lists must stay within their line limits, the reply text within
    // kReplyTextLimit and the FFT byte count within the buffer.
    FUZZ_CHECK(sink.count(LinkList::PSListBox1) <= 15);
    FUZZ_CHECK(sink.count(LinkList::RSListBox) <= 500);
    FUZZ_CHECK(sink.count(LinkList::PSListBox2) <= 500);
    FUZZ_CHECK(st.ReplyText.size() <= kReplyTextLimit);
    FUZZ_CHECK(st.FftByteCount.load() >= 0 && st.FftByteCount.load() <= kFftSampleCount);
    return snapshot(sink, fifo, session, st);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs shorter than the three header bytes have nothing to run; those over 64 KiB are
    // skipped.
    if (size < 3 || size > 1 << 16) return 0;
    const std::string whole = run(data, data + 3, size - 3, false);
    const std::string pieces = run(data, data + 3, size - 3, true);
    // Both runs start from the same header, so any difference comes only from where the body was
    // cut.
    FUZZ_CHECK(whole == pieces);
    return 0;
}
