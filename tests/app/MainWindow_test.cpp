/*
 * Exercises the main window end to end. Each fixture test calls start(), then reads back widgets,
 * document fields, link state and registry values and compares them with fixed expectations. Tests
 * that depend on stored settings write registry values or program files before start(). Tests that
 * check persistence call app::EndProgram, read the registry back, and some call start() again to
 * see the values return. Dialog requests are collected in messages and counted with messageCount,
 * so how many there are and when they come during start-up can be checked. Two helpers build a
 * binary sensor table of little-endian 32-bit integers for the calibration-file tests.
 */
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <QRadioButton>
#include <QPushButton>
#include <QScrollBar>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableWidget>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "evaluation/MeasurementFilesDocument.h"
#include "MainWindowFixture.h"
#include "app/pages/VelocityPage.h"
#include "support/SimHead.h"
#include "support/ModalDialog.h"
#include "app/dialogs/CoRysowac.h"
#include "support/SimCard.h"
#include "app/dialogs/opcje.h"
#include "instrument/HeadLinkState.h"
#include "instrument/LinkPort.h"
#include "instrument/OdczytMeteo.h"
#include "support/InstrumentSinkDoubles.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "instrument/ComDrv32.h"
#include "instrument/MemoryFifo.h"
#include "instrument/SerialFrameParser.h"
#include "app/rules/UDataModule.h"
#include "app/dialogs/UPoczatek.h"
#include "app/dialogs/Unit_Komunikaty.h"
#include "foundations/widgets/Display.h"
#include "foundations/widgets/RadioGroup.h"
#include "foundations/ProgramMessages.h"
#include "platform/Registry.h"
#include "platform/Sync.h"

namespace {

// Writes v as four bytes, least significant first, by shifting the value right by 8*i bits.
// Casting to uint32_t first keeps the shift well defined for negative numbers. Example: -300 is
// 0xFFFFFED4 and comes out as D4 FE FF FF.
QByteArray le32(int32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((uint32_t(v) >> (8 * i)) & 0xFF);
    return b;
}
// Builds 120 values i*10-300, running from -300 at i=0 to 890 at i=119, in 480 bytes. The
// calibration tests expect the first value at CalibrationTable[0][0][0] and the last at [5][1][9].
// They also expect no calibration message when a file holds only this table.
QByteArray table() {
    QByteArray b;
    for (int i = 0; i < 120; ++i) b += le32(i * 10 - 300);
    return b;
}

}  // namespace

// Checks the state right after start(), before any finishStartup call: object names, document
// defaults, link events and the initial widget contents.
TEST_F(MainWindowTest, StartUpBuildsObjectsInOrderAndShowsStartPage) {
    start();
    TMainForm* f = form();
    EXPECT_EQ(f->objectName(), "MainForm");  // the language files' section
    EXPECT_EQ(f->LinkStatus().objectName(), "Komunikaty");  // made with the window
    EXPECT_EQ(f->MachineTable().objectName(), "TableMachines");  // the window's data module's
    EXPECT_EQ(QCoreApplication::applicationName(), "VKM30");
    EXPECT_EQ(app::ApplicationHelpFile(), "VKM30.HLP");
    // The splash form is gone once start-up has handed over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(qApp->findChildren<TPoczatekForm*>().isEmpty());
    // A parentless top-level splash is not a child of qApp, so the top-level widget list is
    // checked as well.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TPoczatekForm*>(w), nullptr);

    // ASSERT rather than EXPECT because the next lines index widget(0).
    ASSERT_EQ(Notebook(f)->count(), 11);
    EXPECT_EQ(int(f->ShownPage()), 0);
    EXPECT_EQ(Notebook(f)->widget(0)->objectName(), "Wstep");
    EXPECT_EQ(Control<QStackedWidget>(f, "NotebookButton")->count(), 5);  // running, review, results, end of run, two-axis review
    EXPECT_EQ(f->Document().FlatnessLines.Count(), 16);
    EXPECT_EQ(f->Document().PositioningCycles.Count(), 0);
    EXPECT_EQ(f->Document().FirstSheetNumber, 1);
    EXPECT_EQ(f->Document().SheetCount, 0);
    EXPECT_TRUE(f->Document().ProgramDir.endsWith('/'));
    // The ten precision digits are copied into a std::array so that they compare in one
    // expectation and print together on failure.
    EXPECT_EQ((std::array<uint8_t, 10>(f->Document().DisplayPrecision)), (std::array<uint8_t, 10>{6, 3, 5, 2, 7, 4, 5, 4, 0, 2}));

    // Serial link (the default): all six events exist, none set, and no thread may run.
    const instrument::LinkEvents& ev = f->Threads().Events();
    for (const platform::ManualResetEvent* e : {&ev.MeteoDataEvent, &ev.MeteoQuitEvent, &ev.ComCheckEvent,
                                                &ev.SampleEvent, &ev.ReadQuitEvent, &ev.ProgramLoadEvent})
        EXPECT_FALSE(e->isSet());
    // No card semaphore exists on the serial link. CardLinkMakesTheSemaphore shows it being made
    // once the card link is chosen.
    EXPECT_EQ(ev.CardSemaphore, nullptr);
    EXPECT_EQ(linkState().PendingReply, 3);
    // The wait-handle arrays point at the event objects held in the same LinkEvents, with the data
    // event at index 0 and the quit event at index 1.
    EXPECT_EQ(ev.ReadWaitHandles[0], &ev.SampleEvent);
    EXPECT_EQ(ev.ReadWaitHandles[1], &ev.ReadQuitEvent);
    EXPECT_EQ(ev.MeteoWaitHandles[0], &ev.MeteoDataEvent);
    EXPECT_EQ(ev.MeteoWaitHandles[1], &ev.MeteoQuitEvent);
    // All three stop flags are true because nothing is running yet.
    EXPECT_TRUE(session().ReadingStopped && f->Threads().Events().MeteoStopped && session().SignalMonitorStopped);
    // Every saved flag starts true, so nothing counts as unsaved in a fresh window.
    EXPECT_TRUE(f->Saved().DataSaved && f->Saved().VelocityDataSaved && f->Saved().FlatnessDataSaved && f->Saved().ExtraDataSaved && session().WaitingForLaser);
    EXPECT_DOUBLE_EQ(f->Reading().EnvironmentState().AirCorrection, 1.0);
    EXPECT_DOUBLE_EQ(f->Settings().ExpansionCoefficient, 1.17e-5);
    // Index 3 is the entry whose caption comes from stStal in the language test.
    EXPECT_EQ(Control<QComboBox>(f, "ComboBox1")->currentIndex(), 3);
    EXPECT_EQ(Control<QLabel>(f, "Label32")->text(), Msg("stBrakInterfejs"));
    EXPECT_EQ(Control<QStackedWidget>(f, "NotebookFlagi")->currentIndex(), 1);

    // Gauges take the registry bounds; the deviation grids their headings.
    for (QProgressBar* g : f->SignalGauges()) {
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->maximum(), 175);
        EXPECT_EQ(g->minimum(), 100);
    }
    EXPECT_EQ(Control<QTableWidget>(f, "GridOdchylka")->item(0, 0)->text(), "Punkt");
    EXPECT_EQ(Control<QTableWidget>(f, "GridOdchylka")->item(0, 2)->text(), "Xr");
    EXPECT_EQ(Control<QTableWidget>(f, "GridOdchylkaPK")->item(0, 1)->text(), "Dc");
    // The heading cell carries a pointer to the Numerpunktu1 command in Qt::UserRole, not just a
    // caption.
    EXPECT_EQ(Control<QTableWidget>(f, "GridOdchylka")->item(0, 1)->data(Qt::UserRole).value<QObject*>(), f->Commands().Numerpunktu1);
    // The label uses a comma as its decimal separator.
    EXPECT_EQ(Control<QLabel>(f, "LWolaston")->text(), "41,42");
}

