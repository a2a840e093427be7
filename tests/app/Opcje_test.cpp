// The configuration window: its values to and from the settings, and the whole command answered
// as an inspector would. Each page is saved as a picture when VKM30_SCREENSHOTS names a folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <string>
#include <vector>

#include "app/dialogs/DialogParts.h"
#include "app/rules/Settings.h"
#include "app/dialogs/opcje.h"
#include "foundations/LocaleTable.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/widgets/RadioGroup.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "app/dialogs/UWykCom.h"
#include "support/HelpProbe.h"
#include "support/InstrumentSinkDoubles.h"
#include "support/ModalDialog.h"

using testsupport::whenModalShown;

namespace {

// Stands in for the window that owns the options dialog. It hands the dialog its own settings and
// a fixed measurement mode, and records each callback by name in calls, so a test can check which
// refreshes ran and in what order. RememberSerialLink records nothing.
class RecordingHost : public OptionsDialogHost {
public:
    TSettings settings;
    int mode = 0;
    std::vector<std::string> calls;
    TSettings& OptionsSettings() override { return settings; }
    int OptionsMeasurementMode() const override { return mode; }
    void ShowStoredChoices() override { calls.push_back("choices"); }
    void ApplyEnvironmentEntryUnits() override { calls.push_back("environment"); }
    // Reads LengthUnit when it is called, so "length 1" in calls proves the new unit was stored
    // before this callback ran.
    void ApplyLengthUnit() override { calls.push_back("length " + std::to_string(settings.LengthUnit)); }
    void RefreshPageAfterOptions() override { calls.push_back("page"); }
    void RememberSerialLink() override {}
    // Records which way the serial link was settled: "keep link" or "restore link".
    void SettleSerialLink(bool keepFound) override { calls.push_back(keepFound ? "keep link" : "restore link"); }
    instrument::PortSearchThreads& PortSearch() override { return searches; }
    testsupport::PortSearchThreadsDouble searches;
};

// Polish number display, boxes and help recorded, the head on the serial link unless a test
// says the card, and every COM port naming a missing device so no real port is tried.
class OptionsTest : public ::testing::Test {
protected:
    // The Polish locale makes the dialog use a decimal comma, as in "1,000". The hook records each
    // message and answers OK, so no box waits for a click. COM1 to COM10 are pointed at files in
    // the temporary folder that are never created.
    void SetUp() override {
        foundations::setSystemLocaleOverride(QLocale(QLocale::Polish, QLocale::Poland));
        setMessageDlgHook([this](const MessageDlgRequest& r) {
            messages.push_back(r.text);
            return int(mrOk);
        });
        for (int n = 1; n <= 10; ++n)
            qputenv(("VKM30_COM" + std::to_string(n)).c_str(), dir.filePath(QString("missing%1").arg(n)).toUtf8());
    }
    // Undoes SetUp in reverse order, so later tests see no port variables, no message hook and the
    // system locale.
    void TearDown() override {
        for (int n = 1; n <= 10; ++n) qunsetenv(("VKM30_COM" + std::to_string(n)).c_str());
        setMessageDlgHook({});
        foundations::setSystemLocaleOverride(std::nullopt);
    }
    // Only supplies paths for the COM variables; no file is ever made in it, so each path names a
    // device that does not exist.
    QTemporaryDir dir;
    std::vector<QString> messages;
    testsupport::PortSearchThreadsDouble searches;
    bool cardLink = false;  // the head on the serial link
};

// The dialog shows a sample count as seconds with three decimals, at 25 samples per second: 25
// shows as 1,000, 500 as 20,000 and 3 as 0,120. Typed seconds are stored back as samples: 1.5 s is
// 37.5 samples, stored as 38, and 0.1 s is 2.5 samples, stored as 2.
TEST_F(OptionsTest, AcceptanceTimesShowInSecondsAndStoreSamples) {
    struct {
        int32_t samples;
        QString shown;
        double typed;
        int32_t stored;
    } cases[] = {
        {25, "1,000", 1.0, 25},
        {500, "20,000", 20.0, 500},
        {3, "0,120", 0.1, 2},     // 2.5 samples: ties go to the even count
        {38, "1,520", 1.5, 38},   // 37.5 samples
    };
    // Each case gets fresh settings and a fresh dialog, so no value carries over from the case
    // before. The plain and PK counts get the same value so both fields are checked alike.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        TSettings s;
        s.PointNumber = c.samples;
        s.PointNumberPK = c.samples;
        TFOpcje dlg(searches);
        dlg.Load(OptionsFromSettings(s, 20.0, 0), false);
        EXPECT_EQ(dlg.PointTimeEdit->text(), c.shown);
        EXPECT_EQ(dlg.RSECzasPK->text(), c.shown);
        dlg.PointTimeEdit->SetValue(c.typed);
        dlg.RSECzasPK->SetValue(c.typed);
        // StoreOptionsFirst alone writes both sample counts back.
        StoreOptionsFirst(dlg.Values(), s);
        EXPECT_EQ(s.PointNumber, c.stored);
        EXPECT_EQ(s.PointNumberPK, c.stored);
    }
}

