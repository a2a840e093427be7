#pragma once
// The vibration page ("AnalizaFFT") of the main window. It owns the page's controls (the time
// chart FFTCzas above the spectrum WykresFFT, the signal gauge, the signal and output choices,
// the display switches, "Jako tło" with "Redukcja tła", the acquisition button and the way back),
// builds them, and holds the page's entry, an acquisition through TFPomiarFFT (the host it acts
// on), the transform's work arrays and the background frame. The samples themselves stay in the
// window's file document (FftSamples). It reaches the window through VibrationPageCalls.
#include <QObject>
#include <QPointer>
#include <QByteArray>
#include <cstdint>
#include <memory>

#include "app/pages/PageMenuCalls.h"
#include "app/pages/VibrationPageRequests.h"
#include "evaluation/MeasurementFilesDocument.h"
#include "app/runs/ModePageViews.h"
#include "app/rules/ChoiceNames.h"
#include "instrument/HeadLinkState.h"
#include "instrument/CommandLink.h"
#include "instrument/FftAcquisition.h"
#include "instrument/LinkPort.h"
#include "instrument/ReadingSession.h"

struct WarmUpControls;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;
class TFPomiarFFT;
class TRadioGroup;
namespace evaluation {
struct VibrationBuffers;
struct VibrationSettings;
}
namespace platform {
class TChart;
class TChartSeries;
}

// The page's choices as the settings keep them.
struct VibrationChoices {
    int32_t signal = 0;  // RGFFTCzas: distance, velocity, acceleration
    int32_t output = 0;  // RGFFTOut: amplitude, phase, real, imaginary
    bool dcComponent = false;
    bool logScale = false;
};

// What the vibration page asks of the window.
class VibrationPageCalls : public PageMenuCalls, public instrument::LinkWatchdogSwitch {
public:
    virtual ~VibrationPageCalls() = default;
    // The measurement document's saved flags (DataSaved, VelocityDataSaved, ...).
    virtual SavedData& Saved() = 0;
    // The reading's shared state (whether a run is under way, ...).
    virtual instrument::ReadingSession& Session() = 0;
    // What the link has heard from the head (whether it failed) and its parser's state, which
    // the acquisition sets to take the FFT blocks.
    virtual instrument::HeadLinkState& LinkState() = 0;
    // The window's measurement mode, and the window's caption of the mode set.
    virtual void SetMeasurementMode(uint8_t mode) = 0;
    virtual void ShowModeCaption() = 0;
    virtual void ShowPage(MainPage page) = 0;
    // The recent vibration files on the file menu.
    virtual void ShowRecentFiles() = 0;
    // The choices kept in the settings; each change is kept as it is made.
    virtual VibrationChoices SavedChoices() = 0;
    virtual void KeepSignalChoice(int32_t index) = 0;
    virtual void KeepOutputChoice(int32_t index) = 0;
    virtual void KeepDcComponent(bool on) = 0;
    virtual void KeepLogScale(bool on) = 0;
    // The 10 nm resolution is offered and chosen.
    virtual bool Resolution10Chosen() = 0;
    // The laser's vacuum wavelength in metres, from the head's calibration.
    virtual double LaserWavelength() = 0;
    // The names of the signals and outputs in the language in use.
    virtual const ChoiceNames& Names() = 0;
    // The window's contents and menu bar on or off while an acquisition runs.
    virtual void SetWindowEnabled(bool on) = 0;
    // The frame's samples in the window's file document.
    virtual QByteArray& FftSamples() = 0;
    // The head is ready; else the signal monitor waits for it. The environment reading again.
    virtual bool HeadReady() = 0;
    virtual void StartSignalMonitor() = 0;
    virtual void RestartMeteoReading() = 0;
    // Through the mode sequences: the vibration reading started, the head's flags reset, the
    // reading stopped, the caption updated, the link's watchdog on or off.
    virtual void StartFftReading() = 0;
    virtual void ResetHeadFlags() = 0;
    virtual void StopReading() = 0;
    virtual void UpdateCaption() = 0;
    void SetLinkWatchdogEnabled(bool on) override = 0;
    virtual void SendHeadCommand(uint8_t byte) = 0;
    // The link to the head, which the acquisition and the page's way out go through.
    virtual instrument::LinkPort& HeadPort() = 0;
    // A vibration measurement not saved is saved or given up; false: the inspector cancelled.
    virtual bool SaveOrDiscardChanges() = 0;
};

