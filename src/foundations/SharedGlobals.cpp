#include "foundations/SharedGlobals.h"


int32_t LengthUnit = 0;
double StartPoint = 0.0, StartPointPK = 0.0, StartPointDisp = 0.0;
QString SystemNumber;

std::atomic<uint8_t> InterfaceMode{0};
uint8_t PendingReply = 0;
QString ReplyText;

double ReferenceTemperature = 20.0;
double DefaultPressure = 0.0, DefaultAirTemperature = 0.0, DefaultMaterialTemperature = 0.0;
std::atomic<bool> InterfaceError{false};
double ExpansionCoefficient = 0.0;
uint8_t LinkWatchdogTicks = 0;
std::atomic<bool> MeteoStopped{false};
std::atomic<bool> StatusByteEnabled{false};
QString LoadProgramMessage;

const std::array<const char*, 6> VelocityUnitNames = {"mm/s", "m/s", "m/min", "mm/min", "in/s", "in/min"};
const std::array<QString, 3> FftAxisUnits = {QStringLiteral("[µm]"), QStringLiteral("[mm/s]"),
                                             QStringLiteral("[mm/s2]")};
std::array<QString, 3> FftSignalNames = {QStringLiteral("Dystans"), QStringLiteral("Prędkość"),
                                         QStringLiteral("Przyspieszenie")};
const std::array<QString, 2> TemperatureUnitNames = {QStringLiteral(" °C"), QStringLiteral(" °F")};
const std::array<QString, 3> PressureUnitNames = {QStringLiteral(" hPa"), QStringLiteral(" mmHg"),
                                                  QStringLiteral(" inHg")};
const std::array<const char*, 2> PositionGridTitles = {"Xa", "Xr"};
const std::array<const char*, 2> AngularGridTitles = {"Dc", "Ds"};
QStringList StatisticsMethodNames, RotationDirectionNames, FftOutputNames;

std::atomic<bool> CalibrationFormOpen{false};

void ResetSharedGlobals() {
    CalibrationFormOpen = false;
    LengthUnit = 0;
    StartPoint = StartPointPK = StartPointDisp = 0.0;
    SystemNumber.clear();
    InterfaceMode = 0;
    PendingReply = 0;
    ReplyText.clear();
    ReferenceTemperature = 20.0;
    DefaultPressure = DefaultAirTemperature = DefaultMaterialTemperature = 0.0;
    InterfaceError = false;
    ExpansionCoefficient = 0.0;
    LinkWatchdogTicks = 0;
    MeteoStopped = false;
    StatusByteEnabled = false;
    LoadProgramMessage.clear();
    FftSignalNames = {QStringLiteral("Dystans"), QStringLiteral("Prędkość"), QStringLiteral("Przyspieszenie")};
}
