#include "Runtime.h"
#include "ShotFiles.h"

#include "game/RegisterGame.h"
#include "game/dev/Autopilot.h"
#include "game/dev/PersonKeys.h"
#include "game/dev/RideLog.h"
#include "game/dev/RideRecord.h"
#include "game/framework/KestHelper.h"
#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/front_end/IngameGui.h"
#include "game/front_end/game_starter.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderDevice.h"
#include "engine/services/DesktopDeviceServices.h"
#include "engine/services/RecordingDeviceServices.h"
#include "engine/services/TestStorePurchaseService.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/StorageSystem.h"
#include "engine/storage/SaveFolder.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace app {

namespace {
/// The seed of the game's chance in rides started from the command line.
constexpr uint32_t kRideSeed = 20261226;
} // namespace

Runtime::Runtime(const Options &inOptions) : mOptions(inOptions), mStarted(std::chrono::steady_clock::now()) {}

void Runtime::NoteFirstFrame() {
    if (mFirstFrameNoted) return;
    mFirstFrameNoted = true;
    // Start-up cost as a player feels it (bench/startup.sh reads this line).
    eng::Log::Info("first frame after {:.1f} ms (scene \"{}\")",
                   std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mStarted).count(),
                   mEngine->scenes().GetActiveScene().name);
}

Runtime::~Runtime() {
    mEngine.reset();
    if (mDeviceServices) eng::DeviceServices::SetCurrent(nullptr);
    if (mStore) eng::PurchaseService::SetCurrent(nullptr);
    mStore.reset();
    mWindow.reset();
}

bool Runtime::OpenWindow(std::string &outError) {
    eng::WindowDesc wd;
    wd.width = mOptions.width;
    wd.height = mOptions.height;
    wd.fullscreen = mOptions.fullscreen;
    wd.title = "Throttle";
    wd.vsync = true;
    std::string err;
    mWindow = eng::Window::Create(wd, &err);
    if (!mWindow) {
        outError = "cannot open the window: " + err + " (--headless runs without one)";
        return false;
    }
    const eng::PixelSize px = mWindow->DrawableSize();
    auto device = eng::CreateGlRenderDevice(
        {eng::Window::GetGlProcAddress, mWindow->Profile() == eng::GlProfile::Es30, px.width, px.height}, &err);
    if (!device) {
        outError = "cannot start the renderer: " + err;
        return false;
    }
    // The real device services: links open in the browser, quit stops the loop.
    eng::DesktopDeviceServices::Config services;
    // The testing mode only where a development build was asked for it (--dev).
    services.developmentBuild = mOptions.dev;
    eng::Window *clipboardOwner = mWindow.get();
    services.clipboard = [clipboardOwner](const std::string &inText) { return clipboardOwner->SetClipboardText(inText); };
    mDeviceServices = std::make_unique<eng::DesktopDeviceServices>(std::move(services));
    eng::DeviceServices::SetCurrent(mDeviceServices.get());
    // The desktop's store: its own confirmation sheet, nothing charged.
    mStore = std::make_unique<eng::TestStorePurchaseService>();
    eng::PurchaseService::SetCurrent(mStore.get());
    eng::Log::Info("window {}x{} ({}), {}", px.width, px.height, mWindow->IsFullscreen() ? "full screen" : "windowed",
                   mWindow->GlVersion());
    eng::RenderDevice *raw = device.get();
    // The event pump first: every other system sees this frame's input.
    auto *platform = mEngine->AddSystem(std::make_unique<eng::PlatformSystem>(mWindow.get(), mEngine->input()));
    platform->onResize = [raw](int w, int h) { raw->SetFramebufferSize(w, h); };
    // Sound holds while the game is in the background (the audio system is added after this one).
    platform->onFocus = [](bool focused) {
        if (eng::AudioSystem *a = eng::AudioSystem::Current()) a->SetFocused(focused);
    };
    auto render = std::make_unique<eng::RenderSystem>(std::move(device));
    eng::Window *window = mWindow.get();
    render->present = [window] { window->Swap(); };
    mRender = render.get();
    mPendingRender = std::move(render);
    mEngine->input().SetScreenSize(px.width, px.height);
    return true;
}

