#pragma once
// Discrete Fourier transform of a power-of-two length (iterative decimation in time over split
// real and imaginary parts: a bit-reversed gather that also does the blocks of 2 and 4, then
// radix-4 stages, those that fit in a cache block run block by block, the last stage writing the
// output; the twiddles of each size and angle made once and laid out for vector loads). Real
// samples with the angle ±2π (the vibration frame) go through a transform of half the length.
// Angles other than ±2π and lengths under 16 take plain radix-2 stages. Used by the vibration
// spectrum.
//
// With the angle 2π and the 1/N scale of FFT the result is
//     X[k] = (1/N) Σn x[n]·e^(+2πi·k·n/N),  k = 0..N-1,
// a positive exponent in the kernel, so a sine of amplitude A at a bin gives +A/2·i in that bin
// and -A/2·i in its mirror bin.
#include <QString>
#include <cstdint>
#include <numbers>
#include <span>

namespace evaluation {

// One complex sample: two doubles, interleaved (16 bytes), as the work arrays hold them.
struct TComplex {
    double re = 0.0;
    double im = 0.0;
    bool operator==(const TComplex&) const = default;
};
static_assert(sizeof(TComplex) == 16);

constexpr double kFourierAngle = 2.0 * std::numbers::pi;

// The message shown when a transform is refused for its size.
QString FourierSizeMessage();

// What a transform gives back: true when it was done; a refused one holds the message that the
// caller shows.
struct FourierResult {
    QString refusal;
    explicit operator bool() const { return refusal.isEmpty(); }
};

// True for 2, 4, 8, ..., 32768 (2^1 .. 2^15 of a 16-bit count).
bool IsPowerOfTwo(uint16_t n);
// Position of the lowest set bit of n (log2 n for a power of two); 16 for n = 0.
int NumberOfBitsNeeded(uint16_t n);
// index with its low `bits` bits in reverse order (the higher bits dropped); bits 0..31.
uint32_t ReverseBits(uint32_t index, int bits);

// The unscaled transform of the first n samples of `input` into the first n of `output`, with
// the kernel e^(i·angle·k·m/n). A size that is not a power of two of at least 2 is refused:
// `output` is left as it was and the result holds FourierSizeMessage(). Arrays shorter than n,
// or overlapping ones, are a caller's fault: std::invalid_argument, nothing written.
FourierResult FourierTransform(uint16_t n, std::span<const TComplex> input, std::span<TComplex> output,
                               double angle);
// FourierTransform with the angle 2π, every output sample then divided by n.
FourierResult FFT(uint16_t n, std::span<const TComplex> input, std::span<TComplex> output);

}  // namespace evaluation
