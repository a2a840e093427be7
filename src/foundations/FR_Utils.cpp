/*
 * Keeps one current language file and answers text and locale questions from it. LoadLanguageFile
 * picks the file from the stored choice or the system's language, loads it fully, then publishes
 * it under the mutex as a shared pointer to a const LanguageFile. Every reader takes its own copy
 * of that pointer through current(), so a reload or close never pulls a file out from under a
 * caller still using it. With no file open, lookups give their built-in texts and the system's
 * number locale.
 */
#include "foundations/FR_Utils.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <mutex>
#include <optional>

#include "foundations/IniFile.h"
#include "foundations/LocaleTable.h"
#include "foundations/ProgramMessages.h"
#include "foundations/QtTranslations.h"
#include "platform/AppPaths.h"
#include "platform/Registry.h"

namespace {

// One loaded language file. It is filled in once by LoadLanguageFile and only read after it is
// published.
struct LanguageFile {
    QString path;
    foundations::IniFile ini;
    bool damaged = false;  // there, but unreadable or damaged
    // The language's own locale, when it is not the system's language: its numbers are shown
    // the way that language writes them.
    std::optional<QLocale> numberLocale;
};

// Function-local statics are built on first use, so they are ready whenever the first call
// arrives.
std::mutex& fileMutex() {
    static std::mutex m;
    return m;
}
std::shared_ptr<const LanguageFile>& currentFile() {
    static std::shared_ptr<const LanguageFile> f;
    return f;
}
// Copies the pointer under the lock, and the copy keeps the file alive after the lock is released,
// even if another thread swaps in a new one.
std::shared_ptr<const LanguageFile> current() {
    std::lock_guard lock(fileMutex());
    return currentFile();
}

const QString kStrings = QStringLiteral("Strings");

}  // namespace

QString LanguageFileBaseName() {
    QString dir = platform::programDirectory();
    // The slash is added only when missing: "C:/prog" and "C:/prog/" both give "C:/prog/Vkm30.".
    if (!dir.endsWith(u'/')) dir += u'/';
    return dir + QStringLiteral("Vkm30.");
}

QString FindLanguageFile(const QString& abbreviation) {
    // An empty abbreviation would name the bare base "Vkm30.", so it counts as no file.
    if (abbreviation.isEmpty()) return QString();
    const QString path = LanguageFileBaseName() + abbreviation;
    // The exact-case name is tried first; only on a miss is the folder listed for a match that
    // ignores letter case.
    if (QFileInfo(path).isFile()) return path;
    return LanguageFileLookup().Find(abbreviation);
}

LanguageFileLookup::LanguageFileLookup() {
    const QFileInfo base(LanguageFileBaseName());
    folder_ = base.absolutePath();
    // Windows does not tell "Vkm30.EN" from "Vkm30.en"; neither do we.
    const QString prefix = base.fileName();
    for (const QString& n : QDir(folder_).entryList(QDir::Files))
        if (n.startsWith(prefix, Qt::CaseInsensitive)) names_ << n;
}

QString LanguageFileLookup::Find(const QString& abbreviation) const {
    if (abbreviation.isEmpty()) return QString();
    const QString wanted = QFileInfo(LanguageFileBaseName() + abbreviation).fileName();
    for (const QString& n : names_)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0) return folder_ + u'/' + n;
    return QString();
}

void LoadLanguageFile() {
    QString choice =
        platform::appRegistry().readString(kLanguageChoiceKey, kLanguageChoiceValue).value_or(QString()).trimmed();
    if (choice.isEmpty()) {
        choice = foundations::systemLocaleAbbreviation().left(31);
        // A system language with no file of its own falls back to EN, except PLK, which keeps the
        // built-in texts.
        if (FindLanguageFile(choice).isEmpty() && choice.toUpper() != u"PLK") choice = QStringLiteral("EN");
    }
    auto file = std::make_shared<LanguageFile>();
    QString found = FindLanguageFile(choice);
    // The path is kept even when no file was found, so CurrentLanguageFilePath and
    // DamagedLanguageFile can name the file that was expected.
    file->path = found.isEmpty() ? LanguageFileBaseName() + choice : found;
    // A missing file leaves every text built in, and so Polish.
    const bool loaded = file->ini.load(file->path);
    // A failed load counts as damaged only if the file exists; a missing file is not damaged.
    file->damaged = loaded ? file->ini.damaged() : QFileInfo::exists(file->path);
    if (loaded) {
        const std::optional<QLocale> language = foundations::localeOfAbbreviation(choice);
        if (language && language->language() != foundations::systemLocale().language()) file->numberLocale = language;
    }
    {
        // The file is complete before it is published, so readers never see one half filled.
        std::lock_guard lock(fileMutex());
        currentFile() = std::move(file);
    }
    const QString qtLanguage = loaded ? IsoLanguageOf(choice) : QString();
    // Qt's translations fall back to "pl" when no file loaded or the choice has no ISO language.
    UseQtTranslations(qtLanguage.isEmpty() ? QStringLiteral("pl") : qtLanguage);
}

void CloseLanguageFile() {
    {
        std::lock_guard lock(fileMutex());
        currentFile().reset();
    }
    UseQtTranslations(QString());
}

bool LanguageFileOpen() { return current() != nullptr; }

QLocale ShownNumberLocale() {
    auto f = current();
    return f && f->numberLocale ? *f->numberLocale : foundations::systemLocale();
}

QString DamagedLanguageFile() {
    auto f = current();
    return f && f->damaged ? f->path : QString();
}

QString CurrentLanguageFilePath() {
    auto f = current();
    return f ? f->path : QString();
}

QString TranslateString(const QString& key, const QString& defaultText) {
    auto f = current();
    if (!f) return defaultText;
    return f->ini.value(kStrings, key, defaultText);
}

std::shared_ptr<const foundations::IniFile> CurrentLanguageTexts() {
    auto f = current();
    if (!f) return nullptr;
    // The aliasing constructor shares ownership of the whole LanguageFile while pointing at its
    // ini, so the texts outlive a later reload for as long as they are held.
    return std::shared_ptr<const foundations::IniFile>(f, &f->ini);
}
