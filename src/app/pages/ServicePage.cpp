/*
 * Builds the service panel and relays its controls to a ServicePanelHost, which owns the link, the
 * ports, the threads and the settings. Build creates the widget tree: three columns of group boxes
 * in a scroll area, with a bottom row and a status bar below, and returns the outer frame. Connect
 * must follow Build, because it wires the menu actions to the timers that Build creates. The
 * handlers turn clicks into command bytes, port reads, thread starts and link-state flags on the
 * host. In return the host pushes values back through the Show*, list and progress methods.
 * Entered and LeaveServicePanel start and stop the blink timer, and ShowFlagBits stores the last
 * card status that the blink timer reads.
 */
#include "app/pages/ServicePage.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QScrollArea>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "app/pages/PageControls.h"
#include "app/runs/RunCommands.h"
#include "app/rules/ServicePanel.h"
#include "app/rules/Settings.h"
#include "foundations/widgets/Display.h"
#include "foundations/FR_Utils.h"
#include "foundations/NumberFormat.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/RadioGroup.h"
#include "foundations/SharedGlobals.h"
#include "instrument/ComDrv32.h"
#include "instrument/CommandLink.h"
#include "instrument/HeadLinkState.h"
#include "instrument/LinkPort.h"
#include "instrument/RawConversion.h"
#include "instrument/SerialFrameParser.h"

using namespace pagecontrols;

