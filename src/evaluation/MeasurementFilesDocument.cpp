/*
 * Runs the main window's open and save commands over a MeasurementData held by reference.
 * Questions, dialogs, error display, recent files and view refresh come in through the Callbacks
 * set at construction, and each empty callback is skipped. Mode selects the file type, folder,
 * filter and caption. SaveMeasurement keeps saveSettings_ between calls, so a retry after a failed
 * write reopens the dialog on the last name tried. Loads and saves set the Saved flags, and
 * ConfirmDiscard reads the answer that decides whether data may be dropped.
 */
#include "evaluation/MeasurementFilesDocument.h"

#include <QFileInfo>


MeasurementDocument::MeasurementDocument(MeasurementData& data, Callbacks callbacks)
    : data_(data), cb_(std::move(callbacks)) {}

void MeasurementDocument::setAllSaved() {
    Saved = SavedData{};
}

QString MeasurementDocument::typeDir(int mode) const {
    // An empty folder for a mode with no file, for example the default Mode 10.
    return HasMeasurementFile(mode) ? Dirs[size_t(mode)] : QString();
}

QString MeasurementDocument::captionFor(const QString& fileName) const {
    const QString base = HasMeasurementFile(Mode) ? ModeCaptions[size_t(Mode)] : QString();
    // Only the file name part is shown. For example, "D:/pos/run.dt2" gives the mode caption
    // followed by " - run.dt2".
    return fileName.isEmpty() ? base : base + QStringLiteral(" - ") + QFileInfo(fileName).fileName();
}

void MeasurementDocument::addRecent(int mode, const QString& fileName) {
    if (cb_.AddRecentFile) cb_.AddRecentFile(mode, fileName);
}

QString FilterWithExtension(QString filter, const QString& extension) {
    // Both places take the extension; nothing else in the text is treated as a format.
    for (int k = 0; k < 2; ++k) {
        const qsizetype at = filter.indexOf(QStringLiteral("%s"));
        if (at < 0) break;
        filter.replace(at, 2, extension);
    }
    return filter;
}

QString MeasurementDocument::DialogFilter() const {
    if (!HasMeasurementFile(Mode)) return QString();
    return FilterWithExtension(ModeFilters[size_t(Mode)], MeasurementFileExtension(Mode));
}

bool MeasurementDocument::ConfirmDiscard() {
    // Without the callback the answer is taken as 7, No, so all data are marked saved and the
    // caller goes on. Any unlisted answer is also handled as No.
    switch (cb_.AskSaveChanges ? cb_.AskSaveChanges() : 7) {
    case 2:
        return false;
    case 6:
        return SaveMeasurement(true);
    default:
        setAllSaved();
        return true;
    }
}

bool MeasurementDocument::OpenMeasurement() {
    if (!HasMeasurementFile(Mode) || !ConfirmDiscard()) return false;
    FileDialogSettings s;
    s.Filter = DialogFilter();
    s.FilterIndex = 1;
    s.InitialDir = typeDir(Mode);
    const std::optional<QString> chosen = cb_.OpenDialog ? cb_.OpenDialog(s) : std::nullopt;
    if (!chosen) return false;
    return LoadFile(*chosen);
}

bool MeasurementDocument::LoadFile(const QString& fileName) {
    if (const auto err = LoadMeasurementFile(data_, fileName, Mode)) {
        if (cb_.ShowError) cb_.ShowError(*err);
        Caption = captionFor(QString());
        // FileLoaded is called on failure too, because LoadFailureReset may have emptied the data
        // the window shows.
        if (cb_.FileLoaded) cb_.FileLoaded(fileName, false);
        return false;
    }
    // Only positioning and velocity loads mark their data saved; other types leave the flags as
    // they were.
    if (Mode == mfPositioning) Saved.DataSaved = true;
    if (Mode == mfVelocity) Saved.VelocityDataSaved = true;
    addRecent(Mode, fileName);
    Caption = captionFor(fileName);
    if (cb_.FileLoaded) cb_.FileLoaded(fileName, true);
    return true;
}

bool MeasurementDocument::SaveMeasurement(bool AskHeader) {
    if (!HasMeasurementFile(Mode)) return false;
    for (;;) {
        if (AskHeader) {
            if (cb_.AskChangeMachineInfo && cb_.AskChangeMachineInfo() && cb_.EditHeader)
                cb_.EditHeader(data_.Header);
            // The proposed name is rebuilt only when the header question is asked; a retry keeps
            // FileName as the name the user last chose.
            saveSettings_.FileName = ProposedMeasurementFileName(data_.Header);
            saveSettings_.DefaultExt = MeasurementFileExtension(Mode);
            saveSettings_.Filter = DialogFilter();
            saveSettings_.FilterIndex = 1;
            saveSettings_.InitialDir = typeDir(Mode);
        }
        const std::optional<QString> chosen =
            cb_.SaveDialog ? cb_.SaveDialog(saveSettings_) : std::nullopt;
        if (!chosen) return false;  // not saved: the caller stays where it was
        QString name = *chosen;
        // A name without a suffix gets the type's extension. For example, "run" becomes "run.dt2"
        // in positioning mode.
        if (QFileInfo(name).suffix().isEmpty()) name += saveSettings_.DefaultExt;
        saveSettings_.FileName = name;
        try {
            SaveMeasurementBody(data_, name, Mode);
            switch (Mode) {
            case mfPositioning:
                Saved.DataSaved = true;
                if (PosAndStr) {
                    if (cb_.AverageXYCycles) cb_.AverageXYCycles();
                    // The straightness file takes the positioning file's base name in the
                    // straightness folder. For example, "D:/pos/run.dt2" gives
                    // Dirs[mfStraightness] plus "run.dt4". If this write throws, the positioning
                    // file is already written and DataSaved already set before the error is shown.
                    const QString str = JoinDirFile(
                        Dirs[mfStraightness],
                        RemoveFileExt(QFileInfo(name).fileName()) + MeasurementFileExtension(mfStraightness));
                    SavePointSeriesFile(str, data_.Header, data_.StraightnessPoints);
                    addRecent(mfStraightness, str);
                }
                break;
            case mfVelocity: Saved.VelocityDataSaved = true; break;
            case mfFlatness: Saved.FlatnessDataSaved = true; break;
            default: Saved.DataSaved = true; break;
            }
            addRecent(Mode, name);
            Caption = captionFor(name);
            return true;
        } catch (const MeasurementFileError& e) {
            if (cb_.ShowError) cb_.ShowError(e.message());
            // The loop then shows the save dialog again without the header question, until a save
            // succeeds or the dialog is cancelled.
            AskHeader = false;  // the dialog again, with its last settings
        }
    }
}
