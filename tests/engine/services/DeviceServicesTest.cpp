// Device services: the link policy, how the desktop opener is started (never through a shell), the
// recording implementation tests rely on, and the selection of the current implementation.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/DesktopDeviceServices.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/RecordingDeviceServices.h"
#include "engine/services/UrlPolicy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

using namespace eng;

namespace {

struct UrlCase {
    const char *url;
    UrlVerdict verdict;
};

// Each row of the table below runs as a test of its own, so one wrong verdict doesn't hide the
// others.
class UrlPolicyTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlPolicyTest, OnlyWebAndStoreAddressesPass) {
    EXPECT_EQ(CheckUrl(GetParam().url), GetParam().verdict) << GetParam().url;
}

// The rows also fix the order of the checks: an address with a leading blank is a bad character,
// not an unsupported scheme, so characters are examined first. Shell symbols pass because they are
// printable ASCII, while blanks, control characters and non-ASCII letters don't. The scheme is
// matched without regard to case and as a whole, which is why "httpx" fails.
INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlPolicyTest,
    ::testing::Values(UrlCase{"https://play.google.com/store/apps/details?id=com.a.b", UrlVerdict::Accepted},
                      UrlCase{"http://example.org/", UrlVerdict::Accepted},
                      UrlCase{"market://details?id=com.a.b", UrlVerdict::Accepted},
                      UrlCase{"HTTPS://EXAMPLE.ORG", UrlVerdict::Accepted},
                      UrlCase{"https://x.test/a?b=1&c=$(id)|`id`;true", UrlVerdict::Accepted},
                      UrlCase{"", UrlVerdict::Empty},
                      UrlCase{"https://", UrlVerdict::NothingAfterScheme},
                      UrlCase{"market://", UrlVerdict::NothingAfterScheme},
                      UrlCase{"file:///etc/passwd", UrlVerdict::UnsupportedScheme},
                      UrlCase{"javascript:alert(1)", UrlVerdict::UnsupportedScheme},
                      UrlCase{"intent://scan/#Intent;scheme=zxing;end", UrlVerdict::UnsupportedScheme},
                      UrlCase{"--help", UrlVerdict::UnsupportedScheme},
                      UrlCase{"example.org", UrlVerdict::UnsupportedScheme},
                      UrlCase{"httpx://example.org", UrlVerdict::UnsupportedScheme},
                      UrlCase{" https://example.org", UrlVerdict::BadCharacter},
                      UrlCase{"https://example.org/a b", UrlVerdict::BadCharacter},
                      UrlCase{"https://example.org/\n--x", UrlVerdict::BadCharacter},
                      UrlCase{"https://exämple.org", UrlVerdict::BadCharacter}));

TEST(UrlPolicy, PrintableCopyHidesControlCharactersAndCutsLongOnes) {
    // The newline and the escape byte become one question mark each. The rest of the terminal
    // sequence stays as harmless text, since it does nothing without the escape byte.
    EXPECT_EQ(PrintableUrl("a\nb\x1b[2Jc"), "a?b?[2Jc");
    // 515 characters in total. The test asks only for a shorter result ending in dots, so the
    // exact limit can change without touching it.
    std::string longUrl = "https://x.test/" + std::string(500, 'a');
    std::string printed = PrintableUrl(longUrl);
    EXPECT_LT(printed.size(), longUrl.size());
    EXPECT_EQ(printed.substr(printed.size() - 3), "...");
}

// --- desktop opener ------------------------------------------------------------------------------

class DesktopOpener : public ::testing::Test {
protected:
    std::vector<std::vector<std::string>> spawned;
    bool spawnSucceeds = true;
    // The spawn hook records the argument list in place of starting a process. It reads
    // spawnSucceeds at the time of the call, and it keeps a pointer to the fixture, so the
    // services must not outlive the test.
    DesktopDeviceServices MakeServices() {
        DesktopDeviceServices::Config c;
        c.spawn = [this](const std::vector<std::string> &inArgv) {
            spawned.push_back(inArgv);
            return spawnSucceeds;
        };
        return DesktopDeviceServices(c);
    }
};

TEST_F(DesktopOpener, AnAcceptedAddressIsTheOpenersOnlyArgumentUnchanged) {
    DesktopDeviceServices d = MakeServices();
    // Full of characters a shell would act on. It has to arrive as a single argument, byte for
    // byte, with no quoting or escaping added.
    const std::string tricky = "https://x.test/a?b=1&c=$(touch%20x);`id`|cat";
    EXPECT_TRUE(d.OpenURL(tricky));
    EXPECT_TRUE(d.OpenURL("market://details?id=com.a.b"));
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", tricky}));
    EXPECT_EQ(spawned[1], (std::vector<std::string>{"xdg-open", "market://details?id=com.a.b"}));
}

