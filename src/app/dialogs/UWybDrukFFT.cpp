/*
 * A fixed-size modal choice between two charts. The constructor builds the default print texts
 * with item 0 chosen. ChoosePrintChart retitles the dialog for print or export, and for axes,
 * before running it.
 */
#include "app/dialogs/UWybDrukFFT.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "app/dialogs/DialogParts.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/RadioGroup.h"

TFWybDrukFFT::TFWybDrukFFT(QWidget* parent) : TSSForm(parent) {
    setObjectName(QStringLiteral("FWybDrukFFT"));
    setWindowTitle(QStringLiteral("Co drukować?"));
    // Adds the fixed-size hint and drops the context help button from the title bar. SetFixedSize
    // below makes the layout keep the dialog at its size hint.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 14, 16, 12);
    main->setSpacing(10);
    Label1 = new QLabel(QStringLiteral("Wybierz wykres, który chce drukować"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    main->addWidget(Label1);
    RadioGroup1 = new TRadioGroup(QString(), {QStringLiteral("Wykres czasowy"), QStringLiteral("Wykres częstotliwościowy")},
                                  this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // Item 0 is chosen from the start, so pressing OK without a click returns 0.
    RadioGroup1->SetItemIndex(0);
    main->addWidget(RadioGroup1);
    BitBtn1 = NamedButton(this, "BitBtn1", QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = NamedButton(this, "BitBtn2", QStringLiteral("Anuluj"));
    main->addLayout(ButtonRow({BitBtn1, BitBtn2}, true));
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FinishCreate();
}

// Example: ForExport false and ForAxes true gives the print texts, with the two items renamed to
// the horizontal and the vertical axis.
int ChoosePrintChart(bool ForExport, bool ForAxes, QWidget* parent) {
    TFWybDrukFFT dlg(parent);
    if (ForExport) {
        dlg.Label1->setText(Msg(QStringLiteral("stCoEksportowac")));
        dlg.setWindowTitle(Msg(QStringLiteral("stCoEksportowac1")));
    } else {
        dlg.Label1->setText(Msg(QStringLiteral("stCoDrukowac")));
        dlg.setWindowTitle(Msg(QStringLiteral("stCoDrukowac1")));
    }
    if (ForAxes) {
        dlg.RadioGroup1->setItem(0, Msg(QStringLiteral("stOsPozioma")));
        dlg.RadioGroup1->setItem(1, Msg(QStringLiteral("stOsPionowa")));
    }
    // Centres the dialog on its screen's available area. With no screen the rectangle is placed
    // within an empty one.
    dlg.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, dlg.sizeHint(),
                                        dlg.screen() ? dlg.screen()->availableGeometry() : QRect()));
    if (dlg.exec() != QDialog::Accepted) return -1;
    return dlg.RadioGroup1->ItemIndex();
}
