#pragma once
// "Pomiar": the progress of a vibration acquisition, how many samples the head has stored and
// how many it has sent back, and its end. Shown without waiting while the main window is
// disabled; it frees itself when closed, and closing it by any way ends the acquisition.
#include <QTimer>
#include <cstdint>
#include <memory>

#include "foundations/widgets/FormTranslation.h"
#include "instrument/FftAcquisition.h"
#include "instrument/LinkPort.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TFPomiarFFT : public TSSForm {
    Q_OBJECT
public:
    // The acquisition acts through the host (the window's), which outlives the form. The
    // acquisition's end clears the session's run; the link's parser takes the FFT blocks while it
    // transfers.
    TFPomiarFFT(instrument::ReadingSession& session, instrument::HeadLinkState& link,
                instrument::FftAcquisitionHost& host, QWidget* parent = nullptr);
    // Without a window: straight through this link to the head (the message of a lost link in a
    // message box), which outlives the form.
    TFPomiarFFT(instrument::ReadingSession& session, instrument::HeadLinkState& link,
                instrument::LinkPort& linkPort, QWidget* parent = nullptr);
    // A form destroyed before it was closed still ends the acquisition.
    ~TFPomiarFFT() override;

    QLabel* Label1;          // "Zapamiętane próbki:"
    QProgressBar* Gauge1;    // stored samples
    QLabel* Label2;          // "Przesłane próbki:"
    QProgressBar* Gauge2;    // transferred samples
    QPushButton* BitBtn1;    // "Anuluj"
    QTimer Timer1;           // stall watch, from the start of the transfer

    // The reading thread's sample (its hand-off): the first gauge advances, and at its end the
    // transfer starts with Timer1.
    void AddStoredSample();
    // The frame parser's second gauge: index of the last sample received.
    void SetTransferredSamples(int32_t index);

    void FormClose();
    void BitBtn1Click();
    void Timer1Timer();

    const instrument::FftAcquisition& Acquisition() const { return acquisition_; }

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    TFPomiarFFT(instrument::ReadingSession& session, instrument::HeadLinkState& link,
                instrument::FftAcquisitionHost* host, std::unique_ptr<instrument::FftAcquisitionHost> own,
                QWidget* parent);

    std::unique_ptr<instrument::FftAcquisitionHost> ownHost_;  // the host without a window
    instrument::FftAcquisition acquisition_;
};
