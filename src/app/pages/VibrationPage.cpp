// The vibration page: its controls, its entry from the main menu, an acquisition over the head,
// the spectrum of the samples and the display switches.
#include "app/pages/VibrationPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/dialogs/UPomiarFFT.h"
#include "app/pages/EvaluationViews.h"
#include "app/pages/PageControls.h"
#include "app/pages/WarmUpControls.h"
#include "app/rules/VibrationRules.h"
#include "app/runs/ModeSequences.h"
#include "evaluation/MeasurementFiles.h"
#include "evaluation/VibrationSpectrum.h"
#include "foundations/MeasurementModes.h"
#include "foundations/ProgramMessages.h"
#include "foundations/widgets/MessageDlg.h"
#include "foundations/widgets/RadioGroup.h"
#include "foundations/SharedGlobals.h"
#include "instrument/LinkPort.h"
#include "platform/widgets/ChartSeries.h"

using namespace pagecontrols;

namespace {


// The commands a vibration acquisition disables and its end enables again.
TTagSet VibrationCommandTags() { return TagSet({MenuTag::Zapisz1, MenuTag::Zapiszjako1, MenuTag::Drukuj1, MenuTag::Podgladwydruku1, MenuTag::Eksport1}); }

}  // namespace

// Holds the background's transform arrays while buffers_ is freed between leaving the page and the
// next Buffers() call.
struct VibrationPage::KeptBackground {
    std::vector<evaluation::TComplex> re, im;
};

VibrationPage::VibrationPage(QWidget* window, VibrationPageCalls& calls)
    : QObject(window), window_(window), calls_(calls) {}
VibrationPage::~VibrationPage() = default;

QWidget* VibrationPage::Build() {
    auto* page = named(new QWidget, "AnalizaFFT");
    auto* lay = new QHBoxLayout(page);
    // The time chart above the spectrum, the switches beside them.
    FFTCzas = chart(page, "FFTCzas");
    WykresFFT = chart(page, "WykresFFT");
    // SCzasowa shows the time samples on FFTCzas; SFreq shows the spectrum on WykresFFT.
    SCzasowa = FFTCzas->AddNewSeries<platform::TFastLineSeries>(QStringLiteral("SCzasowa"));
    SFreq = WykresFFT->AddNewSeries<platform::TFastLineSeries>(QStringLiteral("SFreq"));
    for (platform::TChart* c : {FFTCzas, WykresFFT}) {
        c->SetLegendVisible(false);
        c->SetAllowZoom(true);
    }
    auto* charts = new QVBoxLayout;
    charts->addWidget(FFTCzas, 1);
    charts->addWidget(WykresFFT, 1);
    lay->addLayout(charts, 3);

    auto* side = new QVBoxLayout;
    GaugeFFT = gauge(page, "GaugeFFT");
    Label31 = label(page, "Label31", QString());
    RGFFTCzas = named(new TRadioGroup(QStringLiteral("Sygnał"),
                                      {QStringLiteral("Dystans"), QStringLiteral("Prędkość"),
                                       QStringLiteral("Przyspieszenie")},
                                      page),
                      "RGFFTCzas");
    RGFFTOut = named(new TRadioGroup(QStringLiteral("Wynik"),
                                     {QStringLiteral("Amplituda"), QStringLiteral("Faza"),
                                      QStringLiteral("Część rzecz."), QStringLiteral("Część urojona")},
                                     page),
                     "RGFFTOut");
    CBSkladStala = named(new QCheckBox(QStringLiteral("Składowa stała"), page), "CBSkladStala");
    CBLog = named(new QCheckBox(QStringLiteral("Skala log."), page), "CBLog");
    cbBackGroundFFT = named(new QCheckBox(QStringLiteral("Redukcja tła"), page), "cbBackGroundFFT");
    // Background reduction waits for "Jako tło", which itself is enabled only after a spectrum has
    // been computed.
    cbBackGroundFFT->setEnabled(false);
    bSaveBackG = button(page, "bSaveBackG", QStringLiteral("Jako tło"));
    bSaveBackG->setEnabled(false);
    FFTPom = button(page, "FFTPom", QStringLiteral("P&omiar"));
    FFTGMenu = button(page, "FFTGMenu", QStringLiteral("&Główne menu"));
    for (QWidget* w : std::initializer_list<QWidget*>{GaugeFFT, Label31, RGFFTCzas, RGFFTOut, CBSkladStala, CBLog,
                                                      cbBackGroundFFT, bSaveBackG})
        side->addWidget(w);
    side->addStretch(1);
    side->addWidget(FFTPom);
    side->addWidget(FFTGMenu);
    lay->addLayout(side);
    return page;
}

