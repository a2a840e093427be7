// The main window's link to the head: the serial port component, the frame parser fed from
// it, the raw-count queue, the card's ports, and what the link layer shows on the window.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <string>
#include <utility>

#include "app/shell/Unit_glowny_link.h"
#include "app/shell/Unit_glowny_service.h"
#include "app/pages/MainMenuPage.h"
#include "app/shell/LinkThreads.h"
#include "app/pages/ServicePage.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/RadioGroup.h"
#include "instrument/ComDrv32.h"
#include "instrument/LinkPort.h"
#include "instrument/LinkWatchdog.h"
#include "app/dialogs/Unit_Komunikaty.h"
#include "instrument/MemoryFifo.h"
#include "instrument/SerialFrameParser.h"
#include "platform/CardPorts.h"
#include "app/pages/LiveReadoutPageRequests.h"
#include "app/pages/VibrationPageRequests.h"
#include "instrument/UOdczytB.h"

namespace {

// What the command layer shows: the busy message and the status texts.
class WindowLinkSink final : public instrument::LinkSink {
public:
    explicit WindowLinkSink(TMainForm& f) : f_(f) {}
    void SetCommandReadyColour(uint32_t colour) override { f_.Service().SetCommandReadyColour(colour); }
    // Only stops the timer. SetWatchdogEnabled(true) later restarts the count from the beginning.
    void StopLinkWatchdog() override { f_.Link().SetWatchdogEnabled(false); }
    void SetStatusText(const QString& text) override { f_.Link().SetStatusText(text); }
    void ShowMessage(const QString& text) override { ::ShowMessage(text); }

private:
    TMainForm& f_;
};

// What the serial frame parser asks and shows.
class WindowFrameSink final : public instrument::SerialFrameSink {
public:
    explicit WindowFrameSink(TMainForm& f) : f_(f) {}
    // Each question is answered from the window's state at the moment the parser asks.
    bool ServicePageShown() override { return f_.ShownPage() == MainPage::Serwis; }
    bool ServiceTraceOn() override { return f_.Service().TraceOn(); }
    bool ZeemanTestOn() override { return f_.Service().ZeemanTestOn(); }
    void ShowFlagBits() override { f_.Service().ShowFlagBits(); }
    void BlinkMeteoLabels() override { f_.Service().BlinkMeteoLabels(); }
    void ShowCalibrationOffsets(int32_t x, int32_t y) override { f_.ServicePanel().ShowCalibrationOffsets(x, y); }
    void ShowXyValues(int32_t ax, int32_t ay, int32_t dx, int32_t dy, uint8_t px, uint8_t py) override {
        f_.Service().ShowXyValues(ax, ay, dx, dy, px, py);
    }
    bool CalibrationFormOpen() override { return f_.ServicePanel().CalibrationFormReading(); }
    bool AlignmentViewOn() override { return f_.Readout().AlignmentChecked(); }
    int ListCount(instrument::LinkList list) override { return f_.Service().ListCount(list); }
    void AddListLine(instrument::LinkList list, const QString& line) override {
        f_.Service().AddListLine(list, line);
    }
    void DeleteOldestLines(instrument::LinkList list, int n) override { f_.Service().DeleteOldestLines(list, n); }
    void SetStatusText(const QString& text) override { f_.Link().SetStatusText(text); }
    void Beep() override { QApplication::beep(); }
    void EnableAlignment() override {
        f_.Readout().EnableAlignment();
        f_.Service().TickSystemXY();
    }
    void DrawAlignmentTarget(int32_t ax, int32_t ay, int32_t dx, int32_t dy, uint8_t px, uint8_t py) override {
        f_.DrawAlignmentTarget(ax, ay, dx, dy, px, py);
    }
    // The samples go into FftAnalysis's transfer buffer. The parser reports progress by count,
    // then the end of the transfer.
    int32_t* FftSampleBuffer() override { return f_.FftAnalysis().FftTransferBuffer(); }
    void SetFftGauge(int32_t count) override { f_.FftAnalysis().FftTransferProgress(count); }
    void FftTransferComplete() override { f_.FftAnalysis().FftTransferEnded(); }

private:
    TMainForm& f_;
};

}  // namespace

