/*
 * Splits a list's width 50 % / 24 % / rest over three columns, then lets each short column borrow
 * from the others' spare, the largest spare first.
 */
#include "app/rules/ColumnFit.h"

#include <algorithm>
#include <cmath>

std::array<int, 3> ResultsListColumnWidths(int listWidth, const std::array<int, 3>& needed) {
    const int total = needed[0] + needed[1] + needed[2];
    if (listWidth <= total) return needed;
    std::array<int, 3> w{};
    w[0] = int(std::nearbyint(listWidth * 0.5));
    w[1] = int(std::nearbyint(listWidth * 0.24));
    w[2] = listWidth - w[0] - w[1];
    for (size_t c = 0; c < 3; ++c) {
        // Example: width 200, needed {20, 70, 30}: w starts {100, 48, 52}; column 1 lacks 22,
        // column 0 spares 80, so w becomes {78, 70, 52}.
        while (w[c] < needed[c]) {
            // The column with the most to spare gives what this one lacks, as far as it can.
            size_t donor = c;
            int spare = 0;
            for (size_t o = 0; o < 3; ++o)
                if (o != c && w[o] - needed[o] > spare) {
                    spare = w[o] - needed[o];
                    donor = o;
                }
            // With no spare anywhere this column stays short.
            if (donor == c) break;
            const int moved = std::min(spare, needed[c] - w[c]);
            w[donor] -= moved;
            w[c] += moved;
        }
    }
    return w;
}
