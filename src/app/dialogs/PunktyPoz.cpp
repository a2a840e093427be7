/*
 * Runs the target-points dialog and the file dialog it uses. EditTargetPoints builds a TFPunktyPoz
 * and calls Prepare, which copies the points into WorkPoints (scaled to inches when the unit is
 * 1), fills the table and loads the remembered generator values from the registry. The dialog then
 * runs modally, and only on OK are ResultPoints and ResultStart read back. Inside the dialog,
 * generating, loading, deleting and cell edits each change WorkPoints and then rebuild the whole
 * table with FillGrid, so the table is only a view of WorkPoints. RunFileDialog serves the load
 * and save buttons, and a replaceable hook can answer it in place of the user.
 */
#include "app/dialogs/PunktyPoz.h"

#include <algorithm>

#include "app/dialogs/HelpWindow.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>

#include "evaluation/PointLists.h"
#include "evaluation/TargetPoints.h"
#include "foundations/widgets/MSpinEdit.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/NumberFormat.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "platform/AppPaths.h"
#include "platform/Registry.h"

namespace {

// Registry key holding the generator's distance and interval as 8-byte little-endian doubles in
// stored units; the point count is kept under the Options subkey.
const QString kKey = QStringLiteral("SOFTWARE\\Brantova\\VKM30");
const QString kOptionsKey = QStringLiteral("SOFTWARE\\Brantova\\VKM30\\Options");
// Help context shared by the form's HelpContext property and the help button.
constexpr int kHelpContext = 118;

// A function-local static, so the hook exists on first use whatever the order of static
// initialisation; it stays empty until setFileDialogHook fills it.
FileDialogHook& fileDialogHook() {
    static FileDialogHook hook;
    return hook;
}

// A missing entry, an entry of any size but 8 bytes, or a NaN or infinity all read as 0.0, so a
// damaged entry gives an empty field rather than an unusable number.
double readBinaryDouble(const QString& name) {
    const auto bytes = platform::appRegistry().readBinary(kKey, name);
    if (!bytes || bytes->size() != 8) return 0.0;
    const double v = foundations::getDoubleLE(reinterpret_cast<const unsigned char*>(bytes->constData()));
    return std::isfinite(v) ? v : 0.0;
}

// Non-finite values are written as 0.0, so readBinaryDouble reads back exactly what this wrote.
void writeBinaryDouble(const QString& name, double v) {
    unsigned char b[8];
    foundations::putDoubleLE(b, std::isfinite(v) ? v : 0.0);
    platform::appRegistry().writeBinary(kKey, name, QByteArray(reinterpret_cast<char*>(b), 8));
}

// Cell editors pass every key through the form's key check.
class GridKeyDelegate : public QStyledItemDelegate {
public:
    // filter is the form; the delegate belongs to the table, and the form's eventFilter does the
    // actual key checks.
    GridKeyDelegate(QObject* filter, QObject* parent) : QStyledItemDelegate(parent), filter_(filter) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* ed = QStyledItemDelegate::createEditor(parent, option, index);
        // The property marks cell editors, so eventFilter applies the key check only to them and
        // not to the spin edits it also watches.
        ed->setProperty("gridCellEditor", true);
        ed->installEventFilter(filter_);
        return ed;
    }

private:
    QObject* filter_;
};

}  // namespace

// Passing an empty function brings the real dialog back, because RunFileDialog tests the hook for
// emptiness.
void setFileDialogHook(FileDialogHook hook) { fileDialogHook() = std::move(hook); }

// Takes the |-separated parts in description/pattern pairs. A description already holding '(' is
// kept as it is; otherwise the pattern is appended in brackets, with ';' turned into spaces. For
// example, "Points|*.a;*.b|All (*.*)|*.*" gives "Points (*.a *.b);;All (*.*)". A trailing
// description with no pattern is dropped.
QString QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i];
        out << (desc.contains(u'(') ? desc
                                    : desc + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')');
    }
    return out.join(QStringLiteral(";;"));
}

