// The main window on the smallest screen it serves: whatever page shows, the window stays within
// the screen and the environment panel beside the page is whole.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QStackedWidget>

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>

#include "MainWindowFixture.h"
#include "evaluation/MeasurementFiles.h"
#include "app/pages/AngularPage.h"
#include "app/runs/PositioningRun.h"
#include "foundations/widgets/HeadList.h"
#include "foundations/ProgramMessages.h"
#include "instrument/AirCorrection.h"
#include "platform/widgets/Chart.h"

namespace {

class ScreenFitTest : public MainWindowTest {};

TEST_F(ScreenFitTest, EveryPageKeepsTheEnvironmentPanelInsideA1024By768Window) {
    start();
    TMainForm* f = form();
    f->AdjustToScreen(1024, 768);
    f->resize(1024, 768);
    f->show();
    auto* meteo = Control<QFrame>(f, "PanelMeteo");
    QStackedWidget* pages = Notebook(f);
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QCoreApplication::processEvents();
        EXPECT_LE(f->width(), 1024) << "page " << i << " widens the window past the screen";
        EXPECT_LE(f->height(), 768) << "page " << i << " makes the window taller than the screen";
        if (!meteo->isVisible()) continue;
        const QRect r(meteo->mapTo(f, QPoint(0, 0)), meteo->size());
        EXPECT_LE(r.right(), f->width() - 1) << "page " << i;
        EXPECT_LE(r.bottom(), f->height() - 1) << "page " << i;
        EXPECT_GE(meteo->width(), meteo->minimumSizeHint().width()) << "page " << i;
    }
    pages->setCurrentIndex(0);
}

// The panel leaves the measurement page most of a 1024 x 768 window, and switching a quantity
// between the station's reading and its typed value puts the value in the same place, so the
// panel keeps its width.
TEST_F(ScreenFitTest, TheEnvironmentPanelIsNarrowAndKeepsItsWidthWhenABoxIsSwitched) {
    writeProgramFile("Kalibracja.dat", QByteArray(480, '\0'));  // the station's boxes enabled
    start();
    TMainForm* f = form();
    f->AdjustToScreen(1024, 768);
    f->resize(1024, 768);
    f->show();
    ASSERT_TRUE(finishStartup());  // its end opens the main menu
    f->ShowPage(MainPage(4));  // velocity
    QCoreApplication::processEvents();
    auto* meteo = Control<QFrame>(f, "PanelMeteo");
    ASSERT_TRUE(meteo->isVisible());
    EXPECT_LE(meteo->width(), f->width() / 4);
    const int width = meteo->width();
    // Each reading whole in every unit, at the top of its range.
    auto fits = [&](const char* name, const QString& text) {
        auto* l = Control<QLabel>(f, name);
        EXPECT_LE(l->fontMetrics().horizontalAdvance(text), l->contentsRect().width()) << name << " " << text.toStdString();
    };
    for (uint8_t unit : {0, 1}) fits("Label25", instrument::FormatTemperature(unit, 40.0));
    for (uint8_t unit : {0, 1, 2}) fits("Label24", instrument::FormatPressure(unit, 1040.0));
    const struct {
        const char* box;
        const char* reading;
        const char* entry;
    } rows[] = {{"CBTemp", "Label25", "SETempPow"},
                {"CBTMat", "Label19", "SETempMat"},
                {"CBWilg", "Label23", "SEWilgotnosc"},
                {"CBCis", "Label24", "seCisnienie"}};
    for (const auto& row : rows) {
        auto* box = Control<QCheckBox>(f, row.box);
        auto* reading = Control(f, row.reading);
        auto* entry = Control(f, row.entry);
        ASSERT_TRUE(box->isEnabled()) << row.box;
        ASSERT_TRUE(box->isChecked()) << row.box;
        EXPECT_TRUE(reading->isVisible()) << row.reading;
        EXPECT_FALSE(entry->isVisible()) << row.entry;
        const QRect shown(reading->mapTo(meteo, QPoint(0, 0)), reading->size());
        box->setChecked(false);
        QCoreApplication::processEvents();
        EXPECT_FALSE(reading->isVisible()) << row.reading;
        EXPECT_TRUE(entry->isVisible()) << row.entry;
        const QRect typed(entry->mapTo(meteo, QPoint(0, 0)), entry->size());
        EXPECT_EQ(typed.right(), shown.right()) << row.entry << " sits where the reading was";
        EXPECT_EQ(meteo->width(), width) << row.box;
        box->setChecked(true);
    }
    f->ShowPage(MainPage(0));
}

