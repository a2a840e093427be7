// The live reading of the main window: the reading thread's samples converted with the
// window's settings, shown on the current page and handed to point acceptance while a run is
// in progress; the thread's end goes to the link status window.
#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QProgressBar>
#include <QStackedWidget>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <chrono>
#include <thread>

#include "app/shell/ModeSequencesMainForm.h"
#include "app/pages/PositioningPageRequests.h"
#include "evaluation/PointStore.h"
#include "app/pages/LiveReadoutPageRequests.h"
#include "app/pages/ServicePage.h"
#include "app/pages/AngularPageRequests.h"
#include "app/pages/EnvironmentPanel.h"
#include "app/shell/LinkThreads.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_parts.h"
#include "app/shell/Unit_glowny_reading.h"
#include "app/shell/Unit_glowny_loader.h"
#include "app/shell/Unit_glowny_typepages.h"
#include "app/shell/Unit_glowny_service.h"
#include "app/shell/Unit_glowny_link.h"
#include "app/pages/VibrationPageRequests.h"
#include "app/pages/VelocityPageRequests.h"
#include "instrument/MotorDrive.h"
#include "foundations/widgets/Display.h"
#include "foundations/SharedGlobals.h"
#include "instrument/LinkPort.h"
#include "foundations/widgets/RadioGroup.h"
#include "instrument/AirCorrection.h"
#include "instrument/MemoryFifo.h"
#include "instrument/OdczytMeteo.h"
#include "instrument/SerialFrameParser.h"
#include "instrument/UOdczyt.h"
#include "instrument/UOdczytSample.h"
#include "app/dialogs/Unit_Komunikaty.h"

namespace {

// The environment thread's side of the window: the environment labels, and the owner of the
// environment values and the air correction of each round.
class MainMeteoSink : public instrument::MeteoThreadSink {
public:
    // Keeps a reference to the window, whose service page, environment panel and settings each
    // round uses.
    explicit MainMeteoSink(TMainForm& f) : f_(f) {}

    // A channel value is shown only while the service page is visible; otherwise it is dropped.
    void ShowServiceChannel(int channel, int32_t raw) override {
        if (f_.ServicePageShown()) f_.Service().ShowMeteoChannel(channel, raw);
    }
    void ShowServiceRawValues(const instrument::MeteoWords& raw) override {
        if (f_.ServicePageShown()) f_.Service().ShowMeteoRawValues(raw);
    }
    // Turns the raw words into a readout with the document's calibration table and the chosen
    // units. It shows the readout, then stores it in readings, which Conversion reads for each
    // later sample.
    void UpdateMeteoDisplays(const instrument::MeteoWords& values) override {
        // With the calibration form open its raw value labels take the round instead.
        if (f_.ServicePanel().CalibrationFormReading()) {
            f_.ServicePanel().ShowCalibrationCounts(values);
            return;
        }
        // last_ is kept so that ComputeEdlenFactor can tell which channels produced a value in
        // this round.
        last_ = instrument::ComputeMeteoReadout(values, f_.Document().Calibration.CalibrationTable, f_.Settings().TemperatureUnit, f_.Settings().PressureUnit);
        f_.Environment().ShowStationReadings(last_);
        if (f_.ServicePageShown()) f_.Service().ShowMeteoValues(last_.serviceTexts);
        instrument::StoreMeteoReadout(last_, readings);
        // Until the first round has been shown, every valid flag that ComputeEdlenFactor builds
        // stays false.
        shown_ = true;
    }
    // Skipped while the calibration form reads, so readings keeps the previous correction.
    // Otherwise it collects the sensor choices, the measured values and the defaults from
    // settings, and writes the result into readings.
    void ComputeEdlenFactor() override {
        if (f_.ServicePanel().CalibrationFormReading()) return;
        instrument::EnvironmentChoiceInput in;
        f_.Environment().TakeSensorUse(in);
        // A measured value counts as valid only if a round has been shown and that channel
        // produced a value in it.
        in.humidityValid = shown_ && last_.humidity.has_value();
        in.measuredHumidity = readings.Humidity;
        in.pressureValid = shown_ && last_.pressure.has_value();
        in.measuredPressure = readings.Pressure;
        in.defaultPressure = f_.Settings().DefaultPressure;
        in.airValid = shown_ && last_.airTemperature.has_value();
        in.measuredAirTemperature = readings.AirTemperature;
        in.defaultAirTemperature = f_.Settings().DefaultAirTemperature;
        in.materialValid = shown_ && last_.materialTemperature.has_value();
        in.measuredMaterialTemperature = readings.MaterialTemperature;
        in.defaultMaterialTemperature = f_.Settings().DefaultMaterialTemperature;
        in.referenceTemperature = f_.Settings().ReferenceTemperature;
        instrument::ComputeEdlenFactor(in, readings);
    }
    // The thread object stays with the threads' owner, and RestartMeteo starts it again: its end
    // leaves the displays as the last round set them.
    void MeteoThreadEnded(uint64_t) override {}

