#pragma once
// The service panel (page 6 of NotebookMainForm, "PanelSerwisowy"): testing the interface by
// hand. It owns its controls (the laser, the link choice, port, speed and connect buttons,
// command bytes, card port reads, the reading and environment threads, the BIOS and program
// tests, the firmware reload, the flag pages, the environment channels, the two-axis values,
// the settings pages, the lists, the serial trace and the status bar) and its two timers PSTimer1
// (flag loop) and PSTimerMiganie (blinking). The link, the threads, the settings and the window
// it reaches through ServicePanelHost; the rules it applies are plain code in ServicePanel.h.
#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

#include "instrument/HeadLinkState.h"
#include "instrument/LinkEvents.h"
#include "instrument/ReadingSession.h"

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QStackedWidget;
class QTimer;
class QWidget;
class TDisplay;
class TRadioGroup;
struct TSettings;
namespace pagecontrols {
class PanelStatusBar;
}
namespace instrument {
enum class LinkList;
}

// What the panel needs of the window, the link and the threads.
class ServicePanelHost {
public:
    virtual ~ServicePanelHost() = default;
    virtual void SendCommand(uint8_t byte) = 0;
    // The send lock of the link the commands go to.
    virtual std::recursive_mutex& SendLock() = 0;
    // The reading's shared state: "Odczyt OFF" sets its stop reason.
    virtual instrument::ReadingSession& Session() = 0;
    // What the link has heard from the head (status and flag bytes) and its parser's state: the
    // reply awaited, its text, the receive state.
    virtual instrument::HeadLinkState& LinkState() = 0;
    // The link threads' events: the environment reading's start and "Meteo OFF" set its stop flag.
    virtual instrument::LinkEvents& ThreadEvents() = 0;
    virtual uint8_t ReadPort(uint16_t port) = 0;  // card ports 0x300..0x303
    virtual bool SerialLink() const = 0;          // the serial link is the chosen one
    virtual bool ServicePageShown() const = 0;
    virtual void SetStatusText(const QString& text) = 0;  // PSStatusBar1
    virtual void ShowMessage(const QString& text) = 0;
    // The reading thread (TOdczyt) of the current mode.
    virtual bool ReadingThreadRunning() = 0;
    virtual void StartReadingThread() = 0;
    // The environment thread (TOdczytMeteo), started without the station's switch-on byte.
    virtual bool MeteoThreadRunning() = 0;
    virtual void StartMeteoThread() = 0;
    // The firmware loader and the card's BIOS text reader.
    virtual bool ProgramLoaderRunning() = 0;
    virtual void StartProgramLoader() = 0;
    virtual bool BiosReaderRunning() = 0;
    virtual void StartBiosReader() = 0;
    virtual void DisconnectAndClose() = 0;
    virtual void RestartCounting() = 0;
    // The service menus hidden and the page shown before the panel.
    virtual void ShowPageBeforeService() = 0;
    virtual void OpenCalibrationForm() = 0;
    // The link chosen on the panel (0 the card, 1 the serial line).
    virtual void ChooseInterface(int mode) = 0;
    // The serial port opened and closed as the connect buttons ask; its speed (a port component
    // ordinal) and its DTR line.
    virtual void ConnectPort() = 0;
    virtual void DisconnectPort() = 0;
    virtual void SetPortSpeed(uint8_t speedIndex) = 0;
    virtual void SetDtr(bool on) = 0;
    // Settings that take effect as they change on the panel.
    virtual void SetMeteoAveraging(int index) = 0;  // 0 "Tak", 1 "Nie"
    // The environment thread takes the averaging threshold shown.
    virtual void ApplyMeteoChoices() = 0;
    virtual void SetBigErrorWarning(bool on) = 0;
    virtual void SetSystemXY(bool on) = 0;
    // A run under way takes the movement threshold at once.
    virtual void SetMoveThreshold(int threshold) = 0;
    virtual void SetSignalGaugeMax(uint8_t level) = 0;
    virtual void SetSignalGaugeMin(uint8_t level) = 0;
    // "Zapis Konfiguracji" and "Odczyt Konfiguracji": the settings written and read again.
    virtual void SaveSettings() = 0;
    virtual void LoadSettings() = 0;
};

class ServicePage final : public QObject {
public:
    ServicePage(ServicePanelHost& host, QObject* parent);

    QWidget* Build();
    // Connects the page's buttons, timers and the service menus' commands (once built).
    void Connect(QAction* zeemanOn, QAction* zeemanOff, QAction* flagLoop, QAction* calibration);