bool Runtime::Boot(std::string &outError) {
    if (!mOptions.contentDir.empty()) eng::Content::SetRoot(mOptions.contentDir);
    RegisterGame();  // the game's models, sounds and statics, before any scene names them
    eng::EngineConfig config;
    // A windowed game keeps drawing while a scene file is read; fixed-time runs stay deterministic.
    config.waitForSceneReads = mOptions.headless || mOptions.ride > 0 || (!mOptions.screenshot.empty() && mOptions.frames >= 0);
    config.keepSceneDocuments = mOptions.headless;
    mEngine = std::make_unique<eng::Engine>(config);
    if (!mOptions.headless && !OpenWindow(outError)) {
        mBootFailure = kExitNotFinished;
        return false;
    }
    mBootFailure = kExitUsage;
    if (mOptions.headless && mOptions.dev) {
        // A headless run records what it would ask of the device; in the testing mode it says so.
        auto services = std::make_unique<eng::RecordingDeviceServices>();
        services->platform = eng::RuntimePlatform::Desktop;
        services->developmentBuild = true;
        mDeviceServices = std::move(services);
        eng::DeviceServices::SetCurrent(mDeviceServices.get());
    }
    // A ride of the autopilot, a replay or a key script starts from a fresh save kept in memory unless
    // --save-dir names one: checking the levels must not put the autopilot's best scores, coins and
    // unlocked levels into the player's own progress (and a fresh save rides the same way everywhere).
    if (mOptions.MachineRide() && mOptions.saveDir.empty()) {
        eng::Log::Info("save: this ride starts from a fresh save kept in memory (--save-dir DIR keeps one)");
        mEngine->AddSystem(std::make_unique<eng::StorageSystem>(eng::KeyValueStore::OpenInMemory()));
    } else {
        std::filesystem::path folder = eng::SaveFolder(mOptions.saveDir);
        mEngine->AddSystem(std::make_unique<eng::StorageSystem>(eng::KeyValueStore::Open(eng::SaveStorePath(folder))));
    }
    if (mRender) {
        // Edge smoothing: this run's --aa, else the player's setting, else chosen by the GPU.
        const std::string saved = Prefs::GetString(Keys::graphics_antialiasing);
        std::optional<eng::AntiAliasing> aa = eng::ParseAntiAliasing(mOptions.aa.empty() ? saved : mOptions.aa);
        if (!aa && !saved.empty() && mOptions.aa.empty())
            eng::Log::Warning("setting graphics_antialiasing \"{}\" is not auto, msaa4, fxaa or off; auto is used", saved);
        mRender->device().SetAntiAliasing(aa.value_or(eng::AntiAliasing::Auto));
    }
    mEngine->AddSystem(std::make_unique<eng::PhysicsSystem>());
    mEngine->AddSystem(std::make_unique<eng::UiSystem>());
    // Each sound is synthesized once per machine and read from the user's cache after that. Headless
    // runs simulate sound on the null device, so every behaviour runs as it would with sound; that
    // device only times clips, so nothing is synthesized for it.
    eng::AudioLibrary::Shared().SetCacheFolder(eng::UserCacheFolder().empty() ? std::filesystem::path()
                                                                              : eng::UserCacheFolder() / "sounds");
    mEngine->AddSystem(std::make_unique<eng::AudioSystem>(eng::CreateAudioDevice(!mOptions.headless)));
    // Drawing comes after every other system's frame work.
    if (mPendingRender) mEngine->AddSystem(std::move(mPendingRender));
    if (!mWindow) mEngine->input().SetScreenSize(mOptions.width, mOptions.height);

    std::string err;
    if (!mEngine->scenes().LoadBuildOrder()) {
        outError = "cannot read the scene list (" + eng::Content::Root() + "/build_order.json)";
        return false;
    }
    if (!mOptions.screenshot.empty() && !eng::CanWriteFileAt(mOptions.screenshot, &err)) {
        outError = "--screenshot " + mOptions.screenshot + ": " + err;
        return false;
    }
    if (!mOptions.record.empty() && !eng::CanWriteFileAt(mOptions.record, &err)) {
        outError = "--record " + mOptions.record + ": " + err;
        return false;
    }
    if (mOptions.ride > 0) {
        game_data::Instance()->level_no = mOptions.ride;
        game_starter::requestedExactLevel = true;
        if (mOptions.scene.empty()) mOptions.scene = "Airport_1";
        // The same command rides the same ride and draws the same pictures: the game's chance (the
        // world's bend starts at a random phase, among others) is drawn from a fixed seed.
        KestHelper::Seed(kRideSeed);
    }
    // Ride events as log lines, for every ride of the run (people and scripts read them).
    eng::GameObject *log = eng::GameObject::Create("RideLog");
    log->AddComponent<RideLog>();
    eng::DontDestroyOnLoad(log);

    std::string first = mOptions.scene;
    if (first.empty()) {
        const std::string *n = mEngine->scenes().NameAtBuildIndex(0);
        if (!n) {
            outError = "the scene list is empty";
            return false;
        }
        first = *n;
    }
    if (!mOptions.keys.empty()) {
        // A ride with a person's keys comes to the level from a window's frames, as from the menus.
        mKeys = mEngine->AddSystem(std::make_unique<PersonKeys>(mEngine->input(), (uint32_t)mOptions.frameSeed));
        mKeys->LeadIn(*mEngine);
    }
    if (!mEngine->scenes().LoadNow(first, &err)) {
        outError = "cannot load scene \"" + first + "\": " + err;
        return false;
    }
    if (mOptions.ride > 0) return SetUpRide(outError);
    return true;
}

