/*
 * Implements the link status window and the default link calls of its sink. KoniecPrzerwaniaOdczyt
 * handles the end of a reading thread: it asks DecideStop what to do, then may stop the motor,
 * restart the run page, show the window with texts and the beam-lost timer, or resume slow
 * transmission. "&Pomiar" reopens the line and goes through RestartAfterStop, which either waits
 * for the laser or restarts counting and a new reading thread. "&Główne Menu", Escape and the
 * close box all return to the main menu. Showing the window disables the main window's contents
 * and hiding it re-enables them.
 */
#include "app/dialogs/Unit_Komunikaty.h"
#include "app/rules/MainMenuCommands.h"

#include "foundations/ProgramMessages.h"
#include "instrument/HeadProtocol.h"
#include "instrument/LinkPort.h"
#include "instrument/OdczytSygnaluPomiarowego.h"
#include "instrument/RawConversion.h"

#include <QCloseEvent>
#include <QColor>
#include <QPalette>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <thread>

// These defaults forward to HeadPort or LinkState, so a sink only has to supply the port.
void IKomunikatySink::SendCommandByte(uint8_t b) { HeadPort().SendCommandByte(b); }
std::recursive_mutex& IKomunikatySink::SendLock() { return HeadPort().SendLock(); }
bool IKomunikatySink::MeasureLevelLost() { return HeadPort().MeasureLevelLost(); }
void IKomunikatySink::SetHeadFlags(uint8_t flags) { LinkState().HeadFlags = flags; }
uint8_t IKomunikatySink::ReadCardDataPort() { return HeadPort().ReadCardData(); }
std::shared_ptr<instrument::HeadLink> IKomunikatySink::Link() const { return HeadPort().Head(); }
bool IKomunikatySink::SerialLink() const { return HeadPort().SerialChosen(); }
// Blocks the calling thread; KoniecPrzerwaniaOdczyt calls it on the user-interface thread.
void IKomunikatySink::Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The window keeps only a pointer, so the sink must outlive its use here.
void TKomunikaty::SetSink(IKomunikatySink& sink) { sink_ = &sink; }

TKomunikaty::TKomunikaty(IKomunikatySink& sink, QWidget* parent) : TSSForm(parent), sink_(&sink) {
    setObjectName("Komunikaty");
    setWindowTitle(QString::fromUtf8("Błąd ! ! !"));
    setProperty("HelpContext", 126);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setStyleSheet("color: red; font-weight: bold;");
    Label1->setAlignment(Qt::AlignCenter);
    Label3 = new QLabel(this);
    Label3->setObjectName("Label3");
    Label3->setAlignment(Qt::AlignCenter);
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setTextVisible(false);
    Button1 = new QPushButton(QString::fromUtf8("&Pomiar"), this);
    Button1->setObjectName("Button1");
    // Keys typed on "&Pomiar" feed the service key sequence through eventFilter.
    Button1->installEventFilter(this);
    Button2 = new QPushButton(QString::fromUtf8("&Główne Menu"), this);
    Button2->setObjectName("Button2");
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // At 300 ms per tick, five lost ticks change the text after about 1.5 s.
    Timer1->setInterval(300);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label3);
    layout->addWidget(Gauge1);
    layout->addLayout(buttons);

    connect(Button1, &QPushButton::clicked, this, &TKomunikaty::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TKomunikaty::Button2Click);
    connect(Timer1, &QTimer::timeout, this, &TKomunikaty::Timer1Timer);
    FinishCreate();
}

void TKomunikaty::CopyGaugeRange(int minimum, int maximum) { Gauge1->setRange(minimum, maximum); }

void TKomunikaty::setTexts(const QString& label1Key, const QString& label3Key) {
    // An empty key clears the label instead of looking up a message.
    Label1->setText(label1Key.isEmpty() ? QString() : Msg(label1Key));
    Label3->setText(label3Key.isEmpty() ? QString() : Msg(label3Key));
}

void TKomunikaty::restartMonitorIfStopped() {
    // The stopped flag is cleared before starting, as StartSignalMonitor expects.
    if (sink_->Session().SignalMonitorStopped.load()) {
        sink_->Session().SignalMonitorStopped = false;
        sink_->StartSignalMonitor();
    }
}

