#include "evaluation/Fourier.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

namespace evaluation {

QString FourierSizeMessage() {
    return QStringLiteral("Error in procedure Fourier NumSamples is not a positive integer power of 2");
}

bool IsPowerOfTwo(uint16_t n) { return n >= 2 && (n & (n - 1)) == 0; }

int NumberOfBitsNeeded(uint16_t n) {
    for (int i = 0; i < 16; ++i)
        if (n & (1u << i)) return i;
    return 16;
}

uint32_t ReverseBits(uint32_t index, int bits) {
    uint32_t r = 0;
    for (int i = 0; i < bits; ++i) {
        r = (r << 1) | (index & 1u);
        index >>= 1;
    }
    return r;
}

namespace {

// Storage on 64-byte boundaries, so a vector load never straddles a cache line.
template <class T>
struct CacheLineAllocator {
    using value_type = T;
    CacheLineAllocator() = default;
    template <class U>
    CacheLineAllocator(const CacheLineAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{64})); }
    void deallocate(T* p, size_t) { ::operator delete(p, std::align_val_t{64}); }
    bool operator==(const CacheLineAllocator&) const = default;
};
using Doubles = std::vector<double, CacheLineAllocator<double>>;

// Below this size, and for angles other than a whole turn, the scalar radix-2 transform runs.
constexpr uint32_t kVectorMinimum = 16;
// Blocks of this many samples (16 KiB of split parts) stay in the first-level cache while every
// stage that fits in them runs; only the larger stages make passes over the whole array.
constexpr uint32_t kCacheBlock = 1024;

// e^(i·turn·num/den) with the sign of the kernel; exact at the quarter turns of a whole turn.
// Taken from long-double sines of the exact fraction, so none carries the drift of a recurrence.
void twiddle(uint32_t num, uint32_t den, long double turn, bool wholeTurn, double sign, double& c, double& s) {
    if (num == 0) {
        c = 1.0;
        s = 0.0;
    } else if (wholeTurn && (4 * uint64_t(num)) % den == 0) {
        const uint32_t quarter = uint32_t(4 * uint64_t(num) / den) % 4;
        c = quarter == 0 ? 1.0 : quarter == 2 ? -1.0 : 0.0;
        s = quarter == 1 ? 1.0 : quarter == 3 ? -1.0 : 0.0;
    } else {
        const long double a = turn * (long double)(num) / (long double)(den);
        c = double(std::cos(a));
        s = double(std::sin(a));
    }
    s *= sign;
}

// What a transform of one size and angle needs, made once.
// The radix-2 transform: the bit-reversed position of every sample and the twiddles
// e^(i·angle·j/B) of each stage of block size B = 2h, stage h at [h - 1, 2h - 1).
// The vector transform (a whole turn, n >= 16): for the gather, the block of four that sample
// 4g (g < n/16) starts, as the bit reversal puts it;
// per radix-4 stage (blocks of h joined into blocks of 4h) the twiddles W^j, W^2j, W^3j of the
// block of 4h for four neighbouring j at a time, real and imaginary parts of each as four
// doubles in a row (24 doubles per four j); for an odd number of stages, the twiddles W^j of
// the whole block for the last, radix-2 stage (8 doubles per four j). For the split of a real transform of 2n samples (made
// when one is asked for): W^k of twice the size, k < n.
struct Plan {
    uint32_t n = 0;
    double angle = 0.0;
    bool vector = false;
    bool positive = true;  // the kernel's sign
    std::vector<uint32_t> reversed;
    std::vector<double> twRe, twIm;
    std::vector<uint32_t> blockOf;
    Doubles radix4, radix2, realRe, realIm;
};