bool Runtime::SetUpRide(std::string &outError) {
    auto *starter = eng::FindObjectOfType<game_starter>();
    if (!starter) {
        outError = "scene \"" + mOptions.scene + "\" is not a ride scene";
        return false;
    }
    if (starter->levelBuilt != mOptions.ride) {
        outError = "there is no level " + std::to_string(mOptions.ride) + " (levels 1 to " + std::to_string(starter->levelCount()) + ")";
        return false;
    }
    if (!starter->levelRoot.Get()) {
        outError = "level " + std::to_string(mOptions.ride) + " could not be built";
        return false;
    }
    // Added after the level is built, so these run after the bike in every physics step.
    eng::GameObject *runner = eng::GameObject::Create("RideRunner");
    runner->AddComponent<RideWatch>();
    if (mOptions.autopilot) runner->AddComponent<Autopilot>();
    if (!mOptions.replay.empty()) {
        std::string err;
        auto tape = RideTape::ReadFile(mOptions.replay, err);
        if (!tape) {
            outError = err;
            return false;
        }
        if (tape->level != starter->levelBuilt) {
            outError = mOptions.replay + " is a ride of level " + std::to_string(tape->level);
            return false;
        }
        runner->AddComponent<RideReplay>()->tape = std::move(*tape);
    }
    if (!mOptions.record.empty()) runner->AddComponent<RideRecorder>()->tape.level = starter->levelBuilt;
    if (!mOptions.keys.empty()) {
        KeyScript script;
        if (mOptions.keys == "autopilot") {
            runner->AddComponent<Autopilot>()->pressKeys = true;
        } else if (mOptions.keys.rfind("throttle:", 0) == 0) {
            auto s = KeyScript::FromThrottleOption(mOptions.keys, outError);
            if (!s) return false;
            script = std::move(*s);
        } else {
            std::ifstream f(mOptions.keys, std::ios::binary);
            if (!f) {
                outError = "cannot read the key script " + mOptions.keys;
                return false;
            }
            // A script of a long ride is a few hundred kilobytes; anything far larger is not one.
            constexpr std::streamsize kMostBytes = 16 << 20;
            std::string text(kMostBytes + 1, '\0');
            f.read(text.data(), kMostBytes + 1);
            text.resize((size_t)f.gcount());
            if ((std::streamsize)text.size() > kMostBytes) {
                outError = mOptions.keys + ": larger than 16 MiB, not a key script";
                return false;
            }
            auto s = KeyScript::Parse(text, mOptions.keys, outError);
            if (!s) return false;
            script = std::move(*s);
        }
        mKeys->Play(std::move(script));
    }
    return true;
}