class VibrationPage final : public QObject,
                            public VibrationPageRequests,
                            public instrument::FftAcquisitionHost,
                            public modes::VibrationPageView {
public:
    // The window owns the page and parents the acquisition form.
    VibrationPage(QWidget* window, VibrationPageCalls& calls);
    ~VibrationPage() override;

    QWidget* Build() override;
    void Connect() override;

    // --- handlers ---
    void BitBtnFFTClick() override;
    void FFTPomClick();
    void FFTGMenuClick() override;
    void RGFFTCzasClick();
    void RGFFTOutClick();
    void CBLogClick();
    void bSaveBackGClick();
    void cbBackGroundFFTClick();

    // The spectrum of the window's samples on both charts (after a transfer, a ".dt7").
    void ComputeVibrationSpectrum() override;
    // The acquisition's hooks: a reading-thread sample, the parser's progress and its end.
    void FftSampleStored() override;
    int32_t* FftTransferBuffer() override;
    void FftTransferProgress(int32_t index) override;
    void FftTransferEnded() override;

    // Leaving the page (and the program's end): the frame's transform arrays are freed; the
    // background frame and its transform arrays stay for the program's life.
    void FreeVibrationBuffers() override;
    bool HoldsFrameBuffers() const { return buffers_ != nullptr; }
    void EndAcquisition() override;

    // The acquisition disables the window's contents, not the acquisition form it parents.
    void SendCommandByte(uint8_t b) override;
    std::recursive_mutex& SendLock() override;
    void Sleep(int ms) override;
    void PurgeSerialInput() override;
    void SetMainWindowEnabled(bool on) override;
    void ShowConnectionError() override;

    platform::TChart* TimeChart() const override { return FFTCzas; }
    platform::TChart* SpectrumChart() const override { return WykresFFT; }
    QProgressBar* SignalGauge() const override { return GaugeFFT; }
    WarmUpControls SignalWarmUpControls() const override;
    modes::VibrationPageView& ModeView() override { return *this; }
    // The head is ready (VibrationPageView).
    void ShowStartControls() override;

private:
    evaluation::VibrationSettings Settings() const;
    void ClearSeries();
    void UndoZoom();
    void ApplyAxisTitles();
    evaluation::VibrationBuffers& Buffers();

    QWidget* window_;
    VibrationPageCalls& calls_;
    // The acquisition form this page opened, while it exists (it frees itself when closed).
    QPointer<TFPomiarFFT> FPomiarFFT;
    // That form while its acquisition runs, else null.
    TFPomiarFFT* openAcquisitionForm() const;
    platform::TChart* FFTCzas = nullptr;
    platform::TChart* WykresFFT = nullptr;
    platform::TChartSeries* SCzasowa = nullptr;
    platform::TChartSeries* SFreq = nullptr;
    QProgressBar* GaugeFFT = nullptr;
    QLabel* Label31 = nullptr;
    QPushButton* FFTPom = nullptr;
    TRadioGroup* RGFFTCzas = nullptr;
    TRadioGroup* RGFFTOut = nullptr;
    QCheckBox* CBSkladStala = nullptr;
    QCheckBox* CBLog = nullptr;
    QCheckBox* cbBackGroundFFT = nullptr;
    QPushButton* bSaveBackG = nullptr;
    QPushButton* FFTGMenu = nullptr;
    // The transform's work arrays, made on the first entry to the page, freed when it is left.
    std::unique_ptr<evaluation::VibrationBuffers> buffers_;
    // The background frame ("Jako tło"), made when first needed and kept for the program's life,
    // with its transform arrays while the page's arrays are freed.
    std::unique_ptr<QByteArray> FftBackSamples;
    struct KeptBackground;
    std::unique_ptr<KeptBackground> keptBackground_;
};
