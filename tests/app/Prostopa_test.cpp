/*
 * Checks the axis perpendicularity dialog TFProstopa: its captions and charts, loading one
 * straightness run per axis, the tilt shown for each run, and the angle between the axes computed
 * from both runs. Each run is written into a temporary folder with SavePointSeriesFile. The test
 * then picks it by clicking a load button or a chart, which makes the dialog ask the file dialog
 * and read the chosen file. Hooks that record every request replace the message and file dialogs.
 * Later choices of axis or statistic must refit from the points already held, without reading
 * files again.
 */
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/dialogs/PunktyPoz.h"
#include "app/dialogs/UProstopa.h"
#include "evaluation/MeasurementFiles.h"
#include "foundations/FR_Utils.h"
#include "foundations/LocaleTable.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/widgets/RadioGroup.h"
#include "platform/AppPaths.h"
#include "platform/widgets/Chart.h"
#include "platform/Registry.h"

namespace {

// The dialog replaces both %s with the run file extension; the load test expects the filter it
// hands on to read .dt4 in both places.
const QString kFilter = QString::fromUtf8("Pliki prostoliniowości (*%s)|*%s|Wszystkie pliki (*.*)|*.*");

// A run along 0..20 cm: Xa rises by `slope` µm/cm with a 0.7 µm bump at 10 cm, Xr falls by
// 2 µm/cm.
TPunkt run(double slope) {
    TPunkt p;
    for (double x : {0.0, 5.0, 10.0, 15.0, 20.0}) {
        TPunktItem& i = p.Add();
        i.Dystans = x;
        // With slope 1, Xa takes the values 0, 5, 10.7, 15 and 20, and Xr takes 0, -10, -20, -30
        // and -40. A rise of 1 µm per cm is 1e-4 rad, about 20.63 seconds of arc, which is the
        // tilt the tests expect.
        i.Xa = slope * x + (x == 10.0 ? 0.7 : 0.0);
        i.Xr = -2.0 * x;
    }
    return p;
}

class ProstopaTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::vector<MessageDlgRequest> messages;
    std::optional<QString> fileAnswer;
    std::vector<FileDialogSettings> dialogs;

    // A temporary program folder and settings file keep each test away from real ones. The Polish
    // locale gives every number shown a decimal comma, as the expected texts have.
    void SetUp() override {
        platform::setProgramDirectory(dir.path());  // no language files: the built-in texts
        platform::setAppRegistryFile(dir.filePath("settings.ini"));
        CloseLanguageFile();
        foundations::setSystemLocaleOverride(QLocale(QLocale::Polish, QLocale::Poland));
        // Every message is recorded and answered with OK, so no test blocks waiting for a user.
        setMessageDlgHook([this](const MessageDlgRequest& r) {
            messages.push_back(r);
            return int(mrOk);
        });
        // The dialog only opens files. Each request is recorded and answered with fileAnswer,
        // where an empty optional stands for a cancelled dialog.
        setFileDialogHook([this](const FileDialogSettings& s, bool save) {
            EXPECT_FALSE(save);
            dialogs.push_back(s);
            return fileAnswer;
        });
    }
    // The hooks and the locale override are removed, so later tests get the real dialogs and the
    // system locale.
    void TearDown() override {
        setMessageDlgHook({});
        setFileDialogHook({});
        foundations::setSystemLocaleOverride(std::nullopt);
        CloseLanguageFile();
        platform::setProgramDirectory(QString());
        platform::setAppRegistryFile(QTemporaryDir().filePath("unused.ini"));
    }

    // A straightness file as the program saves it.
    QString file(const char* name, const TPunkt& p) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        SavePointSeriesFile(path, TMeasurementHeader(), p);
        return path;
    }
    // Sets the answer the next file dialog will give, then clicks the centre of the widget, which
    // may be a load button or a chart.
    void load(TFProstopa&, QWidget* by, const QString& path) {
        fileAnswer = path;
        QTest::mouseClick(by, Qt::LeftButton, {}, by->rect().center());
    }
    // Copies a chart series into (x, y) pairs, so that a whole curve can be compared in one
    // expectation.
    static std::vector<QPointF> points(const platform::TChartSeries* s) {
        std::vector<QPointF> v;
        for (int i = 0; i < s->Count(); ++i) v.emplace_back(s->XValue(i), s->YValue(i));
        return v;
    }
};

}  // namespace

