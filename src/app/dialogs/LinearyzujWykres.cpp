/*
 * Builds the fixed-size "large machine error" warning: a large red headline, a line of advice and
 * an Ok button, passed through TranslateForm. ShowLargeErrorWarning builds the dialog first, so
 * the hook gets the headline, advice and title exactly as the window would show them; when the
 * hook answers nothing is shown, otherwise the dialog runs modally.
 */
#include "app/dialogs/LinearyzujWykres.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/DialogParts.h"
#include "foundations/widgets/FormTranslation.h"
#include "foundations/widgets/MessageDlg.h"

TFormLinearyzujWykres::TFormLinearyzujWykres(QWidget* parent) : QDialog(parent) {
    setObjectName("FormLinearyzujWykres");
    setWindowTitle(QString::fromUtf8("Błąd"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(24, 18, 24, 14);
    main->setSpacing(12);
    Label1 = new QLabel(QString::fromUtf8("DUŻY BŁĄD MASZYNY"), this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    Label1->setFont(big);
    QPalette red = Label1->palette();
    // WindowText is the colour a label draws its text in, so this turns only the headline red.
    red.setColor(QPalette::WindowText, QColor(0xC0, 0, 0));
    Label1->setPalette(red);
    Label2 = new QLabel(QString::fromUtf8("Zalecane sprawdzenie pomiaru w modzie \"Pomiar/Punkty z listy\"."), this);
    Label2->setObjectName("Label2");
    Label2->setAlignment(Qt::AlignCenter);
    main->addWidget(Label1);
    main->addWidget(Label2);

    Button1 = NamedButton(this, "Button1", QStringLiteral("Ok"));
    Button1->setDefault(true);
    main->addLayout(ButtonRow({Button1}, true));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    TranslateForm(this);
}

void ShowLargeErrorWarning(QWidget* parent) {
    TFormLinearyzujWykres dlg(parent);
    // The text is read from the labels after translation, so the hook sees the same words the
    // window would show.
    const MessageDlgRequest asked{dlg.Label1->text() + u'\n' + dlg.Label2->text(), dlg.windowTitle(),
                                  TMsgDlgType::mtError, mbOK};
    // Any answer from the hook ends the call; its value is not used.
    if (AnswerByMessageDlgHook(asked)) return;
    dlg.exec();
}
