/*
 * Plays timed key presses into the engine's input as platform events, on a clock made of simulated
 * window frames. NextFrame moves that clock on and must come before the RunFrame that gets its
 * delta, because PollEvents sends whatever is due by then. Script events, keys queued by Hold and
 * auto-repeats all leave through Send, which also keeps the list of held keys that Hold and the
 * repeats depend on.
 */
#include "game/dev/PersonKeys.h"

#include "engine/platform/PlatformSystem.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace eng;

// --- KeyScript -------------------------------------------------------------------------------------

namespace {

constexpr double kLongestScript = 86400.0;
constexpr size_t kMostEvents = 1000000;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The whole text has to be one number: "1.5s" and an empty word fail. from_chars accepts "inf" and
// "nan", so finiteness is tested as well.
bool ParseDouble(std::string_view inText, double &outValue) {
    auto [p, ec] = std::from_chars(inText.data(), inText.data() + inText.size(), outValue);
    return ec == std::errc() && p == inText.data() + inText.size() && std::isfinite(outValue);
}

std::vector<std::string_view> Words(std::string_view inLine) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < inLine.size()) {
        while (i < inLine.size() && (inLine[i] == ' ' || inLine[i] == '\t')) ++i;
        size_t j = i;
        while (j < inLine.size() && inLine[j] != ' ' && inLine[j] != '\t') ++j;
        if (j > i) out.push_back(inLine.substr(i, j - i));
        i = j;
    }
    return out;
}

} // namespace

std::optional<KeyScript> KeyScript::Parse(std::string_view inText, std::string_view inSource, std::string &outError) {
    KeyScript script;
    size_t lineNo = 0;
    double last = 0;
    while (!inText.empty()) {
        size_t end = inText.find('\n');
        std::string_view line = inText.substr(0, end);
        inText.remove_prefix(end == std::string_view::npos ? inText.size() : end + 1);
        ++lineNo;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        auto fail = [&](const std::string &inWhy) {
            outError = std::string(inSource) + " line " + std::to_string(lineNo) + ": " + inWhy;
            return std::nullopt;
        };
        std::vector<std::string_view> w = Words(line);
        if (w.size() != 3) return fail("expected \"SECONDS KEY down|up\"");
        KeyEvent e;
        if (!ParseDouble(w[0], e.time) || e.time < 0 || e.time > kLongestScript)
            return fail("time \"" + std::string(w[0]) + "\" is not a number of seconds from 0 to 86400");
        // Equal times pass and keep their order. PollEvents stops at the first event not yet due,
        // so an earlier time further down would be sent late.
        if (e.time < last) return fail("time " + std::string(w[0]) + " goes back (the line before says " + std::to_string(last) + ")");
        e.key = KeyFromName(w[1]);
        if (e.key == KeyCode::None) return fail("unknown key \"" + std::string(w[1]) + "\"");
        if (w[2] == "down")
            e.down = true;
        else if (w[2] != "up")
            return fail("expected down or up, got \"" + std::string(w[2]) + "\"");
        if (script.events.size() >= kMostEvents) return fail("more than a million events");
        last = e.time;
        script.events.push_back(e);
    }
    return script;
}

// Share 0.25 and period 0.5 give down at 0, up at 0.125, down at 0.5, up at 0.625 and so on.
// inPeriod must be above zero or the loop would not end. The last release may lie beyond
// inSeconds.
KeyScript KeyScript::Throttle(float inShare, float inPeriod, double inSeconds) {
    KeyScript s;
    // At a full share each release would fall on the next press, so one press without a release
    // stands for the whole ride.
    if (inShare >= 1.0f) {
        s.events.push_back({0.0, KeyCode::UpArrow, true});
        return s;
    }
    for (double t = 0; t < inSeconds; t += inPeriod) {
        s.events.push_back({t, KeyCode::UpArrow, true});
        s.events.push_back({t + inShare * inPeriod, KeyCode::UpArrow, false});
    }
    return s;
}

std::optional<KeyScript> KeyScript::FromThrottleOption(std::string_view inOption, std::string &outError) {
    constexpr std::string_view kPrefix = "throttle:";
    auto fail = [&] {
        outError = "--keys " + std::string(inOption) +
                   ": expected throttle:SHARE[:PERIOD] with SHARE in (0, 1] and PERIOD in [0.1, 10] seconds";
        return std::nullopt;
    };
    if (inOption.substr(0, kPrefix.size()) != kPrefix) return fail();
    std::string_view rest = inOption.substr(kPrefix.size());
    size_t colon = rest.find(':');
    double share = 0, period = 0.5;
    if (!ParseDouble(rest.substr(0, colon), share)) return fail();
    if (colon != std::string_view::npos && !ParseDouble(rest.substr(colon + 1), period)) return fail();
    if (!(share > 0 && share <= 1) || !(period >= 0.1 && period <= 10)) return fail();
    // An hour of pulses: far longer than any ride the runner lets run.
    return Throttle((float)share, (float)period, 3600.0);
}

// --- WindowFrames ----------------------------------------------------------------------------------

WindowFrames::WindowFrames(uint32_t inSeed, double inHz)
    : mState(0x9E3779B97F4A7C15ull ^ (uint64_t(inSeed) << 1 | 1)), mPeriod(1.0 / std::clamp(inHz, 10.0, 240.0)) {}

double WindowFrames::Uniform() {
    // splitmix64: the same numbers on every machine and library.
    uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits scaled by 2^-53 fill a double's precision and give a value from 0 up to but
    // not including 1.
    return double(z >> 11) * (1.0 / 9007199254740992.0);
}

