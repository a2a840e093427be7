/*
 * Converts base lengths between millimetres and inches, checks typed lengths and runs the "Długość
 * podstawki" dialog. AskBaseLength calls SetUp with the unit and the length in mm, which sets the
 * unit label, the field's decimals, its step and the shown value. OK checks the typed text with
 * BaseLengthError before accepting, and LengthMm turns the field's value back into mm. An event
 * filter sends Return and Escape in the field to the OK and Cancel buttons, so Return always goes
 * through the same check as OK.
 */
#include "app/dialogs/Podstawka.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/dialogs/DialogParts.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/NumberFormat.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/RealSpinEdit.h"

namespace {

// Equal to 1/25.4, so the two factors undo each other: 254 mm shows as 10 in, and 10 in comes back
// as 254 mm.
constexpr double kMmToInch = 0.03937007874015748;
constexpr double kInchToMm = 25.4;

// The base seen from the side: the optics on a bar with two feet, and its length L.
QPixmap basePicture() {
    QPixmap pm(150, 72);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0x60, 0x80, 0xB0));
    p.drawRect(QRectF(52, 6, 46, 22));  // the optics
    p.setBrush(QColor(0xB8, 0xB8, 0xB8));
    p.drawRect(QRectF(15, 28, 120, 10));  // the bar
    p.drawRect(QRectF(15, 38, 10, 8));    // the feet
    p.drawRect(QRectF(125, 38, 10, 8));
    p.drawLine(QPointF(20, 50), QPointF(20, 66));
    p.drawLine(QPointF(130, 50), QPointF(130, 66));
    p.drawLine(QPointF(20, 58), QPointF(130, 58));
    p.setBrush(Qt::black);
    // An arrowhead at each end of the dimension line, with the tip on the extension line and the
    // base 6 px inwards.
    for (const auto& [tip, dir] : {std::pair{QPointF(20, 58), 1.0}, std::pair{QPointF(130, 58), -1.0}}) {
        QPainterPath arrow;
        arrow.moveTo(tip);
        arrow.lineTo(tip + QPointF(6 * dir, -3));
        arrow.lineTo(tip + QPointF(6 * dir, 3));
        arrow.closeSubpath();
        p.drawPath(arrow);
    }
    // An opaque background behind "L" cuts the dimension line under the letter.
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(QColor(0xF0, 0xF0, 0xF0));
    p.drawText(QRectF(65, 50, 20, 16), Qt::AlignCenter, QStringLiteral("L"));
    return pm;
}

}  // namespace

// Any unit other than 1 counts as millimetres, in both directions.
double BaseLengthShown(int unit, double mm) { return unit == 1 ? mm * kMmToInch : mm; }
double BaseLengthFromShown(int unit, double shown) { return unit == 1 ? shown * kInchToMm : shown; }

std::optional<QString> BaseLengthError(int unit, const QString& typed) {
    const std::optional<double> v = foundations::parseUserReal(typed);
    // Accepted only when it is a finite number above zero whose mm value is within the limit. The
    // limit is checked in mm, so in inches it is about 3937.008: 3937.01 in is 100000.054 mm and
    // is refused.
    if (v && std::isfinite(*v) && *v > 0.0 && BaseLengthFromShown(unit, *v) <= kMaxBaseLengthMm) return std::nullopt;
    const QChar sep = foundations::systemDecimalSeparator();
    // The limit is shown in the field's unit with the system's decimal separator: three decimals
    // in inches, none in millimetres.
    const QString longest = unit == 1 ? foundations::formatFixed(kMaxBaseLengthMm * kMmToInch, 15, 3, sep) +
                                            QStringLiteral(" in")
                                      : foundations::formatFixed(kMaxBaseLengthMm, 15, 0, sep) + QStringLiteral(" mm");
    // %s in the translated text is replaced by the limit with its unit.
    return FillPlaceholder(TranslateString(QStringLiteral("stZlaPodstawka"),
                                           QString::fromUtf8("Długość podstawki musi być liczbą większą od zera "
                                                             "i nie większą niż %s.")),
                           longest);
}

