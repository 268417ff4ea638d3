// Assertions for programmer errors (never for bad data: data fails soft with a log line).
// The handler is replaceable so tests can turn a failed assertion into a test failure.
#pragma once

namespace eng {
using AssertHandler = void (*)(const char *inExpr, const char *inMsg, const char *inFile, int inLine);
void SetAssertHandler(AssertHandler inHandler);
[[noreturn]] void AssertFailed(const char *inExpr, const char *inMsg, const char *inFile, int inLine);
} // namespace eng

#define ENG_ASSERT(expr, msg)                                                                                     \
    do {                                                                                                          \
        if (!(expr)) ::eng::AssertFailed(#expr, msg, __FILE__, __LINE__);                                          \
    } while (0)