std::unique_ptr<Plan> makePlan(uint32_t n, double angle) {
    auto plan = std::make_unique<Plan>();
    plan->n = n;
    plan->angle = angle;
    const int bits = std::countr_zero(n);
    // With the angle ±2π the fraction of a whole turn is exact.
    const bool wholeTurn = angle == kFourierAngle || angle == -kFourierAngle;
    const long double turn = wholeTurn ? 2 * std::numbers::pi_v<long double> : (long double)(std::fabs(angle));
    const double sign = angle < 0 ? -1.0 : 1.0;
    plan->positive = sign > 0;
    plan->vector = wholeTurn && n >= kVectorMinimum;
    if (!plan->vector) {
        plan->reversed.resize(n);
        for (uint32_t i = 0; i < n; ++i) plan->reversed[i] = ReverseBits(i, bits);
        plan->twRe.resize(n);
        plan->twIm.resize(n);
        for (uint32_t h = 1; h < n; h <<= 1)
            for (uint32_t j = 0; j < h; ++j)
                twiddle(j, 2 * h, turn, wholeTurn, sign, plan->twRe[h - 1 + j], plan->twIm[h - 1 + j]);
    } else {
        plan->blockOf.resize(n / 16);
        for (uint32_t g = 0; g < n / 16; ++g) plan->blockOf[g] = ReverseBits(g, bits - 4);
        for (uint32_t h = 4; 4 * h <= n; h *= 4) {
            for (uint32_t j = 0; j < h; j += 4) {
                double w[24];
                for (uint32_t k = 1; k <= 3; ++k)
                    for (uint32_t l = 0; l < 4; ++l)
                        twiddle(k * (j + l), 4 * h, turn, true, sign, w[8 * (k - 1) + l], w[8 * (k - 1) + 4 + l]);
                plan->radix4.insert(plan->radix4.end(), w, w + 24);
            }
        }
        // After the gather's two stages an odd number of stages ends in one radix-2 stage.
        if (bits % 2 != 0) {
            plan->radix2.resize(n);
            for (uint32_t j = 0; j < n / 2; j += 4)
                for (uint32_t l = 0; l < 4; ++l)
                    twiddle(j + l, n, turn, true, sign, plan->radix2[2 * j + l], plan->radix2[2 * j + 4 + l]);
        }
    }
    return plan;
}

// Plans of this thread, the latest kept first; the vibration page needs one.
Plan& planFor(uint32_t n, double angle) {
    thread_local std::vector<std::unique_ptr<Plan>> plans;
    for (size_t i = 0; i < plans.size(); ++i) {
        if (plans[i]->n == n && plans[i]->angle == angle) {
            if (i != 0) std::rotate(plans.begin(), plans.begin() + i, plans.begin() + i + 1);
            return *plans.front();
        }
    }
    constexpr size_t kKept = 8;
    if (plans.size() == kKept) plans.pop_back();
    plans.insert(plans.begin(), makePlan(n, angle));
    return *plans.front();
}

// The plan of the half-length transform of 2n real samples (angle ±2π), with the twiddles of
// the split, made the first time a real transform of that length asks.
const Plan& halfPlanFor(uint32_t n, double angle) {
    Plan& plan = planFor(n, angle);
    if (plan.realRe.empty()) {
        plan.realRe.resize(n);
        plan.realIm.resize(n);
        const double sign = angle < 0 ? -1.0 : 1.0;
        const long double turn = 2 * std::numbers::pi_v<long double>;
        for (uint32_t k = 0; k < n; ++k) twiddle(k, 2 * n, turn, true, sign, plan.realRe[k], plan.realIm[k]);
    }
    return plan;
}

// The radix-2 transform of m samples (sample(i) giving sample i) into re/im in natural order:
// a bit-reversed gather, then one radix-2 stage after another.
template <class Sample>
void radix2Transform(uint32_t m, const Sample& sample, const Plan& plan, double* re, double* im) {
    for (uint32_t p = 0; p < m; ++p) {
        const TComplex a = sample(plan.reversed[p]);
        re[p] = a.re;
        im[p] = a.im;
    }
    for (uint32_t h = 1; h < m; h <<= 1) {
        const double* wr = plan.twRe.data() + h - 1;
        const double* wi = plan.twIm.data() + h - 1;
        for (uint32_t i = 0; i < m; i += 2 * h) {
            for (uint32_t j = 0; j < h; ++j) {
                const uint32_t a = i + j, b = a + h;
                const double tr = wr[j] * re[b] - wi[j] * im[b];
                const double ti = wr[j] * im[b] + wi[j] * re[b];
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }
        }
    }
}

// Four doubles as one value, in two forms: one AVX register, or two SSE2 registers (what
// every x86-64 processor has). The transforms are written once for either. Every function that
// takes or gives one is inlined, so no call's convention depends on the target (hence the
// compiler's note on returning an AVX value is silenced).
typedef double Quad __attribute__((vector_size(32)));
typedef double Pair __attribute__((vector_size(16)));
struct QuadPair {
    Pair lo, hi;
};
#define FOURIER_INLINE [[gnu::always_inline]] inline
#pragma GCC diagnostic ignored "-Wpsabi"

