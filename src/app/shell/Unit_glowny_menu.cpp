// The main menu: its commands with their Tags, and showing, hiding, enabling and disabling them
// by Tag as the measurement modes switch.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/shell/Unit_glowny.h"

namespace {

// Commands that carry a check mark.
const char* const kCheckable[] = {
    "PunktyZListy", "Puntyautomatycznie1", "ReczneZaliczeniePunktu", "ReczneZaliczeniePunktuPK",
    "StopPoKazdymCyklu1", "KorekcjaWartosciZadanej", "Automatyczny1", "MenuItemWartosczadana",
    "MenuItemTabelkaOdchylek", "WszyskieCykle1", "MenuItemKatCalkowity", "MenuItemTabelkaOdchylekPK",
    "Widok3D1",
};

}  // namespace

// Builds the command table once, on first call, and hands out the same vector from then on. Each
// entry holds a Tag, the action's object name, its caption, its parent's name, the
// MainMenuCommands member it fills and the parent's member, which is null for a top-level command.
// Entries sharing a Tag switch together: Tag 19 covers both "Punkty generowane automatycznie" and
// "Punkty z listy". Both Pomiar menus carry the caption "P&omiar", under Tags 11 and 21. Which of
// them shows depends on the Tag set the current page passes.
const std::vector<MenuTagEntry>& MainMenuTagTable() {
    using C = MainMenuCommands;
    static const std::vector<MenuTagEntry> table = {
        // top-level commands, in menu bar order
        {26, "Plik1", "&Plik", "", &C::Plik1, nullptr},
        {15, "Edycja1", "&Edycja", "", &C::Edycja1, nullptr},
        {11, "Pomiar1", "P&omiar", "", &C::Pomiar1, nullptr},
        {21, "PomiarProstoliniowosc", "P&omiar", "", &C::PomiarProstoliniowosc, nullptr},
        {27, "MenuItemWidok", "&Widok", "", &C::MenuItemWidok, nullptr},
        {23, "Pomoc1", "Pomo&c", "", &C::Pomoc1, nullptr},
        // Plik
        {1, "Otworz1", "&Otwórz", "Plik1", &C::Otworz1, &C::Plik1},
        {2, "Zapisz1", "&Zapisz", "Plik1", &C::Zapisz1, &C::Plik1},
        {3, "Zapiszjako1", "Zapisz jako", "Plik1", &C::Zapiszjako1, &C::Plik1},
        {6, "ImportDanych", "&Import", "Plik1", &C::ImportDanych, &C::Plik1},
        {42, "Eksport1", "&Eksport", "Plik1", &C::Eksport1, &C::Plik1},
        {28, "TabelaKompensacji1", "&Tabela kompensacji", "Plik1", &C::TabelaKompensacji1, &C::Plik1},
        {4, "Drukuj1", "&Drukuj", "Plik1", &C::Drukuj1, &C::Plik1},
        {5, "Podgladwydruku1", "Podgląd wydruku", "Plik1", &C::Podgladwydruku1, &C::Plik1},
        {33, "File01", "&1", "Plik1", &C::File01, &C::Plik1},
        {34, "File11", "&2", "Plik1", &C::File11, &C::Plik1},
        {35, "File21", "&3", "Plik1", &C::File21, &C::Plik1},
        {36, "File31", "&4", "Plik1", &C::File31, &C::Plik1},
        {7, "Koniec1", "&Koniec", "Plik1", &C::Koniec1, &C::Plik1},
        // Edycja
        {8, "Danemaszyny1", "Dane maszyny", "Edycja1", &C::Danemaszyny1, &C::Edycja1},
        {9, "TabelaPomiarow", "Tabela Pomiarów", "Edycja1", &C::TabelaPomiarow, &C::Edycja1},
        {10, "PunktyPozycjonowania1", "Punkty Pozycjonowania", "Edycja1", &C::PunktyPozycjonowania1, &C::Edycja1},
        {19, "Puntyautomatycznie1", "Punkty generowane automatycznie", "Edycja1", &C::Puntyautomatycznie1, &C::Edycja1},
        {19, "PunktyZListy", "Punkty z listy", "Edycja1", &C::PunktyZListy, &C::Edycja1},
        {13, "Dlugoscpodstawki", "Długość podstawki", "Edycja1", &C::Dlugoscpodstawki, &C::Edycja1},
        {14, "Konfiguracja1", "&Konfiguracja", "Edycja1", &C::Konfiguracja1, &C::Edycja1},
        // Pomiar (positioning, velocity, angular)
        {16, "Start1", "Start", "Pomiar1", &C::Start1, &C::Pomiar1},
        {12, "Stop1", "Stop", "Pomiar1", &C::Stop1, &C::Pomiar1},
        {18, "ReczneZaliczeniePunktu", "Ręczne zaliczenie punktu", "Pomiar1", &C::ReczneZaliczeniePunktu, &C::Pomiar1},
        {41, "ReczneZaliczeniePunktuPK", "Ręczne zaliczenie punktu", "Pomiar1", &C::ReczneZaliczeniePunktuPK, &C::Pomiar1},
        {20, "StopPoKazdymCyklu1", "Stop po każdym cyklu", "Pomiar1", &C::StopPoKazdymCyklu1, &C::Pomiar1},
        {43, "KorekcjaWartosciZadanej", "Korekcja wartości zadanej", "Pomiar1", &C::KorekcjaWartosciZadanej, &C::Pomiar1},
        {38, "UstawSilnik1", "Ustaw odbłyśnik", "Pomiar1", &C::UstawSilnik1, &C::Pomiar1},
        // Pomiar (straightness and flatness lines)
        {22, "Automatyczny1", "&Automatyczny", "PomiarProstoliniowosc", &C::Automatyczny1, &C::PomiarProstoliniowosc},
        {32, "NastepnaOs1", "&Następna oś", "PomiarProstoliniowosc", &C::NastepnaOs1, &C::PomiarProstoliniowosc},
        {37, "Prostopadlosc", "Prostopadłość", "PomiarProstoliniowosc", &C::Prostopadlosc, &C::PomiarProstoliniowosc},
        {44, "Widok3D1", "Widok 3D", "PomiarProstoliniowosc", &C::Widok3D1, &C::PomiarProstoliniowosc},
        // Widok
        {29, "MenuItemWartosczadana", "&Wartość zadana", "MenuItemWidok", &C::MenuItemWartosczadana, &C::MenuItemWidok},
        {30, "MenuItemTabelkaOdchylek", "&Tabelka odchyłek", "MenuItemWidok", &C::MenuItemTabelkaOdchylek, &C::MenuItemWidok},
        {31, "WszyskieCykle1", "Wszystkie &cykle", "MenuItemWidok", &C::WszyskieCykle1, &C::MenuItemWidok},
        {39, "MenuItemKatCalkowity", "&Kąt całkowity", "MenuItemWidok", &C::MenuItemKatCalkowity, &C::MenuItemWidok},
        {40, "MenuItemTabelkaOdchylekPK", "&Tabelka odchyłek", "MenuItemWidok", &C::MenuItemTabelkaOdchylekPK, &C::MenuItemWidok},
        // Pomoc
        {24, "Spistreciiindex1", "&Spis treści i index", "Pomoc1", &C::Spistreciiindex1, &C::Pomoc1},
        {25, "Oprogramie1", "&O programie", "Pomoc1", &C::Oprogramie1, &C::Pomoc1},
    };
    return table;
}

