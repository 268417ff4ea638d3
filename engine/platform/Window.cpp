/*
 * Owns the SDL window, its GL context, the game controllers and the accelerometer, and turns SDL's
 * event queue into PlatformEvents. Create loads SDL, starts the subsystems and tries GL profiles
 * and sample counts until a context exists; a headless window stops before that and reports the
 * requested size. Everything acquired is stored in Impl, whose destructor releases it, so an early
 * return from Create cleans up too. PollEvents relies on the sizes cached in Impl, which are
 * refreshed after creation, resizes and full screen changes.
 */
#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/platform/Tilt.h"
#include "engine/platform/sdl/SdlEvents.h"

#include <SDL.h>

#include "engine/platform/sdl/SdlCalls.h"

#include <unordered_map>

namespace eng {

// Holds every SDL resource of one window. A null pointer or zero mask means not acquired, and the
// destructor skips it, so a partly built Impl can be destroyed even when SDL was never loaded.
struct Window::Impl {
    WindowDesc desc;
    Uint32 subsystems = 0;
    SDL_Window *window = nullptr;
    SDL_GLContext context = nullptr;
    GlProfile profile = GlProfile::None;
    std::string glVersion;
    int msaaSamples = 0;
    bool vsync = false;
    bool fullscreen = false;
    // Window and drawable sizes handed to ConvertEvent. They differ on high-DPI displays, for
    // example a 1280x720 window with 2560x1440 pixels, so they must be current before an event is
    // converted.
    sdl::EventContext eventContext;
    std::unordered_map<SDL_JoystickID, SDL_GameController *> controllers;
    /// The device's accelerometer (phones and tablets), or none.
    SDL_Sensor *accelerometer = nullptr;
    // Kept apart from subsystems because sensors start separately and may fail without failing the
    // window.
    Uint32 sensorSubsystem = 0;

    // Releases in reverse dependency order: devices before the subsystems that serve them, the
    // context before its window, and the main subsystems last.
    ~Impl() {
        for (auto &[id, pad] : controllers) SDL_GameControllerClose(pad);
        controllers.clear();
        if (accelerometer) SDL_SensorClose(accelerometer);
        if (sensorSubsystem) SDL_QuitSubSystem(sensorSubsystem);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (subsystems) SDL_QuitSubSystem(subsystems);
    }