FOURIER_INLINE QuadPair operator+(const QuadPair& a, const QuadPair& b) { return {a.lo + b.lo, a.hi + b.hi}; }
FOURIER_INLINE QuadPair operator-(const QuadPair& a, const QuadPair& b) { return {a.lo - b.lo, a.hi - b.hi}; }
FOURIER_INLINE QuadPair operator*(const QuadPair& a, const QuadPair& b) { return {a.lo * b.lo, a.hi * b.hi}; }
FOURIER_INLINE QuadPair operator*(const QuadPair& a, double b) { return {a.lo * b, a.hi * b}; }
FOURIER_INLINE QuadPair operator-(const QuadPair& a) { return {-a.lo, -a.hi}; }

// Either at any double's address, for loads and stores.
typedef double QuadAt __attribute__((vector_size(32), aligned(8), may_alias));
typedef double PairAt __attribute__((vector_size(16), aligned(8), may_alias));

FOURIER_INLINE void load(Quad& v, const double* p) { v = *reinterpret_cast<const QuadAt*>(p); }
FOURIER_INLINE void store(double* p, const Quad& v) { *reinterpret_cast<QuadAt*>(p) = v; }
FOURIER_INLINE void load(QuadPair& v, const double* p) {
    v.lo = *reinterpret_cast<const PairAt*>(p);
    v.hi = *reinterpret_cast<const PairAt*>(p + 2);
}
FOURIER_INLINE void store(double* p, const QuadPair& v) {
    *reinterpret_cast<PairAt*>(p) = v.lo;
    *reinterpret_cast<PairAt*>(p + 2) = v.hi;
}

// Lanes I0..I3 of the eight of a and b (b's lanes are 4..7).
template <int I0, int I1, int I2, int I3>
FOURIER_INLINE Quad shuffle(const Quad& a, const Quad& b) {
    return __builtin_shufflevector(a, b, I0, I1, I2, I3);
}
template <int I0, int I1, int I2, int I3>
FOURIER_INLINE QuadPair shuffle(const QuadPair& a, const QuadPair& b) {
    const Pair part[4] = {a.lo, a.hi, b.lo, b.hi};
    return {__builtin_shufflevector(part[I0 / 2], part[I1 / 2], I0 % 2, 2 + I1 % 2),
            __builtin_shufflevector(part[I2 / 2], part[I3 / 2], I2 % 2, 2 + I3 % 2)};
}

// Bits of doubles, for telling zeros apart without comparisons: acc gets the bits of v or-ed in.
typedef uint64_t QuadBits __attribute__((vector_size(32)));
typedef uint64_t PairBits __attribute__((vector_size(16)));
FOURIER_INLINE void orBits(Quad& acc, const Quad& v) { acc = (Quad)((QuadBits)acc | (QuadBits)v); }
FOURIER_INLINE void orBits(QuadPair& acc, const QuadPair& v) {
    acc.lo = (Pair)((PairBits)acc.lo | (PairBits)v.lo);
    acc.hi = (Pair)((PairBits)acc.hi | (PairBits)v.hi);
}
// True when lanes 1 and 3 (the imaginary parts) hold no bit other than a sign: -0.0 counts as
// zero, as it does for a comparison.
FOURIER_INLINE bool imaginaryZero(uint64_t lane1, uint64_t lane3) {
    const uint64_t magnitude = ~(uint64_t(1) << 63);
    return ((lane1 | lane3) & magnitude) == 0;
}
FOURIER_INLINE bool imaginaryZero(const Quad& bits) {
    const QuadBits b = (QuadBits)bits;
    return imaginaryZero(b[1], b[3]);
}
FOURIER_INLINE bool imaginaryZero(const QuadPair& bits) {
    return imaginaryZero(((PairBits)bits.lo)[1], ((PairBits)bits.hi)[1]);
}

