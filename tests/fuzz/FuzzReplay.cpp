// Fuzz target: a ride record file (--replay) through the reader that fills a tape: every value is
// checked where it is read, so the reader must refuse or accept without crashing, and what it
// accepts must hold only axes from -1 to 1 and one hash per step or none.
#include "game/dev/RideRecord.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *inData, size_t inSize) {
    const std::string_view text(reinterpret_cast<const char *>(inData), inSize);
    std::string err;
    auto tape = RideTape::FromJson(text, err);
    if (!tape) {
        if (err.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (tape->axes.size() % 2 != 0) std::abort();
    if (!tape->hashes.empty() && tape->hashes.size() != tape->steps()) std::abort();
    for (float a : tape->axes)
        if (!std::isfinite(a) || a < -1.0f || a > 1.0f) std::abort();
    if (tape->level < 1 || tape->character < 1) std::abort();
    // What was read is written back and reads the same.
    auto again = RideTape::FromJson(tape->ToJson(), err);
    if (!again || again->axes != tape->axes || again->hashes != tape->hashes || again->level != tape->level) std::abort();
    return 0;
}
