/*
 * Builds push buttons carrying their component name, and horizontal rows of buttons for the small
 * dialogs.
 */
#include "app/dialogs/DialogParts.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "foundations/FR_Utils.h"
#include "foundations/widgets/MessageDlg.h"

QPushButton* NamedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons, bool centred) {
    auto* row = new QHBoxLayout;
    // The leading stretch pushes the buttons right; the optional trailing stretch balances it to
    // centre them. The row has no parent until the caller adds it to a layout.
    row->addStretch();
    for (QPushButton* b : buttons) row->addWidget(b);
    if (centred) row->addStretch();
    return row;
}