    // The values of the last round and the air correction (AirTemperature, ..., AirCorrection).
    instrument::EnvironmentReadings readings;

private:
    // The window outlives this sink, because the sink lives inside the window's reading parts.
    TMainForm& f_;
    instrument::MeteoReadout last_;
    // Set by the first displayed round and never cleared.
    bool shown_ = false;
};

// Card: one environment channel (command byte, 5 ms, low byte from 0x303 and high from 0x302).
std::optional<int32_t> CardMeteoExchange(instrument::LinkPort& link, uint8_t command) {
    // Blocks the calling thread for the 5 ms pause after the command byte.
    link.SendCommandByte(command);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int32_t low = link.InPort(0x303);
    const int32_t high = link.InPort(0x302);
    // The result always has a value. For example, low 52 and high 2 give 52 + 512 = 564.
    return low + 256 * high;
}

}  // namespace

// One object serves three interfaces. Per the section comments, ReadingSink and SampleOutputs run
// on the user-interface thread and ReadingLink on the reading thread; the atomic mode is the value
// the two sides share.
struct TMainForm::ReadingParts::Outputs : instrument::ReadingSink, instrument::ReadingLink, instrument::SampleOutputs {
    // The meteo settings are taken at construction, so the environment thread's first start
    // already has them.
    explicit Outputs(TMainForm& form)
        : f(form), komunikatySink(form, form.ModeHost(), form.AsLinkStatusCalls()), meteoSink(form) {
        TakeMeteoSettings();
    }

