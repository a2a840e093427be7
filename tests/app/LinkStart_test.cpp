// The head's link at its start, on the real window with the simulated head: every connect of the
// window leaves DTR, the head's reset line, low; and a head that did not answer at the start
// (port missing, head silent, head left streaming by an earlier session) is reached without a
// restart through the service panel's "Połącz" and "Load program", after which the live
// readout reads it.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <cmath>
#include <string>

#include "HeadWindowFixture.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/Display.h"
#include "foundations/widgets/RadioGroup.h"
#include "instrument/UOdczyt.h"

namespace {

using testsupport::Bytes;
using testsupport::FrameSpec;

QString u(const char* s) { return QString::fromUtf8(s); }

Bytes programRuns(uint8_t c) { return c == 0x88 ? Bytes{0x14, 0x1E} : Bytes{}; }

class LinkStartTest : public HeadWindowTest {
protected:
    // Short loader pauses: three unanswered tries take well under two seconds.
    void shortenLoader() {
        instrument::LoaderTimings t;
        t.serialSettleMs = 10;
        t.programTestWaitMs = 300;
        t.probePolls = 6;
        form()->Loader().Timings = t;
    }
    bool loaderEnded() {
        return pumpUntil([&] { return form()->Threads().Loader() && !form()->Threads().Loader()->Running(); },
                         20000);
    }
    // The window started at 9600 b/s and shown; its start-up ends on the main menu without a head.
    void startWithoutAnAnswer() {
        platform::appRegistry().writeString(QString(kSettingsKey) + "\\Service Parameter", "BaudRate", "6");
        start();
        form()->Document().Calibration.LaserWavelength = kDefaultLaserWavelength;
        form()->Reading().EnvironmentState().AirCorrection = 1.0;
        form()->Settings().ExpansionCoefficient = 0.0;
        shortenLoader();
        form()->show();
        ASSERT_TRUE(loaderEnded());
        ASSERT_TRUE(pumpUntil([&] { return int(form()->ShownPage()) == 1; }));
        ASSERT_TRUE(linkState().InterfaceError.load());
    }
    void typeOn(QWidget* w, const char* keys) {
        for (const char* c = keys; *c; ++c) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (*c - '0'), Qt::NoModifier, QString(QChar(*c)));
            QApplication::sendEvent(w, &press);
        }
    }
    QPushButton* button(const char* name) { return Control<QPushButton>(form(), name); }
    QString serviceStatus() { return Control<QLabel>(form(), "PSStatusBar1Panel0")->text(); }
    // The readout entered from the main menu shows its message page; nothing reaches the head
    // (the marker sent afterwards is the first byte it gets). Esc goes back to the main menu.
    void expectReadoutWithInterfaceError(testsupport::SimHead* h) {
        if (h) h->clearReceived();
        button("BitBtnWyswietlacz")->click();
        ASSERT_EQ(int(form()->ShownPage()), 2);
        EXPECT_EQ(Control<QStackedWidget>(form(), "NotebookWyswietlacz")->currentIndex(), 1);
        EXPECT_EQ(Control<QLabel>(form(), "Label32")->text(), Msg("stBrakInterfejs"));
        if (h && form()->Link().Port().Connected()) {
            form()->Link().SendHeadCommand('~');
            ASSERT_TRUE(h->waitForCommands(1));
            EXPECT_EQ(h->receivedCommands(), Bytes{'~'});
        }
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(form(), &esc);
        ASSERT_EQ(int(form()->ShownPage()), 1);
    }
    // The route back: the service panel by its key sequence on the main window, "Połącz" where
    // it is offered (the port is not open), "Load program", and back to the main menu.
    void takeTheRouteBack(instrument::LoadOutcome expected) {
        typeOn(form(), "40716253");
        ASSERT_EQ(int(form()->ShownPage()), 6);
        if (button("RSButton_Polacz")->isEnabled()) {
            button("RSButton_Polacz")->click();
            ASSERT_TRUE(form()->Link().Port().Connected());
            EXPECT_TRUE(linkState().InterfaceError.load());  // "Połącz" alone changes nothing more
        }
        button("PSButton23")->click();
        ASSERT_TRUE(loaderEnded());
        QCoreApplication::processEvents();
        EXPECT_EQ(form()->Threads().Loader()->Result().outcome, expected);
        EXPECT_FALSE(linkState().InterfaceError.load());
        EXPECT_EQ(int(form()->ShownPage()), 6);  // the panel stays until it is left
        button("PSButtonKoniecTrybuSerwisowego")->click();
        ASSERT_EQ(int(form()->ShownPage()), 1);
    }
    // The readout entered from the main menu reads the streaming head's count.
    void expectLiveReading(testsupport::SimHead& h, int32_t count) {
        h.startStreaming(FrameSpec::ready(count), std::chrono::milliseconds(10));
        button("BitBtnWyswietlacz")->click();
        ASSERT_EQ(int(form()->ShownPage()), 2);
        ASSERT_TRUE(pumpUntil([&] { return session().RawCount == count; }));
        EXPECT_TRUE(form()->Reading().Thread().Running());
        EXPECT_EQ(Control<QStackedWidget>(form(), "NotebookWyswietlacz")->currentIndex(), 0);
        const auto* display = Control<TDisplay>(form(), "DisplayWys");
        const double mm = count * 0.25 * kDefaultLaserWavelength * 1000.0;
        EXPECT_TRUE(pumpUntil([&] {
            return std::abs(std::abs(display->Value()) - TDisplay::RoundValue(mm, display->Precision())) < 1e-9;
        })) << display->Value();
    }
};

