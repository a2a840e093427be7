#pragma once
// The main window's side of the firmware loader and of the card's start-up text reader: their
// start through the threads' owner, and what they show on the service panel and the start page
// (Unit_glowny_loader.cpp).
#include <memory>

#include "app/shell/Unit_glowny.h"
#include "instrument/LadowanieProgramu.h"

class TMainForm::LoaderParts {
public:
    explicit LoaderParts(TMainForm& f);
    ~LoaderParts();
    LoaderParts(const LoaderParts&) = delete;
    LoaderParts& operator=(const LoaderParts&) = delete;

    // Starts the loader at BaudRateIndex/AltBaudRateIndex through the threads' owner, unless one
    // runs.
    void StartProgramLoad();
    // Reads the card's start-up text into the service lists (after a BIOS reset).
    void StartBiosTextRead();
    // What the loader and the card's start-up text reader show on the window.
    instrument::LoadProgramSink& AsLoadProgramSink();
    instrument::BiosTextSink& AsBiosTextSink();

    // Pauses and poll counts of the loader (tests shorten them before the window is shown).
    instrument::LoaderTimings Timings;

private:
    class LoadProgramSinkAdapter;
    class BiosTextSinkAdapter;
    TMainForm& f_;
    std::unique_ptr<LoadProgramSinkAdapter> loadProgramSink_;
    std::unique_ptr<BiosTextSinkAdapter> biosTextSink_;
};