    // The averaging choices the thread reads, from the window's controls.
    void TakeMeteoSettings() {
        // Averaging is on only when the averaging index is 0.
        meteoSettings.averagingOn = f.Settings().MeteoAveragingIndex == 0;
        meteoSettings.changeThreshold = f.Service().MeteoChangeThreshold();
    }
    // The environment station runs again (turned on first when it had been stopped).
    void RestartMeteo() {
        TakeMeteoSettings();
        if (f.Threads().Events().MeteoStopped.load()) {
            f.Link().HeadPort().SendCommandByte(HeadCommand::MeteoOn);
            f.Threads().Events().MeteoStopped = false;
        }
        f.Threads().StartMeteo();
    }
    // --- the window's settings for one sample ---
    instrument::ConversionSettings Conversion() {
        instrument::ConversionSettings c;
        c.mode = f.Document().MeasurementMode;
        c.wavelength = f.Document().Calibration.LaserWavelength;
        c.airCorrection = meteoSink.readings.AirCorrection;
        c.materialTemperature = meteoSink.readings.MaterialTemperature;
        c.referenceTemperature = f.Settings().ReferenceTemperature;
        c.expansionCoefficient = f.Settings().ExpansionCoefficient;
        c.filterOn = f.Environment().FilterOn();
        c.filterThreshold = f.Document().FilterThreshold;
        // When the resolution button is hidden, 10x resolution is off even if the document has it
        // set.
        c.resolution10 = f.ModeHost().ResolutionButtonVisible() && f.Document().Resolution10;
        c.straightnessMethod = f.Settings().StraightnessMethod;
        c.signPlus = f.Readout().SignPlus();
        return c;
    }
    // Each atomic session value is loaded once per sample, so a single sample sees one consistent
    // reading of them.
    instrument::SampleInputs Inputs() {
        instrument::SampleInputs in;
        in.servicePanelShown = f.ServicePageShown();
        in.measureLevelLost = f.Link().HeadPort().MeasureLevelLost();
        in.measurementRunning = f.Threads().Session().MeasurementRunning.load();
        in.positioningMethod = f.Settings().PositioningMethod;
        in.lengthUnit = f.Settings().LengthUnit;
        in.displayLengthUnit = f.Document().DisplayLengthUnit;
        in.displayVelocityUnit = f.Document().DisplayVelocityUnit;
        in.velocityChartUnit = f.Settings().VelocityChartUnit;
        in.startPoint = f.Settings().StartPoint;
        in.startPointDisp = f.Settings().StartPointDisp;
        in.detectorX = f.Threads().Session().DetectorX.load();
        in.detectorY = f.Threads().Session().DetectorY.load();
        in.calibrationXY = f.Document().Calibration.CalibrationXY;
        in.recordingOn = f.Threads().Session().RecordingOn.load();
        return in;
    }
    // The mode is stored for the reading thread's stop check before the sample is processed.
    // Processing gets the session's filter state and current value, the acceptance part, this
    // object as outputs, and the head accept request.
    void Sample(int32_t raw) {
        mode = f.Document().MeasurementMode;
        instrument::ReadingSession& s = f.Threads().Session();
        instrument::ProcessSample(raw, Inputs(), Conversion(), s.FilterPrevious, s.CurrentValue, f.Acceptance(), *this,
                                  s.HeadAcceptRequest);
    }

    // --- ReadingSink (user-interface thread) ---
    void PrepareSerialReading() override {
        // Sets ReceiveState to 1 and empties the FIFO, so values left from an earlier reading are
        // not processed.
        f.Threads().LinkState().ReceiveState = 1;
        if (f.Link().Fifo()) f.Link().Fifo()->Clear();
    }
    // While the Zeeman test is on, raw counts go only to the service list and are not converted.
    void ProcessSample(int32_t raw) override {
        if (f.Service().ZeemanTestOn()) {
            AddServiceCount(raw);
            return;
        }
        Sample(raw);
    }
    // Does nothing without a FIFO. The loop stops as soon as ReadingStopped is set or the FIFO is
    // empty, and each value is stored as RawCount before it is processed.
    void DrainFifo() override {
        if (!f.Link().Fifo()) return;
        while (!f.Threads().Session().ReadingStopped.load() && !f.Link().Fifo()->Empty()) {
            const int32_t raw = int32_t(f.Link().Fifo()->Get());
            f.Threads().Session().RawCount = raw;
            Sample(raw);
        }
    }
    // smoothedLevel is a member, so the value passed in here persists between calls.
    void ShowStatus(uint8_t level) override {
        instrument::ShowStatus(level, f.Document().MeasurementMode, f.ServicePageShown(),
                               f.Threads().LinkState().StatusByteEnabled.load(), smoothedLevel, *this);
    }
    void ReadingEnded(uint64_t generation) override {
        // While the window goes no stop is reported and no reading restarted.
        if (f.ThreadsStopping()) return;
        // The ended thread's generation is passed on to the link status window.
        f.LinkStatus().KoniecPrzerwaniaOdczyt(generation);
    }