    // --- handlers ---
    void PSButton3Click();   // "Wyślij K0"
    void PSButton1Click();   // "T ON"
    void PSButton2Click();   // "T OFF"
    void PSButton4Click();   // "Odbior FIFO"
    void PSButton6Click();   // "Odbior K1"
    void PSButton7Click();   // "Odbior K0"
    void PSOdczytFLAGClick();
    void LadowanieProgramuClick();  // "Load program"
    void PSOdczytFifo_ONClick();
    void PSButton15Click();  // "Odczyt OFF"
    void PSButton31Click();  // "Koniec"
    void PSKasowanieWyniku();
    void ResetBiosuClick();
    void PSButton43Click();  // "Test Biosu"
    void PSButton46Click();  // "Test Programu"
    void OdczytMeteoClick();
    void bRejOnClick();
    void PSButtonKoniecTrybuSerwisowegoClick();
    void ZeemanTestONClick();
    void ZeemanTestOFFClick();
    void petlaprzyodczycieFLAGClick();
    void kalibracja1Click();
    void PSTimer1Timer();
    void PSTimerMiganieTimer();
    // The link choice: the link follows, the flag page too; the port choice is offered only for
    // the serial link.
    void PSTransmisja2Click();
    void RSButton_PolaczClick();
    void RSButton_RozlaczClick();
    // " Speed b/s ": the port's speed, item "300" being the second speed of the port component.
    void BaudRateRGClick();
    // While ticked the head's "velocity too high" flag is ignored (not stored: each run starts
    // with the warning on).
    void CheckBoxIgnorujZaDuzaPredkoscClick();
    void RadioGroupUsrednianieMeteoClick();
    void CheckBox4Click();
    // "System z pomiarem XY": the two-axis detector is there (the configuration then offers
    // positioning and straightness together); an XY block from the head ticks it.
    void cbSystemXYClick();
    // An XY block from the head: the box is ticked and its handler marks the two-axis system.
    void TickSystemXY();
    void ScrollBar4Change();
    void ScrollBar5Change();
    void ScrollBar13Change();
    void ScrollBar12Change();
    void ScrollBar10Change();
    void ScrollBar11Change();
    void Button18Click();  // "Zapis Konfiguracji"
    void Button19Click();  // "Odczyt Konfiguracji"
    void Button22Click();  // "Następna strona..."
    void PSButton39Click();  // "Koniec Od. M"
    void ResetSprzetowyClick();
    void ResetProgramuClick();

    // --- routines the window and the frame parser call ---
    void ShowFlagBits();
    void RefreshFlagView();
    void BlinkMeteoLabels();
    // The panel is being shown (EnterServicePanel): blinking on, progress back to 0.
    void Entered();
    // LeaveServicePanel: the page before, the blinking off.
    void LeaveServicePanel();
    // Counts go to PSListBox1 instead of the conversion (menu ZeemanTestON checked).
    bool ZeemanTestOn() const;
    void ShowXyValues(int32_t alignX, int32_t alignY, int32_t detectorX, int32_t detectorY, uint8_t powerX,
                      uint8_t powerY);
    // Environment channels: a card channel just read (its raw value, the next one highlighted),
    // the six raw values of a serial block, and the six converted texts.
    void ShowMeteoChannel(int channel, int32_t raw);
    void ShowMeteoRawValues(const std::array<int32_t, 6>& raw);
    void ShowMeteoValues(const std::array<QString, 6>& texts);
    void SetProgress(int percent);  // PSProgressBar1
    void ShowCommandError();        // PSLabel13 "błąd"
    // PSLabel13's colour (Windows colour value) as the card's command port is found free or busy.
    void SetCommandReadyColour(uint32_t colour);

    // The laser's name, wavelength and Wollaston angle as the window formats them; the program
    // folder.
    void ShowLaserName(const QString& name);
    void ShowWavelength(const QString& text);
    void ShowWollaston(const QString& text);
    void ShowProgramFolder(const QString& dir);
    // The flag page of the link (the card's or the serial line's).
    void ShowFlagPage(bool serial);
    // The two threshold captions in their start-up form, and the movement, averaging and gauge
    // bars' captions as the bars stand.
    void ShowThresholdHints();
    void ShowSettingCaptions();
    // The panel's status line.
    void ShowStatusText(const QString& text);
    // The connect buttons: open offers the disconnect, closed the connect.
    void ShowPortOpen(bool open);
    bool ConnectOffered() const;
    bool DisconnectOffered() const;
    // The port chosen (0..9 for COM1..COM10, -1 without a choice) and showing one.
    int ChosenPort() const;
    void ShowPort(int index);
    // The speed (a port component ordinal) the link was opened with, shown without setting it.
    void ShowLinkSpeed(uint8_t speedIndex);
    // The serial trace is on ("Odczyt wartości").
    bool TraceOn() const;
    // The lists the link layer writes: the serial trace, the counts and the head's texts.
    void AddListLine(instrument::LinkList list, const QString& line);
    void ClearList(instrument::LinkList list);
    int ListCount(instrument::LinkList list) const;
    void DeleteOldestLines(instrument::LinkList list, int n);
    // A count of the Zeeman test (the last 15 kept) and a signal level (the last 23 kept).
    void AddCountLine(const QString& line);
    void AddSignalLine(const QString& line);
    // The settings the panel shows, shown (their handlers follow, the link too); and taken back.
    void ShowSettings(const TSettings& s);
    void TakeSettings(TSettings& s) const;
    // What the bars stand at: the head on/off threshold, the movement detection, the
    // environment averaging's change threshold.
    int SignalThreshold() const;
    int MoveThreshold() const;
    int MeteoChangeThreshold() const;
    // The deviation tables draw in the font of this panel's caption.
    const QLabel* GridFontSource() const { return Label133; }

