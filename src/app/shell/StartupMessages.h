#pragma once
// The messages of the interface start-up: until it has ended they wait, so they come on the
// main menu rather than over the start picture.
#include <QString>
#include <vector>

#include "foundations/widgets/MessageDlg.h"

class StartupMessages {
public:
    // At once once the start-up has ended, else queued.
    void Show(const QString& text, TMsgDlgType type, int helpContext = 0);
    // The start-up begins (again): messages wait.
    void BeginStartup() { running_ = true; }
    // The start-up has ended: messages are no longer held back.
    void EndStartup() { running_ = false; }
    // The messages held back during the start-up come, in order.
    void ShowQueued();
    bool StartupRunning() const { return running_; }

private:
    struct Message {
        QString text;
        TMsgDlgType type;
        int helpContext;
    };
    bool running_ = true;
    std::vector<Message> queued_;
};
