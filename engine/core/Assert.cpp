/*
 * Reports a failed assertion to the installed handler first; if that returns, the failure is
 * logged and the process aborts, so callers never resume.
 */
#include "engine/core/Assert.h"

#include "engine/core/Log.h"

#include <cstdlib>

namespace eng {
static AssertHandler sHandler = nullptr;
void SetAssertHandler(AssertHandler inHandler) { sHandler = inHandler; }
void AssertFailed(const char *inExpr, const char *inMsg, const char *inFile, int inLine) {
    if (sHandler) sHandler(inExpr, inMsg, inFile, inLine);
    Log::Error("assertion failed: {} ({}) at {}:{}", inExpr, inMsg, inFile, inLine);
    std::abort();
}
} // namespace eng