namespace {

// A packed colour keeps red in the low byte, green in the next and blue in the third. 0x0000FF
// gives pure red and 0xFF0000 pure blue. bgrOf is the inverse and drops alpha.
QColor colourOf(uint32_t bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }
uint32_t bgrOf(const QColor& c) { return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16; }

// Tolerates a null label. It changes only the WindowText role of a copy of the label's palette, so
// other roles stay as they were.
void setTextColour(QLabel* l, const QColor& c) {
    if (!l) return;
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// Unlike setTextColour, this does not check the label for null.
QColor windowText(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

// The key is looked up in the language. The Polish text, read as UTF-8, is the fallback.
QString textOf(const char* key, const char* polish) {
    return TranslateString(QString::fromLatin1(key), QString::fromUtf8(polish));
}

// The motor and clock buttons send their bytes through the panel's host.
class HostLink final : public ICommandLink {
public:
    // Only holds a reference to the host. Each click builds one on the stack and lets it go when
    // the handler returns, so it never outlives the call.
    explicit HostLink(ServicePanelHost& host) : host_(host) {}
    void SendCommandByte(uint8_t b) override { host_.SendCommand(b); }
    std::recursive_mutex& SendLock() override { return host_.SendLock(); }

private:
    ServicePanelHost& host_;
};

// The oldest lines are dropped from the top until at most maxLines remain, so the newest stay.
// takeItem hands ownership back, so each removed item must be deleted.
void addLimited(QListWidget* l, const QString& line, int maxLines) {
    l->addItem(line);
    while (l->count() > maxLines) delete l->takeItem(0);
}

}  // namespace

// Only stores the host. Every widget pointer stays unset until Build runs.
ServicePage::ServicePage(ServicePanelHost& host, QObject* parent) : QObject(parent), host_(host) {}

// Returns the outer frame, which the caller owns. page_ is the scrolled inner widget, and the
// blink code takes its normal text colour from it.
QWidget* ServicePage::Build() {
    // Makes a push button, connects its click to a member handler and returns it for placing in a
    // grid.
    auto cmd = [this](QWidget* parent, const char* name, const char* caption, void (ServicePage::*handler)()) {
        QPushButton* b = button(parent, name, QString::fromUtf8(caption));
        QObject::connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto* page = named(new QWidget, "PanelSerwisowy");
    page_ = page;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(6, 4, 6, 4);  // every pixel counts on a 1024 x 768 screen
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns, 1);

    // --- column 1: the laser, the link, the flag pages and the environment channels ---
    auto* c1 = new QVBoxLayout;
    c1->setSpacing(3);
    auto* laser = named(new QGroupBox(QStringLiteral("Laser"), page), "GroupBoxLaser");
    auto* ll = new QGridLayout(laser);
    ll->addWidget(label(laser, "LabNazwaLasOpis", QStringLiteral("Laser:")), 0, 0);
    LNazwaLas = label(laser, "LNazwaLas", QString());
    ll->addWidget(LNazwaLas, 0, 1);
    ll->addWidget(label(laser, "LabLambdaOpis", QStringLiteral("Długość fali [nm]:")), 1, 0);
    LLambda = label(laser, "LLambda", QString());
    ll->addWidget(LLambda, 1, 1);
    ll->addWidget(label(laser, "LabWolastonOpis", QStringLiteral("Wollaston:")), 2, 0);
    LWolaston = label(laser, "LWolaston", QString());
    ll->addWidget(LWolaston, 2, 1);
    c1->addWidget(laser);

    // The item index serves as three things: the interface number passed to the host, the flag
    // page shown (card first, serial second) and the switch for the port choice, which is enabled
    // only for index 1.
    PSTransmisja2 = named(
        new TRadioGroup(QStringLiteral("Transmisja"), {QStringLiteral("FIFO"), QStringLiteral("RS232")}, page),
        "PSTransmisja2");
    PSTransmisja2->SetColumns(2);
    c1->addWidget(PSTransmisja2);
    QStringList ports;
    // Ten ports, COM1 to COM10. Index 0 stands for COM1, and ChosenPort and ShowPort work in these
    // indexes.
    for (int i = 1; i <= 10; ++i) ports << QStringLiteral("COM%1").arg(i);
    ComPortUstawienia = named(new TRadioGroup(QStringLiteral("Port"), ports, page), "ComPortUstawienia");
    ComPortUstawienia->SetColumns(5);
    c1->addWidget(ComPortUstawienia);
    // Twelve speeds. Item i corresponds to speed number i + 1 in BaudRateRGClick and
    // ShowLinkSpeed.
    BaudRateRG = named(new TRadioGroup(QStringLiteral(" Speed b/s "),
                                         {QStringLiteral("300"), QStringLiteral("600"), QStringLiteral("1200"),
                                          QStringLiteral("2400"), QStringLiteral("4800"), QStringLiteral("9600"),
                                          QStringLiteral("14400"), QStringLiteral("19200"), QStringLiteral("38400"),
                                          QStringLiteral("56000"), QStringLiteral("57600"), QStringLiteral("115200")},
                                         page),
                         "BaudRateRG");
    BaudRateRG->SetColumns(4);
    c1->addWidget(BaudRateRG);
    auto* linkRow = new QHBoxLayout;
    RSButton_Polacz = button(page, "RSButton_Polacz", QStringLiteral("Połącz"));
    RSButton_Rozlacz = button(page, "RSButton_Rozlacz", QStringLiteral("Rozłącz"));
    // Starts disabled. ShowPortOpen later swaps the two buttons' enabled states as the port opens
    // or closes.
    RSButton_Rozlacz->setEnabled(false);
    linkRow->addWidget(RSButton_Polacz);
    linkRow->addWidget(RSButton_Rozlacz);
    c1->addLayout(linkRow);

    // The flag pages: name and value of each bit, bit 7 at the top as on the interface.
    NotebookFlagi = named(new QStackedWidget(page), "NotebookFlagi");
    // The title takes grid row 0 and each bit takes row 8 - bit, so bit 7 lands on row 1 and bit 0
    // on row 8. The arrays are indexed by bit number. Object names carry 30 - bit, so bit 7 is
    // suffixed 23 and bit 0 is suffixed 30. The title label is returned.
    auto flagPage = [&](const char* pageName, const char* titleName, const char* title, const char* valuePrefix,
                        const char* namePrefix, const std::array<service::FlagBit, 8>& bits,
                        std::array<QLabel*, 8>& values, std::array<QLabel*, 8>& names) {
        auto* box = named(new QGroupBox, pageName);
        auto* g = new QGridLayout(box);
        QLabel* t = label(box, titleName, QString::fromLatin1(title));
        QFont tf = t->font();
        tf.setBold(true);
        t->setFont(tf);
        // Only the starting colour. ShowFlagBits recolours the title through FlagTitleColour on
        // each read.
        setTextColour(t, colourOf(service::kBlue));
        g->addWidget(t, 0, 0, 1, 3);
        for (int bit = 7; bit >= 0; --bit) {
            const int row = 8 - bit;
            g->addWidget(new QLabel(QString::number(bit), box), row, 0);
            names[size_t(bit)] = label(box, (QByteArray(namePrefix) + QByteArray::number(30 - bit)).constData(),
                                       QString::fromLatin1(bits[size_t(bit)].name));
            values[size_t(bit)] = label(box, (QByteArray(valuePrefix) + QByteArray::number(30 - bit)).constData(),
                                        QStringLiteral("-"));
            // A fixed-width font keeps the values of the eight bits lined up as they change.
            QFont vf = values[size_t(bit)]->font();
            vf.setFamily(QStringLiteral("Courier New"));
            vf.setStyleHint(QFont::Monospace);
            values[size_t(bit)]->setFont(vf);
            g->addWidget(names[size_t(bit)], row, 1);
            g->addWidget(values[size_t(bit)], row, 2);
        }
        g->setColumnStretch(1, 1);
        NotebookFlagi->addWidget(box);
        return t;
    };
    // The order of the two calls decides the stack order: the card flags are page 0 and the serial
    // flags page 1. PSTransmisja2Click and ShowFlagPage rely on this order.
    Label1FIFO = flagPage("FlagiFifo", "Label1FIFO", "FLAGI FIFO", "PSLabel", "PSNazwa", service::CardFlagBits(),
                          cardValues_, cardNames_);
    Label1RS = flagPage("FlagiRS", "Label1RS", "FLAGI RS", "PSRSLabel", "PSRSNazwa", service::SerialFlagBits(),
                        serialValues_, serialNames_);
    c1->addWidget(NotebookFlagi);
    auto* flagButtons = new QGridLayout;
    auto* tOn = cmd(page, "PSButton1", "T ON", &ServicePage::PSButton1Click);
    auto* tOff = cmd(page, "PSButton2", "T OFF", &ServicePage::PSButton2Click);
    auto* flagOnce = cmd(page, "PSOdczytFLAG", "Odbior FLAG ON", &ServicePage::PSOdczytFLAGClick);
    flagButtons->addWidget(tOn, 0, 0);
    flagButtons->addWidget(tOff, 0, 1);
    flagButtons->addWidget(flagOnce, 0, 2);
    c1->addLayout(flagButtons);
    // Built here for its labels, but placed later at the top of the third column.
    auto* meteo = named(new QGroupBox(QStringLiteral("Meteo"), page), "GroupBoxMeteoSerwis");
    auto* mg = new QGridLayout(meteo);
    static const char* const channels[6] = {"Temp. powietrza", "Temp. materiału 1", "Temp. materiału 2",
                                            "Temp. materiału 3", "Wilgotność",        "Ciśnienie"};
    // Channel c fills slot c of the three label arrays and uses name c from the service label
    // tables. ShowMeteoChannel only accepts channels 0 to 5 for this reason.
    for (int c = 0; c < 6; ++c) {
        meteoNames_[size_t(c)] = label(meteo, service::MeteoNameLabels()[size_t(c)], QString::fromUtf8(channels[c]));
        meteoRaw_[size_t(c)] = label(meteo, service::MeteoRawLabels()[size_t(c)], QStringLiteral("0"));
        meteoValues_[size_t(c)] = label(meteo, service::MeteoValueLabels()[size_t(c)], QStringLiteral("--"));
        meteoRaw_[size_t(c)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        meteoValues_[size_t(c)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        meteoRaw_[size_t(c)]->setMinimumWidth(60);
        meteoValues_[size_t(c)]->setMinimumWidth(80);
        mg->addWidget(meteoNames_[size_t(c)], c, 0);
        mg->addWidget(meteoRaw_[size_t(c)], c, 1);
        mg->addWidget(meteoValues_[size_t(c)], c, 2);
    }
    mg->setColumnStretch(0, 1);

    c1->addStretch(1);
    columns->addLayout(c1, 1);

    // --- column 2: commands, card ports and tests, the reading, the loader ---
    auto* c2 = new QVBoxLayout;
    auto* commands = named(new QGroupBox(QStringLiteral("Komendy"), page), "GroupBoxKomendy");
    auto* cg = new QGridLayout(commands);
    // The range matches one byte, so PSButton3Click's cast to uint8_t never wraps.
    PSSpinEdit1 = named(new QSpinBox(commands), "PSSpinEdit1");
    PSSpinEdit1->setRange(0, 255);
    cg->addWidget(PSSpinEdit1, 0, 0);
    cg->addWidget(cmd(commands, "PSButton3", "Wyślij K0", &ServicePage::PSButton3Click), 0, 1);
    // n counts the table's buttons. Row 0 holds the spin box and the send button, so the table
    // fills two to a row from row 1, and RejOn takes the next free cell. With five buttons, n ends
    // at 5 and RejOn goes to row 3, column 1.
    int n = 0;
    for (const service::CommandButton& b : service::CommandButtons()) {
        QPushButton* w = button(commands, b.name, QString::fromUtf8(b.caption));
        // Each button captures its own command byte by value, so the loop variable is not needed
        // after it ends.
        QObject::connect(w, &QPushButton::clicked, this, [this, byte = b.command] { host_.SendCommand(byte); });
        cg->addWidget(w, 1 + n / 2, n % 2);
        ++n;
    }
    cg->addWidget(cmd(commands, "bRejOn", "RejOn", &ServicePage::bRejOnClick), 1 + n / 2, n % 2);
    c2->addWidget(commands);

    auto* card = named(new QGroupBox(QStringLiteral("Porty i testy"), page), "GroupBoxTesty");
    auto* kg = new QGridLayout(card);
    // Two a row, as the commands above: three would widen the column past a 1024 x 768 screen.
    kg->addWidget(cmd(card, "PSButton4", "Odbior FIFO", &ServicePage::PSButton4Click), 0, 0);
    kg->addWidget(cmd(card, "PSButton6", "Odbior K1", &ServicePage::PSButton6Click), 0, 1);
    kg->addWidget(cmd(card, "PSButton7", "Odbior K0", &ServicePage::PSButton7Click), 1, 0);
    kg->addWidget(cmd(card, "PSButton43", "Test Biosu", &ServicePage::PSButton43Click), 1, 1);
    kg->addWidget(cmd(card, "PSButton46", "Test Programu", &ServicePage::PSButton46Click), 2, 0);
    kg->addWidget(cmd(card, "ResetProgBiosu", "Reset Prog. Biosu", &ServicePage::ResetBiosuClick), 2, 1);
    c2->addWidget(card);

    auto* reading = named(new QGroupBox(QStringLiteral("Odczyt"), page), "GroupBoxOdczyt");
    auto* rg = new QGridLayout(reading);
    rg->addWidget(cmd(reading, "PSOdczytFifo_ON", "Odczyt ON", &ServicePage::PSOdczytFifo_ONClick), 0, 0);
    rg->addWidget(cmd(reading, "PSButton15", "Odczyt OFF", &ServicePage::PSButton15Click), 0, 1);
    rg->addWidget(cmd(reading, "PSButton33", "Kasowanie i Start", &ServicePage::PSKasowanieWyniku), 1, 0);
    rg->addWidget(cmd(reading, "PSButton38", "Odczyt Meteo", &ServicePage::OdczytMeteoClick), 1, 1);
    c2->addWidget(reading);
    // Built here but inserted later into the first column, just above its closing stretch.
    auto* xy = named(new QGroupBox(QStringLiteral("System XY"), page), "GroupBoxXY");
    auto* xg = new QGridLayout(xy);
    static const char* const xyNames[6] = {"DispX", "DispY", "DispDeltaX", "DispDeltaY", "DispPowX", "DispPowY"};
    static const char* const xyCaptions[6] = {"X", "Y", "dX", "dY", "Moc X", "Moc Y"};
    // Two values to a row, each a caption and its display. For i = 3 (DispDeltaY): row 1, caption
    // in column 2, display in column 3.
    for (int i = 0; i < 6; ++i) {
        auto* caption = new QLabel(QString::fromUtf8(xyCaptions[i]), xy);
        caption->setObjectName(QStringLiteral("Label") + QString::fromLatin1(xyNames[i]));  // for the language file
        xg->addWidget(caption, i / 2, (i % 2) * 2);
        xyDisplays_[size_t(i)] = display(xy, xyNames[i], 0, 11);
        xg->addWidget(xyDisplays_[size_t(i)], i / 2, (i % 2) * 2 + 1);
    }
    // The firmware reload with its progress and the head's texts.
    auto* loader = named(new QGroupBox(QStringLiteral("Program interfejsu"), page), "GroupBoxLadowanie");
    auto* lg = new QGridLayout(loader);
    lg->addWidget(cmd(loader, "PSButton23", "Load program", &ServicePage::LadowanieProgramuClick), 0, 0);
    // Shows the text "błąd" from ShowCommandError. SetCommandReadyColour colours its background.
    PSLabel13 = label(loader, "PSLabel13", QString());
    PSLabel13->setMinimumWidth(40);
    lg->addWidget(PSLabel13, 0, 1);
    PSProgressBar1 = named(new QProgressBar(loader), "PSProgressBar1");
    // Percent scale for SetProgress. Entered sets it back to 0 each visit.
    PSProgressBar1->setRange(0, 100);
    PSProgressBar1->setValue(0);
    lg->addWidget(PSProgressBar1, 1, 0, 1, 2);
    PSListBox2 = named(new QListWidget(loader), "PSListBox2");
    PSListBox2->setMinimumHeight(48);
    lg->addWidget(PSListBox2, 2, 0, 1, 2);
    c2->addWidget(loader, 1);


    columns->addLayout(c2, 1);


    // --- column 3: the settings pages, the counts and levels, the serial trace ---
    auto* c4 = new QVBoxLayout;
    c4->setSpacing(3);
    // Three pages, in the order added below: thresholds, then run settings, then motor and resets.
    // Button22Click cycles modulo 3, so it must follow the page count.
    NotebookUstawienia = named(new QStackedWidget(page), "NotebookUstawienia");
    auto* thresholds = new QWidget;
    auto* tl = new QGridLayout(thresholds);
    // 1 to 40, starting at 10. Its caption stays empty until the value changes or
    // ShowThresholdHints runs.
    ScrollBar4 = named(new QScrollBar(Qt::Horizontal, thresholds), "ScrollBar4");
    ScrollBar4->setRange(1, 40);
    ScrollBar4->setValue(10);
    PSLabel46 = label(thresholds, "PSLabel46", QString());
    // Hundredths of a millimetre, from 40 to 100. The starting 50 reads as 0.5 mm in
    // ScrollBar5Change.
    ScrollBar5 = named(new QScrollBar(Qt::Horizontal, thresholds), "ScrollBar5");
    ScrollBar5->setRange(40, 100);
    ScrollBar5->setValue(50);
    PSLabel57 = label(thresholds, "PSLabel57", QString());
    tl->addWidget(PSLabel46, 0, 0);
    tl->addWidget(ScrollBar4, 1, 0);
    tl->addWidget(PSLabel57, 2, 0);
    tl->addWidget(ScrollBar5, 3, 0);
    tl->setRowStretch(4, 1);
    QObject::connect(ScrollBar4, &QScrollBar::valueChanged, this, &ServicePage::ScrollBar4Change);
    QObject::connect(ScrollBar5, &QScrollBar::valueChanged, this, &ServicePage::ScrollBar5Change);
    NotebookUstawienia->addWidget(thresholds);

    // Page 1: movement detection, environment averaging and the signal gauge limits.
    auto* settings = new QWidget;
    auto* sg = new QGridLayout(settings);
    // A horizontal bar with range and position set before any handler is connected, so creating it
    // reports nothing to the host.
    auto bar = [](QWidget* parent, const char* name, int lo, int hi, int pos) {
        auto* b = named(new QScrollBar(Qt::Horizontal, parent), name);
        b->setRange(lo, hi);
        b->setValue(pos);
        return b;
    };
    PsLabel02 = label(settings, "PsLabel02", QString());
    ScrollBar13 = bar(settings, "ScrollBar13", 10, 200, 40);
    Label133 = label(settings, "Label133", QString());
    ScrollBar12 = bar(settings, "ScrollBar12", 0, 50, 20);
    Label131 = label(settings, "Label131", QString());
    // Both gauge-limit bars stay within 0 to 255, so their handlers' uint8_t casts keep the value.
    ScrollBar10 = bar(settings, "ScrollBar10", 0, 255, 126);
    Label132 = label(settings, "Label132", QString());
    ScrollBar11 = bar(settings, "ScrollBar11", 0, 125, 125);
    sg->addWidget(PsLabel02, 0, 0, 1, 3);
    sg->addWidget(ScrollBar13, 1, 0, 1, 3);
    sg->addWidget(Label133, 2, 0, 1, 3);
    sg->addWidget(ScrollBar12, 3, 0, 1, 3);
    RadioGroupUsrednianieMeteo = named(
        new TRadioGroup(QString::fromUtf8("Uśrednianie meteo"), {QStringLiteral("Tak"), QStringLiteral("Nie")}, settings),
        "RadioGroupUsrednianieMeteo");
    RadioGroupUsrednianieMeteo->SetColumns(2);
    RadioGroupUsrednianieMeteo->SetItemIndex(0);
    // Right below the averaging threshold it goes with.
    sg->addWidget(RadioGroupUsrednianieMeteo, 4, 0, 1, 3);
    // Each gauge limit on one row: its caption, its value and its bar.
    sg->addWidget(label(settings, "LabMaxLevel", QStringLiteral("Max level")), 5, 0);
    sg->addWidget(Label131, 5, 1);
    sg->addWidget(ScrollBar10, 5, 2);
    sg->addWidget(label(settings, "LabMinLevel", QStringLiteral("Min level")), 6, 0);
    sg->addWidget(Label132, 6, 1);
    sg->addWidget(ScrollBar11, 6, 2);
    sg->setColumnStretch(2, 1);
    // Wide enough for the widest value, "255", so the bars next to the labels do not shift as the
    // digits change.
    Label131->setMinimumWidth(QFontMetrics(Label131->font()).horizontalAdvance(QStringLiteral("255")));
    Label132->setMinimumWidth(Label131->minimumWidth());
    // The warnings and the head's two-axis detector (the first page has no room to spare on a
    // small screen).
    CheckBox4 = named(new QCheckBox(QString::fromUtf8("Ostrzeganie o zbyt dużej odchyłki"), settings), "CheckBox4");
    CheckBoxIgnorujZaDuzaPredkosc = named(
        new QCheckBox(QString::fromUtf8("Ignoruj zbyt dużą prędkość"), settings), "CheckBoxIgnorujZaDuzaPredkosc");
    cbSystemXY = named(new QCheckBox(QStringLiteral("System z pomiarem XY"), settings), "cbSystemXY");
    sg->addWidget(CheckBox4, 7, 0, 1, 3);
    sg->addWidget(CheckBoxIgnorujZaDuzaPredkosc, 8, 0, 1, 3);
    sg->addWidget(cbSystemXY, 9, 0, 1, 3);
    sg->setRowStretch(10, 1);
    NotebookUstawienia->addWidget(settings);

    // Page 2: the motor, the interface clock, the resets and the environment reading's end.
    auto* motorPage = new QWidget;
    auto* mp = new QVBoxLayout(motorPage);
    auto* motor = named(new QGroupBox(QStringLiteral("Silnik"), motorPage), "GroupBoxSilnik");
    auto* clock = named(new QGroupBox(QStringLiteral("Zegar"), motorPage), "GroupBoxZegar");
    auto* motorGrid = new QGridLayout(motor);
    auto* clockRow = new QHBoxLayout(clock);
    int motorButtons = 0;
    // Any button whose name begins with "Button3" goes to the clock box. The others fill the motor
    // grid two to a row.
    for (const runcontrol::ServiceButton& c : runcontrol::ServiceCommandButtons()) {
        QPushButton* b = button(motor, c.name, QString::fromUtf8(c.caption));
        QObject::connect(b, &QPushButton::clicked, this, [this, name = QString::fromLatin1(c.name)] {
            // The button's name picks the action in PressServiceButton, which sends through a link
            // that lasts only for this click.
            HostLink link(host_);
            runcontrol::PressServiceButton(name, link);
        });
        if (QByteArray(c.name).startsWith("Button3")) {
            // Reparented to the clock box before being added to that box's layout.
            b->setParent(clock);
            clockRow->addWidget(b);
        } else {
            motorGrid->addWidget(b, motorButtons / 2, motorButtons % 2);
            ++motorButtons;
        }
    }
    mp->addWidget(motor);
    mp->addWidget(clock);
    ResetSprzetowy = button(motorPage, "ResetSprzetowy", QStringLiteral("Reset Sprzętowy RS"));
    ResetProgramu = button(motorPage, "ResetProgramu", QStringLiteral("Reset Programu"));
    PSButton39 = button(motorPage, "PSButton39", QStringLiteral("Koniec Od. M"));
    for (QPushButton* b : {ResetSprzetowy, ResetProgramu, PSButton39}) mp->addWidget(b);
    mp->addStretch(1);
    NotebookUstawienia->addWidget(motorPage);

    auto* settingsBox = named(new QGroupBox(QStringLiteral("Ustawienia"), page), "GroupBoxUstawienia");
    auto* sb = new QVBoxLayout(settingsBox);
    sb->addWidget(NotebookUstawienia, 1);
    auto* pageButtons = new QHBoxLayout;
    Button18 = button(settingsBox, "Button18", QStringLiteral("Zapis Konfiguracji"));
    Button19 = button(settingsBox, "Button19", QStringLiteral("Odczyt Konfiguracji"));
    Button22 = button(settingsBox, "Button22", QStringLiteral("Następna strona..."));
    pageButtons->addWidget(Button18);
    pageButtons->addWidget(Button19);
    sb->addLayout(pageButtons);
    // On a row of its own, so that the column is no wider than a 1024 x 768 screen allows.
    auto* nextPage = new QHBoxLayout;
    nextPage->addStretch(1);
    nextPage->addWidget(Button22);
    sb->addLayout(nextPage);
    c4->addWidget(settingsBox, 2);
    // The settings take the height of the page shown, not of their tallest page.
    auto fitShownPage = [stack = NotebookUstawienia](int shown) {
        // Hidden pages get an Ignored vertical policy, so their size hints do not count and the
        // stack takes only the height of the page shown.
        for (int i = 0; i < stack->count(); ++i)
            stack->widget(i)->setSizePolicy(QSizePolicy::Preferred, i == shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
        stack->updateGeometry();
    };
    // The page is the connection's context, so the lambda is dropped together with the page.
    QObject::connect(NotebookUstawienia, &QStackedWidget::currentChanged, page, fitShownPage);
    // currentChanged does not fire for the page shown at the start, so the policies are set once
    // here.
    fitShownPage(NotebookUstawienia->currentIndex());

    auto* lists = new QHBoxLayout;
    // Each list sits in its own box in the same row. The caller fills it through AddCountLine or
    // AddSignalLine.
    auto listBox = [&](const char* boxName, const char* caption, const char* name) {
        auto* box = named(new QGroupBox(QString::fromUtf8(caption), page), boxName);
        auto* l = new QVBoxLayout(box);
        auto* list = named(new QListWidget(box), name);
        list->setMinimumHeight(40);  // they grow with the room the column has
        l->addWidget(list);
        lists->addWidget(box);
        return list;
    };
    PSListBox1 = listBox("GroupBoxZliczenia", "Zliczenia", "PSListBox1");
    PSListBox3 = listBox("GroupBoxPoziom", "Poziom sygnału", "PSListBox3");
    c4->addLayout(lists, 2);

    auto* trace = named(new QGroupBox(QStringLiteral("Transmisja RS"), page), "GroupBoxTransmisjaRS");
    auto* tr4 = new QVBoxLayout(trace);
    // Checking the box shows the trace list and its clearing button. TraceOn reports the box's
    // state to the host.
    CheckBox3 = named(new QCheckBox(QStringLiteral("Odczyt wartości"), trace), "CheckBox3");
    RSListBox = named(new QListWidget(trace), "RSListBox");
    RSListBox->setMinimumHeight(40);  // it grows with the room the column has
    RSButton19 = button(trace, "RSButton19", QStringLiteral("Kasowanie"));
    // Hidden to match the box, which starts unchecked.
    RSListBox->hide();
    RSButton19->hide();
    // The clearing button beside the switch, so that the trace costs the column one row less.
    auto* traceRow = new QHBoxLayout;
    traceRow->addWidget(CheckBox3);
    traceRow->addStretch(1);
    traceRow->addWidget(RSButton19);
    tr4->addLayout(traceRow);
    // The high stretch factor gives the list most of the height the box gets, ahead of the
    // trailing stretch.
    tr4->addWidget(RSListBox, 20);
    tr4->addStretch(1);
    c4->addWidget(trace, 2);
    // The environment channels at the top of the column, beside the link and the flags; the
    // two-axis values below the flags, where the first column has room (the settings pages
    // need the height of this one).
    c4->insertWidget(0, meteo);
    // count() - 1 is the stretch added at the end of column 1, so the box goes just above it.
    c1->insertWidget(c1->count() - 1, xy);
    columns->addLayout(c4, 1);
    QObject::connect(CheckBox3, &QCheckBox::toggled, this, [this](bool on) {
        RSListBox->setVisible(on);
        RSButton19->setVisible(on);
    });
    // Clears only the trace list, without going through the page.
    QObject::connect(RSButton19, &QPushButton::clicked, RSListBox, &QListWidget::clear);

    // --- bottom: the ways out, the calibration form and the status bar, below the scrolled
    // part so that they always show ---
    auto* frame = named(new QWidget, "RamkaPanelSerwisowy");
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(9, 0, 9, 0);
    bottom->addWidget(cmd(frame, "Button3", "Kalibracja", &ServicePage::kalibracja1Click));
    // The program folder on the bottom row, where a long path has the room of a line.
    Label127 = label(frame, "Label127", QString());
    // An Ignored horizontal policy lets a long folder path be cut off instead of widening the row.
    Label127->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bottom->addWidget(Label127, 1);
    bottom->addWidget(cmd(frame, "PSButtonKoniecTrybuSerwisowego", "Koniec Trybu Serwisowego", &ServicePage::PSButtonKoniecTrybuSerwisowegoClick));
    bottom->addWidget(cmd(frame, "PSButton31", "Koniec", &ServicePage::PSButton31Click));
    PSStatusBar1 = panelStatusBar(frame, "PSStatusBar1", 1);
    // A long message (the card's access advice) breaks into lines rather than widening the
    // window past the screen.
    if (QLabel* l = PSStatusBar1->Panel(0)) {
        l->setWordWrap(true);
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // These handlers are connected after every control got its starting value, so building the
    // panel reports nothing to the host.
    QObject::connect(PSTransmisja2, &TRadioGroup::changed, this, &ServicePage::PSTransmisja2Click);
    QObject::connect(CheckBoxIgnorujZaDuzaPredkosc, &QCheckBox::toggled, this,
                     &ServicePage::CheckBoxIgnorujZaDuzaPredkoscClick);
    QObject::connect(RadioGroupUsrednianieMeteo, &TRadioGroup::changed, this,
                     &ServicePage::RadioGroupUsrednianieMeteoClick);
    QObject::connect(CheckBox4, &QCheckBox::toggled, this, &ServicePage::CheckBox4Click);
    QObject::connect(cbSystemXY, &QCheckBox::toggled, this, &ServicePage::cbSystemXYClick);
    QObject::connect(BaudRateRG, &TRadioGroup::changed, this, &ServicePage::BaudRateRGClick);
    QObject::connect(RSButton_Polacz, &QPushButton::clicked, this, &ServicePage::RSButton_PolaczClick);
    QObject::connect(RSButton_Rozlacz, &QPushButton::clicked, this, &ServicePage::RSButton_RozlaczClick);
    QObject::connect(ScrollBar13, &QScrollBar::valueChanged, this, &ServicePage::ScrollBar13Change);
    QObject::connect(ScrollBar12, &QScrollBar::valueChanged, this, &ServicePage::ScrollBar12Change);
    QObject::connect(ScrollBar10, &QScrollBar::valueChanged, this, &ServicePage::ScrollBar10Change);
    QObject::connect(ScrollBar11, &QScrollBar::valueChanged, this, &ServicePage::ScrollBar11Change);
    QObject::connect(Button18, &QPushButton::clicked, this, &ServicePage::Button18Click);
    QObject::connect(Button19, &QPushButton::clicked, this, &ServicePage::Button19Click);
    QObject::connect(Button22, &QPushButton::clicked, this, &ServicePage::Button22Click);
    QObject::connect(PSButton39, &QPushButton::clicked, this, &ServicePage::PSButton39Click);
    QObject::connect(ResetSprzetowy, &QPushButton::clicked, this, &ServicePage::ResetSprzetowyClick);
    QObject::connect(ResetProgramu, &QPushButton::clicked, this, &ServicePage::ResetProgramuClick);

    // Each tick reads and shows the flag bits. It runs only between the T ON and T OFF buttons, or
    // while the flag loop is ticked. Its timeout is connected in Connect.
    PSTimer1 = new QTimer(this);
    PSTimer1->setObjectName(QStringLiteral("PSTimer1"));
    PSTimer1->setInterval(100);
    // Each tick flips the blink phase, so a blinking flag is red for half a second out of every
    // second. Entered starts it and LeaveServicePanel stops it.
    PSTimerMiganie = new QTimer(this);
    PSTimerMiganie->setObjectName(QStringLiteral("PSTimerMiganie"));
    PSTimerMiganie->setInterval(500);
    // Should the panel not fit a screen (a larger font), it scrolls there rather than making
    // the whole window larger than the screen; the ways out stay below it.
    // Close rows inside the boxes and the settings pages: the panel has to fit a 1024 x 768
    // screen whichever settings page shows.
    for (QGroupBox* box : page->findChildren<QGroupBox*>()) {
        if (QLayout* l = box->layout()) {
            l->setContentsMargins(6, 2, 6, 2);
            l->setSpacing(2);
        }
    }
    for (int i = 0; i < NotebookUstawienia->count(); ++i) {
        if (QLayout* l = NotebookUstawienia->widget(i)->layout()) {
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(2);
        }
    }
    // A resizable widget lets the page follow the viewport's width and scroll only when it cannot
    // shrink further.
    auto* scroll = named(new QScrollArea(frame), "ScrollPanelSerwisowy");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    frameLayout->addWidget(scroll, 1);
    // Scroll area on top with all the stretch, then the bottom buttons, then the status bar. The
    // last two never scroll out of view.
    frameLayout->addLayout(bottom);
    frameLayout->addWidget(PSStatusBar1);
    return frame;
}

// Must run after Build, because it connects the timers that Build creates. The two Zeeman actions
// and the flag-loop action are kept for later checks. The calibration action is only connected.
void ServicePage::Connect(QAction* zeemanOn, QAction* zeemanOff, QAction* flagLoop, QAction* calibration) {
    ZeemanTestON = zeemanOn;
    ZeemanTestOFF = zeemanOff;
    petlaprzyodczycieFLAG = flagLoop;
    QObject::connect(ZeemanTestON, &QAction::triggered, this, &ServicePage::ZeemanTestONClick);
    QObject::connect(ZeemanTestOFF, &QAction::triggered, this, &ServicePage::ZeemanTestOFFClick);
    QObject::connect(petlaprzyodczycieFLAG, &QAction::triggered, this, &ServicePage::petlaprzyodczycieFLAGClick);
    QObject::connect(calibration, &QAction::triggered, this, &ServicePage::kalibracja1Click);
    QObject::connect(PSTimer1, &QTimer::timeout, this, &ServicePage::PSTimer1Timer);
    QObject::connect(PSTimerMiganie, &QTimer::timeout, this, &ServicePage::PSTimerMiganieTimer);
}

// --- handlers ---

void ServicePage::sendAndSay(uint8_t byte, const QString& status) {
    host_.SendCommand(byte);
    host_.SetStatusText(status);
}

// The spin box keeps the value between 0 and 255, so the byte sent is the value shown.
void ServicePage::PSButton3Click() {
    const int value = PSSpinEdit1->value();
    sendAndSay(uint8_t(value), service::SentText(value));
}

// Turns on the 100 ms flag display. T OFF stops it again.
void ServicePage::PSButton1Click() {
    host_.SetStatusText(QStringLiteral("Timer - włączony"));
    PSTimer1->start();
}

void ServicePage::PSButton2Click() {
    host_.SetStatusText(QStringLiteral("Timer - wyłączony"));
    PSTimer1->stop();
}

// The three port buttons each read one host port and show the byte with their own prefix. Only
// this handler writes the status text.
void ServicePage::PSButton4Click() {
    host_.SetStatusText(service::PortReadText(QStringLiteral("FIFO - "), host_.ReadPort(0x300)));
}

void ServicePage::PSButton6Click() {
    host_.SetStatusText(service::PortReadText(QStringLiteral("K1 - "), host_.ReadPort(0x302)));
}

void ServicePage::PSButton7Click() {
    host_.SetStatusText(service::PortReadText(QStringLiteral("K0 - "), host_.ReadPort(0x303)));
}

void ServicePage::PSOdczytFLAGClick() { RefreshFlagView(); }

// Refused during a measurement, and refused while a loader runs. The loader list is emptied before
// the new load starts.
void ServicePage::LadowanieProgramuClick() {
    if (host_.Session().MeasurementRunning.load()) {
        host_.ShowMessage(Msg("stTrwaPomiar"));
        return;
    }
    // One loader at a time: a second request would only wait for the first.
    if (host_.ProgramLoaderRunning()) {
        host_.SetStatusText(textOf("stLadowanieTrwa", "Ładowanie programu już trwa"));
        return;
    }
    PSListBox2->clear();
    host_.SetStatusText(QStringLiteral("Trwa Ładowanie"));
    host_.StartProgramLoader();
}

// An already running reading thread only gets a status line. Otherwise the thread starts only if
// ReadingStopped was set, and that flag is cleared before the start.
void ServicePage::PSOdczytFifo_ONClick() {
    if (host_.ReadingThreadRunning()) {
        host_.SetStatusText(textOf("stOdczytTrwa", "Odczyt już trwa"));
        return;
    }
    host_.SetStatusText(QStringLiteral("Odczyt włączony"));
    if (host_.Session().ReadingStopped.load()) {
        host_.Session().ReadingStopped = false;
        host_.StartReadingThread();
    }
}

void ServicePage::PSButton15Click() {
    // This only sets the stop reason. ReadingStopped is left as it is.
    host_.Session().StopReason = instrument::kStopService;  // the reading thread ends after its next frame
    host_.SetStatusText(QStringLiteral("Odczyt wyłączony"));
}

void ServicePage::PSButton31Click() { host_.DisconnectAndClose(); }

void ServicePage::PSKasowanieWyniku() { host_.RestartCounting(); }

// Over the card, a BIOS reader already running blocks the request. Over the serial link there is
// no such check. Either way, reading and signal monitoring are stopped and text-line mode is set
// before the reset byte is sent. The card path starts its reader only after the byte has gone.
void ServicePage::ResetBiosuClick() {
    const bool serial = host_.SerialLink();
    if (!serial && host_.BiosReaderRunning()) {
        host_.SetStatusText(textOf("stOdczytBiosuTrwa", "Odczyt Biosu już trwa"));
        return;
    }
    host_.Session().ReadingStopped = true;
    host_.Session().SignalMonitorStopped = true;
    host_.Session().TextLineMode = true;
    PSListBox2->clear();
    if (serial) {
        // The parser counts the start-up text's characters from 0.
        host_.LinkState().ReceiveState = 0;
        // Clearing ReplyText goes with the parser starting again from 0, so the start-up text
        // builds from empty.
        host_.LinkState().PendingReply = 1;
        host_.LinkState().ReplyText.clear();
    }
    host_.SendCommand(HeadCommand::BiosReset);
    if (!serial) host_.StartBiosReader();
}

// answer receives two port bytes, high from one port and low from the next. The read is a
// single-shot timer with this page as context, so it is dropped if the page is gone before it
// fires.
void ServicePage::cardTest(uint8_t command, QString (*answer)(uint8_t, uint8_t)) {
    host_.SendCommand(command);
    // The card answers on its ports within 90 ms; the window goes on meanwhile.
    QTimer::singleShot(90, this, [this, answer] {
        const uint8_t high = host_.ReadPort(0x302);
        const uint8_t low = host_.ReadPort(0x303);
        host_.SetStatusText(answer(high, low));
    });
}

void ServicePage::serialReply(uint8_t kind) {
    // The answer is judged on its first two characters: what an earlier reply left would
    // keep this one from ever being judged.
    host_.LinkState().ReplyText.clear();
    host_.LinkState().PendingReply = kind;
}

// Over the serial link, the reply is left to the frame parser, tagged by the kind set in
// serialReply. Over the card, cardTest reads the ports 90 ms after the command.
void ServicePage::PSButton43Click() {
    if (host_.SerialLink()) {
        serialReply(2);
        host_.SendCommand(HeadCommand::BiosTest);
        return;
    }
    cardTest(HeadCommand::BiosTest, &service::CardBiosTestText);
}

void ServicePage::PSButton46Click() {
    if (host_.SerialLink()) {
        serialReply(3);
        host_.SendCommand(HeadCommand::ProgramTest);
        return;
    }
    cardTest(HeadCommand::ProgramTest, &service::CardProgramTestText);
}

// MeteoStopped is cleared before the start. PSButton39Click is what sets it again to end the
// reading.
void ServicePage::OdczytMeteoClick() {
    if (host_.MeteoThreadRunning()) {
        host_.SetStatusText(textOf("stOdczytMeteoTrwa", "Odczyt meteo już trwa"));
        return;
    }
    host_.ThreadEvents().MeteoStopped = false;
    host_.StartMeteoThread();
}

// After the command, PendingReply is set so that the link tags the head's answer.
void ServicePage::bRejOnClick() {
    host_.SendCommand(HeadCommand::RecordingOn);
    host_.LinkState().PendingReply = 6;
}

void ServicePage::PSButtonKoniecTrybuSerwisowegoClick() { LeaveServicePanel(); }

// The FIFO reset goes out before the test command. The two actions are then checked like a pair of
// radio choices.
void ServicePage::ZeemanTestONClick() {
    host_.SendCommand(HeadCommand::ResetFifo);
    host_.SendCommand(HeadCommand::ZeemanTestOn);
    ZeemanTestON->setChecked(true);
    ZeemanTestOFF->setChecked(false);
}

void ServicePage::ZeemanTestOFFClick() {
    host_.SendCommand(HeadCommand::ZeemanTestOff);
    ZeemanTestON->setChecked(false);
    ZeemanTestOFF->setChecked(true);
}

void ServicePage::petlaprzyodczycieFLAGClick() {
    // The command's tick has been toggled by the menu already.
    if (!petlaprzyodczycieFLAG->isChecked()) PSTimer1->stop();
}

void ServicePage::kalibracja1Click() { host_.OpenCalibrationForm(); }

void ServicePage::PSTimer1Timer() { ShowFlagBits(); }

// The bits to blink come from the last card status that ShowFlagBits stored. Without one, none
// blink. A blinking bit is red only in the "on" phase. Every other label gets the page's normal
// text colour each tick, which also undoes earlier red. Only the card labels blink.
void ServicePage::PSTimerMiganieTimer() {
    blinkOn_ = !blinkOn_;
    const std::array<bool, 8> blink =
        cardStatus_ ? service::CardBlinkingBits(*cardStatus_) : std::array<bool, 8>{};
    for (int bit = 0; bit < 8; ++bit) {
        const QColor normal = page_->palette().color(QPalette::WindowText);
        const QColor c = blink[size_t(bit)] && blinkOn_ ? colourOf(service::kRed) : normal;
        setTextColour(cardValues_[size_t(bit)], c);
        setTextColour(cardNames_[size_t(bit)], c);
    }
}

// --- routines ---

void ServicePage::ShowFlagBits() {
    // Over the card, the status port is read, kept in cardStatus_ for the blink timer, and shown
    // as eight texts. Over the serial link, the head status kept by the link is shown instead. In
    // both cases the title colour is derived from its current colour and whether the page is
    // shown.
    const bool shown = host_.ServicePageShown();
    if (!host_.SerialLink()) {
        setTextColour(Label1FIFO, colourOf(service::FlagTitleColour(shown, bgrOf(windowText(Label1FIFO)))));
        const uint8_t status = host_.ReadPort(0x301);
        cardStatus_ = status;
        const auto texts = service::FlagTexts(status, service::CardFlagBits());
        for (int bit = 0; bit < 8; ++bit) cardValues_[size_t(bit)]->setText(texts[size_t(bit)]);
        return;
    }
    setTextColour(Label1RS, colourOf(service::FlagTitleColour(shown, bgrOf(windowText(Label1RS)))));
    const auto texts = service::FlagTexts(host_.LinkState().HeadStatus.load(),
                                          service::SerialFlagBits());
    for (int bit = 0; bit < 8; ++bit) serialValues_[size_t(bit)]->setText(texts[size_t(bit)]);
}

// With the loop ticked, the 100 ms timer is started, if it is not already running, and does the
// reading. Otherwise the bits are read once.
void ServicePage::RefreshFlagView() {
    // The serial flags follow the frames by themselves.
    if (host_.SerialLink()) return;
    if (petlaprzyodczycieFLAG && petlaprzyodczycieFLAG->isChecked()) {
        if (!PSTimer1->isActive()) PSTimer1->start();
        return;
    }
    ShowFlagBits();
}

// The first name label decides the phase: teal turns all six back to the normal colour, and
// anything else turns them teal.
void ServicePage::BlinkMeteoLabels() {
    const QColor teal = colourOf(service::kTeal);
    const QColor normal = page_->palette().color(QPalette::WindowText);
    const QColor next = windowText(meteoNames_[0]) == teal ? normal : teal;
    for (QLabel* l : meteoNames_) setTextColour(l, next);
    // The head sends its environment blocks, but nothing reads them: the first block after the
    // panel opened starts the environment reading, so the channels show what arrives. Once a
    // visit, so that a reading ended by hand on the panel stays ended.
    if (!meteoStartTried_) {
        // The flag is cleared in Entered, so the automatic start is tried once per visit.
        meteoStartTried_ = true;
        if (!host_.MeteoThreadRunning()) {
            host_.ThreadEvents().MeteoStopped = false;
            host_.StartMeteoThread();
        }
    }
}

// Clears the per-visit start flag, starts blinking and empties the progress bar.
void ServicePage::Entered() {
    meteoStartTried_ = false;
    PSTimerMiganie->start();
    PSProgressBar1->setValue(0);
}

void ServicePage::LeaveServicePanel() {
    host_.ShowPageBeforeService();
    PSTimerMiganie->stop();
}

// False before Connect has stored the action.
bool ServicePage::ZeemanTestOn() const { return ZeemanTestON && ZeemanTestON->isChecked(); }

void ServicePage::ShowXyValues(int32_t alignX, int32_t alignY, int32_t detectorX, int32_t detectorY,
                               uint8_t powerX, uint8_t powerY) {
    // Slot order matches the displays: X, Y, dX, dY, then the two powers.
    const double v[6] = {double(alignX), double(alignY), double(detectorX), double(detectorY), double(powerX),
                         double(powerY)};
    for (int i = 0; i < 6; ++i) xyDisplays_[size_t(i)]->SetValue(v[i]);
}

// Channels outside 0 to 5 are ignored. The highlight moves on with wraparound, so channel 5 hands
// it to channel 0.
void ServicePage::ShowMeteoChannel(int channel, int32_t raw) {
    if (channel < 0 || channel > 5) return;
    meteoRaw_[size_t(channel)]->setText(QString::number(raw));
    // The channel read next is highlighted.
    setTextColour(meteoNames_[size_t(channel)], page_->palette().color(QPalette::WindowText));
    setTextColour(meteoNames_[size_t((channel + 1) % 6)], colourOf(service::kTeal));
}

void ServicePage::ShowMeteoRawValues(const std::array<int32_t, 6>& raw) {
    for (int c = 0; c < 6; ++c) meteoRaw_[size_t(c)]->setText(QString::number(raw[size_t(c)]));
}

void ServicePage::ShowMeteoValues(const std::array<QString, 6>& texts) {
    for (int c = 0; c < 6; ++c) meteoValues_[size_t(c)]->setText(texts[size_t(c)]);
}

void ServicePage::SetProgress(int percent) { PSProgressBar1->setValue(percent); }

void ServicePage::ShowCommandError() { PSLabel13->setText(QStringLiteral("błąd")); }

void ServicePage::SetCommandReadyColour(uint32_t colour) {
    // The label's own colour, so it shows without a text as well.
    PSLabel13->setAutoFillBackground(true);
    QPalette p = PSLabel13->palette();
    p.setColor(QPalette::Window, colourOf(colour));
    PSLabel13->setPalette(p);
}

// --- the link, the settings and the lists ---

void ServicePage::PSTransmisja2Click() {
    const int i = PSTransmisja2->ItemIndex();
    if (i < 0) return;
    host_.ChooseInterface(i);
    NotebookFlagi->setCurrentIndex(i);
    ComPortUstawienia->setEnabled(i == 1);
}

void ServicePage::RSButton_PolaczClick() { host_.ConnectPort(); }

void ServicePage::RSButton_RozlaczClick() { host_.DisconnectPort(); }

// Item i is sent as speed number i + 1. An item past br115200, or no choice at all, sends nothing.
void ServicePage::BaudRateRGClick() {
    const int i = BaudRateRG->ItemIndex();
    if (i < 0 || i + 1 > int(br115200)) return;
    host_.SetPortSpeed(uint8_t(i + 1));  // item "300" is the second speed
}

void ServicePage::CheckBoxIgnorujZaDuzaPredkoscClick() {
    host_.LinkState().IgnoreVelocityTooHigh = CheckBoxIgnorujZaDuzaPredkosc->isChecked();
}

void ServicePage::RadioGroupUsrednianieMeteoClick() {
    const int i = RadioGroupUsrednianieMeteo->ItemIndex();
    if (i < 0) return;
    host_.SetMeteoAveraging(i);
}

void ServicePage::CheckBox4Click() { host_.SetBigErrorWarning(CheckBox4->isChecked()); }

void ServicePage::cbSystemXYClick() { host_.SetSystemXY(cbSystemXY->isChecked()); }

// setChecked emits toggled only when the state changes. When the box was unchecked, this passes
// through cbSystemXYClick to the host.
void ServicePage::TickSystemXY() { cbSystemXY->setChecked(true); }

void ServicePage::ScrollBar4Change() {
    PSLabel46->setText(QStringLiteral("Próg - Głowica wył./Wygrzewanie (") + QString::number(ScrollBar4->value()) +
                       QStringLiteral(")."));
}

// The bar counts hundredths: 50 becomes 0.5 before formatting with the system decimal separator.
void ServicePage::ScrollBar5Change() {
    PSLabel57->setText(QStringLiteral("Odchylka nie większa niż ") +
                       foundations::formatFixed(ScrollBar5->value() * 0.01, 15, 2, foundations::systemDecimalSeparator()) +
                       QStringLiteral(" mm"));
}

// Fills both threshold captions from the current bars without waiting for a change. The first uses
// the language template with a %d placeholder.
void ServicePage::ShowThresholdHints() {
    PSLabel46->setText(FillPlaceholder(QStringLiteral("Próg - Głowica wył./Wygrzewanie ( %d )."), ScrollBar4->value()));
    ScrollBar5Change();
}

void ServicePage::ScrollBar13Change() {
    PsLabel02->setText(runcontrol::MoveDetectCaption(ScrollBar13->value()));
    host_.SetMoveThreshold(ScrollBar13->value());
}

void ServicePage::ScrollBar12Change() {
    Label133->setText(runcontrol::AveragingCaption(ScrollBar12->value()));
    // The threshold reaches the host through ApplyMeteoChoices, not through a setter of its own.
    host_.ApplyMeteoChoices();  // the environment thread reads the threshold every round
}

// The bar's 0 to 255 range fits uint8_t, so the cast keeps the value.
void ServicePage::ScrollBar10Change() {
    Label131->setText(QString::number(ScrollBar10->value()));
    host_.SetSignalGaugeMax(uint8_t(ScrollBar10->value()));
}

void ServicePage::ScrollBar11Change() {
    Label132->setText(QString::number(ScrollBar11->value()));
    host_.SetSignalGaugeMin(uint8_t(ScrollBar11->value()));
}

// Bars 13 and 12 go through their handlers, so the host is updated too. The two gauge limits
// refresh only their labels.
void ServicePage::ShowSettingCaptions() {
    ScrollBar13Change();
    ScrollBar12Change();
    Label131->setText(QString::number(ScrollBar10->value()));
    Label132->setText(QString::number(ScrollBar11->value()));
}

void ServicePage::Button18Click() { host_.SaveSettings(); }

void ServicePage::Button19Click() { host_.LoadSettings(); }

void ServicePage::Button22Click() {
    // Cycles through the three settings pages: from the last page it wraps back to the first.
    NotebookUstawienia->setCurrentIndex((NotebookUstawienia->currentIndex() + 1) % 3);
}

void ServicePage::PSButton39Click() { host_.ThreadEvents().MeteoStopped = true; }

void ServicePage::ResetSprzetowyClick() {
    // The reset routine gets three hooks: setting DTR through the host, clearing the loader list,
    // and sleeping. The sleep uses QThread::msleep in the calling thread, so the window waits for
    // it.
    runcontrol::HardwareReset(host_.Session(), host_.LinkState(), {
        [this](bool on) { host_.SetDtr(on); },
        [this] { PSListBox2->clear(); },
        [](int ms) { QThread::msleep(ulong(ms)); },
    });
}

void ServicePage::ResetProgramuClick() {
    // "Reset" is shown in the loader list before the command goes out. Replies that follow are
    // appended after it.
    PSListBox2->clear();
    PSListBox2->addItem(QStringLiteral("Reset"));
    host_.SendCommand(HeadCommand::ProgramReset);
}

void ServicePage::ShowLaserName(const QString& name) { LNazwaLas->setText(name); }

void ServicePage::ShowWavelength(const QString& text) { LLambda->setText(text); }

void ServicePage::ShowWollaston(const QString& text) { LWolaston->setText(text); }

void ServicePage::ShowProgramFolder(const QString& dir) { Label127->setText(QStringLiteral("Program - ") + dir); }

void ServicePage::ShowFlagPage(bool serial) { NotebookFlagi->setCurrentIndex(serial ? 1 : 0); }

void ServicePage::ShowStatusText(const QString& text) {
    // The link may report before the page is built.
    if (QLabel* l = PSStatusBar1 ? PSStatusBar1->Panel(0) : nullptr) l->setText(text);
}

void ServicePage::ShowPortOpen(bool open) {
    RSButton_Polacz->setEnabled(!open);
    RSButton_Rozlacz->setEnabled(open);
}

bool ServicePage::ConnectOffered() const { return RSButton_Polacz->isEnabled(); }

bool ServicePage::DisconnectOffered() const { return RSButton_Rozlacz->isEnabled(); }

int ServicePage::ChosenPort() const { return ComPortUstawienia->ItemIndex(); }

void ServicePage::ShowPort(int index) { ComPortUstawienia->SetItemIndex(index); }

// Accepts speeds 1 to br115200 and shows item speed - 1, the inverse of BaudRateRGClick. The
// blocker keeps that handler from sending the speed again.
void ServicePage::ShowLinkSpeed(uint8_t speedIndex) {
    if (speedIndex < 1 || speedIndex > br115200) return;
    const QSignalBlocker quiet(BaudRateRG);  // the port has that speed already
    BaudRateRG->SetItemIndex(speedIndex - 1);
}

bool ServicePage::TraceOn() const { return CheckBox3->isChecked(); }

// Only the trace, count and loader lists are mapped. The callers below treat the null fallback as
// a list that is not there.
QListWidget* ServicePage::listOf(instrument::LinkList list) const {
    switch (list) {
    case instrument::LinkList::RSListBox: return RSListBox;
    case instrument::LinkList::PSListBox1: return PSListBox1;
    case instrument::LinkList::PSListBox2: return PSListBox2;
    }
    return nullptr;
}

void ServicePage::AddListLine(instrument::LinkList list, const QString& line) {
    if (QListWidget* l = listOf(list)) l->addItem(line);
}

void ServicePage::ClearList(instrument::LinkList list) {
    if (QListWidget* l = listOf(list)) l->clear();
}

int ServicePage::ListCount(instrument::LinkList list) const {
    const QListWidget* l = listOf(list);
    return l ? l->count() : 0;
}

void ServicePage::DeleteOldestLines(instrument::LinkList list, int n) {
    QListWidget* l = listOf(list);
    // Removes at most n lines from the top and stops early once the list is empty.
    for (int i = 0; l && i < n && l->count() > 0; ++i) delete l->takeItem(0);
}

// Counts keep their last 15 lines and signal levels their last 23.
void ServicePage::AddCountLine(const QString& line) { addLimited(PSListBox1, line, 15); }

void ServicePage::AddSignalLine(const QString& line) { addLimited(PSListBox3, line, 23); }

void ServicePage::ShowSettings(const TSettings& s) {
    ComPortUstawienia->SetItemIndex(s.ComPortIndex);
    // Changing the index runs PSTransmisja2Click through the group's signal. When it is unchanged,
    // the handler is called directly, so the host's interface, the flag page and the port choice
    // follow the stored index either way.
    if (PSTransmisja2->ItemIndex() != s.TransmissionIndex)
        PSTransmisja2->SetItemIndex(s.TransmissionIndex);  // runs PSTransmisja2Click
    else
        PSTransmisja2Click();
    ScrollBar4->setValue(s.HeadOnOffThreshold);
    ScrollBar5->setValue(s.MaxErrorThreshold);
    RadioGroupUsrednianieMeteo->SetItemIndex(s.MeteoAveragingIndex);
    CheckBox4->setChecked(s.BigErrorWarning);
    cbSystemXY->setChecked(s.SystemXY);
    // The box is not set from the settings. Its handler is run so that the link's flag matches the
    // box as it stands.
    CheckBoxIgnorujZaDuzaPredkoscClick();  // the link's flag as the box stands
    // The run control's bars; the gauge limits' change handlers store them back and apply them
    // to the gauges.
    ScrollBar12->setValue(s.AverageChangeLimit);
    ScrollBar13->setValue(s.MoveDetectThreshold);
    ScrollBar10->setValue(s.SignalGaugeMax);
    ScrollBar11->setValue(s.SignalGaugeMin);
}

void ServicePage::TakeSettings(TSettings& s) const {
    // A -1 index, meaning no choice, leaves the stored value alone. The gauge limits are not
    // written back here.
    if (PSTransmisja2->ItemIndex() >= 0) s.TransmissionIndex = PSTransmisja2->ItemIndex();
    if (ComPortUstawienia->ItemIndex() >= 0) s.ComPortIndex = ComPortUstawienia->ItemIndex();
    s.HeadOnOffThreshold = ScrollBar4->value();
    s.MaxErrorThreshold = ScrollBar5->value();
    if (RadioGroupUsrednianieMeteo->ItemIndex() >= 0) s.MeteoAveragingIndex = RadioGroupUsrednianieMeteo->ItemIndex();
    s.BigErrorWarning = CheckBox4->isChecked();
    s.SystemXY = cbSystemXY->isChecked();
    s.AverageChangeLimit = ScrollBar12->value();
    s.MoveDetectThreshold = ScrollBar13->value();
}

int ServicePage::SignalThreshold() const { return ScrollBar4->value(); }

int ServicePage::MoveThreshold() const { return ScrollBar13->value(); }

int ServicePage::MeteoChangeThreshold() const { return ScrollBar12->value(); }