// An action with no "Tag" property converts to 0, the same as a null action. Separators, the Język
// submenu and Opcje1/Funkcje1 therefore all read as Tag 0. A Tag set that contains 0 would reach
// them too.
int TMainForm::TagOf(const QAction* a) { return a ? a->property("Tag").toInt() : 0; }

// Walks MainMenuTagTable in order, so the table's order is both the menu bar order and the item
// order inside each menu.
void TMainForm::BuildMainMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    // Every top-level menu starts hidden. Until a page calls ShowMenuItemsByTag for it, nothing
    // shows on the menu bar.
    auto topLevel = [&](const QString& name, const QString& caption, int tag) {
        QMenu* m = bar->addMenu(caption);
        m->menuAction()->setObjectName(name);
        m->menuAction()->setProperty("Tag", tag);
        m->menuAction()->setVisible(false);  // each page shows the menus it uses
        return m->menuAction();
    };
    for (const MenuTagEntry& e : MainMenuTagTable()) {
        const QString name = QString::fromLatin1(e.name);
        // Entries without a parent become top-level menus. Their QAction is stored in the command
        // member, and later child entries fetch their QMenu from it.
        if (!e.parentCommand) {
            commands_.*e.command = topLevel(name, QString::fromUtf8(e.caption), e.tag);
            continue;
        }
        // The parent's member must already be set. Each child entry therefore has to come after
        // its top-level entry in the table.
        QMenu* m = (commands_.*e.parentCommand)->menu();
        // Group separators inside the file menu.
        if (e.command == &MainMenuCommands::ImportDanych || e.command == &MainMenuCommands::Drukuj1 ||
            e.command == &MainMenuCommands::File01 || e.command == &MainMenuCommands::Koniec1)
            m->addSeparator();
        // Gives the file menu the tail separator, Język, separator, Koniec. The first separator
        // comes from the group check above, and the other two steps run just before the Koniec
        // action is added.
        if (e.command == &MainMenuCommands::Koniec1) {
            commands_.Jezyk1 = m->addMenu(QStringLiteral("&Język"));
            commands_.Jezyk1->menuAction()->setObjectName("Jezyk1");
            m->addSeparator();
        }
        // The caption is UTF-8 because the table holds Polish letters. The object name is Latin-1,
        // which is enough for the plain ASCII names.
        QAction* a = m->addAction(QString::fromUtf8(e.caption));
        a->setObjectName(name);
        a->setProperty("Tag", e.tag);
        // Compares the name with each of the 13 entries in kCheckable. A name missing from that
        // list leaves the action uncheckable, whatever the table says.
        for (const char* c : kCheckable)
            if (name == QLatin1String(c)) a->setCheckable(true);
        commands_.*e.command = a;
    }
    // This runs after the loop, because these four members are only set once the table has been
    // walked.
    for (QAction* recent : {commands_.File01, commands_.File11, commands_.File21, commands_.File31})
        recent->setVisible(false);  // recent files: none yet
    // The service menus carry no Tag: only the service panel shows them.
    commands_.Opcje1 = topLevel("Opcje1", QStringLiteral("Opcje"), 0);
    commands_.Funkcje1 = topLevel("Funkcje1", QStringLiteral("Funkcje"), 0);

    // Koniec1 is connected here, once its action exists. Its caption, Tag and visibility come from
    // the table like every other command.
    connect(Commands().Koniec1, &QAction::triggered, this, &TMainForm::DisconnectAndClose);

    // Pop-up menus of the positioning and angular charts (their first items mark the bottom axis).
    commands_.PopupMenuWykres = new QMenu(this);
    commands_.PopupMenuWykres->setObjectName("PopupMenuWykres");
    // The positioning chart's x-axis choice is one command ("Oś &X"), off while a run lasts.
    QMenu* xAxis = commands_.PopupMenuWykres->addMenu(QStringLiteral("Oś &X"));
    // The submenu and its menu action both carry the name "MenuOsX".
    xAxis->setObjectName("MenuOsX");  // the language file sets its title, which its command shows
    commands_.MenuOsX = xAxis->menuAction();
    commands_.MenuOsX->setObjectName("MenuOsX");
    commands_.Numerpunktu1 = xAxis->addAction(QStringLiteral("Numer punktu"));
    commands_.Numerpunktu1->setObjectName("Numerpunktu1");
    commands_.Dystans1 = xAxis->addAction(QStringLiteral("Dystans"));
    commands_.Dystans1->setObjectName("Dystans1");
    commands_.PopupMenuPK = new QMenu(this);
    commands_.PopupMenuPK->setObjectName("PopupMenuPK");
    commands_.Numerpunktu2 = commands_.PopupMenuPK->addAction(QStringLiteral("Numer punktu"));
    commands_.Numerpunktu2->setObjectName("Numerpunktu2");
    commands_.Kat1 = commands_.PopupMenuPK->addAction(QStringLiteral("&Kąt"));
    commands_.Kat1->setObjectName("Kat1");
    // Both charts start with the point number on the bottom axis. OptionsParts::ApplyLengthUnit
    // reads Numerpunktu1's check to choose its rules.
    for (QAction* a : {commands_.Numerpunktu1, commands_.Dystans1, commands_.Numerpunktu2, commands_.Kat1}) a->setCheckable(true);
    commands_.Numerpunktu1->setChecked(true);
    commands_.Numerpunktu2->setChecked(true);
}