int Runtime::RunRide() {
    auto *watch = eng::FindObjectOfType<RideWatch>();
    auto *starter = eng::FindObjectOfType<game_starter>();
    const int level = starter ? starter->levelBuilt : 0;
    // The ride starts as a player starts it: a quick tap on the tap-to-play panel (pressed and released
    // within the first frame), so the ride's first physics step falls on the second frame, as ever.
    eng::InputState &input = mEngine->input();
    const eng::Vec2 centre{input.screenWidth() * 0.5f, input.screenHeight() * 0.5f};
    // Five minutes of ride (in frames at the headless frame time; with --keys, in the window's time).
    const double kLongestRide = 300.0;
    const int budget = mOptions.frames >= 0 ? mOptions.frames : mKeys ? 1 << 30 : (int)(60 * kLongestRide);
    int frames = 0;
    double elapsed = 0;
    // After the finish the ride runs on until its result is settled (paid, unlocked, ranked): nothing
    // of the round is left undone, and a level check does not wait on the reveal. A ride that is
    // drawn, recorded or replayed runs on as the player sees it: two seconds after a finish (the bike
    // rolls out, the results reveal), one after a game over (the failed panel).
    const bool showsTail = mRender || !mOptions.record.empty() || !mOptions.replay.empty();
    auto *round = eng::FindObjectOfType<IngameGui>();
    double tail = -1;
    while (frames < budget && tail != 0 && (!mKeys || mOptions.frames >= 0 || elapsed < kLongestRide)) {
        if (frames == 0) {
            input.QueuePointerButton(0, true, centre);
            input.QueuePointerButton(0, false, centre);
        }
        if (mRender && !mOptions.screenshot.empty() && frames == budget - 1) mRender->RequestScreenshot(mOptions.screenshot);
        const double delta = mKeys ? mKeys->NextFrame() : mEngine->config().headlessFrameTime;
        mEngine->RunFrame(delta);
        NoteFirstFrame();
        elapsed += delta;
        ++frames;
        if (tail > 0 && (tail -= delta) < 1e-9) tail = 0;
        if (tail > 0 && !showsTail && round && round->resultSettled) tail = 0;
        if (tail < 0 && (watch->finished || watch->gameOver || watch->stuck)) tail = watch->finished ? 2.0 : watch->gameOver ? 1.0 : 0;
    }
    if (mRender && !mOptions.screenshot.empty() && frames < budget) {
        // The ride ended before the frame budget: the picture is of its last frame.
        mRender->RequestScreenshot(mOptions.screenshot);
        mEngine->RunFrame(0.0);
    }
    // Crashes of a wedged bike (taken off for not moving under throttle) are counted apart as well.
    char wedged[32] = "";
    if (watch->wedged > 0) std::snprintf(wedged, sizeof wedged, " (%d wedged)", watch->wedged);
    if (watch->finished)
        std::printf("level %d: finished in %.2f s, respawns %d%s\n", level, watch->raceTime(), watch->respawns, wedged);
    else if (watch->gameOver)
        std::printf("level %d: game over after %d respawns%s\n", level, watch->respawns, wedged);
    else if (watch->stuck)
        std::printf("level %d: stuck at x = %.1f after %.2f s, respawns %d%s\n", level, watch->stuckAt.x, watch->stuckTime, watch->respawns, wedged);
    else
        std::printf("level %d: not finished after %.0f s, respawns %d%s\n", level, elapsed, watch->respawns, wedged);
    bool replayOk = true;
    if (auto *replay = eng::FindObjectOfType<RideReplay>()) {
        const size_t compared = std::min(replay->step, replay->tape.hashes.size());
        if (replay->firstMismatch >= 0)
            std::printf("replay: differs from the record at physics step %ld\n", replay->firstMismatch);
        else if (compared == 0)
            std::printf("replay: the record holds no state hashes, so nothing was compared (%zu physics steps replayed)\n",
                        replay->step);
        else
            std::printf("replay: identical to the record over %zu physics steps\n", compared);
        replayOk = replay->firstMismatch < 0;
    }
    bool recordOk = true;
    if (auto *rec = eng::FindObjectOfType<RideRecorder>()) {
        // Written whole or not at all: a full disk or a vanished folder leaves any old record as it was.
        std::string err;
        recordOk = eng::WriteFileAtomically(mOptions.record, rec->tape.ToJson(), &err);
        if (!recordOk)
            std::fprintf(stderr, "throttle: record not written: %s\n", err.c_str());
        else
            std::printf("record: %zu physics steps written to %s\n", rec->tape.steps(), mOptions.record.c_str());
    }
    if (mRender && !mOptions.screenshot.empty() && !mRender->ScreenshotSucceeded()) recordOk = false;
    return watch->finished && replayOk && recordOk ? kExitFinished : kExitNotFinished;
}

