/*
 * Builds a modal dialog of four labelled combo boxes with OK and Cancel, and moves a
 * CompTableChoice into and out of it. ChooseCompensationFormat drives the whole path: it
 * constructs the dialog, calls LoadChoice, runs exec, then reads Choice. CBFormatChange runs on
 * every format index change. It asks CompTableControlsFor which of the other three boxes and their
 * labels to enable. The base point box starts empty and is filled only in LoadChoice, with one
 * line per point.
 */
#include "app/dialogs/WybFormat.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundations/NumberFormat.h"
#include "foundations/SharedGlobals.h"

using evaluation::CompTableChoice;
using evaluation::CompTableControlsFor;

TFWybFormat::TFWybFormat(QWidget* parent) : TSSForm(parent) {
    setObjectName("FWybFormat");
    setWindowTitle("Wybierz format");

    auto* main = new QVBoxLayout(this);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(Bevel1);
    int row = 0;
    // Each call appends one label and combo pair as the next grid row and stores both pointers
    // through the reference parameters. The members are therefore set before the connect calls
    // below use them; row counts the rows added so far.
    auto addRow = [&](QLabel*& label, const char* labelName, const QString& caption, QComboBox*& box,
                      const char* boxName, const QStringList& items) {
        box = new QComboBox(Bevel1);
        box->setObjectName(boxName);
        box->addItems(items);
        label = new QLabel(caption, Bevel1);
        label->setObjectName(labelName);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
    };
    addRow(Label1, "Label1", "Format:", CBFormat, "CBFormat", evaluation::CompTableFormatNames());
    addRow(Label2, "Label2", "System pomiarowy:", CBSystem, "CBSystem", evaluation::CompTableSystemChars());
    // Created with no items; LoadChoice fills it from the points, so its index means nothing
    // before the dialog is loaded.
    addRow(Label4, "Label4", "Punkt bazowy:", CBPunktBazowy, "CBPunktBazowy", {});
    addRow(Label3, "Label3", QString::fromUtf8("Oś:"), CBOs, "CBOs", evaluation::SiemensAxisNames());
    // Keeps the box wide enough for 14 characters even while it has no items.
    CBPunktBazowy->setMinimumContentsLength(14);
    main->addWidget(Bevel1);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton("OK", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton("Anuluj", this);
    BitBtn2->setObjectName("BitBtn2");
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    main->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // A freshly filled QComboBox is already at index 0, so the setCurrentIndex(0) below emits no
    // change, hence the direct CBFormatChange call after it.
    connect(CBFormat, &QComboBox::currentIndexChanged, this, [this] { CBFormatChange(); });

    CBFormat->setCurrentIndex(0);
    CBFormatChange();
    FinishCreate();
}

void TFWybFormat::CBFormatChange() {
    // The enabled state of each control comes from the evaluation rules for the format index, not
    // from this dialog.
    const evaluation::CompTableControls c = CompTableControlsFor(CBFormat->currentIndex());
    CBSystem->setEnabled(c.System);
    Label2->setEnabled(c.System);
    CBPunktBazowy->setEnabled(c.BasePoint);
    Label4->setEnabled(c.BasePoint);
    CBOs->setEnabled(c.Axis);
    Label3->setEnabled(c.Axis);
    // An empty AxisItems list keeps the current axis entries and selection; a non-empty one
    // replaces them and selects the first.
    if (!c.AxisItems.isEmpty()) {
        CBOs->clear();
        CBOs->addItems(c.AxisItems);
        CBOs->setCurrentIndex(0);
    }
}

void TFWybFormat::LoadChoice(const CompTableChoice& remembered, const TPunkt& Points, int32_t lengthUnit) {
    // The remembered choice goes through the evaluation preset, together with the point count,
    // before any box is set.
    const CompTableChoice c = evaluation::CompTableDialogPreset(remembered, Points.Count());
    CBFormat->setCurrentIndex(c.Format);
    // Called directly because setCurrentIndex emits nothing when the format index is unchanged.
    // The axis list must be refilled for the preset format before CBOs->setCurrentIndex below
    // picks an item from it.
    CBFormatChange();
    // Rebuilt on each load; item i is labelled from Points[i].Dystans using the system decimal
    // separator.
    CBPunktBazowy->clear();
    for (int i = 0; i < Points.Count(); ++i)
        CBPunktBazowy->addItem(
            evaluation::BasePointItemText(i, Points[i].Dystans, lengthUnit, foundations::systemDecimalSeparator()));
    CBPunktBazowy->setCurrentIndex(c.BasePoint);
    CBSystem->setCurrentIndex(c.System);
    CBOs->setCurrentIndex(c.Axis);
}

CompTableChoice TFWybFormat::Choice() const {
    CompTableChoice c;
    // Format, System and Axis are narrowed to uint8_t, while BasePoint keeps the full int index.
    c.Format = uint8_t(CBFormat->currentIndex());
    c.System = uint8_t(CBSystem->currentIndex());
    c.Axis = uint8_t(CBOs->currentIndex());
    c.BasePoint = CBPunktBazowy->currentIndex();
    return c;
}

uint8_t ChooseCompensationFormat(CompTableChoice& choice, const TPunkt& Points, int32_t lengthUnit, QWidget* parent) {
    TFWybFormat dlg(parent);
    dlg.LoadChoice(choice, Points, lengthUnit);
    // Cancel, Escape and closing the window all end exec with something other than Accepted. In
    // that case only Format is overwritten.
    if (dlg.exec() != QDialog::Accepted) {
        choice.Format = evaluation::ctfNone;
        return choice.Format;
    }
    // On OK all four fields are replaced by what the dialog shows.
    choice = dlg.Choice();
    return choice.Format;
}
