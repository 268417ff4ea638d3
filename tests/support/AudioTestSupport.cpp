/*
 * Measures audio samples for tests and makes or reads the clips to measure. The measuring
 * functions take plain float spans, which come from ToFloat for a clip or from ReadWav for a
 * captured file. Nothing is shared between calls. Input too short to measure gives 0 rather than
 * an error, and a file that cannot be used gives nullopt.
 */
#include "AudioTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>

namespace eng::test {

float Rms(std::span<const float> inSamples) {
    if (inSamples.empty()) return 0.0f;
    double sum = 0.0;
    // Summed in double, so that small squares are not lost against a large running sum in a long
    // clip.
    for (float v : inSamples) sum += double(v) * v;
    return float(std::sqrt(sum / double(inSamples.size())));
}

float Peak(std::span<const float> inSamples) {
    float peak = 0.0f;
    for (float v : inSamples) peak = std::max(peak, std::fabs(v));
    return peak;
}

std::vector<float> ToFloat(const AudioClip &inClip) {
    std::vector<float> out;
    out.reserve(inClip.Samples().size());
    // Dividing by 32768 maps -32768 to exactly -1, while 32767 stays just below 1.
    for (int16_t s : inClip.Samples()) out.push_back(float(s) / 32768.0f);
    return out;
}

// Compares the signal with itself shifted by each lag in range; the best lag is the period in
// samples. At 48000 Hz, searching 100 to 1000 Hz means lags 48 to 480 and needs at least 962
// samples.
double FundamentalHz(std::span<const float> inSamples, int inSampleRate, double inMinHz, double inMaxHz) {
    const size_t minLag = size_t(std::floor(inSampleRate / inMaxHz));
    const size_t maxLag = size_t(std::ceil(inSampleRate / inMinHz));
    if (minLag < 2 || inSamples.size() < 2 * maxLag + 2) return 0.0;
    // Every lag is compared over the same n samples. The largest index read, n - 1 + maxLag + 1,
    // is the last sample.
    const size_t n = inSamples.size() - maxLag - 1;

    // A constant offset would correlate at every lag and hide the pitch, so it is removed first.
    double mean = 0.0;
    for (float v : inSamples) mean += v;
    mean /= double(inSamples.size());
    std::vector<double> x(inSamples.size());
    for (size_t i = 0; i < x.size(); ++i) x[i] = inSamples[i] - mean;

    std::vector<double> r(maxLag + 2, 0.0);
    double e0 = 0.0;
    for (size_t i = 0; i < n; ++i) e0 += x[i] * x[i];
    // One lag beyond each end of the range is computed too, because the interpolation at the end
    // reads both neighbours of the best lag.
    for (size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double cross = 0.0, e1 = 0.0;
        for (size_t i = 0; i < n; ++i) {
            cross += x[i] * x[i + lag];
            e1 += x[i + lag] * x[i + lag];
        }
        // Dividing by both energies keeps the result within -1 to 1 whatever the loudness. Silence
        // gives 0 and so fails the 0.5 test below.
        r[lag] = (e0 > 0.0 && e1 > 0.0) ? cross / std::sqrt(e0 * e1) : 0.0;
    }
    size_t best = minLag;
    for (size_t lag = minLag; lag <= maxLag; ++lag)
        if (r[lag] > r[best]) best = lag;
    if (r[best] < 0.5) return 0.0;
    // A whole number of periods correlates as well as one: prefer the shortest lag that does nearly as
    // well, so a tone is never reported an octave (or more) low.
    for (size_t k = best / minLag; k >= 2; --k) {
        // With a best lag of 480 and a true period of 160, k = 3 lands on 160 and the result is
        // 300 Hz, not 100. Large k comes first, so the shortest good lag wins. Two lags either
        // side are tried because the division rounds.
        const size_t centre = size_t(std::lround(double(best) / double(k)));
        size_t local = centre;
        for (size_t lag = centre > 2 ? centre - 2 : 1; lag <= centre + 2 && lag <= maxLag; ++lag)
            if (lag >= minLag && r[lag] > r[local]) local = lag;
        if (local >= minLag && r[local] >= 0.9 * r[best]) {
            best = local;
            break;
        }
    }
    // Parabolic interpolation between neighbouring lags for sub-sample precision.
    double lag = double(best);
    const double a = r[best - 1], b = r[best], c = r[best + 1];
    const double denom = a - 2.0 * b + c;
    // Only a real peak has a negative denominator; a flat top would divide by zero. Neighbours 0.8
    // and 0.9 around 1.0 move the lag by about +0.17, towards the higher one.
    if (denom < 0.0) lag += 0.5 * (a - c) / denom;
    return double(inSampleRate) / lag;
}

double WrapJumpRatio(std::span<const float> inSamples, size_t inWindow) {
    const size_t n = inSamples.size();
    if (n < 2 * inWindow + 2) return 0.0;
    double localMax = 0.0;
    // The steps inside the last and first windows set the scale; the wrap step itself is left out.
    // A largest step of 0.01 with a wrap of 0.5 gives 50.
    for (size_t i = n - inWindow; i + 1 < n; ++i) localMax = std::max(localMax, double(std::fabs(inSamples[i + 1] - inSamples[i])));
    for (size_t i = 0; i + 1 < inWindow; ++i) localMax = std::max(localMax, double(std::fabs(inSamples[i + 1] - inSamples[i])));
    const double wrap = std::fabs(inSamples[0] - inSamples[n - 1]);
    // One 16-bit step of slack: a loop of near-silence is not a click.
    return wrap / std::max(localMax, 1.0 / 32768.0);
}

namespace {
// Little-endian, so the bytes 44 AC 00 00 read as 44100. Each goes through uint8_t because a
// signed char would spread its sign into the higher bits. The caller checks that the bytes exist.
uint32_t Le32(const std::string &inBytes, size_t inAt) {
    return uint32_t(uint8_t(inBytes[inAt])) | uint32_t(uint8_t(inBytes[inAt + 1])) << 8 |
           uint32_t(uint8_t(inBytes[inAt + 2])) << 16 | uint32_t(uint8_t(inBytes[inAt + 3])) << 24;
}
uint16_t Le16(const std::string &inBytes, size_t inAt) {
    return uint16_t(uint8_t(inBytes[inAt]) | uint8_t(inBytes[inAt + 1]) << 8);
}
} // namespace

std::optional<WavData> ReadWav(const std::filesystem::path &inPath) {
    std::ifstream f(inPath, std::ios::binary);
    if (!f) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return std::nullopt;
    WavData out;
    int bits = 0;
    bool pcm = false;
    size_t at = 12;
    // Walks the chunks, skipping unknown ones. The fmt chunk has to come before data, or pcm is
    // still false and the file is refused.
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        uint32_t size = Le32(bytes, at + 4);
        const size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            const uint16_t format = Le16(bytes, body);
            out.channels = Le16(bytes, body + 2);
            out.sampleRate = int(Le32(bytes, body + 4));
            bits = Le16(bytes, body + 14);
            // Extensible: the real format is the first two bytes of the sub-format GUID.
            pcm = format == 1 || (format == 0xFFFE && size >= 40 && body + 26 <= bytes.size() && Le16(bytes, body + 24) == 1);
        } else if (id == "data") {
            // A writer that was cut off may leave the size unset; take what is there.
            if (body + size > bytes.size() || size == 0) size = uint32_t(bytes.size() - body);
            if (!pcm || bits != 16 || out.channels <= 0) return std::nullopt;
            const size_t frame = size_t(out.channels) * 2;
            // Steps a whole frame but reads only its first sample, which is the first channel. An
            // incomplete frame at the end is dropped.
            for (size_t i = body; i + frame <= body + size; i += frame)
                out.firstChannel.push_back(float(int16_t(Le16(bytes, i))) / 32768.0f);
            return out;
        }
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

AudioClipPtr SineClip(std::string inName, double inSeconds, double inHz, int inSampleRate) {
    std::vector<float> s(size_t(std::llround(inSeconds * inSampleRate)));
    for (size_t i = 0; i < s.size(); ++i) s[i] = float(0.5 * std::sin(2.0 * M_PI * inHz * double(i) / inSampleRate));
    return AudioClip::FromFloat(std::move(inName), inSampleRate, s);
}

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        mPath = std::filesystem::temp_directory_path() / ("throttle-audio-" + std::to_string(rd()));
        // False means the folder already exists, so another number is tried; other errors throw.
        if (std::filesystem::create_directory(mPath)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form does not throw for file errors, which must not escape a destructor.
    std::filesystem::remove_all(mPath, ec);
}

} // namespace eng::test