void VibrationPage::Connect() {
    // The saved choices are restored before any signal is connected, so restoring them neither
    // calls Keep* nor redraws.
    const VibrationChoices saved = calls_.SavedChoices();
    // Clamping keeps a stored index within the radio items. For example, signal 5 becomes 2 and
    // output −1 becomes 0.
    RGFFTCzas->SetItemIndex(std::clamp<int>(saved.signal, 0, 2));
    RGFFTOut->SetItemIndex(std::clamp<int>(saved.output, 0, 3));
    CBSkladStala->setChecked(saved.dcComponent);
    CBLog->setChecked(saved.logScale);
    // The log axis is set directly; the minimum adjustment in CBLogClick is not applied at
    // start-up.
    WykresFFT->BottomAxis().SetLogarithmic(saved.logScale);

    connect(FFTPom, &QPushButton::clicked, this, &VibrationPage::FFTPomClick);
    connect(FFTGMenu, &QPushButton::clicked, this, &VibrationPage::FFTGMenuClick);
    // Each switch stores its new choice with the window first, then redraws from the controls.
    connect(RGFFTCzas, &TRadioGroup::changed, this, [this](int i) {
        calls_.KeepSignalChoice(i);
        RGFFTCzasClick();
    });
    connect(RGFFTOut, &TRadioGroup::changed, this, [this](int i) {
        calls_.KeepOutputChoice(i);
        RGFFTOutClick();
    });
    connect(bSaveBackG, &QPushButton::clicked, this, &VibrationPage::bSaveBackGClick);
    connect(cbBackGroundFFT, &QCheckBox::toggled, this, &VibrationPage::cbBackGroundFFTClick);
    // The DC switch replots through RGFFTOutClick, because the first plotted bin depends on it.
    connect(CBSkladStala, &QCheckBox::toggled, this, [this](bool on) {
        calls_.KeepDcComponent(on);
        RGFFTOutClick();
    });
    connect(CBLog, &QCheckBox::toggled, this, [this](bool on) {
        calls_.KeepLogScale(on);
        CBLogClick();
    });
}

evaluation::VibrationSettings VibrationPage::Settings() const {
    // Read from the controls and the window at each call; nothing is cached.
    evaluation::VibrationSettings s;
    s.signal = RGFFTCzas->ItemIndex();
    s.output = RGFFTOut->ItemIndex();
    s.showDc = CBSkladStala->isChecked();
    s.background = cbBackGroundFFT->isChecked();
    s.resolution10 = calls_.Resolution10Chosen();
    s.laserWavelength = calls_.LaserWavelength();
    return s;
}

void VibrationPage::ClearSeries() {
    SCzasowa->Clear();
    SFreq->Clear();
}

void VibrationPage::UndoZoom() {
    FFTCzas->UndoZoom();
    WykresFFT->UndoZoom();
}

void VibrationPage::ApplyAxisTitles() {
    const evaluation::VibrationSettings s = Settings();
    FFTCzas->LeftAxis().SetTitle(vibrationrules::TimeAxisTitle(calls_.Names(), s.signal));
    WykresFFT->LeftAxis().SetTitle(vibrationrules::SpectrumAxisTitle(calls_.Names(), s.signal, s.output));
}

evaluation::VibrationBuffers& VibrationPage::Buffers() {
    // Created on first use. A background kept by FreeVibrationBuffers is moved in once and then
    // dropped.
    if (!buffers_) {
        buffers_ = std::make_unique<evaluation::VibrationBuffers>();
        if (keptBackground_) {
            buffers_->FftBackRe = std::move(keptBackground_->re);
            buffers_->FftBackIm = std::move(keptBackground_->im);
            keptBackground_.reset();
        }
    }
    return *buffers_;
}

void VibrationPage::FreeVibrationBuffers() {
    // Nothing allocated means nothing to keep.
    if (!buffers_) return;
    // "Redukcja tła" keeps its background for the rest of the program (the frame it was stored
    // from is gone when the page is left); only the page's own arrays go.
    if (FftBackSamples) {
        // The transforms are kept only when a background frame exists. Without one they are freed
        // with the rest.
        keptBackground_ = std::make_unique<KeptBackground>();
        keptBackground_->re = std::move(buffers_->FftBackRe);
        keptBackground_->im = std::move(buffers_->FftBackIm);
    }
    buffers_.reset();
}

void VibrationPage::SetMainWindowEnabled(bool on) {
    calls_.SetWindowEnabled(on);
}

void VibrationPage::SendCommandByte(uint8_t b) { calls_.HeadPort().SendCommandByte(b); }

std::recursive_mutex& VibrationPage::SendLock() { return calls_.HeadPort().SendLock(); }

void VibrationPage::Sleep(int ms) { calls_.HeadPort().Sleep(ms); }

