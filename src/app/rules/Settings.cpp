/*
 * Maps the program's TSettings to and from the platform registry store, with one subsection of
 * kSettingsKey per group. Reading goes through Section, whose typed reads fall back to defaults
 * and clamp values to the ranges the dialogs allow. Each replaced stored value is recorded in a
 * SettingsCorrections list, which SettingsCorrectionsMessage turns into one message. Writing
 * stores every field back in the same scaled-integer or text forms and ends with sync.
 * SetDefaultDirectories relies on ReadSettings leaving "brak" in PositioningDir when no folder was
 * stored; that selects the branch that sets all data folders.
 */
#include "app/rules/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QLocale>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>
#include <optional>
#include <QFile>

#include "evaluation/TargetPoints.h"
#include "foundations/FR_Utils.h"
#include "foundations/ProgramMessages.h"
#include "platform/Registry.h"

namespace {

// Section names are joined to kSettingsKey with a backslash, e.g. "Options" becomes kSettingsKey +
// "\Options".
QString section(const char* name) { return QString(kSettingsKey) + '\\' + QLatin1String(name); }

// Accepts decimal, or hexadecimal after "0x"/"0X"; surrounding blanks are ignored, and empty or
// unparsable text yields nothing.
std::optional<int32_t> settingsInt(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith("0x", Qt::CaseInsensitive)) {
        const QString digits = t.mid(2);
        // "0x" alone, or more than eight hex digits (even leading zeros such as "0x000000001"), is
        // rejected before parsing.
        if (digits.isEmpty() || digits.size() > 8) return std::nullopt;
        const uint v = digits.toUInt(&ok, 16);
        // The digits are read as unsigned and reinterpreted as 32-bit signed, so "0xFFFFFFFF"
        // reads as -1.
        return ok ? std::optional<int32_t>(static_cast<int32_t>(v)) : std::nullopt;
    }
    // Decimal text outside the int range fails toInt and so yields nothing rather than a wrapped
    // value.
    const int v = t.toInt(&ok, 10);
    return ok ? std::optional<int32_t>(v) : std::nullopt;
}

