/*
 * Checks how the save folder is chosen from an override, XDG_DATA_HOME, HOME and the password
 * database, and where the store file sits inside it. ScopedEnv changes the process environment for
 * one case and puts it back, so cases do not affect each other.
 */
#include "engine/storage/SaveFolder.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace eng;

namespace {

// Sets or unsets an environment variable for one scope, restoring it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char *inName, std::optional<std::string> inValue) : mName(inName) {
        // The old value is copied before the change, since the pointer from getenv may stop being
        // valid after setenv or unsetenv.
        if (const char *old = std::getenv(inName)) mOld = old;
        if (inValue) setenv(inName, inValue->c_str(), 1);
        else unsetenv(inName);
    }
    // An empty mOld means the variable was unset before, which is not the same as set to "", so it
    // is unset again.
    ~ScopedEnv() {
        if (mOld) setenv(mName, mOld->c_str(), 1);
        else unsetenv(mName);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char *mName;
    std::optional<std::string> mOld;
};

} // namespace

TEST(SaveFolder, FollowsOverrideThenXdgThenHome) {
    struct Case {
        const char *name;
        const char *overrideDir;
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    // An empty override means none was given. For the variables, nullopt is unset and "" is set
    // but empty, and both lead to HOME.
    const Case cases[] = {
        {"override wins", "/srv/saves", "/data", "/home/p", "/srv/saves"},
        {"relative override used as given", "saves", "/data", "/home/p", "saves"},
        {"xdg data home", "", "/data", "/home/p", "/data/throttle"},
        {"xdg unset", "", std::nullopt, "/home/p", "/home/p/.local/share/throttle"},
        {"xdg empty", "", "", "/home/p", "/home/p/.local/share/throttle"},
        {"xdg relative is ignored", "", "relative/data", "/home/p", "/home/p/.local/share/throttle"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(SaveFolder(c.overrideDir), std::filesystem::path(c.expected));
    }
}

TEST(SaveFolder, WithoutHomeUsesThePasswordDatabase) {
    const passwd *pw = getpwuid(getuid());
    // Without an absolute home folder in the database there is no expected path to compare with.
    if (!pw || !pw->pw_dir || pw->pw_dir[0] != '/') GTEST_SKIP() << "no home folder for this user";
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt), home("HOME", std::nullopt);
    EXPECT_EQ(SaveFolder(), std::filesystem::path(pw->pw_dir) / ".local/share/throttle");
}

TEST(SaveFolder, StoreFileSitsInTheFolder) {
    EXPECT_EQ(SaveStorePath("/srv/saves"), std::filesystem::path("/srv/saves/save.db"));
    EXPECT_EQ(SaveStorePath(SaveFolder("x")), std::filesystem::path("x/save.db"));
}
