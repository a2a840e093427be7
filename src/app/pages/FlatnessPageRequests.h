#pragma once
// What the window asks of the flatness map page (page 8). The shell holds the page only as this
// interface; the page (FlatnessPage) implements it.

class QWidget;
namespace platform {
class TChart;
}

class FlatnessPageRequests {
public:
    virtual ~FlatnessPageRequests() = default;
    // Makes the page's controls (the notebook takes the page); connects them, the menu's
    // "&Następna oś" and the map's 16 line series.
    virtual QWidget* Build() = 0;
    virtual void Connect() = 0;
    // Chart title and value axis in the current language.
    virtual void TranslateCaptions() = 0;
    // The page entered (its main menu button).
    virtual void BitBtnMapaPlaskosciClick() = 0;
    // The map from the window's FlatnessLines: drawn again after a line is stored or a file is
    // loaded (the mask of measured lines first taken from the lines that hold points), or a
    // new empty map.
    virtual void UpdateLineMask() = 0;
    virtual void BuildFlatnessMap() = 0;
    virtual void ResetFlatnessMap() = 0;
    // "&Nowa Mapa" on or off (on once the map holds a line).
    virtual void EnableNewMap(bool on) = 0;
    // The map, as printed.
    virtual platform::TChart* Chart() const = 0;
};
