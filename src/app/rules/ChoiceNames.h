#pragma once
// The names of the window's choices in the language in use, as the summaries, the axis titles and
// the status panels show them. The main window owns them and fills them again at each language
// change; those who show them are handed them.
#include <QString>
#include <QStringList>
#include <array>

struct ChoiceNames {
    QStringList StatisticsMethodNames;   // by statistics method: end points, least squares, none
    QStringList RotationDirectionNames;  // by rotation direction: left, right
    // By vibration signal kind: distance, velocity, acceleration.
    std::array<QString, 3> FftSignalNames = {QStringLiteral("Dystans"), QStringLiteral("Prędkość"),
                                             QStringLiteral("Przyspieszenie")};
    QStringList FftOutputNames;  // by spectrum output: amplitude, phase, real part, imaginary part
};
