#include "Runtime.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveFolder.h"
#include "engine/ui/UiSystem.h"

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
    mEngine->input().SetScreenSize(mOptions.width, mOptions.height);

    if (!mEngine->scenes().LoadBuildOrder()) {
        outError = "cannot read the scene list (" + eng::Content::Root() + "/build_order.json)";
        return false;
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
    return true;
}

void Runtime::Run() {
    int frames = mOptions.frames;
    if (frames < 0) {
        frames = 600;
        eng::Log::Info("headless run: {} frames (use --frames N to choose)", frames);
    }
    mEngine->RunFrames(frames);
    eng::Log::Info("ran {} frames headless, scene \"{}\"", eng::Time::frameCount(), mEngine->scenes().GetActiveScene().name);
}

} // namespace app
