/*
 * Lets the user pick one measuring line, either on a drawn picture of the table or in a radio
 * group, with both paths meeting in the group's selection. Execute builds the form and calls
 * Setup, which only stores the layout, the measured mask and the starting line. FormShow runs when
 * the form is shown from code, or directly when a hook is set. It fills the group's names,
 * computes the lines for the picture's size and selects the starting line. That selection fires
 * the group's handler, which sets selected_ and repaints the bitmap through DrawTable. A click on
 * the picture is turned into the nearest line and set on the group, so it takes the same path.
 */
#include "app/dialogs/Stol.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/dialogs/HelpWindow.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/widgets/RadioGroup.h"

using namespace tablelines;

namespace {

// A function-local static, created on first call and shared by every later Execute until
// setExecuteHook replaces it.
TWyborOsi::ExecuteHook& executeHook() {
    static TWyborOsi::ExecuteHook hook;
    return hook;
}

// The box is fixed to this size, so LineGeometry and DrawTable, which read PaintBox1->size(),
// always work in a 400 by 250 picture.
const QSize kPictureSize(400, 250);

// Draws the shaft, then a filled triangle at `end` reaching 8 pixels back along the arrow and 4 to
// each side. For (0,0) to (10,0): along is (1,0) and across is (0,1), so the head is (10,0),
// (2,4), (2,-4). A zero-length arrow gets no head, since it has no direction.
void drawArrow(QPainter& p, const Segment& arrow) {
    p.drawLine(arrow.start, arrow.end);
    const QPointF tip = arrow.end;
    const QPointF d = QPointF(arrow.end - arrow.start);
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0) return;
    const QPointF along = d / length, across(-along.y(), along.x());
    QPolygonF head;
    head << tip << tip - 8 * along + 4 * across << tip - 8 * along - 4 * across;
    p.drawPolygon(head);
}

}  // namespace

TTablePaintBox::TTablePaintBox(QWidget* parent) : QWidget(parent) {}

void TTablePaintBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, bitmap);
}

// Only left presses pick a line; the position is rounded to whole pixels to match the integer
// Segment coordinates.
void TTablePaintBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit leftPressed(event->position().toPoint());
}


void TWyborOsi::setExecuteHook(ExecuteHook hook) { executeHook() = std::move(hook); }

TWyborOsi::TWyborOsi(QWidget* parent) : TSSForm(parent) {
    setObjectName("WyborOsi");
    setWindowTitle(QString::fromUtf8("Wybór Osi Pomiarowej"));
    setProperty("HelpContext", HelpContext);

    auto* main = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* pictureColumn = new QVBoxLayout;
    PaintBox1 = new TTablePaintBox(this);
    PaintBox1->setObjectName("PaintBox1");
    PaintBox1->setFixedSize(kPictureSize);
    pictureColumn->addWidget(PaintBox1);

    // The laser stands at the table's lower left corner, where the first lines start.
    auto* laserRow = new QHBoxLayout;
    PanelLaser = new QLabel("Laser", this);
    PanelLaser->setObjectName("PanelLaser");
    PanelLaser->setAlignment(Qt::AlignCenter);
    PanelLaser->setAutoFillBackground(true);
    PanelLaser->setStyleSheet("background-color: black; color: white; font-weight: bold;");
    PanelLaser->setFixedSize(64, 26);
    ShapeLaser = new QFrame(this);
    ShapeLaser->setObjectName("ShapeLaser");
    ShapeLaser->setStyleSheet("background-color: black;");
    ShapeLaser->setFixedSize(14, 10);
    laserRow->addWidget(PanelLaser);
    laserRow->addWidget(ShapeLaser);
    laserRow->addStretch();
    pictureColumn->addLayout(laserRow);
    top->addLayout(pictureColumn);

    RadioGroupOsie = new TRadioGroup(QString::fromUtf8("Wybrana oś"), {}, this);
    RadioGroupOsie->setObjectName("RadioGroupOsie");
    RadioGroupOsie->SetColumns(2);
    top->addWidget(RadioGroupOsie, 0, Qt::AlignTop);
    main->addLayout(top);

    auto* buttons = new QHBoxLayout;
    BitBtnOk = new QPushButton("&OK", this);
    BitBtnOk->setObjectName("BitBtnOk");
    BitBtnOk->setDefault(true);
    BitBtnCancel = new QPushButton("Anuluj", this);
    BitBtnCancel->setObjectName("BitBtnCancel");
    BitBtnPomoc = new QPushButton("Pomo&c", this);
    BitBtnPomoc->setObjectName("BitBtnPomoc");
    BitBtnPomoc->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BitBtnOk);
    buttons->addWidget(BitBtnCancel);
    buttons->addWidget(BitBtnPomoc);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtnOk, &QPushButton::clicked, this, &TWyborOsi::BitBtnOkClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnPomoc, &QPushButton::clicked, this, &TWyborOsi::BitBtnPomocClick);
    // The group's changed signal also fires when the index is set in code; FormShow and
    // PaintBox1MouseDown rely on that to get the redraw.
    connect(RadioGroupOsie, &TRadioGroup::changed, this, [this] { RadioGroupOsieClick(); });
    connect(PaintBox1, &TTablePaintBox::leftPressed, this, &TWyborOsi::PaintBox1MouseDown);

    FinishCreate();
}