// Every page, the service panel too, fits the smallest screen the program serves: the window's
// least size, with its menu and status bars, is within 1024 x 768 less a window frame.
TEST_F(MainWindowTest, EveryPageFitsA1024By768Screen) {
    // The window's least size leaves 40 pixels of height for a frame. Each page leaves 100 for the
    // frame plus the menu and status bars. The page index is streamed so that a failure names the
    // page.
    start();
    const QSize least = form()->minimumSizeHint();
    EXPECT_LE(least.width(), 1024);
    EXPECT_LE(least.height(), 768 - 40);
    for (int i = 0; i < Notebook(form())->count(); ++i) {
        const QSize page = Notebook(form())->widget(i)->minimumSizeHint();
        EXPECT_LE(page.width(), 1024) << i;
        EXPECT_LE(page.height(), 768 - 100) << i;
    }
}

TEST_F(MainWindowTest, CardLinkMakesTheSemaphore) {
    // Writing "0" to Transmision before start() selects the card link. The test expects this to
    // show as InterfaceMode 0.
    platform::appRegistry().writeString(QString(kSettingsKey) + "\\Service Parameter", "Transmision", "0");
    start();
    EXPECT_EQ(form()->Link().InterfaceMode, 0);
    EXPECT_NE(form()->Threads().Events().CardSemaphore, nullptr);
    EXPECT_EQ(Control<QLabel>(form(), "Label32")->text(), Msg("stBarkKarty"));
    EXPECT_EQ(Control<QStackedWidget>(form(), "NotebookFlagi")->currentIndex(), 0);
    EXPECT_EQ(Control<TRadioGroup>(form(), "PSTransmisja2")->ItemIndex(), 0);
    EXPECT_FALSE(Control<TRadioGroup>(form(), "ComPortUstawienia")->isEnabled());
    // Choosing the serial link switches the flags page and offers the port.
    Control<TRadioGroup>(form(), "PSTransmisja2")->SetItemIndex(1);
    EXPECT_EQ(form()->Link().InterfaceMode, 1);
    EXPECT_EQ(Control<QStackedWidget>(form(), "NotebookFlagi")->currentIndex(), 1);
    EXPECT_TRUE(Control<TRadioGroup>(form(), "ComPortUstawienia")->isEnabled());
}

// Walks MainMenuTagTable, checking for each entry its name lookup, Tag, UTF-8 caption, and either
// its place in the parent's submenu or hidden state if top-level.
TEST_F(MainWindowTest, EveryTaggedCommandIsPresentWithItsTag) {
    start();
    TMainForm* f = form();
    int tagged = 0;
    for (const MenuTagEntry& e : MainMenuTagTable()) {
        QAction* a = MenuCommand(*f, e.name);
        ASSERT_NE(a, nullptr) << e.name;
        EXPECT_EQ(TMainForm::TagOf(a), e.tag) << e.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(e.caption)) << e.name;
        // An empty parent string marks a top-level command.
        if (*e.parent) {
            EXPECT_EQ(MenuCommand(*f, e.parent)->menu()->actions().contains(a), true) << e.name;
        } else {
            EXPECT_FALSE(a->isVisible()) << e.name << ": top-level commands start hidden";
        }
        ++tagged;
    }
    // Every Tag from 1 to 44 but 17 has a command; 19 has two.
    std::vector<int> seen(45, 0);
    for (const MenuTagEntry& e : MainMenuTagTable()) ++seen[e.tag];
    for (int t = 1; t <= 44; ++t) EXPECT_EQ(seen[t], t == 17 ? 0 : t == 19 ? 2 : 1) << "Tag " << t;
    // The two service commands exist but carry tag 0, outside the counted range 1 to 44.
    for (const char* service : {"Opcje1", "Funkcje1"}) {
        ASSERT_NE(MenuCommand(*f, service), nullptr);
        EXPECT_EQ(TMainForm::TagOf(MenuCommand(*f, service)), 0);
    }
}

