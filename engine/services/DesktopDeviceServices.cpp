/*
 * Turns device requests into desktop actions: links become child processes, shared text goes to a
 * clipboard callback, and screen settings are stored in mScreen and passed on through Notify. An
 * address reaches DoOpenURL only after the base class has accepted it, and then goes to the
 * configured starter. Started children are kept in one process-wide list, shared by all instances,
 * which is swept at each new start and on destruction. Screen sizes come from the engine while one
 * is current, otherwise from the last request.
 */
#include "engine/services/DesktopDeviceServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "engine/services/UrlPolicy.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char **environ;

namespace eng {

namespace {

/// Children started by SpawnDetached that have not been reaped yet.
std::vector<pid_t> &Children() {
    static std::vector<pid_t> sChildren;
    return sChildren;
}

void ReapFinishedChildren() {
    auto &kids = Children();
    // With WNOHANG, waitpid returns 0 for a child that is still running, so its entry stays for a
    // later sweep. ECHILD means there is no such child left to wait for; without that case the
    // entry would never leave the list.
    std::erase_if(kids, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

} // namespace

DesktopDeviceServices::DesktopDeviceServices() : DesktopDeviceServices(Config{}) {}

DesktopDeviceServices::DesktopDeviceServices(Config inConfig) : mConfig(std::move(inConfig)) {
    // Filling in the default here lets DoOpenURL call spawn unchecked; calling an empty
    // std::function would throw.
    if (!mConfig.spawn) mConfig.spawn = &DesktopDeviceServices::SpawnDetached;
}

DesktopDeviceServices::~DesktopDeviceServices() { ReapFinishedChildren(); }

bool DesktopDeviceServices::SpawnDetached(const std::vector<std::string> &inArgv) {
    if (inArgv.empty() || inArgv[0].empty()) return false;
    ReapFinishedChildren();
    std::vector<char *> argv;
    // One extra slot holds the null pointer that must end the argument array: an opener and an
    // address make three entries. The pointers borrow the strings in inArgv, which outlive the
    // spawn call.
    argv.reserve(inArgv.size() + 1);
    for (const std::string &a : inArgv) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener must never read the game's input.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    // The spawn call returns its error number instead of setting errno, so rc is what strerror
    // needs. Success means only that the child was started; its later exit status is discarded
    // when it is reaped.
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Error("Could not start '{}': {}", inArgv[0], std::strerror(rc));
        return false;
    }
    Children().push_back(pid);
    return true;
}

bool DesktopDeviceServices::DoOpenURL(const std::string &inUrl) {
    bool ok = mConfig.spawn({mConfig.opener, inUrl});
    if (!ok) Log::Error("Could not open the link '{}' with {}", PrintableUrl(inUrl), mConfig.opener);
    return ok;
}

ShareOutcome DesktopDeviceServices::Share(std::string_view inHandline, std::string_view inSubject, std::string_view inText) {
    // Only the text goes on the clipboard: it is what a player pastes into a message (the headline
    // and subject are the share sheet's title and a mail's subject line).
    (void)inHandline;
    (void)inSubject;
    if (!mConfig.clipboard) {
        Log::Warning("Nothing to share with: this desktop has no clipboard (no window)");
        return ShareOutcome::Failed;
    }
    if (!mConfig.clipboard(std::string(inText))) {
        Log::Error("Could not put the share text on the clipboard");
        return ShareOutcome::Failed;
    }
    Log::Info("Share text copied to the clipboard");
    return ShareOutcome::CopiedToClipboard;
}

void DesktopDeviceServices::Vibrate(int inMilliseconds) { Log::Debug("vibrate {} ms (no vibrator on the desktop)", inMilliseconds); }

void DesktopDeviceServices::Quit() {
    if (Engine *e = Engine::Current())
        e->RequestQuit();
    else
        Log::Warning("Quit requested with no engine running");
}

int DesktopDeviceServices::ScreenWidth() const {
    if (Engine::Current()) return Screen::width();
    // Without an engine this is the last width passed to SetResolution, or 0 if there was none.
    return mScreen.width;
}

int DesktopDeviceServices::ScreenHeight() const {
    if (Engine::Current()) return Screen::height();
    return mScreen.height;
}

std::vector<Resolution> DesktopDeviceServices::SupportedResolutions() const {
    if (!mConfig.resolutions.empty()) return mConfig.resolutions;
    // The single entry takes its size from the getters above and a fixed rate of 60. After
    // SetResolution(800, 600, false) with no engine current, it is 800 x 600 at 60.
    return {{ScreenWidth(), ScreenHeight(), 60}};
}

void DesktopDeviceServices::SetOrientation(ScreenOrientation inOrientation) {
    mScreen.orientation = inOrientation;
    Notify();
}

void DesktopDeviceServices::SetResolution(int inWidth, int inHeight, bool inFullScreen) {
    mScreen.width = inWidth;
    mScreen.height = inHeight;
    mScreen.fullScreen = inFullScreen;
    Log::Info("screen resolution requested: {} x {}{}", inWidth, inHeight, inFullScreen ? ", full screen" : "");
    Notify();
}

void DesktopDeviceServices::SetTargetFrameRate(int inFramesPerSecond) {
    mScreen.targetFrameRate = inFramesPerSecond;
    Notify();
}

void DesktopDeviceServices::SetNeverSleep(bool inNeverSleep) {
    mScreen.neverSleep = inNeverSleep;
    Notify();
}

void DesktopDeviceServices::Notify() {
    // Each setter writes mScreen before calling this, so the callback sees the new value together
    // with all earlier ones. With no callback connected, the state is still kept for the getters.
    if (onScreenRequest) onScreenRequest(mScreen);
}

std::string DesktopDeviceServices::ProductName() const {
    return mConfig.productName.empty() ? Settings::Publisher().productName : mConfig.productName;
}

std::string DesktopDeviceServices::PackageId() const {
    return mConfig.packageId.empty() ? Settings::Publisher().applicationId : mConfig.packageId;
}

} // namespace eng
