/*
 * Writes bytes to a temporary file and renames it over the target once they are flushed. The order
 * is Open, any number of Write calls, then Commit; mFd tells whether a temporary file is still
 * open, and mError carries the first write failure forward to Commit. WriteFileAtomically runs
 * that sequence in one call, and CanWriteFileAt tries only the creation step.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {
bool Fail(std::string *outError, std::string inWhy) {
    if (outError) *outError = std::move(inWhy);
    return false;
}

std::filesystem::path FolderOf(const std::filesystem::path &inPath) {
    // A bare name such as "out.bin" has an empty parent path, which has to become "." to be opened
    // or tested as a folder.
    std::filesystem::path folder = inPath.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Makes a unique temporary file next to the target; -1 (errno set) on failure.
int MakeTemp(const std::filesystem::path &inPath, std::string &outTemp) {
    // The temporary file shares the target's folder because rename cannot cross file systems.
    // mkstemp replaces the X characters in place, so outTemp ends up holding the real name.
    outTemp = (FolderOf(inPath) / ("." + inPath.filename().string() + ".tmp-XXXXXX")).string();
    return mkstemp(outTemp.data());
}
} // namespace

bool CanWriteFileAt(const std::filesystem::path &inPath, std::string *outError) {
    std::error_code ec;
    if (inPath.empty()) return Fail(outError, "no file name given");
    if (std::filesystem::is_directory(inPath, ec)) return Fail(outError, inPath.string() + " is a folder, not a file name");
    const std::filesystem::path folder = FolderOf(inPath);
    if (!std::filesystem::is_directory(folder, ec)) return Fail(outError, "folder " + folder.string() + " does not exist");
    std::string temp;
    // Creating and removing a real file tests permissions and the file system together, without
    // touching the target.
    const int fd = MakeTemp(inPath, temp);
    if (fd < 0) return Fail(outError, "cannot write in " + folder.string() + ": " + std::strerror(errno));
    close(fd);
    unlink(temp.c_str());
    return true;
}

bool WriteFileAtomically(const std::filesystem::path &inPath, std::string_view inBytes, std::string *outError) {
    AtomicFileWriter writer;
    if (!writer.Open(inPath, outError)) return false;
    // The result can be ignored: a failure stays in mError and Commit reports it.
    writer.Write(inBytes);
    return writer.Commit(outError);
}

AtomicFileWriter::~AtomicFileWriter() {
    // Commit sets mFd to -1 whether it succeeds or fails, so this runs only for a writer abandoned
    // while open.
    if (mFd >= 0) {
        close(mFd);
        unlink(mTemp.c_str());
    }
}

bool AtomicFileWriter::Open(const std::filesystem::path &inPath, std::string *outError) {
    std::error_code ec;
    if (std::filesystem::is_directory(inPath, ec)) return Fail(outError, inPath.string() + " is a folder, not a file name");
    mPath = inPath;
    mError = 0;
    mFd = MakeTemp(inPath, mTemp);
    if (mFd < 0) return Fail(outError, "cannot write " + inPath.string() + ": " + std::strerror(errno));
    return true;
}

bool AtomicFileWriter::Write(std::string_view inBytes) {
    if (mFd < 0 || mError != 0) return false;
    const char *p = inBytes.data();
    size_t left = inBytes.size();
    while (left > 0) {
        // write may accept fewer bytes than asked: if 4 of 10 are taken, p advances by 4 and the
        // loop goes on with 6. An interrupted call that wrote nothing is retried.
        const ssize_t n = write(mFd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            mError = errno;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

std::string AtomicFileWriter::WriteError() const {
    return mError == 0 ? std::string() : "cannot write " + mPath.string() + ": " + std::strerror(mError);
}

bool AtomicFileWriter::Commit(std::string *outError) {
    if (mFd < 0) return Fail(outError, "cannot write " + mPath.string() + ": not open");
    // The earliest error wins. Later steps are skipped once it is set, except close, which must
    // run to release the descriptor.
    int err = mError;
    // The rename must not reach the disk before the bytes do, or a crash could leave an empty file.
    if (err == 0 && fsync(mFd) != 0) err = errno;
    if (close(mFd) != 0 && err == 0) err = errno;
    mFd = -1;
    if (err == 0 && rename(mTemp.c_str(), mPath.c_str()) != 0) err = errno;
    if (err != 0) {
        unlink(mTemp.c_str());
        return Fail(outError, "cannot write " + mPath.string() + ": " + std::strerror(err));
    }
    // The new name itself lives in the folder: flush it too (best effort; some file systems refuse).
    const int dir = open(FolderOf(mPath).c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}

} // namespace eng
