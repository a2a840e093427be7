// The main menu page: the entries of the measurement types, the configuration, the end and the
// link state line.
#include "app/pages/MainMenuPage.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/pages/PageControls.h"
#include "foundations/MeasurementModes.h"

using namespace pagecontrols;

// The page is a child of owner, so it is deleted with it. The calls_ reference must stay valid for
// the page's whole life.
MainMenuPage::MainMenuPage(QObject* owner, MainMenuCalls& calls) : QObject(owner), calls_(calls) {}

// Must run before Connect, AdjustToScreen and ShowLinkState, since they use the control pointers,
// which are null until set here. Every control is parented to the returned page. Image1 is left
// empty for the caller to fill.
QWidget* MainMenuPage::Build() {
    MenuGlowne = named(new QWidget, "MenuGlowne");
    QWidget* page = MenuGlowne;
    auto* lay = new QVBoxLayout(page);
    lay->addStretch(1);
    LabNazwaSys = label(page, "LabNazwaSys", QStringLiteral("VKM 30"));
    // The Serif style hint lets Qt pick another serif face if Times New Roman is absent.
    // AdjustToScreen later replaces the 30 pt size.
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setPointSize(30);
    f.setBold(true);
    LabNazwaSys->setFont(f);
    LabNazwaSys->setAlignment(Qt::AlignCenter);
    lay->addWidget(LabNazwaSys);
    Image1 = label(page, "Image1", QString());
    Image1->setAlignment(Qt::AlignCenter);
    lay->addWidget(Image1);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(14);
    BitBtnWyswietlacz = button(page, "BitBtnWyswietlacz", QStringLiteral("&Wyświetlacz"));
    BitBtnpozycjonowanie = button(page, "BitBtnpozycjonowanie", QStringLiteral("&Pozycjonowanie"));
    BitBtnpredkosc = button(page, "BitBtnpredkosc", QStringLiteral("P&rędkość"));
    BitBtnPodzKatowe = button(page, "BitBtnPodzKatowe", QStringLiteral("Podziały &kątowe"));
    BitBtnProstolinowosc = button(page, "BitBtnProstolinowosc", QStringLiteral("Prost&oliniowość"));
    BitBtnMapaPlaskosci = button(page, "BitBtnMapaPlaskosci", QStringLiteral("&Mapa płaskości"));
    BitBtnFFT = button(page, "BitBtnFFT", QStringLiteral("&Analiza drgań (FFT)"));
    BitBtnKonfiguracja = button(page, "BitBtnKonfiguracja", QStringLiteral("Ko&nfiguracja"));
    BitBtnKoniec = button(page, "BitBtnKoniec", QStringLiteral("&Koniec"));
    // Top row: the readout; then the measurement types in two rows; the end button below.
    grid->addWidget(BitBtnWyswietlacz, 0, 2);
    grid->addWidget(BitBtnpozycjonowanie, 1, 1);
    grid->addWidget(BitBtnpredkosc, 1, 2);
    grid->addWidget(BitBtnPodzKatowe, 1, 3);
    grid->addWidget(BitBtnProstolinowosc, 2, 1);
    grid->addWidget(BitBtnMapaPlaskosci, 2, 2);
    grid->addWidget(BitBtnFFT, 2, 3);
    grid->addWidget(BitBtnKonfiguracja, 3, 2);
    grid->addWidget(BitBtnKoniec, 4, 2);
    // Each button's font grows by a quarter of its default, e.g. 8 pt to 10 pt. AdjustToScreen
    // later overrides these least sizes but never the font.
    for (QPushButton* b : {BitBtnWyswietlacz, BitBtnpozycjonowanie, BitBtnpredkosc, BitBtnPodzKatowe,
                           BitBtnProstolinowosc, BitBtnMapaPlaskosci, BitBtnFFT, BitBtnKonfiguracja, BitBtnKoniec}) {
        b->setMinimumSize(220, 52);
        QFont bf = b->font();
        bf.setPointSizeF(bf.pointSizeF() * 1.25);
        b->setFont(bf);
    }
    // Columns 0 and 4 stay empty and share the spare width equally, so the buttons in columns 1 to
    // 3 stay centred.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(4, 1);
    lay->addLayout(grid);
    // Spare height splits 1:2 between the stretch above the name and this one, so the block sits
    // above the page's middle.
    lay->addStretch(2);
    LabStanLacza = label(page, "LabStanLacza", QString());
    LabStanLacza->setAlignment(Qt::AlignCenter);
    lay->addWidget(LabStanLacza);
    // The state can change behind the page (a port unplugged, the card's program lost): it is
    // read again while the page shows.
    linkStateTimer_ = new QTimer(page);
    linkStateTimer_->setObjectName(QStringLiteral("LinkStateTimer"));
    linkStateTimer_->setInterval(500);
    return page;
}