// A round trip: each field is set to a value other than its default, loaded into the dialog and
// stored into a fresh TSettings. The reference temperature and length unit go in as the extra
// arguments of OptionsFromSettings and come back only through the out parameters of
// StoreOptionsRest. PressureFromSensor is left at its default in s and is expected true in back.
TEST_F(OptionsTest, EveryValueGoesBackWhereItCameFrom) {
    TSettings s;
    s.PositioningDir = "/p/";
    s.FlatnessDir = "/f/";
    s.StraightnessDir = "/s/";
    s.VelocityDir = "/v/";
    s.AngularDir = "/a/";
    s.FftDir = "/t/";
    s.PointDistance = 200;
    s.Vibration = 7;
    s.ErrorWindow = 2300;
    s.CycleCount = 7;
    s.ErrorWindowPK = 900;
    s.VibrationPK = 33;
    s.ComPortIndex = 9;
    s.StraightnessMethod = 2;
    s.StatisticsMethod = 1;
    s.RotationDirection = 1;
    s.VelocityChartUnit = 5;
    s.PositioningMethod = 2;
    s.UniDirectional = true;
    s.FlatnessMethod = 1;
    s.FlatnessHLines = 5;
    s.FlatnessVLines = 8;
    s.StraightnessPointCount = 150;
    s.HumidityFromSensor = false;
    s.MaterialTempFromSensor = false;
    s.PressureUnit = 2;
    TFOpcje dlg(searches);
    dlg.Load(OptionsFromSettings(s, 21.5, 1), false);
    // A stored PositioningMethod of 2 selects the SBPielgrzymJS button.
    EXPECT_TRUE(dlg.SBPielgrzymJS->isChecked());
    EXPECT_TRUE(dlg.SELiczbaPozimych->isEnabled());  // the grid enables the line counts
    TSettings back;
    double reference = 0;
    int32_t unit = 0;
    StoreOptionsFirst(dlg.Values(), back);
    // The two store calls together write every checked field. Neither alone is enough for this
    // list.
    StoreOptionsRest(dlg.Values(), back, reference, unit);
    EXPECT_EQ(back.PositioningDir, "/p/");
    EXPECT_EQ(back.FlatnessDir, "/f/");
    EXPECT_EQ(back.StraightnessDir, "/s/");
    EXPECT_EQ(back.VelocityDir, "/v/");
    EXPECT_EQ(back.AngularDir, "/a/");
    EXPECT_EQ(back.FftDir, "/t/");
    EXPECT_EQ(back.PointDistance, 200);
    EXPECT_EQ(back.Vibration, 7);
    EXPECT_EQ(back.ErrorWindow, 2300);
    EXPECT_EQ(back.CycleCount, 7);
    EXPECT_EQ(back.ErrorWindowPK, 900);
    EXPECT_EQ(back.VibrationPK, 33);
    EXPECT_EQ(back.ComPortIndex, 9);
    EXPECT_EQ(back.StraightnessMethod, 2);
    EXPECT_EQ(back.StatisticsMethod, 1);
    EXPECT_EQ(back.RotationDirection, 1);
    EXPECT_EQ(back.VelocityChartUnit, 5);
    EXPECT_EQ(back.PositioningMethod, 2);
    EXPECT_TRUE(back.UniDirectional);
    EXPECT_EQ(back.FlatnessMethod, 1);
    EXPECT_EQ(back.FlatnessHLines, 5);
    EXPECT_EQ(back.FlatnessVLines, 8);
    EXPECT_EQ(back.StraightnessPointCount, 150);
    EXPECT_FALSE(back.HumidityFromSensor);
    EXPECT_TRUE(back.PressureFromSensor);
    EXPECT_FALSE(back.MaterialTempFromSensor);
    EXPECT_EQ(back.PressureUnit, 2);
    EXPECT_DOUBLE_EQ(reference, 21.5);
    EXPECT_EQ(unit, 1);
}

