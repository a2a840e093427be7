/*
 * Implements the serial port component on top of a pluggable backend. Connect opens the device,
 * applies the line settings and starts a timer whose Poll reads into a fixed receive buffer and
 * passes the bytes to the receive handler, while SendData writes from any thread in chunks limited
 * by the free space of the output queue. One mutex guards the backend and the settings, and the
 * user handlers run outside it. A failed read closes the descriptor, marks the line failed and
 * stops polling until the next Connect. A line setter re-applies the settings at once while the
 * port is open.
 */
#include "instrument/ComDrv32.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/Sync.h"

// Indexed by TComPortBaudRate ordinal: br110 is 0 and br115200 is 12, so br9600 (6) gives 9600.
const std::array<int, 13> ComPortBaudTable = {110,   300,   600,   1200,  2400,  4800,  9600,
                                              14400, 19200, 38400, 56000, 57600, 115200};

LinkClock LinkClock::system() {
    return {[] { return platform::tickCount(); },
            [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }};
}

void UseHeadPortOptions(TCommPortDriver& port) {
    port.SetComPortInBufSize(4096);
    port.SetEnableDTROnOpen(false);
}

// receiveBuffer_ is sized from inBufSize_ (2048 by default), which is declared before it; a null
// backend falls back to the tty backend.
TCommPortDriver::TCommPortDriver(QObject* parent, std::unique_ptr<platform::SerialBackend> backend)
    : QObject(parent),
      backend_(backend ? std::move(backend) : platform::makeTtyBackend()),
      receiveBuffer_(inBufSize_),
      clock_(LinkClock::system()) {
    // A precise timer keeps the polling period close to pollingDelay_.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, this, &TCommPortDriver::Poll);
}

// Disconnect closes the port and stops polling; on a closed port it returns at once.
TCommPortDriver::~TCommPortDriver() {
    Disconnect();
}

void TCommPortDriver::SetClock(LinkClock clock) {
    std::lock_guard<std::mutex> lock(m_);
    clock_ = std::move(clock);
}

std::string TCommPortDriver::DeviceName() const {
    // comPort_ counts from zero (pnCOM1 is 0) and the device numbers from one, so pnCOM1 asks for
    // device 1.
    return platform::comPortDevice(static_cast<int>(comPort_) + 1);
}

std::string TCommPortDriver::LastError() const {
    std::lock_guard<std::mutex> lock(m_);
    return lastError_;
}

bool TCommPortDriver::Connected() const {
    std::lock_guard<std::mutex> lock(m_);
    return backend_->isOpen();
}

bool TCommPortDriver::Connect() {
    {
        std::lock_guard<std::mutex> lock(m_);
        // An already open port returns true without re-applying the settings or restarting
        // polling.
        if (backend_->isOpen()) return true;
        if (!backend_->open(DeviceName())) {
            lastError_ = backend_->lastError();
            return false;
        }
        // Clearing the failure mark lets Poll read again after an earlier lost line.
        lineFailed_ = false;
        dtrRaised_ = true;  // what the system's open does to the line
        applySettingsLocked();
    }
    startTimer();
    return true;
}

void TCommPortDriver::Disconnect() {
    {
        std::lock_guard<std::mutex> lock(m_);
        if (!backend_->isOpen()) return;
        backend_->close();
        dtrRaised_ = false;
    }
    stopTimer();
}

// The timer belongs to the thread that made the component (the user-interface thread); a
// worker that connects or disconnects has the change queued there.
void TCommPortDriver::startTimer() {
    // The period is captured now, so a queued start uses the value from the time of this call.
    const int period = pollingDelay_;
    if (QThread::currentThread() == timer_.thread()) {
        timer_.start(period);
    } else {
        // The queued start checks Connected when it runs, so a Disconnect that arrives in between
        // leaves the timer stopped.
        QMetaObject::invokeMethod(&timer_, [this, period] { if (Connected()) timer_.start(period); },
                                  Qt::QueuedConnection);
    }
}

void TCommPortDriver::stopTimer() {
    if (QThread::currentThread() == timer_.thread()) {
        timer_.stop();
    } else {
        // Likewise, a queued stop is skipped if a Connect has reopened the port in the meantime.
        QMetaObject::invokeMethod(&timer_, [this] { if (!Connected()) timer_.stop(); },
                                  Qt::QueuedConnection);
    }
}

