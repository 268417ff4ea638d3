/*
 * Records a ride as two axis values and a state hash for each physics step, reads such records
 * back from JSON, and plays them again. RideWatch follows the ride through the game events; the
 * recorder and the replay act only while it reports a ride under way, so one must exist in the
 * world. The recorder stores what the bike read in its step, and the replay compares the hash
 * after the same step, then sets the axes for the next. Index n therefore means the same bike step
 * on both sides.
 */
#include "game/dev/RideRecord.h"

#include "game/framework/KestEvents.h"
#include "game/ride/InputController.h"
#include "game/ride/bikeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include "engine/core/JsonText.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace eng;

std::string RideTape::ToJson() const {
    // TapeReader must know each key written here: one it does not know is skipped on reading
    // without an error.
    nlohmann::json j{{"level", level}, {"character", character}, {"axes", axes}, {"hashes", hashes}};
    return j.dump();
}

namespace {

// Reads a record straight into a tape: the parser reports each value and this keeps only what a
// record holds, checking it on the spot. Any other top-level key is skipped whole.
class TapeReader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit TapeReader(RideTape &ioTape) : mTape(ioTape) {}
    std::string error;
    // Tells a missing list from an empty one: {"axes": []} is accepted as a ride of no steps.
    bool sawAxes = false;

    bool null() override { return Scalar("null"); }
    bool boolean(bool) override { return Scalar("a bool"); }
    // A negative value wraps round to a huge number in the unsigned copy, so its sign is passed
    // along separately.
    bool number_integer(number_integer_t inValue) override { return Number(double(inValue), inValue >= 0, uint64_t(inValue), true); }
    bool number_unsigned(number_unsigned_t inValue) override { return Number(double(inValue), true, inValue, true); }
    // A float counts as not whole even when it is 5.0, so "level": 5.0 is refused.
    bool number_float(number_float_t inValue, const string_t &) override { return Number(inValue, false, 0, false); }
    bool string(string_t &) override { return Scalar("a string"); }
    bool binary(binary_t &) override { return Scalar("binary data"); }

    // mDepth counts the open objects and lists: 0 outside the record, 1 among its own keys, 2
    // inside a key's value. Objects inside a skipped value only raise the count, and the matching
    // end brings it back.
    bool start_object(std::size_t) override {
        if (mDepth == 0) {
            mDepth = 1;
            return true;
        }
        if (mDepth == 1) {
            if (Known()) return Refuse("\"" + mKey + "\" must be " + Expected() + ", got an object");
            mIn = In::Other;
        }
        if (mDepth == 2 && mIn != In::Other) return Refuse(mKey + "[" + std::to_string(mIndex) + "] must be a number, got an object");
        ++mDepth;
        return true;
    }
    bool end_object() override {
        if (--mDepth == 1) mIn = In::None;
        return true;
    }
    bool key(string_t &inKey) override {
        // Only the record's own keys are kept; in {"extra": {"axes": [2]}} the inner "axes" is
        // ignored, and its 2 is never checked as an axis.
        if (mDepth == 1) mKey = inKey;
        return true;
    }
    bool start_array(std::size_t) override {
        if (mDepth == 0) return Refuse("a ride record is an object with an \"axes\" list, got a list");
        if (mDepth == 1) {
            mIn = mKey == "axes" ? In::Axes : mKey == "hashes" ? In::Hashes : In::Other;
            if (mIn == In::Axes) sawAxes = true;
            if (mKey == "level" || mKey == "character") return Refuse("\"" + mKey + "\" must be a whole number, got a list");
            mIndex = 0;
        } else if (mDepth == 2 && mIn != In::Other) {
            return Refuse(mKey + "[" + std::to_string(mIndex) + "] must be a number, got a list");
        }
        ++mDepth;
        return true;
    }
    bool end_array() override {
        if (--mDepth == 1) mIn = In::None;
        return true;
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &inError) override {
        error = eng::DescribeJsonError(inError);
        return false;
    }

private:
    enum class In { None, Axes, Hashes, Other };