    // --- ReadingLink (reading thread) ---
    bool SerialLink() override { return f.Link().HeadPort().SerialChosen(); }
    // Gives nullopt when the port reports no byte.
    std::optional<uint8_t> ReadDataByte() override {
        uint8_t b = 0;
        if (!f.Link().HeadPort().ReadDataByte(b)) return std::nullopt;
        return b;
    }
    // Status and flags go into the link state shared by the threads.
    void SetHeadStatus(uint8_t status, uint8_t flags) override {
        f.Threads().LinkState().HeadStatus = status;
        f.Threads().LinkState().HeadFlags = flags;
    }
    uint8_t SerialSignalLevel() override { return f.Threads().LinkState().SerialSignalLevel.load(); }
    // Runs on the reading thread, so it reads the atomic mode copy rather than the document.
    instrument::StopCheckInput StopInputs() override {
        instrument::StopCheckInput in;
        in.mode = mode.load();
        in.measurementRunning = f.Threads().Session().MeasurementRunning.load();
        in.velocityRunning = f.Threads().Session().VelocityRunning.load();
        instrument::LinkPort& link = f.Link().HeadPort();
        in.dataErrorActive = link.DataErrorActive();
        in.serialFlagBit0 = link.SerialFlagBit0();
        in.measureLevelLost = link.MeasureLevelLost();
        in.serialFlagBit2 = link.SerialFlagBit2();
        in.headReady = link.HeadReady();
        return in;
    }
    bool TakeRemoteEvent() override { return f.Link().HeadPort().TakeRemoteEvent(); }
    void ResetHeadFlags() override { modes::ResetHeadFlags(f.ModeHost()); }

    // --- SampleOutputs (user-interface thread) ---
    void AddServiceCount(int32_t raw) override { f.Service().AddCountLine(QString::number(raw)); }
    void ShowEffectiveWavelength(double nm) override { f.Environment().ShowEffectiveWavelength(nm); }
    void ShowReadout(double v) override { f.Readout().ShowReading(v); }
    void ShowMeasuredPosition(double v) override { f.PositioningView->ShowMeasuredPosition(v); }
    void ShowVelocity(double v) override { f.Velocity().ShowVelocity(v); }
    // Stored and plotted only while a velocity run lasts (the store checks VelocityRunning).
    void AddVelocitySample() override { f.Points().AddVelocitySample(f.Threads().Session().CurrentValue); }
    void ShowStraightnessValue(double v) override { f.PositioningView->ShowStraightnessValue(v); }
    void ShowStraightnessUnit(const QString& u) override { f.PositioningView->ShowStraightnessUnit(u); }
    void ShowDetector(double x, double y) override { f.PositioningView->ShowDetector(x, y); }
    void ShowAngle(double division, double total) override {
        f.Angular().ShowAngle(division, total);
    }
    void FftSample() override { f.FftAnalysis().FftSampleStored(); }
    // Appends to the document's samples and counts one recording tick for each value.
    void RecordValue(double v) override {
        f.Document().VelocitySamples.Add().Value = v;
        ++f.Threads().Session().RecordingTicks;
    }
    void SendValueToExcel() override {
        // The reading precision is narrowed to uint8_t for the spreadsheet call.
        f.TypePages().SendValueToExcel(uint8_t(f.Readout().ReadingPrecision()), f.Readout().ReadingValue());
    }
    void AddServiceSignal(uint8_t level) override { f.Service().AddSignalLine(QString::number(level)); }
    void ShowReadoutGauges() override {
        f.Readout().ShowReadoutGauges();
    }
    // Finds the gauge by object name; if several match, the last one wins. When none matches, a
    // null gauge is still passed to ShowSignalGauge.
    void ShowSignalLevel(const QString& gauge, int value) override {
        QProgressBar* g = nullptr;
        for (QProgressBar* candidate : f.SignalGauges())
            if (candidate && candidate->objectName() == gauge) g = candidate;
        ShowSignalGauge(g, value);
    }

    TMainForm& f;
    MainFormKomunikatySink komunikatySink;
    // Carried from one ShowStatus call to the next.
    double smoothedLevel = 0.0;
    // The mode as the thread's stop check reads it (written on the UI thread at each start).
    std::atomic<uint8_t> mode{10};
    // Declared after komunikatySink, matching the order of the constructor's initialiser list.
    MainMeteoSink meteoSink;
    // Handed to the environment thread by reference through MeteoChoices, so TakeMeteoSettings
    // updates what the thread reads.
    instrument::MeteoThreadSettings meteoSettings;
};

