#pragma once
// The main window's measurement type pages: entering the positioning page, the open, save and
// stop commands of the type pages, the reading a page starts with, and the set-up and background
// pictures (Unit_glowny_types.cpp).
#include <QString>
#include <cstdint>

#include "app/shell/Unit_glowny.h"

class TMainForm::TypePageParts {
public:
    explicit TypePageParts(TMainForm& f) : f_(f) {}

    // The commands of this area connected (construction).
    void ConnectTypePages();
    // "Punkty z listy" and "Punkty generowane automatycznie": one tick, mirrored in
    // PointsFromList (construction; Unit_glowny_entry.cpp).
    void ConnectPageEntry();
    // A page waits for the laser: the signal monitor starts the page's reading once it is ready.
    void StartPageSignalMonitor();
    void BitBtnpozycjonowanieClick();
    void Otworz1Click();
    void Zapisz1Click();
    void PunktyZListyClick();
    void Stop1Click();
    void StopPoKazdymCyklu1Click();
    bool ShowPositioningResults();
    bool ShowSetupPicture();
    void SendValueToExcel(uint8_t digits, double value);
    void DisableLinearStart();
    // The reading of a page that is entered: at once with a ready head, else the signal monitor
    // (the start disabled until the head is ready); the environment reading runs either way.
    void StartPageReading(bool velocity);
    void ShowPositioningOnEnd();
    // The positioning chart's background of the cycle pattern (PositioningMethod); a missing
    // picture is said as the set-up picture's is.
    void ShowPositioningBackground();

private:
    // A missing picture: a message box with `text` the first time in a run (`said` then set);
    // on every visit the status line says `where` the picture was looked for, until `page` is
    // left.
    void SayMissingPicture(bool& said, const QString& text, const QString& where, MainPage page);
    // The line about a missing picture taken off the status bar (the picture is there now, or
    // its page was left).
    void ClearPictureStatus();

    TMainForm& f_;
    // A warning said once a run: the set-up picture, the chart background, the spreadsheet link.
    bool SetupPictureWarned = false;
    bool BackgroundPictureWarned = false;
    bool SpreadsheetTransferWarned = false;
    // The status line about a missing picture and the page it belongs to.
    QString pictureStatus_;
    MainPage pictureStatusPage_ = MainPage::Wstep;
};
