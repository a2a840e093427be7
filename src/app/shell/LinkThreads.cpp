/*
 * Makes each kind of worker thread on its first start from what the wiring gives, and keeps the
 * object for later starts. Every start is refused once Stop has begun, and a port search is tied
 * to the dialog that started it. Stop asks the threads to end, sets their stop flags and quit
 * events, then waits while events are processed until none runs. The destructor calls Stop and
 * then frees the thread objects.
 */
#include "app/shell/LinkThreads.h"

#include "foundations/SharedGlobals.h"
#include "instrument/OdczytSygnaluPomiarowego.h"
#include "instrument/ThreadHandOff.h"
#include "instrument/UOdczyt.h"
#include "instrument/UOdczytB.h"
#include "platform/Sync.h"

LinkThreads::LinkThreads(LinkThreadWiring& wiring) : wiring_(wiring) {}

LinkThreads::~LinkThreads() {
    // Waits up to five seconds for the threads before their objects are freed below.
    Stop(5000);
    // The thread objects go before the events they wait on (each waits for its thread's end).
    portSearch_.reset();
    biosText_.reset();
    loader_.reset();
    meteo_.reset();
    reading_.reset();
}

void LinkThreads::MakeCardSemaphore() {
    // A second call keeps the semaphore already made, so threads holding it are not left with a
    // freed one.
    if (!events_.CardSemaphore) events_.CardSemaphore = std::make_unique<platform::BinarySemaphore>();
}

instrument::TOdczyt& LinkThreads::Reading() {
    // Made once: the wiring's reading sink and port are asked for only here, and every later call
    // returns this same object.
    if (!reading_) reading_ = std::make_unique<instrument::TOdczyt>(wiring_.ReadingOutputs(), wiring_.ReadingPort(), session_, events_,
                                                                  LinkState());
    return *reading_;
}

bool LinkThreads::StartReading(uint64_t generation) {
    if (stopping_) return false;
    // No running check here: Start is handed the generation, and the object comes from Reading(),
    // which makes it on first use.
    Reading().Start(generation);
    return true;
}

bool LinkThreads::ReadingRunning() const { return reading_ && reading_->Running(); }

bool LinkThreads::StartMeteo() {
    if (stopping_) return false;
    if (!meteo_)
        meteo_ = std::make_unique<instrument::TOdczytMeteo>(wiring_.MeteoOutputs(), wiring_.MeteoChoices(),
                                                            wiring_.MeteoCardExchange(), events_, LinkState(),
                                                            wiring_.HeadPort());
    // A running environment thread is left as it is, and the call still reports success.
    if (!meteo_->Running()) meteo_->Start();
    return true;
}

bool LinkThreads::MeteoRunning() const { return meteo_ && meteo_->Running(); }

bool LinkThreads::StartLoader(instrument::LoaderSpeeds speeds) {
    if (stopping_) return false;
    if (!loader_) loader_ = std::make_unique<instrument::TLoadProgram>(wiring_.LoaderOutputs(), session_, events_, LinkState(),
                                                                  wiring_.HeadPort(), wiring_.LoaderPauses());
    // Unlike StartMeteo, a running loader makes the call return false rather than start a second
    // load.
    if (loader_->Running()) return false;
    loader_->Start(speeds);
    return true;
}

bool LinkThreads::LoaderRunning() const { return loader_ && loader_->Running(); }

bool LinkThreads::StartBiosText() {
    if (stopping_) return false;
    if (!biosText_) biosText_ = std::make_unique<instrument::TOdczytBiosu>(wiring_.BiosTextOutputs(), session_, wiring_.HeadPort());
    if (biosText_->Running()) return false;
    biosText_->Start();
    return true;
}

bool LinkThreads::BiosTextRunning() const { return biosText_ && biosText_->Running(); }

bool LinkThreads::StartSignalMonitor(std::shared_ptr<ISignalSource> source, ISignalMonitorSink& sink) {
    if (stopping_) return false;
    // The monitor is held by OdczytSygPomiarowego, not by this owner; only the sink's address is
    // passed on.
    OdczytSygPomiarowego::Start(std::move(source), &sink);
    return true;
}

bool LinkThreads::SignalMonitorRunning() const { return OdczytSygPomiarowego::Running(); }

bool LinkThreads::StartPortSearch(instrument::CheckComSink& owner, instrument::LoaderSpeeds speeds,
                                  instrument::CheckComTimings timings) {
    if (stopping_) return false;
    // The search object of another dialog goes only once its search has ended.
    if (portSearch_) {
        portSearch_->WaitForEnd();
        portSearch_.reset();
    }
    portSearch_ = std::make_unique<instrument::TCheckCom>(owner, session_, events_, LinkState(), wiring_.HeadPort(), speeds,
                                                         timings);
    // The owner is recorded so that a different dialog's AskPortSearchToEnd or EndPortSearch does
    // nothing to this search.
    portSearchOwner_ = &owner;
    portSearch_->Resume();
    return true;
}

void LinkThreads::AskPortSearchToEnd(instrument::CheckComSink& owner) {
    if (portSearch_ && portSearchOwner_ == &owner) portSearch_->Terminate();
}

void LinkThreads::EndPortSearch(instrument::CheckComSink& owner) {
    if (!portSearch_ || portSearchOwner_ != &owner) return;
    portSearch_.reset();
    portSearchOwner_ = nullptr;
}

bool LinkThreads::PortSearchRunning() const { return portSearch_ && portSearch_->Running(); }

bool LinkThreads::AnyRunning() const {
    // The signal monitor counts too, though this owner holds no object for it.
    return ReadingRunning() || MeteoRunning() || LoaderRunning() || BiosTextRunning() || SignalMonitorRunning() ||
           PortSearchRunning();
}

bool LinkThreads::Stop(int timeoutMs) {
    // Set first, so any start asked for from here on returns false.
    stopping_ = true;
    if (loader_) loader_->Terminate();
    if (portSearch_) portSearch_->Terminate();
    // An environment thread that has only just started clears the quit event before it waits.
    if (meteo_) meteo_->Terminate();
    // The flags are set before the quit events, so a thread woken by an event finds its stop flag
    // already set.
    session_.ReadingStopped = true;
    events_.MeteoStopped = true;
    session_.SignalMonitorStopped = true;
    events_.ReadQuitEvent.set();
    events_.MeteoQuitEvent.set();
    // Keeps the user-interface thread processing events while polling, so a thread waiting on a
    // hand-off to it can finish; false when something still runs after timeoutMs.
    return instrument::WaitProcessingEvents([this] { return !AnyRunning(); }, std::chrono::milliseconds(timeoutMs));
}