// Only stores; the list and picture are built in FormShow. With the 8-line envelope layout, an
// initialLine of 12 becomes 1.
void TWyborOsi::Setup(int horizontalLines, int verticalLines, uint16_t measuredMask, bool gridMode, int initialLine) {
    layout_ = {gridMode, horizontalLines, verticalLines};
    measured_ = measuredMask;
    initial_ = InitialSelection(layout_, initialLine);
    selected_ = initial_;
}

// Spontaneous show events come from the window system, for example a restore after minimising;
// skipping them keeps the user's current choice instead of resetting it to the starting line.
void TWyborOsi::showEvent(QShowEvent* event) {
    TSSForm::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TWyborOsi::FormShow() {
    RadioGroupOsie->SetItems(LineNames(layout_, TranslateString("stOs", QString::fromUtf8("Oś"))));
    lines_ = LineGeometry(layout_, PaintBox1->size());
    // Each showing starts again from the starting line.
    selected_ = initial_;
    // Index -1 first, so that choosing the line always runs the click handler.
    {
        QSignalBlocker block(RadioGroupOsie);
        RadioGroupOsie->SetItemIndex(-1);
    }
    RadioGroupOsie->SetItemIndex(selected_ - 1);
}

// Index -1 is the cleared state FormShow passes through; it leaves selected_ and the picture as
// they are.
void TWyborOsi::RadioGroupOsieClick() {
    const int index = RadioGroupOsie->ItemIndex();
    if (index < 0) return;
    selected_ = index + 1;
    DrawTable();
    PaintBox1->update();
}

// NearestLine gives 0 when there are no lines, and then nothing is selected.
void TWyborOsi::PaintBox1MouseDown(QPoint at) {
    const int line = NearestLine(lines_, at);
    if (line >= 1) RadioGroupOsie->SetItemIndex(line - 1);
    PaintBox1->update();
}

void TWyborOsi::BitBtnOkClick() {
    if (!IsMeasured(measured_, selected_) ||
        MessageDlg(QString::fromUtf8("Wybrana oś jest już zmierzona!\r\rCzy chcesz powtórnie wykonać pomiar?"),
                   TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes)
        accept();
}

void TWyborOsi::BitBtnPomocClick() {
    ShowHelpContext(HelpContext);
}

// Builds a fresh bitmap each time. The frame is shrunk by one pixel so its right and bottom sides
// fall inside the pixmap. Labels are drawn after every line, on white boxes that cover the lines
// beneath them.
void TWyborOsi::DrawTable() {
    QPixmap bitmap(PaintBox1->size());
    bitmap.fill(Qt::white);
    QPainter p(&bitmap);
    p.setFont(PaintBox1->font());
    p.setPen(QColor(0xA0, 0xA0, 0xA0));
    p.drawRect(bitmap.rect().adjusted(0, 0, -1, -1));

    auto drawLine = [&](int line) {
        const Segment& s = lines_[size_t(line - 1)];
        const LineStyle style = StyleOf(line, selected_, measured_);
        QPen pen(style.color, style.width);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.setBrush(style.color);
        p.drawLine(s.start, s.end);
        if (HasArrow(layout_, line)) {
            // Caps the arrow's pen at 2, so the arrow of a 3-wide line is drawn 2 wide and that of
            // a 1-wide line stays 1. The brush, still the line's colour, fills the head.
            pen.setWidth(std::min(style.width, 2));
            p.setPen(pen);
            drawArrow(p, DirectionArrow(s));
        }
    };
    auto drawLabel = [&](int line) {
        const Label label = LineLabel(layout_, lines_, line);
        const QColor color = StyleOf(line, selected_, measured_).color;
        const QFontMetrics fm(p.font());
        // The text box gets 2 extra pixels on each side, then is placed by its centre or its
        // top-left corner as the label says.
        QRect box = fm.boundingRect(label.text).adjusted(-2, 0, 2, 0);
        if (label.centred)
            box.moveCenter(label.at);
        else
            box.moveTopLeft(label.at);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(box);
        p.setPen(color);
        p.drawText(box, Qt::AlignCenter, label.text);
    };

    const int count = int(lines_.size());
    for (int line = 1; line <= count; ++line)
        if (line != selected_) drawLine(line);
    // The range check keeps a selected_ outside the lines from being used as an index.
    if (selected_ >= 1 && selected_ <= count) drawLine(selected_);
    for (int line = 1; line <= count; ++line) drawLabel(line);
    p.end();
    PaintBox1->bitmap = bitmap;
}

// The form lives on the stack and is destroyed on return. A grid layout with no lines, such as 0
// horizontal and 0 vertical, returns -1 without showing. A hook gets no show event, so FormShow is
// called for it first.
int TWyborOsi::Execute(int horizontalLines, int verticalLines, uint16_t measuredMask, bool gridMode,
                       int initialLine, QWidget* parent) {
    TWyborOsi form(parent);
    form.Setup(horizontalLines, verticalLines, measuredMask, gridMode, initialLine);
    if (LineCount(form.Layout()) == 0) return -1;
    int result;
    if (executeHook()) {
        form.FormShow();
        result = executeHook()(form);
    } else {
        result = form.exec();
    }
    return result == QDialog::Accepted ? form.SelectedLine() : -1;
}
