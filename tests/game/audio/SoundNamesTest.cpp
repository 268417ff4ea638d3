// Every sound the game asks for by name has a clip behind it. The names are gathered where they are
// asked for: the game's sources (a request with a literal name or a name constant), the background
// music's five loops, and the sound tasks of the shipped scenes and prefabs; then each one is looked
// up in the shipped sound object the way its request is answered (a one-shot by a table entry whose
// name contains it, a loop by a child source whose object name contains it), and the clip found must
// be one the synthesizer makes. A request nobody answers would be silent in the game.
#include "GameFixture.h"

#include "game/audio/BgMusicHandler.h"
#include "game/audio/SoundController.h"

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

using namespace eng;
namespace fs = std::filesystem;

namespace {

enum class Kind { OneShot, Loop };

struct Asked {
    std::map<std::string, std::set<std::string>> oneShots, loops;  // name -> where it is asked for
};

const fs::path kRoot = fs::path(THROTTLE_TEST_DATA_DIR) / ".." / ".." / "..";

std::string ReadAll(const fs::path &inPath) {
    std::ifstream f(inPath, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void FromSources(Asked &ioAsked) {
    // Kest's helpers and the hub's events, with a literal or a LoopSounds/SingleShotSounds constant.
    const std::regex oneShot(R"re((?:PlayerSingleShotSound|PlaySingleShotSound\.Raise)\(\s*(?:"([^"]+)"|(?:LoopSounds|SingleShotSounds)::(\w+)))re");
    const std::regex loop(R"re((?:PlayLoopSpound|StopLoopSpound|PlayLoopSound\.Raise|StopLoopSound\.Raise)\(\s*(?:"([^"]+)"|(?:LoopSounds|SingleShotSounds)::(\w+)))re");
    for (const auto &entry : fs::recursive_directory_iterator(kRoot / "game")) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string text = ReadAll(entry.path());
        const std::string where = fs::relative(entry.path(), kRoot).string();
        for (auto [re, out] : {std::pair{&oneShot, &ioAsked.oneShots}, std::pair{&loop, &ioAsked.loops}})
            for (auto it = std::sregex_iterator(text.begin(), text.end(), *re); it != std::sregex_iterator(); ++it)
                (*out)[(*it)[1].matched ? (*it)[1].str() : (*it)[2].str()].insert(where);
    }
    // Names made at run time.
    for (int i = 1; i <= BgMusicHandler::kLoops; ++i) ioAsked.loops[BgMusicHandler::LoopName(i)].insert("BgMusicHandler");
    for (const std::string *n : {&LoopSounds::AirportLevel, &LoopSounds::ForestLevel, &LoopSounds::WaterLevel, &LoopSounds::EngineSound})
        ioAsked.loops[*n].insert("LoopSounds");
}

void FromContent(const nlohmann::json &inNode, const std::string &inWhere, Asked &ioAsked) {
    if (inNode.is_object()) {
        if (inNode.value("type", "") == "KestAction") {
            // The task by name or by its number (7, 8 and 9 are the three sound tasks).
            const auto &t = inNode.contains("selectedTask") ? inNode["selectedTask"] : nlohmann::json();
            const std::string task = t.is_string() ? t.get<std::string>()
                                     : t.is_number() && t.get<int>() == 7 ? "PlaySingleShotSound"
                                     : t.is_number() && (t.get<int>() == 8 || t.get<int>() == 9) ? "PlayLoopSound"
                                                                                                 : "";
            const std::string value = inNode.value("value", "");
            if (task == "PlaySingleShotSound") ioAsked.oneShots[value].insert(inWhere);
            if (task == "PlayLoopSound" || task == "StopLoopSound") ioAsked.loops[value].insert(inWhere);
        }
        if (inNode.value("type", "") == "KestButton" && inNode.value("canVibrate", false)) ioAsked.oneShots["Click"].insert(inWhere);
        for (const auto &[k, v] : inNode.items()) FromContent(v, inWhere, ioAsked);
    } else if (inNode.is_array()) {
        for (const auto &v : inNode) FromContent(v, inWhere, ioAsked);
    }
}

class SoundNames : public test::GameFixture {};

} // namespace

TEST_F(SoundNames, EveryNameTheGameAsksForIsAnsweredWithAClip) {
    Asked asked;
    FromSources(asked);
    // What ships: content/tests holds the test suites' own fixtures.
    for (const auto &entry : fs::recursive_directory_iterator(kRoot / "content"))
        if (entry.path().extension() == ".json" && !entry.path().string().starts_with((kRoot / "content" / "tests").string()))
            FromContent(nlohmann::json::parse(ReadAll(entry.path()), nullptr, false), fs::relative(entry.path(), kRoot).string(), asked);
    // The gathering itself works: the ride's own requests are among what it found.
    for (const char *n : {"ObstacleHit", "PlayerDeath", "GameComplete", "GameOver", "Click"})
        EXPECT_TRUE(asked.oneShots.contains(n)) << n << " was not found where the bike or the buttons ask for it";
    EXPECT_TRUE(asked.loops.contains("EngineSound"));

    LoadSceneJson(R"({"objects": [{"prefab": "prefabs/SoundController.json"}]})");
    auto *sc = FindObjectOfType<SoundController>();
    ASSERT_NE(sc, nullptr);
    AudioLibrary &library = AudioLibrary::Shared();
    for (const auto &[name, where] : asked.oneShots) {
        bool answered = false;
        for (const SoundsAndName &e : sc->SingleShotSounds)
            answered |= e.name.find(name) != std::string::npos && e.clip.IsSet() && library.Has(e.clip.path);
        EXPECT_TRUE(answered) << "one-shot \"" << name << "\" (asked for in " << *where.begin() << ") has no clip in the sound object";
    }
    for (const auto &[name, where] : asked.loops) {
        bool answered = false;
        for (auto &s : sc->loopSounds)
            if (const AudioSource *a = s.Get())
                answered |= a->name().find(name) != std::string::npos && a->clip.IsSet() && library.Has(a->clip.path);
        EXPECT_TRUE(answered) << "loop \"" << name << "\" (asked for in " << *where.begin() << ") has no source with a clip";
    }
}
