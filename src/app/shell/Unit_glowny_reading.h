#pragma once
// The main window's live reading: the reading thread's samples converted with the window's
// settings and shown on the current page, the environment thread's side of the window, and the
// link status window's sink (Unit_glowny_reading.cpp). Made on first use, at the latest when the
// window makes its link status window.
#include <cstdint>
#include <memory>

#include "app/shell/Unit_glowny.h"

class IKomunikatySink;

namespace instrument {
class TOdczyt;
struct EnvironmentReadings;
struct MeteoThreadSettings;
}  // namespace instrument

class TMainForm::ReadingParts {
public:
    explicit ReadingParts(TMainForm& f);
    ~ReadingParts();
    ReadingParts(const ReadingParts&) = delete;
    ReadingParts& operator=(const ReadingParts&) = delete;

    // What the link status window calls of this window (it is made with it).
    IKomunikatySink& LinkStatusSink();
    // The reading thread; one of this generation started for the current mode.
    instrument::TOdczyt& Thread();
    void StartThread(uint64_t generation);
    // The environment values and the air correction, kept by the environment thread's side of
    // the window.
    instrument::EnvironmentReadings& EnvironmentState();
    // What the environment thread reads each round: the averaging choice and the service
    // panel's change threshold, taken again by each start (and by ApplyMeteoChoices).
    const instrument::MeteoThreadSettings& MeteoChoices();
    void TakeMeteoChoices();
    // The environment reading again (the station turned on first when it had been stopped);
    // the environment thread on its own (the service panel's "Odczyt Meteo", the calibration
    // form's "&Start": no switch-on byte), and whether it runs.
    void RestartMeteo();
    void StartMeteoThread();
    bool MeteoRunning();

    // What the link's threads are wired to: the reading thread's outputs and port, the
    // environment thread's outputs (defined in Unit_glowny_reading.cpp).
    struct Outputs;
    Outputs& Wiring() { return *outputs_; }

private:
    TMainForm& f_;
    std::unique_ptr<Outputs> outputs_;
};
