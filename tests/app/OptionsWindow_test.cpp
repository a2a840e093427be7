// The configuration command on the real window, answered as an inspector would: both ways in,
// what it shows of the window's settings, what OK changes in the running program (the next
// positioning run, the language, the units of the readout and start points) and what Cancel
// leaves alone. Also the beam-alignment view fed by the simulated head's two-axis detector.
// Pictures of the dialog's pages, the alignment view and the inch readout are saved when
// VKM30_SCREENSHOTS names a folder.
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <optional>
#include <string>

#include "HeadWindowFixture.h"
#include "app/rules/AlignmentTarget.h"
#include "app/runs/ModeSequences.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "app/shell/ProgramStart.h"
#include "app/pages/ServicePage.h"
#include "app/dialogs/opcje.h"
#include "foundations/NumberFormat.h"
#include "foundations/widgets/Display.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/RadioGroup.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "instrument/PointAcceptance.h"
#include "platform/widgets/Chart.h"
#include "platform/widgets/ChartSeries.h"
#include "support/ModalDialog.h"

using testsupport::FrameSpec;
using testsupport::whenModalShown;

namespace {

QString screenshotDir() { return qEnvironmentVariable("VKM30_SCREENSHOTS"); }

void saveShot(QWidget* w, const QString& name) {
    if (screenshotDir().isEmpty()) return;
    QDir().mkpath(screenshotDir());
    w->grab().save(QDir(screenshotDir()).filePath(name));
}

class OptionsWindowTest : public HeadWindowTest {
protected:
    void SetUp() override {
        HeadWindowTest::SetUp();
        // No port but a test's own head is there: the port search finds nothing at once.
        for (int n = 2; n <= 10; ++n)
            qputenv(("VKM30_COM" + std::to_string(n)).c_str(), dir.filePath(QString("none%1").arg(n)).toUtf8());
    }
    void TearDown() override {
        for (int n = 2; n <= 10; ++n) qunsetenv(("VKM30_COM" + std::to_string(n)).c_str());
        HeadWindowTest::TearDown();
    }
    // Runs the command the way the inspector chose, with `drive` answering the dialog.
    void configure(bool fromButton, std::function<void(TFOpcje&)> drive) {
        whenModalShown<TFOpcje>(std::move(drive));
        if (fromButton) {
            Control<QPushButton>(form(), "BitBtnKonfiguracja")->click();
        } else {
            QAction* a = form()->Commands().Konfiguracja1;
            ASSERT_NE(a, nullptr);
            ASSERT_TRUE(a->isEnabled());
            a->trigger();
        }
    }
    // A sensor table the station's readings can be converted with.
    void writeCalibrationTable() {
        QByteArray b;
        for (int i = 0; i < 120; ++i) {
            const int32_t v = i * 10 - 300;
            for (int k = 0; k < 4; ++k) b += char((uint32_t(v) >> (8 * k)) & 0xFF);
        }
        writeProgramFile("Kalibracja.dat", b);
    }
    static QString tab(TFOpcje& d) { return d.PageControl1->tabText(d.PageControl1->currentIndex()); }
};

// Texts a number field cannot take as they are: typed key by key (the field filters the keys it
// refuses) or pasted.
struct HostileText {
    const char* what;
    QString text;
    bool typed;
    bool number;  // a number (beyond every field's bounds), else text that is none
    // An integer field takes it as a number too: the platform's spin box reads "1,2,3" as 123 in
    // a locale whose group separator is "," (and shows 123).
    bool integerReads = false;
};
const std::vector<HostileText>& HostileTexts() {
    static const std::vector<HostileText> texts = {
        {"letters", "abc", false, false},
        {"5000 nines", QString(5000, u'9'), false, false},
        {"1e308 typed, the 'e' filtered", "1e308", true, true},
        {"1e308 pasted", "1e308", false, true},
        {"1e400 pasted, beyond a double", "1e400", false, false},
        {"nothing", "", false, false},
        {"a sign alone", "-", false, false},
        {"two separators", "1,2,3", false, false, true},
    };
    return texts;
}

// The text put in the field as the inspector would, who then leaves it with Tab.
void EnterAndLeave(QWidget* field, const HostileText& h) {
    if (auto* real = qobject_cast<TRealSpinEdit*>(field)) real->selectAll();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
    if (h.typed) {
        QTest::keyClicks(field, h.text);
    } else if (h.text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
    } else {
        QApplication::clipboard()->setText(h.text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
    QCoreApplication::processEvents();  // the message follows the move of the focus
}

// What the field shows, read as a number.
std::optional<double> ShownNumber(QWidget* field) {
    if (auto* real = qobject_cast<TRealSpinEdit*>(field)) return foundations::parseUserReal(real->text());
    if (auto* spin = qobject_cast<QSpinBox*>(field)) return foundations::parseUserReal(spin->text());
    return std::nullopt;
}
// What the program reads from the field.
double UsedNumber(QWidget* field) {
    if (auto* real = qobject_cast<TRealSpinEdit*>(field)) return real->Value();
    return qobject_cast<QSpinBox*>(field)->value();
}

TEST_F(OptionsWindowTest, BothCommandsOpenOnTheirFirstPage) {
    start();
    TMainForm* f = form();
    QString caption;
    f->Document().MeasurementMode = kModeFlatness;  // the flatness page is shown
    configure(false, [&](TFOpcje& d) {
        caption = tab(d);
        d.ButtonAnuluj->click();
    });
    EXPECT_EQ(caption, QString::fromUtf8("Mapa płaskości"));
    configure(true, [&](TFOpcje& d) {
        caption = tab(d);
        d.ButtonAnuluj->click();
    });
    EXPECT_EQ(caption, "Interfejs");
    f->Document().MeasurementMode = kModeNone;
}

// What the window holds shown in the dialog's units, and stored back in the program's own.
TEST_F(OptionsWindowTest, ValuesShownInTheDialogsUnitsAndStoredInTheProgramsOwn) {
    start();
    TMainForm* f = form();
    f->Settings().PointNumber = 25;
    f->Settings().TemperatureUnit = 1;  // °F
    f->Settings().ReferenceTemperature = 20.0;
    f->Settings().SystemXY = false;
    f->Settings().PosAndStr = true;
    f->Settings().DefaultAirTemperature = 20.0;
    QString pointTime, reference;
    bool simultaneousOffered = true;
    configure(false, [&](TFOpcje& d) {
        pointTime = d.PointTimeEdit->text();
        reference = d.RSETRef->text();
        simultaneousOffered = d.cbPozycIProsto->isEnabled();
        d.PointTimeEdit->setText("1,0");
        d.RSETRef->setText("50");
        d.ButtonOk->click();
    });
    EXPECT_EQ(pointTime, "1,000");
    EXPECT_EQ(reference, "68,0");
    EXPECT_FALSE(simultaneousOffered);
    EXPECT_EQ(f->Settings().PointNumber, 25);
    EXPECT_DOUBLE_EQ(f->Settings().ReferenceTemperature, 10.0);
    EXPECT_FALSE(f->Settings().PosAndStr);  // without the two-axis system
    // The hand entries follow the unit: 20 °C shows as 68 °F, typing 50 °F stores 10 °C.
    EXPECT_DOUBLE_EQ(Control<TRealSpinEdit>(f, "SETempPow")->Value(), 68.0);
    Control<TRealSpinEdit>(f, "SETempPow")->setText("50");
    EXPECT_DOUBLE_EQ(f->Settings().DefaultAirTemperature, 10.0);
    // Pressure in inHg: 29.92 typed is kept as about 1013.2 hPa.
    configure(false, [&](TFOpcje& d) {
        d.rgPresUnit->SetItemIndex(2);
        d.ButtonOk->click();
    });
    EXPECT_EQ(f->Settings().PressureUnit, 2);
    Control<TRealSpinEdit>(f, "seCisnienie")->setText("29,92");
    EXPECT_NEAR(f->Settings().DefaultPressure, 29.92 * 1.33322 * 25.4, 1e-9);
    EXPECT_NEAR(f->Settings().DefaultPressure, 1013.2, 0.05);
}

// Every number field of the options dialog and of the positioning page (with its environment
// panel), given each hostile text and then left: once left, what it shows is what it reads as
// and what the program uses. Text that is no number leaves the value as it was (a real-valued
// field says so with the input-error message; an integer field never lets such text in); a
// number beyond the bounds is replaced by the bound.
TEST_F(OptionsWindowTest, NumberFieldsShowWhatTheProgramUses) {
    startWithHead();
    TMainForm* f = form();
    app::ShowMainWindow(f);
    head.startStreaming(FrameSpec::ready(0), std::chrono::milliseconds(10));
    struct Field {
        const char* name;
        std::function<double()> program;  // what the program took from it, where it takes it at once
        double unit = 1.0;                // the program's value per unit shown
    };
    auto tryAll = [this](QWidget* owner, const Field& field) {
        auto* w = Control<QWidget>(owner, field.name);
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->isEnabled() && w->isVisibleTo(w->window())) << field.name;
        auto* real = qobject_cast<TRealSpinEdit*>(w);
        for (const HostileText& h : HostileTexts()) {
            SCOPED_TRACE(std::string(field.name) + ": " + h.what);
            const double before = UsedNumber(w);
            messages.clear();
            EnterAndLeave(w, h);
            const std::optional<double> shown = ShownNumber(w);
            ASSERT_TRUE(shown);
            EXPECT_EQ(*shown, UsedNumber(w));
            if (field.program) {
                EXPECT_DOUBLE_EQ(field.program(), *shown * field.unit);
            }
            if (!h.number && (real || !h.integerReads)) {
                EXPECT_EQ(UsedNumber(w), before);
            } else if (real && real->MaxValue() != real->MinValue()) {
                EXPECT_EQ(UsedNumber(w), real->MaxValue());
            }
            if (real && !h.number) {
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages[0].text, NotANumberMessage(h.text));
            } else {
                EXPECT_TRUE(messages.empty()) << (messages.empty() ? std::string() : messages[0].text.toStdString());
            }
        }
    };

    // The options dialog: every page's number fields; what OK stores is what the fields show.
    QString pointTime, pointTimePK, reference;
    configure(false, [&](TFOpcje& d) {
        for (int page = 0; page < d.PageControl1->count(); ++page) {
            d.PageControl1->setCurrentIndex(page);
            for (QWidget* w : d.PageControl1->currentWidget()->findChildren<QWidget*>()) {
                if (!qobject_cast<TRealSpinEdit*>(w) && !qobject_cast<QSpinBox*>(w)) continue;
                if (!w->isEnabled()) continue;
                tryAll(&d, Field{qPrintable(w->objectName()), {}});
            }
        }
        pointTime = d.PointTimeEdit->text();
        pointTimePK = d.RSECzasPK->text();
        reference = d.RSETRef->text();
        d.ButtonOk->click();
    });
    EXPECT_EQ(f->Settings().PointNumber, SamplesFromSeconds(*foundations::parseUserReal(pointTime)));
    EXPECT_EQ(f->Settings().PointNumberPK, SamplesFromSeconds(*foundations::parseUserReal(pointTimePK)));
    EXPECT_DOUBLE_EQ(f->Settings().ReferenceTemperature, *foundations::parseUserReal(reference));

    // The positioning page, its readouts up, with its environment panel, the hand entries shown
    // and the user's own material chosen, so that every field takes typing.
    Control<QPushButton>(f, "BitBtnpozycjonowanie")->click();
    ASSERT_TRUE(pumpUntil([&] { return Control<QPushButton>(f, "ButtonPozStart")->isEnabled(); }));
    for (const char* station : {"CBTemp", "CBTMat", "CBWilg", "CBCis"}) Control<QCheckBox>(f, station)->setChecked(false);
    Control<QComboBox>(f, "ComboBox1")->setCurrentIndex(4);
    const Field fields[] = {
        {"PunktStartowy", [f] { return f->Settings().StartPoint; }},
        {"UpDown1", {}},
        {"SETempPow", [f] { return f->Settings().DefaultAirTemperature; }},
        {"SETempMat", [f] { return f->Settings().DefaultMaterialTemperature; }},
        {"seCisnienie", [f] { return f->Settings().DefaultPressure; }},
        {"SEWilgotnosc", {}},
        {"RSEWspRoz", [f] { return f->Settings().ExpansionCoefficient; }, 1e-6},
    };
    for (const Field& field : fields) tryAll(f, field);
}

TEST_F(OptionsWindowTest, CancelAfterPortDetectionChangesNothing) {
    writeProgramFile("Vkm30.EN", "[MainForm]\nBitBtnKoniec.Caption=&Exit\n");
    start();
    TMainForm* f = form();
    Control<TRadioGroup>(f, "ComPortUstawienia")->SetItemIndex(1);
    f->Settings().CycleCount = 3;
    const int connectedPort = int(f->Link().Port().ComPort());
    bool portEnabled = false;
    configure(true, [&](TFOpcje& d) {
        portEnabled = d.RadioGroupCom->isEnabled();
        d.bWykCom->click();                // nothing answers: "Nie wykryto Vkm30"
        d.RadioGroupCom->SetItemIndex(4);  // as a found port would
        d.RGJezyk->SetItemIndex(int(d.LanguageCodes().indexOf("EN")));
        d.SpinEditLiczbaCykli->setValue(9);
        d.rgUnit->SetItemIndex(1);
        d.ButtonAnuluj->click();
    });
    EXPECT_TRUE(portEnabled);
    EXPECT_EQ(messageCount(QString::fromUtf8("Nie wykryto Vkm30\n\rSprawdź poprawność połączeń")), 1);
    EXPECT_EQ(Control<TRadioGroup>(f, "ComPortUstawienia")->ItemIndex(), 1);
    EXPECT_EQ(int(f->Link().Port().ComPort()), connectedPort);
    EXPECT_EQ(f->Settings().CycleCount, 3);
    EXPECT_EQ(f->Settings().LengthUnit, 0);
    EXPECT_EQ(Control<QPushButton>(f, "BitBtnKoniec")->text(), "&Koniec");
}

TEST_F(OptionsWindowTest, MeasuringCardDisablesThePortChoice) {
    start();
    form()->Link().InterfaceMode = 0;
    bool portEnabled = true;
    configure(true, [&](TFOpcje& d) {
        portEnabled = d.RadioGroupCom->isEnabled();
        d.ButtonAnuluj->click();
    });
    EXPECT_FALSE(portEnabled);
}

// OK: the port choice waits for the next connection; the language and the sensor ticks apply
// to the open window at once.
TEST_F(OptionsWindowTest, OkAppliesLanguageAndTicksAndKeepsTheOpenPort) {
    writeProgramFile("Vkm30.EN", "[MainForm]\nBitBtnKoniec.Caption=&Exit\nCBWilg.Caption=Humidity sensor\n");
    writeCalibrationTable();
    startWithHead();
    TMainForm* f = form();
    const int connectedPort = int(f->Link().Port().ComPort());
    Control<QCheckBox>(f, "CBWilg")->setChecked(true);
    bool humidityTicked = false;
    configure(true, [&](TFOpcje& d) {
        humidityTicked = d.CBW->isChecked();
        d.RGJezyk->SetItemIndex(int(d.LanguageCodes().indexOf("EN")));
        d.RadioGroupCom->SetItemIndex(6);
        d.CBW->setChecked(false);
        d.ButtonOk->click();
    });
    EXPECT_TRUE(humidityTicked);
    EXPECT_EQ(Control<QPushButton>(f, "BitBtnKoniec")->text(), "&Exit");
    EXPECT_EQ(Control<QCheckBox>(f, "CBWilg")->text(), "Humidity sensor");
    EXPECT_FALSE(Control<QCheckBox>(f, "CBWilg")->isChecked());
    EXPECT_TRUE(Control<QSpinBox>(f, "SEWilgotnosc")->isVisibleTo(Control<QFrame>(f, "PanelMeteo")));
    EXPECT_FALSE(Control<QLabel>(f, "Label23")->isVisibleTo(Control<QFrame>(f, "PanelMeteo")));
    EXPECT_EQ(Control<TRadioGroup>(f, "ComPortUstawienia")->ItemIndex(), 6);
    EXPECT_EQ(int(f->Link().Port().ComPort()), connectedPort);
    EXPECT_TRUE(f->Link().SerialLinkOpen());
    // The connect command applies the choice before it opens the port.
    f->Service().RSButton_PolaczClick();
    EXPECT_EQ(int(f->Link().Port().ComPort()), 6);
}

// Without the calibration file the station cannot be read: OK keeps the boxes off whatever the
// dialog says, and the choice is kept for when the file is back.
TEST_F(OptionsWindowTest, SensorsStayOffWithoutCalibration) {
    start();
    TMainForm* f = form();
    ASSERT_FALSE(Control<QCheckBox>(f, "CBTemp")->isEnabled());
    bool offered = false;
    configure(true, [&](TFOpcje& d) {
        offered = d.CBT->isChecked();  // the stored choice
        d.CBT->setChecked(true);
        d.ButtonOk->click();
    });
    EXPECT_TRUE(offered);
    EXPECT_FALSE(Control<QCheckBox>(f, "CBTemp")->isChecked());
    EXPECT_TRUE(f->Settings().AirTempFromSensor);
}

TEST_F(OptionsWindowTest, InchUnitOnTheReadoutAndTheStartPoints) {
    startWithHead();
    TMainForm* f = form();
    head.startStreaming(FrameSpec::ready(80000), std::chrono::milliseconds(10));
    Control<QPushButton>(f, "BitBtnWyswietlacz")->click();
    ASSERT_EQ(f->Document().MeasurementMode, kModeDistanceReadout);
    f->Settings().StartPoint = 25.4;
    f->Settings().StartPointDisp = 50.8;
    configure(false, [&](TFOpcje& d) {
        d.rgUnit->SetItemIndex(1);
        d.ButtonOk->click();
    });
    EXPECT_EQ(f->Settings().LengthUnit, 1);
    EXPECT_DOUBLE_EQ(Control<TRealSpinEdit>(f, "PunktStartowy")->Value(), 1.0);
    EXPECT_DOUBLE_EQ(Control<TRealSpinEdit>(f, "PunktStartowyWysw")->Value(), 2.0);
    EXPECT_EQ(Control<QLabel>(f, "Label68")->text(), "[in]");
    EXPECT_EQ(Control<QLabel>(f, "Label89")->text(), "[in]");
    EXPECT_EQ(ChartAxisTitle(Control<platform::TChart>(f, "wykres"), ChartAxis::Bottom),
              Msg("stOdleglosc") + QStringLiteral(" [ in ]"));
    EXPECT_EQ(f->Document().DisplayLengthUnit, 4);
    EXPECT_EQ(Control<QLabel>(f, "Label2")->text(), "in");
    auto* readout = Control<TDisplay>(f, "DisplayWys");
    EXPECT_EQ(readout->Precision(), f->Document().DisplayPrecision[2]);
    // 80000 counts are about 12.66 mm, shown in inches from the start point of 2 in (the sign
    // switch shows "+": the reading's sign turned).
    const double inch = 2.0 - 80000 * 0.25 * kDefaultLaserWavelength * 1000.0 / 25.4;
    EXPECT_TRUE(pumpUntil([&] { return std::abs(readout->Value() - inch) < 1e-4; })) << readout->Value();
    saveShot(f, "readout_inch.png");
    // Back to millimetres: the start point in mm again.
    configure(false, [&](TFOpcje& d) {
        d.rgUnit->SetItemIndex(0);
        d.ButtonOk->click();
    });
    EXPECT_DOUBLE_EQ(Control<TRealSpinEdit>(f, "PunktStartowy")->Value(), 25.4);
    EXPECT_EQ(Control<QLabel>(f, "Label2")->text(), "mm");
}

// After OK the positioning chart's bottom axis names what it shows: the point numbers while the
// chart's x axis choice is "Numer punktu", else the positions in the length unit just chosen.
TEST_F(OptionsWindowTest, PositioningAxisTitleAfterOkNamesWhatTheAxisShows) {
    start();
    TMainForm* f = form();
    Control<QPushButton>(f, "BitBtnpozycjonowanie")->click();
    ASSERT_EQ(f->Document().MeasurementMode, kModePositioning);
    const auto* chart = Control<platform::TChart>(f, "wykres");
    const QString number = Msg("stNrPunktu"), distance = Msg("stOdleglosc");
    const struct {
        bool byNumber;
        int unit;
        QString title;
    } cases[] = {
        {true, 1, number},
        {true, 0, number},
        {false, 1, distance + QStringLiteral(" [ in ]")},
        {false, 0, distance + QStringLiteral(" [ mm ]")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "by number " << c.byNumber << ", unit " << c.unit);
        (c.byNumber ? f->Commands().Numerpunktu1 : f->Commands().Dystans1)->trigger();
        configure(false, [&](TFOpcje& d) {
            d.rgUnit->SetItemIndex(c.unit);
            d.ButtonOk->click();
        });
        EXPECT_EQ(f->Settings().LengthUnit, c.unit);
        EXPECT_EQ(ChartAxisTitle(chart, ChartAxis::Bottom), c.title);
    }
}

// Changed on the positioning page: its summary shows the change at once, and the next run is
// made with it.
TEST_F(OptionsWindowTest, CycleCountAndPatternUsedByTheNextPositioningRun) {
    startWithHead();
    TMainForm* f = form();
    f->Settings().CycleCount = 2;
    f->Settings().PositioningMethod = 0;
    head.startStreaming(FrameSpec::ready(0), std::chrono::milliseconds(10));
    Control<QPushButton>(f, "BitBtnpozycjonowanie")->click();
    ASSERT_EQ(f->Document().MeasurementMode, kModePositioning);
    auto panels = [f] {
        QStringList t;
        for (int i = 0; i < 5; ++i) t << Control<QStatusBar>(f, "StatusBar1")->findChild<QLabel*>("StatusBar1Panel" + QString::number(i))->text();
        return t;
    };
    ASSERT_FALSE(panels().contains(Msg("stPielgrzym")));
    configure(false, [&](TFOpcje& d) {
        d.SpinEditLiczbaCykli->setValue(4);
        d.SBPielgrzym->click();
        d.ButtonOk->click();
    });
    EXPECT_EQ(f->Settings().CycleCount, 4);
    EXPECT_EQ(f->Settings().PositioningMethod, 1);
    EXPECT_TRUE(panels().contains(Msg("stPielgrzym"))) << panels().join(" | ").toStdString();
    EXPECT_TRUE(panels().join(' ').contains("4")) << panels().join(" | ").toStdString();

    f->Document().TargetPoints.Clear();
    for (int k = 0; k < 5; ++k) f->Document().TargetPoints.Add().Dystans = 10.0 * k;
    f->Settings().PointsFromList = true;
    f->Commands().PunktyZListy->setChecked(true);
    ASSERT_TRUE(pumpUntil([&] { return Control<QPushButton>(f, "ButtonPozStart")->isEnabled(); }));
    Control<QPushButton>(f, "ButtonPozStart")->click();
    ASSERT_TRUE(session().MeasurementRunning.load());
    EXPECT_EQ(f->Acceptance().settings.cycleCount, 4);
    Control<QPushButton>(f, "ButtonPozStart")->click();  // stop
}

// On the straightness page the method takes effect at once: the second chart for "3 D", the
// 10 nm byte to the head for "Uchyleń".
TEST_F(OptionsWindowTest, StraightnessMethodTakesEffectOnItsPage) {
    startWithHead();
    TMainForm* f = form();
    f->Settings().StraightnessMethod = 0;
    head.startStreaming(FrameSpec::ready(0), std::chrono::milliseconds(10));
    Control<QPushButton>(f, "BitBtnProstolinowosc")->click();
    ASSERT_EQ(f->Document().MeasurementMode, kModeStraightness);
    configure(false, [&](TFOpcje& d) {
        d.RadioGroupMetoda->SetItemIndex(2);
        d.ButtonOk->click();
    });
    EXPECT_FALSE(Control<platform::TChart>(f, "WykresOsY")->isHidden());
    head.clearReceived();
    configure(false, [&](TFOpcje& d) {
        d.RadioGroupMetoda->SetItemIndex(1);
        d.ButtonOk->click();
    });
    EXPECT_TRUE(Control<platform::TChart>(f, "WykresOsY")->isHidden());
    EXPECT_TRUE(pumpUntil([&] {
        const testsupport::Bytes sent = head.receivedCommands();
        return std::find(sent.begin(), sent.end(), uint8_t('e')) != sent.end();
    }));
}

// A straightness or flatness line on screen is drawn again in the length unit just chosen, and
// each chart that shows it names that unit; a flatness chart emptied for the next line stays
// empty.
TEST_F(OptionsWindowTest, LineOnScreenFollowsTheLengthUnitChosen) {
    start();
    TMainForm* f = form();
    f->resize(1100, 760);
    SetFlatnessLineChoice(*f, [](int) { return 2; });
    const struct {
        const char* what;
        const char* entry;
        bool nextLine;
        std::vector<std::pair<const char*, const char*>> charts;  // chart, its line's series
        int points;
    } cases[] = {
        {"straightness, 3 D", "BitBtnProstolinowosc", false, {{"wykres", "DoPrzodu"}, {"WykresOsY", "ProstoOsY"}}, 3},
        {"flatness line", "BitBtnMapaPlaskosci", false, {{"wykres", "DoPrzodu"}}, 3},
        {"flatness, next line chosen", "BitBtnMapaPlaskosci", true, {{"wykres", "DoPrzodu"}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f->Settings().LengthUnit = 0;
        f->Settings().StraightnessMethod = 2;
        Control<QPushButton>(f, c.entry)->click();
        if (f->Document().MeasurementMode == kModeFlatness) Control<QPushButton>(f, "ButtonMapaPlaskosciStart")->click();
        // A line at 0, 10 and 20 cm, drawn as a line file opened is.
        f->Document().StraightnessPoints.Clear();
        for (int j = 0; j < 3; ++j) {
            TPunktItem& it = f->Document().StraightnessPoints.Add();
            it.Dystans = 10.0 * j;
            it.Xa = j * j;
            it.Xr = -j;
        }
        f->PlotStraightnessPoints();
        if (c.nextLine) f->Commands().NastepnaOs1->trigger();

        configure(false, [&](TFOpcje& d) {
            d.rgUnit->SetItemIndex(1);
            d.ButtonOk->click();
        });
        ASSERT_EQ(f->Settings().LengthUnit, 1);
        for (const auto& [name, series] : c.charts) {
            SCOPED_TRACE(name);
            const auto* chart = Control<platform::TChart>(f, name);
            EXPECT_FALSE(chart->isHidden());
            EXPECT_EQ(ChartAxisTitle(chart, ChartAxis::Bottom), QString::fromUtf8("Odległość [ in ]"));
            const platform::TChartSeries* s = chart->SeriesByName(QString::fromLatin1(series));
            ASSERT_NE(s, nullptr);
            ASSERT_EQ(s->Count(), c.points);
            for (int j = 0; j < s->Count(); ++j) EXPECT_DOUBLE_EQ(s->XValue(j), 10.0 * j * 0.3937007874015748) << j;
        }
        Control<QPushButton>(f, "ButtonPozMainMenu")->click();
    }
}

TEST_F(OptionsWindowTest, AlignmentViewFollowsTheTwoAxisDetector) {
    const alignment::Target t = alignment::TargetFor(32767, 0, -32767, 16384, 11, 10);
    EXPECT_DOUBLE_EQ(t.blue.x, 100.0);
    EXPECT_DOUBLE_EQ(t.blue.y, 0.0);
    EXPECT_EQ(t.blue.color, alignment::kBlue);
    EXPECT_DOUBLE_EQ(t.red.x, 0.0);
    EXPECT_EQ(t.red.color, alignment::kRed);  // a level of exactly 10 is too little light
    EXPECT_EQ(alignment::TargetFor(0, 0, 0, 0, 10, 11).red.color, alignment::kLime);
    // The extreme words cannot overflow their sum.
    EXPECT_DOUBLE_EQ(alignment::TargetFor(INT32_MAX, 0, INT32_MAX, 0, 0, 0).red.x, 2.0 * INT32_MAX / 32767.0 * 100.0);

    startWithHead();
    TMainForm* f = form();
    head.startStreaming(FrameSpec::ready(4000).withXy({8192, -16384, 4096, 8192}, 40, 5),
                        std::chrono::milliseconds(10));
    Control<QPushButton>(f, "BitBtnWyswietlacz")->click();
    auto* box = Control<QCheckBox>(f, "CBJustowanie");
    EXPECT_FALSE(Control<QCheckBox>(f, "cbSystemXY")->isChecked());
    ASSERT_TRUE(pumpUntil([&] { return box->isEnabled(); }));
    // The head's XY blocks tick the two-axis system on the service panel.
    EXPECT_TRUE(pumpUntil([&] { return Control<QCheckBox>(f, "cbSystemXY")->isChecked(); }));
    EXPECT_TRUE(f->Settings().SystemXY);
    auto* view = Control<platform::TChart>(f, "chJustowanie");
    auto* photo = Control<QLabel>(f, "FotoPomiaru");
    EXPECT_FALSE(view->isVisibleTo(f));
    box->click();
    EXPECT_TRUE(view->isVisibleTo(f));
    EXPECT_FALSE(photo->isVisibleTo(f));
    auto* blue = view->SeriesByName("PointBlue");
    auto* red = view->SeriesByName("PointRed");
    auto* horRed = static_cast<platform::TChartShape*>(view->SeriesByName("HorRed"));
    ASSERT_TRUE(blue && red && horRed);
    const double s = 100.0 / 32767.0;
    ASSERT_TRUE(pumpUntil([&] { return std::abs(blue->XValue(0) - 8192 * s) < 1e-9; }));
    EXPECT_DOUBLE_EQ(blue->YValue(0), -16384 * s);
    EXPECT_DOUBLE_EQ(red->XValue(0), (8192 + 4096) * s);
    EXPECT_DOUBLE_EQ(red->YValue(0), (-16384 + 8192) * s);
    EXPECT_DOUBLE_EQ(horRed->Y0(), (-16384 + 8192) * s);
    EXPECT_DOUBLE_EQ(horRed->X0(), -100.0);
    EXPECT_EQ(blue->SeriesColor(), platform::colorFromWin(alignment::kBlue));
    EXPECT_EQ(red->SeriesColor(), platform::colorFromWin(alignment::kRed));  // level 5
    f->resize(1100, 900);
    f->show();
    QCoreApplication::processEvents();
    saveShot(f, "alignment_view.png");
    box->click();
    EXPECT_FALSE(view->isVisibleTo(f));
    EXPECT_TRUE(photo->isVisibleTo(f));
}

// The speed choice sets the port's speed (item "300" is the port component's second speed) and
// shows the speed the link was opened with.
TEST_F(OptionsWindowTest, SpeedChoiceSetsThePortsSpeed) {
    startWithHead();
    TMainForm* f = form();
    EXPECT_EQ(Control<TRadioGroup>(f, "BaudRateRG")->ItemIndex(), int(br57600) - 1);
    Control<TRadioGroup>(f, "BaudRateRG")->SetItemIndex(0);
    EXPECT_EQ(f->Link().Port().ComPortSpeed(), br300);
    Control<TRadioGroup>(f, "BaudRateRG")->SetItemIndex(11);
    EXPECT_EQ(f->Link().Port().ComPortSpeed(), br115200);
}

TEST_F(OptionsWindowTest, Screenshots) {
    if (screenshotDir().isEmpty()) GTEST_SKIP();
    start();
    configure(true, [&](TFOpcje& d) {
        d.show();
        for (int i = 0; i < d.PageControl1->count(); ++i) {
            d.PageControl1->setCurrentIndex(i);
            QCoreApplication::processEvents();
            saveShot(&d, QStringLiteral("window_opcje_%1.png").arg(d.PageControl1->widget(i)->objectName()));
        }
        d.ButtonAnuluj->click();
    });
}

}  // namespace