// Returns the chosen path, or nullopt on cancel. When a hook is set, it answers and no dialog is
// created.
std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogSettings& s, bool save) {
    if (fileDialogHook()) return fileDialogHook()(s, save);
    QFileDialog dlg(parent, QString(), s.InitialDir);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = QtNameFilters(s.Filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    dlg.setNameFilters(filters);
    // FilterIndex counts from 1, as in the program's filter strings; an index out of range leaves
    // Qt's first filter selected.
    if (s.FilterIndex >= 1 && s.FilterIndex <= filters.size()) dlg.selectNameFilter(filters[s.FilterIndex - 1]);
    // Qt's default suffix is given without the dot, so ".x" becomes "x".
    if (!s.DefaultExt.isEmpty()) dlg.setDefaultSuffix(s.DefaultExt.mid(s.DefaultExt.startsWith(u'.') ? 1 : 0));
    if (!s.FileName.isEmpty()) dlg.selectFile(s.FileName);
    if (s.HelpContext > 0) {
        // F1 reaches the program's help only inside Qt's own dialog, not a desktop's.
        dlg.setOption(QFileDialog::DontUseNativeDialog, true);
        dlg.setProperty("HelpContext", s.HelpContext);
    }
    // Qt's own dialog opens small, with fixed column widths that cut types and dates off: it
    // takes most of the screen it opens on (within a dialog's size on a large screen), and each
    // folder read fits the size, type and date columns to their contents, the name taking the
    // rest. Its list is Qt's, with no other way to it than its own children.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        // On an available area of 1920×1040 this gives min(1728, 960) = 960 by min(832, 620) =
        // 620; on 800×600 it gives 720 by 480.
        dlg.resize(std::min(avail.width() * 9 / 10, 960), std::min(avail.height() * 8 / 10, 620));
    }
    for (QTreeView* list : dlg.findChildren<QTreeView*>()) {
        // Only a view whose model is a QFileSystemModel, the file list, gets its columns fitted.
        auto* files = qobject_cast<QFileSystemModel*>(list->model());
        if (!files) continue;
        QObject::connect(files, &QFileSystemModel::directoryLoaded, list, [list] {
            // Deferred by a zero timer, so the columns are measured after the view has taken in
            // the newly loaded rows.
            QTimer::singleShot(0, list, [list] {
                QHeaderView* header = list->header();
                for (int c = 1; c < header->count(); ++c) list->resizeColumnToContents(c);
                header->setSectionResizeMode(0, QHeaderView::Stretch);
            });
        });
    }
    // Cancel, or an accepted dialog with nothing selected, gives nullopt; otherwise the first
    // selected path is returned.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
    return dlg.selectedFiles().first();
}

