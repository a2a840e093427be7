// Writes the seed corpus of every harness: small valid inputs made by the program's own writers
// and frame layout, so the fuzzers start from files and frames the program really meets.
// usage: fuzz_make_seeds <corpus folder>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "app/rules/Settings.h"
#include "evaluation/MeasurementFiles.h"
#include "evaluation/PointLists.h"
#include "instrument/KalibracjaFile.h"
#include "platform/Registry.h"

namespace {

// The corpus folder from the command line; every seed goes to a subfolder named after its harness.
QString root;

// Any failure to create the folder's file or to write all of its bytes ends the program with
// status 1.
void put(const char* harness, const char* name, const QByteArray& bytes) {
    QDir().mkpath(root + u'/' + QString::fromLatin1(harness));
    QFile f(root + u'/' + QString::fromLatin1(harness) + u'/' + QString::fromLatin1(name));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s/%s\n", harness, name);
        std::exit(1);
    }
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A block followed by the byte that makes its sum 0 modulo 256.
QByteArray checked(QByteArray block) {
    // For the block 0x21 0x00 the sum is 33, so 256 - 33 = 223 is appended and the bytes add up to
    // 256.
    unsigned sum = 0;
    for (char c : block) sum += static_cast<uint8_t>(c);
    block.append(static_cast<char>((256 - (sum & 0xFF)) & 0xFF));
    return block;
}

// After the leading 0xAA each field is its own checked block: status and flags, the single 0x55,
// the count, then the optional meteo and XY blocks.
QByteArray frame(uint8_t status, uint8_t flags, int32_t count, bool meteo, bool xy) {
    QByteArray f(1, char(0xAA));
    f += checked(QByteArray{} + char(status) + char(flags));
    f += checked(QByteArray(1, char(0x55)));
    const uint32_t c = static_cast<uint32_t>(count);
    // The count goes most significant byte first, so -5 becomes FF FF FF FB.
    f += checked(QByteArray{} + char(c >> 24) + char(c >> 16) + char(c >> 8) + char(c));
    if (meteo) f += checked(QByteArray("\x10\x20\x30\x40\x50\x60\x70\x80\x11\x22\x33\x44", 12));
    if (xy) f += checked(QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A", 10));
    return f;
}

void frameSeeds() {
    // Header: route and window state, awaited reply, piece seed.
    QByteArray frames = frame(0x01, 0x00, 1234, false, false) + frame(0x21, 0x00, -5, true, false) +
                        frame(0x21, 0x08, 99, true, true) + frame(0x00, 0x00, 0, false, false);
    // Byte 0 = 0x03 chooses route 3 with no window state bits set; byte 2 seeds the piece sizes.
    put("frame_parser", "frames", QByteArray("\x03\x00\x07", 3) + frames);
    // 0x6f is route 3 with the service page, service trace, calibration form and alignment view
    // on.
    put("frame_parser", "frames_service_trace", QByteArray("\x6f\x00\x2b", 3) + frames);
    // 0x17 is route 3 with the service page and the Zeeman test on; the frames are sent twice.
    put("frame_parser", "frames_zeeman", QByteArray("\x17\x00\x05", 3) + frames + frames);
    QByteArray fft;
    // Four blocks of 16 bytes counting 0 to 63, each behind 0xAA and closed by its checksum byte.
    for (int b = 0; b < 4; ++b) {
        QByteArray block;
        for (int k = 0; k < 16; ++k) block += char(b * 16 + k);
        fft += char(0xAA) + checked(block);
    }
    // 0x80 is route 0, an FFT transfer, with a sample buffer offered; byte 1 = 0 starts the
    // transfer one sample before the end of the buffer.
    put("frame_parser", "fft_end", QByteArray("\x80\x00\x03", 3) + fft);
    // Byte 1 = 0x40 starts the same transfer 2080 samples earlier.
    put("frame_parser", "fft_middle", QByteArray("\x80\x40\x09", 3) + fft);
    // Route 1 with reply 1 awaited.
    put("frame_parser", "replies", QByteArray("\x01\x01\x01", 3) + QByteArray("M\xB1\x16!\x14\x1E" "c", 7));
    // Route 2, text line mode, with the service page shown.
    put("frame_parser", "startup_text", QByteArray("\x06\x00\x0d", 3) + QByteArray("VKM30 v1.2\r\nHead ready\r\n"));
}

TMeasurementHeader header() {
    TMeasurementHeader h;
    h.MachineType = QStringLiteral("Tokarka");
    h.SerialNumber = QStringLiteral("S-7");
    h.Axis = QStringLiteral("X");
    return h;
}

// Point i lies at i * step with Xa = 0.5i - 1 and Xr = 0.25i, so points(5, 100.0) spans 0 to 400.
TPunkt points(int n, double step) {
    TPunkt p;
    for (int i = 0; i < n; ++i) {
        auto& item = p.Add();
        item.Dystans = i * step;
        item.Xa = 0.5 * i - 1.0;
        item.Xr = 0.25 * i;
    }
    return p;
}

void measurementSeeds(const QString& scratch) {
    const QString path = scratch + QStringLiteral("/m");
    // Every measurement seed is the harness's mode byte followed by the file the writer just put
    // at path, which each save overwrites.
    auto seed = [&](const char* name, int mode) {
        put("measurement_files", name, QByteArray(1, char(mode)) + fileBytes(path));
    };
    TCykl cycles;
    for (int c = 0; c < 3; ++c) cycles.Add().Punkt = points(5, 100.0);
    SavePositioningFile(path, header(), cycles);
    seed("positioning", mfPositioning);
    TVelValue velocity;
    for (int i = 0; i < 6; ++i) velocity.Add().Value = 100.0 + i;
    SaveVelocityFile(path, header(), velocity);
    seed("velocity", mfVelocity);
    SavePointSeriesFile(path, header(), points(6, 50.0));
    seed("straightness", mfStraightness);
    SavePointSeriesFile(path, header(), points(8, 45.0));
    seed("angular", mfAngular);
    TCykl lines;
    for (int l = 0; l < 8; ++l) lines.Add().Punkt = points(4, 20.0);
    SaveFlatnessFile(path, header(), lines, 3, 3, 0);
    seed("flatness_envelope", mfFlatness);
    SaveFlatnessFile(path, header(), lines, 4, 4, 1);
    seed("flatness_grid", mfFlatness);
    QByteArray samples(kFftSampleBytes, '\0');
    // Every fourth byte counts 0 to 99 over and over; the others stay zero.
    for (int i = 0; i < kFftSampleBytes; i += 4) samples[i] = char(i / 4 % 100);
    SaveFftFile(path, header(), samples);
    seed("vibration", mfVibration);
    // A line with a point at 2e-311: the envelope fit's positions go non-finite.
    const QByteArray tinyLine = QByteArray::fromHex(
        "00030000000300000003000000000000000000000002000000000000000000244000000000000000000000000000000000a2c74982ae03000000000000000000000000000000000000");
    // This seed is put together directly: the mode byte, the header's own bytes and the line
    // above.
    put("measurement_files", "flatness_subnormal_point",
        QByteArray(1, char(mfFlatness)) + header().toBytes() + tinyLine);
}

void calibrationSeeds() {
    TCalibrationData d;
    for (int ch = 0; ch < 6; ++ch)
        for (int k = 0; k < 10; ++k) {
            // Channel ch holds 100k + ch in row 0 and 10k - ch in row 1, so no two channels hold
            // the same numbers.
            d.CalibrationTable[ch][0][k] = 100 * k + ch;
            d.CalibrationTable[ch][1][k] = 10 * k - ch;
        }
    d.OffsetX = -12;
    d.OffsetY = 40;
    put("calibration", "full", EncodeCalibration(d));
    // Cut three bytes past the table size, so the input ends soon after the table.
    put("calibration", "short", EncodeCalibration(d).left(kCalibrationTableSize + 3));
    put("calibration", "defaults", EncodeCalibration(TCalibrationData{}));
}

// Collects what SaveToStream writes into a byte array through a QBuffer.
QByteArray stream(const auto& collection) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    collection.SaveToStream(buf);
    return b;
}

void collectionSeeds(const QString& scratch) {
    // The leading bytes 0 to 3 go with points, cycles, velocity values and a point-list file in
    // turn.
    put("collections", "points", QByteArray(1, 0) + stream(points(3, 1.5)));
    TCykl cycles;
    cycles.Add().Punkt = points(2, 10.0);
    cycles.Add().Punkt = points(3, 10.0);
    put("collections", "cycles", QByteArray(1, 1) + stream(cycles));
    TVelValue v;
    v.Add().Value = 3.5;
    v.Add().Value = -1.0;
    put("collections", "velocity", QByteArray(1, 2) + stream(v));
    SavePointList(points(4, 25.0), scratch + QStringLiteral("/list.dtp"));
    put("collections", "point_list", QByteArray(1, 3) + fileBytes(scratch + QStringLiteral("/list.dtp")));
    // Byte 1 as for cycles, then four 0xFF bytes where a count would be.
    put("collections", "negative_count", QByteArray("\x01\xff\xff\xff\xff", 5));
}

void textSeeds() {
    // Bytes 0, 1 and 2 go with the positioning, line and flatness texts; the lines mix marks such
    // as "/", "#" and "$" with free text and spaces.
    put("text_imports", "positioning.dta",
        QByteArray(1, 0) + "Tokarka TUR 560\r\nseria 7\r\nY\r\n12\r\n20.36 19.94\r\n/ 1.5 -1.5\r\n x/2 -2\r\n"
                           "$3 -3 comment\r\n/4 -4\r\n#6 -6\r\n");
    put("text_imports", "line.lda", QByteArray(1, 1) + "Frezarka\r\nx\r\nZ\r\n50\r\n/1.5\r\n  /-2\r\n#3\r\n/4\r\n");
    QByteArray flat = QByteArray(1, 2) + "Plyta\r\nabc\r\n25\r\n";
    // Eight lines, each given as the three rows "/n", "/1" and "#2".
    for (int line = 0; line < 8; ++line) flat += QByteArray("/") + QByteArray::number(line) + "\r\n/1\r\n#2\r\n";
    put("text_imports", "flatness.fda", flat);
}

// Lines end in CR LF here, while bare_lf uses a lone LF and a lone CR.
void hexSeeds() {
    put("firmware_hex", "card.hex", ":1A2B\r\n:00FF\r\n");
    put("firmware_hex", "serial.hex", ":10000000\r\n:0C\r\n\r\n:00000001FF\r\n");
    put("firmware_hex", "bare_lf.hex", ":0C\n:00\r");
}

void iniSeeds(const QString& scratch) {
    // The language seed begins with the UTF-8 byte-order mark and ends with a key whose value is
    // empty.
    const QByteArray language = "\xEF\xBB\xBF[Strings]\r\nstBrakFoto=Brak zdj\xC4\x99\x63ia %s\r\n"
                                "[TMainForm]\r\nCaption=VKM30\r\nButton1.Caption=Start\r\nKey=\r\n";
    put("ini_files", "language", QByteArray(1, 0) + language);
    // Byte 2 is even, so this file also goes to the language reader; it holds the Strings section
    // twice, once in lower case.
    put("ini_files", "language_cp1250", QByteArray(1, 2) + "[strings]\nstA=\xB9\xE6\xEA\n[Strings]\nstB=x\n");
    {
        const QString path = scratch + QStringLiteral("/settings.ini");
        {
            // The inner scope ends the Registry after sync has written it, before the file is read
            // back.
            platform::Registry reg(path);
            TSettings settings;
            settings.PointDistance = 12;
            WriteSettings(reg, settings);
            WriteBinaryDouble(reg, QStringLiteral("Cisnienie"), 1001.5);
            reg.sync();
        }
        put("ini_files", "settings", QByteArray(1, 1) + fileBytes(path));
    }
    // The section name matches the form makeForm builds; the texts put "%d" and a bare "%" beside
    // "%s", and one item key lies past the radio group's three items.
    put("language_files", "form",
        "[Strings]\r\nstNieMoznaOtworzycPliku=Cannot open %d %s file\r\nstBrakFoto=100% %s\r\n"
        "[TFuzzForm]\r\nCaption=Form\r\nLabel1.Caption=L\r\nButton1.Caption=B\r\nButton1.Hint=tip\r\n"
        "GroupBox1.Caption=G\r\nEdit1.Caption=E\r\nTabSheet1.Caption=T\r\nRadioGroup1.Items1=one\r\n"
        "RadioGroup1.Item2=two\r\nRadioGroup1.Item999=x\r\nAction1.Caption=A\r\nMenu1.Caption=M\r\n");
    // No byte-order mark here, and stBrakFoto is a lone "%".
    put("language_files", "cp1250", "[Strings]\nstZmianaInfo=Zmiana \xB9\xE6\nstBrakFoto=%\n");
}

}  // namespace

// Returns 2 unless the folder is the only argument; the temporary scratch folder is removed when
// main returns.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds <corpus folder>\n");
        return 2;
    }
    root = QString::fromLocal8Bit(argv[1]);
    QTemporaryDir scratch;
    frameSeeds();
    measurementSeeds(scratch.path());
    calibrationSeeds();
    collectionSeeds(scratch.path());
    textSeeds();
    hexSeeds();
    iniSeeds(scratch.path());
    return 0;
}