// A run of two cycles of eleven points, 100 mm apart, with figures of a few µm.
void FillRun(TCykl& cycles) {
    cycles.Clear();
    for (int c = 0; c < 2; ++c) {
        TPunkt& p = cycles.Add().Punkt;
        for (int k = 0; k < 11; ++k) {
            TPunktItem& it = p.Add();
            it.Dystans = 100.0 * k;
            it.Xa = k + 2.0 * c + 0.123;
            it.Xr = k - 3.25 + 2.0 * c;
        }
    }
}

class ScreenSizes : public MainWindowTest, public ::testing::WithParamInterface<QSize> {
protected:
    TMainForm* shown() {
        start();
        TMainForm* f = form();
        const QSize screen = GetParam();
        f->AdjustToScreen(screen.width(), screen.height());
        f->resize(screen);
        f->show();
        QCoreApplication::processEvents();
        return f;
    }
    // Saved as a PNG when VKM30_SCREENSHOTS names a folder.
    void shot(QWidget* w, const char* name) {
        const QString folder = qEnvironmentVariable("VKM30_SCREENSHOTS");
        if (folder.isEmpty()) return;
        w->grab().save(QStringLiteral("%1/%2_%3.png").arg(folder, QString::fromLatin1(name)).arg(GetParam().width()));
    }
};

// The results of every standard: each column of the list lies inside it, and each text is
// whole in its column.
TEST_P(ScreenSizes, EveryColumnOfTheResultsListShowsWhole) {
    TMainForm* f = shown();
    f->Document().MeasurementMode = 0;
    f->ShowPage(MainPage(3));
    FillRun(f->Document().PositioningCycles);
    auto* list = Control<THeaderListbox>(f, "ListboxWyniki");
    for (int standard = 0; standard < 6; ++standard) {
        SCOPED_TRACE(standard);
        Control<QComboBox>(f, "ComboBoxNorma")->setCurrentIndex(standard);
        ASSERT_TRUE(f->TypePages().ShowPositioningResults());
        QCoreApplication::processEvents();
        ASSERT_GT(list->Count(), 0);
        // The list itself within its panel, and its columns within the list.
        const QWidget* panel = list->parentWidget();
        EXPECT_TRUE(panel->rect().contains(list->geometry())) << "the list sticks out of its panel";
        const int viewport = list->listBox()->viewport()->width();
        EXPECT_LE(list->SectionLeft(2) + list->SectionWidth(2), viewport);
        const QFontMetrics fm(list->listBox()->font());
        for (int i = 0; i < list->Count(); ++i) {
            const QStringList fields = THeaderListbox::SplitRow(list->Item(i), u'*', 3);
            for (int c = 0; c < 3; ++c)
                EXPECT_LE(fm.horizontalAdvance(fields[c].trimmed()), list->SectionWidth(c) - 6)
                    << "row " << i << " column " << c << ": " << fields[c].toStdString();
        }
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(list->header()->fontMetrics().horizontalAdvance(list->Sections()[c].text), list->SectionWidth(c))
                << list->Sections()[c].text.toStdString();
    }
    shot(f, "results");
}

// The service panel whole: no scrolling, the ways out and the environment channels on screen,
// and a title of its own while it shows.
TEST_P(ScreenSizes, TheServicePanelFitsWithItsWaysOutAndItsTitle) {
    TMainForm* f = shown();
    const QString before = f->windowTitle();
    f->ServicePanel().EnterServicePanel();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Veldrasta - Panel serwisowy"));
    auto* scroll = Control<QScrollArea>(f, "ScrollPanelSerwisowy");
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    const QRect window = f->rect();
    for (const char* name : {"PSButtonKoniecTrybuSerwisowego", "PSButton31", "GroupBoxMeteoSerwis", "GroupBoxUstawienia",
                             "GroupBoxTransmisjaRS", "GroupBoxLadowanie", "NotebookFlagi"}) {
        QWidget* w = Control(f, name);
        ASSERT_TRUE(w->isVisible()) << name;
        EXPECT_TRUE(window.contains(QRect(w->mapTo(f, QPoint(0, 0)), w->size()))) << name << " off the window";
    }
    shot(f, "service");
    Control<QPushButton>(f, "PSButtonKoniecTrybuSerwisowego")->click();
    EXPECT_EQ(f->windowTitle(), before);
}