    /// The first accelerometer the device has, for the tilt controls (desktops usually have none).
    void OpenAccelerometer() {
        // A device without sensor support simply leaves accelerometer null, and no Tilt events are
        // produced.
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
        sensorSubsystem = SDL_INIT_SENSOR;
        // Stops at the first sensor that opens; if opening one fails, the pointer stays null and
        // the search goes on.
        for (int i = 0; i < SDL_NumSensors() && !accelerometer; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer = SDL_SensorOpen(i);
        if (accelerometer) Log::Info("Window: accelerometer \"{}\" for the tilt controls", SDL_SensorGetName(accelerometer));
    }

    /// How the picture sits on the device now.
    static DisplayTurn Turn() {
        // Asks about display 0 on each call, so turning the device over between readings is
        // followed. An unknown orientation counts as Landscape.
        switch (SDL_GetDisplayOrientation(0)) {
        case SDL_ORIENTATION_PORTRAIT: return DisplayTurn::Portrait;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED: return DisplayTurn::PortraitFlipped;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return DisplayTurn::LandscapeFlipped;
        default: return DisplayTurn::Landscape;  // the game is held sideways
        }
    }

    // Without a window both pairs take the requested size, which makes the window-to-pixel scale
    // 1.
    void RefreshSizes() {
        if (!window) {
            eventContext.windowWidth = eventContext.pixelWidth = desc.width;
            eventContext.windowHeight = eventContext.pixelHeight = desc.height;
            return;
        }
        SDL_GetWindowSize(window, &eventContext.windowWidth, &eventContext.windowHeight);
        SDL_GL_GetDrawableSize(window, &eventContext.pixelWidth, &eventContext.pixelHeight);
    }
};

namespace {

bool Fail(std::string *outError, std::string inMessage) {
    // Logs first, since the message is moved into outError afterwards. outError may be null.
    Log::Error("Window: {}", inMessage);
    if (outError) *outError = std::move(inMessage);
    return false;
}

// Must run before SDL_CreateWindow, because SDL picks the window's pixel format from these
// attributes. The reset keeps values of a failed attempt from leaking into the next one.
void SetContextAttributes(GlProfile inProfile, int inSamples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        inProfile == GlProfile::Es30 ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, inProfile == GlProfile::Es30 ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, inSamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, inSamples > 0 ? inSamples : 0);
}

const char *ProfileName(GlProfile inProfile) {
    switch (inProfile) {
    case GlProfile::Es30: return "OpenGL ES 3.0";
    case GlProfile::Core33: return "OpenGL 3.3 core";
    default: return "none";
    }
}

} // namespace

Window::Window(std::unique_ptr<Impl> inImpl) : mImpl(std::move(inImpl)) {}
// Defined here, where Impl is complete, as the unique_ptr needs its destructor.
Window::~Window() = default;

// Returns null on failure, with the reason logged and copied to outError when given. Missing
// controllers, sensors, multisampling or vsync do not fail the call; a bad size, SDL failing to
// load or start, or no GL context does.
std::unique_ptr<Window> Window::Create(const WindowDesc &inDesc, std::string *outError) {
    auto impl = std::make_unique<Impl>();
    impl->desc = inDesc;
    if (inDesc.width <= 0 || inDesc.height <= 0) {
        Fail(outError, "window size must be positive");
        return nullptr;
    }

    // SDL is loaded with the first window, so runs without one never map it (SdlLibrary.h).
    std::string why;
    if (!sdl::Load(&why)) {
        Fail(outError, why);
        return nullptr;
    }
    Uint32 wanted = SDL_INIT_EVENTS;
    if (!inDesc.headless) wanted |= SDL_INIT_VIDEO;
    if (inDesc.controllers && !inDesc.headless) wanted |= SDL_INIT_GAMECONTROLLER;
    // The phone is held sideways; desktop ignores this.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // Back is a key for the game, not "leave the app".
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(wanted) != 0) {
        // Controllers are optional: retry without them before giving up.
        if ((wanted & SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(wanted & ~SDL_INIT_GAMECONTROLLER) == 0) {
            Log::Warning("Window: game controllers unavailable: {}", SDL_GetError());
            wanted &= ~SDL_INIT_GAMECONTROLLER;
        } else {
            Fail(outError, std::string("SDL init failed: ") + SDL_GetError());
            return nullptr;
        }
    }
    // Recorded only after init succeeds, so the destructor quits just what was started. After the
    // retry the controller bit is absent, and PollEvents checks it before opening a pad.
    impl->subsystems = wanted;

    if (inDesc.headless) {
        // The event subsystem is running, so PollEvents still works, but there is no window,
        // context or accelerometer.
        impl->RefreshSizes();
        return std::unique_ptr<Window>(new Window(std::move(impl)));
    }
    impl->OpenAccelerometer();

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (inDesc.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (inDesc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // ES 3.0 is tried before 3.3 core unless the request names one; count limits how many entries
    // are used.
    GlProfile order[2] = {GlProfile::Es30, GlProfile::Core33};
    int count = 2;
    if (inDesc.gl == GlRequest::EsOnly) count = 1;
    if (inDesc.gl == GlRequest::CoreOnly) {
        order[0] = GlProfile::Core33;
        count = 1;
    }

    std::string reasons;
    // Asking for 4 samples gives the attempts ES with 4, ES with 0, core with 4, core with 0. A
    // request of 0 or less tries each profile once without multisampling.
    int sampleChoices[2] = {inDesc.msaaSamples, 0};
    int sampleCount = inDesc.msaaSamples > 0 ? 2 : 1;
    if (inDesc.msaaSamples <= 0) sampleChoices[0] = 0;
    for (int i = 0; i < count && !impl->context; ++i) {
        // Multisampling first; some drivers refuse the config outright, so retry without.
        for (int s = 0; s < sampleCount && !impl->context; ++s) {
            SetContextAttributes(order[i], sampleChoices[s]);
            // Each attempt needs a new window, since the attributes are fixed when it is created.
            SDL_Window *w = SDL_CreateWindow(inDesc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             inDesc.width, inDesc.height, flags);
            if (!w) {
                reasons += std::string(ProfileName(order[i])) + " window: " + SDL_GetError() + "; ";
                continue;
            }
            SDL_GLContext c = SDL_GL_CreateContext(w);
            if (!c) {
                // Every failure is collected, so the final error lists all attempts and not just
                // the last.
                reasons += std::string(ProfileName(order[i])) + " context: " + SDL_GetError() + "; ";
                SDL_DestroyWindow(w);
                continue;
            }
            impl->window = w;
            impl->context = c;
            impl->profile = order[i];
            // Reads back what the driver granted, which may differ from the number requested.
            SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &impl->msaaSamples);
        }
    }
    if (!impl->context) {
        Fail(outError, "no GL context could be created: " + reasons);
        return nullptr;
    }

    using GetString = const unsigned char *(*)(unsigned);
    // The new context is current on this thread, so GL functions can be looked up and called here.
    // The "?" covers a null string from the driver.
    if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
        const unsigned char *version = getString(0x1F02); // GL_VERSION
        const unsigned char *renderer = getString(0x1F01); // GL_RENDERER
        impl->glVersion = std::string(version ? reinterpret_cast<const char *>(version) : "?") + " | " +
                          (renderer ? reinterpret_cast<const char *>(renderer) : "?");
    }
    impl->fullscreen = inDesc.fullscreen;
    impl->RefreshSizes();
    auto window = std::unique_ptr<Window>(new Window(std::move(impl)));
    // Needs the context, so it comes after creation. A refusal is only logged, and Vsync() then
    // reports false.
    window->SetVsync(inDesc.vsync);
    Log::Info("Window: {}x{} px, {} ({}), msaa {}", window->DrawableSize().width, window->DrawableSize().height,
              ProfileName(window->Profile()), window->GlVersion(), window->MsaaSamples());
    return window;
}

bool Window::IsHeadless() const { return mImpl->window == nullptr; }
GlProfile Window::Profile() const { return mImpl->profile; }
const std::string &Window::GlVersion() const { return mImpl->glVersion; }
int Window::MsaaSamples() const { return mImpl->msaaSamples; }

void *Window::GetGlProcAddress(const char *inName) {
    // Some platforms resolve GL functions per context, so a lookup without a current one gives
    // null.
    if (!sdl::Load() || !SDL_GL_GetCurrentContext()) return nullptr;
    return SDL_GL_GetProcAddress(inName);
}

// Asks SDL each time instead of using the cached sizes, so it is right even between a resize and
// the next PollEvents.
PixelSize Window::DrawableSize() const {
    if (!mImpl->window) return {mImpl->desc.width, mImpl->desc.height};
    PixelSize s;
    SDL_GL_GetDrawableSize(mImpl->window, &s.width, &s.height);
    return s;
}

PixelSize Window::Size() const {
    if (!mImpl->window) return {mImpl->desc.width, mImpl->desc.height};
    PixelSize s;
    SDL_GetWindowSize(mImpl->window, &s.width, &s.height);
    return s;
}

// The stored state changes only when the driver accepts, so Vsync() reports the last setting that
// took effect. Returns false without a context.
bool Window::SetVsync(bool inOn) {
    if (!mImpl->context) return false;
    if (SDL_GL_SetSwapInterval(inOn ? 1 : 0) != 0) {
        // Adaptive vsync is not everywhere either; plain on/off is what we ask for.
        Log::Warning("Window: vsync {} refused: {}", inOn ? "on" : "off", SDL_GetError());
        return false;
    }
    mImpl->vsync = inOn;
    return true;
}

bool Window::Vsync() const { return mImpl->vsync; }

bool Window::SetFullscreen(bool inOn) {
    if (!mImpl->window) return false;
    if (SDL_SetWindowFullscreen(mImpl->window, inOn ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Window: full screen change refused: {}", SDL_GetError());
        return false;
    }
    mImpl->fullscreen = inOn;
    // Refreshed at once, so events polled next are converted with the new sizes.
    mImpl->RefreshSizes();
    return true;
}

bool Window::IsFullscreen() const { return mImpl->fullscreen; }

void Window::SetTitle(std::string_view inTitle) {
    // A string_view need not end in a zero byte, so it is copied into a string for SDL.
    if (mImpl->window) SDL_SetWindowTitle(mImpl->window, std::string(inTitle).c_str());
}

bool Window::SetClipboardText(const std::string &inText) {
    if (!mImpl->window) return false;
    return SDL_SetClipboardText(inText.c_str()) == 0;
}

std::string Window::ClipboardText() const {
    if (!mImpl->window || !SDL_HasClipboardText()) return {};
    char *text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL allocated the text, so it has to be freed by SDL_free after the copy.
    SDL_free(text);
    return out;
}

void Window::Swap() {
    if (mImpl->window) SDL_GL_SwapWindow(mImpl->window);
}

// Empties SDL's queue and appends to ioEvents without clearing it. Events that ConvertEvent
// rejects are skipped.
void Window::PollEvents(std::vector<PlatformEvent> &ioEvents) {
    SDL_Event ev;
    // Accelerometers report far more often than frames come: the last reading of the pump is the tilt.
    bool tilted = false;
    float tilt = 0.0f;
    while (SDL_PollEvent(&ev)) {
        // Comes before the conversion, so this event and those after it use the new sizes.
        if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) mImpl->RefreshSizes();
        if (ev.type == SDL_SENSORUPDATE) {
            if (mImpl->accelerometer && ev.sensor.which == SDL_SensorGetInstanceID(mImpl->accelerometer)) {
                // Uses the default dead zone of 3 degrees and full tilt at 25: a turn of 14
                // degrees clockwise gives (14 - 3) / (25 - 3) = 0.5.
                tilt = SteeringTilt(ev.sensor.data[0], ev.sensor.data[1], ev.sensor.data[2], Impl::Turn());
                tilted = true;
            }
            continue;
        }
        PlatformEvent out;
        if (!sdl::ConvertEvent(ev, mImpl->eventContext, out)) continue;
        if (out.type == PlatformEventType::ControllerAdded) {
            if (!(mImpl->subsystems & SDL_INIT_GAMECONTROLLER)) continue;
            // For an added controller, which is a device index; for a removed one it is the
            // instance id. The map is therefore keyed by the instance id read from the opened pad.
            SDL_GameController *pad = SDL_GameControllerOpen(ev.cdevice.which);
            if (!pad) {
                Log::Warning("Window: controller {} could not be opened: {}", ev.cdevice.which, SDL_GetError());
                continue;
            }
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // SDL reports devices present at start-up as added too; keep one handle each.
            if (!mImpl->controllers.emplace(id, pad).second) {
                // SDL counts opens of the same device, so this drops the extra reference and
                // leaves the stored handle open.
                SDL_GameControllerClose(pad);
                continue;
            }
            out.controllerId = id;
            Log::Info("Window: controller {} ({}) connected", id, SDL_GameControllerName(pad));
        } else if (out.type == PlatformEventType::ControllerRemoved) {
            auto it = mImpl->controllers.find(ev.cdevice.which);
            // A pad that was never opened here was never announced, so its removal is not passed
            // on.
            if (it == mImpl->controllers.end()) continue;
            SDL_GameControllerClose(it->second);
            mImpl->controllers.erase(it);
        }
        ioEvents.push_back(out);
    }
    // Added after the other events of this pump. Without a new reading no Tilt event is sent, so
    // the receiver hears nothing rather than a false 0.
    if (tilted) {
        PlatformEvent t;
        t.type = PlatformEventType::Tilt;
        t.value = tilt;
        ioEvents.push_back(t);
    }
}

} // namespace eng
