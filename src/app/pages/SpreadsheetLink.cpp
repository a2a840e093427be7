/*
 * Finds the desktop's default spreadsheet program and starts it without waiting for it.
 * FindExcelPath asks xdg-mime for the default desktop entry of each of two MIME types in turn and
 * locates that entry in the application directories. It reads the entry and hands its text to
 * DesktopEntryCommand, which splits the Exec line with execWords and drops bare field codes with
 * withoutFieldCodes. StartProgram launches the resulting program and arguments, and the two text
 * functions give the translated status-bar messages.
 */
#include "app/pages/SpreadsheetLink.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringConverter>
#include <QTextStream>

#include "foundations/FR_Utils.h"
#include "platform/ReadFile.h"

namespace spreadsheet {

namespace {

// Splits an Exec value into words: blanks separate, double quotes group, a backslash inside
// quotes escapes the next character.
QStringList execWords(const QString& value) {
    QStringList words;
    QString word;
    // any marks that a quote opened in the current word, so "" still yields an empty argument: a
    // "" b gives the three words a, (empty) and b.
    bool quoted = false, any = false;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (quoted) {
            // A backslash escapes only inside quotes, and a backslash that is the last character
            // is kept as written; outside quotes a backslash is an ordinary character.
            if (c == u'\\' && i + 1 < value.size()) {
                word += value[++i];
            } else if (c == u'"') {
                quoted = false;
            } else {
                word += c;
            }
        } else if (c == u'"') {
            // A quote does not start a new word, so ab"c d"e becomes the single word abc de.
            quoted = any = true;
        } else if (c.isSpace()) {
            if (any || !word.isEmpty()) words << word;
            word.clear();
            any = false;
        } else {
            word += c;
        }
    }
    if (any || !word.isEmpty()) words << word;
    return words;
}

// A word that is a field code on its own is dropped; "%%" stands for "%".
std::optional<QString> withoutFieldCodes(const QString& word) {
    // Only a word that is exactly two characters, such as %f or %U, is dropped; a code inside a
    // longer word, such as --file=%f, stays as written.
    if (word.size() == 2 && word[0] == u'%' && word[1] != u'%') return std::nullopt;
    QString out = word;
    out.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return out;
}

// Gives nullopt if xdg-mime fails to start within 3 s, or does not finish within 5 s (it is then
// killed), or exits abnormally or non-zero, or prints an empty name or one containing '/'.
std::optional<QString> defaultDesktopEntry(const QString& mimeType) {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForStarted(3000)) return std::nullopt;
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished(1000);
        return std::nullopt;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0) return std::nullopt;
    const QString name = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
    if (name.isEmpty() || name.contains(u'/')) return std::nullopt;
    return name;
}

}  // namespace

std::optional<Command> DesktopEntryCommand(const QString& text) {
    bool inEntry = false;
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        // Each group header resets inEntry, so Exec lines in other groups are skipped.
        if (line.startsWith(u'[')) {
            inEntry = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (!inEntry || !line.startsWith(QStringLiteral("Exec"))) continue;
        const int eq = line.indexOf(u'=');
        // The key before '=' must be exactly Exec after trimming, so "Exec = x" is accepted but
        // keys such as ExecX or Exec[..] are not.
        if (eq < 0 || line.left(eq).trimmed() != QStringLiteral("Exec")) continue;
        Command c;
        for (const QString& w : execWords(line.mid(eq + 1).trimmed()))
            if (const auto kept = withoutFieldCodes(w)) c.arguments << *kept;
        // The first matching Exec line decides the result: if it is empty or holds only field
        // codes, the result is nullopt and no later line is tried.
        if (c.arguments.isEmpty()) return std::nullopt;
        c.program = c.arguments.takeFirst();
        if (c.program.isEmpty()) return std::nullopt;
        return c;
    }
    return std::nullopt;
}

std::optional<Command> FindExcelPath() {
    // The OpenDocument type is tried first; the first type whose entry yields a command wins.
    for (const char* type : {"application/vnd.oasis.opendocument.spreadsheet", "application/vnd.ms-excel"}) {
        const auto entry = defaultDesktopEntry(QString::fromLatin1(type));
        if (!entry) continue;
        const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, *entry);
        if (path.isEmpty()) continue;
        const platform::FileRead read = platform::ReadRegularFile(path);
        if (!read.ok()) continue;
        if (auto c = DesktopEntryCommand(QString::fromUtf8(read.bytes))) return c;
    }
    return std::nullopt;
}

bool StartProgram(const Command& command) { return QProcess::startDetached(command.program, command.arguments); }

QString NoSpreadsheetText() {
    return TranslateString(QStringLiteral("stBrakArkusza"),
                           QStringLiteral("Nie znaleziono domyślnego programu arkusza kalkulacyjnego"));
}

QString NoTransferText() {
    return TranslateString(
        QStringLiteral("stBrakDDE"),
        QStringLiteral("Bieżące przesyłanie odczytów do arkusza nie jest dostępne w tym systemie"));
}

}  // namespace spreadsheet
