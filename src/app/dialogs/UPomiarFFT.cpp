/*
 * Shows the progress of an acquisition in a small form with two gauges, one for samples the head
 * stored and one for samples it sent back, plus a cancel button. The form drives an FftAcquisition
 * through a host. The host is either one the caller passes in, or a HostWithoutWindow the form
 * owns that forwards straight to a link port. AddStoredSample and SetTransferredSamples feed the
 * gauges. Once storing ends, Timer1 polls the acquisition for a stall and closes the form with a
 * connection error. Each way the form ends calls Finish on the acquisition.
 */
#include "app/dialogs/UPomiarFFT.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "foundations/ProgramMessages.h"
#include "foundations/widgets/MessageDlg.h"


namespace {

// The range is 0 to max and the value starts at 0, so a gauge begins empty and its full mark comes
// from the acquisition's sample limits.
QProgressBar* gauge(QWidget* parent, const char* name, int max) {
    auto* g = new QProgressBar(parent);
    g->setObjectName(name);
    g->setRange(0, max);
    g->setValue(0);
    g->setMinimumWidth(260);
    return g;
}

// The host straight over a link, for a form made without a window: there is none to disable.
class HostWithoutWindow final : public instrument::FftAcquisitionHost {
public:
    explicit HostWithoutWindow(instrument::LinkPort& link) : link_(link) {}
    void SendCommandByte(uint8_t b) override { link_.SendCommandByte(b); }
    std::recursive_mutex& SendLock() override { return link_.SendLock(); }
    void Sleep(int ms) override { link_.Sleep(ms); }
    void PurgeSerialInput() override { link_.PurgeSerialInput(); }
    // There is no window to disable, so the request is dropped.
    void SetMainWindowEnabled(bool) override {}
    void ShowConnectionError() override { ShowMessage(Msg(QStringLiteral("stConnectionError"))); }

private:
    instrument::LinkPort& link_;
};

QLabel* label(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

TFPomiarFFT::TFPomiarFFT(instrument::ReadingSession& session, instrument::HeadLinkState& link,
                         instrument::LinkPort& linkPort, QWidget* parent)
    : TFPomiarFFT(session, link, nullptr, std::make_unique<HostWithoutWindow>(linkPort), parent) {}

TFPomiarFFT::TFPomiarFFT(instrument::ReadingSession& session, instrument::HeadLinkState& link,
                         instrument::FftAcquisitionHost& host, QWidget* parent)
    : TFPomiarFFT(session, link, &host, nullptr, parent) {}

// Picks the host: the caller's one when host is given, otherwise the owned one. ownHost_ is
// declared before acquisition_, so it is already built when acquisition_ dereferences it here.
TFPomiarFFT::TFPomiarFFT(instrument::ReadingSession& session, instrument::HeadLinkState& link,
                         instrument::FftAcquisitionHost* host, std::unique_ptr<instrument::FftAcquisitionHost> own,
                         QWidget* parent)
    : TSSForm(parent), ownHost_(std::move(own)), acquisition_(host ? *host : *ownHost_, session, link) {
    setObjectName("FPomiarFFT");
    setWindowTitle(QStringLiteral("Pomiar"));
    // The form deletes itself once closed, which is why Timer1Timer checks a guarded pointer
    // before touching it.
    setAttribute(Qt::WA_DeleteOnClose);

    Label1 = label(this, "Label1", "Zapamiętane próbki:");
    Gauge1 = gauge(this, "Gauge1", instrument::FftAcquisition::kStoredMax);
    Label2 = label(this, "Label2", "Przesłane próbki:");
    Gauge2 = gauge(this, "Gauge2", instrument::FftAcquisition::kTransferredMax);
    BitBtn1 = new QPushButton(QStringLiteral("Anuluj"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Gauge1, 1, 0);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Gauge2, 3, 0);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(BitBtn1);
    row->addStretch(1);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(16, 12, 16, 12);
    lay->addLayout(grid);
    lay->addSpacing(8);
    lay->addLayout(row);

    Timer1.setObjectName("Timer1");
    Timer1.setInterval(instrument::FftAcquisition::kStallTickMs);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });

    FinishCreate();
}

TFPomiarFFT::~TFPomiarFFT() {
    Timer1.stop();
    acquisition_.Finish();
}

void TFPomiarFFT::AddStoredSample() {
    // A true result from SampleStored starts the stall watch; Gauge1 is updated on every call
    // either way.
    if (acquisition_.SampleStored()) Timer1.start();
    Gauge1->setValue(acquisition_.Stored());
}

void TFPomiarFFT::SetTransferredSamples(int32_t index) {
    acquisition_.SetTransferred(index);
    Gauge2->setValue(acquisition_.Transferred());
}

void TFPomiarFFT::Timer1Timer() {
    // Ticks before the acquisition reports a stall do nothing, and the timer keeps running.
    if (!acquisition_.StallTick()) return;
    // Stopped before the message, so no further tick can report the stall a second time.
    Timer1.stop();
    // A QPointer goes null if the form is deleted, which WA_DeleteOnClose makes possible once the
    // form has closed.
    QPointer<TFPomiarFFT> self(this);
    acquisition_.host().ShowConnectionError();
    // The transfer may have ended the form while the message was shown.
    if (self) close();
}

void TFPomiarFFT::BitBtn1Click() { close(); }

void TFPomiarFFT::FormClose() {
    Timer1.stop();
    acquisition_.Finish();
}

void TFPomiarFFT::done(int result) {
    // done() does not go through closeEvent, so it calls FormClose itself. Finish can therefore be
    // reached from done, closeEvent and the destructor.
    FormClose();
    TSSForm::done(result);
}

void TFPomiarFFT::closeEvent(QCloseEvent* e) {
    // A form closed before it was shown ends the acquisition as well.
    FormClose();
    TSSForm::closeEvent(e);
}