// The window's port takes 4096 bytes a tick and never leaves DTR raised: not at the start's
// connect, not after the service panel's "Rozłącz" and "Połącz" or a new speed on the open
// port, not after the loader's reconnects with their reset pulses.
TEST_F(LinkStartTest, ConnectsLeaveTheHeadsResetLineLow) {
    head.setAutoReply(programRuns);
    startWithHead();
    TCommPortDriver& port = form()->Link().Port();
    EXPECT_EQ(port.ComPortInBufSize(), 4096);
    EXPECT_FALSE(port.EnableDTROnOpen());
    ASSERT_TRUE(port.Connected());
    EXPECT_FALSE(port.DtrRaised());

    form()->ServicePanel().EnterServicePanel();
    button("RSButton_Rozlacz")->click();
    ASSERT_FALSE(port.Connected());
    button("RSButton_Polacz")->click();
    ASSERT_TRUE(port.Connected());
    EXPECT_FALSE(port.DtrRaised());

    Control<TRadioGroup>(form(), "BaudRateRG")->SetItemIndex(int(br9600) - 1);
    EXPECT_EQ(port.ComPortSpeed(), br9600);
    EXPECT_FALSE(port.DtrRaised());

    // At 9600 b/s the head (at 57600) hears nothing: the loader reconnects and pulses at both
    // speeds and gives up.
    head.setRequiredSpeed(57600);
    shortenLoader();
    form()->Loader().StartProgramLoad();
    ASSERT_TRUE(loaderEnded());
    EXPECT_EQ(form()->Threads().Loader()->Result().outcome, instrument::LoadOutcome::Failed);
    ASSERT_TRUE(port.Connected());
    EXPECT_FALSE(port.DtrRaised());
}

// No port at the start (the adapter not plugged in): the load alone says there is no
// connection; once the head is there, "Połącz" and the load reach it. This head has no program
// running: the load sends its program after the reset finds it at the second speed.
TEST_F(LinkStartTest, PortMissingAtTheStart) {
    startWithoutAnAnswer();
    EXPECT_EQ(messageCount(Msg("stNieMoznaOtworzyc")), 1);
    EXPECT_EQ(messageCount(Msg("stPolWyl")), 0);
    expectReadoutWithInterfaceError(nullptr);

    // Plugged in later; the load without "Połącz" finds the port closed.
    ASSERT_TRUE(head.ok());
    head.attachAsCom(1);
    head.setRequiredSpeed(57600);
    std::string text = "VKM30 head\r\n";
    text.resize(226, '.');
    Bytes restart(text.begin(), text.end());
    restart.push_back('M');
    restart.push_back(0xB1);
    head.setRestartOnSpeed(57600, restart, std::chrono::milliseconds(100));
    writeProgramFile("r_sys16w.hex", ":00000001FF\n");
    typeOn(form(), "40716253");
    ASSERT_EQ(int(form()->ShownPage()), 6);
    button("PSButton23")->click();
    ASSERT_TRUE(loaderEnded());
    QCoreApplication::processEvents();
    EXPECT_EQ(form()->Threads().Loader()->Result().outcome, instrument::LoadOutcome::Failed);
    EXPECT_TRUE(linkState().InterfaceError.load());
    EXPECT_EQ(serviceStatus(), u("Brak połączenia z interfejsem pomiarowym."));
    button("PSButtonKoniecTrybuSerwisowego")->click();

    takeTheRouteBack(instrument::LoadOutcome::Loaded);
    ASSERT_TRUE(head.waitForCommands(12));
    const Bytes got = head.receivedCommands();
    EXPECT_EQ(std::string(got.begin(), got.end()), "L:00000001FF");
    EXPECT_EQ(form()->Settings().BaudRateIndex, 11);
    expectLiveReading(head, 4000);
}

// The head on the port but silent at the start: the lost-connection box, then with the head
// switched on the load (the port is open, so "Połącz" is not offered) finds its program.
TEST_F(LinkStartTest, HeadSilentAtTheStart) {
    ASSERT_TRUE(head.ok());
    head.attachAsCom(1);
    startWithoutAnAnswer();
    EXPECT_EQ(messageCount(Msg("stPolWyl")), 1);
    expectReadoutWithInterfaceError(&head);

    head.setAutoReply(programRuns);
    takeTheRouteBack(instrument::LoadOutcome::AlreadyRunning);
    expectLiveReading(head, 5000);
}

// A head left streaming by an earlier session, whose frames drown any answer: the start gives up
// after the loader's three tries. Switched off and on again, the route reaches it.
TEST_F(LinkStartTest, HeadLeftStreamingAtTheStart) {
    ASSERT_TRUE(head.ok());
    head.attachAsCom(1);
    head.startStreaming(FrameSpec::ready(1000), std::chrono::milliseconds(10));
    startWithoutAnAnswer();
    EXPECT_EQ(messageCount(Msg("stPolWyl")), 1);
    expectReadoutWithInterfaceError(&head);

    head.stopStreaming();
    head.setAutoReply(programRuns);
    takeTheRouteBack(instrument::LoadOutcome::AlreadyRunning);
    expectLiveReading(head, 6000);
}

}  // namespace
