#pragma once
// The main window's link to the head: the serial port component, the watchdog of its frames,
// the frame parser fed from it, the raw-count queue and the card's ports; the link layer's and
// the frame parser's sinks show on the window (Unit_glowny_link.cpp).
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

#include "app/shell/Unit_glowny.h"
#include "instrument/LinkPort.h"

class QMessageBox;
class QTimer;
class TCommPortDriver;
class TMemoryFifo;
namespace instrument {
class SerialFrameParser;
class SerialFrameSink;
}  // namespace instrument
namespace platform {
class CardPorts;
}

class TMainForm::LinkParts {
public:
    // The port component and the watchdog as children of the window; no link until the settings
    // choose one (the card's ports are not to be tried for a serial link).
    explicit LinkParts(TMainForm& f);
    ~LinkParts();
    LinkParts(const LinkParts&) = delete;
    LinkParts& operator=(const LinkParts&) = delete;

    // The serial port component ("CommPortDriver1").
    TCommPortDriver& Port() { return *port_; }
    // A test's own port in place of the window's; the one used before comes back.
    TCommPortDriver* UsePort(TCommPortDriver* port);
    // The raw-count queue and the frame parser, made at FormCreate and freed at FormDestroy; the
    // queue is null outside that time.
    void CreateObjects();
    void FreeObjects();
    TMemoryFifo* Fifo() { return fifo_.get(); }
    // The link to the head: the one the window's threads, runs, pages and dialogs are handed.
    // It lives as long as the window, after the threads that use it have ended.
    instrument::LinkPort& HeadPort() { return headPort_; }
    // The link forgets this window's port, sink and link state (the window is going; the link
    // state goes with the threads' owner).
    void Release();

    // Sends one command byte to the interface (card or serial link).
    void SendHeadCommand(uint8_t byte);
    // The serial link is chosen but its port is not open (as at the start, before the port is
    // opened): a command byte would reach nothing and only hold the caller up for its pause.
    bool CommandsReachNothing() const;
    // Opens the serial link at BaudRateIndex as the connect button does; closes it.
    void OpenSerialLink();
    void CloseSerialLink();
    // The link is open (the service panel offers the disconnect).
    bool SerialLinkOpen() const;
    // The connect and disconnect buttons' routines: the port chosen on the service panel
    // opened (the panel and the link text say how it went), and closed.
    void ConnectPort();
    void DisconnectPort();
    // The port component takes the port chosen on the service panel (reopened when open).
    void ApplyComPortSetting();
    // A serial line that hung up was closed: the port opens again as the connect button opens
    // it (the message says so when it cannot). True when the link is usable as far as the port
    // goes: the card, a line that has not failed, or a port open again.
    bool ReopenFailedLink();

    // The serial link's watchdog ("PSTimer2", 200 ms; every frame restarts its count): three
    // ticks without a frame report the link lost.
    void SetWatchdogEnabled(bool on);
    bool WatchdogRunning() const;
    void PSTimer2Timer();
    // The head is gone (the port failed or hung up, or the watchdog ran out): a running reading
    // ends with StopReason 7 and the link status window shows why; without a reading an error
    // message says so. Reported once until the watchdog is started again.
    void LinkLost();

    // Which link the head is on: 0 the measuring card, 1 the serial link (the stored choice or
    // the service panel's). Configure chooses the link it names.
    uint8_t InterfaceMode = 0;
    // The interface chosen (the stored setting at load, the service panel later) and the link
    // it names chosen.
    void ChooseInterface(uint8_t mode);
    bool CardInterfaceChosen() const { return InterfaceMode == 0; }
    // Chooses the link by InterfaceMode over the port component, the card's ports (card link) and
    // the sink; every part of the program then asks the link which it is.
    void Configure();
    // The same with this link and card (a simulated card in tests).
    void Configure(instrument::LinkKind kind, platform::CardPorts* card);
    void SetStatusText(const QString& text);
    // The card's I/O ports could not be opened (no raw port rights): the link state lines say
    // why and what to do, and a message says it once a run. The cause stays for the state line.
    void ReportCardPortsMissing(const QString& cause);
    const QString& CardPortsError() const { return cardPortsError_; }
    bool CardPortsMessageShown() const { return cardPortsMessageShown_; }

private:
    TMainForm& f_;
    instrument::LinkPort headPort_;
    TCommPortDriver* port_ = nullptr;
    QTimer* watchdog_ = nullptr;
    std::unique_ptr<TMemoryFifo> fifo_;
    std::unique_ptr<instrument::SerialFrameParser> frameParser_;
    std::unique_ptr<instrument::LinkSink> linkSink_;
    std::unique_ptr<instrument::SerialFrameSink> frameSink_;
    std::unique_ptr<platform::CardPorts> cardPorts_;
    QPointer<QMessageBox> linkLostBox_;  // the message without a reading, while it is open
    QString cardPortsError_;
    bool cardPortsMessageShown_ = false;
};
