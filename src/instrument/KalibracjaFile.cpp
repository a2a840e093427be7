/*
 * Converts the head's calibration record to and from its fixed 511-byte little-endian layout, and
 * reads or writes it as a file. The six sensor tables fill the first 480 bytes, followed by the
 * wavelength, the length-prefixed name, the two detector offsets and the scale as a 6-byte real.
 * Decoding accepts a shorter file field by field. ReadLaserCalibration is the start-up path over
 * ReadCalibrationFile and falls back to all defaults. A laser's vacuum wavelength is also derived
 * here from the iodine stabilisation points.
 */
#include "instrument/KalibracjaFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundations/Cp1250.h"
#include "foundations/FR_Utils.h"
#include "foundations/ProgramMessages.h"
#include "platform/ReadFile.h"
#include "platform/SafeSave.h"

namespace {

// Fields after the table: an 8-byte double at 480, a length byte at 488 with 8 name bytes up to
// 496, two 4-byte offsets at 497 and 501, and the 6-byte scale ending at byte 511.
constexpr int kWavelengthAt = 480;
constexpr int kNameAt = 488;
constexpr int kOffsetXAt = 497;
constexpr int kOffsetYAt = 501;
constexpr int kScaleAt = 505;
// Scale of the 39 stored mantissa bits: bytes 1-5 hold 40 bits, and the top one is the sign.
constexpr double kTwo39 = 549755813888.0;  // 2^39

}  // namespace

bool TCalibrationData::operator==(const TCalibrationData& o) const {
    // The table is compared bytewise and the doubles with ==, so a NaN wavelength never compares
    // equal, not even to itself.
    return std::memcmp(CalibrationTable, o.CalibrationTable, sizeof CalibrationTable) == 0 && LaserWavelength == o.LaserWavelength &&
           LaserName == o.LaserName && OffsetX == o.OffsetX && OffsetY == o.OffsetY &&
           CalibrationXY == o.CalibrationXY;
}

QByteArray EncodeReal48(double value) {
    QByteArray out(6, '\0');
    if (!std::isfinite(value) || value == 0.0) return out;
    const bool negative = value < 0;
    int exp2 = 0;
    const double f = std::frexp(std::fabs(value), &exp2);  // f in [0.5, 1)
    // frexp gives value = f·2^exp2, which becomes 1.m·2^(exp2-1) with bias 129. For example, 3.0
    // gives f 0.75 and exp2 2, so byte 0 is 130 and the mantissa is 2^38.
    int biased = exp2 - 1 + 129;
    double mant = std::nearbyint((f * 2.0 - 1.0) * kTwo39);
    // When 2f lies so close to 2 that rounding reaches 2^39, the value becomes 1.0 times the next
    // power of two.
    if (mant >= kTwo39) {  // rounding carried into the leading 1
        mant = 0;
        ++biased;
    }
    if (biased < 1) return out;  // below the smallest magnitude: 0
    if (biased > 255) {          // above the largest: the largest
        biased = 255;
        mant = kTwo39 - 1;
    }
    // m is below 2^39, so the top bit of byte 5 is left free for the sign.
    uint64_t m = static_cast<uint64_t>(mant);
    out[0] = char(biased);
    for (int i = 1; i <= 5; ++i) {
        out[i] = char(m & 0xFF);
        m >>= 8;
    }
    if (negative) out[5] = char(uchar(out[5]) | 0x80);
    return out;
}

double DecodeReal48(const unsigned char b[6]) {
    // An exponent byte of 0 means 0, whatever the other five bytes hold.
    if (b[0] == 0) return 0.0;
    uint64_t m = b[5] & 0x7F;
    for (int i = 4; i >= 1; --i) m = (m << 8) | b[i];
    // Inverse of the encoding: the hidden 1 plus the mantissa over 2^39, scaled by 2 to the
    // exponent byte minus 129. For example, bytes 129,0,0,0,0,0 give 1.0.
    const double v = std::ldexp(1.0 + double(m) / kTwo39, int(b[0]) - 129);
    return (b[5] & 0x80) ? -v : v;
}

double DecodeReal48(const QByteArray& bytes) {
    if (bytes.size() < 6) return 0.0;
    return DecodeReal48(reinterpret_cast<const unsigned char*>(bytes.constData()));
}

QByteArray EncodeCalibration(const TCalibrationData& d) {
    QByteArray out(kCalibrationFileSize, '\0');
    char* p = out.data();
    for (int c = 0; c < 6; ++c)
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 10; ++i) qToLittleEndian<qint32>(d.CalibrationTable[c][row][i], p + 80 * c + 40 * row + 4 * i);
    qToLittleEndian<double>(d.LaserWavelength, p + kWavelengthAt);
    // The name is cut to 8 characters before conversion. The length byte holds the converted size,
    // and unused name bytes stay zero.
    const QByteArray name = foundations::toCp1250(d.LaserName.left(kLaserNameCapacity));
    p[kNameAt] = char(name.size());
    std::memcpy(p + kNameAt + 1, name.constData(), size_t(name.size()));
    qToLittleEndian<qint32>(d.OffsetX, p + kOffsetXAt);
    qToLittleEndian<qint32>(d.OffsetY, p + kOffsetYAt);
    const QByteArray xy = EncodeReal48(d.CalibrationXY);
    std::memcpy(p + kScaleAt, xy.constData(), 6);
    return out;
}

