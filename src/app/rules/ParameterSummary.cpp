/*
 * Builds the five status bar texts that describe the next run, plus the unit and start point
 * helpers of the positioning page. MeasurementParameterTexts sends mode 0 to the positioning texts
 * and every other mode to the straightness texts; each fills a fixed array of five and leaves
 * unused panels empty. Lengths go through SummaryLength. The start point functions convert between
 * the millimetres that are kept and the unit the edit shows, keeping the stored value when the
 * edit is not changed.
 */
#include "app/rules/ParameterSummary.h"

#include <cmath>

#include "foundations/FR_Utils.h"
#include "foundations/NumberFormat.h"
#include "foundations/ProgramMessages.h"

namespace summary {

namespace {

constexpr double kMmToInch = 0.03937007874015748;

// A menu caption as the status bar shows it: without its accelerator mark.
QString plainCaption(QString caption) {
    // A doubled "&&" is a literal ampersand, so it is moved aside as \x01 before single marks are
    // removed and then put back: "&Stop && go" becomes "Stop & go".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption;
}

// "Label: value"; a label that ends with its own colon (as "Liczba cykli w serii:" does) gets
// no second one.
QString labelled(const QString& label, const QString& value) {
    // "Liczba cykli w serii:" with "5" gives "Liczba cykli w serii: 5", while "Cykle" gives
    // "Cykle: 5".
    return label + (label.endsWith(u':') ? QStringLiteral(" ") : QStringLiteral(": ")) + value;
}


std::array<QString, 5> positioningTexts(const SummaryInput& in) {
    std::array<QString, 5> p;
    p[0] = in.handAccept ? plainCaption(in.handAcceptCaption) : Msg(QStringLiteral("stZalAuto"));
    if (in.pointsFromList) {
        p[1] = plainCaption(in.pointsFromListCaption);
        // An empty list has no distance to show.
        if (in.lastTarget && std::isfinite(*in.lastTarget))
            p[1] += QStringLiteral(", ") + Msg(QStringLiteral("stDystans")) + QStringLiteral(": ") +
                    SummaryLength(*in.lastTarget, 1, in.lengthUnit, in.decimalSeparator);
    } else {
        p[1] = Msg(QStringLiteral("stPunktyAuto"));
    }
    const QString cycles = QString::number(in.cycleCount);
    // Both labels show the same cycleCount; only the linear pattern calls it cycles, the pilgrim
    // patterns call it measurements.
    p[2] = in.positioningMethod == 0 ? labelled(Msg(QStringLiteral("stLiczbaCykli")), cycles)
                                     : labelled(Msg(QStringLiteral("stLiczbaPomiarow")), cycles);
    switch (in.positioningMethod) {
    case 0:
        p[3] = Msg(QStringLiteral("stLiniowe")) + QStringLiteral("-") +
               Msg(in.uniDirectional ? QStringLiteral("stJedno") : QStringLiteral("stDwu"));
        break;
    case 1: p[3] = Msg(QStringLiteral("stPielgrzym")); break;
    case 2: p[3] = Msg(QStringLiteral("stPielgrzym")) + QStringLiteral(" 2"); break;
    // A method other than 0..2 leaves panel 3 empty.
    default: break;
    }
    p[4] = in.stopAfterCycle ? plainCaption(in.stopAfterCycleCaption) : QString();
    return p;
}

std::array<QString, 5> straightnessTexts(const SummaryInput& in) {
    std::array<QString, 5> p;
    const QString points = labelled(Msg(QStringLiteral("stLiczbaPunktow")), QString::number(in.straightnessPointCount));
    const QString base = SummaryLength(in.baseLength, 0, in.lengthUnit, in.decimalSeparator);
    switch (in.straightnessMethod) {
    case 0:
        p[0] = Msg(QStringLiteral("stMetodaKatowa"));
        p[1] = labelled(Msg(QStringLiteral("stDlgPodstawki")), base);
        p[2] = points;
        break;
    case 1:
        p[0] = Msg(QStringLiteral("stMetodaUchylen"));
        p[1] = labelled(Msg(QStringLiteral("stOdstepPunkt")), base);
        p[2] = points;
        break;
    // The 3-D method shows only its name, with no base length or point count; panel 3 is never
    // filled in straightness mode.
    case 2: p[0] = Msg(QStringLiteral("stMetoda2OS")); break;
    default: break;
    }
    // A method index the name list does not have shows nothing.
    if (in.statisticsMethod < in.statisticsMethodNames.size()) p[4] = in.statisticsMethodNames[in.statisticsMethod];
    return p;
}

}  // namespace

std::array<QString, 5> MeasurementParameterTexts(const SummaryInput& in) {
    return in.measurementMode == 0 ? positioningTexts(in) : straightnessTexts(in);
}

QString StraightnessUnitCaption(uint8_t straightnessMethod) {
    return straightnessMethod == 0 ? TranslateString(QStringLiteral("stSek"), QStringLiteral("sek")) : QStringLiteral("µm");
}

QString SummaryLength(double mm, int decimalsMm, int32_t lengthUnit, QChar separator) {
    const bool inch = lengthUnit == 1;
    double v = inch ? mm * kMmToInch : mm;
    // A value that is no finite number shows as 0.
    if (!std::isfinite(v) || std::abs(v) > 9.0e15) v = 0.0;
    // Whole millimetres round ties to even, as the stored base length does.
    const QString number = !inch && decimalsMm == 0 ? QString::number(static_cast<long long>(std::nearbyint(v)))
                                                    : foundations::formatFixed(v, inch ? 15 : 5, inch ? 3 : decimalsMm, separator);
    return number + (inch ? QStringLiteral(" in") : QStringLiteral(" mm"));
}

bool ZeroLineShown(double leftMinimum, double leftMaximum) { return leftMaximum > 0.0 && leftMinimum < 0.0; }

double StartPointShown(double storedMm, int32_t lengthUnit) {
    return lengthUnit == 1 ? storedMm * kMmToInch : storedMm;
}

int StartPointDecimals(int32_t lengthUnit) { return lengthUnit == 1 ? 4 : 3; }

QString StartPointText(double storedMm, int decimals, int32_t lengthUnit, QChar separator) {
    return foundations::formatFixed(StartPointShown(storedMm, lengthUnit), 15, decimals, separator);
}

double StartPointFromEdit(double storedMm, const QString& text, int decimals, int32_t lengthUnit,
                          QChar separator) {
    // Stored 10.00049 mm shows as "10.000" with 3 decimals; an unchanged text returns 10.00049
    // instead of 10.0. A stored value that is no finite number never matches and is read again
    // from the text.
    if (std::isfinite(storedMm) && text == StartPointText(storedMm, decimals, lengthUnit, separator)) return storedMm;
    const std::optional<double> shown = foundations::parseUserReal(text);
    if (!shown) return storedMm;
    // In inches, an edit value of 1 gives 25.4 mm.
    return lengthUnit == 1 ? *shown * 25.4 : *shown;
}

}  // namespace summary