// Lanes 1 and 3 negated: interleaved samples conjugated.
FOURIER_INLINE Quad conjugated(const Quad& v) {
    const QuadBits sign = {0, uint64_t(1) << 63, 0, uint64_t(1) << 63};
    return (Quad)((QuadBits)v ^ sign);
}
FOURIER_INLINE QuadPair conjugated(const QuadPair& v) {
    const PairBits sign = {0, uint64_t(1) << 63};
    return {(Pair)((PairBits)v.lo ^ sign), (Pair)((PairBits)v.hi ^ sign)};
}

// z = w·x on four samples at once.
template <class V>
FOURIER_INLINE void cmul(V& zr, V& zi, const double* w, const V& xr, const V& xi) {
    V wr, wi;
    load(wr, w);
    load(wi, w + 4);
    zr = wr * xr - wi * xi;
    zi = wr * xi + wi * xr;
}

// Four samples of the interleaved array at p, as real and imaginary parts, in the lane order
// 0, 2, 1, 3 (what the in-lane unpacking gives).
template <class V>
FOURIER_INLINE void loadComplex(V& re, V& im, const double* p) {
    V a, b;
    load(a, p);
    load(b, p + 4);
    re = shuffle<0, 4, 2, 6>(a, b);
    im = shuffle<1, 5, 3, 7>(a, b);
}

// Four samples of a real array read as pairs (sample i = x[2i] + i·x[2i+1], the real parts of
// interleaved samples), in order (in-lane unpacking, then halves put together); the bits of
// their imaginary parts are or-ed into lanes 1 and 3 of `imaginary`.
template <class V>
FOURIER_INLINE void loadRealPairs(V& re, V& im, const double* p, V& imaginary) {
    V l0, l1, l2, l3;
    load(l0, p);
    load(l1, p + 4);
    load(l2, p + 8);
    load(l3, p + 12);
    orBits(imaginary, l0);
    orBits(imaginary, l1);
    orBits(imaginary, l2);
    orBits(imaginary, l3);
    const V a = shuffle<0, 4, 2, 6>(l0, l1);  // s0.re s1.re s0.im s1.im
    const V b = shuffle<0, 4, 2, 6>(l2, l3);  // s2.re s3.re s2.im s3.im
    re = shuffle<0, 1, 4, 5>(a, b);
    im = shuffle<2, 3, 6, 7>(a, b);
}

// Four samples to the interleaved array at p, each multiplied by scale.
template <class V>
FOURIER_INLINE void storeComplex(double* p, const V& re, const V& im, double scale) {
    const V r = re * scale, i = im * scale;
    store(p, shuffle<0, 4, 1, 5>(r, i));
    store(p + 4, shuffle<2, 6, 3, 7>(r, i));
}

template <class V>
FOURIER_INLINE void transpose(V (&x)[4]) {
    const V t0 = shuffle<0, 4, 2, 6>(x[0], x[1]);
    const V t1 = shuffle<1, 5, 3, 7>(x[0], x[1]);
    const V t2 = shuffle<0, 4, 2, 6>(x[2], x[3]);
    const V t3 = shuffle<1, 5, 3, 7>(x[2], x[3]);
    x[0] = shuffle<0, 1, 4, 5>(t0, t2);
    x[1] = shuffle<0, 1, 4, 5>(t1, t3);
    x[2] = shuffle<2, 3, 6, 7>(t0, t2);
    x[3] = shuffle<2, 3, 6, 7>(t1, t3);
}

// The transform of four: x[k] = Σt a[t]·i^(kt).
template <class V>
FOURIER_INLINE void dft4(const V (&ar)[4], const V (&ai)[4], V (&xr)[4], V (&xi)[4]) {
    const V b0r = ar[0] + ar[2], b0i = ai[0] + ai[2];
    const V b1r = ar[0] - ar[2], b1i = ai[0] - ai[2];
    const V c0r = ar[1] + ar[3], c0i = ai[1] + ai[3];
    const V dr = ar[1] - ar[3], di = ai[1] - ai[3];
    xr[0] = b0r + c0r;
    xi[0] = b0i + c0i;
    xr[2] = b0r - c0r;
    xi[2] = b0i - c0i;
    xr[1] = b1r - di;
    xi[1] = b1i + dr;
    xr[3] = b1r + di;
    xi[3] = b1i - dr;
}

