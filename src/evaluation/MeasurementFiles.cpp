/*
 * Reads and writes the six measurement file types, each a fixed header followed by a type-specific
 * body. Saves encode the header and body into a temporary file through SaveFileThroughTemporary,
 * so a failed write leaves the old file in place. Loads read the whole file into memory through
 * Reader and decode into a temporary collection. The target and the header are assigned only after
 * every read has succeeded. LoadMeasurementFile dispatches by mode and turns the three exception
 * kinds into one message for the user. LoadFailureReset then decides which data a failed open
 * clears.
 */
#include "evaluation/MeasurementFiles.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>

#include "foundations/FR_Utils.h"
#include "foundations/ProgramMessages.h"
#include "foundations/StreamIO.h"
#include "platform/ReadFile.h"
#include "platform/SafeSave.h"

void SaveFileThroughTemporary(const QString& FileName,
                              const std::function<void(QIODevice&)>& Body) {
    // Only StreamWriteError from Body is turned into a false return here; any other exception Body
    // throws is not caught at this level.
    const QString failure = platform::SaveThroughTemporary(FileName, [&](QIODevice& d) {
        try {
            Body(d);
        } catch (const foundations::StreamWriteError&) {
            return false;
        }
        return true;
    });
    // A non-empty string from the safe-save routine means the temporary was not renamed over
    // FileName, so the error carries that text to the caller.
    if (!failure.isEmpty()) throw MeasurementFileError(failure);
}

QString CannotOpenFileMessage(const QString& FileName) {
    return FillPlaceholder(TranslateString(QStringLiteral("stNieMoznaOtworzycPliku"),
                                           QString::fromUtf8("Nie można otworzyć pliku %s")),
                           FileName);
}

QString UserFileReadFailure(const QString& FileName, const platform::FileRead& read) {
    // A folder or device gets two lines, the "cannot open" text and then why, because the platform
    // reason is empty or unhelpful for it. Any other failure shows the system's reason alone, or
    // the "cannot open" text when there is no reason.
    if (read.status == platform::FileRead::NotRegular)
        return CannotOpenFileMessage(FileName) + QLatin1Char('\n') + FileReadReason(FileName, read);
    if (read.reason.isEmpty()) return CannotOpenFileMessage(FileName);
    return read.reason;
}

QString FileReadReason(const QString& FileName, const platform::FileRead& read) {
    if (read.status == platform::FileRead::NotRegular) {
        // A folder is told apart from a fifo, device or socket only here, by asking the file
        // system again about FileName.
        if (QFileInfo(FileName).isDir())
            return TranslateString(QStringLiteral("stToFolder"), QString::fromUtf8("To jest folder, a nie plik."));
        return TranslateString(QStringLiteral("stNieZwyklyPlik"),
                               QString::fromUtf8("To nie jest zwykły plik (potok, urządzenie lub gniazdo), więc program go nie czyta."));
    }
    return read.reason;
}

MeasurementFileTooLarge::MeasurementFileTooLarge()
    : MeasurementFileError(FillPlaceholder(
          FillPlaceholder(TranslateString(QStringLiteral("stPlikZaDuzy"),
                                          QString::fromUtf8("Plik zawiera więcej, niż może zmierzyć program: "
                                                            "najwyżej %d cykli po %d punktów.")),
                          kMaxRunCycles),
          kMaxRunPoints)) {}