// ShowMenuItemsByTag and EnableMenuItemsByTag act on commands whose Tag is in the set, but only
// down to one submenu level below the bar.
TEST_F(MainWindowTest, ShowAndEnableByTagReachOneLevel) {
    start();
    TMainForm* f = form();
    auto visible = [f](const char* n) { return MenuCommand(*f, n)->isVisible(); };
    auto enabled = [f](const char* n) { return MenuCommand(*f, n)->isEnabled(); };

    // A set holding 11 shows the top-level "P&omiar" and nothing else.
    f->ShowMenuItemsByTag(TagSet({MenuTag::Pomiar1}), true);
    EXPECT_TRUE(visible("Pomiar1"));
    EXPECT_FALSE(visible("PomiarProstoliniowosc"));
    EXPECT_FALSE(visible("Plik1"));

    // Entering positioning: its shown and hidden sets.
    f->ShowMenuItemsByTag(TagSet({MenuTag::TabelaPomiarow, MenuTag::PunktyPozycjonowania1, MenuTag::Pomiar1, MenuTag::Edycja1, MenuTag::NoCommand17, MenuTag::ReczneZaliczeniePunktu, MenuTag::PointSource, MenuTag::StopPoKazdymCyklu1, MenuTag::Pomoc1, MenuTag::Plik1, MenuTag::MenuItemWidok, MenuTag::TabelaKompensacji1, MenuTag::MenuItemWartosczadana, MenuTag::MenuItemTabelkaOdchylek, MenuTag::WszyskieCykle1, MenuTag::KorekcjaWartosciZadanej}), true);
    f->ShowMenuItemsByTag(TagSet({MenuTag::Dlugoscpodstawki, MenuTag::PomiarProstoliniowosc, MenuTag::Prostopadlosc, MenuTag::UstawSilnik1, MenuTag::MenuItemKatCalkowity, MenuTag::MenuItemTabelkaOdchylekPK, MenuTag::ReczneZaliczeniePunktuPK, MenuTag::Widok3D1}), false);
    for (const char* n : {"Plik1", "Edycja1", "Pomiar1", "MenuItemWidok", "Pomoc1", "TabelaPomiarow",
                          "PunktyPozycjonowania1", "Puntyautomatycznie1", "PunktyZListy", "ReczneZaliczeniePunktu",
                          "TabelaKompensacji1", "KorekcjaWartosciZadanej"})
        EXPECT_TRUE(visible(n)) << n;
    for (const char* n : {"PomiarProstoliniowosc", "Dlugoscpodstawki", "Prostopadlosc", "UstawSilnik1",
                          "MenuItemKatCalkowity", "MenuItemTabelkaOdchylekPK", "ReczneZaliczeniePunktuPK", "Widok3D1"})
        EXPECT_FALSE(visible(n)) << n;

    // Leaving velocity: save, save as, print, preview and export off; the top level untouched.
    f->EnableMenuItemsByTag(TagSet({MenuTag::Zapisz1, MenuTag::Zapiszjako1, MenuTag::Drukuj1, MenuTag::Podgladwydruku1, MenuTag::Eksport1}), false);
    for (const char* n : {"Zapisz1", "Zapiszjako1", "Drukuj1", "Podgladwydruku1", "Eksport1"}) EXPECT_FALSE(enabled(n)) << n;
    EXPECT_TRUE(enabled("Otworz1"));
    // Passing top-level tags with false leaves those commands enabled. The enable routine does not
    // touch the bar's own commands.
    f->EnableMenuItemsByTag(TagSet({MenuTag::Plik1, MenuTag::Pomiar1}), false);
    EXPECT_TRUE(enabled("Plik1"));
    EXPECT_TRUE(enabled("Pomiar1"));
    f->EnableMenuItemsByTag(TagSet({MenuTag::Zapisz1, MenuTag::Zapiszjako1, MenuTag::Drukuj1, MenuTag::Podgladwydruku1, MenuTag::Eksport1}), true);
    EXPECT_TRUE(enabled("Zapisz1"));

    // The language submenu below Plik is one level deeper than the routines reach.
    QMenu* languages = f->Commands().Jezyk1;
    ASSERT_NE(languages, nullptr);
    // Gives every action in the language submenu a Tag property of 26. After hiding by the Plik1
    // tag they stay visible while Plik1 is hidden, which shows the routine does not descend into
    // that submenu.
    for (QAction* a : languages->actions()) a->setProperty("Tag", 26);
    f->ShowMenuItemsByTag(TagSet({MenuTag::Plik1}), false);
    for (QAction* a : languages->actions()) EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(visible("Plik1"));
}

TEST_F(MainWindowTest, LanguageChangeRebuildsCaptionsAndFilters) {
    // The language file is written before start(), but its texts take effect only when the EN1
    // command is triggered. Its [Strings] section replaces messages by key, and its [MainForm]
    // section sets captions by object name.
    writeProgramFile("Vkm30.EN",
                     "[Strings]\nstCap=Veldrasta EN\nStCapPoz=Positioning\nstPlikiPoz=Positioning files\n"
                     "stAllFiles=All files\nstMPK=End points\nstLewo=Left\nstAmplituda=Amplitude\nstStal=Steel\n"
                     "stPunkt=Point\nstRozdzielczosc=Resolution\nstWykresPred=Velocity chart\n"
                     "[MainForm]\nOtworz1.Caption=&Open\nBitBtnKoniec.Caption=&Exit\n");
    start();
    TMainForm* f = form();
    // Before the switch, the caption prefix and the mode name both come from built-in messages.
    EXPECT_EQ(f->Document().ModeCaptions[0], "Veldrasta - " + BuiltInMessage("StCapPoz"));
    // The filter holds %s twice for the file extension, with display text and pattern pairs
    // separated by |.
    EXPECT_EQ(f->Document().ModeFilters[0], "Pliki pozycjonowania (*%s)|*%s|Wszystkie pliki (*.*)|*.*");
    QAction* english = nullptr;
    for (QAction* a : f->Commands().Jezyk1->actions())
        if (a->objectName() == "EN1") english = a;
    ASSERT_NE(english, nullptr);
    english->trigger();

    EXPECT_EQ(f->Document().ModeCaptions[0], "Veldrasta EN - Positioning");
    EXPECT_EQ(f->Document().ModeFilters[0], "Positioning files (*%s)|*%s|All files (*.*)|*.*");
    // StCapPred is absent from the file. The built-in text stays while the prefix changes, so each
    // missing key falls back on its own.
    EXPECT_EQ(f->Document().ModeCaptions[1], "Veldrasta EN - " + BuiltInMessage("StCapPred"));
    EXPECT_EQ(f->Document().Names.StatisticsMethodNames.value(0), "End points");
    EXPECT_EQ(f->Document().Names.RotationDirectionNames.value(0), "Left");
    EXPECT_EQ(f->Document().Names.FftOutputNames.value(0), "Amplitude");
    EXPECT_EQ(Control<QComboBox>(f, "ComboBox1")->itemText(3), "Steel");
    EXPECT_EQ(f->Document().PointColumnCaption, "Point");
    EXPECT_EQ(Control<QTableWidget>(f, "GridOdchylka")->item(0, 0)->text(), "Point");
    // The button text is the stRozdzielczosc message followed by " 100 nm".
    EXPECT_EQ(Control<QPushButton>(f, "BRozdziel")->text(), "Resolution 100 nm");
    EXPECT_EQ(ChartTitle(Control<platform::TChart>(f, "WykresPredkosci")), "Velocity chart");
    EXPECT_EQ(f->Commands().Otworz1->text(), "&Open");
    EXPECT_EQ(Control<QPushButton>(f, "BitBtnKoniec")->text(), "&Exit");
}

