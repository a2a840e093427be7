/*
 * Keeps one help window for the whole program and shows the HTML help pages in a text browser.
 * ShowHelpContext looks up the context's page, shows a message and stops when there is none,
 * creates the window on first use and passes the context to ShowContext, which loads the page and
 * brings the window forward. The buttons drive the browser's history, the browser's signals switch
 * back and forward on and off, and page changes rewrite the title. An application-wide event
 * filter turns a plain F1 press into ShowHelpContext for the context found up the focused widget's
 * parents.
 */
#include "app/dialogs/HelpWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "foundations/widgets/FormTranslation.h"
#include "foundations/widgets/MessageDlg.h"
#include "platform/HelpFiles.h"

namespace {

// QPointer clears itself when the window is deleted, so after CloseHelpWindow the next
// ShowHelpContext makes a new window instead of using a freed one.
QPointer<HelpWindow>& theWindow() {
    static QPointer<HelpWindow> w;
    return w;
}

// Auto-default is off, so none of these buttons becomes the default button that Return would
// press.
QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// The nearest help context up the parents of a widget; 0 when none names one.
int contextOf(const QWidget* w) {
    // Walks from the widget up to its top-level window. On each widget a positive "HelpContext"
    // property wins over a HelpContextSource, and values that are not numbers or are not above
    // zero are skipped. Example: for the field inside TFPodstawka the field has no property, but
    // its dialog has 122, so the result is 122.
    for (; w; w = w->parentWidget()) {
        bool ok = false;
        const int c = w->property("HelpContext").toInt(&ok);
        if (ok && c > 0) return c;
        if (const auto* source = dynamic_cast<const HelpContextSource*>(w))
            if (const int shown = source->CurrentHelpContext(); shown > 0) return shown;
    }
    // No widget named a context, so F1 opens the contents.
    return platform::kHelpContents;
}

class ContextHelpKey : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets every other event, and keys sent to objects that are not widgets,
        // go on unchanged.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare F1 opens the help; Shift+F1 and other combinations pass through to the
        // control.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
        // Keys go to the focused control, so the receiver is where the inspector is.
        ShowHelpContext(contextOf(static_cast<QWidget*>(watched)));
        // The key is consumed, so the focused control does not also handle F1.
        return true;
    }
};

}  // namespace

// Qt::Window makes it a top-level window of its own even when it is given a parent.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Pomoc VKM30"));
    resize(760, 620);

    ButtonSpisTresci = button(this, "ButtonSpisTresci", QStringLiteral("&Spis treści"));
    ButtonIndeks = button(this, "ButtonIndeks", QStringLiteral("&Indeks"));
    ButtonWstecz = button(this, "ButtonWstecz", QStringLiteral("&Wstecz"));
    ButtonDalej = button(this, "ButtonDalej", QStringLiteral("&Dalej"));
    ButtonZamknij = button(this, "ButtonZamknij", QStringLiteral("&Zamknij"));
    // Both start disabled because the history is empty; backwardAvailable and forwardAvailable
    // switch them on later.
    ButtonWstecz->setEnabled(false);
    ButtonDalej->setEnabled(false);

    HelpBrowser = new QTextBrowser(this);
    HelpBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    HelpBrowser->setOpenExternalLinks(false);

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {ButtonSpisTresci, ButtonIndeks, ButtonWstecz, ButtonDalej}) bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(ButtonZamknij);
    auto* main = new QVBoxLayout(this);
    main->addLayout(bar);
    main->addWidget(HelpBrowser, 1);

    connect(ButtonSpisTresci, &QPushButton::clicked, this, &HelpWindow::ButtonSpisTresciClick);
    connect(ButtonIndeks, &QPushButton::clicked, this, &HelpWindow::ButtonIndeksClick);
    // Back and forward go straight to the browser's own history, so showPage's skip of a repeated
    // page keeps that history free of duplicate steps.
    connect(ButtonWstecz, &QPushButton::clicked, HelpBrowser, &QTextBrowser::backward);
    connect(ButtonDalej, &QPushButton::clicked, HelpBrowser, &QTextBrowser::forward);
    connect(ButtonZamknij, &QPushButton::clicked, this, &QWidget::close);
    connect(HelpBrowser, &QTextBrowser::backwardAvailable, ButtonWstecz, &QWidget::setEnabled);
    connect(HelpBrowser, &QTextBrowser::forwardAvailable, ButtonDalej, &QWidget::setEnabled);
    connect(HelpBrowser, &QTextBrowser::sourceChanged, this, [this] { updateTitle(); });
    TranslateForm(this);
    // Taken after TranslateForm, so it holds the translated title; updateTitle always builds on
    // this and never on the current title, so page titles do not pile up.
    baseTitle_ = windowTitle();
}