CalibrationStatus DecodeCalibration(const QByteArray& bytes, TCalibrationData& out) {
    const qsizetype n = bytes.size();
    if (n == 0) return CalibrationStatus::Empty;
    // A file that holds the whole table and nothing more still loads, with every later field at
    // its default.
    if (n < kCalibrationTableSize) return CalibrationStatus::Damaged;
    const char* p = bytes.constData();
    TCalibrationData d;  // defaults for every field the bytes do not hold
    for (int c = 0; c < 6; ++c)
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 10; ++i) d.CalibrationTable[c][row][i] = qFromLittleEndian<qint32>(p + 80 * c + 40 * row + 4 * i);
    // Each later field is read only when the bytes reach its end. For example, a 490-byte file
    // yields the wavelength but keeps the default name, which needs 497 bytes.
    if (n >= kWavelengthAt + 8) {
        d.LaserWavelength = qFromLittleEndian<double>(p + kWavelengthAt);
        // Rejects a wavelength of 0 or below as well as infinities and NaN.
        if (!std::isfinite(d.LaserWavelength) || !(d.LaserWavelength > 0.0)) return CalibrationStatus::Damaged;
    }
    // The name is read only when the length byte and all 8 name bytes are present, even if the
    // length given is shorter.
    if (n >= kNameAt + 9) {
        const int len = uchar(p[kNameAt]);
        if (len > kLaserNameCapacity) return CalibrationStatus::Damaged;
        d.LaserName = foundations::fromCp1250(QByteArray(p + kNameAt + 1, len));
    }
    if (n >= kOffsetXAt + 4) d.OffsetX = qFromLittleEndian<qint32>(p + kOffsetXAt);
    if (n >= kOffsetYAt + 4) d.OffsetY = qFromLittleEndian<qint32>(p + kOffsetYAt);
    if (n >= kScaleAt + 6) {
        d.CalibrationXY = DecodeReal48(reinterpret_cast<const unsigned char*>(p + kScaleAt));
        // Detector readings are divided by the scale.
        if (d.CalibrationXY == 0.0) return CalibrationStatus::Damaged;
    }
    // out is assigned only here, so every Damaged return leaves the caller's data as it was.
    out = d;
    return CalibrationStatus::Loaded;
}

CalibrationStatus ReadCalibrationFile(const QString& path, TCalibrationData& out) {
    // Only the record is read, whatever may follow it.
    const platform::FileRead read = platform::ReadRegularFileStart(path, kCalibrationFileSize);
    if (read.status == platform::FileRead::Missing) return CalibrationStatus::Missing;
    if (!read.ok()) return CalibrationStatus::Unreadable;
    return DecodeCalibration(read.bytes, out);
}

bool WriteCalibrationFile(const QString& path, const TCalibrationData& data, QString* error) {
    const QString failure = platform::SaveBytes(path, EncodeCalibration(data));
    if (error) *error = failure;
    return failure.isEmpty();
}

bool ReadLaserCalibration(const QString& programDir, TCalibrationData& out) {
    // out is reset before the read and again after any failure, so a false result always leaves
    // every field at its default.
    out = TCalibrationData();
    const CalibrationStatus st = ReadCalibrationFile(QDir(programDir).filePath(kCalibrationFileName), out);
    if (st != CalibrationStatus::Loaded) out = TCalibrationData();
    return st == CalibrationStatus::Loaded;
}

QString CalibrationMissingMessage() { return Msg("stBrakKalibracji"); }

const std::array<TStabilisationPoint, 12> StabilisationPoints = {{
    {"d-e, odstęp do d", 165.116},
    {"d-e, odstęp do e", 152.255},
    {"e-f, odstęp do e", 152.255},
    {"e-f, odstęp do f", 138.892},
    {"f-g, odstęp do f", 138.892},
    {"f-g, odstęp do g", 125.694},
    {"g-h, odstęp do g", 125.694},
    {"g-h, odstęp do h", 21.939},
    {"h-i, odstęp do h", 21.939},
    {"h-i, odstęp do i", 0.0},
    {"j-j, odstęp do i", 0.0},
    {"i-j, odstęp do j", -21.565},
}};

double StabilisationWavelengthNm(int index, double offsetMHz) {
    if (index < 0 || index >= int(StabilisationPoints.size())) return std::numeric_limits<double>::quiet_NaN();
    // The item's offset in MHz plus the reference gives its frequency in Hz. For example, index 9
    // with an offset of 0 gives 4.73612214705e14 Hz, about 632.991 nm.
    double f = StabilisationPoints[size_t(index)].MHz * 1e6 + kIodineReferenceHz;
    // Even items lie below their component and odd ones above it. For example, index 1 with 2 MHz
    // gives 152.255e6 + 2e6 Hz above the reference.
    if (index % 2 == 0)
        f -= offsetMHz * 1e6;
    else
        f += offsetMHz * 1e6;
    // The speed of light in nm/s, so the quotient is a wavelength in nm.
    return 2.99792458e17 / f;
}