TEST_F(MainWindowTest, MissingCalibrationFileWarnsAndTurnsSensorsOff) {
    // The message waits for the end of the start-up: it comes on the main menu, never over the
    // splash form or the start picture.
    bool splashUp = false;
    int pageAtMessage = -1;
    // For every message the hook records whether a splash form is visible and which page is shown.
    // It stores the request and answers mrOk as if the user had pressed OK.
    setMessageDlgHook([&](const MessageDlgRequest& r) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TPoczatekForm*>(w) && w->isVisible()) splashUp = true;
        if (form()) pageAtMessage = int(form()->ShownPage());
        messages.push_back(r);
        return int(mrOk);
    });
    // A zero-length file must be treated the same as a missing one.
    writeProgramFile("Kalibracja.dat", QByteArray());  // empty counts as damaged
    start();
    TMainForm* f = form();
    // After start() alone no calibration message has appeared yet. It comes only once
    // finishStartup succeeds, with the window on page 1.
    EXPECT_EQ(messageCount(Msg("stBrakKalibracji")), 0);
    ASSERT_TRUE(finishStartup());
    EXPECT_FALSE(splashUp);
    EXPECT_EQ(pageAtMessage, 1);
    ASSERT_EQ(messageCount(Msg("stBrakKalibracji")), 1);
    const MessageDlgRequest& m =
        *std::find_if(messages.begin(), messages.end(), [](auto& r) { return r.text == Msg("stBrakKalibracji"); });
    // The text begins with its fixed wording naming Kalibracja.dat, followed by a carriage return.
    EXPECT_TRUE(m.text.startsWith("Brak lub uszkodzony plik kalibracji stacji meteo - Kalibracja.dat\r"));
    EXPECT_EQ(m.type, TMsgDlgType::mtError);
    EXPECT_EQ(m.buttons, unsigned(mbOK));
    EXPECT_EQ(m.helpContext, 133);
    // All four sensor boxes end unchecked and disabled, so they cannot be ticked without
    // calibration.
    for (QCheckBox* b : {Control<QCheckBox>(f, "CBWilg"), Control<QCheckBox>(f, "CBCis"), Control<QCheckBox>(f, "CBTemp"), Control<QCheckBox>(f, "CBTMat")}) {
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    EXPECT_EQ(Control<QLabel>(f, "LNazwaLas")->text(), "Belgia");
    // The laser defaults still apply. The label shows the document value times 1e9, rounded to six
    // decimals with a comma: 632.9912526 becomes "632,991253".
    EXPECT_EQ(Control<QLabel>(f, "LLambda")->text(), "632,991253");
    EXPECT_DOUBLE_EQ(f->Document().Calibration.LaserWavelength, 6.329912526e-7);
}

TEST_F(MainWindowTest, SensorTableAloneGivesLaserDefaultsWithoutMessage) {
    writeProgramFile("Kalibracja.dat", table());
    start();
    TMainForm* f = form();
    // Values left over from an earlier reading: the file's defaults replace them.
    f->Document().Calibration.LaserWavelength = 1.0;
    f->Document().Calibration.LaserName = "old";
    f->Document().Calibration.OffsetX = 9;
    f->ReadLaserCalibration();
    EXPECT_EQ(messageCount(Msg("stBrakKalibracji")), 0);
    EXPECT_DOUBLE_EQ(f->Document().Calibration.LaserWavelength, 6.329912526e-7);
    EXPECT_EQ(f->Document().Calibration.LaserName, "Belgia");
    EXPECT_EQ(f->Document().Calibration.OffsetX, 0);
    EXPECT_EQ(f->Document().Calibration.OffsetY, 0);
    EXPECT_EQ(f->Document().Calibration.CalibrationTable[0][0][0], -300);
    // 119*10-300 is 890, the last of the 120 values written by table().
    EXPECT_EQ(f->Document().Calibration.CalibrationTable[5][1][9], 119 * 10 - 300);
    // With a readable table, every sensor box is enabled and ticked.
    for (QCheckBox* b : {Control<QCheckBox>(f, "CBWilg"), Control<QCheckBox>(f, "CBCis"), Control<QCheckBox>(f, "CBTemp"), Control<QCheckBox>(f, "CBTMat")}) {
        EXPECT_TRUE(b->isChecked());
        EXPECT_TRUE(b->isEnabled());
    }
    EXPECT_EQ(Control<QLabel>(f, "LNazwaLas")->text(), "Belgia");
}