    bool Known() const { return mKey == "axes" || mKey == "hashes" || mKey == "level" || mKey == "character"; }
    std::string Expected() const {
        if (mKey == "axes" || mKey == "hashes") return "a list";
        if (mKey == "level" || mKey == "character") return "a whole number";
        return "a value";
    }
    bool Refuse(std::string inWhy) {
        if (error.empty()) error = std::move(inWhy);
        return false;
    }
    bool Scalar(const char *inWhat) {
        if (mDepth == 0) return Refuse(std::string("a ride record is an object with an \"axes\" list, got ") + inWhat);
        if (mDepth == 1 && Known())
            return Refuse("\"" + mKey + "\" must be " + Expected() + ", got " + inWhat);
        if (mDepth == 2 && mIn != In::Other && mIn != In::None)
            return Refuse(mKey + "[" + std::to_string(mIndex) + "] must be a number, got " + inWhat);
        return true;
    }
    // inUnsigned means something only when the number is whole and not negative, which is why both
    // are tested before it. Numbers inside a skipped value fall through to the final return.
    bool Number(double inValue, bool inNonNegative, uint64_t inUnsigned, bool inWhole) {
        if (mDepth == 0) return Refuse("a ride record is an object with an \"axes\" list, got a number");
        if (mDepth == 1) {
            if (mKey == "level" || mKey == "character") {
                if (!inWhole || !inNonNegative || inUnsigned < 1 || inUnsigned > 999)
                    return Refuse("\"" + mKey + "\" must be a whole number from 1 to 999, got " + Show(inValue));
                (mKey == "level" ? mTape.level : mTape.character) = int(inUnsigned);
            } else if (mKey == "axes" || mKey == "hashes") {
                return Refuse("\"" + mKey + "\" must be a list, got a number");
            }
            return true;
        }
        if (mDepth == 2 && mIn == In::Axes) {
            // An axis is what a key or button gives: anything else would reach the bike's physics.
            if (!std::isfinite(inValue) || inValue < -1.0 || inValue > 1.0)
                return Refuse("axes[" + std::to_string(mIndex) + "] must be a number from -1 to 1, got " + Show(inValue));
            mTape.axes.push_back(float(inValue));
            ++mIndex;
        } else if (mDepth == 2 && mIn == In::Hashes) {
            if (!inWhole || !inNonNegative || inUnsigned > UINT32_MAX)
                return Refuse("hashes[" + std::to_string(mIndex) + "] must be a whole number from 0 to 4294967295, got " + Show(inValue));
            mTape.hashes.push_back(uint32_t(inUnsigned));
            ++mIndex;
        }
        return true;
    }
    // Seventeen digits keep a value just outside the range from being printed as the limit:
    // 1.0000000000000002 would otherwise read as 1.
    static std::string Show(double inValue) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", inValue);
        return text;
    }

    RideTape &mTape;
    int mDepth = 0;
    std::string mKey;
    In mIn = In::None;
    size_t mIndex = 0;
};

} // namespace

std::optional<RideTape> RideTape::FromJson(std::string_view inText, std::string &outError) {
    RideTape t;
    TapeReader reader(t);
    // The reader fills t as it goes, so after a failure t may hold half a ride; it is returned
    // only once the checks below pass.
    const bool parsed = nlohmann::json::sax_parse(inText.begin(), inText.end(), &reader);
    if (!parsed) {
        outError = reader.error.empty() ? std::string("not a ride record") : reader.error;
        return std::nullopt;
    }
    if (!reader.sawAxes) {
        outError = "not a ride record (no \"axes\" list)";
        return std::nullopt;
    }
    // Two axes make a step, and hashes are optional: six axes are three steps and go with no
    // hashes or exactly three.
    if (t.axes.size() % 2 != 0 || (!t.hashes.empty() && t.hashes.size() != t.axes.size() / 2)) {
        outError = "bad ride record: axes and hashes do not match";
        return std::nullopt;
    }
    return t;
}

