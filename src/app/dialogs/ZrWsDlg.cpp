/*
 * Builds a fixed-size, three-button question whose answer is the exec() result code. Each button
 * ends the dialog through done() with one of the enum values instead of accept or reject. Execute
 * creates, shows and destroys the window in one call.
 */
#include "app/dialogs/ZrWsDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/DialogParts.h"

TZrWsDlg::TZrWsDlg(QWidget* parent) : TSSForm(parent) {
    setObjectName("ZrWsDlg");
    setWindowTitle(QStringLiteral("Vkm30"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(20, 16, 20, 12);
    main->setSpacing(14);
    Label1 = new QLabel(QString::fromUtf8("Podaj źródło wstawienia."), this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    main->addWidget(Label1);

    OKBtn = NamedButton(this, "OKBtn", QStringLiteral("&Pomiar"));
    OKBtn->setDefault(true);
    PlikBtn = NamedButton(this, "PlikBtn", QStringLiteral("Pli&k"));
    CancelBtn = NamedButton(this, "CancelBtn", QStringLiteral("Anuluj"));
    main->addLayout(ButtonRow({OKBtn, PlikBtn, CancelBtn}, true));
    // SetFixedSize makes the window take its layout's size hint and forbids resizing.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // done() with these codes makes exec() return them directly, so callers compare against the
    // enum.
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(FromMeasurement); });
    connect(PlikBtn, &QPushButton::clicked, this, [this] { done(FromFile); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Cancelled); });
    FinishCreate();
}

int TZrWsDlg::Execute(QWidget* parent) {
    TZrWsDlg dlg(parent);
    return dlg.exec();
}