int Runtime::RunWindowed() {
    using Clock = std::chrono::steady_clock;
    const bool fixed = !mOptions.screenshot.empty() && mOptions.frames >= 0;
    const int budget = mOptions.frames;
    // Without vsync (refused, or an off-screen driver) frames are held to this rate.
    const auto minFrame = std::chrono::microseconds(1000000 / 144);
    auto last = Clock::now();
    int frames = 0;
    while (!mEngine->quitRequested() && (budget < 0 || frames < budget)) {
        const auto now = Clock::now();
        const double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        if (fixed && frames == budget - 1) mRender->RequestScreenshot(mOptions.screenshot);
        mEngine->RunFrame(fixed ? mEngine->config().headlessFrameTime : delta);
        NoteFirstFrame();
        ++frames;
        if (mEngine->input().GetKeyDown(eng::KeyCode::F12)) {
            // Written with the next frame (the one just drawn has been presented already).
            mRender->RequestScreenshot(NextShotPath());
        }
        const auto spent = Clock::now() - now;
        if (!fixed && spent < minFrame) std::this_thread::sleep_for(minFrame - spent);
    }
    if (!mOptions.screenshot.empty() && (!fixed || frames == 0)) {
        // Quit by the player: one more frame of what was on screen, written out.
        mRender->RequestScreenshot(mOptions.screenshot);
        mEngine->RunFrame(0.0);
    }
    eng::Log::Info("ran {} frames, scene \"{}\"", frames, mEngine->scenes().GetActiveScene().name);
    if (!mOptions.screenshot.empty() && !mRender->ScreenshotSucceeded()) return 1;
    return 0;
}

std::string Runtime::NextShotPath() { return NextShotFile(mOptions.shotDir, mShots); }

int Runtime::Run() {
    if (!mWindow && !mOptions.screenshot.empty()) {
        std::fprintf(stderr, "throttle: --screenshot needs the window (drop --headless; SDL_VIDEODRIVER=offscreen draws without a display)\n");
        return kExitUsage;
    }
    if (mOptions.ride > 0) return RunRide();
    if (mWindow) return RunWindowed();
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