TEST(MainWindowRules, AdjustToScreen) {
    struct Case {
        int w, h;
        double scale;
        bool centre;
    };
    // The cases fit scale = min(w/640, h/480), with centre set where the height ratio is the
    // smaller one. For example, 1280x720 gives min(2.0, 1.5) = 1.5 and is centred, while 1280x1024
    // gives min(2.0, 2.13) = 2.0 and is not.
    const Case cases[] = {
        {640, 480, 1.0, false},   {1024, 768, 1.6, false},  {800, 600, 1.25, false}, {1280, 1024, 2.0, false},
        {1280, 720, 1.5, true},   {1280, 800, 800.0 / 480, true}, {854, 480, 1.0, true},
    };
    for (const Case& c : cases) {
        const ScreenAdjustment a = AdjustToScreenRule(c.w, c.h);
        EXPECT_DOUBLE_EQ(a.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(a.centre, c.centre) << c.w << "x" << c.h;
    }
}

// A name found in the list gives its index. An unknown or empty name gives 0, the first entry. An
// empty list gives -1, meaning no selection.
TEST(MainWindowRules, MachineSelectionAfterFilling) {
    const QStringList names{"FUS 25", "DMU 50", "HAAS"};
    EXPECT_EQ(MachineComboIndex(names, "DMU 50"), 1);
    EXPECT_EQ(MachineComboIndex(names, "not in the table"), 0);
    EXPECT_EQ(MachineComboIndex(names, ""), 0);
    EXPECT_EQ(MachineComboIndex({}, "DMU 50"), -1);
}

TEST_F(MainWindowTest, VelocityUnitCaptionsAndDecimals) {
    start();
    TMainForm* f = form();
    const struct {
        uint8_t unit;
        const char* name;
        int decimals;
    } cases[] = {{0, "mm/s", 3}, {1, "m/s", 6}, {2, "m/min", 4}, {3, "mm/min", 1}, {4, "in/s", 4}, {5, "in/min", 2}};
    for (const auto& c : cases) {
        f->Settings().VelocityChartUnit = c.unit;
        // Called directly after changing the setting, because assigning VelocityChartUnit alone is
        // not expected to refresh the captions.
        f->Velocity().UpdateVelocityUnitCaptions();
        EXPECT_EQ(Control<QLabel>(f, "LabVelUnit1")->text(), QString(" ") + c.name);
        EXPECT_EQ(Control<QLabel>(f, "LabVelUnit2")->text(), QString("  ") + c.name);
        EXPECT_EQ(Control<TDisplay>(f, "DisplayPredkosc")->Precision(), c.decimals);
        EXPECT_EQ(Control<TDisplay>(f, "DispPredkoscSr")->Precision(), c.decimals);
        EXPECT_EQ(ChartAxisTitle(Control<platform::TChart>(f, "WykresPredkosci"), ChartAxis::Left),
                  Msg("stPredkosc") + " [" + c.name + "]");
    }
}

TEST_F(MainWindowTest, ServiceHintsFollowTheScrollBars) {
    start();
    TMainForm* f = form();
    // Moving a bar shows its own caption; the start-up refresh has the spaced form.
    EXPECT_EQ(Control<QLabel>(f, "PSLabel46")->text(), "Próg - Głowica wył./Wygrzewanie ( 20 ).");
    Control<QScrollBar>(f, "ScrollBar4")->setValue(17);
    Control<QScrollBar>(f, "ScrollBar5")->setValue(40);
    EXPECT_EQ(Control<QLabel>(f, "PSLabel46")->text(), "Próg - Głowica wył./Wygrzewanie (17).");
    // The bar value 40 appears as 0,40 (hundredths, with a comma).
    EXPECT_EQ(Control<QLabel>(f, "PSLabel57")->text(), "Odchylka nie większa niż 0,40 mm");
}

// A signal monitor sampling when the window closes: destruction tells it to stop and lets it
// end (its last hand-off to this thread included, no deadlock) before the events go.
TEST_F(MainWindowTest, DestructionEndsTheSignalMonitorBeforeFreeingEvents) {
    start();
    // This sampling double sleeps 2 ms and counts each sample. It reports the head as not ready.
    struct Sampling : testsupport::SignalSourceDouble {
        int SampleSignalLevel() override {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));  // one sampling period
            ++samples;
            return 0;
        }
        bool HeadReady() override { return false; }
        std::atomic<int> samples{0};
    };
    auto source = std::make_shared<Sampling>();
    session().WaitingForLaser = false;  // the samples change no page
    ASSERT_TRUE(form()->Threads().StartSignalMonitor(source, form()->ModeHost()));
    // Waiting for a first sample ensures the monitor is really running before the window is ended.
    ASSERT_TRUE(pumpUntil([&] { return source->samples.load() > 0; }));
    app::EndProgram(program);
    // After EndProgram the monitor has stopped and the program no longer holds a main form.
    EXPECT_FALSE(OdczytSygPomiarowego::Running());
    EXPECT_EQ(program.mainForm, nullptr);
}

TEST_F(MainWindowTest, SettingsReachTheControlsAndGoBackAtTheEnd) {
    auto& reg = platform::appRegistry();
    const QString options = QString(kSettingsKey) + "\\Options";
    // Stored values written before start(): head threshold 30, norm 2, hand control on and the
    // temperature sensor off. The calibration table keeps the other sensors enabled.
    reg.writeString(QString(kSettingsKey) + "\\Point Parameter", "Head On/Off", "30");
    reg.writeString(options, "Norm", "2");
    reg.writeString(options, "HandControl", "1");
    reg.writeString(options, "CBTemp", "0");
    writeProgramFile("Kalibracja.dat", table());
    start();
    TMainForm* f = form();
    EXPECT_EQ(Control<QScrollBar>(f, "ScrollBar4")->value(), 30);
    EXPECT_EQ(Control<QLabel>(f, "PSLabel46")->text(), "Próg - Głowica wył./Wygrzewanie ( 30 ).");
    EXPECT_EQ(Control<QComboBox>(f, "ComboBoxNorma")->currentIndex(), 2);
    // HandControl "1" shows as the checked ReczneZaliczeniePunktu command.
    EXPECT_TRUE(f->Commands().ReczneZaliczeniePunktu->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(f, "CBTemp")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(f, "CBWilg")->isChecked());
    EXPECT_EQ(Control<QPushButton>(f, "BRozdziel")->text(), Msg("stRozdzielczosc") + " 100 nm");

    // Changes made in the controls are written only by EndProgram. The unchanged Norm is written
    // back as it was.
    Control<QScrollBar>(f, "ScrollBar5")->setValue(77);
    Control<QCheckBox>(f, "CBWilg")->setChecked(false);
    app::EndProgram(program);
    EXPECT_EQ(reg.readString(QString(kSettingsKey) + "\\Point Parameter", "Max Error").value_or(""), "77");
    EXPECT_EQ(reg.readString(options, "CBWilg").value_or(""), "0");
    EXPECT_EQ(reg.readString(options, "Norm").value_or(""), "2");
}

