/*
 * Keeps the recent-files list at kEntries slots, newest first, and mirrors it onto the recent-file
 * menu commands. Unused slots hold empty strings, and an empty slot hides its command. A choice is
 * read back from the command's caption by dropping the "&n " prefix the caption adds, so the
 * caption and its reading must change together.
 */
#include "app/rules/RecentFiles.h"

#include <QAction>
#include <QMenu>

TRecentFileList::TRecentFileList() : Entries_(kEntries, QString()) {}

void TRecentFileList::Add(const QString& fileName) {
    // A file already listed moves to the front instead of appearing twice.
    const qsizetype at = Entries_.indexOf(fileName);
    if (at >= 0) Entries_.removeAt(at);
    while (Entries_.size() > kEntries - 1) Entries_.removeLast();
    while (Entries_.size() < kEntries - 1) Entries_.append(QString());
    // The list was trimmed or padded to kEntries - 1 first, so after the prepend it again holds
    // exactly kEntries.
    Entries_.prepend(fileName);
}

void TRecentFileList::SetEntries(const QStringList& entries) {
    Entries_ = entries.mid(0, kEntries);
    while (Entries_.size() < kEntries) Entries_.append(QString());
}

QString RecentFileCaption(int n, const QString& entry) { return "&" + QString::number(n + 1) + " " + entry; }

// This drops three characters: "&", one digit and a space, which matches captions numbered 1 to 9.
QString RecentFileFromCaption(const QString& caption) { return caption.mid(3); }

void UpdateRecentFilesMenu(QAction* const commands[TRecentFileList::kEntries], const TRecentFileList& list) {
    for (int n = 0; n < TRecentFileList::kEntries; ++n) {
        QAction* a = commands[n];
        if (!a) continue;
        const QString e = list.Entry(n);
        // An empty slot keeps its old text but is hidden.
        if (!e.isEmpty()) a->setText(RecentFileCaption(n, e));
        a->setVisible(!e.isEmpty());
    }
}

void FillRecentFilesMenu(QAction* const commands[TRecentFileList::kEntries], const TRecentFileList& list,
                         std::function<void(const QString&)> onChoose) {
    for (int n = 0; n < TRecentFileList::kEntries; ++n) {
        QAction* a = commands[n];
        if (!a) continue;
        // One connection per menu fill: the previous one goes, so a choice is reported once.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        // The action itself is the context object, so the connection goes away with the action.
        QObject::connect(a, &QAction::triggered, a, [a, onChoose] {
            if (onChoose) onChoose(RecentFileFromCaption(a->text()));
        });
    }
    UpdateRecentFilesMenu(commands, list);
}