// PositioningMethod 7 has no button, so the dialog falls back to the linear button. Storing then
// writes 0, so the unknown value does not survive a round trip.
TEST_F(OptionsTest, UnknownStoredPatternOpensOnLinear) {
    TSettings s;
    s.PositioningMethod = 7;
    TFOpcje dlg(searches);
    dlg.Load(OptionsFromSettings(s, 20.0, 0), false);
    EXPECT_TRUE(dlg.SBLiniowa->isChecked());
    StoreOptionsFirst(dlg.Values(), s);
    EXPECT_EQ(s.PositioningMethod, 0);
}

// Run with and without the two-axis system. The box is enabled and shown only with it.
TEST_F(OptionsTest, SimultaneousMeasurementNeedsTheTwoAxisSystem) {
    for (bool xy : {false, true}) {
        SCOPED_TRACE(xy);
        TSettings s;
        s.SystemXY = xy;
        s.PosAndStr = true;
        TFOpcje dlg(searches);
        dlg.Load(OptionsFromSettings(s, 20.0, 0), false);
        EXPECT_EQ(dlg.cbPozycIProsto->isEnabled(), xy);
        EXPECT_EQ(!dlg.cbPozycIProsto->isHidden(), xy);  // offered where it can be chosen
        TOptionsValues v = dlg.Values();
        v.posAndStr = true;  // even a tick left from an earlier set-up
        double reference = 0;
        int32_t unit = 0;
        // Forcing posAndStr on proves that StoreOptionsRest itself drops the choice without
        // SystemXY, not only the disabled box.
        StoreOptionsRest(v, s, reference, unit);
        EXPECT_EQ(s.PosAndStr, xy);
    }
}

// Unit 1 shows the 20 °C reference as 68,0 °F (20 × 9/5 + 32). A typed 50 °F is read as 10 °C ((50
// − 32) × 5/9). Switching to unit 0 converts the shown text, and 25 °C switched back shows 77,0.
TEST_F(OptionsTest, ReferenceTemperatureFollowsItsUnit) {
    TSettings s;
    s.TemperatureUnit = 1;
    TFOpcje dlg(searches);
    dlg.Load(OptionsFromSettings(s, 20.0, 0), false);
    EXPECT_EQ(dlg.RSETRef->text(), "68,0");
    EXPECT_DOUBLE_EQ(dlg.RSETRef->MinValue(), -17.0);
    dlg.RSETRef->setText("50");  // typed
    EXPECT_DOUBLE_EQ(dlg.Values().referenceTemperatureC, 10.0);
    dlg.rgTempUnit->SetItemIndex(0);
    EXPECT_EQ(dlg.RSETRef->text(), "10,0");
    EXPECT_DOUBLE_EQ(dlg.RSETRef->MaxValue(), 40.0);
    dlg.RSETRef->setText("25");
    dlg.rgTempUnit->SetItemIndex(1);
    EXPECT_EQ(dlg.RSETRef->text(), "77,0");
}