namespace {

// Encodes header and body straight into the safe-save routine's temporary (a file beside
// FileName, renamed over it when whole), a block at a time.
void writeMeasurement(const QString& FileName, const TMeasurementHeader& Header,
                      const std::function<void(foundations::ByteWriter&)>& body) {
    SaveFileThroughTemporary(FileName, [&](QIODevice& d) {
        // The header is written before the body, matching Reader, which takes exactly
        // TMeasurementHeader::Size bytes off the front.
        foundations::ByteWriter w(d);
        const QByteArray header = Header.toBytes();
        w.writeRaw(header.constData(), header.size());
        body(w);
        // The flush runs inside Body so that every buffered block reaches the temporary before the
        // safe-save routine renames it.
        w.flush();
    });
}

// Reads the whole file into memory, so the body can be parsed without touching the target.
// maxBytes < 0: no limit; a larger file is refused as too large before it is read.
QByteArray readWholeFile(const QString& FileName, qint64 maxBytes = -1) {
    platform::FileRead r = platform::ReadRegularFile(FileName, maxBytes);
    // With a limit given, a larger file is reported as TooLarge without being read, and becomes
    // the "holds more than a run" error.
    if (r.status == platform::FileRead::TooLarge) throw MeasurementFileTooLarge();
    if (!r.ok()) throw MeasurementFileUnreadable(FileReadReason(FileName, r));
    return std::move(r.bytes);
}

// The file's bytes, its header read, the body decoded from memory.
struct Reader {
    // Declared before body so it is built first; body reads from this array's buffer, which must
    // outlive it.
    QByteArray bytes;
    TMeasurementHeader header;
    foundations::ByteReader body;
    explicit Reader(const QString& FileName, qint64 maxBytes = -1) : Reader(readWholeFile(FileName, maxBytes)) {}
    explicit Reader(QByteArray read) : bytes(std::move(read)), body(bytes) {
        if (bytes.size() < TMeasurementHeader::Size)
            throw foundations::StreamReadError("file shorter than its header");
        // The header is decoded from a copy of its bytes, and body is then re-pointed to start
        // just past it, so body parsing never sees header bytes.
        header = TMeasurementHeader::fromBytes(bytes.left(TMeasurementHeader::Size));
        body = foundations::ByteReader(bytes.constData() + TMeasurementHeader::Size,
                                       bytes.size() - TMeasurementHeader::Size);
    }
};

// A point count of the stream at the reader, checked before the points are read.
void checkPointCount(const foundations::ByteReader& r, int32_t maxPoints) {
    // The count is read from a copy of the reader, so r does not advance and the following
    // ReadItem or LoadFromBytes reads the same count again. Only the upper bound is checked here.
    const int32_t n = foundations::ByteReader(r).readInt32();
    if (n > maxPoints) throw MeasurementFileTooLarge();
}

template <class Collection>
void saveStreamFile(const QString& FileName, const TMeasurementHeader& Header,
                    const Collection& c) {
    writeMeasurement(FileName, Header, [&](foundations::ByteWriter& w) { c.SaveToBytes(w); });
}

template <class Collection>
void loadStreamFile(const QString& FileName, Collection& target, TMeasurementHeader* Header) {
    // No size limit here; the velocity and straightness files are read whole whatever their
    // length.
    Reader r(FileName);
    Collection tmp;
    tmp.LoadFromBytes(r.body);
    // The target is replaced only after LoadFromBytes has returned, so a throwing parse leaves it
    // as it was.
    target = std::move(tmp);
    if (Header) ApplyMeasurementHeader(*Header, r.header);
}

bool gridLinesInRange(int32_t n) {
    // Both flatness grid counts must lie in 3..8; for example, 2 or 9 makes LoadFlatnessFile
    // refuse the file.
    return n >= kFlatnessMinGridLines && n <= kFlatnessMaxGridLines;
}

// Appends empty lines until there are 16. Five loaded lines get 11 empty ones; a count already at
// 16 adds nothing.
void fillFlatnessLines(TCykl& lines) {
    while (lines.Count() < kFlatnessMaxLines) lines.Add();
}

}  // namespace

// Valid modes are 0..5, the indices of FileExtensions; any other mode, negative or 6 and up, has
// no file.
bool HasMeasurementFile(int mode) { return mode >= 0 && mode < int(FileExtensions.size()); }

QString MeasurementFileExtension(int mode) {
    return HasMeasurementFile(mode) ? QString::fromLatin1(FileExtensions[size_t(mode)]) : QString();
}

void SavePositioningFile(const QString& FileName, const TMeasurementHeader& Header,
                         const TCykl& Cycles) {
    saveStreamFile(FileName, Header, Cycles);
}

