#pragma once
// The main window's measurement files: the open and save commands over the measurement
// document, the recent-file commands and opening from the command line (Unit_glowny_files.cpp).
// The document works on a copy of the window's collections; after a load the copy of the type's
// collections comes back into the window, so a failed load changes only what its type is meant
// to lose.
#include <QByteArray>
#include <QString>

#include "app/shell/Unit_glowny.h"
#include "evaluation/MeasurementFilesDocument.h"

struct TMainForm::FileParts {
    explicit FileParts(TMainForm& form);

    // The header of the current measurement: the bytes at the head of its file, edited by the
    // machine data form, filled with the environment when a run starts.
    TMeasurementHeader& MeasurementHeader() { return data.Header; }
    // The raw vibration samples of the ".dt7" file (32768 bytes).
    QByteArray& FftSamples() { return data.FftSamples; }
    // Open and save commands for a file type (0..5); true when a file was loaded or written. A
    // cancelled dialog, a Cancel to the save question, or a save that did not happen leaves
    // everything as it was and answers false.
    bool OpenMeasurement(int mode);
    bool SaveMeasurement(int mode, bool askHeader = true);
    // Reads a file of the given type and shows it on its page; false (with the message) when it
    // cannot be read.
    bool LoadMeasurementFile(const QString& fileName, int mode);
    // The recent-file list of a file type, and the "Plik1" commands showing it.
    TRecentFileList& RecentFiles(int mode);
    void AddRecentFile(int mode, const QString& fileName);
    void UpdateRecentFilesMenu(int mode);
    // A recent-file command: the run guard, the save question, then the file.
    void File01Click(const QString& fileName);
    // Opens the page of the type (its main-menu button), then the file.
    void OpenCommandLineFile(int mode, const QString& path);

    TMainForm& f;
    MeasurementData data;
    MeasurementDocument doc;

private:
    static MeasurementDocument::Callbacks callbacks(TMainForm& f);
    // The document's copy of the window before a command; `loadOnly`: a command that reads a
    // file with no question that could save first.
    void prepare(int mode, bool loadOnly = false);
    void loaded(bool ok);
    // The type's collections back into the window after a load (read, or reset by a failure).
    void takeLoaded(int mode);
};