// ButtonDom puts back the positioning defaults (100, 10, 1,000 s, 1000), and Button1 those of the
// PK page (1800, 10, 1,000 s). The flatness line counts are enabled only while SBSiatka is chosen,
// and SBKoperta makes flatnessGrid false. The help button's page is read from the help probe.
TEST_F(OptionsTest, DefaultButtonsAndFlatnessMethod) {
    TFOpcje dlg(searches);
    dlg.Load(OptionsFromSettings(TSettings{}, 20.0, 0), false);
    dlg.ButtonDom->click();
    EXPECT_EQ(dlg.SpinEditOdstep->value(), 100);
    EXPECT_EQ(dlg.SpinEditDrgania->value(), 10);
    EXPECT_EQ(dlg.PointTimeEdit->text(), "1,000");
    EXPECT_EQ(dlg.SpinEditDopBlad->value(), 1000);
    dlg.Button1->click();
    EXPECT_EQ(dlg.SEDopDladPK->value(), 1800);
    EXPECT_EQ(dlg.SEDrganiaPK->value(), 10);
    EXPECT_EQ(dlg.RSECzasPK->text(), "1,000");

    EXPECT_FALSE(dlg.SELiczbaPinowych->isEnabled());
    dlg.SBSiatka->click();
    EXPECT_TRUE(dlg.SELiczbaPinowych->isEnabled());
    EXPECT_TRUE(dlg.LabPozime->isEnabled());
    dlg.SBKoperta->click();
    EXPECT_FALSE(dlg.SELiczbaPozimych->isEnabled());
    EXPECT_EQ(dlg.Values().flatnessGrid, false);

    dlg.ButtonPomoc->click();
    EXPECT_EQ(testsupport::TakeHelpPage(), "konfiguracja.html");
}

// PortDetectionResult turns the detection dialog's result into a port and a message. With mrOk,
// index 2 is kept and shown as Com3, one above the index. kNoPortAnswered gives no port and the
// two-line message, and mrCancel gives no port and no message whatever the index.
TEST_F(OptionsTest, PortDetectionResults) {
    const PortDetectionOutcome found = PortDetectionResult(mrOk, 2);
    EXPECT_EQ(found.portIndex, 2);
    EXPECT_EQ(found.message, "Wykryto Vkm30 na Com3");
    const PortDetectionOutcome none = PortDetectionResult(TfWykCom::kNoPortAnswered, 0);
    EXPECT_FALSE(none.portIndex);
    EXPECT_EQ(none.message, QString::fromUtf8("Nie wykryto Vkm30\n\rSprawdź poprawność połączeń"));
    const PortDetectionOutcome cancelled = PortDetectionResult(mrCancel, 4);
    EXPECT_FALSE(cancelled.portIndex);
    EXPECT_TRUE(cancelled.message.isEmpty());
}

// From the button, mode 3 still opens Interfejs. Otherwise modes 0 to 5 each choose a page, and
// mode 6 opens Predkosc as mode 1 does.
TEST_F(OptionsTest, FirstPageByModeAndByButton) {
    struct {
        bool fromButton;
        int mode;
        OptionsPage page;
    } cases[] = {
        {true, 3, OptionsPage::Interfejs},        {false, 0, OptionsPage::Pozycjonowanie},
        {false, 1, OptionsPage::Predkosc},        {false, 2, OptionsPage::Prostoliniowosc},
        {false, 3, OptionsPage::Mapa},            {false, 4, OptionsPage::PodzialyKatowe},
        {false, 5, OptionsPage::TSFFT},           {false, 6, OptionsPage::Predkosc},
    };
    for (const auto& c : cases) EXPECT_EQ(OptionsFirstPage(c.fromButton, c.mode), c.page) << c.mode;

    // Through the command, with the page's caption the inspector sees.
    RecordingHost host;
    // The host reports this through OptionsMeasurementMode, and RunOptionsDialog picks the first
    // page from it.
    host.mode = 3;
    QString caption;
    // The callback is registered before the dialog runs and fires once it is shown modally. It
    // reads the current tab's caption, then cancels so RunOptionsDialog returns.
    whenModalShown<TFOpcje>([&](TFOpcje& d) {
        caption = d.PageControl1->tabText(d.PageControl1->currentIndex());
        d.ButtonAnuluj->click();
    });
    EXPECT_FALSE(RunOptionsDialog(host, false, cardLink));
    EXPECT_EQ(caption, QString::fromUtf8("Mapa płaskości"));
    whenModalShown<TFOpcje>([&](TFOpcje& d) {
        caption = d.PageControl1->tabText(d.PageControl1->currentIndex());
        d.ButtonAnuluj->click();
    });
    RunOptionsDialog(host, true, cardLink);
    EXPECT_EQ(caption, "Interfejs");
}