// Needs m_ held and the port open; Connect and the line setters call it.
void TCommPortDriver::applySettingsLocked() {
    platform::SerialLineSettings s;
    // speed_ must be a TComPortBaudRate ordinal from 0 to 12 to index the table.
    s.baud = ComPortBaudTable[speed_];
    // The ordinal maps to the bit count: db5BITS (0) gives 5 and db8BITS (3) gives 8.
    s.dataBits = static_cast<int>(dataBits_) + 5;
    s.stopBits = static_cast<int>(stopBits_);
    s.parity = static_cast<int>(parity_);
    s.rtsCts = hw_ == hhRTSCTS;
    s.xonXoff = sw_ == shXONXOFF;
    // The XON limit is a quarter of the input queue, so 4096 bytes give 1024.
    s.xonLimit = inBufSize_ / 4;
    s.xoffLimit = 1;
    // A failed apply only records the error; DTR, RTS and the purge still follow.
    if (!backend_->apply(s)) lastError_ = backend_->lastError();
    // DTR follows EnableDTROnOpen; RTS is held low unless the handshake drives it. A line
    // without modem lines (a pseudo-terminal) refuses both, which does no harm.
    dtrRaised_ = enableDtrOnOpen_;
    if (!backend_->setDtr(enableDtrOnOpen_)) lastError_ = backend_->lastError();
    if (!s.rtsCts && !backend_->setRts(false)) lastError_ = backend_->lastError();
    // Both queues are purged, so no bytes from before the settings change are read or sent.
    backend_->purge(true, true);
}

void TCommPortDriver::FlushBuffers(bool inBuffer, bool outBuffer) {
    std::lock_guard<std::mutex> lock(m_);
    if (backend_->isOpen()) backend_->purge(inBuffer, outBuffer);
}

// Returns -1 when closed or when the backend cannot report its queue. With outBufSize_ 2048 and
// 100 bytes queued it returns 1948.
int16_t TCommPortDriver::outFreeSpaceLocked() {
    if (!backend_->isOpen()) return -1;
    const int queued = backend_->outputQueued();
    if (queued < 0) return -1;
    return static_cast<int16_t>(std::clamp(static_cast<int>(outBufSize_) - queued, -32768, 32767));
}

int16_t TCommPortDriver::OutFreeSpace() {
    std::lock_guard<std::mutex> lock(m_);
    return outFreeSpaceLocked();
}

int32_t TCommPortDriver::SendData(const void* dataPtr, int32_t dataSize) {
    // Returns 0 for a null pointer, a non-positive size or a closed port.
    if (dataSize < 1 || !dataPtr || !Connected()) return 0;
    const auto* p = static_cast<const uint8_t*>(dataPtr);
    LinkClock clock;
    {
        std::lock_guard<std::mutex> lock(m_);
        // The clock is copied once under the lock, so a SetClock during a send does not change the
        // running loop.
        clock = clock_;
    }
    int32_t sent = 0;
    // since marks the last progress, so the time-out counts from the last write that moved bytes,
    // not from the start of the call.
    uint32_t since = clock.tick();
    while (sent < dataSize) {
        int16_t space;
        int written = 0;
        {
            std::lock_guard<std::mutex> lock(m_);
            space = outFreeSpaceLocked();
            if (space > 0) {
                // Each write is capped by the free space and by the bytes left. The lock is taken
                // per chunk, so Poll and other senders can run between chunks.
                written = backend_->write(p + sent, std::min<int32_t>(space, dataSize - sent));
                if (written < 0) lastError_ = backend_->lastError();
            }
        }
        // A closed port, a queue that cannot be told or is over-full, or a failed write will
        // not get better by waiting.
        if (space < 0 || written < 0) return -sent;
        if (written > 0) {
            sent += written;
            since = clock.tick();
            continue;
        }
        // With outputTimeout_ 4000, a queue that stays full for more than 4000 ms after the last
        // progress ends the call with -sent; the unsigned difference still holds across a tick
        // wrap.
        if (clock.tick() - since > outputTimeout_) return -sent;
        clock.sleepMs(1);
    }
    return sent;
}

bool TCommPortDriver::SendString(std::string_view text) {
    // True only if every byte went out; an empty text gives 0 == 0 and so true.
    return SendData(text.data(), static_cast<int32_t>(text.size())) == static_cast<int32_t>(text.size());
}

