// Writing a file whole or not at all: the bytes go to a temporary file next to the target, which is
// flushed to the disk and renamed over the target only when every byte was written. A failure (a
// folder that does not exist or cannot be written, a full disk, the target being a folder) leaves
// any old file exactly as it was and no temporary file behind, and says why in one line.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

/// Writes `inBytes` to `inPath` atomically; false with `outError` (names the file) on failure.
bool WriteFileAtomically(const std::filesystem::path &inPath, std::string_view inBytes, std::string *outError = nullptr);

/// The same, for bytes that arrive in pieces (an encoder's output), so they need not be held whole:
/// Open(), Write() each piece, Commit(). Nothing appears at the path unless Commit() succeeds; a
/// writer destroyed without a successful Commit() removes its temporary file. Write() after a failed
/// one does nothing, so a caller may check once, at Commit().
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    bool Open(const std::filesystem::path &inPath, std::string *outError = nullptr);
    bool Write(std::string_view inBytes);
    bool Commit(std::string *outError = nullptr);
    /// Why a Write() failed ("cannot write <path>: <reason>"); empty while none has.
    std::string WriteError() const;

private:
    std::filesystem::path mPath;
    std::string mTemp;
    int mFd = -1;
    int mError = 0;  // errno of the first failed write
};

/// Whether a file could be written at `inPath` now (its folder exists and takes new files, and the
/// path is not a folder); false with the reason. Used to refuse a bad output path before work starts.
bool CanWriteFileAt(const std::filesystem::path &inPath, std::string *outError = nullptr);

} // namespace eng
