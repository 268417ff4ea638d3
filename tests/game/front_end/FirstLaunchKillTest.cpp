// The first launch killed at any moment (SIGKILL, a real child process on a real save folder): before
// the consent answer, just after it, at every stage of the loading bar. The next start is consistent:
// the store opens as it was last committed, consent is asked again only if it was never answered, and
// every first-launch value is there.
#include "FrontEndFixture.h"

#include "game/framework/SaveKeys.h"

#include "engine/core/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"

#include <csignal>
#include <cstdint>
#include <sys/wait.h>
#include <unistd.h>

using namespace eng;

namespace {

enum Stage : uint32_t { kSplash = 1, kAsking = 2, kAnswered = 3, kLoading = 4, kMenu = 5 };

struct KillAt {
    const char *what;
    Stage stage;
    int frame;  // frames into that stage
    bool answers;
    bool askedAgain;
};

class FirstLaunchKilled : public FrontEndFixture, public ::testing::WithParamInterface<KillAt> {
protected:
    /// The child: the game from its first scene, reporting (stage << 16 | frame in the stage) after
    /// every frame, answering the consent dialog when `inAnswer`.
    [[noreturn]] void RunChild(int inPipe, bool inAnswer) {
        RestartProcess();
        StartGame();
        uint32_t stage = kSplash, frame = 0;
        for (int i = 0; i < 20000; ++i) {
            Step(1);
            uint32_t now = stage;
            if (Scene() == "Preloading" && Shown("ConsentDialog")) now = kAsking;
            if (Scene() == "Preloading" && Shown("LoadingPanel")) now = kLoading;
            if (Scene() == "main_menu") now = kMenu;
            frame = now == stage ? frame + 1 : 0;
            stage = now;
            const uint32_t report = stage << 16 | frame;
            if (write(inPipe, &report, sizeof report) != sizeof report) break;
            if (stage == kAsking && frame == 3 && inAnswer) {
                TapAt("PreloadingCanvas/ConsentDialog/ConsentCard/ConsentYes");
                const uint32_t answered = uint32_t(kAnswered) << 16;
                if (write(inPipe, &answered, sizeof answered) != sizeof answered) break;
                stage = kLoading;
                frame = 0;
            }
        }
        _exit(0);
    }
};

TEST_P(FirstLaunchKilled, TheNextStartIsConsistent) {
    const KillAt &k = GetParam();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        RunChild(fds[1], k.answers);
    }
    close(fds[1]);
    uint32_t report = 0;
    bool reached = false;
    while (read(fds[0], &report, sizeof report) == sizeof report) {
        if ((report >> 16) == k.stage && int(report & 0xffff) >= k.frame) {
            reached = true;
            break;
        }
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(reached) << "the child never got to " << k.what;
    ASSERT_TRUE(WIFSIGNALED(status)) << "killed, not finished";

    // The next start on the same folder.
    RestartProcess();
    EXPECT_NE(PlayerPrefs::Store()->Status(), StoreStatus::Recovered) << "the store was not damaged";
    StartGame();
    ASSERT_TRUE(StepUntilScene("Preloading"));
    EXPECT_EQ(Shown("ConsentDialog"), k.askedAgain);
    EXPECT_EQ(Prefs::HasKey(Keys::PlayerConsent), !k.askedAgain);
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), 10);
    EXPECT_EQ(Prefs::GetInt(Keys::weapons_unlocked_1), 1);
    EXPECT_EQ(Prefs::GetString(Keys::stars_value3), std::string(61, '0'));
    if (k.askedAgain) TapAt("PreloadingCanvas/ConsentDialog/ConsentCard/ConsentNo");
    ASSERT_TRUE(StepUntilScene("main_menu"));
    EXPECT_TRUE(Shown("LanguagesPanel") || Shown("MainMenuPanel"));
}

INSTANTIATE_TEST_SUITE_P(Moments, FirstLaunchKilled,
                         ::testing::Values(KillAt{"OnTheSplash", kSplash, 1, false, true}, KillAt{"BeforeTheAnswer", kAsking, 20, false, true},
                                           KillAt{"RightAfterTheAnswer", kAnswered, 0, true, false},
                                           KillAt{"EarlyInTheLoading", kLoading, 5, true, false},
                                           KillAt{"MidwayThroughTheLoading", kLoading, 150, true, false},
                                           KillAt{"AsTheBarFills", kLoading, 295, true, false},
                                           KillAt{"AsTheMenuComes", kMenu, 0, true, false}),
                         [](const auto &inInfo) { return std::string(inInfo.param.what); });

} // namespace
