/*
 * Queues messages in arrival order while the start-up runs, then shows each as an OK dialog.
 * running_ starts true, so messages queue until EndStartup.
 */
#include "app/shell/StartupMessages.h"

#include <utility>

void StartupMessages::Show(const QString& text, TMsgDlgType type, int helpContext) {
    if (running_) {
        queued_.push_back({text, type, helpContext});
        return;
    }
    MessageDlg(text, type, mbOK, helpContext);
}

void StartupMessages::ShowQueued() {
    const std::vector<Message> queued = std::move(queued_);
    queued_.clear();
    for (const Message& m : queued) MessageDlg(m.text, m.type, mbOK, m.helpContext);
}
