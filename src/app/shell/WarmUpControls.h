#pragma once
// The view the signal monitor changes a waiting page's warm-up controls through.
#include "app/pages/WarmUpControls.h"
#include "instrument/OdczytSygnaluPomiarowego.h"

// The signal monitor's view of a NotebookMainForm page: 2 the live readout, 3 linear, 4
// velocity, 5 angular and 9 vibration wait for the head, 6 is the service panel.
MonitoredPage MonitoredPageOf(int mainPage);

class WarmUpControlsView final : public IWarmUpView {
public:
    WarmUpControlsView() = default;
    explicit WarmUpControlsView(const WarmUpControls& c) : c_(c) {}

    void SetGaugeShown(bool on) override;
    void ShowGaugeLevel(int level) override;
    void SetPanelShown(bool on) override;
    void SetStartShown(bool on) override;
    void SetLabelShown(bool on) override;
    void SetLabelText(const QString& text) override;
    void EnableZeroing() override;

private:
    WarmUpControls c_;
};
