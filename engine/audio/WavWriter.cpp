/*
 * Builds a whole mono 16-bit WAV in memory, header first, then writes it in one go. The helpers
 * append the low byte first, and a failed write or close removes the partial file.
 */
#include "engine/audio/WavWriter.h"

#include "engine/core/Log.h"

#include <cstdio>
#include <vector>

namespace eng {
namespace {

void Put16(std::vector<uint8_t> &ioOut, uint32_t inValue) {
    ioOut.push_back(uint8_t(inValue));
    ioOut.push_back(uint8_t(inValue >> 8));
}
void Put32(std::vector<uint8_t> &ioOut, uint32_t inValue) {
    Put16(ioOut, inValue & 0xFFFF);
    Put16(ioOut, inValue >> 16);
}
// Copies exactly four characters, without the terminator.
void PutTag(std::vector<uint8_t> &ioOut, const char *inTag) { ioOut.insert(ioOut.end(), inTag, inTag + 4); }

} // namespace

bool WriteWav(const std::filesystem::path &inPath, const AudioClip &inClip) {
    const auto samples = inClip.Samples();
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Leaves out the first 8 of the 44 header bytes: 100 samples make 200 data bytes and 236 here.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, uint32_t(inClip.SampleRate()));
    Put32(out, uint32_t(inClip.SampleRate()) * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, uint16_t(s)); // little-endian whatever the host

    std::FILE *f = std::fopen(inPath.c_str(), "wb");
    if (!f) {
        Log::Error("Audio: cannot write '{}'", inPath.string());
        return false;
    }
    const bool wrote = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Closing flushes buffered bytes, so a full disk may show only here. It runs even after a
    // short write, so the file is closed before removal.
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed) {
        std::error_code ec;
        std::filesystem::remove(inPath, ec);
        Log::Error("Audio: writing '{}' failed", inPath.string());
        return false;
    }
    return true;
}

} // namespace eng
