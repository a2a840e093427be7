/*
 * Tests the calibration record on disk and the form that edits it. EncodeCalibration and
 * DecodeCalibration turn a TCalibrationData into its 511-byte record and back, and the XY scale
 * goes through the 6-byte real of EncodeReal48 and DecodeReal48. WriteCalibrationFile,
 * ReadCalibrationFile and ReadLaserCalibration add the file itself, a load status and the startup
 * defaults. The TKalibracja tests run the form against a calibration the program shares and link
 * events whose meteo stop flag the form turns, with ShowMessage and ChooseFile replaced by lambdas
 * so no dialog opens.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

#include "foundations/widgets/Display.h"
#include "foundations/widgets/RealSpinEdit.h"
#include "instrument/KalibracjaFile.h"
#include "app/dialogs/Unit_Kalibracja.h"
#include "platform/AppPaths.h"
#include "support/FileSizeLimit.h"

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// Gives every table cell a value that shows where it sits: row A is 1000 times the one-based
// channel plus the point, and row B is minus 100 times the zero-based channel plus the point. For
// example, channel index 5, B[6] is -506. OffsetY's four different bytes make their order in the
// record visible.
TCalibrationData sample() {
    TCalibrationData d;
    for (int c = 0; c < 6; ++c)
        for (int i = 0; i < 7; ++i) {
            d.CalibrationTable[c][0][i] = 1000 * (c + 1) + i;
            d.CalibrationTable[c][1][i] = -(100 * c + i);
        }
    d.LaserWavelength = 632.99139822e-9;
    d.LaserName = "Łódź-1";
    d.OffsetX = -1234;
    d.OffsetY = 0x01020304;
    d.CalibrationXY = 18.0;
    return d;
}

// An ASSERT here returns only from this helper, so after a failed open the calling test goes on
// with the file unwritten.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(Real48, KnownBytesBothWays) {
    struct { double value; const char* bytes; } cases[] = {
        {18.0, "850000000010"},
        {0.0, "000000000000"},
        {1.0, "810000000000"},
        {-1.0, "810000000080"},
        {0.5, "800000000000"},
        {-18.5, "850000000094"},
        {0.1, "7dcdcccccc4c"},  // mantissa rounded to the nearest
    };
    // Each value must encode to exactly its bytes and decode back within a relative 1e-12, so both
    // directions are checked against the same table.
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeReal48(c.value).toHex(), QByteArray(c.bytes)) << c.value;
        EXPECT_NEAR(DecodeReal48(hex(c.bytes)), c.value, std::fabs(c.value) * 1e-12) << c.value;
    }
    EXPECT_EQ(DecodeReal48(hex("850000000010")), 18.0);
    // Out of the format's range: the largest magnitude, or 0; never garbage.
    EXPECT_EQ(EncodeReal48(1e300).toHex(), QByteArray("ffffffffff7f"));
    EXPECT_EQ(EncodeReal48(1e-300).toHex(), QByteArray("000000000000"));
    EXPECT_EQ(EncodeReal48(NAN).toHex(), QByteArray("000000000000"));
    // These values have no exact 6-byte form, so only the round trip is checked, within a relative
    // 4e-12.
    for (double v : {12.3456789, -1e-20, 3.0e30, 1.0 / 3.0})
        EXPECT_NEAR(DecodeReal48(EncodeReal48(v)), v, std::fabs(v) * 4e-12) << v;
}

// The record holds 6 channels of 80 bytes, each channel being two rows of 40 bytes made of 4-byte
// little-endian integers. That puts the table in bytes 0 to 479, followed by the 8-byte wavelength
// at 480, the name at 488, OffsetX at 497, OffsetY at 501 and the 6-byte scale at 505.
TEST(CalibrationFile, LayoutByteForByte) {
    const TCalibrationData d = sample();
    const QByteArray b = EncodeCalibration(d);
    ASSERT_EQ(b.size(), 511);
    // Channel 2, row B, point 3 at 80 + 40 + 12.
    EXPECT_EQ(b.mid(132, 4).toHex(), QByteArray("99ffffff"));  // -(100 + 3)
    EXPECT_EQ(b.mid(0, 4).toHex(), QByteArray("e8030000"));     // 1000
    EXPECT_EQ(b.mid(28, 12), QByteArray(12, '\0'));             // points 7-9 as held (zero)
    double w;
    std::memcpy(&w, b.constData() + 480, 8);
    EXPECT_EQ(w, 632.99139822e-9);
    // The name's first byte is 6, its character count, and the unused trailing byte stays zero.
    EXPECT_EQ(b.mid(488, 9).toHex(), QByteArray("06a3f3649f2d3100" "00"));  // "Łódź-1" in code page 1250
    // -1234 and 0x01020304 both come out least significant byte first.
    EXPECT_EQ(b.mid(497, 4).toHex(), QByteArray("2efbffff"));
    EXPECT_EQ(b.mid(501, 4).toHex(), QByteArray("04030201"));
    EXPECT_EQ(b.mid(505, 6).toHex(), QByteArray("850000000010"));
}

// The same bytes must come back after the read, so no field may be lost or normalised. Only the
// record itself may be left in the directory.
TEST(CalibrationFile, SaveLoadSaveGivesTheSameBytes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Kalibracja.dat");
    ASSERT_TRUE(WriteCalibrationFile(path, sample()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();
    TCalibrationData back;
    ASSERT_EQ(ReadCalibrationFile(path, back), CalibrationStatus::Loaded);
    EXPECT_TRUE(back == sample());
    EXPECT_EQ(EncodeCalibration(back), first);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Kalibracja.dat"});  // no temporary left
}

// A disk that fills up while the record is written (files may grow to 64 bytes only): the save
// fails with its reason and the calibration already on disk stays whole.
TEST(CalibrationFile, FullDiskKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Kalibracja.dat");
    ASSERT_TRUE(WriteCalibrationFile(path, sample()));
    TCalibrationData other = sample();
    other.OffsetX = 77;
    QString error;
    bool written = true;
    {
        // The limit holds only inside this block, so the later read and the directory listing run
        // without it.
        testsupport::FileSizeLimit full(64);
        ASSERT_TRUE(full.ok());
        written = WriteCalibrationFile(path, other, &error);
    }
    EXPECT_FALSE(written);
    // The reason is passed on as the system's text for a file that grew past its limit.
    EXPECT_EQ(error, "File too large");
    TCalibrationData back;
    ASSERT_EQ(ReadCalibrationFile(path, back), CalibrationStatus::Loaded);
    // The failed save must leave no changed target and no extra file, so the earlier record still
    // loads as sample().
    EXPECT_TRUE(back == sample());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Kalibracja.dat"});
}

TEST(CalibrationFile, ShortFilesTakeDefaultsFieldByField) {
    TCalibrationData s = sample();
    s.CalibrationXY = 25.5;
    const QByteArray full = EncodeCalibration(s);
    // Each flag says whether a field is read from the file or left at its default. A field is read
    // only once the bytes it ends on are there: wavelength from 488, name from 497, OffsetX from
    // 501, OffsetY from 505 and the scale from 511.
    struct { int size; bool wavelength, name, offsets, scale; } cases[] = {
        {480, false, false, false, false},
        {487, false, false, false, false},
        {488, true, false, false, false},
        {496, true, false, false, false},
        {497, true, true, false, false},
        {501, true, true, true, false},  // X only
        {505, true, true, true, false},
        {510, true, true, true, false},
        {511, true, true, true, true},
        {600, true, true, true, true},   // bytes after the record are ignored
    };
    for (const auto& c : cases) {
        TCalibrationData d;
        QByteArray bytes = full.left(c.size);
        // Sizes past the record are padded with 0x55 bytes, which must not reach any field.
        if (c.size > 511) bytes += QByteArray(c.size - 511, '\x55');
        ASSERT_EQ(DecodeCalibration(bytes, d), CalibrationStatus::Loaded) << c.size;
        // Even the shortest case, 480 bytes, holds the whole table, so its last cell is always
        // read.
        EXPECT_EQ(d.CalibrationTable[5][1][6], -506) << c.size;
        // The defaults are 6.329912526e-7 for the wavelength, "Belgia" for the name, 0 for each
        // offset and 18.0 for the scale.
        EXPECT_EQ(d.LaserWavelength, c.wavelength ? 632.99139822e-9 : 6.329912526e-7) << c.size;
        EXPECT_EQ(d.LaserName, c.name ? "Łódź-1" : "Belgia") << c.size;
        EXPECT_EQ(d.OffsetX, c.offsets ? -1234 : 0) << c.size;
        EXPECT_EQ(d.OffsetY, c.size >= 505 ? 0x01020304 : 0) << c.size;
        EXPECT_EQ(d.CalibrationXY, c.scale ? 25.5 : 18.0) << c.size;
    }
}

TEST(CalibrationFile, DamagedFilesAreRefusedAndLeaveTheTargetAlone) {
    QByteArray full = EncodeCalibration(sample());
    auto withWavelength = [&](double w) {
        QByteArray b = full;
        std::memcpy(b.data() + 480, &w, 8);
        return b;
    };
    QByteArray longName = full;
    longName[488] = 9;
    QByteArray zeroScale = full;
    std::memset(zeroScale.data() + 505, 0, 6);
    // Each entry is refused: fewer than 480 bytes, a name count of 9, a wavelength that is zero,
    // negative, NaN or infinite, and a scale of all zero bytes.
    const QByteArray damaged[] = {full.left(479), full.left(1), longName, withWavelength(0.0),
                                  withWavelength(-6e-7), withWavelength(NAN), withWavelength(INFINITY),
                                  zeroScale};
    for (const QByteArray& b : damaged) {
        TCalibrationData d;
        d.OffsetX = 77;
        EXPECT_EQ(DecodeCalibration(b, d), CalibrationStatus::Damaged) << b.size();
        // A refused record writes nothing into the target, not even the table read before the bad
        // field.
        EXPECT_EQ(d.OffsetX, 77);
    }
    TCalibrationData d;
    // An empty record and a path that cannot exist give statuses of their own, apart from Damaged.
    EXPECT_EQ(DecodeCalibration(QByteArray(), d), CalibrationStatus::Empty);
    EXPECT_EQ(ReadCalibrationFile("/nonexistent/dir/Kalibracja.dat", d), CalibrationStatus::Missing);
}

TEST(CalibrationFile, StartupReadingGivesTheFileOrDefaults) {
    QTemporaryDir dir;
    TCalibrationData got;
    got.LaserName = "stale";
    // On a missing file ReadLaserCalibration still overwrites the target with the defaults, so the
    // stale name is gone.
    EXPECT_FALSE(ReadLaserCalibration(dir.path(), got));  // missing
    EXPECT_EQ(got.LaserName, "Belgia");
    EXPECT_EQ(CalibrationMissingMessage().left(22), "Brak lub uszkodzony pl");

    // A 480-byte file counts as read (true) and takes the table from the file and every later
    // field from the defaults.
    writeFile(dir.filePath("Kalibracja.dat"), EncodeCalibration(sample()).left(480));
    EXPECT_TRUE(ReadLaserCalibration(dir.path(), got));
    EXPECT_EQ(got.CalibrationTable[0][0][0], 1000);
    EXPECT_EQ(got.LaserWavelength, 6.329912526e-7);
    EXPECT_EQ(got.LaserName, "Belgia");
    EXPECT_EQ(got.OffsetX, 0);

    TCalibrationData d = sample();
    d.CalibrationXY = 20.0;
    writeFile(dir.filePath("Kalibracja.dat"), EncodeCalibration(d));
    EXPECT_TRUE(ReadLaserCalibration(dir.path(), got));
    EXPECT_EQ(got.LaserName, "Łódź-1");
    EXPECT_EQ(got.OffsetY, 0x01020304);
    EXPECT_EQ(got.CalibrationXY, 20.0);

    QByteArray bad = EncodeCalibration(d);
    // 200 is not a valid name count, so the whole record is refused.
    bad[488] = char(200);
    writeFile(dir.filePath("Kalibracja.dat"), bad);
    EXPECT_FALSE(ReadLaserCalibration(dir.path(), got));
    // Unlike DecodeCalibration, the startup read resets every field to its default, which zeroes
    // the table loaded before.
    EXPECT_EQ(got.CalibrationTable[0][0][0], 0);  // nothing from a damaged file is trusted
    EXPECT_EQ(got.LaserName, "Belgia");
    EXPECT_EQ(got.CalibrationXY, 18.0);
}

TEST(StabilisationWavelength, FromTheIodineLines) {
    EXPECT_NEAR(StabilisationWavelengthNm(9, 0.0), 632.99139822, 5e-9);
    EXPECT_DOUBLE_EQ(StabilisationWavelengthNm(9, 0.0), 2.99792458e17 / 473612214705000.0);
    EXPECT_DOUBLE_EQ(StabilisationWavelengthNm(0, 10.0),
                     2.99792458e17 / (473612214705000.0 + 165.116e6 - 10.0e6));
    EXPECT_DOUBLE_EQ(StabilisationWavelengthNm(1, 10.0),
                     2.99792458e17 / (473612214705000.0 + 152.255e6 + 10.0e6));
    EXPECT_DOUBLE_EQ(StabilisationWavelengthNm(11, 2.5),
                     2.99792458e17 / (473612214705000.0 - 21.565e6 + 2.5e6));
    // Only indices 0 to 11 name a line, and anything outside that range gives NaN.
    EXPECT_TRUE(std::isnan(StabilisationWavelengthNm(12, 0.0)));
    EXPECT_TRUE(std::isnan(StabilisationWavelengthNm(-1, 0.0)));
}

class KalibracjaFormTest : public ::testing::Test {
protected:
    // Points the program directory at a fresh temporary directory for each test and clears it
    // afterwards, so no test reads another's files.
    void SetUp() override { platform::setProgramDirectory(dir.path()); }
    void TearDown() override { platform::setProgramDirectory(QString()); }
    QTemporaryDir dir;
    TCalibrationData calibration;  // the program's, which the form edits
    instrument::LinkEvents events;  // the link threads', whose environment stop flag the form turns
};

TEST_F(KalibracjaFormTest, ControlsNamedAndFileLoadedAndSaved) {
    const QString path = dir.filePath("k.dat");
    writeFile(path, EncodeCalibration(sample()));
    TKalibracja form(calibration, events);
    QStringList messages;
    // Collects messages instead of showing them, so an empty list proves that a load went without
    // complaint.
    form.ShowMessage = [&](const QString& m) { messages << m; };
    EXPECT_EQ(form.objectName(), "Kalibracja");
    EXPECT_EQ(form.windowTitle(), "Kalibracja");
    for (const char* name : {"ENazwaLasera", "RSDlFali", "CBGStab", "RSOdstep", "DispOfsetX", "DispOfsetY",
                             "rseKalibbracjaXY", "SpinEdit1", "SpinEdit84", "Label2", "Label7"})
        EXPECT_NE(form.findChild<QWidget*>(name), nullptr) << name;
    // The stabilisation list has 12 entries, matching the 12 indices StabilisationWavelengthNm
    // accepts.
    EXPECT_EQ(form.findChild<QComboBox*>("CBGStab")->count(), 12);
    EXPECT_EQ(form.findChild<QComboBox*>("CBGStab")->itemText(10), "j-j, odstęp do i");

    form.LoadFile(path);
    EXPECT_TRUE(messages.isEmpty());
    // Channel 3, point 4: A in spin edit 28 + 8 + 1 = 37, B in 38.
    EXPECT_EQ(form.SpinEdit(37)->value(), 3004);
    // Each channel has 14 spin edits numbered from 1, with A[i] at 2i+1 and B[i] at 2i+2 after the
    // channel's start. So channel 6, B[6] is 70 + 12 + 2 = 84.
    EXPECT_EQ(form.SpinEdit(38)->value(), -204);
    EXPECT_EQ(form.findChild<QLineEdit*>("ENazwaLasera")->text(), "Łódź-1");
    EXPECT_NEAR(form.findChild<TRealSpinEdit*>("RSDlFali")->Value(), 632.9913982, 1e-7);
    EXPECT_EQ(form.findChild<TDisplay*>("DispOfsetX")->Value(), -1234);
    // Loading a file also copies it into the shared calibration, not only into the controls.
    EXPECT_EQ(calibration.OffsetY, 0x01020304);

    // Edits go to the calibration and the file.
    form.SpinEdit(84)->setValue(555);  // channel 6, B[6]
    form.findChild<QLineEdit*>("ENazwaLasera")->setText("HeNe");
    form.findChild<TRealSpinEdit*>("rseKalibbracjaXY")->SetValue(19.5);
    // Saving must carry the edited cell, name and scale, and keep the loaded wavelength and
    // offsets.
    ASSERT_TRUE(form.ZapisPlikuClick());
    TCalibrationData back;
    ASSERT_EQ(ReadCalibrationFile(path, back), CalibrationStatus::Loaded);
    EXPECT_EQ(back.CalibrationTable[5][1][6], 555);
    EXPECT_EQ(back.LaserName, "HeNe");
    EXPECT_EQ(back.CalibrationXY, 19.5);
    EXPECT_NEAR(back.LaserWavelength, 632.9913982e-9, 1e-16);
    EXPECT_EQ(back.OffsetX, -1234);
    EXPECT_EQ(calibration.CalibrationTable[5][1][6], 555);
}

TEST_F(KalibracjaFormTest, MissingEmptyAndDamagedFilesLoadNothing) {
    TKalibracja form(calibration, events);
    QStringList messages;
    form.ShowMessage = [&](const QString& m) { messages << m; };
    calibration.LaserName = "Keep";
    const QString missing = dir.filePath("nowy.dat");
    // Loading a path that does not exist creates it as an empty file. Neither that load nor the
    // load of the empty file changes the calibration or shows a message.
    form.LoadFile(missing);
    EXPECT_TRUE(QFile::exists(missing));
    EXPECT_EQ(QFileInfo(missing).size(), 0);
    form.LoadFile(missing);  // now empty
    EXPECT_EQ(calibration.LaserName, "Keep");
    EXPECT_TRUE(messages.isEmpty());

    QByteArray bad = EncodeCalibration(sample());
    bad[488] = 9;
    writeFile(dir.filePath("bad.dat"), bad);
    form.LoadFile(dir.filePath("bad.dat"));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(calibration.LaserName, "Keep");
    // A damaged file gives one message and leaves the calibration alone, yet the form still keeps
    // its path as the current file.
    EXPECT_EQ(form.CalibrationFile(), dir.filePath("bad.dat"));
}

TEST_F(KalibracjaFormTest, LiveValuesOffsetsAndWavelength) {
    TKalibracja form(calibration, events);
    QStringList messages;
    form.ShowMessage = [&](const QString& m) { messages << m; };
    form.ShowMeteoCounts({11, 22, 33, 44, 55, 66});
    // Label4 shows the third of the six counts.
    EXPECT_EQ(form.findChild<QLabel*>("Label4")->text(), "33");
    // A[1]..A[5] take the live value, A[0], A[6] and the B row do not.
    form.SpinEditClick(3);   // channel 1, A[1]
    form.SpinEditClick(81);  // channel 6, A[5]
    form.SpinEditClick(1);   // channel 1, A[0]
    form.SpinEditClick(13);  // channel 1, A[6]
    form.SpinEditClick(18);  // channel 2, B[1]
    // A click takes the count of the spin edit's own channel: 11 for channel 1 and 66 for channel
    // 6.
    EXPECT_EQ(form.SpinEdit(3)->value(), 11);
    EXPECT_EQ(form.SpinEdit(81)->value(), 66);
    EXPECT_EQ(form.SpinEdit(1)->value(), 0);
    EXPECT_EQ(form.SpinEdit(13)->value(), 0);
    EXPECT_EQ(form.SpinEdit(18)->value(), 0);

    form.ShowDetectorPosition(12.6, -7.4);
    form.ZapamietajClick();
    // Remembering rounds the shown position to whole counts: 12.6 becomes 13 and -7.4 becomes -7.
    EXPECT_EQ(calibration.OffsetX, 13);
    EXPECT_EQ(calibration.OffsetY, -7);

    form.ObliczDlugoscFaliClick();
    // With no line chosen the form only warns and computes nothing.
    ASSERT_EQ(messages, QStringList{"Podaj gdzie stabilizuje!!"});
    form.findChild<QComboBox*>("CBGStab")->setCurrentIndex(9);
    form.ObliczDlugoscFaliClick();
    EXPECT_NEAR(form.findChild<TRealSpinEdit*>("RSDlFali")->Value(), 632.9913982, 1e-9);

    int started = 0;
    QObject::connect(&form, &TKalibracja::meteoReadingRequested, [&] { ++started; });
    events.MeteoStopped = true;
    // Starting asks once for meteo readings, marks the form open and clears the stop flag that the
    // link threads watch.
    form.StartClick();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(form.CalibrationFormOpen);
    EXPECT_FALSE(events.MeteoStopped.load());
    form.reject();  // any way of closing hands the readings back
    EXPECT_FALSE(form.CalibrationFormOpen);
    EXPECT_TRUE(events.MeteoStopped.load());
}

}  // namespace

namespace {

TEST_F(KalibracjaFormTest, FileChosenOnceWhenTheFormOpens) {
    const QString path = dir.filePath("k.dat");
    writeFile(path, EncodeCalibration(sample()));
    TKalibracja form(calibration, events);
    int asked = 0;
    // Counts how often the form asks for a file, so the test can tell the first show from a later
    // one.
    form.ChooseFile = [&] { ++asked; return path; };
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(calibration.LaserName, "Łódź-1");
    // Coming back to the form (after a message box, say) does not ask again.
    form.hide();
    form.show();
    form.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 1);
    form.findChild<QPushButton*>("BOdczytPliku")->click();
    EXPECT_EQ(asked, 2);
}

}  // namespace