void SaveVelocityFile(const QString& FileName, const TMeasurementHeader& Header,
                      const TVelValue& Samples) {
    saveStreamFile(FileName, Header, Samples);
}

void SavePointSeriesFile(const QString& FileName, const TMeasurementHeader& Header,
                         const TPunkt& Points) {
    saveStreamFile(FileName, Header, Points);
}

void SaveFlatnessFile(const QString& FileName, const TMeasurementHeader& Header,
                      const TCykl& Lines, int32_t HLines, int32_t VLines, uint8_t Method) {
    writeMeasurement(FileName, Header, [&](foundations::ByteWriter& w) {
        w.writeByte(Method);
        w.writeInt32(HLines);
        w.writeInt32(VLines);
        Lines.SaveToBytes(w);
    });
}

void SaveFftFile(const QString& FileName, const TMeasurementHeader& Header,
                 const QByteArray& Samples) {
    // Checked before writeMeasurement, so a wrong size creates no temporary and leaves the target
    // untouched.
    if (Samples.size() != kFftSampleBytes)
        throw std::invalid_argument("vibration samples must be 32768 bytes");
    writeMeasurement(FileName, Header, [&](foundations::ByteWriter& w) {
        w.writeRaw(Samples.constData(), kFftSampleBytes);
    });
}

void LoadPositioningFile(TCykl& Cycles, const QString& FileName, TMeasurementHeader* Header) {
    // The byte limit lets an oversized positioning file be refused before it is read, and the
    // count checks below refuse a smaller file that claims too much.
    Reader r(FileName, kMaxPositioningFileBytes);
    // Every count is held to what a run makes before anything is read on from it.
    const int32_t n = r.body.readInt32();
    if (n < 0) throw foundations::StreamReadError("negative item count");
    // 256 cycles or more is refused as too large rather than as corrupt, and a negative count is
    // refused as unreadable.
    if (n > kMaxRunCycles) throw MeasurementFileTooLarge();
    TCykl tmp;
    for (int32_t i = 0; i < n; ++i) {
        // Each cycle's point count is checked before the cycle is read, so a cycle claiming 300
        // points throws TooLarge at that cycle.
        checkPointCount(r.body, kMaxRunPoints);
        tmp.Add().ReadItem(r.body);
    }
    Cycles = std::move(tmp);
    if (Header) ApplyMeasurementHeader(*Header, r.header);
}

void LoadVelocityFile(const QString& FileName, TVelValue& Samples, TMeasurementHeader& Header) {
    loadStreamFile(FileName, Samples, &Header);
}

void LoadPointSeriesFile(const QString& FileName, TPunkt& Points, TMeasurementHeader* Header) {
    loadStreamFile(FileName, Points, Header);
}

void LoadAngularFile(const QString& FileName, TPunkt& Points, TMeasurementHeader* Header) {
    Reader r(FileName, kMaxAngularFileBytes);
    // An angular file is one point series, so only its single point count is checked; the byte
    // limit above covers the rest.
    checkPointCount(r.body, kMaxRunPoints);
    TPunkt tmp;
    tmp.LoadFromBytes(r.body);
    Points = std::move(tmp);
    if (Header) ApplyMeasurementHeader(*Header, r.header);
}

void LoadFlatnessFile(TCykl& Lines, const QString& FileName, int32_t& HLines, uint8_t& Method,
                      int32_t& VLines, TMeasurementHeader& Header) {
    Reader r(FileName);
    const uint8_t method = r.body.readByte();
    const int32_t h = r.body.readInt32();
    const int32_t v = r.body.readInt32();
    // The counts are checked before any line is read. A failure here throws a plain
    // MeasurementFileError, which LoadMeasurementFile shows as a file that is damaged or not a
    // measurement file.
    if (!gridLinesInRange(h) || !gridLinesInRange(v))
        throw MeasurementFileError(QStringLiteral("flatness line counts out of range"));
    // The stream's line count is checked before any line is read.
    const int32_t n = foundations::ByteReader(r.body).readInt32();
    // The line count is peeked through a copy of the reader, so LoadFromBytes below reads it again
    // from the same place.
    if (n < 0 || n > kFlatnessMaxLines)
        throw MeasurementFileError(QStringLiteral("flatness line count out of range"));
    TCykl tmp;
    tmp.LoadFromBytes(r.body);
    fillFlatnessLines(tmp);
    Lines = std::move(tmp);
    // All outputs are assigned together after every read has succeeded, so a failure part way
    // leaves Lines, Method, HLines and VLines unchanged.
    Method = method;
    HLines = h;
    VLines = v;
    ApplyMeasurementHeader(Header, r.header);
}