    QTimer* FlagTimer() const { return PSTimer1; }
    QTimer* BlinkTimer() const { return PSTimerMiganie; }

private:
    void sendAndSay(uint8_t byte, const QString& status);
    void cardTest(uint8_t command, QString (*answer)(uint8_t, uint8_t));
    void serialReply(uint8_t kind);
    QLabel* cardValue(int bit) const { return cardValues_[size_t(bit)]; }
    QListWidget* listOf(instrument::LinkList list) const;

    ServicePanelHost& host_;
    QSpinBox* PSSpinEdit1 = nullptr;
    QStackedWidget* NotebookFlagi = nullptr;
    QLabel* Label1FIFO = nullptr;
    QLabel* Label1RS = nullptr;
    std::array<QLabel*, 8> cardValues_{};  // PSLabel30 (bit 0) .. PSLabel23 (bit 7)
    std::array<QLabel*, 8> cardNames_{};
    std::array<QLabel*, 8> serialValues_{};  // PSRSLabel30 .. PSRSLabel23
    std::array<QLabel*, 8> serialNames_{};
    std::array<QLabel*, 6> meteoNames_{};
    bool meteoStartTried_ = false;  // this visit's first environment block has been seen
    std::array<QLabel*, 6> meteoRaw_{};
    std::array<QLabel*, 6> meteoValues_{};
    std::array<TDisplay*, 6> xyDisplays_{};  // DispX, DispY, DispDeltaX, DispDeltaY, DispPowX, DispPowY
    QProgressBar* PSProgressBar1 = nullptr;
    QLabel* PSLabel13 = nullptr;
    QListWidget* PSListBox2 = nullptr;
    QTimer* PSTimer1 = nullptr;
    QTimer* PSTimerMiganie = nullptr;
    QAction* ZeemanTestON = nullptr;
    QAction* ZeemanTestOFF = nullptr;
    QAction* petlaprzyodczycieFLAG = nullptr;
    QWidget* page_ = nullptr;
    QLabel* LLambda = nullptr;
    QLabel* LWolaston = nullptr;
    QLabel* LNazwaLas = nullptr;
    QLabel* Label127 = nullptr;
    TRadioGroup* PSTransmisja2 = nullptr;      // 0 "FIFO" (card), 1 "RS232"
    TRadioGroup* ComPortUstawienia = nullptr;  // COM1..COM10
    TRadioGroup* BaudRateRG = nullptr;
    QPushButton* RSButton_Polacz = nullptr;
    QPushButton* RSButton_Rozlacz = nullptr;
    QCheckBox* CheckBox3 = nullptr;  // "Odczyt wartości": serial trace on
    QListWidget* RSListBox = nullptr;
    QPushButton* RSButton19 = nullptr;
    QListWidget* PSListBox1 = nullptr;
    QListWidget* PSListBox3 = nullptr;
    pagecontrols::PanelStatusBar* PSStatusBar1 = nullptr;
    QStackedWidget* NotebookUstawienia = nullptr;
    QScrollBar* ScrollBar4 = nullptr;
    QScrollBar* ScrollBar5 = nullptr;
    QLabel* PSLabel46 = nullptr;
    QLabel* PSLabel57 = nullptr;
    QScrollBar* ScrollBar13 = nullptr;
    QScrollBar* ScrollBar12 = nullptr;
    QScrollBar* ScrollBar10 = nullptr;
    QScrollBar* ScrollBar11 = nullptr;
    QLabel* PsLabel02 = nullptr;
    QLabel* Label133 = nullptr;
    QLabel* Label131 = nullptr;
    QLabel* Label132 = nullptr;
    TRadioGroup* RadioGroupUsrednianieMeteo = nullptr;
    QCheckBox* CheckBox4 = nullptr;  // "Ostrzeganie o zbyt dużej odchyłki"
    QCheckBox* CheckBoxIgnorujZaDuzaPredkosc = nullptr;
    QCheckBox* cbSystemXY = nullptr;
    QPushButton* Button18 = nullptr;
    QPushButton* Button19 = nullptr;
    QPushButton* Button22 = nullptr;
    QPushButton* PSButton39 = nullptr;
    QPushButton* ResetSprzetowy = nullptr;
    QPushButton* ResetProgramu = nullptr;
    // The card status byte last shown, for the blinking.
    std::optional<uint8_t> cardStatus_;
    bool blinkOn_ = false;
};