void MainMenuPage::Connect() {
    connect(BitBtnWyswietlacz, &QPushButton::clicked, this, &MainMenuPage::BitBtnWyswietlaczClick);
    connect(BitBtnpozycjonowanie, &QPushButton::clicked, this, &MainMenuPage::BitBtnpozycjonowanieClick);
    connect(BitBtnpredkosc, &QPushButton::clicked, this, &MainMenuPage::BitBtnpredkoscClick);
    connect(BitBtnPodzKatowe, &QPushButton::clicked, this, &MainMenuPage::BitBtnPodzKatoweClick);
    connect(BitBtnProstolinowosc, &QPushButton::clicked, this, &MainMenuPage::BitBtnProstolinowoscClick);
    connect(BitBtnMapaPlaskosci, &QPushButton::clicked, this, &MainMenuPage::BitBtnMapaPlaskosciClick);
    connect(BitBtnFFT, &QPushButton::clicked, this, &MainMenuPage::BitBtnFFTClick);
    connect(BitBtnKonfiguracja, &QPushButton::clicked, this, &MainMenuPage::BitBtnKonfiguracjaClick);
    connect(BitBtnKoniec, &QPushButton::clicked, this, &MainMenuPage::BitBtnKoniecClick);
    // The notebook hides the pages it does not show, whether or not the window is on screen.
    connect(linkStateTimer_, &QTimer::timeout, this, [this] {
        if (MenuGlowne->isVisibleTo(MenuGlowne->window())) ShowLinkState();
    });
    linkStateTimer_->start();
}

// The handlers only forward to calls_, so a click and EnterType take the same path into the
// window.
void MainMenuPage::BitBtnWyswietlaczClick() { calls_.EnterReadout(); }
void MainMenuPage::BitBtnpozycjonowanieClick() { calls_.EnterPositioning(); }
void MainMenuPage::BitBtnpredkoscClick() { calls_.EnterVelocity(); }
void MainMenuPage::BitBtnPodzKatoweClick() { calls_.EnterAngular(); }
void MainMenuPage::BitBtnProstolinowoscClick() { calls_.EnterStraightness(); }
void MainMenuPage::BitBtnMapaPlaskosciClick() { calls_.EnterFlatness(); }
void MainMenuPage::BitBtnFFTClick() { calls_.EnterVibration(); }
void MainMenuPage::BitBtnKonfiguracjaClick() { calls_.OpenConfiguration(); }
void MainMenuPage::BitBtnKoniecClick() { calls_.DisconnectAndClose(); }

// The readout and configuration have no mode number, so they cannot be reached this way.
void MainMenuPage::EnterType(int mode) {
    switch (mode) {
        case kModePositioning: BitBtnpozycjonowanieClick(); break;
        case kModeVelocity: BitBtnpredkoscClick(); break;
        case kModeStraightness: BitBtnProstolinowoscClick(); break;
        case kModeFlatness: BitBtnMapaPlaskosciClick(); break;
        case kModeAngular: BitBtnPodzKatoweClick(); break;
        case kModeVibration: BitBtnFFTClick(); break;
        default: break;
    }
}

// Example: k = 1.5 gives buttons of at least 198 x 47 (31 x 1.5 = 46.5 rounds to 47) and a 27 pt
// name. k = 0.5 would give 9 pt, raised to the 12 pt floor.
void MainMenuPage::AdjustToScreen(double k) {
    // Laid out for 640 x 480: the buttons and the system name grow with the screen; the page's
    // layout keeps them centred on wide screens.
    for (QPushButton* b : {BitBtnWyswietlacz, BitBtnpozycjonowanie, BitBtnpredkosc, BitBtnPodzKatowe,
                           BitBtnProstolinowosc, BitBtnMapaPlaskosci, BitBtnFFT, BitBtnKonfiguracja, BitBtnKoniec})
        b->setMinimumSize(int(std::lround(132 * k)), int(std::lround(31 * k)));
    QFont f = LabNazwaSys->font();
    f.setPointSize(std::max(12, int(std::lround(18 * k))));
    LabNazwaSys->setFont(f);
}

void MainMenuPage::ShowLinkState() {
    // One snapshot feeds both the text and the colour, so they always agree. When there is no
    // fault, the colour comes from the page's palette, so a cleared fault turns the line back to
    // normal.
    const app::LinkStateInput in = calls_.LinkState();
    LabStanLacza->setText(app::LinkStateText(in));
    QPalette p = LabStanLacza->palette();
    p.setColor(QPalette::WindowText,
               app::LinkStateIsFault(in) ? QColor(Qt::red) : MenuGlowne->palette().color(QPalette::WindowText));
    LabStanLacza->setPalette(p);
}
