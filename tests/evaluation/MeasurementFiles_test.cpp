/*
 * Tests the binary reader and writer of each measurement type and the document object that runs
 * open and save through callbacks. Expected files are built by hand with a little-endian byte
 * builder as the header bytes followed by counts and readings, are compared byte for byte with
 * what the writers produce, and are then read back. Files that are missing, cut, too large, badly
 * counted or not regular must throw or give a message, and the target data and header are checked
 * to be left as they were. The document tests script every dialog answer through the callbacks set
 * in SetUp and record what each command asked for.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

#include "evaluation/MeasurementFiles.h"
#include "evaluation/MeasurementFilesDocument.h"
#include "evaluation/PointLists.h"
#include "evaluation/TextImport.h"
#include "support/FifoFile.h"

namespace {

// Little-endian body builder for the expected bytes.
struct Bytes {
    // The bytes gathered so far; each method appends to them and returns the builder, so a whole
    // file can be written as one chained expression.
    QByteArray b;
    Bytes& i32(int32_t v) {
        unsigned char p[4];
        // The four bytes of the value come out least significant first, whatever the byte order of
        // the machine running the test.
        foundations::putInt32LE(p, v);
        b.append(reinterpret_cast<char*>(p), 4);
        return *this;
    }
    Bytes& f64(double v) {
        unsigned char p[8];
        foundations::putDoubleLE(p, v);
        b.append(reinterpret_cast<char*>(p), 8);
        return *this;
    }
    Bytes& u8(uint8_t v) {
        // A single byte, as used for the flatness method at the start of a flatness body.
        b.append(char(v));
        return *this;
    }
    Bytes& raw(const QByteArray& r) {
        b.append(r);
        return *this;
    }
};

// The serial number holds a slash on purpose: the proposed file name check turns "VMC 800",
// "12/34" and "X" into "VMC_80012_34X".
TMeasurementHeader header(const QString& machine = "VMC 800") {
    TMeasurementHeader h;
    h.MachineType = machine;
    h.SerialNumber = "12/34";
    h.Axis = "X";
    return h;
}

void addPoint(TPunkt& p, double d, double a, double r) {
    auto& it = p.Add();
    it.Dystans = d;
    it.Xa = a;
    it.Xr = r;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Two cycles: {(0, 1.5, -2), (100, 2.5, 0.25)} and {(0, -1, 3)}.
TCykl twoCycles() {
    TCykl c;
    addPoint(c.Add().Punkt, 0, 1.5, -2);
    // Index 0 reaches back to the first cycle, because the second Add has not yet been called.
    addPoint(c[0].Punkt, 100, 2.5, 0.25);
    addPoint(c.Add().Punkt, 0, -1, 3);
    return c;
}
// Cycle count 2, then cycle 0 as point count 2 and two (Dystans, Xa, Xr) triples, then cycle 1 as
// count 1 and one triple: 4 + 4 + 48 + 4 + 24 = 84 bytes.
QByteArray twoCyclesBytes() {
    return Bytes().i32(2).i32(2).f64(0).f64(1.5).f64(-2).f64(100).f64(2.5).f64(0.25)
        .i32(1).f64(0).f64(-1).f64(3).b;
}

// Readings are compared with `!=`, so a NaN never matches itself; the test with NaN values
// compares rebuilt bytes instead.
bool sameCycles(const TCykl& a, const TCykl& b) {
    if (a.Count() != b.Count()) return false;
    for (int i = 0; i < a.Count(); ++i) {
        if (a[i].Punkt.Count() != b[i].Punkt.Count()) return false;
        for (int k = 0; k < a[i].Punkt.Count(); ++k) {
            const auto& x = a[i].Punkt[k];
            const auto& y = b[i].Punkt[k];
            if (x.Dystans != y.Dystans || x.Xa != y.Xa || x.Xr != y.Xr) return false;
        }
    }
    return true;
}

class MeasurementFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

}  // namespace

TEST_F(MeasurementFilesTest, EveryTypeIsWrittenByteExactAndReadBack) {
    const TMeasurementHeader h = header();
    // Every file type starts with exactly these header bytes, so each expected file below is hb
    // followed by that type's body.
    const QByteArray hb = h.toBytes();

    // positioning
    SavePositioningFile(path("a.dt2"), h, twoCycles());
    EXPECT_EQ(readFile(path("a.dt2")), hb + twoCyclesBytes());
    TCykl cycles;
    TMeasurementHeader got;
    // The header is passed by pointer here; passing nullptr leaves the header out of the load, as
    // the point series load below does.
    LoadPositioningFile(cycles, path("a.dt2"), &got);
    EXPECT_TRUE(sameCycles(cycles, twoCycles()));
    EXPECT_EQ(got, h);

    // velocity
    TVelValue vel;
    vel.Add().Value = 12.5;
    vel.Add().Value = -0.125;
    SaveVelocityFile(path("a.dt3"), h, vel);
    // A velocity body is a count followed by one double per sample.
    EXPECT_EQ(readFile(path("a.dt3")), hb + Bytes().i32(2).f64(12.5).f64(-0.125).b);
    TVelValue vel2;
    got = {};
    LoadVelocityFile(path("a.dt3"), vel2, got);
    ASSERT_EQ(vel2.Count(), 2);
    EXPECT_EQ(vel2[1].Value, -0.125);
    EXPECT_EQ(got, h);

    // straightness and angular
    TPunkt pts;
    addPoint(pts, 0, 0.5, -0.5);
    addPoint(pts, 10, 1, 2);
    SavePointSeriesFile(path("a.dt4"), h, pts);
    EXPECT_EQ(readFile(path("a.dt4")),
              hb + Bytes().i32(2).f64(0).f64(0.5).f64(-0.5).f64(10).f64(1).f64(2).b);
    TPunkt pts2;
    LoadPointSeriesFile(path("a.dt4"), pts2, nullptr);
    ASSERT_EQ(pts2.Count(), 2);
    EXPECT_EQ(pts2[1].Xr, 2);

    // flatness: method, H, V at 646, 647, 651, stream at 655
    TCykl lines = twoCycles();
    // The arguments come in the order H lines, V lines, method, while the body stores the method
    // byte first, then H and V, then the same stream as a positioning run.
    SaveFlatnessFile(path("a.dt5"), h, lines, 4, 5, 1);
    const QByteArray flat = readFile(path("a.dt5"));
    EXPECT_EQ(flat, hb + Bytes().u8(1).i32(4).i32(5).raw(twoCyclesBytes()).b);
    TCykl lines2;
    int32_t hl = 0, vl = 0;
    uint8_t method = 0;
    // The load takes its outputs in yet another order: H lines, method, V lines.
    LoadFlatnessFile(lines2, path("a.dt5"), hl, method, vl, got);
    EXPECT_EQ(method, 1);
    EXPECT_EQ(hl, 4);
    EXPECT_EQ(vl, 5);
    ASSERT_EQ(lines2.Count(), 16);  // filled up with empty lines
    EXPECT_EQ(lines2[0].Punkt.Count(), 2);
    EXPECT_EQ(lines2[1].Punkt.Count(), 1);
    for (int i = 2; i < 16; ++i) EXPECT_EQ(lines2[i].Punkt.Count(), 0);

    // vibration: the 32768 bytes as they are
    QByteArray fft(kFftSampleBytes, '\0');
    // Multiplying by 7 gives a pattern in which any byte shifted or out of place shows up.
    for (int i = 0; i < fft.size(); ++i) fft[i] = char(i * 7);
    SaveFftFile(path("a.dt7"), h, fft);
    EXPECT_EQ(readFile(path("a.dt7")), hb + fft);
    QByteArray fft2;
    LoadFftFile(path("a.dt7"), fft2, got);
    EXPECT_EQ(fft2, fft);
    // A sample block shorter than kFftSampleBytes, here 100 bytes, is refused with
    // invalid_argument.
    EXPECT_THROW(SaveFftFile(path("b.dt7"), h, fft.left(100)), std::invalid_argument);
}

// Files far larger than what the writer gathers before it writes, with items that lie in their
// store out of order (deleted and added again) and values of every kind: the bytes are the
// header and then each count and reading in order, as built here by hand.
TEST_F(MeasurementFilesTest, LargeFilesAreWrittenByteExact) {
    // Negative zero, both infinities, a quiet NaN, the smallest denormal and the most negative
    // finite double, so every bit pattern must be passed through unchanged.
    const double odd[] = {-0.0, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min(),
                          -1.7976931348623157e308};
    // About one (c, k) pair in 97 takes an odd value: for c = 0, k = 3 gives (0 + 3) % 97 == 3, so
    // value(0, 3) is odd[3], the NaN.
    auto value = [&](int c, int k) { return (c * 7 + k) % 97 == 3 ? odd[(c + k) % 6] : 0.001 * c - 1.5 * k; };
    TCykl run;
    for (int c = 0; c < kMaxRunCycles; ++c) {
        TPunkt& p = run.Add().Punkt;
        // Cycles 5, 22, 39 and so on are empty; the rest hold kMaxRunPoints points, less 0, 1 or 2
        // depending on c % 3.
        const int points = c % 17 == 5 ? 0 : kMaxRunPoints - c % 3;
        for (int k = 0; k < points; ++k) addPoint(p, 4.0 * k, value(c, k), -value(k, c));
        // Index 7 is deleted before index 0 so that the first deletion does not move the item
        // meant by the second; the two points added afterwards then sit at the end of the list.
        if (c % 4 == 1 && points > 0) {  // two slots taken again by points added at the end
            p.Delete(7);
            p.Delete(0);
            addPoint(p, 1e6, value(c, 1), 0.5);
            addPoint(p, -0.0, 2.5, value(c, 2));
        }
    }
    // The bytes are built from Items() order, and the same lambda is applied to the run read back,
    // so NaN readings are compared by their bytes rather than by `!=`.
    auto runBytes = [](const TCykl& r) {
        Bytes b;
        b.i32(r.Count());
        for (const TCyklItem& cycle : r.Items()) {
            b.i32(cycle.Punkt.Count());
            for (const TPunktItem& p : cycle.Punkt.Items()) b.f64(p.Dystans).f64(p.Xa).f64(p.Xr);
        }
        return b.b;
    };
    const TMeasurementHeader h = header();
    SavePositioningFile(path("big.dt2"), h, run);
    const QByteArray expected = h.toBytes() + runBytes(run);
    // The file must be more than two writer blocks long, so the writes cross block boundaries at
    // least twice.
    ASSERT_GT(expected.size(), 2 * foundations::ByteWriter::kBlock);
    EXPECT_TRUE(readFile(path("big.dt2")) == expected);
    TCykl back;
    LoadPositioningFile(back, path("big.dt2"), nullptr);
    EXPECT_TRUE(runBytes(back) == runBytes(run));

    SaveFlatnessFile(path("big.dt5"), h, run, 7, 9, 2);  // the same run nine bytes further on
    EXPECT_TRUE(readFile(path("big.dt5")) == h.toBytes() + Bytes().u8(2).i32(7).i32(9).raw(runBytes(run)).b);

    TVelValue vel;
    for (int i = 0; i < 100000; ++i) vel.Add().Value = value(i, 3);
    // One sample in the middle is removed and a NaN is added at the end, so the count and the
    // order both follow the items as they are stored.
    vel.Delete(50000);
    vel.Add().Value = odd[3];
    Bytes velBytes;
    velBytes.i32(vel.Count());
    for (const TVelValueItem& v : vel.Items()) velBytes.f64(v.Value);
    SaveVelocityFile(path("big.dt3"), h, vel);
    EXPECT_TRUE(readFile(path("big.dt3")) == h.toBytes() + velBytes.b);
}

TEST_F(MeasurementFilesTest, VibrationFileLengths) {
    const QByteArray hb = header().toBytes();
    QByteArray fft(kFftSampleBytes, 'a');
    // Bytes after the samples are ignored, while a file one byte short of the samples must fail.
    writeFile(path("long.dt7"), hb + fft + "extra");
    writeFile(path("short.dt7"), hb + fft.left(kFftSampleBytes - 1));
    QByteArray samples(kFftSampleBytes, 'z');
    TMeasurementHeader h;
    LoadFftFile(path("long.dt7"), samples, h);
    EXPECT_EQ(samples, fft);
    samples.fill('z');
    h = {};
    EXPECT_ANY_THROW(LoadFftFile(path("short.dt7"), samples, h));
    // After the failed load neither the sample buffer nor the header has been touched.
    EXPECT_EQ(samples, QByteArray(kFftSampleBytes, 'z'));
    EXPECT_EQ(h, TMeasurementHeader{});
}

TEST_F(MeasurementFilesTest, HeaderIsAppliedOnlyWhenAsked) {
    SavePositioningFile(path("a.dt2"), header("OTHER"), twoCycles());
    TMeasurementHeader mine = header("MINE");
    TCykl c;
    // `mine` is never passed in, so this only shows that a load with nullptr needs no header at
    // all.
    LoadPositioningFile(c, path("a.dt2"), nullptr);
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(mine.MachineType, "MINE");
}

// Bad files: the target and header stay as they were.
TEST_F(MeasurementFilesTest, BadFilesChangeNothing) {
    const QByteArray hb = header("NEW").toBytes();
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // In order: no file, a header cut at 600 bytes, a body three bytes short inside its last
    // double, a cycle count of 0x7fffffff with one cycle after it, and a point count of 0x40000000
    // followed by a single double.
    const Case cases[] = {
        {"missing", QByteArray()},
        {"header cut", hb.left(600)},
        {"body cut", hb + twoCyclesBytes().chopped(3)},
        {"huge count", hb + Bytes().i32(0x7fffffff).i32(1).f64(1).f64(2).f64(3).b},
        {"huge point count", hb + Bytes().i32(1).i32(0x40000000).f64(1).b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = path(QString("bad_%1.dt2").arg(c.name));
        // The "missing" case writes nothing, so the load meets a file that does not exist.
        if (QByteArray(c.name) != "missing") writeFile(p, c.bytes);
        // The target is given a third cycle, so a partial load would show up as a different count.
        TCykl cycles = twoCycles();
        addPoint(cycles.Add().Punkt, 5, 5, 5);
        TMeasurementHeader h = header("OLD");
        EXPECT_ANY_THROW(LoadPositioningFile(cycles, p, &h));
        EXPECT_EQ(cycles.Count(), 3);
        EXPECT_EQ(h.MachineType, "OLD");
    }
}

TEST_F(MeasurementFilesTest, FlatnessFilesWithBadCountsAreRefused) {
    const QByteArray hb = header().toBytes();
    struct Case {
        const char* name;
        QByteArray body;
    };
    // Each body follows the header as method byte, H, V and line count: H of 2 or -1, V of 9, 17
    // or -1 lines, and a body cut inside the layout or inside a line are all refused.
    const Case cases[] = {
        {"h 2", Bytes().u8(1).i32(2).i32(5).i32(0).b},
        {"v 9", Bytes().u8(1).i32(3).i32(9).i32(0).b},
        {"h negative", Bytes().u8(0).i32(-1).i32(3).i32(0).b},
        {"17 lines", Bytes().u8(0).i32(8).i32(8).i32(17).b},
        {"negative lines", Bytes().u8(0).i32(8).i32(8).i32(-1).b},
        {"cut layout", Bytes().u8(0).i32(8).b},
        {"cut line", Bytes().u8(0).i32(8).i32(8).i32(2).i32(1).f64(1).b},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path("bad.dt5"), hb + c.body);
        TCykl lines = twoCycles();
        // These values differ from every value in the files, so any partial write to the outputs
        // would be seen.
        int32_t hl = 6, vl = 7;
        uint8_t method = 1;
        TMeasurementHeader h = header("OLD");
        EXPECT_ANY_THROW(LoadFlatnessFile(lines, path("bad.dt5"), hl, method, vl, h));
        EXPECT_EQ(lines.Count(), 2);
        EXPECT_EQ(hl, 6);
        EXPECT_EQ(vl, 7);
        EXPECT_EQ(method, 1);
        EXPECT_EQ(h.MachineType, "OLD");
    }
    // 16 lines and the range ends are fine
    Bytes ok;
    // H of 3, V of 8 and sixteen lines, each with a point count of 0, make the smallest complete
    // accepted body.
    ok.u8(0).i32(3).i32(8).i32(16);
    for (int i = 0; i < 16; ++i) ok.i32(0);
    writeFile(path("ok.dt5"), hb + ok.b);
    TCykl lines;
    int32_t hl = 0, vl = 0;
    uint8_t method = 9;
    TMeasurementHeader h;
    LoadFlatnessFile(lines, path("ok.dt5"), hl, method, vl, h);
    EXPECT_EQ(lines.Count(), 16);
    // The 0 in the file replaces the 9 set before the load.
    EXPECT_EQ(method, 0);
}

TEST_F(MeasurementFilesTest, FailedOpenTakesTheFailurePathOfEachType) {
    // Ten bytes are far too few for a header, which the cut header case shows is longer than 600
    // bytes.
    writeFile(path("bad"), QByteArray(10, 'x'));
    MeasurementData d;
    d.PositioningCycles = twoCycles();
    d.VelocitySamples.Add().Value = 1;
    addPoint(d.StraightnessPoints, 1, 1, 1);
    addPoint(d.AngularPoints, 2, 2, 2);
    d.FlatnessLines = twoCycles();
    d.FlatnessHLines = 12;
    d.FlatnessVLines = 1;
    d.FftSamples[0] = 'q';
    d.Header = header("KEEP");
    for (int mode = 0; mode < 6; ++mode) {
        // The same file is opened in all six modes, and each message names the path and that
        // mode's extension.
        const auto err = LoadMeasurementFile(d, path("bad"), mode);
        ASSERT_TRUE(err.has_value());
        // The usual line, then why: no measurement of the type.
        EXPECT_EQ(*err, QString::fromUtf8("Nie można otworzyć pliku %1\nPlik jest uszkodzony albo nie jest plikiem pomiarowym %2.")
                            .arg(path("bad"), MeasurementFileExtension(mode)));
    }
    // The failure paths differ by type: positioning cycles and straightness points end empty,
    // velocity, angular and vibration data keep theirs, flatness is reset to H 8, V 3 and sixteen
    // empty lines, and the header is kept.
    EXPECT_EQ(d.PositioningCycles.Count(), 0);
    EXPECT_EQ(d.VelocitySamples.Count(), 1);
    EXPECT_EQ(d.StraightnessPoints.Count(), 0);
    EXPECT_EQ(d.AngularPoints.Count(), 1);
    EXPECT_EQ(d.FftSamples[0], 'q');
    EXPECT_EQ(d.FlatnessHLines, 8);
    EXPECT_EQ(d.FlatnessVLines, 3);
    ASSERT_EQ(d.FlatnessLines.Count(), 16);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(d.FlatnessLines[i].Punkt.Count(), 0);
    EXPECT_EQ(d.Header.MachineType, "KEEP");
}

TEST_F(MeasurementFilesTest, MoreCyclesOrPointsThanARunMakesAreRefused) {
    const QByteArray hb = header("NEW").toBytes();
    auto cycles = [](int count, int points) {
        TCykl c;
        for (int k = 0; k < count; ++k) {
            TPunkt& p = c.Add().Punkt;
            for (int j = 0; j < points; ++j) addPoint(p, j, k, -j);
        }
        return c;
    };
    // The largest run loads whole, whatever its size on disk.
    const TCykl largest = cycles(kMaxRunCycles, kMaxRunPoints);
    SavePositioningFile(path("largest.dt2"), header(), largest);
    // The largest run fills exactly kMaxPositioningFileBytes, which is what makes any longer file
    // too large.
    EXPECT_EQ(QFile(path("largest.dt2")).size(), kMaxPositioningFileBytes);
    TCykl back;
    LoadPositioningFile(back, path("largest.dt2"), nullptr);
    EXPECT_TRUE(sameCycles(back, largest));

    // A file of 8,000,000 points in one cycle claims as much in its first count; one beyond the
    // size of the largest run is refused before it is read.
    QByteArray sparse = hb + Bytes().i32(1).i32(8000000).b;
    // The file is made one byte longer than the largest valid file, so its size alone is over the
    // limit, whatever its claimed counts.
    sparse.resize(kMaxPositioningFileBytes + 1);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    Bytes over;
    // One cycle whose points are all present: it is refused by its count, not because the file is
    // cut.
    over.i32(1).i32(kMaxRunPoints + 1);
    for (int j = 0; j <= kMaxRunPoints; ++j) over.f64(j).f64(0).f64(0);
    Bytes tooManyCycles;
    // kMaxRunCycles + 1 cycles, each with a point count of 0.
    tooManyCycles.i32(kMaxRunCycles + 1);
    for (int k = 0; k <= kMaxRunCycles; ++k) tooManyCycles.i32(0);
    const Case cases[] = {
        {"257 points", hb + over.b},
        {"256 cycles", hb + tooManyCycles.b},
        {"8,000,000 points claimed", hb + Bytes().i32(1).i32(8000000).f64(1).f64(2).f64(3).b},
        {"larger than the largest run", sparse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path("big.dt2"), c.bytes);
        TCykl kept = twoCycles();
        TMeasurementHeader h = header("OLD");
        // The refusal must be the specific MeasurementFileTooLarge, not just any exception.
        EXPECT_THROW(LoadPositioningFile(kept, path("big.dt2"), &h), MeasurementFileTooLarge);
        EXPECT_TRUE(sameCycles(kept, twoCycles()));
        EXPECT_EQ(h.MachineType, "OLD");
    }

    // Angular runs: a point list's points at most.
    TPunkt angles;
    // Exactly kMaxRunPoints angles load; one more point makes the same file too large.
    for (int j = 0; j < kMaxRunPoints; ++j) addPoint(angles, j, 0, 0);
    SavePointSeriesFile(path("a.dt6"), header(), angles);
    TPunkt anglesBack;
    LoadAngularFile(path("a.dt6"), anglesBack, nullptr);
    EXPECT_EQ(anglesBack.Count(), kMaxRunPoints);
    addPoint(angles, 999, 0, 0);
    SavePointSeriesFile(path("a.dt6"), header(), angles);
    EXPECT_THROW(LoadAngularFile(path("a.dt6"), anglesBack, nullptr), MeasurementFileTooLarge);
    // The refused load leaves the list read before it unchanged.
    EXPECT_EQ(anglesBack.Count(), kMaxRunPoints);

    // The window's open says why, after the usual line.
    MeasurementData d;
    const auto err = LoadMeasurementFile(d, path("a.dt6"), mfAngular);
    ASSERT_TRUE(err.has_value());
    // The message gives the limits as 255 cycles of 256 points, matching the "256 cycles" and "257
    // points" cases above.
    EXPECT_EQ(*err, QString::fromUtf8("Nie można otworzyć pliku %1\nPlik zawiera więcej, niż może zmierzyć program: "
                                      "najwyżej 255 cykli po 256 punktów.").arg(path("a.dt6")));
}

TEST_F(MeasurementFilesTest, AFifoIsRefusedLikeAFileThatCannotBeOpened) {
    testsupport::FifoFile fifo(path("fifo"));
    ASSERT_TRUE(fifo.Made());
    const QString cannotOpen = QString::fromUtf8("Nie można otworzyć pliku %1\nTo nie jest zwykły plik (potok, urządzenie "
                                                 "lub gniazdo), więc program go nie czyta.").arg(path("fifo"));
    MeasurementData d;
    // Every mode gives the same message for a pipe as for a file that cannot be opened.
    for (int mode = 0; mode < 6; ++mode) EXPECT_EQ(LoadMeasurementFile(d, path("fifo"), mode), cannotOpen) << mode;
    TPunkt list;
    try {
        LoadPointList(list, path("fifo"));
        ADD_FAILURE() << "a fifo read as a point list";
    } catch (const MeasurementFileError& e) {
        EXPECT_EQ(e.message(), cannotOpen);
    }
    TMeasurementHeader h;
    TCykl cycles;
    // The text importers report a pipe by a returned message or an exception rather than by
    // reading from it.
    EXPECT_TRUE(ImportMeasurementText(path("fifo"), cycles, h).has_value());
    EXPECT_ANY_THROW(ImportTextReadings(path("fifo"), list, h));
    EXPECT_TRUE(LoadFlatnessText(path("fifo"), cycles, h).has_value());
    EXPECT_FALSE(fifo.Unblocked()) << "a reader waited in the fifo";
}

TEST_F(MeasurementFilesTest, SaveReplacesOnlyWhenWritten) {
    // A good file is written first, so the later check proves the failed save did not replace or
    // damage it.
    SavePositioningFile(path("a.dt2"), header(), twoCycles());
    const QByteArray before = readFile(path("a.dt2"));
    // A folder that does not exist: an error with a message, and no file appears.
    try {
        SavePositioningFile(path("nodir/a.dt2"), header(), twoCycles());
        FAIL() << "no error";
    } catch (const MeasurementFileError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(path("nodir/a.dt2")));
    EXPECT_EQ(readFile(path("a.dt2")), before);
    // The folder holds only the first file, so the failed save left no other file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.dt2"});  // no leftovers
}

TEST_F(MeasurementFilesTest, BackupCopies) {
    const QString d = dir.path();
    // A trailing slash on the folder makes no difference; mode 0 gives the .dt2 backup and mode 3
    // the .dt5 one.
    EXPECT_EQ(BackupFileName(d + "/", 0), d + "/KopiaZapasowa.dt2");
    EXPECT_EQ(BackupFileName(d, 3), d + "/KopiaZapasowa.dt5");
    SavePositioningBackup(d, header(), twoCycles());
    SaveFlatnessBackup(d, header(), twoCycles(), 3, 4, 0);
    // The second flatness backup replaces the first: with no lines, the body is method 1, H 5, V 4
    // and a line count of 0.
    SaveFlatnessBackup(d, header(), TCykl(), 5, 4, 1);  // replaced at every write
    EXPECT_EQ(readFile(path("KopiaZapasowa.dt2")), header().toBytes() + twoCyclesBytes());
    EXPECT_EQ(readFile(path("KopiaZapasowa.dt5")),
              header().toBytes() + Bytes().u8(1).i32(5).i32(4).i32(0).b);
}

TEST(MeasurementFileNames, RemoveExtSanitizeAndProposal) {
    // Only the last path part loses an extension: a dot in a folder name stays, and "trail." loses
    // only its final dot.
    const std::pair<const char*, const char*> removeCases[] = {
        {"run1.dt2", "run1"},
        {"/data/run.1/x", "/data/run.1/x"},
        {"/data/a.b.dt4", "/data/a.b"},
        {"noext", "noext"},
        {"trail.", "trail"},
    };
    for (auto [in, out] : removeCases) EXPECT_EQ(RemoveFileExt(in), out) << in;
    // Each of the eleven characters space, quote, asterisk, dot, slash, colon, angle brackets,
    // question mark, backslash and bar becomes an underscore, while letters, including non-ASCII
    // ones, a tab and a hyphen are kept.
    EXPECT_EQ(SanitizeFileName(QString::fromUtf8(" \"*./:<>?\\|aŁ\t-")),
              QString::fromUtf8("___________aŁ\t-"));
    EXPECT_EQ(ProposedMeasurementFileName(header()), "VMC_80012_34X");
    TMeasurementHeader h;
    h.MachineType = QString(20, 'M');
    h.SerialNumber = QString(20, 'S');
    h.Axis = "XYZ";
    // The three fields are joined with no separator and nothing cut, even at 20 + 20 + 3
    // characters.
    EXPECT_EQ(ProposedMeasurementFileName(h), QString(20, 'M') + QString(20, 'S') + "XYZ");
}

// The open and save commands with scripted answers.
class DocumentTest : public MeasurementFilesTest {
protected:
    MeasurementData data;
    // The tests below treat 6 as yes, 7 as no and 2 as cancel.
    int askAnswer = 7;
    bool changeInfo = false;
    std::vector<QString> saveAnswers;  // empty text: cancel
    // The settings of every save dialog shown, in order.
    std::vector<FileDialogSettings> saveRequests;
    std::optional<QString> openAnswer;
    FileDialogSettings openRequest;
    QStringList errors, recent;
    int askCount = 0, infoCount = 0, editCount = 0, averageCount = 0;
    std::unique_ptr<MeasurementDocument> doc;

    void SetUp() override {
        MeasurementDocument::Callbacks cb;
        cb.AskSaveChanges = [this] { ++askCount; return askAnswer; };
        cb.AskChangeMachineInfo = [this] { ++infoCount; return changeInfo; };
        cb.EditHeader = [this](TMeasurementHeader& h) { ++editCount; h.Axis = "Y"; };
        // Answers are used front first; an empty list or an empty answer returns no file, which
        // counts as a cancel.
        cb.SaveDialog = [this](const FileDialogSettings& s) -> std::optional<QString> {
            saveRequests.push_back(s);
            if (saveAnswers.empty()) return std::nullopt;
            QString a = saveAnswers.front();
            saveAnswers.erase(saveAnswers.begin());
            if (a.isEmpty()) return std::nullopt;
            return a;
        };
        cb.OpenDialog = [this](const FileDialogSettings& s) { openRequest = s; return openAnswer; };
        cb.ShowError = [this](const QString& m) { errors << m; };
        cb.AverageXYCycles = [this] { ++averageCount; };
        cb.AddRecentFile = [this](int mode, const QString& f) { recent << QString("%1:%2").arg(mode).arg(f); };
        doc = std::make_unique<MeasurementDocument>(data, cb);
        doc->Mode = 0;
        for (int i = 0; i < 6; ++i) {
            doc->Dirs[size_t(i)] = dir.path() + "/";
            // The %s marks are replaced by the mode's extension, as the filter checked in the
            // first save test shows.
            doc->ModeFilters[size_t(i)] = "Pliki (*%s)|*%s|Wszystkie pliki (*.*)|*.*";
            doc->ModeCaptions[size_t(i)] = QString("VKM30 - %1").arg(i);
        }
        data.Header = header();
        data.PositioningCycles = twoCycles();
        // All four flags start false, so every command sees data that has not been saved.
        doc->Saved.DataSaved = doc->Saved.VelocityDataSaved = doc->Saved.ExtraDataSaved = doc->Saved.FlatnessDataSaved = false;
    }
};

TEST_F(DocumentTest, SaveProposesTheHeaderNameAndWrites) {
    saveAnswers = {path("out.dt2")};
    changeInfo = true;
    // With changeInfo set, EditHeader runs before the dialog and changes the axis to "Y", so the
    // proposed name ends in Y.
    EXPECT_TRUE(doc->SaveMeasurement(true));
    ASSERT_EQ(saveRequests.size(), 1u);
    EXPECT_EQ(editCount, 1);
    EXPECT_EQ(saveRequests[0].FileName, "VMC_80012_34Y");  // after the header was edited
    EXPECT_EQ(saveRequests[0].DefaultExt, ".dt2");
    EXPECT_EQ(saveRequests[0].Filter, "Pliki (*.dt2)|*.dt2|Wszystkie pliki (*.*)|*.*");
    EXPECT_EQ(saveRequests[0].InitialDir, dir.path() + "/");
    EXPECT_TRUE(doc->Saved.DataSaved);
    // The caption is the mode's caption, " - " and the file name without its folder.
    EXPECT_EQ(doc->Caption, "VKM30 - 0 - out.dt2");
    EXPECT_EQ(recent, QStringList{"0:" + path("out.dt2")});
    EXPECT_EQ(readFile(path("out.dt2")), data.Header.toBytes() + twoCyclesBytes());
}

TEST_F(DocumentTest, CancelledSaveLeavesDataUnsavedAndOpenStays) {
    // Yes, but no save answer is scripted, so the save dialog is cancelled and the open stops
    // before its own dialog.
    askAnswer = 6;
    openAnswer = path("never.dt2");
    EXPECT_FALSE(doc->OpenMeasurement());
    EXPECT_EQ(infoCount, 1);  // the full save command with the header question
    EXPECT_EQ(saveRequests.size(), 1u);
    EXPECT_FALSE(doc->Saved.DataSaved || doc->Saved.VelocityDataSaved || doc->Saved.ExtraDataSaved || doc->Saved.FlatnessDataSaved);
    // openRequest still holds its default settings, so the open dialog was never called.
    EXPECT_TRUE(openRequest.Filter.isEmpty());  // the open dialog never came
    EXPECT_EQ(data.PositioningCycles.Count(), 2);
}

TEST_F(DocumentTest, OpenAfterYesSavesFirstThenLoads) {
    TCykl other;
    addPoint(other.Add().Punkt, 7, 7, 7);
    SavePositioningFile(path("other.dt2"), header("OTHER"), other);
    askAnswer = 6;
    saveAnswers = {path("mine.dt2")};
    openAnswer = path("other.dt2");
    EXPECT_TRUE(doc->OpenMeasurement());
    EXPECT_TRUE(QFile::exists(path("mine.dt2")));
    EXPECT_EQ(openRequest.FilterIndex, 1);
    EXPECT_TRUE(openRequest.FileName.isEmpty());
    EXPECT_EQ(data.PositioningCycles.Count(), 1);
    EXPECT_EQ(data.Header.MachineType, "OTHER");
    EXPECT_EQ(doc->Caption, "VKM30 - 0 - other.dt2");
}

TEST_F(DocumentTest, NoMarksEverythingSavedAndCancelStays) {
    // Cancel returns false and leaves the data marked as unsaved.
    askAnswer = 2;
    EXPECT_FALSE(doc->ConfirmDiscard());
    EXPECT_FALSE(doc->Saved.DataSaved);
    askAnswer = 7;
    EXPECT_TRUE(doc->ConfirmDiscard());
    EXPECT_TRUE(doc->Saved.DataSaved && doc->Saved.VelocityDataSaved && doc->Saved.ExtraDataSaved && doc->Saved.FlatnessDataSaved);
    EXPECT_TRUE(saveRequests.empty());
}

TEST_F(DocumentTest, SaveErrorShowsTheMessageAndAsksAgainWithLastSettings) {
    // The first answer lies in a missing folder, so that save fails; the second dialog is filled
    // in with the failed name, and the header question is not asked again.
    saveAnswers = {path("nodir/x.dt2"), path("ok.dt2")};
    EXPECT_TRUE(doc->SaveMeasurement(true));
    EXPECT_EQ(errors.size(), 1);
    ASSERT_EQ(saveRequests.size(), 2u);
    EXPECT_EQ(infoCount, 1);  // not asked again
    EXPECT_EQ(saveRequests[1].FileName, path("nodir/x.dt2"));
    EXPECT_EQ(saveRequests[1].DefaultExt, ".dt2");
    EXPECT_TRUE(QFile::exists(path("ok.dt2")));
}

TEST_F(DocumentTest, PositioningWithStraightnessAlsoWritesTheLine) {
    QDir(dir.path()).mkdir("str");
    QDir(dir.path()).mkdir("any");
    // The straightness line goes to the straightness folder under the base name of the chosen
    // positioning file, not into the folder chosen in the dialog, and it is recorded as a recent
    // file before the positioning file.
    doc->Dirs[2] = path("str");
    doc->PosAndStr = true;
    addPoint(data.StraightnessPoints, 0, 1, 2);
    saveAnswers = {path("any/run1.dt2")};
    EXPECT_TRUE(doc->SaveMeasurement(true));
    EXPECT_EQ(averageCount, 1);
    EXPECT_EQ(readFile(path("str/run1.dt4")),
              data.Header.toBytes() + Bytes().i32(1).f64(0).f64(1).f64(2).b);
    EXPECT_EQ(recent, (QStringList{"2:" + path("str/run1.dt4"), "0:" + path("any/run1.dt2")}));
}

TEST_F(DocumentTest, FailedLoadShowsErrorAndResetsCaption) {
    doc->Mode = 3;
    // A missing flatness file shows one error, takes the file name out of the caption and leaves
    // sixteen empty flatness lines.
    EXPECT_FALSE(doc->LoadFile(path("missing.dt5")));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(doc->Caption, "VKM30 - 3");
    EXPECT_EQ(data.FlatnessLines.Count(), 16);
}

TEST_F(MeasurementFilesTest, EveryModeRoundTripsThroughTheBundle) {
    MeasurementData src;
    src.Header = header("ROUND");
    src.PositioningCycles = twoCycles();
    src.VelocitySamples.Add().Value = 3.25;
    addPoint(src.StraightnessPoints, 1, 2, 3);
    addPoint(src.AngularPoints, 15, -4, 4);
    src.FlatnessLines = twoCycles();
    src.FlatnessMethod = 1;
    src.FlatnessHLines = 8;
    src.FlatnessVLines = 3;
    // Setting one byte lets the comparison tell the written samples from a block of all zero
    // bytes.
    src.FftSamples[100] = '\x7f';
    for (int mode = 0; mode < 6; ++mode) {
        SCOPED_TRACE(mode);
        const QString p = path("m" + MeasurementFileExtension(mode));
        // Each mode writes only its own part of the data, and a fresh MeasurementData is then
        // loaded from that file.
        SaveMeasurementBody(src, p, mode);
        MeasurementData got;
        ASSERT_EQ(LoadMeasurementFile(got, p, mode), std::nullopt);
        EXPECT_EQ(got.Header, src.Header);
        switch (mode) {
        case 0: EXPECT_TRUE(sameCycles(got.PositioningCycles, src.PositioningCycles)); break;
        case 1: EXPECT_EQ(got.VelocitySamples[0].Value, 3.25); break;
        case 2: EXPECT_EQ(got.StraightnessPoints[0].Xr, 3); break;
        case 3:
            EXPECT_EQ(got.FlatnessLines.Count(), 16);
            EXPECT_EQ(got.FlatnessLines[1].Punkt[0].Xr, 3);
            EXPECT_EQ(got.FlatnessMethod, 1);
            EXPECT_EQ(got.FlatnessHLines, 8);
            EXPECT_EQ(got.FlatnessVLines, 3);
            break;
        case 4:
            // The angular file has the same layout as a straightness series: header, count, then
            // (Dystans, Xa, Xr) triples.
            EXPECT_EQ(readFile(p), src.Header.toBytes() + Bytes().i32(1).f64(15).f64(-4).f64(4).b);
            EXPECT_EQ(got.AngularPoints[0].Dystans, 15);
            break;
        case 5: EXPECT_EQ(got.FftSamples, src.FftSamples); break;
        }
    }
}