// Every control of the service panel shows without scrolling on a 1024 x 768 screen, in Polish
// and English: on each settings page, with the serial trace on, and with the card's long access
// advice in the status bar.
TEST_F(ScreenFitTest, EveryControlOfTheServicePanelShowsWithoutScrollingAt1024By768) {
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/Vkm30.EN", dir.filePath("Vkm30.EN")));
    start();
    TMainForm* f = form();
    f->AdjustToScreen(1024, 768);
    f->resize(1024, 768);
    f->show();
    f->ServicePanel().EnterServicePanel();
    auto* scroll = Control<QScrollArea>(f, "ScrollPanelSerwisowy");
    QWidget* panel = Control(f, "RamkaPanelSerwisowy");
    auto check = [&](const std::string& state) {
        SCOPED_TRACE(state);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(f->size(), QSize(1024, 768));
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        const QRect seen(scroll->viewport()->mapTo(f, QPoint(0, 0)), scroll->viewport()->size());
        int controls = 0;
        for (QWidget* w : panel->findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !w->isVisible()) continue;
            ++controls;
            const QRect r(w->mapTo(f, QPoint(0, 0)), w->size());
            EXPECT_TRUE(f->rect().contains(r)) << name.toStdString() << " off the window";
            if (scroll->widget()->isAncestorOf(w)) EXPECT_TRUE(seen.contains(r)) << name.toStdString() << " scrolled away";
        }
        EXPECT_GT(controls, 100);
        auto* status = Control<QLabel>(f, "PSStatusBar1Panel0");
        EXPECT_GE(status->height(), status->heightForWidth(status->width())) << "the status text is cut";
        const QString folder = qEnvironmentVariable("VKM30_SCREENSHOTS");
        if (!folder.isEmpty()) f->grab().save(QStringLiteral("%1/service_%2.png").arg(folder, QString::fromStdString(state)));
    };
    auto choose = [&](const char* item) {
        for (QAction* a : f->Commands().Jezyk1->actions())
            if (a->objectName() == QLatin1String(item)) a->trigger();
    };
    auto* trace = Control<QCheckBox>(f, "CheckBox3");
    for (const char* language : {"Dflt1", "EN1"}) {
        choose(language);
        for (bool on : {false, true}) {
            trace->setChecked(on);
            for (int page = 0; page < 3; ++page) {
                check(std::string(language) + (on ? "_trace_" : "_") + std::to_string(page));
                Control<QPushButton>(f, "Button22")->click();
            }
        }
        trace->setChecked(false);
    }
    // The card chosen where its ports cannot be reached: the status bar says how to reach them.
    Control<TRadioGroup>(f, "PSTransmisja2")->SetItemIndex(0);
    ASSERT_GT(Control<QLabel>(f, "PSStatusBar1Panel0")->text().size(), 150);
    check("EN1_card");
    choose("Dflt1");
    check("Dflt1_card");
}

// The table of a cycle: every column as wide as its heading and its widest value, the grid
// using the width of the page.
TEST_P(ScreenSizes, TheMeasurementTableShowsEveryHeadingAndValueWhole) {
    TMainForm* f = shown();
    Control<QPushButton>(f, "BitBtnpozycjonowanie")->click();
    FillRun(f->Document().PositioningCycles);
    (f->Document().PositioningCycles)[0].Punkt[10].Dystans = 12345.678;  // a long run's widest value
    f->PositioningControl().CurrentCycle() = 1;
    f->Commands().TabelaPomiarow->setEnabled(true);
    f->Commands().TabelaPomiarow->trigger();
    QCoreApplication::processEvents();
    auto* grid = Control<QTableWidget>(f, "CyklGrid");
    ASSERT_TRUE(grid->isVisible());
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(16);
    const QFontMetrics values(font);
    font.setBold(true);
    const QFontMetrics headings(font);
    int total = 0;
    for (int c = 0; c < 6; ++c) {
        const int w = grid->columnWidth(c);
        total += w;
        EXPECT_LE(headings.horizontalAdvance(grid->item(0, c)->text()), w) << c;
        for (int r = 1; r < grid->rowCount(); ++r) {
            const int text = values.horizontalAdvance(grid->item(r, c)->text());
            EXPECT_GE(w - text - w / 3, 0) << "row " << r << " column " << c << " " << grid->item(r, c)->text().toStdString();
        }
    }
    // (The shares are whole pixels: up to four of them may be left over.)
    EXPECT_LE(total, grid->viewport()->width());
    EXPECT_GE(total, grid->viewport()->width() - 4) << "the grid fills the page";
    EXPECT_FALSE(grid->horizontalScrollBar()->isVisible());
    shot(f, "table");
}