void LoadFftFile(const QString& FileName, QByteArray& Samples, TMeasurementHeader& Header) {
    // Only the samples are read, however long the file is.
    platform::FileRead read = platform::ReadRegularFileStart(FileName, TMeasurementHeader::Size + kFftSampleBytes);
    if (!read.ok()) throw MeasurementFileUnreadable(FileReadReason(FileName, read));
    // Constructing Reader throws if even the header is missing.
    Reader r(std::move(read.bytes));
    // For example, a header followed by 1000 bytes gives 1000, which is below 32768 and is
    // refused.
    if (r.bytes.size() - TMeasurementHeader::Size < kFftSampleBytes)
        throw foundations::StreamReadError("vibration file too short");
    Samples = r.bytes.mid(TMeasurementHeader::Size, kFftSampleBytes);
    ApplyMeasurementHeader(Header, r.header);
}

std::optional<QString> LoadMeasurementFile(MeasurementData& Data, const QString& FileName,
                                           int Mode) {
    try {
        switch (Mode) {
        case mfPositioning:
            LoadPositioningFile(Data.PositioningCycles, FileName, &Data.Header);
            break;
        case mfVelocity:
            LoadVelocityFile(FileName, Data.VelocitySamples, Data.Header);
            break;
        case mfStraightness:
            LoadPointSeriesFile(FileName, Data.StraightnessPoints, &Data.Header);
            break;
        case mfFlatness:
            LoadFlatnessFile(Data.FlatnessLines, FileName, Data.FlatnessHLines,
                             Data.FlatnessMethod, Data.FlatnessVLines, Data.Header);
            break;
        case mfAngular:
            LoadAngularFile(FileName, Data.AngularPoints, &Data.Header);
            break;
        case mfVibration:
            LoadFftFile(FileName, Data.FftSamples, Data.Header);
            break;
        default:
            throw MeasurementFileError(QStringLiteral("no measurement type"));
        }
        return std::nullopt;
    } catch (const MeasurementFileTooLarge& e) {
        LoadFailureReset(Data, Mode);
        return CannotOpenFileMessage(FileName) + QLatin1Char('\n') + e.message();
    } catch (const MeasurementFileUnreadable& e) {
        LoadFailureReset(Data, Mode);
        QString reason = e.message();
        // An empty reason still gets a second line, a generic read error, so the message always
        // has two lines.
        if (reason.isEmpty()) reason = TranslateString(QStringLiteral("stBladOdczytu"), QString::fromUtf8("Błąd odczytu."));
        return CannotOpenFileMessage(FileName) + QLatin1Char('\n') + reason;
    } catch (const std::exception&) {
        LoadFailureReset(Data, Mode);
        return CannotOpenFileMessage(FileName) + QLatin1Char('\n') +
               FillPlaceholder(TranslateString(QStringLiteral("stNiePlikPomiarowy"),
                                               QString::fromUtf8("Plik jest uszkodzony albo nie jest plikiem pomiarowym %s.")),
                               MeasurementFileExtension(Mode));
    }
}