// The bit-reversed gather of m samples into re/im with the blocks of 2 and 4 done on the way:
// sample r goes to position reverse(r), so the block of four at 4·reverse(r) (r < m/4) is the
// transform of four of the samples r, r + m/4, r + m/2 and r + 3m/4. Four neighbouring r at a
// time: their blocks lie a quarter of the array apart, in the order 0, 2, 1, 3 of r.
template <class V, bool RealPairs>
FOURIER_INLINE void gatherGroup(const double* in, uint32_t r0, const uint32_t (&offset)[4], V (&xr)[4],
                                V (&xi)[4], V& imaginary) {
    V ar[4], ai[4];
#pragma GCC unroll 4
    for (uint32_t t = 0; t < 4; ++t) {
        const uint32_t r = r0 + offset[t];
        if constexpr (RealPairs)
            loadRealPairs(ar[t], ai[t], in + 4 * r, imaginary);
        else
            loadComplex(ar[t], ai[t], in + 2 * r);
    }
    dft4(ar, ai, xr, xi);
    transpose(xr);
    transpose(xi);
}

// The gather of every block; for real pairs false (and re/im of no use) when an imaginary part
// of the samples is not zero. The groups r and r + m/8 fill the two halves of 8 samples, one
// cache line, together.
template <class V, bool RealPairs>
FOURIER_INLINE bool gather(const Plan& plan, const double* in, double* re, double* im) {
    const uint32_t m = plan.n, quarter = m / 4;
    const uint32_t* blockOf = plan.blockOf.data();
    // For the negative kernel the samples of the second and fourth quarter change places,
    // which changes the places of the outputs 1 and 3.
    const uint32_t offset[4] = {0, plan.positive ? quarter : 3 * quarter, 2 * quarter,
                                plan.positive ? 3 * quarter : quarter};
    // Where the lanes' blocks go: the loads of interleaved samples give the lanes in the order
    // 0, 2, 1, 3 of r, those of real pairs in order.
    const uint32_t place[4] = {0, (RealPairs ? 2 : 1) * quarter, (RealPairs ? 1 : 2) * quarter, 3 * quarter};
    V imaginary = {};
    if (m == 16) {
        V xr[4], xi[4];
        gatherGroup<V, RealPairs>(in, 0, offset, xr, xi, imaginary);
#pragma GCC unroll 4
        for (uint32_t l = 0; l < 4; ++l) {
            store(re + place[l], xr[l]);
            store(im + place[l], xi[l]);
        }
        return imaginaryZero(imaginary);
    }
    for (uint32_t g = 0; g < m / 32; ++g) {
        V xr[4], xi[4], yr[4], yi[4];
        gatherGroup<V, RealPairs>(in, 4 * g, offset, xr, xi, imaginary);
        gatherGroup<V, RealPairs>(in, 4 * g + m / 8, offset, yr, yi, imaginary);
        const uint32_t base = 4 * blockOf[g];
#pragma GCC unroll 4
        for (uint32_t l = 0; l < 4; ++l) {
            store(re + base + place[l], xr[l]);
            store(re + base + place[l] + 4, yr[l]);
            store(im + base + place[l], xi[l]);
            store(im + base + place[l] + 4, yi[l]);
        }
    }
    return imaginaryZero(imaginary);
}

// Where one radix-4 stage of blocks of h finds its inputs 1 and 3 (offsets of the samples and of
// the twiddles): for the negative kernel they change places, which changes the places of the
// outputs 1 and 3.
struct Radix4Inputs {
    uint32_t at1, at3, w1, w3;
    Radix4Inputs(uint32_t h, bool positive)
        : at1(positive ? 2 * h : 3 * h), at3(positive ? 3 * h : 2 * h), w1(positive ? 0 : 16),
          w3(positive ? 16 : 0) {}
};

// One radix-4 stage on four neighbouring samples j..j+3 of a block of 4h (its four blocks of h
// already transformed, in bit-reversed order): the outputs into xr/xi, positions 0, h, 2h, 3h.
template <class V>
FOURIER_INLINE void radix4(const double* re, const double* im, uint32_t h, const double* w,
                           const Radix4Inputs& at, V (&xr)[4], V (&xi)[4]) {
    V ar[4], ai[4], br, bi;
    load(ar[0], re);
    load(ai[0], im);
    load(br, re + at.at1);
    load(bi, im + at.at1);
    cmul(ar[1], ai[1], w + at.w1, br, bi);
    load(br, re + h);
    load(bi, im + h);
    cmul(ar[2], ai[2], w + 8, br, bi);
    load(br, re + at.at3);
    load(bi, im + at.at3);
    cmul(ar[3], ai[3], w + at.w3, br, bi);
    dft4(ar, ai, xr, xi);
}