std::optional<RideTape> RideTape::ReadFile(const std::string &inPath, std::string &outError) {
    // Read in pieces up to the cap: a device that never ends (/dev/zero) or a huge file stops here.
    std::FILE *f = std::fopen(inPath.c_str(), "rb");
    if (!f) {
        outError = "cannot read " + inPath + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 16];
    bool tooBig = false;
    while (size_t n = std::fread(buffer, 1, sizeof buffer, f)) {
        if (text.size() + n > kMaxFileBytes) {
            tooBig = true;
            break;
        }
        text.append(buffer, n);
    }
    // fread returns 0 both at the end and on an error; ferror tells them apart and has to be asked
    // before the file is closed.
    const bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (tooBig) {
        outError = inPath + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB, the most a ride record may be";
        return std::nullopt;
    }
    if (readError) {
        outError = "cannot read " + inPath;
        return std::nullopt;
    }
    std::string err;
    auto tape = FromJson(text, err);
    if (!tape) outError = inPath + ": " + err;
    return tape;
}

// FNV-1a over the raw bytes of 13 floats, 52 bytes in all. Nothing is rounded first, so a
// difference in the last bit of one float counts, and even 0 and -0 differ. The order of the
// floats is part of the record: changing it would make stored hashes mismatch. Without a bike or a
// body the starting value comes back.
uint32_t HashBikeState(const GameObject *inBike) {
    uint32_t h = 2166136261u;
    auto *rb = inBike ? inBike->GetComponent<Rigidbody>() : nullptr;
    if (!rb) return h;
    Vec3 p = rb->position(), v = rb->velocity(), w = rb->angularVelocity();
    Quat q = rb->rotation();
    float f[13] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z};
    unsigned char bytes[sizeof(f)];
    std::memcpy(bytes, f, sizeof(f));
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 16777619u;
    }
    return h;
}

// --- watch -----------------------------------------------------------------------------------------

ENG_DEFINE_COMPONENT(RideWatch)
void RideWatch::Reflect(TypeBuilder<RideWatch> &) {}

void RideWatch::OnEnable() {
    Kest::OnEnable();
    KestEvents::OnGameStart.Subscribe<&RideWatch::OnGameStart>(this);
    KestEvents::OnPlayerRespawn.Subscribe<&RideWatch::OnPlayerRespawn>(this);
    KestEvents::OnGameComplete.Subscribe<&RideWatch::OnGameComplete>(this);
    KestEvents::OnGameEnd.Subscribe<&RideWatch::OnGameEnd>(this);
}
void RideWatch::OnDisable() {
    Kest::OnDisable();
    KestEvents::OnGameStart.Unsubscribe<&RideWatch::OnGameStart>(this);
    KestEvents::OnPlayerRespawn.Unsubscribe<&RideWatch::OnPlayerRespawn>(this);
    KestEvents::OnGameComplete.Unsubscribe<&RideWatch::OnGameComplete>(this);
    KestEvents::OnGameEnd.Unsubscribe<&RideWatch::OnGameEnd>(this);
}
void RideWatch::FixedUpdate() {
    if (!started || finished || gameOver) return;
    ++steps;
    GameObject *bike = mBike.Get();
    if (!bike) mBike = bike = FindWithTag("Player");
    bool wedgedNow = false;
    if (bike)
        if (auto *b = bike->GetComponent<bikeController>()) wedgedNow = b->wedgedCrash;
    // Counted when the flag turns on, so a bike that stays wedged for many steps adds one.
    if (wedgedNow && !mWasWedged) ++wedged;
    mWasWedged = wedgedNow;
    auto *rb = bike ? bike->GetComponent<Rigidbody>() : nullptr;
    if (!rb || stuck) return;
    // A crashed bike lies still until its respawn: the game has the ride in hand, it is not stuck.
    if (auto *b = bike->GetComponent<bikeController>(); b && !b->canDetectFall) {
        // A negative time means no stand has begun; the next step that gets past this test marks a
        // new spot.
        mStillSince = -1;
        return;
    }
    const Vec3 p = rb->position();
    const double now = Time::timeAsDouble();
    // Distance is measured from the marked spot, not from the last step: rocking within 1 unit
    // counts as standing still, while a steady creep of 0.01 a step passes 1 unit after about a
    // hundred steps and restarts the time.
    if (mStillSince < 0 || (p - mStill).Length() > 1.0f) {
        mStill = p;
        mStillSince = now;
    } else if (now - mStillSince >= stuckSeconds) {
        stuck = true;
        stuckAt = p;
        stuckTime = now - startTime;
    }
}
// Only the start is noted; counts and endings from before are not cleared, so one watch serves one
// ride.
void RideWatch::OnGameStart(const Sender &, const KestEventArgs &) {
    started = true;
    startTime = Time::timeAsDouble();
}
void RideWatch::OnPlayerRespawn(const Sender &, const KestEventArgs &) { ++respawns; }
void RideWatch::OnGameComplete(const Sender &, const KestEventArgs &) {
    if (finished) return;
    finished = true;
    finishTime = Time::timeAsDouble();
}
void RideWatch::OnGameEnd(const Sender &, const KestEventArgs &) { gameOver = true; }

