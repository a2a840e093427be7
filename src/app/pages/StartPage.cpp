// The start picture: the product, the system and the start-up's progress.
#include "app/pages/StartPage.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/pages/PageControls.h"

using namespace pagecontrols;

StartPage::StartPage(QObject* owner) : QObject(owner) {}

// The page is a dark blue frame with white text. Its three centred captions sit between stretches
// weighted 2 above and 3 below, so they rest above the middle, and the progress bar is at the
// bottom.
QWidget* StartPage::Build() {
    Wstep = named(new QFrame, "Wstep");
    Wstep->setAutoFillBackground(true);
    QPalette p = Wstep->palette();
    p.setColor(QPalette::Window, QColor(0, 40, 100));
    p.setColor(QPalette::WindowText, Qt::white);
    Wstep->setPalette(p);
    auto* lay = new QVBoxLayout(Wstep);
    lay->addStretch(2);
    auto* product = label(Wstep, "LabWstepFirma", QStringLiteral("Veldrasta"));
    QFont f(QStringLiteral("Times New Roman"));
    f.setStyleHint(QFont::Serif);
    f.setPointSize(36);
    f.setBold(true);
    product->setFont(f);
    product->setAlignment(Qt::AlignCenter);
    auto* system = label(Wstep, "LabWstepSystem", QStringLiteral("VKM 30"));
    // The same font object is reused, so the system caption is also bold Times New Roman, at 48
    // points.
    f.setPointSize(48);
    system->setFont(f);
    system->setAlignment(Qt::AlignCenter);
    auto* line = label(Wstep, "LabWstepOpis", QStringLiteral("Laserowy system pomiarowy obrabiarek"));
    line->setAlignment(Qt::AlignCenter);
    lay->addWidget(product);
    lay->addWidget(system);
    lay->addWidget(line);
    lay->addStretch(3);
    ProgressBar1 = named(new QProgressBar(Wstep), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    QPalette bar = ProgressBar1->palette();
    bar.setColor(QPalette::Window, bar.color(QPalette::Button));
    ProgressBar1->setPalette(bar);
    lay->addWidget(ProgressBar1);
    return Wstep;
}

void StartPage::BeginStartupProgress() {
    ProgressBar1->setValue(0);
    // The timer is created on the first call only and restarted on later calls.
    if (!progressTimer_) {
        progressTimer_ = new QTimer(this);
        progressTimer_->setInterval(200);
        connect(progressTimer_, &QTimer::timeout, this, [this] {
            const int v = ProgressBar1->value();
            // Every 200 ms the bar gains a 25th of its gap to 95, at least 1. From 0 it steps by
            // 95/25 = 3, and from 72 by 1; once it reaches 95 it stays there.
            if (v < 95) ProgressBar1->setValue(v + std::max(1, (95 - v) / 25));
        });
    }
    progressTimer_->start();
}

void StartPage::EndStartupProgress() {
    // Only the creeping stops; the bar keeps its value.
    if (progressTimer_) progressTimer_->stop();
}

// Out-of-range values are clamped (120 shows 100). The creeping timer is not stopped here, so a
// value below 95 keeps advancing while it runs.
void StartPage::SetProgress(int percent) { ProgressBar1->setValue(std::clamp(percent, 0, 100)); }
