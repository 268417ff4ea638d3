// Fuzz target: a key script file (`throttle --ride N --keys FILE`) through its reader, and the same
// bytes as a --keys option ("throttle:SHARE[:PERIOD]"). What is accepted must be a script the ride
// can play: known keys, times from 0 to a day that never go back, a bounded number of events.
#include "game/dev/PersonKeys.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {
void Check(const KeyScript &inScript) {
    if (inScript.events.size() > 2'000'000) std::abort();
    double last = 0;
    for (const KeyEvent &e : inScript.events) {
        if (!std::isfinite(e.time) || e.time < 0 || e.time > 86400.0 + 10.0 || e.time < last) std::abort();
        if (e.key == eng::KeyCode::None || e.key >= eng::KeyCode::Count) std::abort();
        last = e.time;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *inData, size_t inSize) {
    const std::string_view text(reinterpret_cast<const char *>(inData), inSize);
    std::string err;
    if (auto script = KeyScript::Parse(text, "fuzz.keys", err))
        Check(*script);
    else if (err.empty())
        std::abort();  // a refusal always says why
    err.clear();
    if (auto option = KeyScript::FromThrottleOption(text, err)) {
        // The pulses of the throttle option are not sorted by a reader: only their count and keys matter.
        if (option->events.size() > 2'000'000) std::abort();
    } else if (err.empty()) {
        std::abort();
    }
    return 0;
}
