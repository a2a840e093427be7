#pragma once
// The main window's configuration command ("Ko&nfiguracja" on the main menu page, "Edycja >
// Konfiguracja"), what follows the length and readout units, and the resolution switch
// (Unit_glowny_options.cpp).

#include "app/shell/Unit_glowny.h"

class TMainForm::OptionsParts {
public:
    explicit OptionsParts(TMainForm& f) : f_(f) {}

    // "Edycja > Konfiguracja" connected (construction).
    void Connect();
    // "Ko&nfiguracja" (fromBitButton: the main menu page's button opens on "Interfejs") and
    // "Edycja > Konfiguracja" (the page of the current measurement type).
    void BitBtnKonfiguracjaClick(bool fromBitButton);
    // Start points, their unit labels, the position chart's axis title and the readout unit
    // follow LengthUnit; then the live readout's unit labels and decimals.
    void ApplyLengthUnit();
    // 10 nm <-> 100 nm (BRozdziel): the head's resolution byte, the readout decimals and the
    // filter's threshold follow.
    void BRozdzielClick();

private:
    // The live readout's unit label and decimals by the readout unit and DisplayPrecision.
    void ApplyDisplayUnit();

    TMainForm& f_;
};
