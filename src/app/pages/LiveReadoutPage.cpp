// The live readout page: its controls, and its switches and keys handed to the mode sequences.
#include "app/pages/LiveReadoutPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/dialogs/HelpWindow.h"
#include "app/dialogs/rejstracja.h"
#include "app/pages/PageControls.h"
#include "app/pages/SpreadsheetLink.h"
#include "app/pages/StartPointRow.h"
#include "app/pages/WarmUpControls.h"
#include "app/rules/AlignmentTarget.h"
#include "app/rules/ParameterSummary.h"
#include "app/runs/ModeSequences.h"
#include "foundations/SharedGlobals.h"
#include "foundations/widgets/Display.h"
#include "platform/widgets/ChartSeries.h"

using namespace pagecontrols;

namespace {

// Keys that reach the main window and that the mode sequences act on: Esc on the start page and
// the main menu (the window closes) and on the pages that have a way back (live readout,
// velocity, measuring, angular, flatness), R on the live readout page. Everything else passes on.
class WindowKeys final : public QObject {
public:
    WindowKeys(QObject& window, LiveReadoutPage& page, LiveReadoutPageCalls& calls)
        : QObject(&window), window_(window), page_(page), calls_(calls) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Only key presses on the window itself are taken. Returning false lets every other event
        // go on to its normal handling.
        if (watched != &window_ || e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        // A key pressed with Ctrl or Alt held passes on untouched, so such combinations stay with
        // their usual handlers.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        const int page = calls_.ModeHost().MainPage();
        int key = 0;
        // Esc is taken only on pages whose Esc action is one of the way-back actions listed in
        // HasWayBack.
        if (k->key() == Qt::Key_Escape && HasWayBack(modes::EscActionForPage(page))) key = modes::kKeyEscape;
        // R is taken only on the live readout page.
        if (k->key() == Qt::Key_R && page == int(::MainPage::Wyswietlacz)) key = modes::kKeyR;
        // Any other key, or Esc on a page without a way back, passes on.
        if (!key) return false;
        // The mode sequences decide what the key means. Only the four leaving actions need the
        // window.
        switch (page_.FormKeyDown(key)) {
        case modes::EscAction::LeaveMeasurementPage: calls_.LeaveMeasurementPage(); break;
        case modes::EscAction::LeaveFlatnessPage: calls_.LeaveFlatnessPage(); break;
        case modes::EscAction::ReturnFromVelocity: calls_.LeaveVelocityPage(); break;
        case modes::EscAction::CloseMainWindow: calls_.CloseMainWindow(); break;
        default: break;
        }
        // Any other returned action, such as ReturnToMainMenu, needs nothing from the window here,
        // but the key is still consumed.
        return true;
    }

private:
    // The service panel has its own Esc.
    static bool HasWayBack(modes::EscAction a) {
        // Every action not listed returns false, so Esc on such a page passes on to that page's
        // own handling.
        switch (a) {
        case modes::EscAction::CloseMainWindow:
        case modes::EscAction::ReturnToMainMenu:
        case modes::EscAction::ReturnFromVelocity:
        case modes::EscAction::LeaveMeasurementPage:
        case modes::EscAction::LeaveFlatnessPage: return true;
        default: return false;
        }
    }
    // Compared with the watched object in eventFilter.
    QObject& window_;
    LiveReadoutPage& page_;
    LiveReadoutPageCalls& calls_;
};

// A click on the set-up picture asks for the help on alignment.
class PictureClick final : public QObject {
public:
    // Parented to the picture label, so Qt deletes the filter together with the label.
    PictureClick(QLabel& picture, LiveReadoutPage& page) : QObject(&picture), page_(page) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // Only the release of the left button counts. Presses and other buttons pass on.
        if (e->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton)
            return false;
        page_.FotoPomiaruClick();
        return true;
    }

private:
    LiveReadoutPage& page_;
};

}  // namespace

// Only stores the window and the calls. The controls exist once Build has run, and Connect must
// follow Build because it uses the pointers Build sets.
LiveReadoutPage::LiveReadoutPage(QWidget* window, LiveReadoutPageCalls& calls)
    : QObject(window), window_(window), calls_(calls) {}