// Builds widgets and layouts only; values arrive later through Prepare, so nothing is read from
// the registry here.
TFPunktyPoz::TFPunktyPoz(QWidget* parent) : TSSForm(parent) {
    setObjectName(QStringLiteral("FPunktyPoz"));
    setWindowTitle(QStringLiteral("Punkty Pozycjonowania"));
    setProperty("HelpContext", kHelpContext);

    auto* label1 = new QLabel(QStringLiteral("&Tabela punktów"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    PunktyGrid = new QTableWidget(this);
    PunktyGrid->setObjectName(QStringLiteral("PunktyGrid"));
    PunktyGrid->setColumnCount(2);
    PunktyGrid->horizontalHeader()->hide();
    PunktyGrid->verticalHeader()->hide();
    PunktyGrid->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    PunktyGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The delegate is owned by the table, and the form is the filter that each cell editor gets.
    PunktyGrid->setItemDelegate(new GridKeyDelegate(this, PunktyGrid));
    PunktyGrid->setMinimumWidth(260);
    // The columns fill the table (layoutColumns): no sideways scrolling; rows as high as the
    // text, so that a dozen points show at once.
    PunktyGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PunktyGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at the fixed-width font's height plus 6. With a 16-pixel font, rows are 22
    // pixels high and the minimum height is 22 × 12 + 4 = 268.
    PunktyGrid->verticalHeader()->setDefaultSectionSize(PunktyGrid->fontMetrics().height() + 6);
    PunktyGrid->setMinimumHeight((PunktyGrid->fontMetrics().height() + 6) * 12 + 4);
    label1->setBuddy(PunktyGrid);
    // Queued: the edit has ended and the table may be rebuilt outside its own signal.
    connect(PunktyGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        // FillGrid sets filling_ while it writes cells, so its own setItem calls are not taken as
        // user edits.
        if (filling_) return;
        const int col = it->column(), row = it->row();
        // Column, row and text are copied by value, because the next FillGrid's clearContents
        // deletes the item before the queued call could read it.
        const QString text = it->text();
        QMetaObject::invokeMethod(this, [this, col, row, text] { PunktyGridSetEditText(col, row, text); },
                                  Qt::QueuedConnection);
    });

    // Each real field shows four decimals and has the form as its event filter, which gives it
    // select-on-enter and normalise-on-exit in eventFilter.
    auto makeReal = [this](const char* name, double min, double max, double step) {
        auto* e = new TRealSpinEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->SetMinValue(min);
        e->SetMaxValue(max);
        e->SetPrecision(4);
        e->SetIncrement(step);
        e->installEventFilter(this);
        return e;
    };
    StartPointEdit = makeReal("StartPointEdit", -kTargetValueLimit, kTargetValueLimit, 1);
    // Distance and spacing only take values from 0 up; SetMinus(false) also keeps a minus sign
    // from being typed.
    SpinEditDystans = makeReal("SpinEditDystans", 0, kTargetValueLimit, 1);
    SpinEditDystans->SetMinus(false);
    SpinEditOdstep = makeReal("SpinEditOdstep", 0, kTargetValueLimit, 0.001);
    SpinEditOdstep->SetMinus(false);
    SpinEditIloscPunktow = new TMSpinEdit(this);
    SpinEditIloscPunktow->setObjectName(QStringLiteral("SpinEditIloscPunktow"));
    // The count field is held within the same limits that BitBtnOkClick and the generators check.
    SpinEditIloscPunktow->setRange(kMinTargetPoints, kMaxTargetPoints);

    auto* label5 = new QLabel(QStringLiteral("&Punkt startowy"), this);
    label5->setObjectName(QStringLiteral("Label5"));
    label5->setBuddy(StartPointEdit);
    label6 = new QLabel(QStringLiteral("&Dystans"), this);
    label6->setObjectName(QStringLiteral("Label6"));
    label6->setBuddy(SpinEditDystans);
    RadioButtonOdstep = new QRadioButton(QStringLiteral("Od&stęp"), this);
    RadioButtonOdstep->setObjectName(QStringLiteral("RadioButtonOdstep"));
    // Generation goes by spacing until the user picks the count button.
    RadioButtonOdstep->setChecked(true);
    RadioButtonIloscPunktow = new QRadioButton(QStringLiteral("&Ilość punktów"), this);
    RadioButtonIloscPunktow->setObjectName(QStringLiteral("RadioButtonIloscPunktow"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));

    auto makeButton = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // No button becomes the default on focus, so Enter in any field triggers OK, the only
        // default button.
        b->setAutoDefault(false);
        return b;
    };
    auto* ButtonOblicz = makeButton("ButtonOblicz", QStringLiteral("O&blicz"));
    auto* ButtonWczytaj = makeButton("ButtonWczytaj", QStringLiteral("&Wczytaj"));
    auto* ButtonZapisz = makeButton("ButtonZapisz", QStringLiteral("&Zapisz"));
    auto* ButtonUsunPunkt = makeButton("ButtonUsunPunkt", QString::fromUtf8("&Usuń punkt"));
    ButtonUsunPunkt->setToolTip(QString::fromUtf8("Usuń Punkt"));
    auto* ButtonUsunWszystkie = makeButton("ButtonUsunWszystkie", QString::fromUtf8("Usuń wszyst&kie"));
    auto* BitBtnOk = makeButton("BitBtnOk", QStringLiteral("OK"));
    BitBtnOk->setDefault(true);
    auto* BitBtnAnuluj = makeButton("BitBtnAnuluj", QStringLiteral("Anuluj"));
    auto* BitBtnPomoc = makeButton("BitBtnPomoc", QStringLiteral("Pomo&c"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->hide();

    connect(ButtonOblicz, &QPushButton::clicked, this, &TFPunktyPoz::ButtonObliczClick);
    connect(ButtonWczytaj, &QPushButton::clicked, this, &TFPunktyPoz::ButtonWczytajClick);
    connect(ButtonZapisz, &QPushButton::clicked, this, &TFPunktyPoz::ButtonZapiszClick);
    connect(ButtonUsunPunkt, &QPushButton::clicked, this, &TFPunktyPoz::ButtonUsunPunktClick);
    connect(ButtonUsunWszystkie, &QPushButton::clicked, this, &TFPunktyPoz::ButtonUsunWszystkieClick);
    connect(BitBtnOk, &QPushButton::clicked, this, &TFPunktyPoz::BitBtnOkClick);
    // Cancel closes at once; OK goes through BitBtnOkClick for the point-count check.
    connect(BitBtnAnuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnPomoc, &QPushButton::clicked, this, &TFPunktyPoz::BitBtnPomocClick);

    auto* fields = new QGridLayout;
    fields->addWidget(label5, 0, 0);
    fields->addWidget(StartPointEdit, 0, 1);
    fields->addWidget(Label2, 0, 2);
    fields->addWidget(label6, 1, 0);
    fields->addWidget(SpinEditDystans, 1, 1);
    fields->addWidget(Label3, 1, 2);
    fields->addWidget(RadioButtonOdstep, 2, 0);
    fields->addWidget(SpinEditOdstep, 2, 1);
    fields->addWidget(Label4, 2, 2);
    fields->addWidget(RadioButtonIloscPunktow, 3, 0);
    fields->addWidget(SpinEditIloscPunktow, 3, 1);
    fields->addWidget(ButtonOblicz, 4, 1);
    fields->addWidget(Image1, 5, 0, 1, 3);
    fields->addWidget(Image2, 6, 0, 1, 3);
    fields->setRowStretch(7, 1);
    auto* gridCol = new QVBoxLayout;
    gridCol->addWidget(label1);
    gridCol->addWidget(PunktyGrid, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(ButtonWczytaj);
    listButtons->addWidget(ButtonZapisz);
    listButtons->addWidget(ButtonUsunPunkt);
    listButtons->addWidget(ButtonUsunWszystkie);
    gridCol->addLayout(listButtons);
    auto* top = new QHBoxLayout;
    top->addLayout(gridCol, 1);
    top->addLayout(fields);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(BitBtnOk);
    bottom->addWidget(BitBtnAnuluj);
    bottom->addWidget(BitBtnPomoc);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addLayout(bottom);

    FinishCreate();
    distanceCaption_ = label6->text();  // as the language file gives it
}

// The generator values are saved when the form is destroyed, whether it closed with OK or Cancel.
TFPunktyPoz::~TFPunktyPoz() { FormDestroy(); }

void TFPunktyPoz::beep() {
    // BeepCount lets callers see how many beeps a sequence of actions gave.
    ++BeepCount;
    QApplication::beep();
}

QString TFPunktyPoz::UnitText() const {
    // Unit 1 always shows inches; Prepare keeps ListUnit at 0 for angular lists, so those get
    // "[deg]".
    if (ListUnit == 1) return QStringLiteral("[in]");
    return ListKind == 1 ? QStringLiteral("[mm]") : QStringLiteral("[deg]");
}

QString TFPunktyPoz::ListExt() const {
    return QString::fromLatin1(ListKind == 1 ? kPositionListExt : kAngularListExt);
}

QString TFPunktyPoz::ListFilter() const {
    const QString ext = ListExt();
    return Msg(ListKind == 1 ? QStringLiteral("stPlikiPunkty") : QStringLiteral("stPlikiPunktyPK")) +
           QStringLiteral(" (*") + ext + QStringLiteral(")|*") + ext + QStringLiteral("|") +
           Msg(QStringLiteral("stAllFiles")) + QStringLiteral(" (*.*)|*.*");
}

// ListUnit must be set before FillGrid, which uses it in the header, and before FormShow, which
// uses it to scale the remembered values.
void TFPunktyPoz::Prepare(const TPunkt& points, double start, uint8_t kind, int32_t unit,
                          uint8_t picture, const QString& pointListDir) {
    ListKind = kind;
    PatternPicture = picture;
    ListUnit = kind == 0 ? 0 : unit;  // angles stay in degrees in every unit mode
    // An angular list spans an angle, not a distance.
    label6->setText(kind == 0 ? QStringLiteral("&") + Msg(QStringLiteral("stKat")) : distanceCaption_);
    PointListDir = pointListDir;
    WorkPoints = points;
    // Only the working copy is scaled; the caller's points are left untouched.
    if (ListUnit == 1) ScaleTargetPoints(WorkPoints, kMmToInch);
    FillGrid();
    StartPointEdit->SetValue(start);
    FormShow();
}

// Converts a copy back to mm, so WorkPoints stays in the units shown and this can be called any
// number of times.
TPunkt TFPunktyPoz::ResultPoints() const {
    TPunkt out = WorkPoints;
    if (ListUnit == 1) ScaleTargetPoints(out, kInchToMm);
    return out;
}

// The start value is returned as shown, with no unit conversion.
double TFPunktyPoz::ResultStart() const { return StartPointEdit->Value(); }

// The remembered distance and interval are stored in mm, and here they are converted to the unit
// shown. A missing or non-numeric count falls back to 5 points.
void TFPunktyPoz::FormShow() {
    const double dist = readBinaryDouble(QStringLiteral("FPDist"));
    const double interval = readBinaryDouble(QStringLiteral("FPInt"));
    bool ok = false;
    int n = platform::appRegistry().readString(kOptionsKey, QStringLiteral("FPPNr")).value_or(QString()).toInt(&ok);
    if (!ok) n = 5;
    SpinEditIloscPunktow->setValue(n);
    const double f = ListUnit == 1 ? kMmToInch : 1.0;
    SpinEditDystans->SetValue(dist * f);
    SpinEditOdstep->SetValue(interval * f);
    const QString unit = UnitText();
    Label2->setText(unit);
    Label3->setText(unit);
    Label4->setText(unit);
    // Image1 is shown for positioning lists with picture 0 and Image2 for positioning lists with
    // any other picture; neither is shown for angular lists.
    Image1->setVisible(ListKind == 1 && PatternPicture == 0);
    Image2->setVisible(ListKind == 1 && PatternPicture != 0);
}

void TFPunktyPoz::FormDestroy() {
    // destroyed_ makes the save run once, even if FormDestroy is called directly and again from
    // the destructor.
    if (destroyed_) return;
    destroyed_ = true;
    // Shown values are converted back to mm, so the registry always holds stored units whatever
    // unit the next session uses.
    const double f = ListUnit == 1 ? kInchToMm : 1.0;
    writeBinaryDouble(QStringLiteral("FPDist"), SpinEditDystans->Value() * f);
    writeBinaryDouble(QStringLiteral("FPInt"), SpinEditOdstep->Value() * f);
    platform::appRegistry().writeInteger(kOptionsKey, QStringLiteral("FPPNr"), SpinEditIloscPunktow->value());
    platform::appRegistry().sync();
}

// Row 0 is the header, rows 1 to n are the points, and row n+1 is an empty editable "new" row for
// adding a point. With 3 points there are 5 rows and the new row is row 4.
void TFPunktyPoz::FillGrid() {
    filling_ = true;
    const int n = WorkPoints.Count();
    PunktyGrid->clearContents();
    PunktyGrid->setRowCount(n + 2);
    auto cell = [this](int row, int col, const QString& text, bool editable) {
        auto* it = new QTableWidgetItem(text);
        Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (editable) fl |= Qt::ItemIsEditable;
        it->setFlags(fl);
        PunktyGrid->setItem(row, col, it);
    };
    cell(0, 0, Msg(QStringLiteral("stNr")), false);
    cell(0, 1, Msg(QStringLiteral("stPunkt")) + u' ' + UnitText(), false);
    for (int i = 0; i < n; ++i) {
        cell(i + 1, 0, TargetNumberText(i), false);
        // Only the value column can be edited; the number column is rebuilt from the index each
        // time.
        cell(i + 1, 1, TargetValueText(WorkPoints[i].Dystans), true);
    }
    cell(n + 1, 0, Msg(QStringLiteral("stNowy")), false);
    cell(n + 1, 1, QString(), true);
    layoutColumns();
    // The cursor is placed on the new row, so typing a number adds a point.
    PunktyGrid->setCurrentCell(n + 1, 1);
    filling_ = false;
}

void TFPunktyPoz::layoutColumns() {
    // With a 300-pixel viewport and "12" as the widest number, the column is the width of the
    // "Nowy" text plus 12 pixels. The value column takes 300 minus that, minus 1 for the grid
    // line, so no sideways scrolling appears.
    const int w = PunktyGrid->viewport()->width();
    // The number column as wide as its widest text ("Nowy" or the last number), never more
    // than half the table.
    int c0 = PunktyGrid->fontMetrics().horizontalAdvance(Msg(QStringLiteral("stNowy"))) + 12;
    for (int r = 0; r < PunktyGrid->rowCount(); ++r)
        if (const QTableWidgetItem* it = PunktyGrid->item(r, 0))
            c0 = std::max(c0, PunktyGrid->fontMetrics().horizontalAdvance(it->text()) + 12);
    // On a 60-pixel viewport the number column is capped at 30 pixels.
    c0 = std::min(c0, w / 2);
    PunktyGrid->setColumnWidth(0, c0);
    PunktyGrid->setColumnWidth(1, w - c0 - (PunktyGrid->showGrid() ? 1 : 0));
}

void TFPunktyPoz::resizeEvent(QResizeEvent* e) {
    TSSForm::resizeEvent(e);
    layoutColumns();
}

void TFPunktyPoz::showEvent(QShowEvent* e) {
    TSSForm::showEvent(e);
    layoutColumns();  // the table's final width is known only now
}

// The generators change WorkPoints in place. On success, the field they derived is written back:
// the count when generating by spacing, the spacing when generating by count with a nonzero
// distance, and the distance when generating by count with a zero distance.
void TFPunktyPoz::ButtonObliczClick() {
    const double S = StartPointEdit->Value();
    const double D = SpinEditDystans->Value();
    const double O = SpinEditOdstep->Value();
    const int N = SpinEditIloscPunktow->value();
    const GenerateResult r = RadioButtonOdstep->isChecked() ? GenerateBySpacing(WorkPoints, S, D, O)
                                                            : GenerateByCount(WorkPoints, S, D, O, N);
    if (r.Generated) {
        if (RadioButtonOdstep->isChecked())
            SpinEditIloscPunktow->setValue(r.PointCount);
        else if (D != 0.0)
            SpinEditOdstep->SetValue(r.Step);
        else
            SpinEditDystans->SetValue(r.Distance);
    } else {
        // Focus moves to the field the generator blamed, if any, before the beep.
        if (r.Focus == TargetField::Distance) SpinEditDystans->setFocus();
        if (r.Focus == TargetField::Spacing) SpinEditOdstep->setFocus();
        if (r.Focus == TargetField::Count) SpinEditIloscPunktow->setFocus();
        beep();
        // The %d in the message is filled with kMaxTargetPoints.
        if (r.TooMany)
            MessageDlg(FillPlaceholder(TranslateString(QStringLiteral("stZaDuzoPunktow"),
                                                       QString::fromUtf8("Za dużo punktów: najwyżej %d.")),
                                       kMaxTargetPoints),
                       TMsgDlgType::mtError, mbOK);
    }
    // The table is rebuilt whether generation succeeded or not.
    FillGrid();
}

// A cancelled dialog, a load error, or a list over kMaxTargetPoints all leave WorkPoints and the
// fields as they were.
void TFPunktyPoz::ButtonWczytajClick() {
    FileDialogSettings s;
    s.Filter = ListFilter();
    s.FilterIndex = 1;
    s.InitialDir = PointListDir;
    const auto chosen = RunFileDialog(this, s, false);
    if (!chosen) return;
    TPunkt loaded;
    try {
        LoadPointList(loaded, *chosen);
    } catch (const std::exception& e) {
        MessageDlg(QString::fromStdString(e.what()), TMsgDlgType::mtError, mbOK);
        return;
    }
    if (loaded.Count() > kMaxTargetPoints) {
        MessageDlg(FillPlaceholder(TranslateString(QStringLiteral("stZaDuzoPunktow"),
                                                   QString::fromUtf8("Za dużo punktów: najwyżej %d.")),
                                   kMaxTargetPoints),
                   TMsgDlgType::mtError, mbOK);
        return;
    }
    // Lists are kept in mm on disk.
    if (ListUnit == 1) ScaleTargetPoints(loaded, kMmToInch);
    WorkPoints = std::move(loaded);
    // After scaling, so the start field gets the first point in the unit shown.
    SpinEditIloscPunktow->setValue(WorkPoints.Count());
    if (WorkPoints.Count() > 0) StartPointEdit->SetValue(WorkPoints[0].Dystans);
    FillGrid();
}

void TFPunktyPoz::ButtonZapiszClick() {
    // An empty list is not saved, and no dialog opens.
    if (WorkPoints.Count() == 0) return;
    const TPunkt stored = ResultPoints();
    FileDialogSettings s;
    // The proposed file name comes from the last point's value in stored units.
    s.FileName = foundations::formatFixed(stored[stored.Count() - 1].Dystans, 10, 0);
    s.InitialDir = PointListDir;
    s.Filter = ListFilter();
    s.FilterIndex = 1;
    s.DefaultExt = ListExt();
    const auto chosen = RunFileDialog(this, s, true);
    if (!chosen) return;
    QString name = *chosen;
    // A name without an extension gets the list's extension, also when a hook answered without
    // adding one.
    if (QFileInfo(name).suffix().isEmpty()) name += ListExt();
    try {
        // A save error is only reported; the dialog and its points stay as they were.
        SavePointList(stored, name);
    } catch (const std::exception& e) {
        MessageDlg(QString::fromStdString(e.what()), TMsgDlgType::mtError, mbOK);
    }
}

void TFPunktyPoz::ButtonUsunPunktClick() {
    const int row = PunktyGrid->currentRow();
    // Row 0 is the header and row n+1 is the new row, so grid row r holds point r-1. Other rows do
    // nothing.
    if (row >= 1 && row <= WorkPoints.Count()) {
        WorkPoints.Delete(row - 1);
        FillGrid();
    }
}

void TFPunktyPoz::ButtonUsunWszystkieClick() {
    if (MessageDlg(Msg(QStringLiteral("stDelAll")), TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes) {
        WorkPoints.Clear();
        FillGrid();
    }
}

bool TFPunktyPoz::PunktyGridKeyPress(QChar key) {
    // Control characters, such as Backspace and Enter, pass through, as do digits, minus, dot,
    // comma and the system decimal separator; any other key is dropped with a beep.
    if (key.unicode() < 32 || (key >= u'0' && key <= u'9') || key == u'-' || key == u'.' ||
        key == u',' || key == foundations::systemDecimalSeparator())
        return true;
    beep();
    return false;
}

void TFPunktyPoz::PunktyGridSetEditText(int column, int row, const QString& text) {
    Q_UNUSED(column);
    // A number refused only because the list is full gets a beep; other refusals just redraw.
    if (!EditTargetPoint(WorkPoints, row, text) && foundations::parseUserReal(text)) beep();
    // FillGrid runs in every case, so refused text disappears and accepted text is shown in the
    // list's own format.
    FillGrid();
}

void TFPunktyPoz::BitBtnOkClick() {
    // With too few points, the dialog stays open with a message.
    if (WorkPoints.Count() < kMinTargetPoints) {
        MessageDlg(Msg(QStringLiteral("stZaMaloPunktow")), TMsgDlgType::mtError, mbOK);
        return;
    }
    accept();
}

void TFPunktyPoz::BitBtnPomocClick() { ShowHelpContext(kHelpContext); }

bool TFPunktyPoz::eventFilter(QObject* watched, QEvent* event) {
    if (watched->property("gridCellEditor").toBool() && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // Key events with no text, such as arrows or Tab, always pass; returning true swallows a
        // refused key.
        if (!k->text().isEmpty() && !PunktyGridKeyPress(k->text().at(0))) return true;
    }
    auto* real = qobject_cast<TRealSpinEdit*>(watched);
    if (real && (real == StartPointEdit || real == SpinEditDystans || real == SpinEditOdstep)) {
        // Selection is deferred by a zero timer, so it happens after the focus change has placed
        // the cursor.
        if (event->type() == QEvent::FocusIn)  // the enter handler: the whole text selected
            QTimer::singleShot(0, real, [real] { real->selectAll(); });
        // The exit handler: a number's text and range normalised; any other text the field
        // itself refuses.
        else if (event->type() == QEvent::FocusOut && real->HoldsNumber())
            real->SetValue(real->Value());
    }
    // Every event, including the focus events handled above, still reaches TSSForm.
    return TSSForm::eventFilter(watched, event);
}

// A null StartEdit edits from a start of 0 and leaves nothing to write back. The field is changed
// only on OK.
bool EditTargetPoints(TPunkt& Points, TRealSpinEdit* StartEdit, uint8_t Kind, int32_t Unit,
                      uint8_t Picture, const QString& PointListDir, QWidget* parent) {
    double start = StartEdit ? StartEdit->Value() : 0.0;
    if (!EditTargetPoints(Points, start, Kind, Unit, Picture, PointListDir, parent)) return false;
    if (StartEdit) StartEdit->SetValue(start);
    return true;
}

bool EditTargetPoints(TPunkt& Points, double& Start, uint8_t Kind, int32_t Unit, uint8_t Picture,
                      const QString& PointListDir, QWidget* parent) {
    // The form lives on the stack, so its destructor saves the generator values when this returns,
    // on either outcome.
    TFPunktyPoz form(parent);
    form.Prepare(Points, Start, Kind, Unit, Picture, PointListDir);
    if (form.exec() != QDialog::Accepted) return false;
    Points = form.ResultPoints();
    Start = form.ResultStart();
    return true;
}