TMainForm::LinkParts::LinkParts(TMainForm& f) : f_(f) {
    // The port and the timer are children of the window, so Qt deletes them with it. The
    // unique_ptr members are freed when LinkParts is.
    port_ = new TCommPortDriver(&f);
    port_->setObjectName("CommPortDriver1");
    UseHeadPortOptions(*port_);
    port_->SetOnReceiveData([this](TCommPortDriver*, const uint8_t* data, int32_t size) {
        // Bytes arriving before CreateObjects or after FreeObjects have no parser and are dropped.
        if (frameParser_) frameParser_->feed(data, size);
    });
    port_->SetOnLineFailure([this](TCommPortDriver*) { LinkLost(); });
    watchdog_ = new QTimer(&f);
    watchdog_->setObjectName(QStringLiteral("PSTimer2"));
    watchdog_->setInterval(instrument::LinkWatchdog::kPeriodMs);
    QObject::connect(watchdog_, &QTimer::timeout, &f, [this] { PSTimer2Timer(); });
    linkSink_ = std::make_unique<WindowLinkSink>(f);
    frameSink_ = std::make_unique<WindowFrameSink>(f);
    // No link kind and no card until the settings choose one through ChooseInterface.
    Configure(instrument::LinkKind::None, nullptr);
}

TMainForm::LinkParts::~LinkParts() = default;

// Returns the port used so far, so a test can put it back with a second call.
TCommPortDriver* TMainForm::LinkParts::UsePort(TCommPortDriver* port) { return std::exchange(port_, port); }

void TMainForm::LinkParts::CreateObjects() {
    fifo_ = std::make_unique<TMemoryFifo>();
    // The queue is made first, because the parser is handed its pointer. FreeObjects destroys the
    // parser before the queue, so the parser never outlives it.
    frameParser_ = std::make_unique<instrument::SerialFrameParser>(fifo_.get(), frameSink_.get(), f_.Threads().Session(),
                                                                   f_.Document().Calibration, f_.Threads().Events(), f_.Threads().LinkState());
}

void TMainForm::LinkParts::FreeObjects() {
    frameParser_.reset();
    fifo_.reset();
}

void TMainForm::LinkParts::SetWatchdogEnabled(bool on) {
    if (on) {
        // The count is reset before the timer starts, so ticks left from an earlier run do not
        // count.
        instrument::LinkWatchdog::Restart(f_.Threads().LinkState());
        watchdog_->start();
    } else {
        watchdog_->stop();
    }
}

bool TMainForm::LinkParts::WatchdogRunning() const { return watchdog_->isActive(); }

void TMainForm::LinkParts::PSTimer2Timer() {
    // Tick answers true only when the count has run out. Only then is the link reported lost.
    if (!instrument::LinkWatchdog::Tick(f_.Threads().LinkState())) return;
    LinkLost();
}

void TMainForm::LinkParts::LinkLost() {
    // The timer stops first, so no further tick reports the loss again while this one is handled.
    watchdog_->stop();
    // A hung-up port has closed itself: the service page offers to connect again.
    if (port_->LineFailed() && !port_->Connected()) DisconnectPort();
    // A running reading ends here, and its end shows the window. No message box is added.
    if (instrument::EndReadingForLostLink(f_.Threads().Session(), f_.Threads().Events())) return;  // the reading's end shows the window
    // The QPointer becomes null when the box closes and deletes itself (WA_DeleteOnClose). A later
    // loss can then open a new box, but never two at once.
    if (linkLostBox_) return;
    // Not modal: a dead port must not hold up the window or a worker's hand-off.
    linkLostBox_ = new QMessageBox(QMessageBox::Critical, f_.windowTitle(), Msg("stConnectionError"),
                                   QMessageBox::Ok, &f_);
    linkLostBox_->setObjectName(QStringLiteral("LinkLostMessage"));
    linkLostBox_->setAttribute(Qt::WA_DeleteOnClose);
    linkLostBox_->open();
}

void TMainForm::LinkParts::ChooseInterface(uint8_t mode) {
    InterfaceMode = mode;
    Configure();
}