// The radix-4 stages from blocks of h = 4 on, in place, for `passes` stages, on the samples
// [begin, end); tw points at the twiddles of the stage of h.
template <class V>
FOURIER_INLINE void radix4Passes(const Plan& plan, double* re, double* im, uint32_t begin, uint32_t end,
                                 uint32_t h, const double* tw, int passes) {
    for (; passes > 0; --passes, tw += 6 * h, h *= 4) {
        const Radix4Inputs at(h, plan.positive);
        for (uint32_t i = begin; i < end; i += 4 * h) {
            const double* w = tw;
            for (uint32_t j = 0; j < h; j += 4, w += 24) {
                V xr[4], xi[4];
                radix4(re + i + j, im + i + j, h, w, at, xr, xi);
#pragma GCC unroll 4
                for (uint32_t k = 0; k < 4; ++k) {
                    store(re + i + j + k * h, xr[k]);
                    store(im + i + j + k * h, xi[k]);
                }
            }
        }
    }
}

// The transform of plan.n samples (interleaved, or real pairs) into re/im; with out given, the
// last stage writes there instead, interleaved and multiplied by scale. False, and nothing
// written to out, when real pairs have an imaginary part that is not zero.
template <class V, bool RealPairs>
FOURIER_INLINE bool vectorTransform(const Plan& plan, const double* in, double* re, double* im, double* out,
                                    double scale) {
    const uint32_t m = plan.n;
    if (!gather<V, RealPairs>(plan, in, re, im)) return false;
    int remaining = std::countr_zero(m) - 2;  // radix-2 stages after the gather
    int passes = remaining / 2;
    const bool lastRadix2 = remaining % 2 != 0;
    if (out && !lastRadix2) --passes;  // the last radix-4 stage writes the output
    // The stages that fit in a cache block, block by block; then the larger ones.
    const uint32_t block = std::min(m, kCacheBlock);
    int inBlock = 0;
    for (uint32_t h = 4; inBlock < passes && 4 * h <= block; h *= 4) ++inBlock;
    for (uint32_t b = 0; b < m; b += block) radix4Passes<V>(plan, re, im, b, b + block, 4, plan.radix4.data(), inBlock);
    uint32_t h = 4;
    const double* tw = plan.radix4.data();
    for (int p = 0; p < passes; ++p) {
        if (p == inBlock) radix4Passes<V>(plan, re, im, 0, m, h, tw, passes - inBlock);
        tw += 6 * h;
        h *= 4;
    }

    if (lastRadix2) {
        // Blocks of m/2 joined into the whole.
        h = m / 2;
        const double* w = plan.radix2.data();
        for (uint32_t j = 0; j < h; j += 4, w += 8) {
            V ar, ai, br, bi, tr, ti;
            load(br, re + h + j);
            load(bi, im + h + j);
            cmul(tr, ti, w, br, bi);
            load(ar, re + j);
            load(ai, im + j);
            if (out) {
                storeComplex(out + 2 * j, ar + tr, ai + ti, scale);
                storeComplex(out + 2 * (h + j), ar - tr, ai - ti, scale);
            } else {
                store(re + h + j, ar - tr);
                store(im + h + j, ai - ti);
                store(re + j, ar + tr);
                store(im + j, ai + ti);
            }
        }
    } else if (out) {
        const Radix4Inputs at(h, plan.positive);
        for (uint32_t j = 0; j < h; j += 4, tw += 24) {
            V xr[4], xi[4];
            radix4(re + j, im + j, h, tw, at, xr, xi);
#pragma GCC unroll 4
            for (uint32_t k = 0; k < 4; ++k) storeComplex(out + 2 * (j + k * h), xr[k], xi[k], scale);
        }
    }
    return true;
}

// One output pair of the real transform: from bins k and m - k of the half-length transform
// (ar, ai and br, -bi) and the twiddle W^k, bin k of the whole (its mirror is the conjugate).
FOURIER_INLINE void realBin(double ar, double ai, double br, double bi, double wr, double wi, double& xr,
                            double& xi) {
    const double er = (ar + br) / 2, ei = (ai + bi) / 2;
    const double orr = (ai - bi) / 2, oi = (br - ar) / 2;
    xr = er + (wr * orr - wi * oi);
    xi = ei + (wr * oi + wi * orr);
}