bool TCommPortDriver::ToggleDTR(bool on) {
    std::lock_guard<std::mutex> lock(m_);
    if (!backend_->isOpen()) return false;
    // The requested state is recorded even if the line refuses it, as DtrRaised reports.
    dtrRaised_ = on;
    if (backend_->setDtr(on)) return true;
    lastError_ = backend_->lastError();
    return false;
}

bool TCommPortDriver::ToggleRTS(bool on) {
    std::lock_guard<std::mutex> lock(m_);
    if (!backend_->isOpen()) return false;
    // The RTS state is not kept, so there is no RTS counterpart to DtrRaised.
    if (backend_->setRts(on)) return true;
    lastError_ = backend_->lastError();
    return false;
}

void TCommPortDriver::Poll() {
    int n;
    {
        std::lock_guard<std::mutex> lock(m_);
        // Nothing is read while closed, after a line failure, or with a zero-sized buffer.
        if (!backend_->isOpen() || lineFailed_ || receiveBuffer_.empty()) return;
        // At most one buffer's worth of bytes is read per tick; the rest waits for the next tick.
        n = backend_->read(receiveBuffer_.data(), static_cast<int>(receiveBuffer_.size()));
        if (n < 0) {
            // The device is gone: more reads would only fail again. The dead descriptor is
            // closed, so that the next Connect opens the device anew (a head plugged back in).
            lineFailed_ = true;
            lastError_ = backend_->lastError();
            backend_->close();
        }
    }
    // The timer stops and the handler runs after m_ is released, because a handler that calls back
    // into the driver would otherwise deadlock on the non-recursive mutex.
    if (n < 0) {
        stopTimer();
        if (onLineFailure_) onLineFailure_(this);
        return;
    }
    // The handler gets a pointer into receiveBuffer_, which the next read overwrites.
    if (n > 0 && onReceiveData_) onReceiveData_(this, receiveBuffer_.data(), n);
}

bool TCommPortDriver::DtrRaised() const {
    std::lock_guard<std::mutex> lock(m_);
    return backend_->isOpen() && dtrRaised_;
}

bool TCommPortDriver::LineFailed() const {
    std::lock_guard<std::mutex> lock(m_);
    return lineFailed_;
}

// Each setter stores the value and re-applies the settings at once on an open port; a closed port
// takes the value at its next Connect.
#define VKM30_LINE_SETTER(Name, Type, field)          \
    void TCommPortDriver::Set##Name(Type value) {     \
        std::lock_guard<std::mutex> lock(m_);         \
        field = value;                                \
        if (backend_->isOpen()) applySettingsLocked(); \
    }
VKM30_LINE_SETTER(ComPortSpeed, TComPortBaudRate, speed_)
VKM30_LINE_SETTER(ComPortDataBits, TComPortDataBits, dataBits_)
VKM30_LINE_SETTER(ComPortStopBits, TComPortStopBits, stopBits_)
VKM30_LINE_SETTER(ComPortParity, TComPortParity, parity_)
VKM30_LINE_SETTER(ComPortHwHandshaking, TComPortHwHandshaking, hw_)
VKM30_LINE_SETTER(ComPortSwHandshaking, TComPortSwHandshaking, sw_)
#undef VKM30_LINE_SETTER

void TCommPortDriver::SetComPort(TComPortNumber port) {
    std::lock_guard<std::mutex> lock(m_);
    // The port number changes only while closed; a value above pnCOM10 is ignored.
    if (!backend_->isOpen() && port <= pnCOM10) comPort_ = port;
}

void TCommPortDriver::SetComPortInBufSize(uint16_t size) {
    std::lock_guard<std::mutex> lock(m_);
    // Ignored while open; otherwise the buffer is replaced by a zero-filled one of the new size.
    if (backend_->isOpen()) return;
    inBufSize_ = size;
    receiveBuffer_.assign(size, 0);
}

void TCommPortDriver::SetComPortOutBufSize(uint16_t size) {
    std::lock_guard<std::mutex> lock(m_);
    // Takes effect at once, because only outFreeSpaceLocked reads it.
    outBufSize_ = size;
}

void TCommPortDriver::SetComPortPollingDelay(uint16_t ms) {
    // An unchanged period leaves the timer alone; a changed one restarts it only while connected.
    if (ms == pollingDelay_) return;
    const bool connected = Connected();
    if (connected) stopTimer();
    pollingDelay_ = ms;
    if (connected) startTimer();
}
