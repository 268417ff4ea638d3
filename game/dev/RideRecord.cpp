#include "game/dev/RideRecord.h"

#include "game/framework/KestEvents.h"
#include "game/ride/InputController.h"
#include "game/ride/bikeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <nlohmann/json.hpp>

#include <cstring>

using namespace eng;

std::string RideTape::ToJson() const {
    nlohmann::json j{{"level", level}, {"character", character}, {"axes", axes}, {"hashes", hashes}};
    return j.dump();
}

std::optional<RideTape> RideTape::FromJson(const std::string &inText, std::string &outError) {
    nlohmann::json j = nlohmann::json::parse(inText, nullptr, false);
    if (!j.is_object() || !j.contains("axes") || !j["axes"].is_array()) {
        outError = "not a ride record";
        return std::nullopt;
    }
    RideTape t;
    try {
        t.level = j.value("level", 1);
        t.character = j.value("character", 1);
        t.axes = j["axes"].get<std::vector<float>>();
        if (j.contains("hashes")) t.hashes = j["hashes"].get<std::vector<uint32_t>>();
    } catch (std::exception &e) {
        outError = std::string("bad ride record: ") + e.what();
        return std::nullopt;
    }
    if (t.axes.size() % 2 != 0 || (!t.hashes.empty() && t.hashes.size() != t.axes.size() / 2)) {
        outError = "bad ride record: axes and hashes do not match";
        return std::nullopt;
    }
    return t;
}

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
    if (started && !finished && !gameOver) ++steps;
    bool wedgedNow = false;
    if (GameObject *p = FindWithTag("Player"))
        if (auto *bike = p->GetComponent<bikeController>()) wedgedNow = bike->wedgedCrash;
    if (wedgedNow && !mWasWedged) ++wedged;
    mWasWedged = wedgedNow;
}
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
    RideWatch *w = FindObjectOfType<RideWatch>();
    return w && w->started && !w->finished && !w->gameOver;
}

ENG_DEFINE_COMPONENT(RideRecorder)
void RideRecorder::Reflect(TypeBuilder<RideRecorder> &) {}

void RideRecorder::FixedUpdate() {
    // Runs after the bike's step: the axes it just read, and the state it leaves for the world step.
    InputController *in = InputController::Static;
    if (!in || !Riding()) return;
    tape.axes.push_back(in->horizontalAxis);
    tape.axes.push_back(in->VerticalAxis);
    tape.hashes.push_back(HashBikeState(FindWithTag("Player")));
}

ENG_DEFINE_COMPONENT(RideReplay)
void RideReplay::Reflect(TypeBuilder<RideReplay> &) {}

void RideReplay::Feed(size_t inStep) {
    InputController *in = InputController::Static;
    if (!in || inStep >= tape.steps()) return;
    in->horizontalAxis = in->targetHorizontalAxis = tape.axes[2 * inStep];
    in->VerticalAxis = in->targetVerticalAxis = tape.axes[2 * inStep + 1];
}

void RideReplay::Update() {
    // The first step's axes must be in place before the bike's first step reads them.
    if (step == 0 && Riding()) Feed(0);
}

void RideReplay::FixedUpdate() {
    if (!Riding() || done()) return;
    if (checkHashes && step < tape.hashes.size() && firstMismatch < 0 && tape.hashes[step] != HashBikeState(FindWithTag("Player")))
        firstMismatch = (long)step;
    ++step;
    Feed(step);
}