void VibrationPage::PurgeSerialInput() { calls_.HeadPort().PurgeSerialInput(); }

void VibrationPage::ShowConnectionError() { ShowMessage(Msg(QStringLiteral("stConnectionError"))); }

void VibrationPage::BitBtnFFTClick() {
    calls_.SetMeasurementMode(kModeVibration);
    calls_.ShowMenuItemsByTag(TagSet({MenuTag::Edycja1, MenuTag::Pomoc1, MenuTag::Plik1}), true);
    calls_.ShowMenuItemsByTag(TagSet({MenuTag::ImportDanych, MenuTag::TabelaPomiarow, MenuTag::PunktyPozycjonowania1, MenuTag::PointSource, MenuTag::Dlugoscpodstawki, MenuTag::MenuItemWidok, MenuTag::TabelaKompensacji1, MenuTag::Prostopadlosc, MenuTag::UstawSilnik1, MenuTag::ReczneZaliczeniePunktuPK, MenuTag::Widok3D1}), false);

    FFTCzas->BottomAxis().SetTitle(Msg("stCzas") + QStringLiteral(" [s]"));
    WykresFFT->BottomAxis().SetTitle(Msg("stCzest") + QStringLiteral(" [Hz]"));
    ApplyAxisTitles();
    calls_.ShowRecentFiles();
    calls_.ShowModeCaption();

    // Made once, zeroed at every entry (the background frame stays; its transform is made anew
    // from it at the next computation).
    Buffers() = evaluation::VibrationBuffers();
    // The sample bytes are set to exactly kFftSampleBytes zeros.
    calls_.FftSamples().fill(0, kFftSampleBytes);
    UndoZoom();

    // On a link error no reading starts and the measurement button is disabled; the page is still
    // shown.
    if (calls_.LinkState().InterfaceError) {
        FFTPom->setEnabled(false);
        GaugeFFT->hide();
    } else {
        // A ready head starts the FFT reading. Otherwise the signal monitor runs until
        // ShowStartControls is called.
        if (calls_.HeadReady())
            calls_.StartFftReading();
        else
            calls_.StartSignalMonitor();
        calls_.RestartMeteoReading();
    }
    calls_.ShowPage(MainPage::AnalizaFFT);
}

void VibrationPage::FFTPomClick() {
    // An unsaved measurement is saved or discarded first. Cancelling leaves everything as it was.
    if (!calls_.SaveOrDiscardChanges()) return;
    calls_.ResetHeadFlags();
    ClearSeries();
    UndoZoom();
    calls_.EnableMenuItemsByTag(VibrationCommandTags(), false);

    // The session flag is set and the window disabled before the dialog opens. The dialog uses
    // this page as its command path and its callbacks.
    calls_.Session().MeasurementRunning = true;
    SetMainWindowEnabled(false);
    // openAcquisitionForm later uses this form only while it is non-null and its acquisition
    // unfinished.
    FPomiarFFT = new TFPomiarFFT(calls_.Session(), calls_.LinkState(), *this, window_);
    FPomiarFFT->show();
    // The start command is sent after the form is shown, so the progress callbacks find it open.
    calls_.SendHeadCommand(HeadCommand::FftStart);
}

void VibrationPage::FFTGMenuClick() {
    if (!calls_.SaveOrDiscardChanges()) return;
    // Frees the page's arrays but keeps a saved background's transforms.
    FreeVibrationBuffers();
    // The file's body keeps its size: a later save writes it whole.
    calls_.FftSamples().fill(0, kFftSampleBytes);
    ClearSeries();

    // The watchdog is stopped, then the reading, then the FIFO is reset, before the main menu is
    // shown.
    calls_.HeadPort().Head()->StopWatchdog(calls_);
    calls_.StopReading();
    calls_.SendHeadCommand(HeadCommand::ResetFifo);
    // The locked commands stay disabled after the page is left.
    calls_.EnableMenuItemsByTag(VibrationCommandTags(), false);
    calls_.UpdateCaption();
    calls_.ShowPage(MainPage::MenuGlowne);
}

void VibrationPage::RGFFTCzasClick() {
    // A different signal changes the units, so both value axes go back to automatic scaling.
    FFTCzas->LeftAxis().SetAutomatic(true);
    WykresFFT->LeftAxis().SetAutomatic(true);
    ApplyAxisTitles();
    // Recomputes only when time samples are already shown; an empty series has nothing to
    // transform.
    if (SCzasowa->Count() > 0) ComputeVibrationSpectrum();
}

void VibrationPage::RGFFTOutClick() {
    ApplyAxisTitles();
    WykresFFT->LeftAxis().SetAutomatic(true);
    // Without buffers only the titles change.
    if (!buffers_) return;
    const evaluation::VibrationSettings s = Settings();
    // Replots the existing buffers without recomputing; the first bin comes from the DC choice in
    // Settings.
    evaluationviews::PlotSpectrum(*buffers_, s, s.FirstBin(), *SCzasowa, *SFreq);
}

