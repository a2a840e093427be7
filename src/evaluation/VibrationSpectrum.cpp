/*
 * Turns a frame of 32-bit counts into a time curve, writes it as the real parts of the transform
 * input, runs FFT on the frame and, optionally, on the background, and reads the bins back against
 * frequency. ComputeSpectrum runs the whole path: BuildFftInput fills FftRe and FftBackRe and
 * returns the time curve, FFT is then called with FftRe and FftIm, and SpectrumValues reads the
 * bins from FftIm and FftBackIm. VibrationBuffers is the only state kept between calls.
 */
#include "evaluation/VibrationSpectrum.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace evaluation {

TFftFrame FftFrameFromBytes(const QByteArray& bytes) {
    TFftFrame frame{};
    // Trailing bytes of an incomplete sample are dropped. For example, 10 bytes give two samples,
    // and the rest of the frame stays 0.
    const int whole = std::min<qsizetype>(bytes.size() / 4, kVibrationSamples);
    const char* p = bytes.constData();
    for (int i = 0; i < whole; ++i) frame[i] = qFromLittleEndian<int32_t>(p + 4 * i);
    return frame;
}

// For example, a wavelength of 0.0000008 m gives 0.2 µm per count.
double FftCountFactor(double laserWavelength) { return laserWavelength * 0.25 * 1000000.0; }

std::vector<double> TimeSignal(const TFftFrame& samples, int signal, double laserWavelength,
                               bool resolution10) {
    // The range test relies on the three signal values being 0, 1 and 2.
    if (signal < fsDistance || signal > fsAcceleration) return {};
    const double k = FftCountFactor(laserWavelength);
    std::vector<double> values(kVibrationSamples);
    double sum = 0.0;
    for (int i = 0; i < kVibrationSamples; ++i) {
        double value = 0.0;
        switch (signal) {
        case fsDistance:
            // The running sum includes sample i. For example, samples 2 and 3 give distances 2k
            // and 5k.
            sum += samples[i];
            value = sum * k;
            break;
        case fsVelocity: value = samples[i] * k; break;
        case fsAcceleration:
            // The difference of two counts per millisecond, per second: exact in 64 bits, where
            // 32 bits would wrap for samples further apart than about two million counts.
            if (i > 0) value = double((int64_t(samples[i]) - samples[i - 1]) * 1000) * k;
            break;
        }
        // The 10 nm factor is applied after every signal kind.
        if (resolution10) value *= kTenNanometreFactor;
        values[i] = value;
    }
    return values;
}

double SpectrumPhase(long double re, long double im) {
    constexpr long double pi = std::numbers::pi_v<long double>;
    if (re == 0) return double(im > 0 ? pi / 2 : -pi / 2);
    const long double a = std::atan(im / re);
    // atan alone only covers −π/2..π/2, so a negative real part moves the angle by π. For example,
    // re = −1 and im = 1 give −π/4 + π = 3π/4.
    if (re < 0) return double(im > 0 ? a + pi : a - pi);
    return double(a);
}

namespace {

double Amplitude(const TComplex& z) { return std::sqrt(z.re * z.re + z.im * z.im); }

double PhaseDegrees(const TComplex& z) {
    return SpectrumPhase(z.re, z.im) * 180.0 * (1.0 / std::numbers::pi);
}

void FillFftInput(std::vector<TComplex>& dest, const std::vector<double>& values) {
    dest.assign(kVibrationSamples, TComplex{});
    // An empty signal, such as one from an unknown signal kind, leaves the whole input at zero.
    for (size_t i = 0; i < values.size() && i < dest.size(); ++i) dest[i].re = values[i];
}

bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// The buffers a caller may have resized: a transform needs the whole frame.
void EnsureFrameSize(std::vector<TComplex>& v) {
    // A buffer of the wrong size is replaced by zeros, and its old contents are lost.
    if (v.size() != size_t(kVibrationSamples)) v.assign(kVibrationSamples, TComplex{});
}

}  // namespace

std::vector<QPointF> SpectrumValues(const VibrationBuffers& buffers, int output, int firstBin,
                                    bool background) {
    std::vector<QPointF> points;
    if (firstBin < 0 || firstBin > kVibrationLastBin) return points;
    if (output < foAmplitude || output > foImaginaryPart) return points;
    const auto& X = buffers.FftIm;
    const auto& B = buffers.FftBackIm;
    // The frame must reach bin 4096. A background buffer that is too short is treated as zeros.
    if (X.size() <= size_t(kVibrationLastBin)) return points;
    const bool withB = background && B.size() > size_t(kVibrationLastBin);
    points.reserve(kVibrationLastBin + 1 - firstBin);
    for (int k = firstBin; k <= kVibrationLastBin; ++k) {
        // For example, k = 1 gives 0.1220703125 Hz and k = 4096 gives 500 Hz.
        const double f = k * 1000.0 * (1.0 / 8192.0);
        const TComplex x = X[k];
        const TComplex b = withB ? B[k] : TComplex{};
        double value = 0.0;
        switch (output) {
        case foAmplitude: value = Amplitude(x) - Amplitude(b); break;
        // Without a background, b is zero, so its amplitude and parts already subtract nothing.
        // Its phase, however, would be −90°, so phase is the only case that tests withB.
        case foPhase: value = PhaseDegrees(x) - (withB ? PhaseDegrees(b) : 0.0); break;
        case foRealPart: value = x.re - b.re; break;
        case foImaginaryPart: value = x.im - b.im; break;
        }
        if (Finite(f, value)) points.emplace_back(f, value);
    }
    return points;
}

std::vector<QPointF> BuildFftInput(VibrationBuffers& buffers, const TFftFrame& samples,
                                   const TFftFrame* backSamples, const VibrationSettings& settings) {
    const std::vector<double> values =
        TimeSignal(samples, settings.signal, settings.laserWavelength, settings.resolution10);
    FillFftInput(buffers.FftRe, values);
    std::vector<QPointF> curve;
    curve.reserve(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const double t = double(i) * kVibrationSampleInterval;
        if (Finite(t, values[i])) curve.emplace_back(t, values[i]);
    }
    if (settings.background) {
        // A missing background frame is transformed as all zeros.
        const TFftFrame none{};
        FillFftInput(buffers.FftBackRe,
                     TimeSignal(backSamples ? *backSamples : none, settings.signal,
                                settings.laserWavelength, settings.resolution10));
    }
    return curve;
}

VibrationCurves ComputeSpectrum(VibrationBuffers& buffers, const TFftFrame& samples,
                                const TFftFrame* backSamples, const VibrationSettings& settings) {
    VibrationCurves curves;
    curves.time = BuildFftInput(buffers, samples, backSamples, settings);
    // A frame is 8192 samples, a power of two: the transform never refuses it.
    EnsureFrameSize(buffers.FftIm);
    FFT(kVibrationSamples, buffers.FftRe, buffers.FftIm);
    if (settings.background) {
        EnsureFrameSize(buffers.FftBackIm);
        FFT(kVibrationSamples, buffers.FftBackRe, buffers.FftBackIm);
    }
    // A spectrum of an earlier frame never stays beside a curve that could not be drawn.
    if (!curves.time.empty())
        curves.spectrum = SpectrumValues(buffers, settings.output, settings.FirstBin(), settings.background);
    return curves;
}

}  // namespace evaluation
