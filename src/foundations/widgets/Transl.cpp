/*
 * Finds the languages that have a file and offers them in a menu and in the options dialog's radio
 * group. Switching language stores the choice in the registry. Both the menu and the list put
 * "[default]" (named "Dflt") before the found languages, and choosing it stores an empty choice.
 * Every switch goes through changeLanguage, which stores the choice, reloads the file, re-marks
 * the menu built last and then calls the handler the main window registered.
 */
#include "foundations/widgets/Transl.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPointer>

#include "foundations/FR_Utils.h"
#include "foundations/LocaleTable.h"
#include "foundations/widgets/RadioGroup.h"
#include "platform/AppPaths.h"
#include "platform/Registry.h"

namespace {

// Shown for the system's language; no language file replaces it.
const QString kDefaultCaption = QStringLiteral("[default]");
// Item and list name of the system's language; abbreviationOf turns it, in any letter case, into
// the empty stored choice.
const QString kDefaultName = QStringLiteral("Dflt");

// A function-local static is built on first use, so it needs no order of initialisation across
// files.
std::function<void(LanguageChange)>& handler() {
    static std::function<void(LanguageChange)> h;
    return h;
}

// The language menu built last, so a change made elsewhere (the options dialog) moves its mark.
QPointer<QMenu>& languageMenu() {
    // The QPointer turns null when the menu is destroyed, and MarkLanguageMenu then returns
    // without touching it.
    static QPointer<QMenu> m;
    return m;
}

QString storedChoice() {
    // A missing value reads as an empty choice.
    return platform::appRegistry().readString(kLanguageChoiceKey, kLanguageChoiceValue).value_or(QString()).trimmed();
}

QString abbreviationOf(const QString& name) {
    return name.compare(kDefaultName, Qt::CaseInsensitive) == 0 ? QString() : name;
}

void changeLanguage(const QString& abbreviation, LanguageChange kind) {
    // MarkLanguageMenu reads the stored value back, so storing must come first; the handler runs
    // last, after the file is loaded.
    StoreLanguageChoice(abbreviation);
    LoadLanguageFile();
    MarkLanguageMenu(languageMenu());
    if (handler()) handler()(kind);
}

}  // namespace

QList<LanguageEntry> AvailableLanguages() {
    QList<LanguageEntry> found;
    QStringList listed;
    const LanguageFileLookup files;
    for (uint32_t p = 1; p <= 63; ++p) {
        if (!foundations::findLocale(p)) continue;
        for (uint32_t s = 0; s < 64; ++s) {
            // For example, p 9 and s 1 give 9 + 1024 = 1033.
            const uint32_t lcid = p + s * 1024;
            const QString name = foundations::localeAbbreviation(lcid);
            // The first sub-language without an abbreviation ends the walk for that primary
            // language.
            if (name.isEmpty()) break;
            // Sub-language 0 stands for the primary language as a whole and is listed under the
            // first two letters of its abbreviation.
            const QString abbrev = s == 0 ? name.left(2) : name;
            // An abbreviation already listed, in any letter case, or one without a file is
            // skipped.
            if (listed.contains(abbrev, Qt::CaseInsensitive) || files.Find(abbrev).isEmpty()) continue;
            listed << abbrev;
            // The language's own name, so a Serbian locale of the Croatian primary id is not
            // called Croatian.
            QString caption = foundations::localeLanguageName(lcid).section(u'(', 0, 0).trimmed();
            if (s > 0) caption += QStringLiteral(" (") + foundations::localeCountryName(lcid) + u')';
            found.push_back({caption, abbrev});
        }
    }
    return found;
}

