// System libraries opened at run time (dlopen) instead of linked: opened the first time something
// needs them, not at every start, and kept loaded for the process (they keep threads, handlers and
// state of their own).
//
// LoadLibraryOnce opens `inFile` once and hands the handle to `inFill`, which looks up every function
// its table needs with ResolveSymbol; the verdict is kept in `ioAttempt`, so every later call answers
// at once, with the same reason when it failed: "<name> could not be loaded: <why>" or "<name> lacks
// <functions>". Nothing is logged here: the caller says what cannot be done without the library.
// Threading: main thread.
#pragma once

#include <string>

namespace eng {

struct LibraryAttempt {
    bool tried = false, loaded = false;
    std::string why;
};

namespace detail {
/// dlopen with the process's rules (now, local); null with the loader's reason.
void *OpenLibrary(const char *inFile, std::string &outWhy);
void *LookUpSymbol(void *inHandle, const char *inName);
} // namespace detail

/// Sets `outFunction` to the library's `inName`, or adds the name to `ioMissing`.
template <class F> void ResolveSymbol(void *inHandle, const char *inName, F &outFunction, std::string &ioMissing) {
    outFunction = reinterpret_cast<F>(detail::LookUpSymbol(inHandle, inName));
    if (!outFunction) ioMissing += std::string(ioMissing.empty() ? "" : ", ") + inName;
}

/// True when the library is open and `inFill` found every function; otherwise false with the reason.
template <class Fill>
bool LoadLibraryOnce(const char *inFile, const char *inName, LibraryAttempt &ioAttempt, Fill &&inFill, std::string *outError) {
    if (!ioAttempt.tried) {
        ioAttempt.tried = true;
        std::string why;
        if (void *h = detail::OpenLibrary(inFile, why)) {
            std::string missing;
            inFill(h, missing);
            if (missing.empty())
                ioAttempt.loaded = true;
            else
                ioAttempt.why = std::string(inName) + " lacks " + missing;
        } else {
            ioAttempt.why = std::string(inName) + " could not be loaded: " + why;
        }
    }
    if (!ioAttempt.loaded && outError) *outError = ioAttempt.why;
    return ioAttempt.loaded;
}

} // namespace eng