void TKomunikaty::KoniecPrzerwaniaOdczyt(uint64_t generation) {
    // A stale generation means a newer reading thread already exists, so the old end is ignored.
    if (generation != sink_->Session().ReadingThreadGeneration.load()) return;
    const std::shared_ptr<instrument::HeadLink> link = sink_->Link();
    // Marks the thread gone so RestartAfterStop creates a new one.
    sink_->Session().ReadingStopped = true;
    link->ResetInterfaceFifo(*sink_);
    const uint8_t mode = sink_->MeasurementMode();
    const StopDecision d =
        DecideStop(sink_->Session().StopReason.load(), mode, sink_->Session().MeasurementRunning.load(), sink_->ResolutionOffered());
    // Without HandleStop only the flag and the FIFO reset above take effect.
    if (!d.HandleStop) return;
    sink_->AddRecordingErrorRow();
    if (sink_->Session().MotorRunning.load()) {
        sink_->SendCommandByte(HeadCommand::MotorTurnOff);
        sink_->Session().MotorRunning = false;
    }
    // The run's own end steps, as "&Pomiar" takes them; the accepted points stay.
    if (d.EndRun) sink_->RestartMeasurementPage(mode);
    if (d.ShowWindow) {
        setTexts(d.Label1Key, d.Label3Key);
        if (d.StartBeamTimer) {
            // The lost count starts fresh each time the window opens with the timer.
            lostTicks_ = 0;
            Timer1->start();
        }
        // show triggers showEvent, which disables the main window.
        show();
        restartMonitorIfStopped();
    }
    if (d.SlowTransmissionSteps) {
        if (d.RestartVelocityReadout) {
            // Flags the monitor stopped before RestartAfterStop, so whichever path runs next
            // restarts a fresh monitor; RestartAfterStop also hides the window.
            instrument::head::ClearSlowTransmission(*sink_);
            sink_->Session().SignalMonitorStopped = true;
            RestartAfterStop();
        }
        restartMonitorIfStopped();
        link->ResetInterfaceFifo(*sink_);
        // The FIFO is reset and given 100 ms before the data error is cleared.
        sink_->Sleep(100);
        sink_->SendCommandByte(HeadCommand::ClearDataError);
    }
}

void TKomunikaty::Timer1Timer() {
    if (sink_->MeasureLevelLost()) {
        sink_->SendCommandByte(HeadCommand::LevelLostTick);
        // Saturates at 255 so the uint8_t count cannot wrap back below 5.
        if (lostTicks_ < 255) ++lostTicks_;
        if (lostTicks_ >= 5) setTexts("stIntZozju", "stSprawdzUO");
    } else {
        // Any tick with the level back resets the count and shows the interrupted-link texts.
        lostTicks_ = 0;
        setTexts("stPrzereWiaz", "stPowPomiar");
    }
}

void TKomunikaty::Button1Click() {
    // Without a line there is nothing to measure with: the window stays and says why it stopped.
    if (!sink_->ReopenFailedLink()) return;
    instrument::head::ResetFlagsToMeasureAgain(*sink_);
    sink_->SetHeadFlags(0);
    // Flags the monitor stopped so a laser wait in RestartAfterStop starts a new one.
    sink_->Session().SignalMonitorStopped = true;
    sink_->RestartMeasurementPage(sink_->MeasurementMode());
    RestartAfterStop();
    // The watchdog restarts only after the reading path is back up.
    sink_->Link()->StartWatchdog(*sink_);
}

void TKomunikaty::RestartAfterStop() {
    // HeadWasOff is set by UpdateKomunikatySignal when the level drops below its threshold.
    if (sink_->Session().HeadWasOff.load()) {
        sink_->Session().WaitingForLaser = true;
        sink_->ShowWaitingForLaser();
        restartMonitorIfStopped();
        sink_->Session().HeadWasOff = false;
    } else {
        sink_->RestartCounting();
        sink_->SendCommandByte(HeadCommand::StartFifo);
        if (sink_->Session().ReadingStopped.load()) {
            sink_->Session().ReadingStopped = false;
            // The generation is incremented before the call, e.g. 4 to 5, so the old thread's end
            // no longer matches in KoniecPrzerwaniaOdczyt.
            sink_->CreateReadingThread(++sink_->Session().ReadingThreadGeneration);
        }
    }
    // Hiding goes through hideEvent, which clears the stop reason, stops the timer and re-enables
    // the main window.
    hide();
}

void TKomunikaty::Button2Click() {
    sink_->ReturnToMainMenu(sink_->MeasurementMode());
    hide();
}

void TKomunikaty::Button1KeyPress(QChar key) {
    // Feed is true once the whole sequence has been typed.
    if (keys_.Feed(key)) sink_->EnterServicePanel();
}