// The stored switches of the plotted characteristics are the positioning chart's series at
// start, and what "Kreślone parametry" chose is what the end writes.
TEST_F(MainWindowTest, PlottedCharacteristicsAreTheStoredSwitches) {
    struct Switch {
        const char* value;
        const char* box;
        std::vector<const char*> series;
    };
    const Switch switches[] = {
        {"SredniaPrzod", "CBXa", {"SredniaWPrzod"}},
        {"SredniaTyl", "CBXr", {"SredniaWTyl"}},
        {"SredniaDwu", "CBXar", {"SredniaDwukier"}},
        {"SigmaPrzod", "CBSga", {"SredniaPp3Sigma", "SredniaPm3Sigma"}},
        {"SigmaTyl", "CBSgr", {"SredniaTp3Sigma", "SredniaTm3Sigma"}},
        {"SigmaDwu", "CBSgar", {"SredniaDp3Sigma", "SredniaDm3Sigma"}},
        {"PomPrzod", "CBPomiaryWPrzod", {"PomiaryWPrzod"}},
        {"PomTyl", "CBPomiaryWTyl", {"PomiaryWTyl"}},
        {"Luz", "CBLuzZwrotny", {"LuzZwrotny"}},
    };
    auto& reg = platform::appRegistry();
    const QString options = QString(kSettingsKey) + "\\Options";
    // Every other switch off, so that two switches taken for each other show.
    for (size_t i = 0; i < std::size(switches); ++i) reg.writeString(options, switches[i].value, i % 2 ? "1" : "0");
    // A series is active exactly when its switch's parity matches firstOn. With false, the odd
    // (stored "1") switches are on.
    auto expectChart = [&](bool firstOn) {
        const auto* chart = Control<platform::TChart>(form(), "wykres");
        for (size_t i = 0; i < std::size(switches); ++i)
            for (const char* name : switches[i].series) {
                const platform::TChartSeries* s = chart->SeriesByName(QString::fromLatin1(name));
                ASSERT_NE(s, nullptr) << name;
                EXPECT_EQ(s->Active(), (i % 2 == 0) == firstOn) << name;
            }
    };
    start();
    expectChart(false);

    // The inspector turns each one over in "Kreślone parametry".
    testsupport::whenModalShown<TFCoRysowac>([&](TFCoRysowac& d) {
        for (const Switch& s : switches) d.Box(s.box)->setChecked(!d.Box(s.box)->isChecked());
        d.BitBtn1->click();
    });
    form()->Commands().Parametry1->setEnabled(true);
    form()->Commands().Parametry1->trigger();
    expectChart(true);
    app::EndProgram(program);
    // After the flip, EndProgram stores the even switches as "1" and the odd ones as "0", the
    // reverse of what was written.
    for (size_t i = 0; i < std::size(switches); ++i)
        EXPECT_EQ(reg.readString(options, switches[i].value).value_or(""), i % 2 ? "0" : "1") << switches[i].value;

    // A second start() reads the flipped values, so the chart matches the dialog's choice.
    start();
    expectChart(true);
}

TEST_F(MainWindowTest, StoredSettingsOutOfRangeAreBroughtIntoRangeAndNamedOnceAtStart) {
    auto& reg = platform::appRegistry();
    const QString points = QString(kSettingsKey) + "\\Point Parameter";
    const QString options = QString(kSettingsKey) + "\\Options";
    // Extreme integers, a negative index, a text that is not a number, a huge double and two
    // unusable folders are all stored before start().
    reg.writeString(points, "Point number", "2147483647");
    reg.writeString(points, "Point numberPK", "-2147483648");
    reg.writeString(options, "FFTCzas", "-1");
    // Texts that cannot be read as numbers are said the same way.
    reg.writeString(points, "Error Window", "nan");
    reg.writeString(QString(kSettingsKey) + "\\StartPoint", "Start Point", "1e308");
    // A file named in-the-way means no folder can be created below it, so the stored positioning
    // folder is unusable.
    writeProgramFile("in-the-way", "a file, not a folder");
    const QString impossible = dir.filePath("in-the-way/Pozycjonowanie/");
    reg.writeString(QString(kSettingsKey) + "\\Directory", "Poz Dir", impossible);
    reg.writeString(QString(kSettingsKey) + "\\Directory", "Vel Dir", dir.filePath("unplugged/Predkosc/"));
    writeProgramFile("Kalibracja.dat", table());
    start();
    TMainForm* f = form();
    ASSERT_TRUE(finishStartup());
    EXPECT_EQ(f->Settings().PointNumber, 500);
    EXPECT_EQ(f->Settings().PointNumberPK, 2);
    EXPECT_EQ(f->Settings().FftSignalIndex, 0);
    EXPECT_EQ(f->Settings().ErrorWindow, 1000);
    EXPECT_EQ(f->Settings().StartPoint, 0.0);
    EXPECT_EQ(f->Settings().PositioningDir, f->Document().ProgramDir + "Pozycjonowanie/");
    // The replacement folder is created, not only named.
    EXPECT_TRUE(QFileInfo(f->Settings().PositioningDir).isDir());
    EXPECT_EQ(f->Settings().VelocityDir, dir.filePath("unplugged/Predkosc/"));  // only missing: kept

    // One message lists every replacement in this order, each as old → new. %1 and %2 are filled
    // with the unusable and replacement folders.
    const QString said = QString::fromUtf8(
        "Zapisane ustawienia poza zakresem zostały zastąpione:\n"
        "\"Point number\": 2147483647 → 500\n"
        "\"Error Window\": nan → 1000\n"
        "\"Point numberPK\": -2147483648 → 2\n"
        "\"FFTCzas\": -1 → 0\n"
        "\"Start Point\": 1e308 → 0\n"
        "\"Poz Dir\": %1 → %2").arg(impossible, f->Document().ProgramDir + "Pozycjonowanie/");
    auto settingsMessages = [&] {
        return std::count_if(messages.begin(), messages.end(),
                             [](const MessageDlgRequest& m) { return m.text.startsWith("Zapisane ustawienia"); });
    };
    EXPECT_EQ(messageCount(said), 1);
    EXPECT_EQ(settingsMessages(), 1);
    // Each message with this text is a warning.
    for (const MessageDlgRequest& m : messages)
        if (m.text == said) EXPECT_EQ(m.type, TMsgDlgType::mtWarning);

    // Reading the settings again from the service panel corrects without a word.
    reg.writeString(points, "Point number", "0");
    // Button19 reads the settings again. The stored 0 is corrected to 2 and the message count
    // stays at one.
    Control<QPushButton>(f, "Button19")->click();
    EXPECT_EQ(f->Settings().PointNumber, 2);
    EXPECT_EQ(settingsMessages(), 1);

    // What is kept at the end is in range.
    app::EndProgram(program);
    EXPECT_EQ(reg.readString(points, "Point numberPK").value_or(""), "2");
    EXPECT_EQ(reg.readString(options, "FFTCzas").value_or(""), "0");
}

