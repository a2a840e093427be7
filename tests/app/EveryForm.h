/*
 * Builds a list of named factories, one per form, so a test can construct each form fresh and go
 * over the list. Forms that need collaborators take them from EveryForm's arguments. Each lambda
 * captures those arguments by reference, so the caller's objects must outlive the returned vector
 * and every widget it builds. NoRecording and NoLinkStatusCalls are empty doubles a caller can
 * pass in for the recording source and the link status calls.
 */
#pragma once
// Every form of the program, each made by a function: tests that go over all forms alike (their
// language, their fit on a small screen) share this one list.
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "app/dialogs/CoRysowac.h"
#include "app/dialogs/Form_Gcodes.h"
#include "app/dialogs/HelpWindow.h"
#include "app/dialogs/InfoForm.h"
#include "app/dialogs/Informacje.h"
#include "app/dialogs/LinearyzujWykres.h"
#include "app/dialogs/Podstawka.h"
#include "app/dialogs/PunktyPoz.h"
#include "app/dialogs/SkalowanieOsi.h"
#include "app/dialogs/Stol.h"
#include "app/dialogs/UDBMaszyny.h"
#include "app/dialogs/UKorCos.h"
#include "app/dialogs/UPoczatek.h"
#include "app/dialogs/UProstopa.h"
#include "app/dialogs/UWybDrukFFT.h"
#include "app/dialogs/Unit_DaneMaszyny.h"
#include "app/dialogs/WybFormat.h"
#include "app/dialogs/WyborKatalogu.h"
#include "app/dialogs/ZrWsDlg.h"
#include "app/dialogs/opcje.h"
#include "app/dialogs/rejstracja.h"
#include "foundations/widgets/UInputError.h"
#include "instrument/UCheckCom.h"
#include "app/dialogs/UPomiarFFT.h"
#include "app/dialogs/UUstawSilnik.h"
#include "app/dialogs/UWykCom.h"
#include "app/dialogs/Unit_Kalibracja.h"
#include "app/dialogs/Unit_Komunikaty.h"
#include "reports/prev1_32.h"
#include "app/rules/UDataModule.h"
#include "reports/ReportEngine.h"
#include "support/InstrumentSinkDoubles.h"

namespace everyform {

// A recording source with nothing recorded.
struct NoRecording final : RecordingSource {
    // Reports a zero reading shown with 3 decimals, and default-constructed environment texts.
    double ShownValue() const override { return 0.0; }
    int ShownDecimals() const override { return 3; }
    RecordingEnvironment EnvironmentTexts() const override { return {}; }
    TVelValue& Samples() override { return samples; }
    SavedData& Saved() override { return saved; }
    instrument::ReadingSession& Session() override { return session; }
    // Opening and closing of the recording window are ignored, so a test can create and destroy
    // TFRejestracja without side effects.
    void RecordingWindowOpened(TFRejestracja&) override {}
    void RecordingWindowClosed(TFRejestracja&) override {}
    // Samples, Saved and Session hand out references to these members, so anything a form writes
    // through them stays here for as long as this object lives.
    TVelValue samples;
    SavedData saved;
    instrument::ReadingSession session;
};

// The link status window's calls, none of which reaches a window.
struct NoLinkStatusCalls final : testsupport::QuietKomunikatySink {};

// Pairs a form's label with its factory; each call to make builds a new widget that the caller
// owns. The names given here are string literals, so the pointer stays valid.
struct FormMaker {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

// The arguments are only captured here, not used; each lambda reads them when make runs. For
// example, HeadPort() is asked at that moment, not when the list is built.
inline std::vector<FormMaker> EveryForm(TMachineTable& machines, RecordingSource& recording,
                                        instrument::PortSearchThreads& searches,
                                        instrument::ReadingSession& session, TCalibrationData& calibration,
                                        instrument::LinkEvents& events, instrument::HeadLinkState& link,
                                        IKomunikatySink& linkStatusCalls) {
    // Each lambda returns a unique_ptr to its own form type, which converts to unique_ptr<QWidget>
    // through std::function's return type.
    return {
        {"FInputError", [] { return std::make_unique<TFInputError>(); }},
        {"FOpcje", [&searches] { return std::make_unique<TFOpcje>(searches); }},
        {"FPunktyPoz", [] { return std::make_unique<TFPunktyPoz>(); }},
        {"FormDaneMaszyny", [] { return std::make_unique<TFormDaneMaszyny>(); }},
        {"FBDMaszyny", [&machines] { return std::make_unique<TFBDMaszyny>(machines); }},
        {"InfoForm", [] { return std::make_unique<TInfoForm>(); }},
        {"ZrWsDlg", [] { return std::make_unique<TZrWsDlg>(); }},
        {"FPodstawka", [] { return std::make_unique<TFPodstawka>(); }},
        {"FSkalowanieOsi", [] { return std::make_unique<TFSkalowanieOsi>(); }},
        {"FormWyborKatalogu", [] { return std::make_unique<TFormWyborKatalogu>(); }},
        {"FormLinearyzujWykres", [] { return std::make_unique<TFormLinearyzujWykres>(); }},
        {"informacje", [] { return std::make_unique<Tinformacje>(); }},
        {"PoczatekForm", [] { return std::make_unique<TPoczatekForm>(); }},
        {"FWybDrukFFT", [] { return std::make_unique<TFWybDrukFFT>(); }},
        {"HelpWindow", [] { return std::make_unique<HelpWindow>(); }},
        {"FRejestracja", [&recording] { return std::make_unique<TFRejestracja>(recording); }},
        {"Kalibracja", [&calibration, &events] {
             // Shown, it asks for its file; no one answers a file dialog in a test.
             auto form = std::make_unique<TKalibracja>(calibration, events);
             // The replacement returns an empty QString instead of opening a file dialog.
             form->ChooseFile = [] { return QString(); };
             return form;
         }},
        {"Komunikaty", [&linkStatusCalls] { return std::make_unique<TKomunikaty>(linkStatusCalls); }},
        {"WyborOsi", [] { return std::make_unique<TWyborOsi>(); }},
        {"Form_Gcodes", [] { return std::make_unique<TForm_Gcodes>(0); }},
        {"FWybFormat", [] { return std::make_unique<TFWybFormat>(); }},
        {"FProstopa", [] { return std::make_unique<TFProstopa>(); }},
        {"FKorCos", [] { return std::make_unique<TFKorCos>(); }},
        {"FCoRysowac", [] { return std::make_unique<TFCoRysowac>(); }},
        {"fWykCom", [&searches] { return std::make_unique<TfWykCom>(searches); }},
        {"FPomiarFFT", [&session, &link, &linkStatusCalls] {
             // The port is read from linkStatusCalls each time this form is made, so a test that
             // changes the sink's port before make sees the new one.
             return std::make_unique<TFPomiarFFT>(session, link, linkStatusCalls.HeadPort());
         }},
        {"FUstawSilnik", [&session, &linkStatusCalls] {
             return std::make_unique<TFUstawSilnik>(session, linkStatusCalls.HeadPort());
         }},
        {"frmPreview", [] {
             // The preview is given a report with only a name set; std::move hands ownership of it
             // to the preview.
             auto report = std::make_unique<reports::Report>();
             report->name = "Report";
             return std::make_unique<reports::TfrmPreview>(std::move(report));
         }},
    };
}

}  // namespace everyform
