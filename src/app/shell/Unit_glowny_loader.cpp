// The main window's side of the firmware loader and of the BIOS text reader: what they show in
// the service page and the start page, and the serial reconnects they ask for.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <algorithm>

#include "app/rules/LinkState.h"
#include "app/pages/StartPage.h"
#include "app/shell/Unit_glowny.h"
#include "app/shell/Unit_glowny_parts.h"
#include "app/shell/Unit_glowny_loader.h"
#include "app/shell/Unit_glowny_link.h"
#include "instrument/UOdczytB.h"
#include "app/dialogs/Unit_Komunikaty.h"
#include "app/runs/ModeSequences.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "app/pages/ServicePage.h"
#include "foundations/widgets/MessageDlg.h"
#include "instrument/ComDrv32.h"


app::LinkStateInput TMainForm::CurrentLinkState() const {
    app::LinkStateInput in;
    in.cardLink = link_ && link_->HeadPort().Kind() == instrument::LinkKind::Card;
    in.startupRunning = startupMessages_.StartupRunning() && shownOnce_;
    in.interfaceError = threads_ && threads_->LinkState().InterfaceError;
    if (link_) {
        in.portOpen = link_->SerialLinkOpen();
        in.cardPortsError = link_->CardPortsError();
        in.comNumber = int(link_->Port().ComPort()) + 1;
        in.baud = ComPortBaudTable[std::min<size_t>(link_->Port().ComPortSpeed(), ComPortBaudTable.size() - 1)];
    }
    return in;
}

// What the firmware loader shows and asks of the window.
class TMainForm::LoaderParts::LoadProgramSinkAdapter final : public instrument::LoadProgramSink {
public:
    explicit LoadProgramSinkAdapter(TMainForm& f) : f_(f) {}

    void AddMessageLine(const QString& line) override {
        f_.Service().AddListLine(instrument::LinkList::PSListBox2, line);
    }
    void ShowErrorBox(const QString& text) override { f_.startupMessages_.Show(text, TMsgDlgType::mtError); }
    void SetStatusText(const QString& text) override { f_.Link().SetStatusText(text); }
    void SetProgress(int percent) override {
        percent = std::clamp(percent, 0, 100);
        // The service panel's bar always; the start picture's while it shows.
        f_.Service().SetProgress(percent);
        if (f_.ShownPage() == MainPage::Wstep) f_.StartView->SetProgress(percent);
    }
    void ShowCommandError() override { f_.Service().ShowCommandError(); }
    bool ServicePageShown() override { return f_.ServicePageShown(); }
    bool SerialPortOpen() override { return !f_.Service().ConnectOffered(); }
    void Reconnect(uint8_t speedIndex) override {
        // The loader has set the port's speed already; the window's connect path opens the port
        // and shows the link state.
        f_.Link().Port().SetComPortSpeed(TComPortBaudRate(std::min<int>(speedIndex, br115200)));
        f_.Service().ShowLinkSpeed(speedIndex);
        f_.Link().ConnectPort();
    }
    void RememberBaudRates(uint8_t mainIndex, uint8_t altIndex) override {
        f_.Settings().BaudRateIndex = mainIndex;
        f_.Settings().AltBaudRateIndex = altIndex;
    }
    void ReportLoadEnd(bool failed, const QString& lastError) override {
        f_.LinkStatus().KoniecPrzerwaniaLadowanieP(failed, lastError);
    }
    void LoaderEnded(const instrument::LoadResult& result, const QString& lastError,
                     instrument::HeadLinkState& link) override {
        // The link status window reports the end and leaves the start picture for the main menu.
        LoadProgramSink::LoaderEnded(result, lastError, link);
        if (f_.ShownPage() == MainPage::MenuGlowne) modes::UpdateCaption(f_.ModeHost());
        f_.ShowQueuedStartupMessages();
    }

private:
    TMainForm& f_;
};

// Where the card's start-up text goes: the service panel's lists.
class TMainForm::LoaderParts::BiosTextSinkAdapter final : public instrument::BiosTextSink {
public:
    explicit BiosTextSinkAdapter(TMainForm& f) : f_(f) {}
    void ClearList(instrument::LinkList list) override { f_.Service().ClearList(list); }
    void AddListLine(instrument::LinkList list, const QString& line) override { f_.Service().AddListLine(list, line); }

private:
    TMainForm& f_;
};

bool TMainForm::ServicePageShown() const { return ShownPage() == MainPage::Serwis; }

TMainForm::LoaderParts& TMainForm::Loader() {
    if (!parts_->loader) parts_->loader = std::make_shared<LoaderParts>(*this);
    return *parts_->loader;
}

TMainForm::LoaderParts::LoaderParts(TMainForm& f) : f_(f) {}
TMainForm::LoaderParts::~LoaderParts() = default;

void TMainForm::LoaderParts::StartProgramLoad() {
    f_.Threads().StartLoader(instrument::LoaderSpeeds{f_.Settings().BaudRateIndex, f_.Settings().AltBaudRateIndex});
}

void TMainForm::LoaderParts::StartBiosTextRead() { f_.Threads().StartBiosText(); }

instrument::LoadProgramSink& TMainForm::LoaderParts::AsLoadProgramSink() {
    if (!loadProgramSink_) loadProgramSink_ = std::make_unique<LoadProgramSinkAdapter>(f_);
    return *loadProgramSink_;
}

instrument::BiosTextSink& TMainForm::LoaderParts::AsBiosTextSink() {
    if (!biosTextSink_) biosTextSink_ = std::make_unique<BiosTextSinkAdapter>(f_);
    return *biosTextSink_;
}