QWidget* LiveReadoutPage::Build() {
    auto* page = named(new QWidget, "Wyswietlacz");
    auto* lay = new QVBoxLayout(page);
    // The spreadsheet's glyph button at the top left of the page.
    auto* top = new QHBoxLayout;
    BitBtn1 = button(page, "BitBtn1", QStringLiteral("Arkusz"));
    BitBtn1->setToolTip(QStringLiteral("Arkusz kalkulacyjny"));
    BitBtn1->setIcon(page->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    top->addWidget(BitBtn1);
    top->addStretch(1);
    lay->addLayout(top);
    // Two pages: index 0 is the readout with its gauge, index 1 the message with the warm-up
    // gauge. ShowReadoutGauges and ShowReadoutPage switch between them by these indexes.
    NotebookWyswietlacz = named(new QStackedWidget(page), "NotebookWyswietlacz");
    // page 0: the readout, with the reading's signal gauge under it
    auto* readout = new QWidget;
    auto* rv = new QVBoxLayout(readout);
    auto* rl = new QHBoxLayout;
    rv->addLayout(rl, 1);
    DisplayWys = display(readout, "DisplayWys", 3, 64);
    rl->addWidget(DisplayWys, 1);
    Label2 = label(readout, "Label2", QStringLiteral("µm"));
    Label5 = label(readout, "Label5", QStringLiteral("mm/s"));
    // The velocity unit label starts hidden; ShowReadoutView shows it when its view asks for it.
    Label5->hide();
    QFont uf = Label2->font();
    uf.setPointSize(36);
    Label2->setFont(uf);
    // Both unit labels share one large font, so switching between them keeps the layout.
    Label5->setFont(uf);
    rl->addWidget(Label2);
    rl->addWidget(Label5);
    Gauge1 = gauge(readout, "Gauge1");
    rv->addWidget(Gauge1);
    NotebookWyswietlacz->addWidget(readout);
    // page 1: the message
    auto* message = new QWidget;
    auto* ml = new QVBoxLayout(message);
    Label32 = label(message, "Label32", QString());
    Label32->setAlignment(Qt::AlignCenter);
    QFont mf = Label32->font();
    mf.setPointSizeF(mf.pointSizeF() * 1.6);
    mf.setBold(true);
    Label32->setFont(mf);
    ml->addWidget(Label32);
    // the signal monitor's gauge while the head warms up
    Gauge3 = gauge(message, "Gauge3");
    ml->addWidget(Gauge3);
    NotebookWyswietlacz->addWidget(message);
    lay->addWidget(NotebookWyswietlacz, 2);

    auto* row = new QHBoxLayout;
    GroupBox6 = named(new QGroupBox(QStringLiteral("Pomiar"), page), "GroupBox6");
    auto* g6 = new QVBoxLayout(GroupBox6);
    ButtonTypPomiaru = button(GroupBox6, "ButtonTypPomiaru", QStringLiteral("Dystans"));
    ButtonOs = button(GroupBox6, "ButtonOs", QStringLiteral("Oś X"));
    g6->addWidget(ButtonTypPomiaru);
    g6->addWidget(ButtonOs);
    row->addWidget(GroupBox6);
    GroupBox4 = named(new QGroupBox(QStringLiteral("Wyświetlanie"), page), "GroupBox4");
    auto* g4 = new QHBoxLayout(GroupBox4);
    SpeedButton1 = named(new QToolButton(GroupBox4), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("mm/µm"));
    SpeedButtonZnak = named(new QToolButton(GroupBox4), "SpeedButtonZnak");
    SpeedButtonZnak->setText(QStringLiteral("+"));
    UpDown2 = named(new QSpinBox(GroupBox4), "UpDown2");
    // The range starts at 0–2 decimals. SetReadoutDecimals moves the maximum to the decimals the
    // mode allows.
    UpDown2->setRange(0, 2);
    g4->addWidget(SpeedButton1);
    g4->addWidget(SpeedButtonZnak);
    g4->addWidget(label(GroupBox4, "LabMiejsca", QStringLiteral("Miejsca po przecinku")));
    g4->addWidget(UpDown2);
    row->addWidget(GroupBox4);
    GroupBox1 = named(new QGroupBox(QStringLiteral("Justowanie"), page), "GroupBox1");
    auto* g1 = new QVBoxLayout(GroupBox1);
    CBJustowanie = named(new QCheckBox(QStringLiteral("Justowanie"), GroupBox1), "CBJustowanie");
    g1->addWidget(CBJustowanie);
    row->addWidget(GroupBox1);
    lay->addLayout(row);

    auto* buttons = new QHBoxLayout;
    ButRejestracja = button(page, "ButRejestracja", QStringLiteral("&Rejestracja"));
    ButZerowanieWyniku = button(page, "ButZerowanieWyniku", QStringLiteral("&Zerowanie"));
    Button1 = button(page, "Button1", QStringLiteral("&Główne Menu"));
    buttons->addWidget(ButRejestracja);
    buttons->addWidget(ButZerowanieWyniku);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    lay->addLayout(buttons);

    Panel6 = panel(page, "Panel6");
    // Hidden at first. ShowRunPanel switches it, and EnableSwitches hides it again.
    Panel6->hide();
    FotoPomiaru = label(page, "FotoPomiaru", QString());
    FotoPomiaru->setAlignment(Qt::AlignCenter);
    FotoPomiaru->setMinimumHeight(120);
    FotoPomiaru->setToolTip(QString::fromUtf8("Kliknij, aby uzyskać pomoc na temat justowania. "));
    FotoPomiaru->setCursor(Qt::WhatsThisCursor);
    lay->addWidget(FotoPomiaru, 1);
    // The beam-alignment target, in place of the picture while "Justowanie" is ticked.
    chJustowanie = chart(page, "chJustowanie");
    // A square target: the two axes have the same scale.
    chJustowanie->setMinimumSize(300, 300);
    chJustowanie->setMaximumWidth(420);
    // Both axes are fixed to ±kViewLimit, so the target does not rescale as the spots move.
    for (platform::TChartAxis* a : {&chJustowanie->LeftAxis(), &chJustowanie->BottomAxis()}) {
        a->SetAutomatic(false);
        a->SetMinimum(-alignment::kViewLimit);
        a->SetMaximum(alignment::kViewLimit);
    }
    chJustowanie->SetLegendVisible(false);
    // Each cross line starts with all corners at 0. DrawAlignmentTarget later gives it its real
    // ends.
    auto line = [this](const char* name) {
        auto* s = chJustowanie->AddNewSeries<platform::TChartShape>(QString::fromLatin1(name));
        s->SetStyle(platform::TShapeStyle::Line);
        s->SetCorners(0, 0, 0, 0);
        return s;
    };
    HorBlue = line("HorBlue");
    VerBlue = line("VerBlue");
    HorRed = line("HorRed");
    VerRed = line("VerRed");
    auto spot = [this](const char* name) {
        auto* s = chJustowanie->AddNewSeries<platform::TPointSeries>(QString::fromLatin1(name));
        s->Pointer().style = platform::TPointerStyle::Circle;
        s->Pointer().horizSize = s->Pointer().vertSize = 7;
        // The single point at the origin must exist: DrawAlignmentTarget moves it through index 0.
        s->AddXY(0, 0);
        return s;
    };
    PointBlue = spot("PointBlue");
    PointRed = spot("PointRed");
    // Hidden until "Justowanie" is ticked (CBJustowanieClick).
    chJustowanie->hide();
    lay->addWidget(chJustowanie, 1, Qt::AlignHCenter);
    return page;
}

void LiveReadoutPage::Connect() {
    connect(ButtonTypPomiaru, &QPushButton::clicked, this, &LiveReadoutPage::ButtonTypPomiaruClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &LiveReadoutPage::SpeedButton1Click);
    connect(SpeedButtonZnak, &QToolButton::clicked, this, &LiveReadoutPage::SpeedButtonZnakClick);
    connect(ButtonOs, &QPushButton::clicked, this, &LiveReadoutPage::ButtonOsClick);
    connect(ButZerowanieWyniku, &QPushButton::clicked, this, &LiveReadoutPage::ButZerowanieWynikuClick);
    connect(ButRejestracja, &QPushButton::clicked, this, &LiveReadoutPage::ButRejestracjaClick);
    // setValue in SetReadoutDecimals also emits valueChanged when the value changes, so the
    // display precision is set a second time through UpDown2Click.
    connect(UpDown2, &QSpinBox::valueChanged, this, [this](int) { UpDown2Click(); });
    connect(CBJustowanie, &QCheckBox::clicked, this, &LiveReadoutPage::CBJustowanieClick);
    connect(BitBtn1, &QPushButton::clicked, this, &LiveReadoutPage::BitBtn1Click);
    connect(Button1, &QPushButton::clicked, this, [this] { modes::ReturnToMainMenu(calls_.ModeHost()); });
    // The key filter is installed on the whole window from this page, though it also handles Esc
    // for the other pages named in WindowKeys.
    window_->installEventFilter(new WindowKeys(*window_, *this, calls_));
    FotoPomiaru->installEventFilter(new PictureClick(*FotoPomiaru, *this));
}

void LiveReadoutPage::BitBtnWyswietlaczClick() { modes::BitBtnWyswietlaczClick(calls_.ModeHost()); }
void LiveReadoutPage::ButtonTypPomiaruClick() { modes::ButtonTypPomiaruClick(calls_.ModeHost()); }
void LiveReadoutPage::SpeedButton1Click() { modes::SpeedButton1Click(calls_.ModeHost()); }
void LiveReadoutPage::SpeedButtonZnakClick() {
    // The button's caption is the sign setting itself; SignPlus reads it back.
    SpeedButtonZnak->setText(modes::ToggleSignCaption(SpeedButtonZnak->text()));
}
void LiveReadoutPage::ButtonOsClick() { modes::ButtonOsClick(calls_.ModeHost()); }
void LiveReadoutPage::ButZerowanieWynikuClick() { modes::ButZerowanieWynikuClick(calls_.ModeHost()); }
void LiveReadoutPage::UpDown2Click() { DisplayWys->SetPrecision(UpDown2->value()); }
void LiveReadoutPage::FotoPomiaruClick() { ShowHelpContext(kAlignmentHelpContext); }
// Gives WindowKeys the action the mode sequences choose for the key.
modes::EscAction LiveReadoutPage::FormKeyDown(int virtualKey) { return modes::FormKeyDown(calls_.ModeHost(), virtualKey); }

void LiveReadoutPage::ShowReading(double value) { DisplayWys->SetValue(value); }
double LiveReadoutPage::ReadingValue() const { return DisplayWys->Value(); }
int LiveReadoutPage::ReadingPrecision() const { return DisplayWys->Precision(); }
// True only while the caption is exactly "+".
bool LiveReadoutPage::SignPlus() const { return SpeedButtonZnak->text() == QStringLiteral("+"); }

void LiveReadoutPage::ShowReadoutGauges() {
    // Leaves the stack alone unless the message page is showing.
    if (NotebookWyswietlacz->currentIndex() == 1) NotebookWyswietlacz->setCurrentIndex(0);
}

void LiveReadoutPage::SetMessage(const QString& text) { Label32->setText(text); }

void LiveReadoutPage::ShowReadoutPage(int page) {
    // An index outside the stack, such as -1 or 2 with two pages, is ignored.
    if (page >= 0 && page < NotebookWyswietlacz->count()) NotebookWyswietlacz->setCurrentIndex(page);
}

// The maximum is set before the value so the new value is not clamped by the old limit. With the
// old maximum 2 and decimals 3, setting the value first would leave 2.
void LiveReadoutPage::SetReadoutDecimals(int decimals) {
    UpDown2->setMaximum(decimals);
    UpDown2->setValue(decimals);
    DisplayWys->SetPrecision(decimals);
}

bool LiveReadoutPage::AlignmentChecked() const { return CBJustowanie->isChecked(); }
void LiveReadoutPage::EnableAlignment() { CBJustowanie->setEnabled(true); }

void LiveReadoutPage::CBJustowanieClick() {
    // The target chart and the set-up picture take turns: exactly one of them is visible.
    chJustowanie->setVisible(CBJustowanie->isChecked());
    FotoPomiaru->setVisible(!CBJustowanie->isChecked());
}

void LiveReadoutPage::DrawAlignmentTarget(const alignment::Target& t) {
    using platform::colorFromWin;
    const double lim = alignment::kViewLimit;
    // Places one spot and its cross. The point sits at the spot, and the horizontal and vertical
    // lines pass through it across the whole view.
    auto place = [lim](const alignment::Spot& s, platform::TPointSeries* point, platform::TChartShape* hor,
                       platform::TChartShape* ver) {
        point->SetXValue(0, s.x);
        point->SetYValue(0, s.y);
        point->SetSeriesColor(colorFromWin(s.color));
        // For a spot at (1, −2), the horizontal line runs from (−lim, −2) to (lim, −2) and the
        // vertical one from (1, −lim) to (1, lim).
        hor->SetCorners(-lim, s.y, lim, s.y);
        ver->SetCorners(s.x, -lim, s.x, lim);
        for (platform::TChartShape* l : {hor, ver}) {
            // Both the pen and the series colour are set, so the line is drawn in the spot's
            // colour.
            l->Pen().color = colorFromWin(s.color);
            l->SetSeriesColor(colorFromWin(s.color));
        }
    };
    place(t.blue, PointBlue, HorBlue, VerBlue);
    place(t.red, PointRed, HorRed, VerRed);
    // Repaints once after both spots are moved.
    chJustowanie->update();
}

void LiveReadoutPage::BitBtn1Click() {
    // Three outcomes reach the status line: no program found, the found program failing to start
    // (its name appended), or the program started.
    const auto command = spreadsheet::FindExcelPath();
    if (!command) {
        calls_.ShowStatusMessage(spreadsheet::NoSpreadsheetText());
        return;
    }
    if (!spreadsheet::StartProgram(*command)) {
        calls_.ShowStatusMessage(spreadsheet::NoSpreadsheetText() + QStringLiteral(": ") + command->program);
        return;
    }
    calls_.ShowStatusMessage(spreadsheet::NoTransferText());
}

void LiveReadoutPage::SetLengthUnitLabel(const QString& text) { Label2->setText(text); }
void LiveReadoutPage::SetVelocityUnitLabel(const QString& text) { Label5->setText(text); }

void LiveReadoutPage::ShowRunPanel(bool on) { Panel6->setVisible(on); }
void LiveReadoutPage::ButRejestracjaClick() { RunRecordingWindow(calls_.RecordingData(), window_); }

void LiveReadoutPage::ShowSetupPicture(const QPixmap& picture) { FotoPomiaru->setPixmap(picture); }
// Must run before ShowStartPoint, which uses the edit made here. Its decimals follow the length
// unit in use.
void LiveReadoutPage::BuildStartPoint() {
    SettingValues& values = calls_.Values();
    const int decimals = summary::StartPointDecimals(values.LengthUnit);
    PunktStartowyWysw = new StartPointEdit(values.StartPointDisp, values.LengthUnit, StartPointEdit::Kind::Length,
                                           QStringLiteral("PunktStartowyWysw"), QStringLiteral("Label89"),
                                           StartPointUnitCaption(values.LengthUnit), decimals, ButRejestracja);
}

// Dereferences the edit made by BuildStartPoint, so it needs that call first.
void LiveReadoutPage::ShowStartPoint() { PunktStartowyWysw->Show(); }

// The message page's gauge and label, with the zeroing button. The two middle parts are not used
// on this page.
WarmUpControls LiveReadoutPage::SignalWarmUpControls() const { return {Gauge3, nullptr, nullptr, Label32, ButZerowanieWyniku}; }

// Each field is applied only when set. An empty caption or label, an unset optional or negative
// decimals leave the control as it is.
void LiveReadoutPage::ShowReadoutView(const modes::ReadoutView& v) {
    if (!v.TypeCaption.isEmpty()) ButtonTypPomiaru->setText(v.TypeCaption);
    if (v.LengthLabelShown) Label2->setVisible(*v.LengthLabelShown);
    if (v.VelocityLabelShown) Label5->setVisible(*v.VelocityLabelShown);
    if (!v.LengthLabel.isEmpty()) Label2->setText(v.LengthLabel);
    if (!v.VelocityLabel.isEmpty()) Label5->setText(v.VelocityLabel);
    // Goes through SetReadoutDecimals, so the spin box limit and the display follow together.
    if (v.Decimals >= 0) SetReadoutDecimals(v.Decimals);
    if (v.PhotoShown) FotoPomiaru->setVisible(*v.PhotoShown);
}

// Re-enables the four page buttons and hides the run panel.
void LiveReadoutPage::EnableSwitches() {
    for (QPushButton* b : {ButtonTypPomiaru, ButtonOs, ButZerowanieWyniku, Button1}) b->setEnabled(true);
    Panel6->hide();
}

void LiveReadoutPage::ShowHeadOff(const QString& text) {
    Label32->setText(text);
    // Zeroing stays off while the head is off, until EnableSwitches turns it back on.
    ButZerowanieWyniku->setEnabled(false);
}

void LiveReadoutPage::ShowInterfaceError() {
    // Hides the warm-up gauge and turns zeroing off until EnableSwitches turns it back on.
    Gauge3->hide();
    ButZerowanieWyniku->setEnabled(false);
}

void LiveReadoutPage::ShowAxisCaption(const QString& caption) { ButtonOs->setText(caption); }