TEST_F(DesktopOpener, RefusedAddressesNeverReachTheStarterAndAreLogged) {
    DesktopDeviceServices d = MakeServices();
    LogCapture log;
    // One address for each kind of refusal: a local file, a leading dash that the opener could
    // read as an option, a blank, a script and an empty string.
    for (const char *bad : {"file:///etc/passwd", "-oProxyCommand=x", "https://a b", "javascript:x", ""}) {
        // Without clearing, the message from the previous address would satisfy the check for this
        // one.
        log.Clear();
        EXPECT_FALSE(d.OpenURL(bad)) << bad;
        EXPECT_TRUE(log.Contains("Refused to open the link")) << bad;
    }
    EXPECT_TRUE(spawned.empty());
}

TEST_F(DesktopOpener, AStarterFailureIsReportedAsFailure) {
    // The address itself is acceptable, so the failure can only come from the starter; the log
    // must name both the link and the program.
    spawnSucceeds = false;
    DesktopDeviceServices d = MakeServices();
    LogCapture log;
    EXPECT_FALSE(d.OpenURL("https://example.org"));
    EXPECT_TRUE(log.Contains("Could not open the link 'https://example.org' with xdg-open"));
}

TEST(DesktopSpawn, ArgumentsReachTheProgramWithoutAShell) {
    // `touch` makes a file whose name is the argument itself: a shell would have split it at the
    // blank, run the substitution and stopped at the semicolon.
    namespace fs = std::filesystem;
    // The process id in the name keeps test runs going on at the same time out of each other's
    // directory.
    fs::path dir = fs::temp_directory_path() / ("throttle_spawn_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path target = dir / "a b;$(echo no)`x`|y";
    ASSERT_TRUE(DesktopDeviceServices::SpawnDetached({"touch", target.string()}));
    bool appeared = false;
    // The program runs detached and may not have finished when the call returns, so the file is
    // polled for, up to 200 times 10 ms, about two seconds.
    for (int i = 0; i < 200 && !appeared; ++i) {
        appeared = fs::exists(target);
        if (!appeared) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(appeared);
    // Finding the file isn't enough: an argument split at the blank would leave several files
    // behind, so the directory must hold exactly one entry.
    size_t entries = (size_t)std::distance(fs::directory_iterator(dir), fs::directory_iterator());
    EXPECT_EQ(entries, 1u);
    fs::remove_all(dir);
}

TEST(DesktopSpawn, AMissingProgramIsAFailure) {
    LogCapture log;
    // A program that can't be found must be reported through the return value, even though the
    // process would run detached.
    EXPECT_FALSE(DesktopDeviceServices::SpawnDetached({"throttle-no-such-opener-program"}));
    EXPECT_TRUE(log.Contains("Could not start 'throttle-no-such-opener-program'"));
    // An empty list names no program, so there is nothing to start.
    EXPECT_FALSE(DesktopDeviceServices::SpawnDetached({}));
}

TEST(DesktopServices, QuitStopsTheRunningEngineAndScreenRequestsReachTheWindowHook) {
    // The engine is never handed to the services; Quit has to find the running one by itself.
    Engine engine;
    DesktopDeviceServices d;
    std::vector<DesktopDeviceServices::ScreenRequest> seen;
    d.onScreenRequest = [&](const DesktopDeviceServices::ScreenRequest &r) { seen.push_back(r); };
    d.SetTargetFrameRate(60);
    // The second request carries the frame rate set just before along with the new size, so the
    // window hook gets the complete state each time and needn't remember earlier calls.
    d.SetResolution(1024, 576, true);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].width, 1024);
    EXPECT_EQ(seen[1].height, 576);
    EXPECT_TRUE(seen[1].fullScreen);
    EXPECT_EQ(seen[1].targetFrameRate, 60);
    EXPECT_FALSE(engine.quitRequested());
    d.Quit();
    EXPECT_TRUE(engine.quitRequested());
}

// --- recording implementation and selection --------------------------------------------------------