void BuildLanguageMenu(QMenu* parent) {
    if (!parent) return;
    const QList<LanguageEntry> languages = AvailableLanguages();
    auto* group = new QActionGroup(parent);
    // The mark follows the stored choice (MarkLanguageMenu), so clicking the checked item keeps it.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    auto add = [parent, group](const QString& caption, const QString& name, QAction* before) {
        auto* a = new QAction(caption, parent);
        // The trailing "1" is what Click chops off and what MarkLanguageMenu appends before it
        // compares names.
        a->setObjectName(name + u'1');
        a->setCheckable(true);
        a->setActionGroup(group);
        // The singleton is the connection's context object, so the lambda stays connected as long
        // as that object lives.
        QObject::connect(a, &QAction::triggered, &TClickObj::instance(), [a] { TClickObj::instance().Click(a); });
        parent->insertAction(before, a);
        return a;
    };
    QAction* first = nullptr;
    for (const LanguageEntry& e : languages) {
        QAction* a = add(e.caption, e.abbreviation, nullptr);
        if (!first) first = a;
    }
    if (first) {
        // The default item goes in before the first language; languageMenu() only remembers menus
        // that have language items.
        add(kDefaultCaption, kDefaultName, first);
        languageMenu() = parent;
        MarkLanguageMenu(parent);
    } else {
        parent->setEnabled(false);
        parent->menuAction()->setEnabled(false);
    }
}

void MarkLanguageMenu(QMenu* menu) {
    if (!menu) return;
    const QString chosen = storedChoice();
    // An empty stored choice checks "Dflt1"; a choice with no item leaves every item unchecked,
    // which the ExclusiveOptional group allows.
    const QString name = (chosen.isEmpty() ? kDefaultName : chosen) + u'1';
    for (QAction* a : menu->actions())
        if (a->isCheckable()) a->setChecked(a->objectName().compare(name, Qt::CaseInsensitive) == 0);
}

void FillLanguageList(TRadioGroup* group, QStringList& abbreviations) {
    // The list is emptied even when group is null, so the caller never keeps old abbreviations.
    abbreviations.clear();
    if (!group) return;
    QStringList items;
    for (const LanguageEntry& e : AvailableLanguages()) {
        items << e.caption;
        abbreviations << e.abbreviation;
    }
    if (items.isEmpty()) {
        group->ClearItems();
        group->setEnabled(false);
        return;
    }
    // Prepending to both lists keeps caption i and abbreviation i naming the same language, with
    // "[default]" at 0; SetItems keeps the chosen index only while it is still in range.
    items.prepend(kDefaultCaption);
    abbreviations.prepend(kDefaultName);
    group->SetItems(items);
}

void ApplyLanguage(int index, const QStringList& abbreviations) {
    if (index < 0 || index >= abbreviations.size()) return;
    changeLanguage(abbreviationOf(abbreviations[index]), LanguageChange::FromOptions);
}

void StoreLanguageChoice(const QString& abbreviation) {
    auto& reg = platform::appRegistry();
    reg.writeString(kLanguageChoiceKey, kLanguageChoiceValue, abbreviation);
    // sync writes the value out at once rather than later.
    reg.sync();
}

QString StoredLanguageChoice() { return storedChoice(); }

int LanguageListIndex(const QStringList& abbreviations, const QString& stored) {
    // For example, "" or "  " looks for "Dflt", which is index 0 in any non-empty list filled by
    // FillLanguageList.
    const QString wanted = stored.trimmed().isEmpty() ? kDefaultName : stored.trimmed();
    for (int i = 0; i < abbreviations.size(); ++i)
        if (abbreviations[i].compare(wanted, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void setLanguageChangedHandler(std::function<void(LanguageChange)> h) { handler() = std::move(h); }

TClickObj& TClickObj::instance() {
    static TClickObj obj;
    return obj;
}

void TClickObj::Click(QAction* sender) {
    // An item without a name is ignored; "Dflt1" chopped to "Dflt" becomes the empty choice.
    if (!sender || sender->objectName().isEmpty()) return;
    changeLanguage(abbreviationOf(sender->objectName().chopped(1)), LanguageChange::FromMenu);
}
