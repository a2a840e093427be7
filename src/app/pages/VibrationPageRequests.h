#pragma once
// What the window asks of the vibration page (page 9). The shell holds the page only as this
// interface; the page (VibrationPage) implements it.
#include <cstdint>

class QProgressBar;
class QWidget;
struct WarmUpControls;
namespace modes {
class VibrationPageView;
}
namespace platform {
class TChart;
}

class VibrationPageRequests {
public:
    virtual ~VibrationPageRequests() = default;
    // Makes the page's controls (the notebook takes the page); connects them and shows the
    // choices as the settings left them.
    virtual QWidget* Build() = 0;
    virtual void Connect() = 0;
    // The page entered (its main menu button); its way back (also the link status window's
    // "&Główne Menu").
    virtual void BitBtnFFTClick() = 0;
    virtual void FFTGMenuClick() = 0;
    // The spectrum of the window's samples on both charts (a ".dt7" opened).
    virtual void ComputeVibrationSpectrum() = 0;
    // The acquisition's hooks: a reading-thread sample stored, the frame parser's buffer for
    // the FFT blocks, its progress and its end.
    virtual void FftSampleStored() = 0;
    virtual int32_t* FftTransferBuffer() = 0;
    virtual void FftTransferProgress(int32_t index) = 0;
    virtual void FftTransferEnded() = 0;
    // The program's end: the frame's transform arrays freed, as leaving the page does.
    virtual void FreeVibrationBuffers() = 0;
    // An acquisition still open ends now and its form closes: the link status window's
    // "&Pomiar" and "&Główne Menu", and the head link's end (so that its end reaches the head
    // and clears the session's run while the link, the session and this page are still there).
    virtual void EndAcquisition() = 0;
    // The charts exported and printed; the signal gauge the window keeps with the other pages'.
    virtual platform::TChart* TimeChart() const = 0;
    virtual platform::TChart* SpectrumChart() const = 0;
    virtual QProgressBar* SignalGauge() const = 0;
    // What the signal monitor shows the warm-up on while the page waits for the laser.
    virtual WarmUpControls SignalWarmUpControls() const = 0;
    // What the mode sequences show on the page.
    virtual modes::VibrationPageView& ModeView() = 0;
};