// Everything is changed, a port search that finds nothing included, and then cancelled. Only
// "restore link" may reach the host. The one recorded message shows the detection's answer went
// through the message hook.
TEST_F(OptionsTest, CancelChangesNothingEvenAfterPortDetection) {
    RecordingHost host;
    host.settings.ComPortIndex = 1;
    host.settings.CycleCount = 3;
    // Copied before the dialog runs, so each field can be compared after Cancel.
    const TSettings before = host.settings;
    bool portEnabled = false;
    whenModalShown<TFOpcje>([&](TFOpcje& d) {
        portEnabled = d.RadioGroupCom->isEnabled();
        d.bWykCom->click();  // no port answers: the second message
        d.RadioGroupCom->SetItemIndex(4);  // as a found port would
        d.SpinEditLiczbaCykli->setValue(9);
        d.rgUnit->SetItemIndex(1);
        d.rgTempUnit->SetItemIndex(1);
        d.ButtonAnuluj->click();
    });
    EXPECT_FALSE(RunOptionsDialog(host, true, cardLink));
    EXPECT_TRUE(portEnabled);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("Nie wykryto Vkm30"));
    EXPECT_EQ(host.settings.ComPortIndex, before.ComPortIndex);
    EXPECT_EQ(host.settings.CycleCount, before.CycleCount);
    EXPECT_EQ(host.settings.TemperatureUnit, before.TemperatureUnit);
    // rgUnit was set to 1 in the dialog, but Cancel leaves the length unit and reference
    // temperature at the settings' own values.
    EXPECT_EQ(host.settings.LengthUnit, 0);
    EXPECT_DOUBLE_EQ(host.settings.ReferenceTemperature, 20.0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"restore link"}));
}

// With the measuring card the port choice is disabled. With TemperatureUnit 1, a typed 50 is
// stored as 10 °C. On OK the host is called in a fixed order, and "length 1" shows the unit was
// stored first. No link callback is recorded on this path.
TEST_F(OptionsTest, OkStoresTheChangesAndRefreshesInOrder) {
    RecordingHost host;
    host.settings.TemperatureUnit = 1;
    cardLink = true;  // the measuring card
    bool portEnabled = true;
    whenModalShown<TFOpcje>([&](TFOpcje& d) {
        portEnabled = d.RadioGroupCom->isEnabled();
        d.SpinEditLiczbaCykli->setValue(5);
        d.SBPielgrzym->click();
        d.rgUnit->SetItemIndex(1);
        d.RSETRef->setText("50");
        d.ButtonOk->click();
    });
    EXPECT_TRUE(RunOptionsDialog(host, false, cardLink));
    EXPECT_FALSE(portEnabled);
    EXPECT_EQ(host.settings.CycleCount, 5);
    EXPECT_EQ(host.settings.PositioningMethod, 1);
    EXPECT_DOUBLE_EQ(host.settings.ReferenceTemperature, 10.0);
    EXPECT_EQ(host.settings.LengthUnit, 1);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"choices", "environment", "length 1", "page"}));
}

// Runs only when VKM30_SCREENSHOTS is set. Each tab is made current and the dialog grabbed into a
// file named after that page's object name. PositioningDir is filled so its field shows a path in
// the picture.
TEST_F(OptionsTest, Screenshots) {
    if (qEnvironmentVariableIsEmpty("VKM30_SCREENSHOTS")) GTEST_SKIP();
    TSettings s;
    s.PositioningDir = "/home/pomiary/pozycjonowanie/";
    TFOpcje dlg(searches);
    dlg.Load(OptionsFromSettings(s, 20.0, 0), false);
    dlg.show();
    for (int i = 0; i < dlg.PageControl1->count(); ++i) {
        dlg.PageControl1->setCurrentIndex(i);
        dlg.grab().save(QDir(qEnvironmentVariable("VKM30_SCREENSHOTS"))
                            .filePath(QStringLiteral("opcje_%1.png").arg(dlg.PageControl1->widget(i)->objectName())));
    }
}

}  // namespace
