// Ride records: what the rider input gave the bike at every physics step, and a hash of the bike's
// state after every step, so a ride can be replayed and checked to be the same ride bit for bit.
//
// RideRecorder (while a ride runs, after the bike's own physics step) appends the two axes the bike
// read and the hash of the state it leaves for the world step; RideReplay, at the same point, checks
// that hash and puts the next step's axes in place, and reports the first step whose hash differs.
// Both must run after the bike in each step: add them after the level is built. RideWatch follows the hub events of one ride
// (start, respawns, finish or game over, race time) for the ride runner, tests and the level checker,
// and calls a ride stuck when it is neither finished nor lost but the bike has stayed within a metre
// of one spot for 5 s of game time while the rider is on it (a crash waiting for its respawn is not
// stuck; the respawn, which moves the bike, starts the count again).
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A record file is JSON: {"level": 6, "character": 1, "axes": [h0, v0, h1, v1, ...], "hashes": [...]}.
// Reading checks every value where it is read: the level and character are whole numbers from 1 to
// 999, each axis a finite number from -1 to 1 (what a key or a button can give), each hash a 32-bit
// unsigned number, one hash per step or none. Files are read whole up to kMaxFileBytes (64 MiB, about
// 40 hours of ride) and parsed straight into the vectors, with no document tree in between, so a
// record costs about four bytes a value on top of its text; a bigger file is refused, not read.
struct RideTape {
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;

    int level = 1;
    int character = 1;
    std::vector<float> axes;       // horizontal, vertical per step
    std::vector<uint32_t> hashes;  // bike state after each step
    size_t steps() const { return axes.size() / 2; }

    std::string ToJson() const;
    /// Nothing (and `outError`: where, what) when the text is not a valid ride record.
    static std::optional<RideTape> FromJson(std::string_view inText, std::string &outError);
    /// Reads a record file (at most kMaxFileBytes); nothing and `outError` (naming the file) on failure.
    static std::optional<RideTape> ReadFile(const std::string &inPath, std::string &outError);
};

/// FNV-1a over the bits of the bike's position, rotation, velocity and angular velocity.
uint32_t HashBikeState(const eng::GameObject *inBike);

class RideWatch : public Kest {
    ENG_COMPONENT(RideWatch, Kest)
public:
    static void Reflect(eng::TypeBuilder<RideWatch> &t);

    bool started = false, finished = false, gameOver = false;
    /// Set once and kept: the bike stood still for `stuckSeconds` while the ride went on.
    bool stuck = false;
    float stuckSeconds = 5.0f;
    double startTime = 0, finishTime = 0, stuckTime = 0;
    eng::Vec3 stuckAt;
    int respawns = 0;
    int wedged = 0;  // crashes of a bike that got nowhere, driven or stood on end (bikeController::wedgedCrash)
    int steps = 0;  // physics steps since the start
    double raceTime() const { return finished ? finishTime - startTime : 0.0; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnGameStart(const Sender &, const KestEventArgs &);
    void OnPlayerRespawn(const Sender &, const KestEventArgs &);
    void OnGameComplete(const Sender &, const KestEventArgs &);
    void OnGameEnd(const Sender &, const KestEventArgs &);

private:
    bool mWasWedged = false;
    eng::Ref<eng::GameObject> mBike;
    eng::Vec3 mStill;       // where the bike was when it last moved a metre
    double mStillSince = -1;
};

class RideRecorder : public eng::Behaviour {
    ENG_COMPONENT(RideRecorder, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<RideRecorder> &t);
    RideTape tape;
    void FixedUpdate() override;
};

class RideReplay : public eng::Behaviour {
    ENG_COMPONENT(RideReplay, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<RideReplay> &t);
    RideTape tape;
    size_t step = 0;
    /// First step whose state hash differs from the record, or -1.
    long firstMismatch = -1;
    bool checkHashes = true;
    bool done() const { return step >= tape.steps(); }
    void Update() override;
    void FixedUpdate() override;

private:
    void Feed(size_t inStep);
};