void TMainForm::LinkParts::Configure() {
    // The card's ports are opened only when the card is the chosen link; without them sending
    // takes the interface-error path at once.
    const auto kind = InterfaceMode <= 1 ? instrument::LinkKind(InterfaceMode) : instrument::LinkKind::None;
    // The card's ports are opened only once and then kept. When opening fails, the card link is
    // configured with a null card.
    if (kind == instrument::LinkKind::Card && !cardPorts_) {
        std::string cause;
        cardPorts_ = platform::openHardwareCardPorts(&cause);
        if (!cardPorts_) ReportCardPortsMissing(QString::fromStdString(cause));
    }
    Configure(kind, cardPorts_.get());
}

void TMainForm::LinkParts::ReportCardPortsMissing(const QString& cause) {
    // The state lines name the cause and the remedy each time; the message comes once a run.
    cardPortsError_ = cause.isEmpty() ? QStringLiteral("?") : cause;
    const QString text = app::CardPortsMissingText(cardPortsError_);
    SetStatusText(text);
    if (f_.MenuView) f_.MenuView->ShowLinkState();
    // The status text and link state are refreshed on every call. The message comes only on the
    // first.
    if (cardPortsMessageShown_) return;
    cardPortsMessageShown_ = true;
    f_.startupMessages_.Show(text, TMsgDlgType::mtError);
}

void TMainForm::LinkParts::Configure(instrument::LinkKind kind, platform::CardPorts* card) {
    // A working card clears the earlier error text.
    if (card) cardPortsError_.clear();
    headPort_.Configure({kind, port_, card, linkSink_.get(), LinkClock::system(), &f_.Threads().LinkState()});
}

void TMainForm::LinkParts::Release() { headPort_.Release(); }

void TMainForm::LinkParts::SetStatusText(const QString& text) { f_.Service().ShowStatusText(text); }

void TMainForm::LinkParts::SendHeadCommand(uint8_t byte) { headPort_.SendCommandByte(byte); }

bool TMainForm::LinkParts::CommandsReachNothing() const {
    // True only for a chosen serial link whose port is missing or closed; the card link never
    // answers true.
    return headPort_.SerialChosen() && !(port_ && port_->Connected());
}

void TMainForm::LinkParts::ApplyComPortSetting() {
    const int i = f_.Service().ChosenPort();
    // An index outside 0..pnCOM10 leaves the port unchanged.
    if (i < 0 || i > int(pnCOM10)) return;
    const bool wasOpen = port_->Connected();
    // The port is closed around the change and reopened only if it was open before.
    if (wasOpen) port_->Disconnect();
    port_->SetComPort(TComPortNumber(i));
    if (wasOpen) port_->Connect();
}

void TMainForm::LinkParts::OpenSerialLink() {
    // The speed is clamped to br115200. The service panel receives the stored index unclamped.
    port_->SetComPortSpeed(TComPortBaudRate(std::min<int>(f_.Settings().BaudRateIndex, br115200)));
    f_.Service().ShowLinkSpeed(f_.Settings().BaudRateIndex);
    ConnectPort();
}

void TMainForm::LinkParts::ConnectPort() {
    ApplyComPortSetting();
    // An already open port is not opened again. RTS is raised only after a successful open.
    if (port_->Connected() || port_->Connect()) {
        f_.Service().ShowPortOpen(true);
        SetStatusText(QStringLiteral("Połączony"));
        port_->ToggleRTS(true);
    } else {
        QApplication::beep();
        SetStatusText(QStringLiteral("Błąd nr 004. Niemożliwe połączenie. Sprawdź ustawienia portu!"));
        f_.startupMessages_.Show(Msg("stNieMoznaOtworzyc"), TMsgDlgType::mtError);
    }
}

bool TMainForm::LinkParts::ReopenFailedLink() {
    // Nothing is done for the card, for a line that has not failed, or for a port already open
    // again.
    if (!headPort_.SerialChosen() || !port_->LineFailed() || port_->Connected()) return true;
    ConnectPort();
    return port_->Connected();
}

void TMainForm::LinkParts::DisconnectPort() {
    SetStatusText(QStringLiteral("Rozłączony"));
    port_->Disconnect();
    f_.Service().ShowPortOpen(false);
}

void TMainForm::LinkParts::CloseSerialLink() {
    if (port_->Connected()) DisconnectPort();
}

// Whether the link is open is judged by the service panel's disconnect offer, not by the port.
bool TMainForm::LinkParts::SerialLinkOpen() const { return f_.ServiceView->DisconnectOffered(); }