// Without raw port rights the card's ports cannot be opened: the link state lines name the cause
// and the remedy, a message says it once, and commands take the interface-error path at once.
TEST_F(MainWindowTest, CardWithoutPortRightsSaysTheCauseAndTheRemedy) {
    start();
    ASSERT_TRUE(finishStartup());
    TMainForm* f = form();
    // The serial link chosen (the stored choice's default): the card's ports were not tried.
    EXPECT_EQ(f->Link().InterfaceMode, 1);
    EXPECT_TRUE(f->Link().CardPortsError().isEmpty());
    EXPECT_FALSE(f->Link().CardPortsMessageShown());
    messages.clear();
    // The error flag and message list are cleared so that only what follows counts.
    linkState().InterfaceError = false;
    f->Link().InterfaceMode = 0;
    // Configuring the card link with no card object leaves the ports unopened.
    f->Link().Configure(instrument::LinkKind::Card, nullptr);
    const QString cause = QStringLiteral("card ports 0x300-0x303: Operation not permitted");
    const QString text = app::CardPortsMissingText(cause);
    EXPECT_TRUE(text.contains(cause));
    EXPECT_TRUE(text.contains("CAP_SYS_RAWIO"));
    f->Link().ReportCardPortsMissing(cause);
    // The report reaches the message dialog through the event loop, hence pumpUntil. A second
    // identical report adds no second message.
    ASSERT_TRUE(pumpUntil([&] { return messageCount(text) == 1; }));
    f->Link().ReportCardPortsMissing(cause);
    QCoreApplication::processEvents();
    EXPECT_EQ(messageCount(text), 1);
    EXPECT_EQ(Control<QLabel>(f, "PSStatusBar1Panel0")->text(), text);
    EXPECT_EQ(Control<QLabel>(f, "LabStanLacza")->text(), text);
    // Sending a command byte while the ports are missing sets InterfaceError.
    form()->Link().HeadPort().SendCommandByte('R');
    EXPECT_TRUE(linkState().InterfaceError.load());
    // A card that is there again (a simulated one) clears the cause.
    testsupport::SimCard card;
    f->Link().Configure(instrument::LinkKind::Card, &card);
    EXPECT_TRUE(f->Link().CardPortsError().isEmpty());
    f->Link().ChooseInterface(1);  // the serial link again before the simulated card goes
}

// The service panel's setting controls act at once (the velocity flag, the environment thread's
// averaging, the two-axis choice of the configuration) and the stored ones come back after a
// restart.
TEST_F(MainWindowTest, ServicePanelSettingControlsActAndSurviveARestart) {
    start();
    TMainForm* f = form();
    auto* ignore = Control<QCheckBox>(f, "CheckBoxIgnorujZaDuzaPredkosc");
    auto* averaging = Control<TRadioGroup>(f, "RadioGroupUsrednianieMeteo");
    // Starting state: averaging index 0, and the big-error, two-axis and ignore boxes all
    // unticked.
    auto* bigError = Control<QCheckBox>(f, "CheckBox4");
    auto* systemXY = Control<QCheckBox>(f, "cbSystemXY");
    EXPECT_EQ(averaging->ItemIndex(), 0);
    EXPECT_FALSE(bigError->isChecked());
    EXPECT_FALSE(systemXY->isChecked());
    EXPECT_FALSE(ignore->isChecked());

    // "Velocity too high" counts until the box is ticked, whatever the flag byte holds then.
    linkState().HeadFlags = 0x01;
    EXPECT_TRUE(form()->Link().HeadPort().SerialFlagBit0());
    ignore->click();
    EXPECT_FALSE(form()->Link().HeadPort().SerialFlagBit0());
    linkState().HeadFlags = 0xFF;
    EXPECT_FALSE(form()->Link().HeadPort().SerialFlagBit0());
    ignore->click();
    EXPECT_TRUE(form()->Link().HeadPort().SerialFlagBit0());
    ignore->click();

    // The environment thread reads the averaging choice and the change threshold.
    averaging->button(1)->click();
    EXPECT_EQ(f->Settings().MeteoAveragingIndex, 1);
    EXPECT_FALSE(f->Reading().MeteoChoices().averagingOn.load());
    averaging->button(0)->click();
    EXPECT_TRUE(f->Reading().MeteoChoices().averagingOn.load());
    Control<QScrollBar>(f, "ScrollBar12")->setValue(33);
    EXPECT_EQ(f->Reading().MeteoChoices().changeThreshold.load(), 33);
    averaging->button(1)->click();

    // Positioning and straightness together are offered (and kept on OK) only with the
    // two-axis system.
    auto offeredTogether = [&] {
        bool offered = false;
        testsupport::whenModalShown<TFOpcje>([&](TFOpcje& d) {
            offered = d.cbPozycIProsto->isEnabled();
            d.cbPozycIProsto->setChecked(true);
            d.ButtonOk->click();
        });
        f->Options().BitBtnKonfiguracjaClick(true);
        return offered;
    };
    EXPECT_FALSE(offeredTogether());
    EXPECT_FALSE(f->Settings().PosAndStr);
    systemXY->click();
    EXPECT_TRUE(f->Settings().SystemXY);
    EXPECT_TRUE(offeredTogether());
    EXPECT_TRUE(f->Settings().PosAndStr);
    bigError->click();

    auto& reg = platform::appRegistry();
    const QString service = QString(kSettingsKey) + "\\Service Parameter";
    app::EndProgram(program);
    // The registry keys are used with their spelling as stored.
    EXPECT_EQ(reg.readString(service, "Avarge meteo").value_or(""), "1");
    EXPECT_EQ(reg.readString(service, "Big error warning").value_or(""), "1");
    EXPECT_EQ(reg.readString(service, "SystemXY").value_or(""), "1");
    EXPECT_EQ(reg.readString(service, "Avarge change <").value_or(""), "33");

    start();
    f = form();
    EXPECT_EQ(Control<TRadioGroup>(f, "RadioGroupUsrednianieMeteo")->ItemIndex(), 1);
    EXPECT_FALSE(f->Reading().MeteoChoices().averagingOn.load());
    EXPECT_TRUE(Control<QCheckBox>(f, "CheckBox4")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(f, "cbSystemXY")->isChecked());
    EXPECT_TRUE(f->Settings().PosAndStr);
    // Ignoring the velocity warning is not stored: a new run warns again.
    EXPECT_FALSE(Control<QCheckBox>(f, "CheckBoxIgnorujZaDuzaPredkosc")->isChecked());
    linkState().HeadFlags = 0x01;
    EXPECT_TRUE(form()->Link().HeadPort().SerialFlagBit0());
}

