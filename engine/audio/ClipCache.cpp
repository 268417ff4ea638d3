/*
 * Stores rendered clips as files, a fixed header followed by raw 16-bit samples, and hands them
 * back whole (Load) or as a stream read in pieces (OpenStream). Both readers go through
 * OpenChecked and then compare a checksum; a file that fails is deleted and the caller gets
 * nothing, which makes it render the clip again. Store writes under a temporary name and renames,
 * so readers meet complete files only. FileFor and RemoveStale must agree on how a file name ends,
 * because old versions are recognised by that ending alone.
 */
#include "engine/audio/ClipCache.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace eng {
namespace {

constexpr char kMagic[8] = {'T', 'H', 'R', 'C', 'L', 'I', 'P', '1'};

// Written and read as raw memory, so field order, sizes and the machine's byte order are all part
// of the file format.
struct Header {
    char magic[8];
    uint32_t sampleRate;
    uint32_t seed;
    uint64_t version;
    uint64_t nameHash;
    uint64_t frames;
    uint64_t checksum;
};
// 8 + 4 + 4 + 4 * 8 = 48 bytes, so there is no padding. Samples start right behind, and a changed
// size would shift them in files already on disk.
static_assert(sizeof(Header) == 48);

// Both constants are part of the file format: with another value, the name hashes and checksums of
// stored files no longer match and those files are discarded.
constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Takes the running hash as input, so hashing a clip piece by piece, each time passing the last
// result, gives the same sum as hashing it in one go.
uint64_t Fnv(uint64_t inHash, const void *inData, size_t inBytes) {
    const auto *p = static_cast<const uint8_t *>(inData);
    for (size_t i = 0; i < inBytes; ++i) inHash = (inHash ^ p[i]) * kFnvPrime;
    return inHash;
}

uint64_t NameHash(std::string_view inName) { return Fnv(kFnvOffset, inName.data(), inName.size()); }

/// Reads exactly inBytes at inOffset; false on a short read or an error.
bool ReadAt(int inFd, void *outData, size_t inBytes, off_t inOffset) {
    auto *p = static_cast<uint8_t *>(outData);
    while (inBytes > 0) {
        // pread may return fewer bytes than asked, hence the loop. It leaves the descriptor's own
        // position alone, so each read depends only on the offset passed in.
        const ssize_t n = pread(inFd, p, inBytes, inOffset);
        if (n <= 0) return false;
        p += n;
        inBytes -= size_t(n);
        inOffset += n;
    }
    return true;
}

bool WriteAll(int inFd, const void *inData, size_t inBytes) {
    const auto *p = static_cast<const uint8_t *>(inData);
    while (inBytes > 0) {
        // write may accept only part of the data; the loop goes on with the rest.
        const ssize_t n = write(inFd, p, inBytes);
        if (n <= 0) return false;
        p += n;
        inBytes -= size_t(n);
    }
    return true;
}

// Closes the descriptor at the end of the scope unless fd is set back to -1. Pass it by reference:
// a copy would close the same descriptor twice.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

/// Opens and checks a cached clip's header and size; outFd owns the file when true.
bool OpenChecked(const std::filesystem::path &inPath, const ClipKey &inKey, Fd &outFd, Header &outHeader) {
    outFd.fd = open(inPath.c_str(), O_RDONLY | O_CLOEXEC);
    // On false, callers look at outFd: still negative means no file could be opened, a plain miss;
    // otherwise the file exists but was refused, and they discard it.
    if (outFd.fd < 0) return false;
    struct stat st {};
    if (fstat(outFd.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // The order matters: the header is read only if the file can hold one, and frames is bounded
    // before it is doubled, so the size sum cannot overflow. A clip of 1000 frames must be exactly
    // 48 + 2000 = 2048 bytes long.
    const bool headerOk = size_t(st.st_size) >= sizeof(Header) && ReadAt(outFd.fd, &outHeader, sizeof outHeader, 0) &&
                          std::memcmp(outHeader.magic, kMagic, sizeof kMagic) == 0 &&
                          outHeader.sampleRate == uint32_t(kAudioSampleRate) && outHeader.seed == inKey.seed &&
                          outHeader.version == inKey.version && outHeader.nameHash == NameHash(inKey.name) &&
                          outHeader.frames <= (uint64_t(1) << 31) &&
                          uint64_t(st.st_size) == sizeof(Header) + outHeader.frames * 2;
    return headerOk;
}

void Discard(const std::filesystem::path &inPath, const char *inWhy) {
    Log::Warning("Audio: cached clip {} is damaged ({}); it is made again", inPath.string(), inWhy);
    std::error_code ec;
    std::filesystem::remove(inPath, ec);
}

/// Frames read from a checked cache file, one piece at a time.
class FileStream final : public AudioStream {
public:
    FileStream(int inFd, size_t inFrames) : mFd(inFd), mFrames(inFrames) {}
    ~FileStream() override { close(mFd); }
    size_t Read(size_t inFirst, std::span<int16_t> outFrames) const override {
        if (inFirst >= mFrames) return 0;
        // Shortens the last piece. With 1000 frames, a request for 256 from frame 900 yields 100,
        // read from byte 48 + 1800. A result of 0 means the end or a failed read.
        const size_t n = std::min(outFrames.size(), mFrames - inFirst);
        if (!ReadAt(mFd, outFrames.data(), n * 2, off_t(sizeof(Header) + inFirst * 2))) return 0;
        return n;
    }

private:
    int mFd;
    size_t mFrames;
};

// A relative path counts as unset, so the cache folder does not depend on the working directory.
const char *AbsoluteEnv(const char *inName) {
    const char *value = std::getenv(inName);
    return value && value[0] == '/' ? value : nullptr;
}

} // namespace

std::filesystem::path UserCacheFolder() {
    if (const char *cacheHome = AbsoluteEnv("XDG_CACHE_HOME")) return std::filesystem::path(cacheHome) / "throttle";
    if (const char *home = AbsoluteEnv("HOME")) return std::filesystem::path(home) / ".cache" / "throttle";
    if (const passwd *pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return std::filesystem::path(pw->pw_dir) / ".cache" / "throttle";
    return {};
}

std::filesystem::path ClipCache::FileFor(const ClipKey &inKey) const {
    // The file name only has to be readable: the header carries the full key.
    std::string safe;
    // Different names can end up the same here ("a b" and "a_b"); the name hash in the header
    // tells them apart. The cast is needed because isalnum is undefined for negative char values.
    for (char c : inKey.name.substr(0, 64))
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
    char tail[48];
    // Seed 5 and version 0x1a give "-00000005-000000000000001a.clip": 31 characters, which fit the
    // buffer. RemoveStale relies on the version being 16 digits right before ".clip".
    std::snprintf(tail, sizeof tail, "-%08x-%016llx.clip", inKey.seed, static_cast<unsigned long long>(inKey.version));
    return mFolder / (safe + tail);
}

std::optional<std::vector<int16_t>> ClipCache::Load(const ClipKey &inKey) const {
    if (!IsEnabled()) return std::nullopt;
    const std::filesystem::path path = FileFor(inKey);
    Fd f;
    Header h{};
    if (!OpenChecked(path, inKey, f, h)) {
        if (f.fd >= 0) Discard(path, "header or size");
        return std::nullopt;
    }
    // The frame count can be used for the allocation because OpenChecked has matched it against
    // the real file size.
    std::vector<int16_t> samples(size_t(h.frames));
    if (!ReadAt(f.fd, samples.data(), samples.size() * 2, sizeof(Header)) ||
        Fnv(kFnvOffset, samples.data(), samples.size() * 2) != h.checksum) {
        Discard(path, "checksum");
        return std::nullopt;
    }
    return samples;
}

std::shared_ptr<const AudioStream> ClipCache::OpenStream(const ClipKey &inKey, size_t &outFrames) const {
    if (!IsEnabled()) return nullptr;
    const std::filesystem::path path = FileFor(inKey);
    Fd f;
    Header h{};
    if (!OpenChecked(path, inKey, f, h)) {
        if (f.fd >= 0) Discard(path, "header or size");
        return nullptr;
    }
    // Checked once, in pieces, so a stream never plays a damaged file and never holds it whole.
    uint64_t sum = kFnvOffset;
    std::array<int16_t, 16384> piece;
    for (size_t at = 0; at < h.frames; at += piece.size()) {
        // 40000 frames are read as 16384, 16384 and 7232.
        const size_t n = std::min<size_t>(piece.size(), size_t(h.frames) - at);
        if (!ReadAt(f.fd, piece.data(), n * 2, off_t(sizeof(Header) + at * 2))) {
            Discard(path, "short read");
            return nullptr;
        }
        sum = Fnv(sum, piece.data(), n * 2);
    }
    if (sum != h.checksum) {
        Discard(path, "checksum");
        return nullptr;
    }
    outFrames = size_t(h.frames);
    auto stream = std::make_shared<FileStream>(f.fd, outFrames);
    f.fd = -1;  // the stream owns it now
    return stream;
}

bool ClipCache::Store(const ClipKey &inKey, std::span<const int16_t> inSamples) const {
    if (!IsEnabled()) return false;
    std::error_code ec;
    std::filesystem::create_directories(mFolder, ec);
    const std::filesystem::path path = FileFor(inKey);
    // In the same folder as the target, so the rename stays on one file system and replaces the
    // file in one step; a stream already open keeps reading the old one. The process id keeps two
    // running games from writing to the same temporary file.
    const std::filesystem::path temp = path.string() + ".part" + std::to_string(getpid());
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.sampleRate = uint32_t(kAudioSampleRate);
    h.seed = inKey.seed;
    h.version = inKey.version;
    h.nameHash = NameHash(inKey.name);
    h.frames = inSamples.size();
    h.checksum = Fnv(kFnvOffset, inSamples.data(), inSamples.size_bytes());
    Fd f;
    f.fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = f.fd >= 0 && WriteAll(f.fd, &h, sizeof h) && WriteAll(f.fd, inSamples.data(), inSamples.size_bytes());
    // A write error can surface as late as close, so its result counts too. The reset below keeps
    // Fd from closing the descriptor a second time.
    if (f.fd >= 0) ok = (close(f.fd) == 0) && ok;
    f.fd = -1;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::filesystem::remove(temp, ec);
        // Shared by all caches in the process, so only the first failure is logged.
        static bool sWarned = false;
        if (!std::exchange(sWarned, true))
            Log::Warning("Audio: clip cache {} not written ({}); clips are made at every start", mFolder.string(),
                     std::strerror(errno));
    }
    return ok;
}

// Deletes clips whose version differs from inVersion, whatever their seed, and abandoned temporary
// files. Returns how many went; a folder that cannot be opened gives 0.
int ClipCache::RemoveStale(uint64_t inVersion) const {
    if (!IsEnabled()) return 0;
    char current[32];
    std::snprintf(current, sizeof current, "-%016llx.clip", static_cast<unsigned long long>(inVersion));
    const size_t suffix = std::strlen(current);  // "-" + 16 hex digits + ".clip"
    // A younger temporary file may still be in use by another process that is writing it.
    const auto tooOld = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(mFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        bool stale = false;
        // The last 22 characters decide. With version 2 current, a name ending in
        // "-0000000000000001.clip" is stale, while a .clip file without a dash and 16 hex digits
        // there is left alone.
        if (name.size() > suffix && name.ends_with(".clip")) {
            const std::string_view tail = std::string_view(name).substr(name.size() - suffix);
            const bool versioned = tail[0] == '-' && std::all_of(tail.begin() + 1, tail.begin() + 17, [](char c) {
                                       return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                                   });
            stale = versioned && tail != current;
        } else if (name.find(".clip.part") != std::string::npos) {
            std::error_code timeEc;
            const auto written = std::filesystem::last_write_time(it->path(), timeEc);
            // If the time cannot be read, the file stays.
            stale = !timeEc && written < tooOld;
        }
        if (!stale || !it->is_regular_file(ec)) continue;
        if (std::filesystem::remove(it->path(), ec)) ++removed;
    }
    if (removed > 0) Log::Info("Audio: removed {} clips of older versions from {}", removed, mFolder.string());
    return removed;
}

} // namespace eng