// --- recorder and replay ---------------------------------------------------------------------------

static bool Riding() {
    // Without a RideWatch the answer is false, so nothing is recorded or replayed.
    RideWatch *w = FindObjectOfType<RideWatch>();
    return w && w->started && !w->finished && !w->gameOver;
}

ENG_DEFINE_COMPONENT(RideRecorder)
void RideRecorder::Reflect(TypeBuilder<RideRecorder> &) {}

void RideRecorder::FixedUpdate() {
    // Runs after the bike's step: the axes the bike itself read in it, and the state it leaves for the
    // world step. The bike's own copy of what it read, not the input's: whatever else runs after the
    // bike (a replay feeding the next step) may already have moved the input on.
    if (!InputController::Static || !Riding()) return;
    GameObject *player = FindWithTag("Player");
    bikeController *bike = player ? player->GetComponent<bikeController>() : nullptr;
    // A step without a bike adds nothing, and the three pushes below go together: FromJson refuses
    // a record whose hashes do not match its axis pairs.
    if (!bike) return;
    tape.axes.push_back(bike->readHorizontal);
    tape.axes.push_back(bike->readVertical);
    tape.hashes.push_back(HashBikeState(player));
}

ENG_DEFINE_COMPONENT(RideReplay)
void RideReplay::Reflect(TypeBuilder<RideReplay> &) {}

void RideReplay::Feed(size_t inStep) {
    InputController *in = InputController::Static;
    if (!in || inStep >= tape.steps()) return;
    // Axis and target are set alike, so that publishing the target puts the same recorded value
    // back. Horizontal comes first in each pair: step 3 is read from axes[6] and axes[7].
    in->horizontalAxis = in->targetHorizontalAxis = tape.axes[2 * inStep];
    in->VerticalAxis = in->targetVerticalAxis = tape.axes[2 * inStep + 1];
}

void RideReplay::Update() {
    // The first step's axes must be in place before the bike's first step reads them.
    if (step == 0 && Riding()) Feed(0);
}

// Has to run after the bike's step, as the recorder does. After the first one it compares
// hashes[0], moves step to 1 and feeds axes[2] and axes[3] for the step to come.
void RideReplay::FixedUpdate() {
    if (!Riding() || done()) return;
    // Only the first mismatch is kept, and a tape without hashes is never compared.
    if (checkHashes && step < tape.hashes.size() && firstMismatch < 0 && tape.hashes[step] != HashBikeState(FindWithTag("Player")))
        firstMismatch = (long)step;
    ++step;
    Feed(step);
}
