#pragma once
// The main window's service panel: entering and leaving it, the key sequences typed anywhere on
// the window, and the calibration form (Unit_glowny_service.cpp).
#include <QChar>
#include <QString>
#include <array>
#include <cstdint>

#include "app/rules/ServicePanel.h"
#include "app/shell/Unit_glowny.h"

class TKalibracja;

class TMainForm::ServicePanelParts {
public:
    explicit ServicePanelParts(TMainForm& f) : f_(f) {}

    // The panel instead of the page shown, with the service menus; the page and caption it was
    // entered from come back when it is left.
    void EnterServicePanel();
    void LeaveServicePanel();
    void ShowPageBeforeService();
    void HideServiceMenus();
    // A key typed anywhere on the window: the service and calibration sequences.
    void FormKeyPress(QChar key);
    // The calibration form, modal; while it is open the frame parser and the environment
    // thread show into it.
    void kalibracja1Click();
    bool CalibrationFormShown() const { return CalibrationForm != nullptr; }
    // The form is open and reading the sensors.
    bool CalibrationFormReading() const;
    void ShowCalibrationOffsets(int32_t x, int32_t y);
    void ShowCalibrationCounts(const std::array<int32_t, 6>& counts);

private:
    TMainForm& f_;
    service::KeySequenceMatcher KeySequences;
    TKalibracja* CalibrationForm = nullptr;
    MainPage SavedServicePage = MainPage::MenuGlowne;
    QString SavedServiceCaption;
};
