#pragma once
// The main window's measurement files: the open and save commands over the measurement
// document, the recent-file commands and opening from the command line (Unit_glowny_files.cpp).
// The file commands read into and write from the window's measurement itself (its
// `MeasurementData` part), with no copy of any type's collections: a load replaces only its own
// type's data, and a failed one empties only what its type is meant to lose.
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
    MeasurementData& data;  // the window's measurement
    MeasurementDocument doc;

private:
    static MeasurementDocument::Callbacks callbacks(TMainForm& f);
    // The command's type, folders, captions and the flatness settings a flatness file holds.
    void prepare(int mode);
    void loaded(bool ok);
    // A flatness file's method and line counts into the settings after a load (read, or
    // bounded by a failure).
    void takeLoaded(int mode);
};
