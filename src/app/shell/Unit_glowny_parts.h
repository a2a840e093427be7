#pragma once
// Where the main window keeps its parts and the adapters through which its pages, dialogs and
// threads call it. Each is defined in the file of its area and made on first use by its
// accessor; all live as long as the window. A part keeps state of its own; an adapter
// implements one interface by forwarding to the window. The data module of the machine table
// is made with the parts, before the window's contents; the link status window after them.
#include <memory>

#include "app/rules/UDataModule.h"
#include "app/shell/Unit_glowny.h"

class TFRejestracja;
class TKomunikaty;

struct TMainForm::Parts {
    class MainMenuCallsAdapter;
    class PositioningPageCallsAdapter;
    class EnvironmentPanelCallsAdapter;
    class ServicePanelHostAdapter;
    class TypePageCallsAdapter;
    struct PageCallsAdapters;  // the live readout, velocity, angular, flatness and vibration pages'
    class ModeHostCallsAdapter;
    class LinkStatusCallsAdapter;
    class RecordingSourceAdapter;
    class OptionsDialogHostAdapter;
    class PrintHostAdapter;
    class MenuCommandParts;

    TDataModule1 dataModule;
    std::unique_ptr<TKomunikaty> linkStatus;
    std::shared_ptr<RunParts> runs;
    std::shared_ptr<ReadingParts> reading;
    std::shared_ptr<LoaderParts> loader;
    std::shared_ptr<OptionsParts> options;
    std::shared_ptr<FileParts> files;
    std::shared_ptr<MenuCommandParts> menuCommands;
    std::shared_ptr<ServicePanelParts> servicePanel;
    std::shared_ptr<StoredSettingsParts> storedSettings;
    std::shared_ptr<TypePageParts> typePages;
    std::shared_ptr<RunControlParts> runControl;
    std::shared_ptr<SummaryParts> summary;
    std::shared_ptr<MainMenuCallsAdapter> mainMenuCalls;
    std::shared_ptr<PositioningPageCallsAdapter> positioningPageCalls;
    std::shared_ptr<EnvironmentPanelCallsAdapter> environmentPanelCalls;
    std::shared_ptr<ServicePanelHostAdapter> servicePanelHost;
    std::shared_ptr<TypePageCallsAdapter> typePageCalls;
    std::shared_ptr<PageCallsAdapters> pageCalls;
    std::shared_ptr<ModeHostCallsAdapter> modeHostCalls;
    std::shared_ptr<LinkStatusCallsAdapter> linkStatusCalls;
    std::shared_ptr<RecordingSourceAdapter> recordingSource;
    std::shared_ptr<OptionsDialogHostAdapter> optionsDialogHost;
    // The recording window while it is open (the link status window adds its error row), else
    // null: the window tells its source when it opens and closes. The head link's end frees one
    // still open (RunRecordingWindow makes it on the heap).
    TFRejestracja* FRejestracja = nullptr;
};