bool HelpWindow::ShowContext(int context) {
    const QString path = platform::HelpPagePath(context);
    if (path.isEmpty()) return false;
    showPage(path);
    present();
    return true;
}

void HelpWindow::ButtonSpisTresciClick() {
    const QString path = platform::HelpPagePath(platform::kHelpContents);
    if (path.isEmpty()) {
        ShowMessage(TranslateString(QStringLiteral("stBrakPomocy"), QString::fromUtf8("Pomoc nie jest dostępna.")));
        return;
    }
    showPage(path);
}

void HelpWindow::ButtonIndeksClick() {
    const QString path = platform::HelpIndexPath();
    if (path.isEmpty()) {
        ShowMessage(TranslateString(QStringLiteral("stBrakPomocy"), QString::fromUtf8("Pomoc nie jest dostępna.")));
        return;
    }
    showPage(path);
}

void HelpWindow::showPage(const QString& path) {
    const QUrl url = QUrl::fromLocalFile(path);
    if (HelpBrowser->source() == url) return;  // the same page again adds no history step
    HelpBrowser->setSource(url);
}

void HelpWindow::present() {
    // Opened from a modal dialog, the help must take the input itself, or the dialog's modality
    // would block it; opened from the main window it stays beside it.
    QWidget* modal = QApplication::activeModalWidget();
    // The help window being the active modal widget itself does not count as a dialog, so it then
    // goes back to non-modal.
    const Qt::WindowModality wanted = modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != wanted) {
        // Qt applies a new modality only when the window is shown again, so a visible window is
        // hidden first and shown again below.
        if (isVisible()) hide();
        setWindowModality(wanted);
    }
    show();
    raise();
    activateWindow();
}

void HelpWindow::updateTitle() {
    // The page's own HTML title; a page without one leaves the base title alone.
    const QString page = HelpBrowser->documentTitle();
    setWindowTitle(page.isEmpty() ? baseTitle_ : baseTitle_ + QStringLiteral(" - ") + page);
}

// Null until the first ShowHelpContext creates the window.
HelpWindow* OpenHelpWindow() { return theWindow(); }

// Deleting through the QPointer is harmless when no window was made, and the pointer then reads
// null.
void CloseHelpWindow() { delete theWindow().data(); }

void ShowHelpContext(int context) {
    // The path is checked before anything is created, so missing help files never make a window.
    if (platform::HelpPagePath(context).isEmpty()) {
        ShowMessage(TranslateString(QStringLiteral("stBrakPomocy"), QString::fromUtf8("Pomoc nie jest dostępna.")));
        return;
    }
    if (!theWindow()) theWindow() = new HelpWindow;
    theWindow()->ShowContext(context);
}

void ShowHelpContents() { ShowHelpContext(platform::kHelpContents); }

void InstallContextHelpKey() {
    // Static, so any later call returns at once; the filter is a child of qApp and is freed with
    // it. Without an application nothing is installed, and a later call can still install it.
    static QPointer<ContextHelpKey> filter;
    if (filter || !qApp) return;
    filter = new ContextHelpKey(qApp);
    qApp->installEventFilter(filter);
}