void LoadFailureReset(MeasurementData& Data, int Mode) {
    switch (Mode) {
    case mfPositioning:
        Data.PositioningCycles.Clear();
        break;
    case mfStraightness:
        Data.StraightnessPoints.Clear();
        break;
    case mfFlatness:
        // The counts are clamped rather than reset, so a previous in-range value stays. For
        // example, 5 stays 5 and 12 becomes 8.
        Data.FlatnessHLines = std::clamp(Data.FlatnessHLines, kFlatnessMinGridLines, kFlatnessMaxGridLines);
        Data.FlatnessVLines = std::clamp(Data.FlatnessVLines, kFlatnessMinGridLines, kFlatnessMaxGridLines);
        Data.FlatnessLines.Clear();
        fillFlatnessLines(Data.FlatnessLines);
        break;
    default:
        // For these three types the previous data stay as they were when the open fails.
        break;  // velocity samples, angular points and vibration samples stay
    }
}

void SaveMeasurementBody(const MeasurementData& Data, const QString& FileName, int Mode) {
    switch (Mode) {
    case mfPositioning: SavePositioningFile(FileName, Data.Header, Data.PositioningCycles); break;
    case mfVelocity: SaveVelocityFile(FileName, Data.Header, Data.VelocitySamples); break;
    case mfStraightness: SavePointSeriesFile(FileName, Data.Header, Data.StraightnessPoints); break;
    case mfFlatness:
        SaveFlatnessFile(FileName, Data.Header, Data.FlatnessLines, Data.FlatnessHLines,
                         Data.FlatnessVLines, Data.FlatnessMethod);
        break;
    case mfAngular: SavePointSeriesFile(FileName, Data.Header, Data.AngularPoints); break;
    case mfVibration: SaveFftFile(FileName, Data.Header, Data.FftSamples); break;
    default: throw MeasurementFileError(QStringLiteral("no measurement type"));
    }
}

QString BackupFileName(const QString& Dir, int Mode) {
    // For example, a positioning folder "D:/pos" gives "D:/pos/KopiaZapasowa.dt2".
    return JoinDirFile(Dir, QStringLiteral("KopiaZapasowa") + MeasurementFileExtension(Mode));
}

void SavePositioningBackup(const QString& PositioningDir, const TMeasurementHeader& Header,
                           const TCykl& Cycles) {
    SavePositioningFile(BackupFileName(PositioningDir, mfPositioning), Header, Cycles);
}

void SaveFlatnessBackup(const QString& FlatnessDir, const TMeasurementHeader& Header,
                        const TCykl& Lines, int32_t HLines, int32_t VLines, uint8_t Method) {
    SaveFlatnessFile(BackupFileName(FlatnessDir, mfFlatness), Header, Lines, HLines, VLines,
                     Method);
}

QString JoinDirFile(const QString& Dir, const QString& Name) {
    // An empty folder gives the name alone; "dir/" or "dir\" adds no second separator, while "dir"
    // gives "dir/name".
    if (Dir.isEmpty() || Dir.endsWith(u'/') || Dir.endsWith(u'\\')) return Dir + Name;
    return Dir + u'/' + Name;
}

QString RemoveFileExt(const QString& Name) {
    for (qsizetype i = Name.size() - 1; i >= 0; --i) {
        const QChar c = Name[i];
        if (c == u'.') return Name.left(i);
        // The scan stops at the first separator from the end, so a dot in a folder name is not
        // taken as the extension. For example, "a.b/file" stays whole, "x/y.dt2" gives "x/y", and
        // ".dt2" gives an empty string.
        if (c == u'/' || c == u'\\') break;
    }
    return Name;
}

QString SanitizeFileName(const QString& Name) {
    static const QString bad = QStringLiteral(" \"*./:<>?\\|");
    QString out = Name;
    for (QChar& c : out)
        if (bad.contains(c)) c = u'_';
    return out;
}

QString ProposedMeasurementFileName(const TMeasurementHeader& Header) {
    // Machine type and serial number together are cut to 40 characters first. For example, with a
    // 40-character prefix only the first three characters of the axis survive the cut to 43.
    QString name = (Header.MachineType + Header.SerialNumber).left(40);
    name = (name + Header.Axis).left(43);
    return SanitizeFileName(name);
}
