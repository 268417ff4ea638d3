// The menu scene "main_menu": one canvas with every panel of the menu (main menu, language choice, the
// rider and weapon choice, the level selection, the store and coin packs, settings, the exit and
// rate-us prompt, the loading panel), `main_menu_1` on the canvas, and a small 3D stage behind it: a
// riding pad with the bike standing on it under a start gate, cones, ramps and trees, lit by an
// evening sun. The bike shows while the main menu is up; the riders' own showroom (the rider choice)
// uses the same stage, around "Showroom/CentrePoint".
//
// The panels are built from the prefabs under prefabs/ui/ (Card, Button, IconButton, and this file's
// own MenuHeader, LevelTile, LockedTile), so a look lives in its prefab. The rider choice, weapons,
// store and coin packs are their own prefabs (CharacterSelection, WeaponSelection, StorePanel,
// CoinPackPanel) and the settings hold the sound settings prefab (SoundSettings); each is placed when
// its file exists. Until the rider choice exists a plain panel stands in for it (the bike, "CHOOSE
// LEVEL"), and buttons that would open a missing panel are left out.
//
// Layout on the 1280 x 720 canvas: the menu's column on the left over a dark band, coins and the sound
// switches top right, the bike in the right half (x 700..1200, y 180..560 stay clear of buttons).
#include "FrontUi.h"

#include "engine/text/ArabicFixer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace contentgen {

using namespace front;

namespace {

const char *const kAirport = "#ffa62b";
const char *const kForest = "#3ecf6e";
const char *const kWater = "#4aa3ff";
const char *const kLockedFace = "#161c2a";
const char *const kLockedInk = "#5b6887";

constexpr int kLevels = 24;  // one mission
constexpr float kTile = 172, kGap = 22, kPitch = kTile + kGap;

const char *WorldColour(int inLevel) { return inLevel <= 8 ? kAirport : inLevel <= 16 ? kForest : kWater; }

/// The coin balance in a pill (show_values on its number).
json CoinPill(const std::string &inName, json inRect, Ids &id) {
    json pill = UiObj(inName, std::move(inRect));
    Add(pill, ImageComponent("#0f1420d8", "builtin:round"));
    Child(pill, Picture("CoinIcon", At(0, 0.5f, 14, 0, 42, 42), kGold, "builtin:coin"));
    const int value = id();
    json v = Label("CoinsValue", "0", Rect(0, 0, 1, 1, 0.5f, 0.5f, 23, 0, -82, 0), 32, kGold, true, "MiddleRight", value);
    Add(v, {{"type", "show_values"}, {"text", value}});
    Child(pill, v);
    return pill;
}

/// A switch button for the music (`inMusic`) or the sound (prefabs/ui/SoundSwitch.json), pressing
/// through the menu's music_clicked / sound_clicked with itself as the pressed button.
json SoundSwitch(const std::string &inName, bool inMusic, json inRect, int inMenu, Ids &id) {
    const int self = id();
    json b = Instance("SoundSwitch", inName, self);
    Place(b, std::move(inRect));
    Set(b, "sprite_switch", {{"isMusic", inMusic}});
    if (!inMusic) {
        Set(b, "ON/Image", {{"sprite", "builtin:speaker"}});
        Set(b, "OFF/Dim/Image", {{"sprite", "builtin:speaker_off"}});
        Set(b, "OFF/Cross/Image", {{"color", "#00000000"}});
    }
    Set(b, "Button", {{"onClick", {Call(inMenu, "main_menu_1", inMusic ? "music_clicked" : "sound_clicked", json{{"object", self}})}}});
    return b;
}

/// A small text button of the main menu's foot row.
json FootButton(const std::string &inName, const std::string &inLabel, const std::string &inIcon, json inRect, json inCalls) {
    json b = Button(inName, inLabel, inIcon, std::move(inRect), false, std::move(inCalls));
    Set(b, "Label/Text", {{"fontSize", 20}});
    Set(b, "Image", {{"color", "#0f1420c8"}});
    return b;
}

} // namespace

// --- the menu's own prefabs ----------------------------------------------------------------------------------

namespace {
/// The largest id a prefab document uses, so a derived prefab can add objects after it.
int LargestId(const json &inNode) {
    int most = inNode.is_object() && inNode.contains("id") && inNode["id"].is_number_integer() ? inNode["id"].get<int>() : 0;
    if (inNode.is_object() || inNode.is_array())
        for (const json &v : inNode) most = std::max(most, LargestId(v));
    return most;
}
} // namespace

