/*
 * Checks the settings code against an ini file in a temporary folder. Values go in through
 * platform::Registry, either raw with put or by WriteSettings, and come back through ReadSettings
 * into a TSettings, with a new Registry opened on the same path for each step. The tests cover
 * defaults on an empty store, a full round trip and the exact stored texts. They also cover
 * malformed and out-of-range texts with the corrections ReadSettings returns, default and unusable
 * folders from SetDefaultDirectories, text-to-number conversion, binary doubles in the main key,
 * and recent file lists with their menu.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>

#include "app/rules/Settings.h"
#include "platform/Registry.h"

namespace {

// Each test gets its own QTemporaryDir, removed with the fixture, so no test sees another's store;
// SetUp places the ini file inside it.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { path = dir.filePath("VKM30.ini"); }
    // Writes one text under kSettingsKey\section through a Registry opened just for this call on
    // the same file.
    void put(const char* section, const char* name, const QString& value) {
        platform::Registry r(path);
        r.writeString(QString(kSettingsKey) + "\\" + section, name, value);
    }
    // Reads the store into `s`, which may hold values left from before.
    TSettings read(TSettings s = {}) {
        // Opens a new Registry on the file for each read, so nothing held by a writer's object is
        // reused.
        platform::Registry r(path);
        ReadSettings(r, s);
        return s;
    }
    QTemporaryDir dir;
    QString path;
};

// The stale StartPoint 5.0 and LengthUnit 1 must both return to their defaults, so ReadSettings
// sets these fields even when the store has no value for them.
TEST_F(SettingsTest, EmptyStoreGivesDefaultsAndFirstStartFolders) {
    TSettings stale;
    stale.StartPoint = 5.0;
    stale.LengthUnit = 1;
    const TSettings s = read(stale);
    EXPECT_EQ(s.CycleCount, 2);
    EXPECT_EQ(s.PointNumber, 25);
    EXPECT_EQ(s.ErrorWindow, 1000);
    EXPECT_EQ(s.PointDistance, 10);
    EXPECT_EQ(s.SignalGaugeMax, 175);
    EXPECT_EQ(s.SignalGaugeMin, 100);
    EXPECT_EQ(s.TransmissionIndex, 1);
    EXPECT_EQ(s.BaudRateIndex, 6);
    EXPECT_EQ(s.AltBaudRateIndex, 11);
    EXPECT_DOUBLE_EQ(s.BaseLength, 100.0);
    EXPECT_TRUE(s.Automatic);
    EXPECT_TRUE(s.StopAfterCycle);
    EXPECT_FALSE(s.HandControl);
    EXPECT_EQ(s.AutoAcceptTime, 70);
    EXPECT_EQ(s.ReportNumber, "01");
    EXPECT_EQ(s.SystemNumber, "30122");
    EXPECT_DOUBLE_EQ(s.ReferenceTemperature, 20.0);
    EXPECT_DOUBLE_EQ(s.DefaultPressure, 1013.0);
    EXPECT_DOUBLE_EQ(s.DefaultAirTemperature, 20.0);
    EXPECT_EQ(s.LengthUnit, 0);
    EXPECT_EQ(s.StartPoint, 0.0);
    // Before SetDefaultDirectories runs, the positioning folder holds "brak" and the other folders
    // are empty.
    EXPECT_EQ(s.PositioningDir, "brak");
    EXPECT_TRUE(s.FlatnessDir.isEmpty());

    TSettings t = s;
    const QString prog = dir.filePath("prog") + "/";
    // Starting from the read defaults, every folder becomes the program folder plus its own name,
    // and the folders are made on disk, as the existence of the FFT folder shows.
    SetDefaultDirectories(t, prog);
    EXPECT_EQ(t.PositioningDir, prog + "Pozycjonowanie/");
    EXPECT_EQ(t.FlatnessDir, prog + "Mapa Plaskosci/");
    EXPECT_EQ(t.PointListDir, prog + "Punkty pozycjonowania/");
    EXPECT_EQ(t.VelocityDir, prog + "Predkosc/");
    EXPECT_EQ(t.StraightnessDir, prog + "Prostoliniowosc/");
    EXPECT_EQ(t.AngularDir, prog + "Podzialy Katowe/");
    EXPECT_EQ(t.FftDir, prog + "FFT/");
    EXPECT_TRUE(QDir(t.FftDir).exists());

    // A stored positioning folder leaves the rest as stored, empty ones included.
    TSettings u;
    u.PositioningDir = "/data/poz/";
    SetDefaultDirectories(u, prog);
    EXPECT_EQ(u.PositioningDir, "/data/poz/");
    EXPECT_TRUE(u.FftDir.isEmpty());

    // A program folder where nothing can be made (here: beneath a plain file, which holds for
    // root as well) sends the data folders to the user's data folder.
    QFile blocker(dir.filePath("plain"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TSettings v = s;
    const QString user = dir.filePath("home/.local/share/VKM30");
    // The third argument is the user folder; here each data folder is placed below it with a slash
    // added, and is made there.
    SetDefaultDirectories(v, dir.filePath("plain/prog/"), user);
    EXPECT_EQ(v.PositioningDir, user + "/Pozycjonowanie/");
    EXPECT_EQ(v.FftDir, user + "/FFT/");
    EXPECT_TRUE(QDir(v.AngularDir).exists());
}

TEST_F(SettingsTest, EverySettingSurvivesWriteAndFreshRead) {
    TSettings w;
    // Every field gets a value other than its default, so any field that WriteSettings or
    // ReadSettings leaves out fails its check below.
    w.PointDistance = 11; w.Vibration = 12; w.PointNumber = 30; w.ErrorWindow = 900;
    w.VibrationPK = 13; w.PointNumberPK = 31; w.ErrorWindowPK = 800;
    w.HeadOnOffThreshold = 33; w.MaxErrorThreshold = 77;
    w.TransmissionIndex = 0; w.ComPortIndex = 9; w.SignalGaugeMax = 200; w.SignalGaugeMin = 50;
    w.MeteoAveragingIndex = 1; w.BigErrorWarning = true; w.AverageChangeLimit = 45;
    w.MoveDetectThreshold = 150; w.BaudRateIndex = 11; w.SystemXY = true;
    w.PositioningDir = "/p/"; w.FlatnessDir = "/f/"; w.PointListDir = "/l/"; w.VelocityDir = "/v/";
    w.StraightnessDir = "/s/"; w.AngularDir = "/a/"; w.FftDir = "/x/";
    w.Automatic = false; w.AutoAcceptTime = 120; w.HandControl = true; w.HandControlPK = true;
    w.StopAfterCycle = false; w.TargetValueCorrection = true; w.UniDirectional = true;
    // 123.4565 sits halfway between 123.456 and 123.457 in the stored unit, and 123.456 is the
    // value expected back.
    w.PointsFromList = true; w.CycleCount = 7; w.PositioningMethod = 2; w.BaseLength = 123.4565;
    const PlottedCharacteristics noneShown{false, false, false, false, false, false, false, false, false};
    w.Plotted = noneShown; w.AllCycles = false;
    w.ShowTargetValue = false; w.ShowTotalAngle = false; w.ShowErrorTable = false; w.ShowErrorTablePK = false;
    w.PointsOrDistance = true; w.PointsOrAngle = true; w.NormIndex = 5; w.MachineName = "Frezarka ŻÓŁW";
    w.StraightnessMethod = 2; w.StatisticsMethod = 1; w.StraightnessPointCount = 150; w.FlatnessMethod = 1;
    w.FlatnessHLines = 8; w.FlatnessVLines = 4; w.RotationDirection = 1; w.VelocityChartUnit = 5;
    w.PosAndStr = true; w.FftSignalIndex = 2; w.FftOutputIndex = 3; w.FftLogScale = true; w.FftDcComponent = true;
    w.HumidityFromSensor = false; w.PressureFromSensor = false; w.AirTempFromSensor = false;
    w.MaterialTempFromSensor = false; w.ManualHumidity = 85; w.TemperatureUnit = 1; w.PressureUnit = 2;
    w.HeaderOperator = "Jan Kowalski"; w.HeaderCompany = "Brantova"; w.HeaderFeed = "1000";
    // A negative CompTableBasePoint and a CompTableAxis of 7 check that these are stored as given.
    w.ReportNumber = "17/2024"; w.CompTableBasePoint = -250; w.CompTableSystem = 1; w.CompTableAxis = 7;
    w.CompTableFormat = 4;
    w.SystemNumber = "40001";
    w.ReferenceTemperature = 20.5; w.DefaultPressure = 998.7; w.DefaultAirTemperature = 21.25;
    w.DefaultMaterialTemperature = 19.75; w.LengthUnit = 1;
    // The start points are compared with EXPECT_EQ below, so they must come back bit for bit.
    w.StartPoint = -12.5; w.StartPointPK = 0.125; w.StartPointDisp = 1e-3;
    {
        platform::Registry r(path);
        WriteSettings(r, w);
    }
    const TSettings s = read();
    EXPECT_EQ(s.PointDistance, 11); EXPECT_EQ(s.Vibration, 12); EXPECT_EQ(s.PointNumber, 30);
    EXPECT_EQ(s.ErrorWindow, 900); EXPECT_EQ(s.VibrationPK, 13); EXPECT_EQ(s.PointNumberPK, 31);
    EXPECT_EQ(s.ErrorWindowPK, 800); EXPECT_EQ(s.HeadOnOffThreshold, 33); EXPECT_EQ(s.MaxErrorThreshold, 77);
    EXPECT_EQ(s.TransmissionIndex, 0); EXPECT_EQ(s.ComPortIndex, 9);
    EXPECT_EQ(s.SignalGaugeMax, 200); EXPECT_EQ(s.SignalGaugeMin, 50); EXPECT_EQ(s.MeteoAveragingIndex, 1);
    EXPECT_TRUE(s.BigErrorWarning); EXPECT_EQ(s.AverageChangeLimit, 45); EXPECT_EQ(s.MoveDetectThreshold, 150);
    // AltBaudRateIndex is never set in w, yet it reads back 6 here, while an empty store gives 11.
    EXPECT_EQ(s.BaudRateIndex, 11); EXPECT_EQ(s.AltBaudRateIndex, 6); EXPECT_TRUE(s.SystemXY);
    EXPECT_EQ(s.PositioningDir, "/p/"); EXPECT_EQ(s.FlatnessDir, "/f/"); EXPECT_EQ(s.PointListDir, "/l/");
    EXPECT_EQ(s.VelocityDir, "/v/"); EXPECT_EQ(s.StraightnessDir, "/s/"); EXPECT_EQ(s.AngularDir, "/a/");
    EXPECT_EQ(s.FftDir, "/x/");
    EXPECT_FALSE(s.Automatic); EXPECT_EQ(s.AutoAcceptTime, 120); EXPECT_TRUE(s.HandControl);
    EXPECT_TRUE(s.HandControlPK); EXPECT_FALSE(s.StopAfterCycle); EXPECT_TRUE(s.TargetValueCorrection);
    EXPECT_TRUE(s.UniDirectional); EXPECT_TRUE(s.PointsFromList); EXPECT_EQ(s.CycleCount, 7);
    EXPECT_EQ(s.PositioningMethod, 2);
    EXPECT_DOUBLE_EQ(s.BaseLength, 123.456);  // kept in whole micrometres, ties to even
    // Plotted is compared as a whole, so each of its nine flags must read back false.
    EXPECT_EQ(s.Plotted, noneShown);
    EXPECT_FALSE(s.AllCycles); EXPECT_FALSE(s.ShowTargetValue); EXPECT_FALSE(s.ShowTotalAngle);
    EXPECT_FALSE(s.ShowErrorTable); EXPECT_FALSE(s.ShowErrorTablePK);
    EXPECT_TRUE(s.PointsOrDistance); EXPECT_TRUE(s.PointsOrAngle); EXPECT_EQ(s.NormIndex, 5);
    EXPECT_EQ(s.MachineName, "Frezarka ŻÓŁW");
    EXPECT_EQ(s.StraightnessMethod, 2); EXPECT_EQ(s.StatisticsMethod, 1); EXPECT_EQ(s.StraightnessPointCount, 150);
    EXPECT_EQ(s.FlatnessMethod, 1); EXPECT_EQ(s.FlatnessHLines, 8); EXPECT_EQ(s.FlatnessVLines, 4);
    EXPECT_EQ(s.RotationDirection, 1); EXPECT_EQ(s.VelocityChartUnit, 5); EXPECT_TRUE(s.PosAndStr);
    EXPECT_EQ(s.FftSignalIndex, 2); EXPECT_EQ(s.FftOutputIndex, 3); EXPECT_TRUE(s.FftLogScale);
    EXPECT_TRUE(s.FftDcComponent);
    EXPECT_FALSE(s.HumidityFromSensor); EXPECT_FALSE(s.PressureFromSensor); EXPECT_FALSE(s.AirTempFromSensor);
    EXPECT_FALSE(s.MaterialTempFromSensor); EXPECT_EQ(s.ManualHumidity, 85); EXPECT_EQ(s.TemperatureUnit, 1);
    EXPECT_EQ(s.PressureUnit, 2);
    EXPECT_EQ(s.HeaderOperator, "Jan Kowalski"); EXPECT_EQ(s.HeaderCompany, "Brantova"); EXPECT_EQ(s.HeaderFeed, "1000");
    EXPECT_EQ(s.ReportNumber, "17/2024"); EXPECT_EQ(s.CompTableBasePoint, -250); EXPECT_EQ(s.CompTableSystem, 1);
    EXPECT_EQ(s.CompTableAxis, 7); EXPECT_EQ(s.CompTableFormat, 4);
    EXPECT_EQ(s.SystemNumber, "40001");
    EXPECT_DOUBLE_EQ(s.ReferenceTemperature, 20.5); EXPECT_DOUBLE_EQ(s.DefaultPressure, 998.7);
    EXPECT_DOUBLE_EQ(s.DefaultAirTemperature, 21.25); EXPECT_DOUBLE_EQ(s.DefaultMaterialTemperature, 19.75);
    EXPECT_EQ(s.LengthUnit, 1);
    EXPECT_EQ(s.StartPoint, -12.5); EXPECT_EQ(s.StartPointPK, 0.125); EXPECT_EQ(s.StartPointDisp, 1e-3);
}

// Checks the raw texts WriteSettings leaves in the store, not only what reads back.
TEST_F(SettingsTest, StoredTextsAsWritten) {
    TSettings w;
    w.BaseLength = 250.5;
    w.ReferenceTemperature = 20.125;  // 2012.5 -> 2012 (ties to even)
    w.StartPoint = 0.5;
    {
        platform::Registry r(path);
        WriteSettings(r, w);
    }
    platform::Registry r(path);
    const QString opt = QString(kSettingsKey) + "\\Options";
    // "Length" is stored as an integer count of thousandths, so 250.5 gives "250500"; booleans are
    // stored as "1" or "0"; the start point is a decimal text with a dot.
    EXPECT_EQ(r.readString(opt, "Length").value_or(""), "250500");
    EXPECT_EQ(r.readString(opt, "TemperaturaOdn").value_or(""), "2012");
    EXPECT_EQ(r.readString(opt, "Automatic").value_or(""), "1");
    EXPECT_EQ(r.readString(opt, "UniDir").value_or(""), "0");
    EXPECT_EQ(r.readString(QString(kSettingsKey) + "\\StartPoint", "Start Point").value_or(""), "0.5");
    // Names as the program has always written them, misspellings included.
    EXPECT_TRUE(r.valueExists(opt, "TagetValueKor"));
    EXPECT_TRUE(r.valueExists(opt, "PonitsFromList"));
    EXPECT_TRUE(r.valueExists(QString(kSettingsKey) + "\\Service Parameter", "Avarge change <"));
    EXPECT_TRUE(r.valueExists(QString(kSettingsKey) + "\\Service Parameter", "Transmision"));
    EXPECT_TRUE(r.valueExists(QString(kSettingsKey) + "\\Point Parameter", "Point distance >"));
    // The language choice lives in the same section whatever the letter case of its key.
    EXPECT_TRUE(r.valueExists("Software\\Brantova\\Vkm30\\Options", "length"));
}

TEST_F(SettingsTest, MalformedAndOutOfRangeValues) {
    put("Options", "UniDir", "0x10");         // hexadecimal: true
    put("Options", "StopAfterCycle", "true"); // no integer: default (true)
    put("Options", "PosAndStr", "true");      // no integer: default (false)
    put("Options", "CycleNumber", "abc");
    // HANumber 12 reads as 8 and VANumber 1 reads as 3 below: each is clamped into its range, not
    // reset to its default.
    put("Options", "HANumber", "12");
    put("Options", "VANumber", "1");
    put("Options", "Length", "0X186A0");      // 100000
    put("Options", "Norm", "9");              // no such standard: default
    put("Options", "StrPointNumber", "-4");
    // Spaces around a number are ignored: " 50 " reads as 50.
    put("Point Parameter", "Point number", " 50 ");
    // Values that are too large are clamped: 500 reads as 40, "Max level" 999 as 255, and "Com
    // Port" -1 as 0.
    put("Point Parameter", "Head On/Off", "500");
    put("Service Parameter", "Max level", "999");
    put("Service Parameter", "Com Port", "-1");
    // A comma works as the decimal mark, so "1,25" gives 1.25.
    put("StartPoint", "Start Point", "1,25");
    put("StartPoint", "Start PointPK", "zero");
    put("StartPoint", "Start PointDisp", "-3.5");
    // The stale 7.0 must give way to 0.0 for the unreadable "zero", so a failed read does not keep
    // an old value.
    TSettings stale;
    stale.StartPointPK = 7.0;
    const TSettings s = read(stale);
    EXPECT_TRUE(s.UniDirectional);
    EXPECT_TRUE(s.StopAfterCycle);
    EXPECT_FALSE(s.PosAndStr);
    EXPECT_EQ(s.CycleCount, 2);
    EXPECT_EQ(s.FlatnessHLines, 8);
    EXPECT_EQ(s.FlatnessVLines, 3);
    EXPECT_DOUBLE_EQ(s.BaseLength, 100.0);
    EXPECT_EQ(s.NormIndex, 0);
    EXPECT_EQ(s.StraightnessPointCount, 3);
    EXPECT_EQ(s.PointNumber, 50);
    EXPECT_EQ(s.HeadOnOffThreshold, 40);
    EXPECT_EQ(s.SignalGaugeMax, 255);
    EXPECT_EQ(s.ComPortIndex, 0);
    EXPECT_DOUBLE_EQ(s.StartPoint, 1.25);
    EXPECT_EQ(s.StartPointPK, 0.0);
    EXPECT_DOUBLE_EQ(s.StartPointDisp, -3.5);
}

// Feeds ReadSettings texts outside each field's range and checks both the values taken and the
// list of corrections it returns.
TEST_F(SettingsTest, NumbersOutsideTheirControlsAreClampedAndListed) {
    struct Case {
        const char* section;
        const char* name;
        const char* stored;
        const char* taken;
    };
    // Each control's range, or for a list index the default.
    const Case cases[] = {
        {"Point Parameter", "Point distance >", "5", "10"},
        {"Point Parameter", "Vibration", "201", "200"},
        {"Point Parameter", "Point number", "2147483647", "500"},
        {"Point Parameter", "Error Window", "0", "100"},
        {"Point Parameter", "VibrationPK", "-1", "1"},
        {"Point Parameter", "Point numberPK", "-2147483648", "2"},
        {"Point Parameter", "Error WindowPK", "3601", "3600"},
        {"Service Parameter", "Min level", "200", "125"},
        {"Service Parameter", "Transmision", "2", "1"},
        {"Options", "TimeAuto", "9", "10"},
        {"Options", "Length", "-5", "1"},
        {"Options", "FFTCzas", "-1", "0"},
        {"Options", "FFTOut", "4", "0"},
        {"Options", "TempUnit", "1", nullptr},  // in range: °F widens the temperatures below
        {"Options", "TemperaturaOdn", "-3000", "-2722"},
        {"Options", "DefCisn", "0x7fffffff", "10600"},
        {"Options", "DefTempAir", "4001", "4000"},
        // Texts that are no number take the default (a start point: 0), and are listed too.
        {"Service Parameter", "Move detect", "nan", "40"},
        {"Options", "CycleNumber", "abc", "2"},
        {"Options", "StopAfterCycle", "true", "1"},
        {"Options", "PozMetode", "", "0"},
        {"StartPoint", "Start Point", "1e308", "0"},
        {"StartPoint", "Start PointPK", "nan", "0"},
        {"StartPoint", "Start PointDisp", "-12,5", nullptr},  // a start point it can hold
    };
    for (const Case& c : cases) put(c.section, c.name, c.stored);
    platform::Registry r(path);
    TSettings s;
    // ReadSettings fills s and returns one correction for each value it had to replace, each
    // holding the value name, the stored text and the text taken.
    const SettingsCorrections got = ReadSettings(r, s);
    std::vector<std::array<QString, 3>> expected, listed;
    // Rows with a null taken text must not be listed; both lists are sorted because only their
    // contents, not their order, are checked.
    for (const Case& c : cases)
        if (c.taken) expected.push_back({c.name, c.stored, c.taken});
    for (const SettingsCorrection& g : got) listed.push_back({g.name, g.stored, g.taken});
    std::sort(expected.begin(), expected.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(s.PointNumber, 500);
    EXPECT_EQ(s.PointNumberPK, 2);
    EXPECT_EQ(s.SignalGaugeMin, 125);
    EXPECT_EQ(s.FftSignalIndex, 0);
    // -5 is clamped to 1, and 1 thousandth gives 0.001.
    EXPECT_DOUBLE_EQ(s.BaseLength, 0.001);
    // With TempUnit 1 the lower limit of the reference temperature is -2722 hundredths, so -3000
    // becomes -27.22.
    EXPECT_DOUBLE_EQ(s.ReferenceTemperature, -27.22);
    // 0x7fffffff parses as hexadecimal and is clamped to 10600 tenths, giving 1060.0.
    EXPECT_DOUBLE_EQ(s.DefaultPressure, 1060.0);
    EXPECT_EQ(s.MoveDetectThreshold, 40);
    EXPECT_EQ(s.StartPoint, 0.0);
    EXPECT_DOUBLE_EQ(s.StartPointDisp, -12.5);

    // What the dialogs can store reads back without a word.
    TSettings defaults;
    // A second file in the same folder holds no values, so reading it reports nothing; writing the
    // defaults and reading them again must report nothing either.
    platform::Registry clean(dir.filePath("clean.ini"));
    EXPECT_TRUE(ReadSettings(clean, defaults).empty());  // nothing stored: the defaults
    WriteSettings(clean, defaults);
    for (const SettingsCorrection& c : ReadSettings(clean, defaults)) ADD_FAILURE() << c.name.toStdString() << " " << c.stored.toStdString();
    // An empty list gives an empty message.
    EXPECT_EQ(SettingsCorrectionsMessage({}), QString());
}

// Checks which folder texts FolderCannotExist rejects, then how SetDefaultDirectories replaces the
// rejected folders and what it reports.
TEST_F(SettingsTest, FoldersThatCannotExistTakeTheirDefault) {
    ASSERT_TRUE(QFile(dir.filePath("file")).open(QIODevice::WriteOnly));
    struct Case {
        QString folder;
        bool cannotExist;
    };
    const Case cases[] = {
        {QString(), false},                                     // the current folder
        {dir.path(), false},
        {dir.filePath("not/yet/made/"), false},                 // an unplugged drive
        {dir.filePath("file"), true},
        {dir.filePath("file/Pozycjonowanie/"), true},
        {dir.filePath(QString(256, 'x')), true},                // longer than a name can be
        {dir.filePath("a") + QChar(0) + "b", true},
    };
    // A folder that is missing is accepted; only a path through a plain file, a 256-character name
    // or an embedded NUL is rejected.
    for (const Case& c : cases) EXPECT_EQ(FolderCannotExist(c.folder), c.cannotExist) << c.folder.toStdString();

    const QString program = dir.filePath("program/");
    TSettings s;
    s.PositioningDir = dir.filePath("file/Pozycjonowanie/");
    s.FftDir = dir.filePath("not/yet/made/");
    s.VelocityDir = dir.filePath("file");
    // Each rejected folder is replaced by the program folder plus its default name and made on
    // disk. The folder not yet made is kept, and the empty FlatnessDir stays empty because
    // PositioningDir is set.
    const SettingsCorrections got = SetDefaultDirectories(s, program, dir.filePath("user/"));
    EXPECT_EQ(s.PositioningDir, program + "Pozycjonowanie/");
    EXPECT_EQ(s.VelocityDir, program + "Predkosc/");
    EXPECT_TRUE(QFileInfo(s.PositioningDir).isDir());
    EXPECT_EQ(s.FftDir, dir.filePath("not/yet/made/"));
    EXPECT_EQ(s.FlatnessDir, QString());
    // The two corrections come with "Poz Dir" before "Vel Dir", each naming the stored text.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, "Poz Dir");
    EXPECT_EQ(got[0].stored, dir.filePath("file/Pozycjonowanie/"));
    EXPECT_EQ(got[0].taken, program + "Pozycjonowanie/");
    EXPECT_EQ(got[1].name, "Vel Dir");
    // The message is a heading line followed by one line per correction: the quoted name, the
    // stored text, an arrow and the text taken.
    EXPECT_EQ(SettingsCorrectionsMessage(got),
              QString::fromUtf8("Zapisane ustawienia poza zakresem zostały zastąpione:\n\"Poz Dir\": %1 → %2\n"
                                "\"Vel Dir\": %3 → %4")
                  .arg(got[0].stored, got[0].taken, got[1].stored, got[1].taken));
}

// SettingsTextToInt takes decimal texts and 0x or 0X hexadecimal texts. For anything else it
// returns the given default, -99 here, including decimal fractions, empty text and numbers too
// large for 32 bits. "0xFFFFFFFF" gives -1 because its 32 bits are taken as a signed value.
TEST(SettingsConversion, IntegerAndRealTexts) {
    struct { const char* text; int32_t expected; } ints[] = {
        {"42", 42}, {"-7", -7}, {"0x1F", 31}, {"0XfF", 255}, {"0x", -99}, {"abc", -99}, {"", -99},
        {"1.5", -99}, {"99999999999", -99}, {"0xFFFFFFFF", -1}, {"true", -99},
    };
    for (const auto& c : ints) EXPECT_EQ(SettingsTextToInt(c.text, -99), c.expected) << c.text;
    // SettingsTextToReal takes a comma or a dot as the decimal mark and gives 0.0 for any text it
    // can't parse, "nan" included.
    EXPECT_DOUBLE_EQ(SettingsTextToReal("3,75"), 3.75);
    EXPECT_DOUBLE_EQ(SettingsTextToReal("-0.5"), -0.5);
    EXPECT_EQ(SettingsTextToReal("1.2.3"), 0.0);
    EXPECT_EQ(SettingsTextToReal("nan"), 0.0);
    // SettingsRealToText writes the short form, so 0.1 comes out as "0.1".
    EXPECT_EQ(SettingsRealToText(-1.5), "-1.5");
    EXPECT_EQ(SettingsRealToText(0.1), "0.1");
}

// Doubles are stored as binary values directly under kSettingsKey, with no section below it.
TEST_F(SettingsTest, BinaryDoublesInTheMainKey) {
    {
        platform::Registry r(path);
        WriteBinaryDouble(r, "FPDist", 12.75);
    }
    platform::Registry r(path);
    EXPECT_EQ(ReadBinaryDouble(r, "FPDist", 0.0), 12.75);
    // A missing value gives the default passed in.
    EXPECT_EQ(ReadBinaryDouble(r, "FPInt", 5.0), 5.0);  // missing
    // The lower-case name finds the value written as "FPDist", so names match regardless of letter
    // case.
    const auto raw = r.readBinary(kSettingsKey, "fpdist");
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(raw->toHex(), QByteArray("0000000000802940"));
    // A value of three bytes instead of a double's eight also falls back to the default.
    r.writeBinary(kSettingsKey, "FPInt", QByteArray(3, 'x'));  // wrong size
    EXPECT_EQ(ReadBinaryDouble(r, "FPInt", 5.0), 5.0);
}

// SaveRecentFiles writes each list to the Files section as its prefix plus an index, and
// LoadRecentFiles fills four entries per list, with an empty entry for each value not found.
TEST_F(SettingsTest, RecentFilesStoredAndMoved) {
    TSettings w;
    // The empty fourth entry is saved and loaded as an empty text.
    w.RecentPositioning.SetEntries({"/a.dt2", "/b.dt2", "/c.dt2", ""});
    w.RecentFft.Add("/z.dt7");
    {
        platform::Registry r(path);
        SaveRecentFiles(r, w);
        EXPECT_EQ(r.readString(QString(kSettingsKey) + "\\Files", "FilePoz_2").value_or(""), "/c.dt2");
        EXPECT_EQ(r.readString(QString(kSettingsKey) + "\\Files", "FileFFT_0").value_or(""), "/z.dt7");
    }
    TSettings s;
    {
        platform::Registry r(path);
        LoadRecentFiles(r, s);
    }
    EXPECT_EQ(s.RecentPositioning.Entries(), (QStringList{"/a.dt2", "/b.dt2", "/c.dt2", ""}));
    // A list that was never saved still has four entries, all of them empty.
    EXPECT_EQ(s.RecentVelocity.Entries(), (QStringList{"", "", "", ""}));
    EXPECT_EQ(s.RecentFft.Entries(), (QStringList{"/z.dt7", "", "", ""}));

    // The third entry moves to the top; the list keeps four entries.
    s.RecentPositioning.Add("/c.dt2");
    EXPECT_EQ(s.RecentPositioning.Entries(), (QStringList{"/c.dt2", "/a.dt2", "/b.dt2", ""}));
    // Each new name goes to the top and the last entry falls off: first the empty entry, then
    // /b.dt2.
    s.RecentPositioning.Add("/d.dt2");
    s.RecentPositioning.Add("/e.dt2");
    EXPECT_EQ(s.RecentPositioning.Entries(), (QStringList{"/e.dt2", "/d.dt2", "/c.dt2", "/a.dt2"}));
    s.RecentPositioning.Add("/E.dt2");  // names compare with letter case
    EXPECT_EQ(s.RecentPositioning.Entries(), (QStringList{"/E.dt2", "/e.dt2", "/d.dt2", "/c.dt2"}));
}

// Fills the four commands after "Otwórz" from a recent list. Each non-empty entry shows as "&",
// its 1-based position and the path; empty entries are hidden, and triggering a command hands its
// path to the callback.
TEST(RecentFilesMenu, ShowsNonEmptyEntriesAndReportsTheChoice) {
    QMenu plik;
    plik.setObjectName("Plik1");
    plik.addAction("Otwórz")->setObjectName("Otworz1");
    QAction* cmds[4];
    // Four commands follow the open command, so the menu holds five actions.
    for (int n = 0; n < 4; ++n) cmds[n] = plik.addAction(QString());
    TRecentFileList list;
    list.SetEntries({"/m/a b.dt2", "", "/m/c.dt2", ""});
    QString chosen;
    int calls = 0;
    auto cb = [&](const QString& f) { chosen = f; ++calls; };
    FillRecentFilesMenu(cmds, list, cb);
    FillRecentFilesMenu(cmds, list, cb);  // refilling neither duplicates commands nor calls
    // Five actions after two fills shows that FillRecentFilesMenu reuses the given commands and
    // adds none.
    ASSERT_EQ(plik.actions().size(), 5);
    EXPECT_TRUE(cmds[0]->isVisible());
    EXPECT_EQ(cmds[0]->text(), "&1 /m/a b.dt2");
    EXPECT_FALSE(cmds[1]->isVisible());
    // The number keeps the entry's position, 3, even though the second entry is hidden.
    EXPECT_EQ(cmds[2]->text(), "&3 /m/c.dt2");
    EXPECT_FALSE(cmds[3]->isVisible());
    cmds[2]->trigger();
    EXPECT_EQ(chosen, "/m/c.dt2");
    // A single call after two fills shows the command reports its choice once, not once per fill.
    EXPECT_EQ(calls, 1);
}

}  // namespace
