// Every stored setting survives an end and a start of the real window: each value of the
// settings file is set to something other than its default, the window reads it at start, shows
// it, writes it at its end and shows it again at the next start.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <functional>
#include <vector>

#include "MainWindowFixture.h"
#include "app/dialogs/WybFormat.h"
#include "app/rules/UDataModule.h"
#include "evaluation/PointLists.h"
#include "foundations/widgets/RadioGroup.h"
#include "platform/Registry.h"
#include "support/ModalDialog.h"

namespace {

// One row of the store: the section below kSettingsKey, the value name, and the text written
// before the first start.
struct Stored {
    const char* section;
    const char* name;
    QString text;  // as written into the file, and as the window must write it back
};

// Builds 120 signed 32-bit values from -300 up to 890 in steps of 10, each as four bytes with the
// lowest byte first; for i = 0 the value -300 gives the bytes D4 FE FF FF. The test writes the
// result as a program file before the window's first start.
QByteArray sensorTable() {
    QByteArray b;
    for (int i = 0; i < 120; ++i) {
        const int32_t v = i * 10 - 300;
        // Going through uint32_t keeps the right shift defined for negative values and yields the
        // two's-complement bytes.
        for (int k = 0; k < 4; ++k) b += char((uint32_t(v) >> (8 * k)) & 0xFF);
    }
    return b;
}

// Adds the table of rows to store to the main window fixture; every folder and file path in it is
// built from the fixture's folder dir, so the window reads and writes paths inside that folder.
class SettingsRoundTripTest : public MainWindowTest {
protected:
    std::vector<Stored> values() const {
        const QString folder = dir.path() + QStringLiteral("/data/");
        // Numbers the window shows in other units are stored scaled: "Length" 250000 comes back as
        // BaseLength 250.0, "TemperaturaOdn" 2150 as 21.5, "DefCisn" 9987 as 998.7. The Srednia,
        // Sigma, Pom and Luz rows are all 0, so every chart series checked later must be off.
        std::vector<Stored> v = {
            {"Point Parameter", "Point distance >", "17"},
            {"Point Parameter", "Vibration", "25"},
            {"Point Parameter", "Point number", "40"},
            {"Point Parameter", "Error Window", "1500"},
            {"Point Parameter", "VibrationPK", "20"},
            {"Point Parameter", "Point numberPK", "50"},
            {"Point Parameter", "Error WindowPK", "2000"},
            {"Point Parameter", "Head On/Off", "30"},
            {"Point Parameter", "Max Error", "77"},

            {"Service Parameter", "Nr sys", "40001"},
            {"Service Parameter", "Transmision", "0"},
            {"Service Parameter", "Com Port", "9"},
            {"Service Parameter", "Max level", "200"},
            {"Service Parameter", "Min level", "90"},
            {"Service Parameter", "Avarge meteo", "1"},
            {"Service Parameter", "Big error warning", "1"},
            {"Service Parameter", "Avarge change <", "33"},
            {"Service Parameter", "Move detect", "77"},
            {"Service Parameter", "BaudRate", "11"},
            {"Service Parameter", "SystemXY", "1"},

            {"Directory", "Poz Dir", folder + "poz/"},
            {"Directory", "Str Map Dir", folder + "mapa/"},
            {"Directory", "Poz point Dir", folder + "punkty/"},
            {"Directory", "Vel Dir", folder + "pred/"},
            {"Directory", "Str Dir", folder + "prosto/"},
            {"Directory", "PozAn Dir", folder + "kat/"},
            {"Directory", "FFT Dir", folder + "fft/"},

            {"Options", "Automatic", "0"},
            {"Options", "TimeAuto", "90"},
            {"Options", "HandControl", "1"},
            {"Options", "HandControlPK", "1"},
            {"Options", "StopAfterCycle", "0"},
            {"Options", "TagetValueKor", "1"},
            {"Options", "UniDir", "1"},
            {"Options", "PonitsFromList", "1"},
            {"Options", "CycleNumber", "5"},
            {"Options", "PozMetode", "2"},
            {"Options", "Length", "250000"},

            {"Options", "SredniaPrzod", "0"},
            {"Options", "SredniaTyl", "0"},
            {"Options", "SredniaDwu", "0"},
            {"Options", "SigmaPrzod", "0"},
            {"Options", "SigmaTyl", "0"},
            {"Options", "SigmaDwu", "0"},
            {"Options", "PomPrzod", "0"},
            {"Options", "PomTyl", "0"},
            {"Options", "Luz", "0"},
            {"Options", "AllCycle", "0"},
            {"Options", "VarSet", "0"},
            {"Options", "VarSetPK", "0"},
            {"Options", "ErrorTab", "0"},
            {"Options", "ErrorTabPK", "0"},
            {"Options", "PointsOrDistance", "1"},
            {"Options", "PointsOrAngle", "1"},
            {"Options", "Norm", "3"},
            {"Options", "Machine_Name", QString::fromUtf8("Frezarka ŻÓŁW")},

            {"Options", "StrMetode", "2"},
            {"Options", "StatMetode", "1"},
            {"Options", "StrPointNumber", "7"},
            {"Options", "FlatnessMetode", "1"},
            {"Options", "HANumber", "5"},
            {"Options", "VANumber", "6"},
            {"Options", "RotDir", "1"},
            {"Options", "VelChartUnit", "3"},
            {"Options", "PosAndStr", "1"},
            {"Options", "FFTCzas", "2"},
            {"Options", "FFTOut", "3"},
            {"Options", "FFTLog", "1"},
            {"Options", "FFTSkSt", "1"},

            {"Options", "CBWilg", "0"},
            {"Options", "CBCis", "0"},
            {"Options", "CBTemp", "0"},
            {"Options", "CBTMat", "0"},
            {"Options", "SEWilg", "65"},
            {"Options", "TemperaturaOdn", "2150"},
            {"Options", "DefCisn", "9987"},
            {"Options", "DefTempAir", "2225"},
            {"Options", "DefTempMat", "1975"},
            {"Options", "TempUnit", "1"},
            {"Options", "PresUnit", "2"},
            {"Options", "Jednostka", "1"},
            {"Options", "Operator", "Jan Kowalski"},
            {"Options", "Firm", "Brantova"},
            {"Options", "FeedRate", "1000"},
            {"Options", "RapNo", "17/2026"},
            {"Options", "BasePoint", "2"},
            {"Options", "CTSys", "1"},
            {"Options", "CTAxis", "2"},
            {"Options", "CTFormat", "2"},

            {"StartPoint", "Start Point", "12.5"},
            {"StartPoint", "Start PointPK", "1.25"},
            {"StartPoint", "Start PointDisp", "-3.5"},
        };
        // Twenty-four recent-file values: each of the six prefixes with the indexes 0 to 3, such
        // as FilePoz_0 or FileFFT_3.
        static const char* const prefixes[] = {"FilePoz_", "FileProst_", "FilePred_", "FileMapa_", "FilePodzKat_", "FileFFT_"};
        static std::vector<QByteArray> names;  // the value names live as long as the rows
        // Clearing first keeps the list at 24 names when values() is called again; that call
        // rebuilds the buffers, so rows from an earlier call must not be used after it.
        names.clear();
        for (int n = 0; n < 4; ++n)
            for (const char* p : prefixes) names.push_back(QByteArray(p) + QByteArray::number(n));
        // Each file row stores the data folder plus its own name and ".dat", so FileFFT_3 becomes
        // data/FileFFT_3.dat, the text later expected as entry 3 of RecentFft.
        for (const QByteArray& n : names) v.push_back({"Files", n.constData(), folder + QString::fromLatin1(n) + ".dat"});
        return v;
    }
    // Builds the section path the Registry takes: kSettingsKey, a backslash, then the row's
    // section.
    static QString key(const Stored& s) { return QString(kSettingsKey) + '\\' + QString::fromLatin1(s.section); }
};

TEST_F(SettingsRoundTripTest, EveryValueSurvivesAnEndAndAStart) {
    // The rows go into the application's registry before start(), so the first start reads them.
    auto& reg = platform::appRegistry();
    const std::vector<Stored> rows = values();
    for (const Stored& s : rows) reg.writeString(key(s), QString::fromLatin1(s.name), s.text);
    // Creates the seven folders named in the Directory rows below dir/data/, so each stored folder
    // exists when the window starts.
    for (const char* sub : {"poz", "mapa", "punkty", "pred", "prosto", "kat", "fft"}) QDir(dir.path()).mkpath(QStringLiteral("data/") + sub);
    writeProgramFile("Kalibracja.dat", sensorTable());
    TPunkt targets;  // "Punkty z listy" stays on only with a list to take the points from
    // Three target points at 0, 100 and 200, saved to defp.dtp in dir; after the second start the
    // document must hold these 3 points.
    for (double d : {0.0, 100.0, 200.0}) targets.Add().Dystans = d;
    SavePointList(targets, dir.filePath("defp.dtp"));
    {
        TMachineTable machines;  // the stored machine is the second of the table
        // The table is created in dir and filled inside its own block, which ends the table object
        // before start() runs.
        machines.SetDatabaseName(dir.path());
        ASSERT_TRUE(machines.Open());
        // Two machines are posted so that the stored name is not the first entry; the combo box is
        // later checked by text, not by index.
        for (const QString& name : {QStringLiteral("Tokarka"), QString::fromUtf8("Frezarka ŻÓŁW")}) {
            ASSERT_TRUE(machines.Insert());
            machines.SetFieldValue("Machine_name", name);
            ASSERT_TRUE(machines.Post());
        }
    }

    // The first start reads every row and EndProgram writes them again; each row is then read back
    // from the store as text, and an absent value compares as "(missing)", so the failure names
    // its section and value name.
    start();
    app::EndProgram(program);
    for (const Stored& s : rows)
        EXPECT_EQ(reg.readString(key(s), QString::fromLatin1(s.name)).value_or("(missing)"), s.text)
            << s.section << " / " << s.name;

    // The next start shows them.
    start();
    // The second start reads the store written by EndProgram; each check below pairs with one row,
    // e.g. "Point distance >" 17 with PointDistance and "Point numberPK" 50 with PointNumberPK.
    TMainForm& f = *form();
    const MainMenuCommands& c = f.Commands();
    EXPECT_EQ(Control<QScrollBar>(&f, "ScrollBar4")->value(), 30);
    EXPECT_EQ(Control<QScrollBar>(&f, "ScrollBar5")->value(), 77);
    EXPECT_EQ(f.Settings().PointDistance, 17);
    EXPECT_EQ(f.Settings().PointNumberPK, 50);
    EXPECT_EQ(Control<TRadioGroup>(&f, "PSTransmisja2")->ItemIndex(), 0);
    EXPECT_EQ(Control<TRadioGroup>(&f, "ComPortUstawienia")->ItemIndex(), 9);
    EXPECT_EQ(Control<QScrollBar>(&f, "ScrollBar10")->value(), 200);
    EXPECT_EQ(Control<QScrollBar>(&f, "ScrollBar11")->value(), 90);
    EXPECT_EQ(Control<TRadioGroup>(&f, "RadioGroupUsrednianieMeteo")->ItemIndex(), 1);
    EXPECT_TRUE(Control<QCheckBox>(&f, "CheckBox4")->isChecked());
    EXPECT_EQ(Control<QScrollBar>(&f, "ScrollBar12")->value(), 33);
    EXPECT_EQ(Control<QScrollBar>(&f, "ScrollBar13")->value(), 77);
    EXPECT_TRUE(Control<QCheckBox>(&f, "cbSystemXY")->isChecked());
    EXPECT_EQ(f.Settings().BaudRateIndex, 11);
    // The folder keeps its trailing slash exactly as stored.
    EXPECT_EQ(f.Settings().FftDir, dir.path() + "/data/fft/");

    EXPECT_FALSE(c.Automatyczny1->isChecked());
    EXPECT_EQ(Control<QScrollBar>(&f, "ScrollBar16")->value(), 90);
    EXPECT_TRUE(c.ReczneZaliczeniePunktu->isChecked());
    EXPECT_TRUE(c.ReczneZaliczeniePunktuPK->isChecked());
    EXPECT_FALSE(c.StopPoKazdymCyklu1->isChecked());
    EXPECT_TRUE(c.KorekcjaWartosciZadanej->isChecked());
    EXPECT_TRUE(c.PunktyZListy->isChecked());
    // With "PonitsFromList" 1, the three points of defp.dtp are loaded into the document.
    EXPECT_EQ(f.Document().TargetPoints.Count(), 3);
    EXPECT_TRUE(f.Settings().UniDirectional);
    EXPECT_EQ(f.Settings().CycleCount, 5);
    EXPECT_EQ(f.Settings().PositioningMethod, 2);
    // A stored 250000 gives 250.0, so "Length" holds thousandths of BaseLength.
    EXPECT_DOUBLE_EQ(f.Settings().BaseLength, 250.0);

    // All twelve named series must be inactive, matching the 0 stored for each chart option row.
    const auto* chart = Control<platform::TChart>(&f, "wykres");
    for (const char* series : {"SredniaWPrzod", "SredniaWTyl", "SredniaDwukier", "SredniaPp3Sigma", "SredniaPm3Sigma",
                               "SredniaTp3Sigma", "SredniaTm3Sigma", "SredniaDp3Sigma", "SredniaDm3Sigma",
                               "PomiaryWPrzod", "PomiaryWTyl", "LuzZwrotny"})
        EXPECT_FALSE(chart->SeriesByName(QString::fromLatin1(series))->Active()) << series;
    EXPECT_FALSE(c.WszyskieCykle1->isChecked());
    EXPECT_FALSE(c.MenuItemWartosczadana->isChecked());
    EXPECT_FALSE(c.MenuItemKatCalkowity->isChecked());
    EXPECT_FALSE(c.MenuItemTabelkaOdchylek->isChecked());
    EXPECT_FALSE(c.MenuItemTabelkaOdchylekPK->isChecked());
    EXPECT_TRUE(c.Dystans1->isChecked());
    EXPECT_TRUE(c.Kat1->isChecked());
    EXPECT_EQ(Control<QComboBox>(&f, "ComboBoxNorma")->currentIndex(), 3);
    // The machine is matched by its name, which holds non-ASCII letters, so this also checks that
    // the text survives the store.
    EXPECT_EQ(Control<QComboBox>(&f, "CBMaszyna")->currentText(), QString::fromUtf8("Frezarka ŻÓŁW"));

    EXPECT_EQ(f.Settings().StraightnessMethod, 2);
    EXPECT_EQ(f.Settings().StatisticsMethod, 1);
    EXPECT_EQ(f.Settings().StraightnessPointCount, 7);
    EXPECT_EQ(f.Settings().FlatnessMethod, 1);
    EXPECT_EQ(f.Settings().FlatnessHLines, 5);
    EXPECT_EQ(f.Settings().FlatnessVLines, 6);
    EXPECT_EQ(f.Settings().RotationDirection, 1);
    EXPECT_EQ(f.Settings().VelocityChartUnit, 3);
    EXPECT_TRUE(f.Settings().PosAndStr);
    EXPECT_EQ(f.Settings().FftSignalIndex, 2);
    EXPECT_EQ(f.Settings().FftOutputIndex, 3);
    EXPECT_TRUE(f.Settings().FftLogScale);
    EXPECT_TRUE(f.Settings().FftDcComponent);

    for (const char* box : {"CBWilg", "CBCis", "CBTemp", "CBTMat"}) EXPECT_FALSE(Control<QCheckBox>(&f, box)->isChecked()) << box;
    EXPECT_EQ(Control<QSpinBox>(&f, "SEWilgotnosc")->value(), 65);
    // Stored hundredths and tenths become decimals: 2150 gives 21.5, 9987 gives 998.7, 2225 gives
    // 22.25 and 1975 gives 19.75.
    EXPECT_DOUBLE_EQ(f.Settings().ReferenceTemperature, 21.5);
    EXPECT_DOUBLE_EQ(f.Settings().DefaultPressure, 998.7);
    EXPECT_DOUBLE_EQ(f.Settings().DefaultAirTemperature, 22.25);
    EXPECT_DOUBLE_EQ(f.Settings().DefaultMaterialTemperature, 19.75);
    EXPECT_EQ(f.Settings().TemperatureUnit, 1);
    EXPECT_EQ(f.Settings().PressureUnit, 2);
    EXPECT_EQ(f.Settings().LengthUnit, 1);
    EXPECT_EQ(f.Settings().HeaderOperator, "Jan Kowalski");
    EXPECT_EQ(f.Settings().ReportNumber, "17/2026");
    EXPECT_DOUBLE_EQ(f.Settings().StartPoint, 12.5);
    EXPECT_DOUBLE_EQ(f.Settings().StartPointPK, 1.25);
    EXPECT_DOUBLE_EQ(f.Settings().StartPointDisp, -3.5);
    // The last FFT file row, FileFFT_3, lands as entry 3 of the recent FFT list.
    EXPECT_EQ(f.Settings().RecentFft.Entry(3), dir.path() + "/data/FileFFT_3.dat");

    // The compensation table's dialog opens on the stored choices.
    for (int k = 0; k < 2; ++k) {
        // Adds two positioning cycles of four points each, at 0, 100, 200 and 300, to the document
        // before the compensation table command is triggered.
        TPunkt& p = f.Document().PositioningCycles.Add().Punkt;
        for (int i = 0; i < 4; ++i) p.Add().Dystans = 100.0 * i;
    }
    // Each starts at -1, so if the dialog never opens, all four checks below fail.
    int format = -1, system = -1, axis = -1, basePoint = -1;
    // The handler is registered before the command runs; when the dialog shows, it records the
    // four combo box indexes and rejects, closing the dialog without accepting it.
    testsupport::whenModalShown<TFWybFormat>([&](TFWybFormat& d) {
        format = d.CBFormat->currentIndex();
        system = d.CBSystem->currentIndex();
        axis = d.CBOs->currentIndex();
        basePoint = d.CBPunktBazowy->currentIndex();
        d.reject();
    });
    // The command is enabled by hand because trigger() on a disabled QAction does nothing.
    c.TabelaKompensacji1->setEnabled(true);
    c.TabelaKompensacji1->trigger();
    // The indexes match the stored CTFormat 2, CTSys 1, CTAxis 2 and BasePoint 2.
    EXPECT_EQ(format, 2);
    EXPECT_EQ(system, 1);
    EXPECT_EQ(axis, 2);
    EXPECT_EQ(basePoint, 2);
}

}  // namespace