json SoundSwitchPrefab(const json &inIconButton) {
    json doc = inIconButton;
    json &root = doc["objects"][0];
    int next = LargestId(doc) + 1;
    const int on = next++, off = next++;
    root["name"] = "SoundSwitch";
    for (json &c : root["components"])
        if (c["type"] == "KestButton") c["canVibrate"] = false;  // the menu's own cue clicks
    Add(root, {{"type", "sprite_switch"}, {"ON", on}, {"OFF", off}, {"isMusic", true}});
    // The icon of the button gives way to the two pictures of the switch.
    for (json &c : root["children"])
        if (c["name"] == "Icon") c["active"] = false;
    Child(root, Picture("ON", Centre(0, 0, 46, 46), kWhite, "builtin:music", on));
    json offPic = UiObj("OFF", Fill(), off);
    Child(offPic, Picture("Dim", Centre(0, 0, 46, 46), "#ffffff60", "builtin:music"));
    Child(offPic, Picture("Cross", Centre(15, -15, 30, 30), kRed, "builtin:close"));
    Child(root, offPic);
    return doc;
}

json RateUsButtonPrefab(const json &inButton) {
    json doc = inButton;
    json &root = doc["objects"][0];
    root["name"] = "RateUsButton";
    for (json &c : root["components"]) {
        if (c["type"] == "Image") c["color"] = kSecondary;
        if (c["type"] == "KestButton") c["canVibrate"] = false;
    }
    int iconId = 0, labelId = 0;
    for (json &c : root["children"]) {
        if (c["name"] == "Icon") {
            iconId = LargestId(doc) + 1;
            c["id"] = iconId;
            for (json &cc : c["components"])
                if (cc["type"] == "Image") {
                    cc["sprite"] = "builtin:star";
                    cc["color"] = kGold;
                }
        }
        if (c["name"] == "Label") {
            labelId = LargestId(doc) + 1;
            c["id"] = labelId;
        }
        if (c["name"] == "Label")
            for (json &cc : c["components"])
                if (cc["type"] == "Text") {
                    cc["text"] = "RATE US";
                    cc["color"] = kWhite;
                }
    }
    Add(root, {{"type", "rate_us_check"}, {"icon", iconId}, {"rate_us", "builtin:star"}, {"more_Games", "builtin:plus"}, {"label", labelId}});
    return doc;
}

json MenuHeaderPrefab() {
    Ids id;
    json root = Obj("MenuHeader", id());
    Add(root, RectComponent(Rect(0, 1, 1, 1, 0.5f, 1, 0, 0, 0, 112)));
    json back = IconButton("Back", "arrow_left", At(0, 1, 24, -12, 88, 88));
    Child(root, back);
    Child(root, Label("Title", "TITLE", TopLeft(132, 12, 760, 88), 46, kWhite, true, "MiddleLeft"));
    Child(root, CoinPill("Coins", At(1, 1, -112, -24, 236, 64), id));
    return json{{"objects", json::array({root})}};
}

json LevelTilePrefab() {
    Ids id;
    const int rootId = id(), glow = id(), face = id();
    json root = UiObj("LevelTile", Fill(), rootId);
    Add(root, {{"type", "Button"}, {"targetGraphic", face}, {"highlightedColor", "#fff1dc"}, {"pressedColor", "#c8c8c8"}});
    Add(root, {{"type", "KestButton"}, {"canVibrate", false}});
    Add(root, {{"type", "Animator"}, {"enabled", false}});
    Add(root, {{"type", "NewLevelPulse"}, {"glow", glow}});
    json g = Picture("Glow", Fill(-10), "#fff4d6", "builtin:round", glow);
    g["active"] = false;
    Child(root, g);
    json f = UiObj("Face", Fill(), face);
    Add(f, {{"type", "Image"}, {"sprite", "builtin:round"}, {"color", kAirport}});
    Child(f, Label("Number", "1", Rect(0, 0.3f, 1, 1, 0.5f, 0.5f, 0, -4, 0, 0), 72, kInk, true));
    Child(f, Label("Caption", "LEVEL", Rect(0, 0.08f, 1, 0.36f, 0.5f, 0.5f, 0, 0, 0, 0), 20, "#1b1f2ab0", true));
    Child(root, f);
    return json{{"objects", json::array({root})}};
}

json LockedTilePrefab() {
    Ids id;
    json root = UiObj("LockedTile", Fill(), id());
    // Takes the touch, so a locked level does nothing when pressed.
    Add(root, {{"type", "Image"}, {"sprite", "builtin:round"}, {"color", kLockedFace}});
    Child(root, Picture("Lock", Centre(0, 16, 54, 54), kLockedInk, "builtin:lock"));
    Child(root, Label("Number", "1", Rect(0, 0.06f, 1, 0.34f, 0.5f, 0.5f, 0, 0, 0, 0), 26, kLockedInk, true));
    return json{{"objects", json::array({root})}};
}