void VibrationPage::CBLogClick() {
    platform::TChartAxis& axis = WykresFFT->BottomAxis();
    if (CBLog->isChecked()) {
        // AdjustAxes first, so Minimum reflects the data. A negative minimum is then replaced,
        // since a logarithmic axis cannot start below zero.
        WykresFFT->AdjustAxes();
        if (axis.Minimum() < 0.0) axis.SetMinimum(vibrationrules::LogAxisMinimum(axis.Minimum()));
    }
    axis.SetLogarithmic(CBLog->isChecked());
}

void VibrationPage::ComputeVibrationSpectrum() {
    const evaluation::TFftFrame frame = evaluation::FftFrameFromBytes(calls_.FftSamples());
    evaluation::TFftFrame back{};
    // The background frame is decoded only when one was saved; otherwise ComputeSpectrum gets a
    // null background.
    if (FftBackSamples) back = evaluation::FftFrameFromBytes(*FftBackSamples);
    evaluationviews::ShowVibrationCurves(
        evaluation::ComputeSpectrum(Buffers(), frame, FftBackSamples ? &back : nullptr, Settings()), *SCzasowa, *SFreq);
    bSaveBackG->setEnabled(true);
}

void VibrationPage::bSaveBackGClick() {
    cbBackGroundFFT->setEnabled(true);
    cbBackGroundFFT->setChecked(true);  // switches the subtraction on when it was off
    // Zero-filled on first use, then overwritten below.
    if (!FftBackSamples) FftBackSamples = std::make_unique<QByteArray>(kFftSampleBytes, '\0');
    QByteArray frame = calls_.FftSamples();
    // The copy is padded with zeros or cut to exactly kFftSampleBytes, whatever the current sample
    // size.
    frame.resize(kFftSampleBytes, '\0');
    *FftBackSamples = frame;
}

void VibrationPage::cbBackGroundFFTClick() {
    // The background's transform holds values only after the next computation; until then zeros.
    if (!FftBackSamples) FftBackSamples = std::make_unique<QByteArray>(kFftSampleBytes, '\0');
    const evaluation::VibrationSettings s = Settings();
    // The first bin is 0 with the DC component shown and 1 without it. This replots without
    // recomputing.
    evaluationviews::PlotSpectrum(Buffers(), s, CBSkladStala->isChecked() ? 0 : 1, *SCzasowa, *SFreq);
}

void VibrationPage::FftSampleStored() {
    // Callbacks reach the form only while it is open; otherwise they are dropped.
    if (TFPomiarFFT* form = openAcquisitionForm()) form->AddStoredSample();
}

int32_t* VibrationPage::FftTransferBuffer() {
    QByteArray& samples = calls_.FftSamples();
    // Wrong-sized samples are reset to zeros at the right size; correct-sized samples keep their
    // content. The returned pointer is into the QByteArray's data.
    if (samples.size() != kFftSampleBytes) samples.fill(0, kFftSampleBytes);
    return reinterpret_cast<int32_t*>(samples.data());
}

void VibrationPage::FftTransferProgress(int32_t index) {
    if (TFPomiarFFT* form = openAcquisitionForm()) form->SetTransferredSamples(index);
}

TFPomiarFFT* VibrationPage::openAcquisitionForm() const {
    // Null when there is no form, the form is gone, or its acquisition has finished.
    return FPomiarFFT && !FPomiarFFT->Acquisition().Finished() ? FPomiarFFT.data() : nullptr;
}

void VibrationPage::EndAcquisition() {
    // Ended now rather than when the window frees its children: by then the session and the
    // link are gone.
    if (TFPomiarFFT* form = openAcquisitionForm()) form->close();
}

void VibrationPage::FftTransferEnded() {
    // The form is closed, the commands unlocked, and the spectrum computed, and then the data is
    // marked unsaved.
    EndAcquisition();
    calls_.EnableMenuItemsByTag(VibrationCommandTags(), true);
    ComputeVibrationSpectrum();
    calls_.Saved().DataSaved = false;
}

// Gauge, no panel, the measurement button as the start, and Label31 as the warm-up label.
WarmUpControls VibrationPage::SignalWarmUpControls() const { return {GaugeFFT, nullptr, FFTPom, Label31, nullptr}; }

void VibrationPage::ShowStartControls() {
    // Ends the warm-up view: the label is hidden, and the gauge and the enabled measurement button
    // are shown.
    Label31->hide();
    GaugeFFT->show();
    FFTPom->show();
    FFTPom->setEnabled(true);
}
