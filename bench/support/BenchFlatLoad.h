#pragma once
// The plain load of a positioning file, the anchor of opening one: one read() of the whole file
// and its cycles decoded into flat arrays with no checks at all (counts and lengths trusted);
// and the per-point means and sigmas of those readings over the flat arrays.
#include <vector>

namespace bench {

struct FlatRunFile {
    int cycles = 0, points = 0;  // points of the first cycle; every cycle is taken to hold as many
    std::vector<char> bytes;     // the file, read whole
    std::vector<double> dist, a, r;  // cycle c, point k at c * points + k
};

// False when the file cannot be read.
bool ReadFlat(const char* path, FlatRunFile& out);

// Per point: the mean of Xa and of Xr over the cycles, and their sample deviations and that of
// both together.
struct FlatStats {
    std::vector<double> meanA, meanR, sigmaA, sigmaR, sigma;
};
void MeansAndSigmas(const FlatRunFile& f, FlatStats& out);

}  // namespace bench