TFPodstawka::TFPodstawka(QWidget* parent) : TSSForm(parent) {
    setObjectName("FPodstawka");
    setWindowTitle(QString::fromUtf8("Długość podstawki"));
    // contextOf reads this property, so F1 anywhere in the dialog and the Pomoc button open the
    // same page.
    setProperty("HelpContext", HelpContext);
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(18, 14, 18, 12);
    main->setSpacing(12);
    auto* top = new QHBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(basePicture());
    top->addWidget(Image1);
    auto* entry = new QVBoxLayout;
    Label1 = new QLabel(QString::fromUtf8("Długość podstawki:"), this);
    Label1->setObjectName("Label1");
    SpinEdit1 = new TRealSpinEdit(this);
    SpinEdit1->setObjectName("SpinEdit1");
    SpinEdit1->SetMinus(false);
    // The form watches the field's keys, so Return and Escape reach eventFilter below before the
    // field handles them.
    SpinEdit1->installEventFilter(this);
    Label1->setBuddy(SpinEdit1);
    Label2 = new QLabel(QStringLiteral("[mm]"), this);
    Label2->setObjectName("Label2");
    auto* field = new QHBoxLayout;
    field->addWidget(SpinEdit1);
    field->addWidget(Label2);
    entry->addStretch();
    entry->addWidget(Label1);
    entry->addLayout(field);
    entry->addStretch();
    top->addSpacing(10);
    top->addLayout(entry);
    main->addLayout(top);

    BitBtn1 = NamedButton(this, "BitBtn1", QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = NamedButton(this, "BitBtn2", QStringLiteral("Anuluj"));
    BitBtnPomoc = NamedButton(this, "BitBtnPomoc", QStringLiteral("&Pomoc"));
    main->addLayout(ButtonRow({BitBtn1, BitBtn2, BitBtnPomoc}));
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &TFPodstawka::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnPomoc, &QPushButton::clicked, this, &TFPodstawka::BitBtnPomocClick);
    // Starts in millimetres at 100 mm until a caller calls SetUp again.
    SetUp(0, 100.0);
    FinishCreate();
}

void TFPodstawka::SetUp(int unit, double valueMm) {
    // Any value other than 1 is kept as 0 (mm), so unit_ is always 0 or 1.
    unit_ = unit == 1 ? 1 : 0;
    Label2->setText(unit_ == 1 ? QStringLiteral("[in]") : QStringLiteral("[mm]"));
    // Example: unit 1 with 254 mm shows 10.000, and the arrows step it by 0.1 in.
    SpinEdit1->SetPrecision(unit_ == 1 ? 3 : 0);
    SpinEdit1->SetIncrement(unit_ == 1 ? 0.1 : 1.0);
    SpinEdit1->SetValue(BaseLengthShown(unit_, valueMm));
}

// Converts the field's numeric value; AskBaseLength reads it only after OK has accepted the typed
// text.
double TFPodstawka::LengthMm() const { return BaseLengthFromShown(unit_, SpinEdit1->Value()); }

void TFPodstawka::BitBtn1Click() {
    // Checks the text as typed. On refusal the error box is shown, and the field gets the focus
    // with its text selected, so the next key replaces it; the dialog stays open.
    if (const auto error = BaseLengthError(unit_, SpinEdit1->text())) {
        MessageDlg(*error, TMsgDlgType::mtError, mbOK);
        SpinEdit1->setFocus();
        SpinEdit1->selectAll();
        return;
    }
    accept();
}

void TFPodstawka::BitBtnPomocClick() { ShowHelpContext(HelpContext); }

bool TFPodstawka::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SpinEdit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and Enter press OK rather than being handled by the field, so they go through the
        // same length check.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BitBtn1->click();
            return true;
        }
        // Escape presses Cancel, which rejects the dialog.
        if (key == Qt::Key_Escape) {
            BitBtn2->click();
            return true;
        }
    }
    // Every other event, and keys on other widgets, go on to the form's usual handling.
    return TSSForm::eventFilter(watched, event);
}

double AskBaseLength(int Unit, double Value, QWidget* parent) {
    // Released rather than freed: it goes once its pending events are served.
    auto* dlg = new TFPodstawka(parent);
    dlg->SetUp(Unit, Value);
    // The field has the focus when the dialog opens, so the inspector can type the length at once.
    dlg->SpinEdit1->setFocus();
    const bool ok = dlg->exec() == QDialog::Accepted;
    // Cancel, Escape and the close box give back Value unchanged: with Value 100, cancelling
    // returns 100.
    const double result = ok ? dlg->LengthMm() : Value;
    dlg->deleteLater();
    return result;
}