// The transform of 2m real samples from the transform of their even and odd samples taken as
// one complex sequence of m (re/im): E and O split out of it, X[k] = E[k] + W^k·O[k], and
// X[2m - k] the conjugate of X[k]; out interleaved, every bin multiplied by scale.
template <class V>
FOURIER_INLINE void realSplit(const Plan& half, const double* re, const double* im, double* out, double scale) {
    const uint32_t m = half.n, n = 2 * m;
    const double* wr = half.realRe.data();
    const double* wi = half.realIm.data();
    out[0] = (re[0] + im[0]) * scale;
    out[1] = 0.0;
    out[2 * m] = (re[0] - im[0]) * scale;
    out[2 * m + 1] = 0.0;
    for (uint32_t k = 1; k < std::min(m, 4u); ++k) {
        double xr, xi;
        realBin(re[k], im[k], re[m - k], -im[m - k], wr[k], wi[k], xr, xi);
        out[2 * k] = xr * scale;
        out[2 * k + 1] = xi * scale;
        out[2 * (n - k)] = xr * scale;
        out[2 * (n - k) + 1] = -xi * scale;
    }
    // Four bins at a time, and their mirrors; the halves of E and O go into the scale (powers of
    // two both, so the products are the same to the last bit).
    const double halfScale = 0.5 * scale;
    for (uint32_t k = 4; k + 4 <= m; k += 4) {
        V ar, ai, br, bi, w0, w1;
        load(ar, re + k);
        load(ai, im + k);
        load(br, re + m - k - 3);
        load(bi, im + m - k - 3);
        br = shuffle<3, 2, 1, 0>(br, br);
        bi = -shuffle<3, 2, 1, 0>(bi, bi);
        load(w0, wr + k);
        load(w1, wi + k);
        const V orr = ai - bi, oi = br - ar;
        const V xr = ((ar + br) + (w0 * orr - w1 * oi)) * halfScale;
        const V xi = ((ai + bi) + (w0 * oi + w1 * orr)) * halfScale;
        const V lo = shuffle<0, 4, 1, 5>(xr, xi);  // bins k, k + 1
        const V hi = shuffle<2, 6, 3, 7>(xr, xi);  // bins k + 2, k + 3
        store(out + 2 * k, lo);
        store(out + 2 * k + 4, hi);
        // Bins n - k - 3 .. n - k: the conjugates of k + 3 .. k.
        store(out + 2 * (n - k - 3), conjugated(shuffle<2, 3, 0, 1>(hi, hi)));
        store(out + 2 * (n - k - 1), conjugated(shuffle<2, 3, 0, 1>(lo, lo)));
    }
}

// The vector transforms, compiled once for SSE2 (two registers per value, any x86-64 processor)
// and once for AVX2 (one register per value), taken where the processor has it. The same
// operations in the same order, without fused multiply-add, so both give the same bits.
struct Kernels {
    void (*complexTransform)(const Plan&, const double* in, double* re, double* im, double* out, double scale);
    bool (*realTransform)(const Plan& half, const double* in, double* re, double* im, double* out, double scale);
    void (*realSplit)(const Plan& half, const double* re, const double* im, double* out, double scale);
    bool (*imaginaryPartsZero)(const double* x, uint32_t n);
};

#define FOURIER_KERNELS(prefix, attribute, V)                                                                     \
    attribute void prefix##Complex(const Plan& p, const double* in, double* re, double* im, double* out,       \
                                   double scale) {                                                             \
        vectorTransform<V, false>(p, in, re, im, out, scale);                                                     \
    }                                                                                                          \
    attribute bool prefix##Real(const Plan& half, const double* in, double* re, double* im, double* out,       \
                                double scale) {                                                                \
        if (!vectorTransform<V, true>(half, in, re, im, nullptr, 1.0)) return false;                              \
        realSplit<V>(half, re, im, out, scale);                                                                   \
        return true;                                                                                           \
    }                                                                                                          \
    attribute void prefix##RealSplit(const Plan& half, const double* re, const double* im, double* out,        \
                                     double scale) {                                                           \
        realSplit<V>(half, re, im, out, scale);                                                                   \
    }                                                                                                          \
    attribute bool prefix##ImaginaryZero(const double* x, uint32_t n) {                                        \
        uint32_t i = 0;                                                                                        \
        for (; i + 8 <= n; i += 8) {                                                                           \
            V bits = {};                                                                                       \
            for (uint32_t j = 0; j < 16; j += 4) {                                                             \
                V v;                                                                                           \
                load(v, x + 2 * i + j);                                                                        \
                orBits(bits, v);                                                                               \
            }                                                                                                  \
            if (!imaginaryZero(bits)) return false;                                                            \
        }                                                                                                      \
        for (; i < n; ++i)                                                                                     \
            if (x[2 * i + 1] != 0.0) return false;                                                             \
        return true;                                                                                           \
    }

