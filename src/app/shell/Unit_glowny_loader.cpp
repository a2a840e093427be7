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
#include "app/shell/Unit_glowny_link.h"
#include "foundations/SharedGlobals.h"
#include "app/dialogs/Unit_Komunikaty.h"
#include "app/runs/ModeSequences.h"
#include "app/shell/ModeSequencesMainForm.h"
#include "app/pages/ServicePage.h"
#include "foundations/widgets/MessageDlg.h"
#include "instrument/ComDrv32.h"

void TMainForm::StartProgramLoad() {
    Threads().StartLoader(instrument::LoaderSpeeds{BaudRateIndex, AltBaudRateIndex});
}

app::LinkStateInput TMainForm::CurrentLinkState() const {
    app::LinkStateInput in;
    in.cardLink = instrument::ChosenLink() == instrument::LinkKind::Card;
    in.startupRunning = startupRunning_ && shownOnce_;
    in.interfaceError = InterfaceError;
    if (link_) {
        in.portOpen = link_->SerialLinkOpen();
        in.cardPortsError = link_->CardPortsError();
        in.comNumber = int(link_->Port().ComPort()) + 1;
        in.baud = ComPortBaudTable[std::min<size_t>(link_->Port().ComPortSpeed(), ComPortBaudTable.size() - 1)];
    }
    return in;
}

void TMainForm::StartBiosTextRead() { Threads().StartBiosText(); }

void TMainForm::AddMessageLine(const QString& line) {
    Service().AddListLine(instrument::LinkList::PSListBox2, line);
}

void TMainForm::ShowErrorBox(const QString& text) { ShowStartupMessage(text, TMsgDlgType::mtError); }

void TMainForm::SetStatusText(const QString& text) { Link().SetStatusText(text); }

void TMainForm::SetProgress(int percent) {
    percent = std::clamp(percent, 0, 100);
    // The service panel's bar always; the start picture's while it shows.
    Service().SetProgress(percent);
    if (ShownPage() == MainPage::Wstep) StartView->SetProgress(percent);
}

void TMainForm::ShowCommandError() {
    Service().ShowCommandError();
}

bool TMainForm::ServicePageShown() { return ShownPage() == MainPage::Serwis; }

bool TMainForm::SerialPortOpen() { return !Service().ConnectOffered(); }

void TMainForm::Reconnect(uint8_t speedIndex) {
    // The loader has set the port's speed already; the window's connect path opens the port
    // and shows the link state.
    if (link_)
        Link().Port().SetComPortSpeed(TComPortBaudRate(std::min<int>(speedIndex, br115200)));
    Service().ShowLinkSpeed(speedIndex);
    Link().ConnectPort();
}

void TMainForm::RememberBaudRates(uint8_t mainIndex, uint8_t altIndex) {
    BaudRateIndex = mainIndex;
    AltBaudRateIndex = altIndex;
}

void TMainForm::ReportLoadEnd(bool failed) {
    if (Komunikaty) Komunikaty->KoniecPrzerwaniaLadowanieP(failed);
}

void TMainForm::LoaderEnded(const instrument::LoadResult& result) {
    // The link status window reports the end and leaves the start picture for the main menu.
    LoadProgramSink::LoaderEnded(result);
    if (ShownPage() == MainPage::MenuGlowne) modes::UpdateCaption(ModeHost());
    ShowQueuedStartupMessages();
}

void TMainForm::ClearList(instrument::LinkList list) { Service().ClearList(list); }

void TMainForm::AddListLine(instrument::LinkList list, const QString& line) { Service().AddListLine(list, line); }
