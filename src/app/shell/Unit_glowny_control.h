#pragma once
// The main window's run control: the save question before data are discarded, the run commands
// of the menus and the measurement header (Unit_glowny_control.cpp).
#include "app/shell/Unit_glowny.h"

class TMainForm::RunControlParts {
public:
    explicit RunControlParts(TMainForm& f) : f_(f) {}

    // Asked before the current mode's data are discarded: 2 Cancel, 6 Yes (save), 7 No.
    int AskSaveChanges();
    // Before a mode's data are discarded: the save question; Yes saves (a save that did not
    // happen keeps the data), No marks them saved. True when the caller may go on.
    bool SaveOrDiscardChanges(int mode);
    // Builds and connects this area's controls and timers (construction).
    void ConnectRunControl();
    // The target points of the positioning or angular run, and the measurement header.
    void PunktyPozycjonowania1Click();
    void Danemaszyny1Click();
    void ReczneZaliczeniePunktuClick();
    void Automatyczny1Click();
    void BitBtnProstolinowoscClick();
    // The environment readings or hand entries and today's date into the measurement header.
    void FillHeaderEnvironment();

private:
    TMainForm& f_;
};