// Items nested deeper, such as the entries of the Język submenu, are also left alone. Tags outside
// 0..255 are skipped before the set is tested. For example, the set {12, 16} with flag false
// disables Start and Stop under Pomiar1 and leaves the other items unchanged.
void TMainForm::EnableMenuItemsByTag(const TTagSet& tags, bool flag) {
    // One level below the top-level commands; the top-level commands stay as they are.
    for (QAction* top : menuBar()->actions()) {
        if (!top->menu()) continue;
        for (QAction* a : top->menu()->actions()) {
            if (a->isSeparator()) continue;
            const int tag = TagOf(a);
            if (tag >= 0 && tag < 256 && tags.test(size_t(tag))) a->setEnabled(flag);
        }
    }
}

// Unlike EnableMenuItemsByTag, this also switches the top-level commands. For example, the set
// {21, 22} with flag true shows the straightness "P&omiar" menu and its Automatyczny item, while
// Tag 11's menu stays as it was.
void TMainForm::ShowMenuItemsByTag(const TTagSet& tags, bool flag) {
    auto inSet = [&](const QAction* a) {
        const int tag = TagOf(a);
        return tag >= 0 && tag < 256 && tags.test(size_t(tag));
    };
    for (QAction* top : menuBar()->actions()) {
        if (inSet(top)) top->setVisible(flag);
        if (!top->menu()) continue;
        for (QAction* a : top->menu()->actions())
            if (!a->isSeparator() && inSet(a)) a->setVisible(flag);
    }
}
