#pragma once
// The pages as the mode sequences see them: one narrow view per page, implemented by the page
// that owns the controls. The sequences decide what shows in which mode; a page only knows how
// it shows it.
#include <QString>
#include <optional>

namespace modes {

// What the live readout shows after a switch; unset members stay as they are.
struct ReadoutView {
    QString TypeCaption;                    // the measurement type button
    std::optional<bool> LengthLabelShown;
    std::optional<bool> VelocityLabelShown;
    QString LengthLabel;
    QString VelocityLabel;
    int Decimals = -1;                      // the readout's decimals and the most its switch offers
    std::optional<bool> PhotoShown;         // the set-up picture
};

// The live readout page (page 2).
class ReadoutPageView {
public:
    virtual ~ReadoutPageView() = default;
    // 0 the readout, 1 the message page.
    virtual void ShowReadoutPage(int page) = 0;
    // "Justowanie" ticked: the alignment view in place of the set-up picture.
    virtual bool AlignmentChecked() const = 0;
    virtual void ShowReadoutView(const ReadoutView& v) = 0;
    // Entry: the type, axis and zeroing switches and the way back enabled, the run panel hidden.
    virtual void EnableSwitches() = 0;
    // The head is off: the message page says so and zeroing is disabled.
    virtual void ShowHeadOff(const QString& text) = 0;
    // No interface: the monitor's gauge hidden and zeroing disabled.
    virtual void ShowInterfaceError() = 0;
    virtual void ShowAxisCaption(const QString& caption) = 0;
};

// The positioning page (page 3), which also measures the straightness and flatness lines.
class PositioningPageView {
public:
    virtual ~PositioningPageView() = default;
    // The target readout zeroed, the measured readout shown, the target readout and the
    // deviation table as asked.
    virtual void ShowPositioningReadouts(bool targetShown, bool deviationTableShown) = 0;
    virtual void HidePositioningReadouts() = 0;
    // The straightness readouts of both axes, the two-axis readout and the straightness gauge.
    virtual void ShowStraightnessReadouts() = 0;
    virtual void HideStraightnessGauge() = 0;
    virtual void ShowStartButton() = 0;
    // The head is ready: the start button enabled and the waiting label hidden.
    virtual void EnableStart() = 0;
    // The manual acceptance button.
    virtual void ShowAcceptButton(bool on) = 0;
    // Automatic acceptance on a straightness line: its waiting time shows instead of the
    // manual acceptance button.
    virtual void ShowAutomaticAcceptance(bool automatic) = 0;
};

// The velocity page (page 4).
class VelocityPageView {
public:
    virtual ~VelocityPageView() = default;
    // The head is ready: the signal gauge, the readouts and the enabled start button shown,
    // the waiting label hidden.
    virtual void ShowStartControls() = 0;
};

// The angular page (page 5).
class AngularPageView {
public:
    virtual ~AngularPageView() = default;
    // The total angle zeroed, the measured angle shown, the total angle readout as asked.
    virtual void ShowAngleReadouts(bool totalShown) = 0;
    virtual void HideAngleReadouts() = 0;
    // The head is ready: the enabled start button shown, the waiting label hidden.
    virtual void ShowStartControls() = 0;
};

// The vibration page (page 9).
class VibrationPageView {
public:
    virtual ~VibrationPageView() = default;
    // The head is ready: the signal gauge and the enabled measure button shown, the waiting
    // label hidden.
    virtual void ShowStartControls() = 0;
};

}  // namespace modes