// Both choice groups start on their first item, and the result stays "-" until runs are loaded.
TEST_F(ProstopaTest, ComponentsAndCaptions) {
    TFProstopa f;
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Wyliczenie prostopadłości osi"));
    for (const char* n : {"rgOs", "RGStatystyka", "GBOs1", "BWczytaj1", "LPlik1", "Chart1", "KatNachyl1", "GBOs2",
                          "BWczytaj2", "LPlik2", "Chart2", "KatNachyl2", "GBWyniki", "LabelWynik", "BitBtnOk",
                          "BitBtnPomoc"})
        EXPECT_NE(f.findChild<QWidget*>(n), nullptr) << n;
    EXPECT_EQ(f.rgOs->title(), "Pomiar dla osi:");
    EXPECT_EQ(f.rgOs->Items(), QStringList({"Poziomej", "Pionowej"}));
    EXPECT_EQ(f.rgOs->ItemIndex(), 0);
    EXPECT_EQ(f.RGStatystyka->title(), "Rodzaj statystyki");
    EXPECT_EQ(f.RGStatystyka->Items(), QStringList({QString::fromUtf8("Metoda punktów końcowych"),
                                                    QString::fromUtf8("Metoda najmnieszych kwadratów")}));
    EXPECT_EQ(f.RGStatystyka->ItemIndex(), 0);
    EXPECT_EQ(f.GBOs1->title(), QString::fromUtf8("Oś nr1"));
    EXPECT_EQ(f.GBOs2->title(), QString::fromUtf8("Oś nr2"));
    EXPECT_EQ(f.BWczytaj2->text(), "&Wczytaj");
    EXPECT_EQ(f.Label1->text(), QString::fromUtf8("Kąt nachylenia:"));
    EXPECT_EQ(f.Label3->text(), QString::fromUtf8("Kąt między osiami wynosi:"));
    EXPECT_EQ(f.GBWyniki->title(), "Wyniki");
    EXPECT_EQ(f.LabelWynik->text(), "-");
    EXPECT_EQ(f.BitBtnPomoc->text(), "Pomo&c");
    // Both charts are plain, with no 3D, legend, title or zoom, which leaves mouse clicks free to
    // load a run.
    for (platform::TChart* c : {f.Chart1, f.Chart2}) {
        EXPECT_EQ(c->BottomAxis().Title(), QString::fromUtf8("Odległość [cm]"));
        EXPECT_FALSE(c->View3D());
        EXPECT_FALSE(c->Legend().visible);
        EXPECT_FALSE(c->Title().visible);
        EXPECT_FALSE(c->AllowZoom());
    }
    EXPECT_EQ(f.Series1->SeriesColor(), QColor(Qt::red));
    EXPECT_FALSE(f.Series2->Pointer().visible);
}

TEST_F(ProstopaTest, LoadsTwoRunsByButtonAndChartAndShowsTheFigures) {
    const QString x = file("x.dt4", run(1.0));
    const QString y = file("y.dt4", run(0.0));
    TFProstopa f;
    // StraightnessDir and StraightnessFilter become the initial folder and the filter of the file
    // dialog, as checked below.
    f.StraightnessDir = dir.path();
    f.StraightnessFilter = kFilter;
    f.resize(900, 560);
    f.show();

    load(f, f.BWczytaj1, x);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].Filter, QString::fromUtf8("Pliki prostoliniowości (*.dt4)|*.dt4|Wszystkie pliki (*.*)|*.*"));
    EXPECT_EQ(dialogs[0].FilterIndex, 1);
    EXPECT_EQ(dialogs[0].InitialDir, dir.path());
    EXPECT_EQ(f.LPlik1->text(), "x.dt4");
    // A slope of 1 µm/cm is 1e-4 rad, shown as 20,63 seconds with two decimals.
    EXPECT_EQ(f.KatNachyl1->text(), "20,63");
    // The end-point line removed: only the bump is left.
    EXPECT_EQ(points(f.Series1), (std::vector<QPointF>{{0, 0}, {5, 0}, {10, 0.7}, {15, 0}, {20, 0}}));
    EXPECT_EQ(f.LabelWynik->text(), "-");  // one run alone gives no result

    load(f, f.Chart2, y);  // a click on the chart loads its axis
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(f.LPlik1->text(), "x.dt4");
    EXPECT_EQ(f.LPlik2->text(), "y.dt4");
    // A flat run has zero tilt.
    EXPECT_EQ(f.KatNachyl2->text(), "0,00");
    EXPECT_EQ(f.Series2->Count(), 5);
    // The axes meet at 90° plus the difference of the two tilts, 324000 + 20,6 seconds, shown also
    // in degrees, minutes and seconds.
    EXPECT_EQ(f.LabelWynik->text(), QString::fromUtf8("324020,6 sek. = 90° 0' 20,6\""));
    EXPECT_TRUE(messages.empty());

    // When VKM30_SCREENSHOT_DIR is set, a picture of the filled dialog is saved there for a look
    // by eye.
    if (const QByteArray shot = qgetenv("VKM30_SCREENSHOT_DIR"); !shot.isEmpty())
        f.grab().save(QString::fromLocal8Bit(shot) + "/prostopa.png");

    // The choices refit both runs from the points held: no dialog, no file read.
    ASSERT_TRUE(QFile::remove(x) && QFile::remove(y));
    // Choosing the vertical axis fits the Xr column instead. A fall of 2 µm/cm gives -41,25
    // seconds for both runs, so the tilts cancel and the angle is exactly 90°.
    f.rgOs->button(1)->click();
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(f.KatNachyl1->text(), "-41,25");
    EXPECT_EQ(f.KatNachyl2->text(), "-41,25");
    EXPECT_EQ(f.LabelWynik->text(), QString::fromUtf8("324000,0 sek. = 90° 0' 0,0\""));
    f.rgOs->button(0)->click();
    // Least squares keeps the slope at 20,63 because the bump is symmetric, but it lifts the line
    // by 0.7 / 5 = 0.14 µm, so the residual at 10 cm is 0.7 - 0.14 = 0.56.
    f.RGStatystyka->button(1)->click();
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(f.KatNachyl1->text(), "20,63");  // the bump is symmetric: the same slope
    EXPECT_NEAR(f.Series1->YValue(2), 0.56, 1e-12);
}