double WindowFrames::Next() {
    // Frames start on the display's refresh; when a frame misses one, it starts a refresh later. The
    // clock that measures the start wobbles a little, and the next delta makes up for it.
    double u = Uniform();
    int refreshes = u < 1.0 / 300.0 ? 3 : u < 1.0 / 40.0 ? 2 : 1;
    double wobble = (Uniform() - 0.5) * 0.0015;
    // Subtracting the last wobble keeps the jitter from adding up. At 60 Hz, a wobble of 0.5 ms
    // after one of -0.2 ms gives 16.67 + 0.5 + 0.2 = 17.37 ms.
    double delta = refreshes * mPeriod + wobble - mLastWobble;
    mLastWobble = wobble;
    return std::max(delta, 0.001);
}

// --- PersonKeys ------------------------------------------------------------------------------------

PersonKeys::PersonKeys(InputState &ioInput, uint32_t inSeed)
    : mPlatform(std::make_unique<PlatformSystem>(nullptr, ioInput)), mFrames(inSeed), mSeed(inSeed) {}

// Defined here because the header only forward-declares PlatformSystem, and the unique_ptr needs
// the full type to delete it.
PersonKeys::~PersonKeys() = default;

PersonKeys *PersonKeys::Find() {
    Engine *e = Engine::Current();
    return e ? e->GetSystem<PersonKeys>() : nullptr;
}

void PersonKeys::LeadIn(Engine &ioEngine) {
    // The shifted product is at most 65535, so the cast to int stays non-negative and the
    // remainder is 0 to 45. Seed 1 gives 40503, remainder 23, so 38 frames.
    const int frames = 15 + int((mSeed * 2654435761u) >> 16) % 46;
    for (int i = 0; i < frames && !ioEngine.quitRequested(); ++i) ioEngine.RunFrame(NextFrame());
}

// Only the script and its position are replaced: keys already held stay held, and presses queued
// by Hold remain queued.
void PersonKeys::Play(KeyScript inScript) {
    mScript = std::move(inScript);
    mNext = 0;
    // The first frame polled after this one is time 0 (its delta is not known yet).
    mScriptStart = mNow;
}

bool PersonKeys::IsHeld(KeyCode inKey) const {
    return std::any_of(mHeld.begin(), mHeld.end(), [&](const Held &h) { return h.key == inKey; });
}

namespace {
/// The other key of the same axis, as the rider input reads them.
KeyCode Opposite(KeyCode inKey) {
    switch (inKey) {
    case KeyCode::UpArrow: return KeyCode::DownArrow;
    case KeyCode::DownArrow: return KeyCode::UpArrow;
    case KeyCode::LeftArrow: return KeyCode::RightArrow;
    case KeyCode::RightArrow: return KeyCode::LeftArrow;
    default: return KeyCode::None;
    }
}
} // namespace

// Nothing is sent here; PollEvents counts the queued entries down. Pressing up while down is held
// queues down's release for the next poll and up's press for the one after. Repeating the same
// wish every frame does not postpone it, since the second call finds down released and waits one
// poll.
void PersonKeys::Hold(KeyCode inKey, bool inDown) {
    if (inKey == KeyCode::None) return;
    // What is already on its way decides; a change of mind replaces it.
    std::erase_if(mPending, [&](const Pending &p) { return p.key == inKey; });
    bool held = IsHeld(inKey);
    // Tested after the queue is cleared, so a press taken back before the next poll sends nothing
    // at all.
    if (held == inDown) return;
    int wait = 1;
    if (inDown) {
        KeyCode other = Opposite(inKey);
        if (other != KeyCode::None && IsHeld(other)) {
            std::erase_if(mPending, [&](const Pending &p) { return p.key == other; });
            mPending.push_back({other, false, 1});
            wait = 2;
        }
    }
    mPending.push_back({inKey, inDown, wait});
}

double PersonKeys::NextFrame() {
    double d = mFrames.Next();
    mNow += d;
    return d;
}

void PersonKeys::Send(KeyCode inKey, bool inDown, bool inRepeat) {
    PlatformEvent e;
    e.type = inDown ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
    e.name = KeyName(inKey);
    e.repeat = inRepeat;
    mPlatform->Apply(e);
    // A repeat must leave mHeld alone: PollEvents is looping over it when it sends one.
    if (inRepeat) return;
    if (inDown) {
        if (!IsHeld(inKey)) mHeld.push_back({inKey, mNow + kRepeatDelay});
    } else {
        std::erase_if(mHeld, [&](const Held &h) { return h.key == inKey; });
    }
}

void PersonKeys::PollEvents() {
    for (; mNext < mScript.events.size() && mScript.events[mNext].time <= mNow - mScriptStart; ++mNext) {
        const KeyEvent &e = mScript.events[mNext];
        Send(e.key, e.down, false);
    }
    for (size_t i = 0; i < mPending.size();) {
        if (--mPending[i].frames > 0) {
            ++i;
            continue;
        }
        // Copied out before the erase; i then already points at the next entry, so it is not
        // advanced.
        Pending p = mPending[i];
        mPending.erase(mPending.begin() + (long)i);
        Send(p.key, p.down, false);
    }
    for (Held &h : mHeld)
        while (h.nextRepeat <= mNow) {
            Send(h.key, true, true);
            // Counted from the due time, not from mNow, so the rate holds over uneven frames and a
            // long frame may send several repeats to catch up.
            h.nextRepeat += kRepeatInterval;
        }
}