std::optional<double> settingsReal(const QString& text) {
    QString t = text.trimmed();
    // A decimal comma is accepted, so "1,5" reads as 1.5; "1,234.5" becomes "1.234.5" and fails.
    t.replace(',', '.');
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // Infinity and NaN are refused, so only finite numbers reach the settings.
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// One open section of the store, with the typed reads and writes of the settings.
class Section {
public:
    // With a null corrections pointer, reads still correct values but nothing is listed; the
    // Directory section and all writers use it that way.
    Section(platform::Registry& r, const char* name, SettingsCorrections* corrections = nullptr)
        : reg_(r), key_(section(name)), corrections_(corrections) {}

    // A stored text that is no integer takes the default, and is listed as a value replaced.
    int32_t readInt(const char* name, int32_t def) const {
        const auto s = reg_.readString(key_, QString::fromUtf8(name));
        // A missing value takes the default silently; only stored text that is not an integer gets
        // noted.
        if (!s) return def;
        const std::optional<int32_t> v = settingsInt(*s);
        if (!v) note(name, QString::number(def));
        return v.value_or(def);
    }
    // Values shown by a control with a fixed range are brought into it.
    int32_t readClamped(const char* name, int32_t def, int32_t lo, int32_t hi) const {
        // Example: a stored "Vibration" of 500 with range 1..200 gives 200 and is listed as 500 →
        // 200.
        const int32_t v = readInt(name, def);
        const int32_t taken = std::clamp(v, lo, hi);
        if (taken != v) note(name, QString::number(taken));
        return taken;
    }
    // An index out of its list's range means nothing: the default is taken.
    int32_t readIndex(const char* name, int32_t def, int32_t count) const {
        const int32_t v = readInt(name, def);
        // The range is half-open, 0 to count - 1; unlike readClamped, an out-of-range index does
        // not move to the nearest end but falls back to the default.
        if (v >= 0 && v < count) return v;
        note(name, QString::number(def));
        return def;
    }
    // Any nonzero integer means true; non-integer text takes the default and is listed by readInt.
    bool readBool(const char* name, bool def) const { return readInt(name, def ? 1 : 0) != 0; }
    QString readString(const char* name, const QString& def) const {
        const auto s = reg_.readString(key_, QString::fromUtf8(name));
        // Strings are taken as stored, untrimmed and unchecked; callers cut lengths themselves
        // where needed.
        return s ? *s : def;
    }
    // A text that is no finite number, or a value beyond +-limit, gives 0 and is listed.
    double readReal(const char* name, const QString& def, double limit) const {
        const auto s = reg_.readString(key_, QString::fromUtf8(name));
        // A missing value parses the text default, which gives 0 if that text is itself no number.
        if (!s) return SettingsTextToReal(def);
        const std::optional<double> v = settingsReal(*s);
        // The limit is inclusive; a malformed or too large stored value gives 0, not the default.
        if (v && std::abs(*v) <= limit) return *v;
        note(name, QStringLiteral("0"));
        return 0.0;
    }

    void writeInt(const char* name, int32_t v) { reg_.writeInteger(key_, QString::fromUtf8(name), v); }
    void writeBool(const char* name, bool v) { writeInt(name, v ? 1 : 0); }
    void writeString(const char* name, const QString& v) { reg_.writeString(key_, QString::fromUtf8(name), v); }
    void writeReal(const char* name, double v) { writeString(name, SettingsRealToText(v)); }

private:
    void note(const char* name, const QString& taken) const {
        if (!corrections_) return;
        const QString n = QString::fromUtf8(name);
        // The stored text is read again so the message shows what was in the store, trimmed, next
        // to the value taken.
        corrections_->push_back({n, reg_.readString(key_, n).value_or(QString()).trimmed(), taken});
    }
    platform::Registry& reg_;
    QString key_;
    SettingsCorrections* corrections_;
};

// Nearest integer (ties to even) of a scaled value, kept inside 32 bits.
int32_t scaledToInt(double v, double factor) {
    // Rounds in the current floating-point mode, ties to even by default; example: 20.0 °C × 100
    // gives 2000.
    const double x = std::nearbyint(v * factor);
    // NaN or infinity, before or after scaling, is stored as 0.
    if (!std::isfinite(x)) return 0;
    // Finite values beyond 32 bits are clamped, e.g. 3e9 becomes 2147483647.
    return static_cast<int32_t>(std::clamp(x, -2147483648.0, 2147483647.0));
}

// Values outside 0..255 are clamped rather than wrapped, so 300 gives 255.
uint8_t toByte(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// A pointer to the TSettings field lets SetDefaultDirectories walk all folder fields in one loop.
struct FolderDefault {
    QString TSettings::*field;
    const char* folder;
    const char* value;  // its name in "Directory"
};
// value names match those ReadSettings and WriteSettings use in "Directory", so corrections carry
// the stored name.
const FolderDefault kFolders[] = {
    {&TSettings::PositioningDir, "Pozycjonowanie", "Poz Dir"},
    {&TSettings::FlatnessDir, "Mapa Plaskosci", "Str Map Dir"},
    {&TSettings::PointListDir, "Punkty pozycjonowania", "Poz point Dir"},
    {&TSettings::VelocityDir, "Predkosc", "Vel Dir"},
    {&TSettings::StraightnessDir, "Prostoliniowosc", "Str Dir"},
    {&TSettings::AngularDir, "Podzialy Katowe", "PozAn Dir"},
    {&TSettings::FftDir, "FFT", "FFT Dir"},
};

// Each list's stored names are prefix plus entry index 0..3, e.g. "FilePoz_0".
struct RecentDef {
    TRecentFileList TSettings::*list;
    const char* prefix;
};
const RecentDef kRecent[] = {
    {&TSettings::RecentPositioning, "FilePoz_"}, {&TSettings::RecentStraightness, "FileProst_"},
    {&TSettings::RecentVelocity, "FilePred_"},   {&TSettings::RecentFlatness, "FileMapa_"},
    {&TSettings::RecentAngular, "FilePodzKat_"}, {&TSettings::RecentFft, "FileFFT_"},
};

}  // namespace

// Public forms of the parsers above, with the range and listing rules of Section left out.
int32_t SettingsTextToInt(const QString& text, int32_t defaultValue) { return settingsInt(text).value_or(defaultValue); }

double SettingsTextToReal(const QString& text) { return settingsReal(text).value_or(0.0); }

QString SettingsRealToText(double value) {
    // A non-finite value is stored as "0", so a stored text always reads back as a number.
    if (!std::isfinite(value)) value = 0.0;
    // Shortest text that reads back to the same double, with '.' whatever the locale; e.g. 0.1
    // gives "0.1".
    return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
}

SettingsCorrections ReadSettings(platform::Registry& reg, TSettings& s) {
    SettingsCorrections out;
    {
        // Every section except Directory lists its corrections into out, in the order the values
        // are read.
        Section p(reg, "Point Parameter", &out);
        s.PointDistance = p.readClamped("Point distance >", 10, 10, 400);
        s.Vibration = p.readClamped("Vibration", 10, 1, 200);
        // The dialog shows stable samples as 0.1 to 20 s (nearest whole sample: 2 to 500).
        s.PointNumber = p.readClamped("Point number", 25, 2, 500);
        s.ErrorWindow = p.readClamped("Error Window", 1000, 100, 5000);
        s.VibrationPK = p.readClamped("VibrationPK", 10, 1, 100);
        s.PointNumberPK = p.readClamped("Point numberPK", 25, 2, 2500);  // 0.1 to 100 s
        s.ErrorWindowPK = p.readClamped("Error WindowPK", 1000, 1, 3600);
        s.HeadOnOffThreshold = p.readClamped("Head On/Off", 20, 1, 40);
        s.MaxErrorThreshold = p.readClamped("Max Error", 50, 40, 100);
    }
    {
        Section p(reg, "Service Parameter", &out);
        s.SystemNumber = p.readString("Nr sys", "30122");
        // Two choices, so only 0 or 1 is kept; anything else becomes 1.
        s.TransmissionIndex = p.readIndex("Transmision", 1, 2);
        s.ComPortIndex = p.readIndex("Com Port", 0, 10);
        // Both gauge limits are clamped before narrowing to a byte, so toByte never has to cut
        // them again.
        s.SignalGaugeMax = toByte(p.readClamped("Max level", 175, 0, 255));
        s.SignalGaugeMin = toByte(p.readClamped("Min level", 100, 0, 125));
        s.MeteoAveragingIndex = p.readIndex("Avarge meteo", 0, 2);
        s.BigErrorWarning = p.readBool("Big error warning", false);
        s.AverageChangeLimit = p.readClamped("Avarge change <", 20, 0, 50);
        s.MoveDetectThreshold = p.readClamped("Move detect", 40, 10, 200);
        // Speed ordinals 0 (110 b/s) to 12 (115200 b/s).
        s.BaudRateIndex = static_cast<uint8_t>(p.readIndex("BaudRate", 6, 13));
        // Derived, not stored: speed 6 pairs with 11, every other speed with 6.
        s.AltBaudRateIndex = s.BaudRateIndex == 6 ? 11 : 6;
        s.SystemXY = p.readBool("SystemXY", false);
    }
    {
        // Folder paths are read unchecked and without listing; SetDefaultDirectories repairs
        // unusable ones afterwards.
        Section p(reg, "Directory");
        // "brak" as the default marks that no positioning folder was ever stored.
        s.PositioningDir = p.readString("Poz Dir", "brak");
        s.FlatnessDir = p.readString("Str Map Dir", QString());
        s.PointListDir = p.readString("Poz point Dir", QString());
        s.VelocityDir = p.readString("Vel Dir", QString());
        s.StraightnessDir = p.readString("Str Dir", QString());
        s.AngularDir = p.readString("PozAn Dir", QString());
        s.FftDir = p.readString("FFT Dir", QString());
    }
    {
        Section p(reg, "Options", &out);
        s.Automatic = p.readBool("Automatic", true);
        s.AutoAcceptTime = p.readClamped("TimeAuto", 70, 10, 150);
        s.HandControl = p.readBool("HandControl", false);
        s.HandControlPK = p.readBool("HandControlPK", false);
        s.StopAfterCycle = p.readBool("StopAfterCycle", true);
        s.TargetValueCorrection = p.readBool("TagetValueKor", false);
        s.UniDirectional = p.readBool("UniDir", false);
        s.PointsFromList = p.readBool("PonitsFromList", false);
        // Counts keep to what the configuration dialog can set.
        s.CycleCount = p.readClamped("CycleNumber", 2, 2, 10);
        // Three methods, so only 0..2 is kept; anything else becomes 0.
        s.PositioningMethod = static_cast<uint8_t>(p.readIndex("PozMetode", 0, 3));
        // Whole micrometres of a length above 0 and up to the base length dialog's 100 m.
        s.BaseLength = p.readClamped("Length", 100000, 1, 100000000) * 0.001;

        s.Plotted.MeanForward = p.readBool("SredniaPrzod", true);
        s.Plotted.MeanBackward = p.readBool("SredniaTyl", true);
        s.Plotted.MeanBoth = p.readBool("SredniaDwu", true);
        s.Plotted.SigmaForward = p.readBool("SigmaPrzod", true);
        s.Plotted.SigmaBackward = p.readBool("SigmaTyl", true);
        s.Plotted.SigmaBoth = p.readBool("SigmaDwu", true);
        s.Plotted.MeasForward = p.readBool("PomPrzod", true);
        s.Plotted.MeasBackward = p.readBool("PomTyl", true);
        s.Plotted.Backlash = p.readBool("Luz", true);
        s.AllCycles = p.readBool("AllCycle", true);
        s.ShowTargetValue = p.readBool("VarSet", true);
        s.ShowTotalAngle = p.readBool("VarSetPK", true);
        s.ShowErrorTable = p.readBool("ErrorTab", true);
        s.ShowErrorTablePK = p.readBool("ErrorTabPK", true);
        s.PointsOrDistance = p.readBool("PointsOrDistance", false);
        s.PointsOrAngle = p.readBool("PointsOrAngle", false);
        s.NormIndex = p.readIndex("Norm", 0, 6);
        s.MachineName = p.readString("Machine_Name", QString());

        s.StraightnessMethod = static_cast<uint8_t>(p.readIndex("StrMetode", 0, 3));
        s.StatisticsMethod = static_cast<uint8_t>(p.readIndex("StatMetode", 0, 3));
        s.StraightnessPointCount = p.readClamped("StrPointNumber", 5, 3, 200);
        s.FlatnessMethod = static_cast<uint8_t>(p.readIndex("FlatnessMetode", 0, 2));
        s.FlatnessHLines = p.readClamped("HANumber", 3, 3, 8);
        s.FlatnessVLines = p.readClamped("VANumber", 3, 3, 8);
        s.RotationDirection = static_cast<uint8_t>(p.readIndex("RotDir", 0, 2));
        s.VelocityChartUnit = static_cast<uint8_t>(p.readIndex("VelChartUnit", 0, 6));
        s.PosAndStr = p.readBool("PosAndStr", false);
        s.FftSignalIndex = p.readIndex("FFTCzas", 0, 3);
        s.FftOutputIndex = p.readIndex("FFTOut", 0, 4);
        s.FftLogScale = p.readBool("FFTLog", false);
        s.FftDcComponent = p.readBool("FFTSkSt", false);

        s.HumidityFromSensor = p.readBool("CBWilg", true);
        s.PressureFromSensor = p.readBool("CBCis", true);
        s.AirTempFromSensor = p.readBool("CBTemp", true);
        s.MaterialTempFromSensor = p.readBool("CBTMat", true);
        s.ManualHumidity = p.readClamped("SEWilg", 50, 10, 90);
        // Must be read before the temperatures below, because its value picks their lowest allowed
        // stored value.
        s.TemperatureUnit = static_cast<uint8_t>(p.readIndex("TempUnit", 0, 2));
        // Temperatures in hundredths of a °C within 0..40 °C, or -17..104 °F when shown in °F;
        // the pressure in tenths of a hPa within 900..1060 hPa.
        const int32_t lowestTemperature = s.TemperatureUnit == 1 ? -2722 : 0;
        // Example: the default 2000 gives 20.0; DefCisn's 10130 gives 1013.0 in the next line.
        s.ReferenceTemperature = p.readClamped("TemperaturaOdn", 2000, lowestTemperature, 4000) * 0.01;
        s.DefaultPressure = p.readClamped("DefCisn", 10130, 9000, 10600) * 0.1;
        s.DefaultAirTemperature = p.readClamped("DefTempAir", 2000, lowestTemperature, 4000) * 0.01;
        s.DefaultMaterialTemperature = p.readClamped("DefTempMat", 2000, lowestTemperature, 4000) * 0.01;
        s.PressureUnit = static_cast<uint8_t>(p.readIndex("PresUnit", 0, 3));
        s.LengthUnit = p.readIndex("Jednostka", 0, 2);
        // Header texts are cut to 20, 20 and 9 characters on reading, whatever length was stored.
        s.HeaderOperator = p.readString("Operator", QString()).left(20);
        s.HeaderCompany = p.readString("Firm", QString()).left(20);
        s.HeaderFeed = p.readString("FeedRate", QString()).left(9);
        s.ReportNumber = p.readString("RapNo", "01");
        // No range is imposed here; only non-integer text is replaced by 0.
        s.CompTableBasePoint = p.readInt("BasePoint", 0);
        s.CompTableSystem = static_cast<uint8_t>(p.readIndex("CTSys", 0, 2));
        s.CompTableAxis = static_cast<uint8_t>(p.readIndex("CTAxis", 0, 8));
        s.CompTableFormat = static_cast<uint8_t>(p.readIndex("CTFormat", 0, 6));
    }
    {
        Section p(reg, "StartPoint", &out);
        // No start point beyond what the start point fields can hold (kept in mm; the fields
        // show inches in inch units).
        const double limit = kTargetValueLimit * 25.4;
        // The limit follows kTargetValueLimit, multiplied by 25.4 because start points are kept in
        // mm.
        s.StartPoint = p.readReal("Start Point", "0", limit);
        s.StartPointPK = p.readReal("Start PointPK", "0", limit);
        s.StartPointDisp = p.readReal("Start PointDisp", "0", limit);
    }
    // An empty list means every stored value was used as found.
    return out;
}

// Writes every field back with no range checks; values ReadSettings scaled are stored through
// scaledToInt with the inverse factor, so they read back the same.
void WriteSettings(platform::Registry& reg, const TSettings& s) {
    {
        Section p(reg, "Point Parameter");
        p.writeInt("Point distance >", s.PointDistance);
        p.writeInt("Vibration", s.Vibration);
        p.writeInt("Point number", s.PointNumber);
        p.writeInt("Error Window", s.ErrorWindow);
        p.writeInt("VibrationPK", s.VibrationPK);
        p.writeInt("Point numberPK", s.PointNumberPK);
        p.writeInt("Error WindowPK", s.ErrorWindowPK);
        p.writeInt("Head On/Off", s.HeadOnOffThreshold);
        p.writeInt("Max Error", s.MaxErrorThreshold);
    }
    {
        Section p(reg, "Service Parameter");
        p.writeString("Nr sys", s.SystemNumber);
        p.writeInt("Transmision", s.TransmissionIndex);
        p.writeInt("Com Port", s.ComPortIndex);
        p.writeInt("Max level", s.SignalGaugeMax);
        p.writeInt("Min level", s.SignalGaugeMin);
        p.writeInt("Avarge meteo", s.MeteoAveragingIndex);
        p.writeBool("Big error warning", s.BigErrorWarning);
        p.writeInt("Avarge change <", s.AverageChangeLimit);
        p.writeInt("Move detect", s.MoveDetectThreshold);
        // Only BaudRate is stored; AltBaudRateIndex is derived from it on each read.
        p.writeInt("BaudRate", s.BaudRateIndex);
        p.writeBool("SystemXY", s.SystemXY);
    }
    {
        Section p(reg, "Directory");
        p.writeString("Poz Dir", s.PositioningDir);
        p.writeString("Str Map Dir", s.FlatnessDir);
        p.writeString("Poz point Dir", s.PointListDir);
        p.writeString("Vel Dir", s.VelocityDir);
        p.writeString("Str Dir", s.StraightnessDir);
        p.writeString("PozAn Dir", s.AngularDir);
        p.writeString("FFT Dir", s.FftDir);
    }
    {
        Section p(reg, "Options");
        p.writeBool("Automatic", s.Automatic);
        p.writeInt("TimeAuto", s.AutoAcceptTime);
        p.writeBool("HandControl", s.HandControl);
        p.writeBool("HandControlPK", s.HandControlPK);
        p.writeBool("StopAfterCycle", s.StopAfterCycle);
        p.writeBool("TagetValueKor", s.TargetValueCorrection);
        p.writeBool("UniDir", s.UniDirectional);
        p.writeBool("PonitsFromList", s.PointsFromList);
        p.writeInt("CycleNumber", s.CycleCount);
        p.writeInt("PozMetode", s.PositioningMethod);
        p.writeInt("Length", scaledToInt(s.BaseLength, 1000.0));

        p.writeBool("SredniaPrzod", s.Plotted.MeanForward);
        p.writeBool("SredniaTyl", s.Plotted.MeanBackward);
        p.writeBool("SredniaDwu", s.Plotted.MeanBoth);
        p.writeBool("SigmaPrzod", s.Plotted.SigmaForward);
        p.writeBool("SigmaTyl", s.Plotted.SigmaBackward);
        p.writeBool("SigmaDwu", s.Plotted.SigmaBoth);
        p.writeBool("PomPrzod", s.Plotted.MeasForward);
        p.writeBool("PomTyl", s.Plotted.MeasBackward);
        p.writeBool("Luz", s.Plotted.Backlash);
        p.writeBool("AllCycle", s.AllCycles);
        p.writeBool("VarSet", s.ShowTargetValue);
        p.writeBool("VarSetPK", s.ShowTotalAngle);
        p.writeBool("ErrorTab", s.ShowErrorTable);
        p.writeBool("ErrorTabPK", s.ShowErrorTablePK);
        p.writeBool("PointsOrDistance", s.PointsOrDistance);
        p.writeBool("PointsOrAngle", s.PointsOrAngle);
        p.writeInt("Norm", s.NormIndex);
        p.writeString("Machine_Name", s.MachineName);

        p.writeInt("StrMetode", s.StraightnessMethod);
        p.writeInt("StatMetode", s.StatisticsMethod);
        p.writeInt("StrPointNumber", s.StraightnessPointCount);
        p.writeInt("FlatnessMetode", s.FlatnessMethod);
        p.writeInt("HANumber", s.FlatnessHLines);
        p.writeInt("VANumber", s.FlatnessVLines);
        p.writeInt("RotDir", s.RotationDirection);
        p.writeInt("VelChartUnit", s.VelocityChartUnit);
        p.writeBool("PosAndStr", s.PosAndStr);
        p.writeInt("FFTCzas", s.FftSignalIndex);
        p.writeInt("FFTOut", s.FftOutputIndex);
        p.writeBool("FFTLog", s.FftLogScale);
        p.writeBool("FFTSkSt", s.FftDcComponent);

        p.writeBool("CBWilg", s.HumidityFromSensor);
        p.writeBool("CBCis", s.PressureFromSensor);
        p.writeBool("CBTemp", s.AirTempFromSensor);
        p.writeBool("CBTMat", s.MaterialTempFromSensor);
        p.writeInt("SEWilg", s.ManualHumidity);
        // Hundredths of a degree, the same form ReadSettings divides by 100.
        p.writeInt("TemperaturaOdn", scaledToInt(s.ReferenceTemperature, 100.0));
        p.writeInt("DefCisn", scaledToInt(s.DefaultPressure, 10.0));
        p.writeInt("DefTempAir", scaledToInt(s.DefaultAirTemperature, 100.0));
        p.writeInt("DefTempMat", scaledToInt(s.DefaultMaterialTemperature, 100.0));
        p.writeInt("TempUnit", s.TemperatureUnit);
        p.writeInt("PresUnit", s.PressureUnit);
        p.writeInt("Jednostka", s.LengthUnit);
        p.writeString("Operator", s.HeaderOperator);
        p.writeString("Firm", s.HeaderCompany);
        p.writeString("FeedRate", s.HeaderFeed);
        p.writeString("RapNo", s.ReportNumber);
        p.writeInt("BasePoint", s.CompTableBasePoint);
        p.writeInt("CTSys", s.CompTableSystem);
        p.writeInt("CTAxis", s.CompTableAxis);
        p.writeInt("CTFormat", s.CompTableFormat);
    }
    {
        Section p(reg, "StartPoint");
        p.writeReal("Start Point", s.StartPoint);
        p.writeReal("Start PointPK", s.StartPointPK);
        p.writeReal("Start PointDisp", s.StartPointDisp);
    }
    // Nothing reaches the store until sync; its result is not checked here, unlike
    // SaveRecentFiles.
    reg.sync();
}

QString DefaultUserDataDir() {
    // The folder under the platform's generic data location used when the program folder cannot
    // take the data folders.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/VKM30/");
}

SettingsCorrections SetDefaultDirectories(TSettings& s, const QString& programDir) {
    return SetDefaultDirectories(s, programDir, DefaultUserDataDir());
}

// True only when a folder at dir surely cannot be made; an empty path counts as possible.
bool FolderCannotExist(const QString& dir) {
    if (dir.isEmpty()) return false;
    // An embedded NUL cannot appear in a file-system path.
    if (dir.contains(QChar(0))) return true;
    const QByteArray native = QFile::encodeName(dir);
    // Limits are checked on the encoded bytes, since PATH_MAX and NAME_MAX count bytes, not
    // characters.
    if (native.size() >= PATH_MAX) return true;
    for (const QByteArray& part : native.split('/'))
        if (part.size() > NAME_MAX) return true;
    // The nearest part of the path that is there must be a folder for the rest to be made in it.
    QString probe = QDir::cleanPath(QDir(dir).absolutePath());
    // A relative dir is resolved against the current folder before the walk upward.
    for (;;) {
        const QFileInfo info(probe);
        // Example: with "/data/log.txt/Poz", the nearest existing part "/data/log.txt" is a file,
        // so the folder cannot exist.
        if (info.exists()) return !info.isDir();
        const QString parent = info.absolutePath();
        // At the root nothing on the path exists, so the folder can still be made.
        if (parent == probe) return false;
        probe = parent;
    }
}

QString SettingsCorrectionsMessage(const SettingsCorrections& corrections) {
    // No corrections give an empty message, so callers can skip showing anything.
    if (corrections.empty()) return QString();
    QString text = TranslateString(QStringLiteral("stUstawieniaPozaZakresem"),
                                   QString::fromUtf8("Zapisane ustawienia poza zakresem zostały zastąpione:"));
    for (const SettingsCorrection& c : corrections)
        text += QStringLiteral("\n\"") + c.name + QStringLiteral("\": ") + c.stored + QString::fromUtf8(" → ") + c.taken;
    // One line per correction, as "name": stored → taken, after the translated heading.
    return text;
}

namespace {
QString withSeparator(QString dir) {
    // An empty dir stays empty, so folder names are then appended as relative paths.
    if (!dir.isEmpty() && !dir.endsWith('/') && !dir.endsWith('\\')) dir += '/';
    return dir;
}
// Every data folder made (or already there) and writable under `base`.
bool makeFolders(const QString& base) {
    // Stops at the first folder that cannot be made or written; folders made earlier are left in
    // place.
    for (const FolderDefault& f : kFolders) {
        const QString dir = base + QString::fromUtf8(f.folder);
        if (!QDir().mkpath(dir) || !QFileInfo(dir).isWritable()) return false;
    }
    return true;
}
}  // namespace

SettingsCorrections SetDefaultDirectories(TSettings& s, const QString& programDir, const QString& userDataDir) {
    SettingsCorrections out;
    // A stored positioning folder means the settings are not a first run: only unusable folders
    // are replaced, one by one.
    if (s.PositioningDir != "brak") {
        for (const FolderDefault& f : kFolders) {
            QString& dir = s.*f.field;
            // Usable or empty folders are kept as they are.
            if (!FolderCannotExist(dir)) continue;
            const QString folder = QString::fromUtf8(f.folder);
            QString taken = withSeparator(programDir) + folder;
            if (!QDir().mkpath(taken) || !QFileInfo(taken).isWritable()) {
                const QString user = withSeparator(userDataDir);
                // The user-data fallback is taken if the folder can be made there, without
                // checking that it is writable.
                if (!user.isEmpty() && QDir().mkpath(user + folder)) taken = user + folder;
            }
            // If neither place works the program-folder path is kept anyway, so the field still
            // names some folder.
            taken += '/';
            // Recorded under its "Directory" value name, old path and new path, for
            // SettingsCorrectionsMessage.
            out.push_back({QString::fromUtf8(f.value), dir, taken});
            dir = taken;
        }
        return out;
    }
    QString base = withSeparator(programDir);
    // First run: all seven folders go together under the program folder, or, failing that, under
    // the user data folder.
    if (!makeFolders(base)) {
        const QString user = withSeparator(userDataDir);
        // If the user data folder also fails, base stays the program folder.
        if (!user.isEmpty() && makeFolders(user)) base = user;
    }
    // Every data folder ends with '/', so file names can be appended directly.
    for (const FolderDefault& f : kFolders) s.*f.field = base + QString::fromUtf8(f.folder) + '/';
    // First-run defaults are not replacements of stored values, so nothing is listed.
    return out;
}

void LoadRecentFiles(platform::Registry& reg, TSettings& s) {
    Section p(reg, "Files");
    // One list of stored names per measurement type, filled entry 0 to 3; a missing name gives an
    // empty string.
    QStringList lists[std::size(kRecent)];
    for (int n = 0; n < TRecentFileList::kEntries; ++n)
        for (size_t k = 0; k < std::size(kRecent); ++k)
            lists[k].append(p.readString((QByteArray(kRecent[k].prefix) + QByteArray::number(n)).constData(), QString()));
    // SetEntries pads or cuts each list to four entries.
    for (size_t k = 0; k < std::size(kRecent); ++k) (s.*kRecent[k].list).SetEntries(lists[k]);
}

// All four entries of every list are written, empty ones included, so names from a longer list are
// overwritten.
QString SaveRecentFiles(platform::Registry& reg, const TSettings& s) {
    Section p(reg, "Files");
    for (int n = 0; n < TRecentFileList::kEntries; ++n)
        for (const RecentDef& d : kRecent)
            p.writeString((QByteArray(d.prefix) + QByteArray::number(n)).constData(), (s.*d.list).Entry(n));
    // Returns the text that reg.sync() gives back.
    return reg.sync();
}

QString SettingsNotSavedMessage(const QString& filePath, const QString& reason) {
    // The path is shown with native separators in place of %s; the reason follows on its own line.
    return FillPlaceholder(TranslateString(QStringLiteral("stUstawieniaNieZapisane"),
                                           QStringLiteral("Nie można zapisać ustawień w pliku %s; plik pozostał bez zmian.")),
                           QDir::toNativeSeparators(filePath)) +
           u'\n' + reason;
}

double ReadBinaryDouble(platform::Registry& reg, const QString& name, double defaultValue) {
    // Stored directly under kSettingsKey, not in a subsection.
    const auto b = reg.readBinary(kSettingsKey, name);
    // Anything other than exactly eight bytes, or a missing value, gives the default.
    if (!b || b->size() != 8) return defaultValue;
    // Decoded as little-endian whatever the host's byte order, matching WriteBinaryDouble.
    return qFromLittleEndian<double>(b->constData());
}

void WriteBinaryDouble(platform::Registry& reg, const QString& name, double value) {
    QByteArray b(8, '\0');
    // Eight little-endian bytes, the only form ReadBinaryDouble accepts.
    qToLittleEndian<double>(value, b.data());
    reg.writeBinary(kSettingsKey, name, b);
}