// What the link's threads are wired to: the reading parts, the card's environment channel and
// the window itself for the loader and the BIOS text.
class TMainForm::LinkThreadWiringAdapter final : public LinkThreadWiring {
public:
    explicit LinkThreadWiringAdapter(TMainForm& f) : f_(f) {}
    // This and ReadingPort return the same Outputs object under two interfaces.
    instrument::ReadingSink& ReadingOutputs() override { return f_.Reading().Wiring(); }
    instrument::ReadingLink& ReadingPort() override { return f_.Reading().Wiring(); }
    instrument::MeteoThreadSink& MeteoOutputs() override { return f_.Reading().Wiring().meteoSink; }
    instrument::MeteoThreadSettings& MeteoChoices() override { return f_.Reading().Wiring().meteoSettings; }
    // The lambda captures the head port by reference, so the port must outlive the environment
    // thread's use of the exchange.
    instrument::TOdczytMeteo::CardExchange MeteoCardExchange() override {
        instrument::LinkPort& link = f_.Link().HeadPort();
        return [&link](uint8_t command) { return CardMeteoExchange(link, command); };
    }
    instrument::LinkPort& HeadPort() override { return f_.Link().HeadPort(); }
    instrument::LoadProgramSink& LoaderOutputs() override { return f_.Loader().AsLoadProgramSink(); }
    instrument::LoaderTimings LoaderPauses() override { return f_.Loader().Timings; }
    instrument::BiosTextSink& BiosTextOutputs() override { return f_.Loader().AsBiosTextSink(); }

private:
    TMainForm& f_;
};

// Made lazily. The wiring is created before the threads because they hold it by reference, and an
// existing wiring is reused.
LinkThreads& TMainForm::Threads() {
    if (!threads_) {
        if (!threadWiring_) threadWiring_ = std::make_shared<LinkThreadWiringAdapter>(*this);
        threads_ = std::make_unique<LinkThreads>(*threadWiring_);
    }
    return *threads_;
}

// The reading parts are created on first use and kept in parts_.
TMainForm::ReadingParts& TMainForm::Reading() {
    if (!parts_->reading) parts_->reading = std::make_shared<ReadingParts>(*this);
    return *parts_->reading;
}

void TMainForm::ApplyMeteoChoices() {
    // Before the reading parts exist no thread runs; the next start takes the choices.
    if (parts_->reading) parts_->reading->TakeMeteoChoices();
}

// Outputs is created with the parts, so Wiring never returns a null object.
TMainForm::ReadingParts::ReadingParts(TMainForm& f) : f_(f), outputs_(std::make_unique<Outputs>(f)) {}
TMainForm::ReadingParts::~ReadingParts() = default;

instrument::EnvironmentReadings& TMainForm::ReadingParts::EnvironmentState() { return outputs_->meteoSink.readings; }

// The mode is written before the thread starts, so its first stop check sees the current mode.
void TMainForm::ReadingParts::StartThread(uint64_t generation) {
    outputs_->mode = f_.Document().MeasurementMode;
    f_.Threads().StartReading(generation);
}

void TMainForm::ReadingParts::RestartMeteo() { outputs_->RestartMeteo(); }

const instrument::MeteoThreadSettings& TMainForm::ReadingParts::MeteoChoices() { return outputs_->meteoSettings; }

void TMainForm::ReadingParts::TakeMeteoChoices() { outputs_->TakeMeteoSettings(); }

bool TMainForm::ReadingParts::MeteoRunning() { return f_.Threads().MeteoRunning(); }

// Unlike RestartMeteo, this sends no MeteoOn byte and leaves the MeteoStopped flag untouched.
void TMainForm::ReadingParts::StartMeteoThread() {
    outputs_->TakeMeteoSettings();
    f_.Threads().StartMeteo();
}

instrument::TOdczyt& TMainForm::ReadingParts::Thread() { return f_.Threads().Reading(); }

IKomunikatySink& TMainForm::ReadingParts::LinkStatusSink() { return outputs_->komunikatySink; }
