// contentgen: writes the game's generated content from compact descriptions.
//
//   contentgen <content-dir>           writes prefabs/Bike_1..3.json, prefabs/BikeShow_1..3.json,
//                                      prefabs/SoundController.json, the shop's panels
//                                      (prefabs/ui/CharacterSelection, WeaponSelection, StorePanel,
//                                      CoinPackPanel, ItemBar) and prefabs/WeaponStage.json,
//                                      levels/Level_NN.json (from levels/levels.json),
//                                      scenes/Airport_1.json (star times from levels/star_times.json),
//                                      the menu scene scenes/MainMenu.json with its prefabs
//                                      prefabs/ui/LevelCard.json and WorldCard.json, the world
//                                      levels scenes/<World>Level_<n>.json, the start-up scenes
//                                      Splash and Preloading, and the menu scene main_menu with its
//                                      prefabs (prefabs/ui/MenuHeader, LevelTile, LockedTile, ...)
//   contentgen <content-dir> --check   writes nothing; exits 1 when a committed file differs
//
// Every generated file is reproducible from the repository; the test suite runs --check.
//
// One file per kind of content: Bikes.cpp, SoundObject.cpp, Levels.cpp, RideScene.cpp, ShopPanels.cpp,
// StarTimes.cpp, MenuScene.cpp, FrontScenes.cpp, MainMenuScene.cpp (helpers in ContentJson.h, UI
// helpers in UiJson.h for MenuScene.cpp and FrontUi.h for the start-up and main_menu).
#include "ContentJson.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

using namespace contentgen;

namespace {

struct Output {
    std::filesystem::path root;
    bool check = false;
    int differences = 0;
    void Write(const std::string &inPath, const json &inDoc) {
        std::string text = inDoc.dump(1) + "\n";
        std::filesystem::path p = root / inPath;
        if (check) {
            std::ifstream f(p, std::ios::binary);
            std::stringstream ss;
            ss << f.rdbuf();
            if (!f || ss.str() != text) {
                std::fprintf(stderr, "contentgen: %s is out of date (run tools/contentgen)\n", inPath.c_str());
                ++differences;
            }
            return;
        }
        std::filesystem::create_directories(p.parent_path());
        std::ofstream f(p, std::ios::binary);
        f << text;
    }
    /// A generated file that the generator no longer makes (a world level of a level that moved or is
    /// gone): removed, or reported by --check.
    void Remove(const std::filesystem::path &inPath) {
        const std::string shown = std::filesystem::relative(inPath, root).string();
        if (check) {
            std::fprintf(stderr, "contentgen: %s is no longer generated (run tools/contentgen)\n", shown.c_str());
            ++differences;
            return;
        }
        std::filesystem::remove(inPath);
    }
};

} // namespace

int main(int argc, char **argv) {
    const bool badArgs = argc < 2 || argc > 3 || argv[1][0] == '-' || (argc == 3 && std::string(argv[2]) != "--check");
    if (badArgs) {
        std::fprintf(stderr, "usage: contentgen <content-dir> [--check]\n"
                             "  writes the generated prefabs, levels and ride scene into <content-dir>;\n"
                             "  --check writes nothing and fails when a generated file is out of date\n");
        return 2;
    }
    Output out{argv[1], argc > 2 && std::string(argv[2]) == "--check"};
    try {
        for (int i = 1; i <= 3; ++i) out.Write("prefabs/Bike_" + std::to_string(i) + ".json", Bike(i));
        for (int i = 1; i <= 3; ++i) out.Write("prefabs/BikeShow_" + std::to_string(i) + ".json", BikeShow(i));
        out.Write("prefabs/SoundController.json", SoundObject());
        out.Write("prefabs/ui/CharacterSelection.json", CharacterSelectionPanel());
        out.Write("prefabs/ui/WeaponSelection.json", WeaponSelectionPanel());
        out.Write("prefabs/ui/StorePanel.json", StorePanel());
        out.Write("prefabs/ui/CoinPackPanel.json", CoinPackPanel());
        out.Write("prefabs/ui/ItemBar.json", ItemBar());
        out.Write("prefabs/WeaponStage.json", WeaponStage());
        std::ifstream f(out.root / "levels/levels.json");
        json desc = json::parse(f);
        int n = 0;
        for (const json &l : desc["levels"]) {
            ++n;
            out.Write(std::string("levels/Level_") + (n < 10 ? "0" : "") + std::to_string(n) + ".json", Level(l, n));
        }
        json times = json::object();
        if (std::ifstream tf(out.root / "levels/star_times.json"); tf) times = json::parse(tf);
        out.Write("scenes/Airport_1.json",
                  RideScene(n, std::filesystem::exists(out.root / "prefabs/ui/SoundSettings.json"), MakeStarTimes(times, n)));
        out.Write("prefabs/ui/LevelCard.json", LevelCardPrefab());
        out.Write("prefabs/ui/WorldCard.json", WorldCardPrefab());
        out.Write("scenes/MainMenu.json", MenuScene(desc));
        std::set<std::string> worldScenes;
        for (const auto &[scene, level] : WorldLevelScenes(desc)) {
            out.Write("scenes/" + scene + ".json", WorldLevelScene(level));
            worldScenes.insert(scene + ".json");
        }
        const std::regex worldScene("(Airport|Forest|Water)Level_[0-9]+\\.json");
        for (const auto &e : std::filesystem::directory_iterator(out.root / "scenes")) {
            const std::string name = e.path().filename().string();
            if (std::regex_match(name, worldScene) && !worldScenes.count(name)) out.Remove(e.path());
        }
        out.Write("scenes/Splash.json", SplashScene());
        out.Write("scenes/Preloading.json", PreloadingScene());
        out.Write("prefabs/ui/MenuHeader.json", MenuHeaderPrefab());
        out.Write("prefabs/ui/LevelTile.json", LevelTilePrefab());
        out.Write("prefabs/ui/LockedTile.json", LockedTilePrefab());
        auto read = [&](const char *inPath) {
            std::ifstream in(out.root / inPath);
            if (!in) throw std::runtime_error(std::string("cannot read ") + inPath);
            return json::parse(in);
        };
        out.Write("prefabs/ui/SoundSwitch.json", SoundSwitchPrefab(read("prefabs/ui/IconButton.json")));
        out.Write("prefabs/ui/RateUsButton.json", RateUsButtonPrefab(read("prefabs/ui/Button.json")));
        auto has = [&](const char *inPrefab) { return std::filesystem::exists(out.root / "prefabs/ui" / inPrefab); };
        MenuPanels panels;
        panels.soundSettings = has("SoundSettings.json");
        panels.characterSelection = has("CharacterSelection.json");
        panels.weaponSelection = has("WeaponSelection.json");
        panels.storePanel = has("StorePanel.json");
        panels.coinPackPanel = has("CoinPackPanel.json");
        out.Write("scenes/main_menu.json", MainMenuScene(panels));
    } catch (std::exception &e) {
        std::fprintf(stderr, "contentgen: %s\n", e.what());
        return 1;
    }
    if (out.check && out.differences) return 1;
    return 0;
}