// The sensor boxes forced off by a missing calibration file are not stored as the user's choice.
TEST_F(MainWindowTest, MissingCalibrationDoesNotStoreTheSensorsAsOff) {
    start();
    // No calibration file is written here, so the sensor boxes start disabled.
    ASSERT_FALSE(Control<QCheckBox>(form(), "CBWilg")->isEnabled());
    // Reading the stored settings again ("Odczyt Konfiguracji") does not tick the uncalibrated
    // sensors back on.
    form()->StoredSettings().LoadStoredSettings();
    for (const char* name : {"CBWilg", "CBCis", "CBTemp", "CBTMat"})
        EXPECT_FALSE(Control<QCheckBox>(form(), name)->isChecked()) << name;
    app::EndProgram(program);
    const QString options = QString(kSettingsKey) + "\\Options";
    // The stored choices remain "1" after the end, although the boxes showed unticked.
    for (const char* name : {"CBWilg", "CBCis", "CBTemp", "CBTMat"})
        EXPECT_EQ(platform::appRegistry().readString(options, name).value_or(""), "1") << name;
}

TEST_F(MainWindowTest, SerialPortThatCannotOpenIsReportedAndTheWindowOpens) {
    start();
    TMainForm* f = form();
    // With no head attached, opening the serial port fails, but the window still shows page 0 and
    // holds the message back.
    EXPECT_EQ(int(f->ShownPage()), 0);
    EXPECT_EQ(messageCount(Msg("stNieMoznaOtworzyc")), 0);  // held back until the start-up ends
    ASSERT_TRUE(finishStartup());
    EXPECT_EQ(messageCount(Msg("stNieMoznaOtworzyc")), 1);
    EXPECT_FALSE(f->Link().SerialLinkOpen());
    // The connect button stays enabled after the failure, and the status panel shows error 004's
    // text.
    EXPECT_TRUE(Control<QPushButton>(f, "RSButton_Polacz")->isEnabled());
    EXPECT_EQ(Control<QLabel>(f, "PSStatusBar1Panel0")->text(),
              "Błąd nr 004. Niemożliwe połączenie. Sprawdź ustawienia portu!");
}

// On the serial link the window opens the port at start, sets the resolution, feeds what
// arrives to the frame parser and the queue, and sends 'R' when it goes.
TEST_F(MainWindowTest, SerialLinkWithAHead) {
    testsupport::SimHead head;
    ASSERT_TRUE(head.ok());
    head.attachAsCom(1);
    // The stored BaudRate choice written here must open the port at 57600, as checked below.
    platform::appRegistry().writeString(QString(kSettingsKey) + "\\Service Parameter", "BaudRate", "11");
    start();
    TMainForm* f = form();
    EXPECT_EQ(messageCount(Msg("stNieMoznaOtworzyc")), 0);
    ASSERT_TRUE(f->Link().SerialLinkOpen());
    EXPECT_EQ(Control<QLabel>(f, "PSStatusBar1Panel0")->text(), "Połączony");
    EXPECT_EQ(head.lineSpeed(), 57600);

    // While a reading runs the bytes are frames.
    session().ReadingStopped = false;
    linkState().ReceiveState = 1;
    head.sendFrame(testsupport::FrameSpec::ready(1234));
    // Polls the port up to 100 times, 10 ms apart (about one second), until the queue holds
    // something.
    for (int i = 0; i < 100 && f->Link().Fifo()->Empty(); ++i) {
        QThread::msleep(10);
        f->Link().Port().Poll();
    }
    ASSERT_FALSE(f->Link().Fifo()->Empty());
    EXPECT_EQ(int32_t(f->Link().Fifo()->Get()), 1234);
    // Queuing a value also sets SampleEvent for the reading thread.
    EXPECT_TRUE(f->Threads().Events().SampleEvent.isSet());

    // Clearing the head's received bytes first means the command checked after EndProgram is the
    // one sent while closing.
    head.clearReceived();
    app::EndProgram(program);
    ASSERT_TRUE(head.waitForCommands(1));
    EXPECT_EQ(head.receivedCommands().front(), 'R');
}