FOURIER_KERNELS(sse2, , QuadPair)
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
FOURIER_KERNELS(avx2, [[gnu::target("avx2")]], Quad)
#endif

const Kernels& kernels() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const Kernels avx2{avx2Complex, avx2Real, avx2RealSplit, avx2ImaginaryZero};
    if (__builtin_cpu_supports("avx2")) return avx2;
#endif
    static const Kernels sse2{sse2Complex, sse2Real, sse2RealSplit, sse2ImaginaryZero};
    return sse2;
}

// Split real and imaginary work arrays of this thread, at least n long.
void workArrays(uint32_t n, double*& re, double*& im) {
    thread_local Doubles bufRe, bufIm;
    if (bufRe.size() < n) {
        bufRe.resize(n);
        bufIm.resize(n);
    }
    re = bufRe.data();
    im = bufIm.data();
}

// The transform into output, every sample divided by `divisor`: 1 or n, a power of two, so the
// product with its reciprocal is the quotient to the last bit.
FourierResult transform(uint16_t n, std::span<const TComplex> input, std::span<TComplex> output,
                        double angle, double divisor) {
    if (!IsPowerOfTwo(n)) return {FourierSizeMessage()};
    if (input.size() < n || output.size() < n)
        throw std::invalid_argument("FourierTransform: array shorter than the sample count");
    // Input and output must be apart: the caller keeps its samples.
    const std::less<const TComplex*> before;
    const TComplex* in = input.data();
    TComplex* out = output.data();
    if (before(in, out + n) && before(out, in + n))
        throw std::invalid_argument("FourierTransform: input and output overlap");

    const double scale = 1.0 / divisor;
    const Kernels& k = kernels();
    const double* inD = reinterpret_cast<const double*>(in);
    double* outD = reinterpret_cast<double*>(out);
    double *re, *im;
    workArrays(n, re, im);
    const bool wholeTurn = angle == kFourierAngle || angle == -kFourierAngle;
    if (n >= 4 && wholeTurn) {
        // Real samples (the vibration frame): the even and odd samples as one complex sequence
        // of half the length, transformed, then split into the two halves' transforms. The
        // vector transform finds out on its way whether the samples are real; a look at the
        // first ones turns complex samples away before that.
        const Plan& half = halfPlanFor(n / 2, angle);
        if (half.vector) {
            if (k.imaginaryPartsZero(inD, 8) && k.realTransform(half, inD, re, im, outD, scale)) return {};
        } else if (k.imaginaryPartsZero(inD, n)) {
            radix2Transform(half.n, [in](uint32_t i) { return TComplex{in[2 * i].re, in[2 * i + 1].re}; }, half, re,
                           im);
            k.realSplit(half, re, im, outD, scale);
            return {};
        }
    }
    const Plan& plan = planFor(n, angle);
    if (plan.vector) {
        k.complexTransform(plan, inD, re, im, outD, scale);
        return {};
    }
    radix2Transform(n, [in](uint32_t i) { return in[i]; }, plan, re, im);
    for (uint32_t i = 0; i < n; ++i) out[i] = {re[i] * scale, im[i] * scale};
    return {};
}

}  // namespace

FourierResult FourierTransform(uint16_t n, std::span<const TComplex> input, std::span<TComplex> output,
                               double angle) {
    return transform(n, input, output, angle, 1.0);
}

FourierResult FFT(uint16_t n, std::span<const TComplex> input, std::span<TComplex> output) {
    return transform(n, input, output, kFourierAngle, double(n));
}

}  // namespace evaluation