// The angular run's set-up prompt lies over the plot area, its text whole within it, not over
// the axes and the legend.
TEST_P(ScreenSizes, TheAngularSetUpPromptStaysOverThePlot) {
    TMainForm* f = shown();
    ASSERT_TRUE(finishStartup());  // its end opens the main menu
    Control<QPushButton>(f, "BitBtnPodzKatowe")->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(int(f->ShownPage()), 5);
    auto* chart = Control<platform::TChart>(f, "WykresPK");
    auto* info = Control<QLabel>(f, "LabelInfoPK");
    for (const QString& text : {Msg("stWUstawSilnik"), QStringLiteral("Initial setting of the reflector, then wait")}) {
        f->Angular().ShowAngularInfo(text);
        QCoreApplication::processEvents();
        ASSERT_TRUE(info->isVisible());
        const QRect plot = chart->LayoutFor(QRectF(chart->rect())).plotRect.toAlignedRect();
        EXPECT_GE(info->geometry().left(), plot.left() - 1) << text.toStdString();
        EXPECT_LE(info->geometry().right(), plot.right() + 1) << text.toStdString();
        // Whole: on one line when it fits, else broken into lines that the label is tall enough for.
        if (info->fontMetrics().horizontalAdvance(text) > info->width()) {
            EXPECT_TRUE(info->wordWrap());
            EXPECT_GE(info->height(), info->heightForWidth(info->width()));
        }
    }
    shot(f, "angular_prompt");
}

// The velocity and angular charts with their legends: the plot keeps most of the chart's width
// (a legend that would squeeze it goes below it), and every legend entry is drawn whole.
TEST_P(ScreenSizes, VelocityAndAngularPlotsKeepAUsableWidthBesideTheirLegends) {
    TMainForm* f = shown();
    TVelValue velocity;
    for (int i = 0; i < 200; ++i) velocity.Add().Value = 100.0 + 0.01 * i;
    SaveVelocityFile(dir.filePath("v.dt3"), TMeasurementHeader{}, velocity);
    TPunkt angles;
    for (int i = 0; i < 8; ++i) {
        TPunktItem& p = angles.Add();
        p.Dystans = 45.0 * i;
        p.Xa = 0.5 * i - 1.0;
        p.Xr = 0.25 * i;
    }
    SavePointSeriesFile(dir.filePath("a.dt6"), TMeasurementHeader{}, angles);
    const struct {
        int mode;
        const char* file;
        const char* chart;
    } pages[] = {{1, "v.dt3", "WykresPredkosci"}, {4, "a.dt6", "WykresPK"}};
    for (const auto& c : pages) {
        SCOPED_TRACE(c.chart);
        f->Files().OpenCommandLineFile(c.mode, dir.filePath(c.file));
        QCoreApplication::processEvents();
        auto* chart = Control<platform::TChart>(f, c.chart);
        ASSERT_TRUE(chart->isVisible());
        ASSERT_TRUE(chart->Legend().visible);
        const platform::TChartDrawContext layout = chart->LayoutFor(QRectF(chart->rect()));
        ASSERT_GT(layout.legendSize.width(), 0);
        EXPECT_GE(layout.plotRect.width(), 0.7 * chart->width()) << "plot " << layout.plotRect.width() << " of " << chart->width();
        EXPECT_LE(layout.legendSize.width(), chart->width());
        shot(f, c.chart);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenSizes, ::testing::Values(QSize(1024, 768), QSize(1920, 1080)),
                         [](const auto& info) { return std::to_string(info.param.width()); });

}  // namespace