void TKomunikaty::UpdateKomunikatySignal(int level, int threshold) {
    if (level >= threshold) {
        Gauge1->show();
        // While the head was off, the recovering level keeps the head text shown.
        if (sink_->Session().HeadWasOff.load()) Label1->setText(Msg("stOdlGlow"));
        // Clamped so a level outside the copied gauge range still draws.
        Gauge1->setValue(std::clamp(level, Gauge1->minimum(), Gauge1->maximum()));
        // Coloured like the window's signal gauges, by its percentage.
        const int span = Gauge1->maximum() - Gauge1->minimum();
        // E.g. range 0..200 with value 50 gives 25 %; a zero span gives 0.
        const int percent = span > 0 ? (Gauge1->value() - Gauge1->minimum()) * 100 / span : 0;
        const uint32_t c = instrument::SignalGaugeColour(percent);  // 0x00BBGGRR
        QPalette p = Gauge1->palette();
        // The low byte is red, then green, then blue.
        p.setColor(QPalette::Highlight, QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
        Gauge1->setPalette(p);
        sink_->ShowTypeGaugeLevel(level);
    } else {
        Gauge1->hide();
        // Marks the head off so the next restart waits for the laser instead of counting.
        sink_->Session().HeadWasOff = true;
        Label1->setText(Msg("stGlowWyl"));
    }
}

void TKomunikaty::SetMeasureEnabled(bool on) { Button1->setEnabled(on); }

void TKomunikaty::KoniecPrzerwaniaLadowanieP(bool loadFailed, const QString& loadProgramMessage) {
    // Error 002 is reported when the link is not serial, the card port reads other than 'c' and
    // the loader left an error text; this takes precedence over loadFailed.
    if (!sink_->SerialLink() && sink_->ReadCardDataPort() != 'c' && !loadProgramMessage.isEmpty()) {
        sink_->SetStatusText(TranslateString(
            QStringLiteral("stBlad002Gotowosc"), QString::fromUtf8("Błąd nr 002. Wysłano program, ale karta nie wystawiła gotowości!")));
        sink_->ShowErrorMessage(TranslateString(QStringLiteral("stBlad002Karta"),
                                                QString::fromUtf8("Błąd nr 002. Zła konfiguracja karty pomiarowej!")));
    } else if (!loadFailed) {
        // Only a successful load clears the interface error and logs the loaded program.
        sink_->LinkState().InterfaceError = false;
        sink_->AppendServiceLog(
            TranslateString(QStringLiteral("stProgramZaladowany"), QString::fromUtf8("Program załadowany")));
        sink_->SetStatusText(QString());
    }
    // The service page stays; any other page returns to the main menu.
    if (sink_->MainPage() != int(::MainPage::Serwis)) sink_->ShowMainPage(int(::MainPage::MenuGlowne));
    const QString param = sink_->CommandLineParameter();
    // A file from the command line is opened after the loader ends, whatever its outcome.
    if (!param.isEmpty()) OpenFileFromCommandLine(param);
}

void TKomunikaty::OpenFileFromCommandLine(const QString& path) {
    const int mode = MeasurementModeForFile(path);
    // A negative mode means the file belongs to no measurement mode and is ignored.
    if (mode >= 0) sink_->OpenCommandLineFile(mode, path);
}

void TKomunikaty::showEvent(QShowEvent* e) {
    TSSForm::showEvent(e);
    // A spontaneous show, such as a restore from minimised, leaves the main window's state alone.
    if (!e->spontaneous()) sink_->SetMainWindowEnabled(false);
}

void TKomunikaty::hideEvent(QHideEvent* e) {
    TSSForm::hideEvent(e);
    if (e->spontaneous()) return;  // minimised, not closed
    sink_->Session().StopReason = instrument::kStopNone;
    Timer1->stop();
    sink_->SetMainWindowEnabled(true);
}

void TKomunikaty::closeEvent(QCloseEvent* e) {
    // The close is ignored and the window only hides through the main-menu path, so it is never
    // closed and destroyed.
    e->ignore();
    Button2Click();
}

// Escape takes the same main-menu path as the close box.
void TKomunikaty::reject() { Button2Click(); }

bool TKomunikaty::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Button1 && e->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(e)->text();
        // Keys without text, such as arrows, are ignored; the event is not consumed.
        if (!text.isEmpty()) Button1KeyPress(text.at(0));
    }
    return TSSForm::eventFilter(watched, e);
}
