/*
 * Reads a positioning file with one read() into a byte buffer and copies its readings into three
 * parallel arrays, then reduces those arrays to per-point means and sample deviations. ReadFlat
 * must fill the FlatRunFile before MeansAndSigmas uses it.
 */
#include "BenchFlatLoad.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "evaluation/MeasurementHeader.h"

namespace bench {

namespace {
constexpr int kHeaderBytes = TMeasurementHeader::Size;
}

bool ReadFlat(const char* path, FlatRunFile& out) {
    const int fd = ::open(path, O_RDONLY);
    if (fd < 0) return false;
    struct stat st {};
    ::fstat(fd, &st);
    out.bytes.resize(size_t(st.st_size));
    const ssize_t got = ::read(fd, out.bytes.data(), out.bytes.size());
    ::close(fd);
    // The read must return the whole file, and the file must hold at least the header, the cycle
    // count and the first cycle's point count.
    if (got != ssize_t(out.bytes.size()) || got < kHeaderBytes + 8) return false;
    const char* p = out.bytes.data() + kHeaderBytes;
    // Layout after the header: an int32 cycle count, then for each cycle an int32 point count and
    // 24-byte records of three doubles (distance, Xa, Xr). `points` is the first cycle's count.
    // Example: 2 cycles of 3 points take header + 4 + 2 × (4 + 72) = header + 156 bytes.
    int32_t cycles, points;
    std::memcpy(&cycles, p, 4);
    std::memcpy(&points, p + 4, 4);
    out.cycles = cycles;
    out.points = points;
    const size_t n = size_t(cycles) * size_t(points);
    out.dist.resize(n);
    out.a.resize(n);
    out.r.resize(n);
    // Moves to the first cycle's own count, which the cycle loop skips the same way it skips every
    // later cycle's count.
    p += 4;
    size_t at = 0;
    for (int32_t c = 0; c < cycles; ++c) {
        p += 4;  // the cycle's point count
        for (int32_t k = 0; k < points; ++k, ++at, p += 24) {
            std::memcpy(&out.dist[at], p, 8);
            std::memcpy(&out.a[at], p + 8, 8);
            std::memcpy(&out.r[at], p + 16, 8);
        }
    }
    return true;
}

void MeansAndSigmas(const FlatRunFile& f, FlatStats& out) {
    const int P = f.points, C = f.cycles;
    for (auto* v : {&out.meanA, &out.meanR, &out.sigmaA, &out.sigmaR, &out.sigma}) v->assign(size_t(P), 0.0);
    std::vector<double> s2a(size_t(P), 0.0), s2r(size_t(P), 0.0);
    for (int c = 0; c < C; ++c) {
        const double* a = &f.a[size_t(c) * P];
        const double* r = &f.r[size_t(c) * P];
        for (int k = 0; k < P; ++k) {
            out.meanA[k] += a[k];
            out.meanR[k] += r[k];
        }
    }
    for (int k = 0; k < P; ++k) {
        out.meanA[k] /= C;
        out.meanR[k] /= C;
    }
    // This second pass needs the finished means, so the squared deviations cannot be summed in the
    // first loop. Example: Xa of 1 and 3 over C = 2 gives a mean of 2, a sum of 2 and a sigmaA of
    // √2.
    for (int c = 0; c < C; ++c) {
        const double* a = &f.a[size_t(c) * P];
        const double* r = &f.r[size_t(c) * P];
        for (int k = 0; k < P; ++k) {
            const double da = a[k] - out.meanA[k], dr = r[k] - out.meanR[k];
            s2a[k] += da * da;
            s2r[k] += dr * dr;
        }
    }
    for (int k = 0; k < P; ++k) {
        const double d = out.meanR[k] - out.meanA[k];
        out.sigmaA[k] = C > 1 ? std::sqrt(s2a[k] / (C - 1)) : 0.0;
        out.sigmaR[k] = C > 1 ? std::sqrt(s2r[k] / (C - 1)) : 0.0;
        // Both directions pooled about the forward mean.
        out.sigma[k] = std::sqrt((s2a[k] + s2r[k] + C * d * d / 2) / std::max(1, 2 * C - 1));
    }
}

}  // namespace bench
