#include "Runtime.h"

#include "game/ride/Autopilot.h"
#include "game/ride/RideRecord.h"
#include "game/ride/RideSession.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFolder.h"
#include "engine/ui/UiSystem.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace app {

Runtime::Runtime(const Options &inOptions) : mOptions(inOptions) {}

Runtime::~Runtime() { mEngine.reset(); }

bool Runtime::Boot(std::string &outError) {
    if (!mOptions.contentDir.empty()) eng::Content::SetRoot(mOptions.contentDir);
    eng::EngineConfig config;
    mEngine = std::make_unique<eng::Engine>(config);
    std::filesystem::path folder = eng::SaveFolder(mOptions.saveDir);
    mEngine->AddSystem(std::make_unique<eng::StorageSystem>(eng::KeyValueStore::Open(eng::SaveStorePath(folder))));
    mEngine->AddSystem(std::make_unique<eng::PhysicsSystem>());
    mEngine->AddSystem(std::make_unique<eng::UiSystem>());
    // Headless runs simulate sound on the null device, so every behaviour runs as it would with sound.
    mEngine->AddSystem(std::make_unique<eng::AudioSystem>(eng::CreateAudioDevice(!mOptions.headless)));
    mEngine->input().SetScreenSize(mOptions.width, mOptions.height);

    if (!mEngine->scenes().LoadBuildOrder()) {
        outError = "cannot read the scene list (" + eng::Content::Root() + "/build_order.json)";
        return false;
    }
    if (!mOptions.ride.empty()) {
        int level = 0;
        try {
            level = std::stoi(mOptions.ride);
        } catch (...) {
        }
        if (level < 1) {
            outError = "--ride needs a level number (1, 2, ...), got \"" + mOptions.ride + "\"";
            return false;
        }
        RideSession::requestedLevel = level;
        RideSession::requestedAutoStart = true;
        if (mOptions.scene.empty()) mOptions.scene = "Airport_1";
    }
    std::string first = mOptions.scene;
    if (first.empty()) {
        const std::string *n = mEngine->scenes().NameAtBuildIndex(0);
        if (!n) {
            outError = "the scene list is empty";
            return false;
        }
        first = *n;
    }
    std::string err;
    if (!mEngine->scenes().LoadNow(first, &err)) {
        outError = "cannot load scene \"" + first + "\": " + err;
        return false;
    }
    if (!mOptions.ride.empty()) return SetUpRide(outError);
    return true;
}

bool Runtime::SetUpRide(std::string &outError) {
    auto *session = eng::FindObjectOfType<RideSession>();
    if (!session) {
        outError = "scene \"" + mOptions.scene + "\" is not a ride scene";
        return false;
    }
    if (session->level != RideSession::requestedLevel) {
        outError = "there is no level " + mOptions.ride + " (levels 1 to " + std::to_string(session->levelCount()) + ")";
        return false;
    }
    // Added after the level is built, so these run after the bike in every physics step.
    eng::GameObject *runner = eng::GameObject::Create("RideRunner");
    runner->AddComponent<RideWatch>();
    if (mOptions.autopilot) runner->AddComponent<Autopilot>();
    if (!mOptions.replay.empty()) {
        std::ifstream f(mOptions.replay, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        if (!f) {
            outError = "cannot read " + mOptions.replay;
            return false;
        }
        std::string err;
        auto tape = RideTape::FromJson(ss.str(), err);
        if (!tape) {
            outError = mOptions.replay + ": " + err;
            return false;
        }
        if (tape->level != session->level) {
            outError = mOptions.replay + " is a ride of level " + std::to_string(tape->level);
            return false;
        }
        runner->AddComponent<RideReplay>()->tape = std::move(*tape);
    }
    if (!mOptions.record.empty()) runner->AddComponent<RideRecorder>()->tape.level = session->level;
    return true;
}

int Runtime::RunRide() {
    auto *watch = eng::FindObjectOfType<RideWatch>();
    auto *session = eng::FindObjectOfType<RideSession>();
    const int budget = mOptions.frames >= 0 ? mOptions.frames : 60 * 60 * 5;  // five minutes of ride
    int frames = 0;
    // A finished ride runs on for two seconds (the bike rolls out), a failed one ends at once.
    int tail = -1;
    while (frames < budget && tail != 0) {
        mEngine->RunFrame(mEngine->config().headlessFrameTime);
        ++frames;
        if (tail > 0) --tail;
        if (tail < 0 && (watch->finished || watch->gameOver)) tail = watch->finished ? 120 : 0;
    }
    int level = session ? session->level : 0;
    if (watch->finished)
        std::printf("level %d: finished in %.2f s, respawns %d\n", level, watch->raceTime(), watch->respawns);
    else if (watch->gameOver)
        std::printf("level %d: game over after %d respawns\n", level, watch->respawns);
    else
        std::printf("level %d: not finished after %.0f s, respawns %d\n", level, budget / 60.0, watch->respawns);
    if (auto *replay = eng::FindObjectOfType<RideReplay>()) {
        if (replay->firstMismatch >= 0)
            std::printf("replay: differs from the record at physics step %ld\n", replay->firstMismatch);
        else
            std::printf("replay: identical to the record over %zu physics steps\n", replay->step);
    }
    if (auto *rec = eng::FindObjectOfType<RideRecorder>()) {
        std::ofstream f(mOptions.record, std::ios::binary);
        f << rec->tape.ToJson();
        if (!f) std::fprintf(stderr, "throttle: cannot write %s\n", mOptions.record.c_str());
        else std::printf("record: %zu physics steps written to %s\n", rec->tape.steps(), mOptions.record.c_str());
    }
    bool replayOk = true;
    if (auto *replay = eng::FindObjectOfType<RideReplay>()) replayOk = replay->firstMismatch < 0;
    return watch->finished && replayOk ? 0 : 1;
}

int Runtime::Run() {
    if (!mOptions.ride.empty()) return RunRide();
    int frames = mOptions.frames;
    if (frames < 0) {
        frames = 600;
        eng::Log::Info("headless run: {} frames (use --frames N to choose)", frames);
    }
    mEngine->RunFrames(frames);
    eng::Log::Info("ran {} frames headless, scene \"{}\"", eng::Time::frameCount(), mEngine->scenes().GetActiveScene().name);
    return 0;
}

} // namespace app
