/*
 * Builds an engine with storage, physics, UI and audio systems, gives its input a fixed 1280 by
 * 720 screen, and on destruction takes the engine down before it clears the shared notices.
 */
#include "FuzzSupport.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/StorageSystem.h"
#include "engine/ui/UiSystem.h"

namespace fuzz {

void QuietEngineLogs() { eng::Log::SetConsoleEnabled(false); }

HeadlessGame::HeadlessGame() {
    mEngine = std::make_unique<eng::Engine>();
    mEngine->AddSystem(std::make_unique<eng::StorageSystem>(eng::KeyValueStore::OpenInMemory()));
    mEngine->AddSystem(std::make_unique<eng::PhysicsSystem>());
    mEngine->AddSystem(std::make_unique<eng::UiSystem>());
    mEngine->AddSystem(std::make_unique<eng::AudioSystem>(std::make_unique<eng::NullAudioDevice>()));
    mEngine->input().SetScreenSize(1280, 720);
}

HeadlessGame::~HeadlessGame() {
    // Reset by hand because a member is destroyed only after this body: notices posted during the
    // engine's shutdown would otherwise outlive the reset below.
    mEngine.reset();
    eng::Notices::Reset();
}

} // namespace fuzz
