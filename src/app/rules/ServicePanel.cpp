/*
 * Turns raw status bytes and card answers into the service panel's texts and blink flags. It also
 * holds the static tables the panel's controls are driven from: flag names with their polarity,
 * single-byte command buttons, and three parallel label-name arrays. Each table is a
 * function-local static, built on first call and returned by reference. KeySequenceMatcher is the
 * only stateful part: Feed is called once per typed key and reports when either eight-digit
 * sequence is complete.
 */
#include "app/rules/ServicePanel.h"

#include "instrument/HeadCommand.h"

namespace service {

// Indexed by bit number; activeHigh decides, through FlagBitText, whether a set bit counts as
// asserted.
const std::array<FlagBit, 8>& CardFlagBits() {
    static const std::array<FlagBit, 8> bits = {{
        {"EMPTY FIFO", false},
        {"READY ", true},
        {"CPU WARNING", false},
        {"REQ FLAG K1", false},
        {"DATA ERROR", false},
        {"MEA LEVEL OK", true},
        {"FULL FIFO", false},
        {"REQ FLAG K0", false},
    }};
    return bits;
}

const std::array<FlagBit, 8>& SerialFlagBits() {
    static const std::array<FlagBit, 8> bits = {{
        {"READY", true},
        {"CPU WARNING", true},
        {"FULL", false},
        {"MEA LEVEL OK", true},
        {"DATA ERROR", false},
        {"METEO ON", true},
        {"SYNCHRO", false},
        {"SYNCHRO", false},
    }};
    return bits;
}

QString FlagBitText(bool set, bool activeHigh) {
    // Example: an active-low bit that is clear gives asserted true and the text "1   L"; the same
    // bit set gives "0   H".
    const bool asserted = set == activeHigh;
    return QString(asserted ? u'1' : u'0') + QStringLiteral("   ") + QString(set ? u'H' : u'L');
}

std::array<QString, 8> FlagTexts(uint8_t status, const std::array<FlagBit, 8>& bits) {
    std::array<QString, 8> out;
    // Bit b is isolated by shifting the status right b places, so out[0] always describes the
    // lowest bit.
    for (int b = 0; b < 8; ++b) out[size_t(b)] = FlagBitText((status >> b) & 1, bits[size_t(b)].activeHigh);
    return out;
}

std::array<bool, 8> CardBlinkingBits(uint8_t status) {
    std::array<bool, 8> out{};
    // Bits 6, 4 and 2 are active low: a clear bit shows "1   L". Bit 1 clear shows "0   L".
    for (int b : {6, 4, 2, 1}) out[size_t(b)] = ((status >> b) & 1) == 0;
    // Example: status 0x02 sets only bit 1, so bits 6, 4 and 2 blink and bit 1 does not; every
    // other bit stays false from the zero initialisation.
    return out;
}

uint32_t FlagTitleColour(bool servicePageShown, uint32_t current) {
    if (!servicePageShown) return kBlue;
    // Called at each flag display, so on the service page every call swaps the colour; any current
    // value other than kBlue turns blue.
    return current == kBlue ? kFuchsia : kBlue;
}

const std::vector<CommandButton>& CommandButtons() {
    // Each entry pairs a control name and caption with the HeadCommand byte that button sends.
    static const std::vector<CommandButton> table = {
        {"PSStartFifo", "Start Fifo - D", HeadCommand::StartFifo},
        {"PSButton9", "Stop Fifo", HeadCommand::StopFifo},
        {"PSResetFifo", "Reset Fifo", HeadCommand::ResetFifo},
        {"PSButton16", "1 Mhz", HeadCommand::Test1MHz},
        {"PSButton17", "L/2", HeadCommand::ResolutionHalf},
        {"PSButton18", "L/4", HeadCommand::ResolutionQuarter},
        {"PSButton40", "Meteo ON", HeadCommand::MeteoOn},
        {"PSButton44", "Reaguj na Level ", HeadCommand::ReactToLowLevel},
        {"PSButton45", "Ignoruj Level", HeadCommand::IgnoreLowLevel},
        {"PSButton32", "Włącz_XY", HeadCommand::XyOn},
        {"PSButton30", "Wyłącz_XY", HeadCommand::XyOff},
        {"bDymaicXYOn", "DymaicXY_Wł", HeadCommand::DynamicXyOn},
        {"bDymaicXYOff", "DymaicXY_Wył", HeadCommand::DynamicXyOff},
        {"bRejOff", "RejOff", HeadCommand::RecordingOff},
    };
    return table;
}

QString SentText(int value) { return QStringLiteral("Wysłano: ") + QString::number(value); }

QString PortReadText(const QString& prefix, uint8_t value) { return prefix + QString::number(value); }

QString CardBiosTestText(uint8_t high, uint8_t low) {
    // Both bytes must match; any other pair, including one with only one byte right, gives "Bios
    // bad".
    return high == 22 && low == '!' ? QStringLiteral("Bios OK") : QStringLiteral("Bios bad");
}

QString CardProgramTestText(uint8_t high, uint8_t low) {
    // Same rule as the BIOS test: both bytes must equal the expected pair.
    return high == 30 && low == 20 ? QStringLiteral("Test link OK") : QStringLiteral("Test link - Bad");
}

// The three label arrays are parallel: index n of each belongs to the same environment channel.
const std::array<const char*, 6>& MeteoNameLabels() {
    static const std::array<const char*, 6> names = {"PSLabel9",  "PSLabel32", "PSLabel33",
                                                     "PSLabel34", "PSLabel35", "PSLabel31"};
    return names;
}

const std::array<const char*, 6>& MeteoRawLabels() {
    static const std::array<const char*, 6> names = {"PSLabel38", "PSLabel39", "PSLabel40",
                                                     "PSLabel41", "PSLabel37", "PSLabel36"};
    return names;
}

const std::array<const char*, 6>& MeteoValueLabels() {
    static const std::array<const char*, 6> names = {"PSLabel51", "PSLabel52", "PSLabel53",
                                                     "PSLabel54", "PSLabel55", "PSLabel56"};
    return names;
}

KeySequenceMatcher::Result KeySequenceMatcher::Feed(QChar key) {
    // KeyCount is raised before the check, so i is the position this key would take in a sequence.
    ++KeyCount;
    const int i = KeyCount - 1;
    // A key may match either sequence at its position, so the buffer can mix digits of both; it
    // then reaches eight keys with no result, and the ninth key fails i < 8 and resets everything.
    const bool matches = i < 8 && (key == QLatin1Char(kServiceSequence[i]) || key == QLatin1Char(kCalibrationSequence[i]));
    if (!matches) {
        KeyCount = 0;
        KeyBuffer.clear();
        return Result::None;
    }
    // Only matching keys are appended, so the buffer length always equals KeyCount.
    KeyBuffer += key;
    if (KeyBuffer == QLatin1String(kServiceSequence)) {
        KeyCount = 0;
        KeyBuffer.clear();
        return Result::Service;
    }
    // The two sequences differ at their first digit, so at most one of these comparisons can
    // succeed.
    if (KeyBuffer == QLatin1String(kCalibrationSequence)) {
        KeyCount = 0;
        KeyBuffer.clear();
        return Result::Calibration;
    }
    // Fewer than eight matching keys so far: the matcher keeps its count and buffer and waits.
    return Result::None;
}

}  // namespace service
