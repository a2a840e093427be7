#pragma once
// The main window's notebook pages and menu commands by name: every part of the window reaches a
// page or a command through these, never by a number or by the command's name string.
#include <bitset>
#include <initializer_list>

class QAction;
class QMenu;

// The pages of the main window's notebook, in their order.
enum class MainPage : int {
    Wstep = 0,            // the start picture
    MenuGlowne = 1,       // the main menu
    Wyswietlacz = 2,      // the live readout
    Pozycjonowanie = 3,   // positioning and straightness (a flatness line is measured here too)
    Predkosc = 4,         // velocity
    PodzialyKatowe = 5,   // angular divisions
    Serwis = 6,           // the service panel
    TabelaPomiarow = 7,   // the measurement table
    MapaPlaskosci = 8,    // the flatness map
    AnalizaFFT = 9,       // the vibration spectrum
    Justowanie = 10,      // the beam alignment
};

// The Tags the main menu's commands carry; a mode shows, hides, enables and disables commands
// by sets of them. Most Tags belong to one command and take its name.
enum class MenuTag : int {
    Otworz1 = 1,
    Zapisz1 = 2,
    Zapiszjako1 = 3,
    Drukuj1 = 4,
    Podgladwydruku1 = 5,
    ImportDanych = 6,
    Koniec1 = 7,
    Danemaszyny1 = 8,
    TabelaPomiarow = 9,
    PunktyPozycjonowania1 = 10,
    Pomiar1 = 11,
    Stop1 = 12,
    Dlugoscpodstawki = 13,
    Konfiguracja1 = 14,
    Edycja1 = 15,
    Start1 = 16,
    NoCommand17 = 17,  // named in several sets, carried by no command
    ReczneZaliczeniePunktu = 18,
    PointSource = 19,  // "Punkty generowane automatycznie" and "Punkty z listy"
    StopPoKazdymCyklu1 = 20,
    PomiarProstoliniowosc = 21,
    Automatyczny1 = 22,
    Pomoc1 = 23,
    Spistreciiindex1 = 24,
    Oprogramie1 = 25,
    Plik1 = 26,
    MenuItemWidok = 27,
    TabelaKompensacji1 = 28,
    MenuItemWartosczadana = 29,
    MenuItemTabelkaOdchylek = 30,
    WszyskieCykle1 = 31,
    NastepnaOs1 = 32,
    File01 = 33,
    File11 = 34,
    File21 = 35,
    File31 = 36,
    Prostopadlosc = 37,
    UstawSilnik1 = 38,
    MenuItemKatCalkowity = 39,
    MenuItemTabelkaOdchylekPK = 40,
    ReczneZaliczeniePunktuPK = 41,
    Eksport1 = 42,
    KorekcjaWartosciZadanej = 43,
    Widok3D1 = 44,
};

// A set of main-menu Tags, one bit per Tag value 0..255.
using TTagSet = std::bitset<256>;
TTagSet TagSet(std::initializer_list<MenuTag> tags);

// The main menu's commands and the charts' pop-up commands, made once with the menu. A top-level
// command's submenu is its action's menu().
struct MainMenuCommands {
    // top-level commands, in menu bar order; the service menus carry no Tag
    QAction* Plik1 = nullptr;
    QAction* Edycja1 = nullptr;
    QAction* Pomiar1 = nullptr;
    QAction* PomiarProstoliniowosc = nullptr;
    QAction* MenuItemWidok = nullptr;
    QAction* Pomoc1 = nullptr;
    QAction* Opcje1 = nullptr;
    QAction* Funkcje1 = nullptr;
    // Plik
    QAction* Otworz1 = nullptr;
    QAction* Zapisz1 = nullptr;
    QAction* Zapiszjako1 = nullptr;
    QAction* ImportDanych = nullptr;
    QAction* Eksport1 = nullptr;
    QAction* TabelaKompensacji1 = nullptr;
    QAction* Drukuj1 = nullptr;
    QAction* Podgladwydruku1 = nullptr;
    QAction* File01 = nullptr;  // the four recent files
    QAction* File11 = nullptr;
    QAction* File21 = nullptr;
    QAction* File31 = nullptr;
    QMenu* Jezyk1 = nullptr;  // the language menu
    QAction* Koniec1 = nullptr;
    // Edycja
    QAction* Danemaszyny1 = nullptr;
    QAction* TabelaPomiarow = nullptr;
    QAction* PunktyPozycjonowania1 = nullptr;
    QAction* Puntyautomatycznie1 = nullptr;
    QAction* PunktyZListy = nullptr;
    QAction* Dlugoscpodstawki = nullptr;
    QAction* Konfiguracja1 = nullptr;
    // Pomiar (positioning, velocity, angular)
    QAction* Start1 = nullptr;
    QAction* Stop1 = nullptr;
    QAction* ReczneZaliczeniePunktu = nullptr;
    QAction* ReczneZaliczeniePunktuPK = nullptr;
    QAction* StopPoKazdymCyklu1 = nullptr;
    QAction* KorekcjaWartosciZadanej = nullptr;
    QAction* UstawSilnik1 = nullptr;
    // Pomiar (straightness and flatness lines)
    QAction* Automatyczny1 = nullptr;
    QAction* NastepnaOs1 = nullptr;
    QAction* Prostopadlosc = nullptr;
    QAction* Widok3D1 = nullptr;
    // Widok
    QAction* MenuItemWartosczadana = nullptr;
    QAction* MenuItemTabelkaOdchylek = nullptr;
    QAction* WszyskieCykle1 = nullptr;
    QAction* MenuItemKatCalkowity = nullptr;
    QAction* MenuItemTabelkaOdchylekPK = nullptr;
    // Pomoc
    QAction* Spistreciiindex1 = nullptr;
    QAction* Oprogramie1 = nullptr;

    // The positioning chart's pop-up menu: "Oś &X" (Numerpunktu1, Dystans1), off while a run lasts.
    QMenu* PopupMenuWykres = nullptr;
    QAction* MenuOsX = nullptr;
    QAction* Numerpunktu1 = nullptr;
    QAction* Dystans1 = nullptr;
    // The angular chart's pop-up menu.
    QMenu* PopupMenuPK = nullptr;
    QAction* Numerpunktu2 = nullptr;
    QAction* Kat1 = nullptr;
    QAction* OY1 = nullptr;  // "Oś &Y" of both pop-up menus
    // "Kreślone parametry" of the positioning chart's pop-up: the plotted characteristics.
    QAction* Parametry1 = nullptr;
    // "&Kopiuj do schowka" of the positioning, velocity and angular charts.
    QAction* Kopiujdoschowka1 = nullptr;
    // The velocity chart's pop-up menu.
    QMenu* PopupMenuPredkosc = nullptr;
    QAction* Skalaosiprdkoci1 = nullptr;
    QAction* Skalaosiczasu1 = nullptr;
    // Commands added by the dialogs' area: the G-code generator and the permissible errors.
    QAction* Generujtras1 = nullptr;
    QAction* Dopuszczalnebdy1 = nullptr;
};
