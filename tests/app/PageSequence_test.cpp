// Whatever page was visited before, a measurement page entered from the main menu shows what it
// shows on its first entry: its own controls only, the same menu commands, and a window that
// stays within a 1024 x 768 screen.
#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>

#include "HeadWindowFixture.h"
#include "instrument/OdczytSygnaluPomiarowego.h"
#include "instrument/UOdczyt.h"

namespace {

using testsupport::FrameSpec;

// A measurement page as the main menu opens it and its way back.
struct PageWay {
    const char* name;
    const char* entry;  // the main menu's button
    const char* back;   // the page's way back to the main menu
    int page;
    bool reads;         // the entry starts the head's reading
    bool imports;       // offers Plik > Import
};

const PageWay kPages[] = {
    {"LiveReadout", "BitBtnWyswietlacz", "Button1", 2, true, false},
    {"Positioning", "BitBtnpozycjonowanie", "ButtonPozMainMenu", 3, true, true},
    {"Velocity", "BitBtnpredkosc", "Button2", 4, true, false},
    {"Angular", "BitBtnPodzKatowe", "ButtonMainMenuPK", 5, true, false},
    {"Straightness", "BitBtnProstolinowosc", "ButtonPozMainMenu", 3, true, true},
    {"Flatness", "BitBtnMapaPlaskosci", "Button27", 8, false, true},
    {"Vibration", "BitBtnFFT", "FFTGMenu", 9, true, false},
};

void PrintTo(const PageWay& p, std::ostream* os) { *os << p.name; }

// What a page shows: its named controls that are visible, and the menu commands offered.
struct Shown {
    QStringList controls;
    QStringList commands;
    QSize window;
};

// The names in a and not in b, for a failure message.
std::string difference(const QStringList& a, const QStringList& b) {
    QStringList d;
    for (const QString& s : a)
        if (!b.contains(s)) d << s;
    return d.join(u' ').toStdString();
}

class PageSequenceTest : public HeadWindowTest, public ::testing::WithParamInterface<PageWay> {
protected:
    void SetUp() override {
        HeadWindowTest::SetUp();
        startWithHead();
        f = form();
        f->AdjustToScreen(1024, 768);
        f->resize(1024, 768);
        f->show();
        head.startStreaming(FrameSpec::ready(1000));
        f->ShowPage(MainPage::MenuGlowne);
        QCoreApplication::processEvents();
    }

    void enter(const PageWay& p) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(f->ShownPage(), MainPage::MenuGlowne);
        Control<QPushButton>(f, p.entry)->click();
        ASSERT_EQ(int(f->ShownPage()), p.page);
        if (p.reads) {
            ASSERT_TRUE(pumpUntil([&] { return f->Reading().Thread().Running() && !OdczytSygPomiarowego::Running(); }));
        }
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    void leave(const PageWay& p) {
        SCOPED_TRACE(p.name);
        Control<QPushButton>(f, p.back)->click();
        ASSERT_EQ(f->ShownPage(), MainPage::MenuGlowne);
        ASSERT_TRUE(pumpUntil([&] { return !f->Reading().Thread().Running(); }));
        QCoreApplication::processEvents();
    }
    Shown shown() const {
        Shown s;
        for (QWidget* w : f->findChildren<QWidget*>())
            if (!w->objectName().isEmpty() && w->isVisible()) s.controls << w->objectName();
        std::function<void(QMenu*, const QString&)> walk = [&](QMenu* m, const QString& path) {
            for (QAction* a : m->actions()) {
                if (a->isSeparator() || !a->isVisible() || a->objectName().isEmpty()) continue;
                s.commands << path + a->objectName();
                if (a->menu()) walk(a->menu(), path + a->objectName() + "/");
            }
        };
        for (QAction* top : f->menuBar()->actions()) {
            if (!top->isVisible()) continue;
            s.commands << top->objectName();
            if (top->menu()) walk(top->menu(), top->objectName() + "/");
        }
        s.controls.sort();
        s.commands.sort();
        s.window = f->size();
        return s;
    }

    TMainForm* f = nullptr;
};

// Page B entered after each page A (B itself included) shows what it showed on its first entry.
TEST_P(PageSequenceTest, APageShowsWhatItsFirstEntryShowedWhateverCameBefore) {
    const PageWay& b = GetParam();
    enter(b);
    const Shown first = shown();
    EXPECT_LE(first.window.width(), 1024);
    EXPECT_LE(first.window.height(), 768);
    leave(b);
    for (const PageWay& a : kPages) {
        SCOPED_TRACE(std::string("after ") + a.name);
        enter(a);
        leave(a);
        enter(b);
        const Shown again = shown();
        EXPECT_EQ(difference(again.controls, first.controls), "") << "shown, not shown on the first entry";
        EXPECT_EQ(difference(first.controls, again.controls), "") << "shown on the first entry, not now";
        EXPECT_EQ(difference(again.commands, first.commands), "") << "menu commands not offered first";
        EXPECT_EQ(difference(first.commands, again.commands), "") << "menu commands offered first, not now";
        EXPECT_EQ(again.commands.contains("Plik1/ImportDanych"), b.imports);
        EXPECT_LE(again.window.width(), 1024);
        EXPECT_LE(again.window.height(), 768);
        leave(b);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageSequenceTest, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