TEST(RecordingServices, RemembersEveryRequestInOrder) {
    RecordingDeviceServices r;
    r.Vibrate(5);
    r.Vibrate(40);
    EXPECT_TRUE(r.OpenURL("https://a.test"));
    // The recorder applies a link policy too: a refused address returns false and isn't listed
    // among the opened links.
    EXPECT_FALSE(r.OpenURL("ftp://a.test"));
    r.Quit();
    r.SetResolution(720, 1280, true);
    EXPECT_EQ(r.vibrations, (std::vector<int>{5, 40}));
    EXPECT_EQ(r.openedLinks, (std::vector<std::string>{"https://a.test"}));
    EXPECT_EQ(r.quitRequests, 1);
    ASSERT_EQ(r.resolutionRequests.size(), 1u);
    EXPECT_EQ(r.resolutionRequests[0], (RecordingDeviceServices::ResolutionRequest{720, 1280, true}));
    // The reported screen size follows the last resolution request, so code under test sees the
    // change it asked for.
    EXPECT_EQ(r.ScreenWidth(), 720);
    EXPECT_EQ(r.ScreenHeight(), 1280);
    // Simulates a machine without a working opener. An acceptable address now fails as well and
    // leaves the list at one entry.
    r.openerWorks = false;
    EXPECT_FALSE(r.OpenURL("https://b.test"));
    EXPECT_EQ(r.openedLinks.size(), 1u);
}

TEST(ServiceSelection, TheDefaultNeverTouchesTheMachineAndSelectionIsRestorable) {
    // SetCurrent returns the previous selection, and null means the default. A fatal check,
    // because a selection left over from another test would upset the steps that follow.
    ASSERT_EQ(DeviceServices::SetCurrent(nullptr), nullptr);
    EXPECT_NE(dynamic_cast<RecordingDeviceServices *>(&DeviceServices::Get()), nullptr);

    RecordingDeviceServices mine;
    EXPECT_EQ(DeviceServices::SetCurrent(&mine), nullptr);
    DeviceServices::Get().Vibrate(5);
    EXPECT_EQ(mine.vibrations, (std::vector<int>{5}));
    EXPECT_EQ(DeviceServices::SetCurrent(nullptr), &mine);
    EXPECT_NE(&DeviceServices::Get(), &mine);

    {
        // Goes out of scope while still selected, so its destructor has to clear the selection;
        // the null returned below shows that it did.
        RecordingDeviceServices shortLived;
        DeviceServices::SetCurrent(&shortLived);
    }
    // A selected implementation that goes away deselects itself instead of dangling.
    EXPECT_EQ(DeviceServices::SetCurrent(nullptr), nullptr);
}

} // namespace

// --- sharing on a desktop: the clipboard ------------------------------------------------------------------

namespace {

TEST(DesktopShare, TheTextGoesToTheClipboardAndTheAnswerSaysSo) {
    std::vector<std::string> clipboard;
    // Captured by reference, so changing it later makes the clipboard of the existing services
    // object fail.
    bool clipboardTakes = true;
    DesktopDeviceServices::Config c;
    c.spawn = [](const std::vector<std::string> &) { return true; };
    c.clipboard = [&](const std::string &inText) {
        clipboard.push_back(inText);
        return clipboardTakes;
    };
    DesktopDeviceServices d(c);
    EXPECT_EQ(d.Share("Throttle", "Real awesome game", "Try this game https://x.test/a"), ShareOutcome::CopiedToClipboard);
    EXPECT_EQ(clipboard, (std::vector<std::string>{"Try this game https://x.test/a"})) << "only the text is pasted";
    clipboardTakes = false;
    // Starts after the successful share, so the single error belongs to the failed one alone.
    LogCapture log;
    EXPECT_EQ(d.Share("Throttle", "s", "t"), ShareOutcome::Failed);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(DesktopShare, WithoutAWindowThereIsNoClipboardAndTheShareFails) {
    // The clipboard hook stays unset, which is the state without a window. Share must answer with
    // a failure rather than call an empty function.
    DesktopDeviceServices::Config c;
    c.spawn = [](const std::vector<std::string> &) { return true; };
    DesktopDeviceServices d(c);
    EXPECT_EQ(d.Share("a", "b", "c"), ShareOutcome::Failed);
}

TEST(RecordingShare, RecordsEveryShareWithItsThreeTexts) {
    RecordingDeviceServices r;
    // The outcome is a preset answer: the recorder hands it back without sharing anything, which
    // lets a test play through each result.
    r.shareOutcome = ShareOutcome::CopiedToClipboard;
    EXPECT_EQ(r.Share("h", "s", "t"), ShareOutcome::CopiedToClipboard);
    ASSERT_EQ(r.shares.size(), 1u);
    EXPECT_EQ(r.shares[0], (RecordingDeviceServices::ShareRequest{"h", "s", "t"}));
    // Forgets the recorded shares, so one recorder can serve several phases of a test.
    r.Clear();
    EXPECT_TRUE(r.shares.empty());
}

} // namespace
