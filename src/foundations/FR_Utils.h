#pragma once
// Language service: the current language file and run-time texts by message key. The forms
// that translate themselves from it are in foundations/widgets/FormTranslation.h.
#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>

namespace foundations {
class IniFile;
}

// Where the language choice is kept: the abbreviation of the chosen language, empty for the
// system's language.
inline constexpr const char* kLanguageChoiceKey = "Software\\Brantova\\Vkm30\\Options";
inline constexpr const char* kLanguageChoiceValue = "Locales";

// Text of a message key from the current language file's "Strings" section, else Default.
// Never opens the file itself: before the first form is translated the built-in text is used.
QString TranslateString(const QString& key, const QString& defaultText);

// Chooses and opens the current language file: "Vkm30." + the stored choice in the program
// folder; with no choice the system's language, and "EN" when a non-Polish system has no file
// of its own. A missing file is no error: every lookup then gives its built-in text.
void LoadLanguageFile();
// Closes the current language file and Qt's translations (program end; tests start over).
void CloseLanguageFile();
bool LanguageFileOpen();
// The locale whose decimal separator the program shows: the system's, unless the language in
// use (a language file chosen by the user) is another language than the system's; then that
// language's own (English on a Polish system writes 1.5, Polish on an English one 1,5).
QLocale ShownNumberLocale();
// Path of the current language file (empty when none is open); the file may not exist.
QString CurrentLanguageFilePath();
// The current language file when it is there but could not be read, or is damaged (IniFile::
// damaged): its texts that could not be read stay built in. Empty otherwise.
QString DamagedLanguageFile();
// "<program folder>/Vkm30." : a language file is this followed by the abbreviation.
QString LanguageFileBaseName();
// The existing file base name + abbreviation (letter case ignored, as on Windows), or empty.
QString FindLanguageFile(const QString& abbreviation);

// The program folder's files listed once, for asking after many languages in a row (the
// language menu asks after every language there is): Find answers as FindLanguageFile did
// when the folder was listed.
class LanguageFileLookup {
public:
    LanguageFileLookup();
    QString Find(const QString& abbreviation) const;

private:
    QString folder_;      // absolute, without the trailing slash
    QStringList names_;   // the folder's files whose name starts with the base name
};

// The current language file's texts (nullptr when none is open), kept alive while held.
std::shared_ptr<const foundations::IniFile> CurrentLanguageTexts();