TEST_F(ProstopaTest, DamagedFileOrCancelKeepsWhatIsShown) {
    TFProstopa f;
    f.StraightnessFilter = kFilter;
    load(f, f.BWczytaj1, file("x.dt4", run(1.0)));
    load(f, f.BWczytaj2, file("y.dt4", run(0.0)));
    const QString result = f.LabelWynik->text();

    const QString cut = file("cut.dt4", run(4.0));
    {
        QFile c(cut);
        ASSERT_TRUE(c.open(QIODevice::ReadWrite));
        // Cutting the file to its header plus 30 bytes leaves too little room for its points, so
        // reading it must fail.
        ASSERT_TRUE(c.resize(TMeasurementHeader::Size + 30));
    }
    // The failed load shows one error naming the file. It leaves the first axis's name, tilt and
    // curve, and the result, as they were.
    load(f, f.BWczytaj1, cut);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, TMsgDlgType::mtError);
    EXPECT_EQ(messages[0].text, QString::fromUtf8("Nie można otworzyć pliku ") + cut +
                                    QString::fromUtf8("\nPlik jest uszkodzony albo nie jest plikiem pomiarowym .dt4."));
    EXPECT_EQ(f.LPlik1->text(), "x.dt4");
    EXPECT_EQ(f.KatNachyl1->text(), "20,63");
    EXPECT_EQ(f.Series1->Count(), 5);
    EXPECT_EQ(f.LPlik2->text(), "y.dt4");
    EXPECT_EQ(f.LabelWynik->text(), result);

    // With no file chosen, the fourth dialog request changes nothing and shows no further message.
    fileAnswer.reset();  // the dialog cancelled
    QTest::mouseClick(f.BWczytaj2, Qt::LeftButton);
    EXPECT_EQ(dialogs.size(), 4u);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(f.LabelWynik->text(), result);
}

// A line needs two points at different distances. A single point gives a tilt of 0,00, and the
// result field names the short axis instead of giving an angle.
TEST_F(ProstopaTest, RunWithoutALineShowsZeroAndSaysWhy) {
    TFProstopa f;
    load(f, f.BWczytaj1, file("x.dt4", run(1.0)));
    TPunkt one;
    one.Add().Dystans = 3.0;
    load(f, f.BWczytaj2, file("one.dt4", one));
    EXPECT_EQ(f.LPlik2->text(), "one.dt4");
    EXPECT_EQ(f.KatNachyl2->text(), "0,00");
    EXPECT_EQ(f.LabelWynik->text(),
              QString::fromUtf8("Oś nr2: za mało punktów, by wyznaczyć linię (potrzeba dwóch w różnych odległościach)."));

    if (const QByteArray shot = qgetenv("VKM30_SCREENSHOT_DIR"); !shot.isEmpty()) {
        f.resize(900, 560);
        f.grab().save(QString::fromLocal8Bit(shot) + "/prostopa-fault.png");
    }

    // An empty run replaces the last one's curve instead of leaving it under the new name.
    load(f, f.BWczytaj1, file("empty.dt4", TPunkt()));
    // Loading an empty run clears the curve of the first axis.
    EXPECT_EQ(f.Series1->Count(), 0);
    EXPECT_EQ(f.KatNachyl1->text(), "0,00");
    EXPECT_TRUE(f.LabelWynik->text().startsWith(QString::fromUtf8("Oś nr1: za mało punktów")));
}

// The chart sits in a raised frame that sinks while the mouse is held and rises on release. Only
// the release opens the file dialog, as a button's click would.
TEST_F(ProstopaTest, ChartBehavesLikeAButton) {
    TFProstopa f;
    auto* bevel = qobject_cast<QFrame*>(f.Chart1->parentWidget());
    ASSERT_NE(bevel, nullptr);
    EXPECT_EQ(bevel->frameShadow(), QFrame::Raised);
    QTest::mousePress(f.Chart1, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(bevel->frameShadow(), QFrame::Sunken);
    EXPECT_TRUE(dialogs.empty());
    // fileAnswer was never set in this test, so the dialog answers as cancelled and no file name
    // appears.
    QTest::mouseRelease(f.Chart1, Qt::LeftButton, {}, QPoint(20, 20));  // no file chosen
    EXPECT_EQ(bevel->frameShadow(), QFrame::Raised);
    EXPECT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(f.LPlik1->text(), "");
}