// --- the scene -------------------------------------------------------------------------------------------------

json MainMenuScene(const MenuPanels &inHave) {
    Ids id;
    json objects = json::array();

    // Ids of everything the behaviours refer to, handed out up front.
    const int camId = id(), camFx = id(), menuCanvas = id(), menu = id();
    const int mainPanel = id(), langPanel = id(), charPanel = id(), weaponPanel = id(), levelPanel = id(), storePanel = id(),
              coinPanel = id(), settingsPanel = id(), ratePanel = id(), loadingPanel = id();
    const int levelScroll = id(), levelStrip = id(), scrollTarget = id(), missionRow = id();
    const int loadingLabel = id(), loadingBar = id(), loadingBarBg = id();

    // --- the stage ----------------------------------------------------------------------------------------------
    json cam = Obj("Main Camera", camId);
    cam["tag"] = "MainCamera";
    Pose(cam, {0.2f, 2.0f, -9.0f}, {6, 0, 0});
    Add(cam, {{"type", "Camera"}, {"fieldOfView", 40}, {"nearClipPlane", 0.3}, {"farClipPlane", 300}});
    Add(cam, {{"type", "AudioSource"}, {"volume", 1.0}});
    Add(cam, {{"type", "playFX"}, {"id", camFx}, {"click", "Click"}, {"back_btn_sound", "Click"}, {"buy_btn_sound", "Coin"}, {"play_sound", "Click"}});
    objects.push_back(cam);
    json sun = Obj("Sun");
    Pose(sun, {}, {38, -52, 0});
    Add(sun, {{"type", "Light"}});
    Add(sun, {{"type", "RenderSettings"},
              {"skyTop", "#27407a"},
              {"skyHorizon", "#f3b27a"},
              {"skyBottom", "#6b5a4c"},
              {"fogColor", "#e8b893"},
              {"fogStart", 25},
              {"fogEnd", 150},
              {"sunGlow", 1.0}});
    objects.push_back(sun);

    // Music: the sound object of every scene, playing the menu's song.
    objects.push_back(json{{"prefab", "prefabs/SoundController.json"}, {"name", "SoundController"}});
    json music = Obj("MenuMusic");
    Add(music, {{"type", "KestAction"}, {"SelectionState", "OnEnable"}, {"selectedTask", "PlayLoopSound"}, {"value", "MainMenuBG"}});
    objects.push_back(music);

    json stage = Obj("Stage");
    auto prop = [&](const std::string &inName, const std::string &inMesh, const Vec3 &inPos, const Vec3 &inEuler = {}, bool inShadow = false,
                    float inShadowRadius = 0.8f) {
        json o = Obj(inName);
        Pose(o, inPos, inEuler);
        Add(o, Mesh(inMesh, inShadow, inShadowRadius));
        Child(stage, o);
    };
    prop("Ground", "box:120:1:90:#6a9a3f", {0, -0.5f, 30});
    prop("Pad", "box:18:0.1:7:#3a3f48", {3.0f, -0.04f, 1.6f});
    prop("PadLine", "box:18:0.02:0.18:#f2f2f2", {3.0f, 0.02f, -1.7f});
    prop("StartGate", "finish:8:3.4", {3.0f, 0, 5.2f});
    prop("Kicker", "ramp:4:1.3:2.6", {-4.2f, 0, 3.6f}, {0, 90, 0}, true, 1.6f);
    prop("Kicker2", "ramp:3:0.9:2.2", {10.5f, 0, 7.5f}, {0, -90, 0}, true, 1.2f);
    prop("Cone1", "cone:0.7", {5.6f, 0, -1.4f}, {}, true, 0.3f);
    prop("Cone2", "cone:0.7", {6.5f, 0, -0.6f}, {}, true, 0.3f);
    prop("Cone3", "cone:0.7", {-0.9f, 0, -1.6f}, {}, true, 0.3f);
    prop("Barrel1", "barrel:#e5484d:1", {8.0f, 0, 3.2f}, {}, true, 0.5f);
    prop("Barrel2", "barrel:#2f7bd8:1", {8.9f, 0, 4.0f}, {}, true, 0.5f);
    prop("Crates", "crate:1.2:3", {-2.6f, 0, 6.4f}, {0, 20, 0}, true, 0.9f);
    prop("Flag1", "flag:#ffa62b", {-1.8f, 0, 5.2f});
    prop("Flag2", "flag:#3ecf6e", {6.8f, 0, 5.2f});
    prop("Rock1", "rock:2.4:4", {-9.5f, 0, 9.0f});
    prop("Rock2", "rock:3.2:7", {12.5f, 0, 13.0f});
    prop("Rock3", "rock:1.4:2", {-5.8f, 0, 7.0f});
    const float pines[][3] = {{-14, 24, 9}, {-9, 30, 11}, {-4, 34, 12}, {3, 32, 10}, {9, 28, 12}, {15, 33, 11}, {20, 26, 10},
                              {-19, 36, 12}, {26, 38, 13}, {-26, 30, 11}, {0, 44, 14}, {12, 46, 13}};
    for (int i = 0; i < (int)(sizeof pines / sizeof pines[0]); ++i)
        prop("Pine" + std::to_string(i), "pine:" + std::to_string((int)pines[i][2]) + ":" + std::to_string(i + 3), {pines[i][0], 0, pines[i][1]});
    const float trees[][3] = {{-7, 16, 6}, {11, 18, 7}, {-16, 14, 6}};
    for (int i = 0; i < 3; ++i)
        prop("Tree" + std::to_string(i), "roundtree:" + std::to_string((int)trees[i][2]) + ":" + std::to_string(i + 1), {trees[i][0], 0, trees[i][1]});
    objects.push_back(stage);

    // The showroom: where the bike stands, and where the riders of the rider choice drive in from.
    json showroom = Obj("Showroom");
    const int centreId = id(), entryId = id();
    json centre = Obj("CentrePoint", centreId);
    Pose(centre, {3.0f, 0, 0.4f});
    Child(showroom, centre);
    json entry = Obj("EntryPoint", entryId);
    Pose(entry, {-9, 0, 0});
    Child(showroom, entry);
    json menuBike = Obj("MenuBike");
    json shownWith = json::array({mainPanel});
    if (!inHave.characterSelection) shownWith.push_back(charPanel);
    Add(menuBike, {{"type", "ShowWithPanel"}, {"panels", shownWith}});
    json bike = Obj("Bike");
    Pose(bike, {3.0f, 0, 0.4f}, {0, 60, 0});
    Add(bike, Mesh("bike:1:all", true, 1.3f));
    json rider = Obj("Rider");
    Add(rider, Mesh("rider:1:all"));
    Child(bike, rider);
    Child(menuBike, bike);
    Child(showroom, menuBike);
    objects.push_back(showroom);

    json linksObj = Obj("Links");
    Add(linksObj, {{"type", "links"}});
    objects.push_back(linksObj);
    json share = Obj("Share");
    Add(share, {{"type", "Share"}});
    objects.push_back(share);

    // --- the canvas and its controller ------------------------------------------------------------------------
    json canvas = Obj("MenuCanvas", menuCanvas);
    Add(canvas, {{"type", "RectTransform"}});
    Add(canvas, {{"type", "Canvas"}});
    json controller{{"type", "main_menu_1"},
                    {"id", menu},
                    {"main_menu_panel", mainPanel},
                    {"languages_panel", langPanel},
                    {"character_selection", charPanel},
                    {"level_selection_panel", levelPanel},
                    {"setting_menu_panel", settingsPanel},
                    {"rate_us_panel", ratePanel},
                    {"loading_panel", loadingPanel}};
    if (inHave.weaponSelection) controller["Weapon_Selection"] = weaponPanel;
    if (inHave.storePanel) controller["store_panel"] = storePanel;
    if (inHave.coinPackPanel) controller["nec_panel"] = coinPanel;
    Add(canvas, controller);
    const json click = Call(camFx, "playFX", "Click");
    auto op = [&](const std::string &inOp) { return Call(menu, "main_menu_1", inOp); };
    auto header = [&](const std::string &inName, const std::string &inTitle, json inBack) {
        json h = Instance("MenuHeader", inName);
        Set(h, "Title/Text", {{"text", inTitle}});
        Set(h, "Back/Button", {{"onClick", std::move(inBack)}});
        if (inHave.coinPackPanel) Child(h, IconButton("AddCoins", "plus", At(1, 1, -24, -24, 64, 64), {op("nec_open")}));
        else Set(h, "Coins/RectTransform", {{"anchoredPosition", V2(-24, -24)}});
        return h;
    };

    // --- main menu ------------------------------------------------------------------------------------------
    json main = Panel("MainMenuPanel", mainPanel);
    Child(main, Picture("Band", Rect(0, 0, 0, 1, 0, 0.5f, 0, 0, 560, 0), "#0b0f1890"));
    Child(main, Label("LogoShadow", "THROTTLE", TopLeft(61, 39, 520, 124), 104, "#00000070", true, "MiddleLeft"));
    Child(main, Label("Logo", "THROTTLE", TopLeft(56, 34, 520, 124), 104, kWhite, true, "MiddleLeft"));
    Child(main, Picture("LogoStripe", TopLeft(62, 168, 300, 8), kAmber, "builtin:round"));
    Child(main, Label("Tagline", "STUNT BIKE TRIALS", TopLeft(62, 180, 600, 40), 26, kGold, true, "MiddleLeft"));
    json play = Button("Play", "PLAY", "play", TopLeft(56, 240, 440, 112), true, {op("play_btn_presssed")});
    Set(play, "Label/Text", {{"fontSize", 54}});
    Set(play, "Icon/Image", {{"color", kInk}});
    Set(play, "Icon/RectTransform", {{"sizeDelta", V2(54, 54)}, {"anchoredPosition", V2(34, 0)}});
    Child(main, play);
    if (inHave.storePanel) {
        Child(main, Button("Store", "STORE", "cart", TopLeft(56, 370, 214, 84), false, {op("open_store")}));
        Child(main, Button("Settings", "SETTINGS", "gear", TopLeft(282, 370, 214, 84), false, {op("setting_btn_pressed")}));
    } else {
        Child(main, Button("Settings", "SETTINGS", "gear", TopLeft(56, 370, 440, 84), false, {op("setting_btn_pressed")}));
    }
    json language = Button("Language", "LANGUAGE", "globe", TopLeft(56, 468, 214, 84), false, {op("language_change")});
    Set(language, "Label/Text", {{"fontSize", 24}});
    Child(main, language);
    // The rate-us button turns into a more-games button by the saved prompt mode (rate_us_check).
    json rate = Instance("RateUsButton", "RateUs");
    Place(rate, TopLeft(282, 468, 214, 84));
    Child(main, rate);
    Child(main, FootButton("ShareGame", "SHARE", "share", At(0, 0, 56, 30, 150, 60), {op("simple_share")}));
    Child(main, FootButton("MoreGames", "MORE GAMES", "plus", At(0, 0, 216, 30, 206, 60), {op("more_game_pressed")}));
    Child(main, FootButton("Privacy", "PRIVACY", "lock", At(0, 0, 432, 30, 166, 60), {op("privacy_link")}));
    if (inHave.coinPackPanel) {
        Child(main, CoinPill("Coins", At(1, 1, -112, -24, 236, 64), id));
        Child(main, IconButton("AddCoins", "plus", At(1, 1, -24, -24, 64, 64), {op("nec_open")}));
    } else {
        Child(main, CoinPill("Coins", At(1, 1, -24, -24, 236, 64), id));
    }
    Child(main, SoundSwitch("MusicSwitch", true, At(1, 1, -112, -104, 76, 76), menu, id));
    Child(main, SoundSwitch("SoundSwitch", false, At(1, 1, -24, -104, 76, 76), menu, id));
    Child(main, IconButton("Exit", "exit", At(1, 0, -24, 24, 76, 76), {op("exit_rate")}));
    Child(canvas, main);

    // --- language choice: each language named in its own script -------------------------------------------------
    json lang = Panel("LanguagesPanel", langPanel);
    Add(lang, {{"type", "Image"}, {"color", "#0b0f18e8"}});
    Child(lang, Label("LanguagesTitle", "CHOOSE YOUR LANGUAGE", At(0.5f, 1, 0, -46, 1000, 70), 48, kWhite, true));
    Child(lang, Picture("LanguagesStripe", At(0.5f, 1, 0, -120, 240, 8), kAmber, "builtin:round"));
    // Numbers 1 to 9 as the language tables number them; Arabic is stored shaped (presentation forms in
    // visual order), as the labels draw text left to right.
    const std::string arabic = eng::ArabicFixer::Fix("العربية");
    const char *names[9] = {"English", "中文", "Türkçe", "Русский", arabic.c_str(), "Español", "Tiếng Việt", "Bahasa Indonesia", "日本語"};
    for (int i = 0; i < 9; ++i) {
        const float x = 166 + (i % 3) * 324.0f, y = 170 + (i / 3) * 124.0f;
        json b = Button("Language" + std::to_string(i + 1), names[i], "globe", TopLeft(x, y, 300, 100), false,
                        {Call(menu, "main_menu_1", "language_selection_panel", i + 1)});
        Set(b, "Label/Text", {{"fontSize", 32}, {"bold", false}, {"wrap", false}});
        Set(b, "Label/RectTransform", {{"sizeDelta", V2(-20, 0)}, {"anchoredPosition", V2(0, 0)}});
        Set(b, "Icon/Image", {{"color", "#00000000"}});
        Child(lang, b);
    }
    Child(lang, Label("LanguagesHint", "You can change it later on the main menu.", At(0.5f, 0, 0, 60, 1000, 36), 24, kMuted));
    Child(canvas, lang);

    // --- rider choice (its own prefab when it exists) ---------------------------------------------------------------
    if (inHave.characterSelection) {
        json c = Instance("CharacterSelection", "CharacterSelection", charPanel);
        c["active"] = false;
        Set(c, "character_selection", {{"LevelSelectionPanel", levelPanel}, {"CenterPoint", centreId}, {"RightPoint", entryId}});
        Set(c, "Header/Back/Button", {{"onClick", {op("back_pressed_character")}}});
        Set(c, "WeaponsButton/Button", {{"onClick", {op("open_weapon_selection")}}});
        Set(c, "StoreButton/Button", {{"onClick", {op("open_store")}}});
        Set(c, "Header/AddCoins/Button", {{"onClick", {op("nec_open")}}});
        Child(canvas, c);
    } else {
        json c = Panel("CharacterSelection", charPanel);
        Child(c, header("CharacterHeader", "YOUR RIDER", {op("back_pressed_character")}));
        json go = Button("ChooseLevel", "CHOOSE LEVEL", "arrow_right", At(1, 0, -40, 40, 400, 104), true,
                         {{{"target", levelPanel}, {"op", "SetActive"}, {"arg", true}}, {{"target", charPanel}, {"op", "SetActive"}, {"arg", false}}, click});
        Set(go, "Label/Text", {{"fontSize", 36}});
        Child(c, go);
        Child(c, Label("RiderName", "READY TO RIDE", At(0, 0, 56, 64, 500, 60), 40, kWhite, true, "MiddleLeft"));
        Child(canvas, c);
    }
    if (inHave.weaponSelection) {
        // Named as the weapon upgrade bars look it up (they send "show_total_coins" to it).
        json w = Instance("WeaponSelection", "Weapon_Selection", weaponPanel);
        w["active"] = false;
        Set(w, "Weapon_selection", {{"character_selection_panel", charPanel}});
        Child(canvas, w);
    }

    // --- level selection: the mission row, the strip of 24 levels, scrolled to the newest --------------------------
    json levels = Panel("LevelSelection", levelPanel);
    Add(levels, {{"type", "Image"}, {"color", "#0b0f18d8"}});
    json unlocked = json::array({nullptr}), locked = json::array({nullptr});
    std::vector<int> unlockedIds(kLevels + 1), lockedIds(kLevels + 1);
    for (int n = 1; n <= kLevels; ++n) {
        unlockedIds[n] = id();
        lockedIds[n] = id();
        unlocked.push_back(unlockedIds[n]);
        locked.push_back(lockedIds[n]);
    }
    Add(levels, {{"type", "level_selection_locking"}, {"unlocked_levels", unlocked}, {"locked_levels", locked}});
    Add(levels, {{"type", "LevelSelectionScroll"}, {"id", levelScroll}, {"Scroll_Type", "HORIZONTAL"}, {"frames", 20}, {"Com1", scrollTarget}, {"panel", levelStrip}});
    Child(levels, header("LevelHeader", "SELECT LEVEL", {op("back_of_level_selection_pressed")}));

    // The row spans the screen less 40 each side and its chips share it in thirds, so a narrower screen
    // (4:3) keeps all three in view.
    json missions = UiObj("MissionRow", Rect(0, 1, 1, 1, 0, 1, 40, -120, -80, 58), missionRow);
    json missionOpen = json::array(), missionLocked = json::array();
    const char *missionNames[3] = {"MISSION 1", "MISSION 2", "MISSION 3"};
    for (int m = 0; m < 3; ++m) {
        const int openId = id(), lockedId = id();
        missionOpen.push_back(openId);
        missionLocked.push_back(lockedId);
        json chip = UiObj(std::string("Mission") + std::to_string(m + 1), Rect(m / 3.0f, 0, (m + 1) / 3.0f, 1, 0.5f, 0.5f, 0, 0, -16, 0));
        json open = UiObj("Open", Fill(), openId);
        Add(open, ImageComponent(m == 0 ? "#ffa62b33" : "#4aa3ff33", "builtin:round"));
        Child(open, Label("Name", std::string(missionNames[m]) + "  \xC2\xB7  24 LEVELS", Fill(8), 22, kWhite, true));
        Child(chip, open);
        json shut = UiObj("Locked", Fill(), lockedId);
        Add(shut, ImageComponent("#ffffff10", "builtin:round"));
        Child(shut, Picture("Lock", At(0, 0.5f, 18, 0, 30, 30), kLockedInk, "builtin:lock"));
        Child(shut, Label("Name", std::string(missionNames[m]) + "  \xC2\xB7  OPENS AT " + std::to_string(m * 24) + " LEVELS",
                          Rect(0, 0, 1, 1, 0.5f, 0.5f, 22, 0, -64, 0), 16, kLockedInk, true));
        Child(chip, shut);
        Child(missions, chip);
    }
    Add(missions, {{"type", "mission_sel_locking"}, {"mission_unlocked", missionOpen}, {"mission_locked", missionLocked}});
    Child(levels, missions);

    const float stripWidth = kGap + (kLevels / 2) * kPitch;
    const int levelView = id();
    json view = UiObj("LevelView", TopLeft(40, 196, 1200, 450), levelView);
    Add(view, {{"type", "Image"}, {"color", "#00000001"}});  // catches drags between the tiles
    Add(view, {{"type", "RectMask"}});
    Add(view, {{"type", "ScrollRect"}, {"content", levelStrip}, {"horizontal", true}, {"vertical", false},
               {"onBeginDrag", {Call(levelScroll, "LevelSelectionScroll", "StartDrag")}}});
    // The newest level is brought to the first column (its centre); the view stops at the strip's end.
    Child(view, UiObj("ScrollTarget", TopLeft(kGap + kTile * 0.5f, 60, 0, 0), scrollTarget));
    json strip = UiObj("Levels", TopLeft(0, 0, stripWidth, 450), levelStrip);
    const char *worlds[3][2] = {{"AIRPORT", kAirport}, {"FOREST", kForest}, {"WATER", kWater}};
    // A world's caption sticks to the view's left edge while its world is scrolled partly out on the
    // left (StickyCaption), so its rectangle is the width of its text (wider leaves its world early,
    // narrower runs over the gap into the next): the widest, "WATER  ·  LEVELS 17-24", draws about 240
    // wide at 22 bold.
    constexpr float kCaptionWidth = 250;
    for (int w = 0; w < 3; ++w) {
        const float x = kGap + w * 4 * kPitch;
        const int band = id();
        Child(strip, Picture(std::string("Band") + worlds[w][0], TopLeft(x, 8, 4 * kPitch - kGap, 6), worlds[w][1], "builtin:round", band));
        json caption = Label(std::string("World") + worlds[w][0], std::string(worlds[w][0]) + "  \xC2\xB7  LEVELS " + std::to_string(w * 8 + 1) + "-" + std::to_string(w * 8 + 8),
                             TopLeft(x, 18, kCaptionWidth, 34), 22, worlds[w][1], true, "MiddleLeft");
        caption["components"].back()["wrap"] = false;  // one line, whatever its width
        Add(caption, {{"type", "StickyCaption"}, {"section", band}, {"viewport", levelView}});
        Child(strip, caption);
    }
    for (int n = 1; n <= kLevels; ++n) {
        const int col = (n - 1) / 2, row = (n - 1) % 2;
        json slot = UiObj("Level_" + std::to_string(n), TopLeft(kGap + col * kPitch, 62 + row * (kTile + kGap), kTile, kTile));
        json tile = Instance("LevelTile", "Unlocked", unlockedIds[n]);
        tile["active"] = false;
        Set(tile, "Face/Image", {{"color", WorldColour(n)}});
        Set(tile, "Face/Number/Text", {{"text", std::to_string(n)}});
        Set(tile, "Button", {{"onClick", {Call(menu, "main_menu_1", "level_btn_pressed", n)}}});
        Child(slot, tile);
        json shut = Instance("LockedTile", "Locked", lockedIds[n]);
        Set(shut, "Number/Text", {{"text", std::to_string(n)}});
        Child(slot, shut);
        Child(strip, slot);
    }
    Child(view, strip);
    Child(levels, view);
    Child(levels, Label("LevelHint", "Finish a level to open the next one.  Drag the strip to see them all.", At(0.5f, 0, 0, 30, 1100, 34), 22, kMuted));
    Child(canvas, levels);

    // --- store and coin packs ----------------------------------------------------------------------------------------
    if (inHave.storePanel) {
        json s = Instance("StorePanel", "StorePanel", storePanel);
        s["active"] = false;
        if (inHave.coinPackPanel) Set(s, "store_selection", {{"nec_panel", coinPanel}});
        Child(canvas, s);
    }
    if (inHave.coinPackPanel) {
        json c = Instance("CoinPackPanel", "CoinPackPanel", coinPanel);
        c["active"] = false;
        json back{{"main_menu_panel", mainPanel}, {"settings_panel", settingsPanel}, {"Character_Selection_Panel", charPanel}};
        if (inHave.weaponSelection) back["weapon_selection_panel"] = weaponPanel;
        Set(c, "nec_selection", back);
        Child(canvas, c);
    }

    // --- settings --------------------------------------------------------------------------------------------------
    json settings = Panel("SettingsPanel", settingsPanel);
    Child(settings, Shade("SettingsShade"));
    json card = Card("SettingsCard", kAmber, Centre(0, 0, 760, 480));
    Child(card, Label("SettingsTitle", "SETTINGS", TopLeft(40, 28, 500, 60), 46, kGold, true, "MiddleLeft"));
    Child(card, IconButton("SettingsClose", "close", At(1, 1, -22, -22, 76, 76), {op("back_of_settings_panel")}));
    if (inHave.soundSettings) {
        json slot = UiObj("SoundSettingsSlot", TopLeft(100, 110, 560, 220));
        json s = Instance("SoundSettings", "SoundSettings");
        Place(s, Centre(0, 0, 560, 220));
        Child(slot, s);
        Child(card, slot);
    } else {
        Child(card, Label("MusicLabel", "MUSIC", TopLeft(60, 140, 300, 76), 34, kWhite, true, "MiddleLeft"));
        Child(card, SoundSwitch("MusicSetting", true, TopLeft(600, 140, 96, 76), menu, id));
        Child(card, Label("SoundLabel", "SOUND EFFECTS", TopLeft(60, 236, 400, 76), 34, kWhite, true, "MiddleLeft"));
        Child(card, SoundSwitch("SoundSetting", false, TopLeft(600, 236, 96, 76), menu, id));
    }
    Child(card, Button("SettingsLanguage", "LANGUAGE", "globe", TopLeft(40, 362, 330, 84), false, {op("back_of_settings_panel"), op("language_change")}));
    Child(card, Button("SettingsPrivacy", "PRIVACY POLICY", "lock", TopLeft(390, 362, 330, 84), false, {op("privacy_link")}));
    Child(settings, card);
    Child(canvas, settings);

    // --- the exit prompt, which asks for a rating first ---------------------------------------------------------------
    json prompt = Panel("RateUsPanel", ratePanel);
    Child(prompt, Shade("RateUsShade"));
    json ask = Card("RateUsCard", kBlue, Centre(0, 0, 860, 340));
    Child(ask, Label("RateUsTitle", "LEAVING ALREADY?", TopLeft(44, 32, 700, 60), 46, kWhite, true, "MiddleLeft"));
    Child(ask, Label("RateUsLine", "If you enjoy Throttle, a rating on the store helps us a lot.", TopLeft(44, 104, 780, 40), 26, kMuted, false, "MiddleLeft"));
    Child(ask, Button("RateUsYes", "RATE US", "star", TopLeft(44, 206, 250, 90), true, {op("rate_us_main_menu")}));
    Child(ask, Button("KeepRiding", "KEEP RIDING", "play", TopLeft(310, 206, 300, 90), false, {op("NoPressesdExit")}));
    Child(ask, Button("Quit", "QUIT", "exit", TopLeft(626, 206, 190, 90), false, {op("YesPressesdExit")}));
    Child(prompt, ask);
    Child(canvas, prompt);

    // --- loading: the whole screen, the level takes over at the end --------------------------------------------------
    json loading = Panel("LoadingPanel", loadingPanel);
    Add(loading, {{"type", "Image"}, {"color", "#0b0f18f4"}});
    Add(loading, {{"type", "loading_text"}, {"percentage_loaded", loadingLabel}, {"loading_bar", loadingBar}, {"loading_bar_bg", loadingBarBg}});
    Child(loading, Label("LoadingTitle", "GET READY", Centre(0, 90, 800, 80), 60, kWhite, true));
    Child(loading, Picture("LoadingTrack", Centre(0, 0, 620, 22), "#222c44", "builtin:round"));
    json barBg = UiObj("LoadingBarBg", Centre(0, 0, 620, 22), loadingBarBg);
    Add(barBg, {{"type", "Image"}, {"color", kAmberDeep}, {"imageType", "Filled"}, {"fillMethod", "Horizontal"}, {"fillAmount", 0}, {"raycastTarget", false}});
    Child(loading, barBg);
    json bar = UiObj("LoadingBar", Centre(0, 0, 612, 14), loadingBar);
    Add(bar, {{"type", "Image"}, {"color", kAmber}, {"imageType", "Filled"}, {"fillMethod", "Horizontal"}, {"fillAmount", 0}, {"raycastTarget", false}});
    Child(loading, bar);
    Child(loading, Label("LoadingPercent", "0%", Centre(0, -48, 300, 40), 28, kMuted, true, nullptr, loadingLabel));
    Child(loading, Label("LoadingTip", "Tip: brake before a landing island, then open the throttle for the next jump.", Centre(0, -150, 1100, 36), 24, kMuted));
    Child(canvas, loading);

    objects.push_back(canvas);
    return json{{"objects", objects}};
}

} // namespace contentgen
