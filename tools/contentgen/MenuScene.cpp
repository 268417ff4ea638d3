// The menu scene "MainMenu" (reached from a level: the pause card's home, the won and failed cards),
// its level-card and world-card prefabs, and the world level scenes it loads.
//
// One canvas holds every screen as a full-screen panel that slides (a KestTweener on the panel, played
// back and forth by the canvas's MenusTweenHolder under the menu's name): the main menu from the
// left, the other screens from the right, the credits from below; pop-ups grow from their centre. Later
// siblings draw on top: the panels, then the coin counter, then the pop-ups, then the loading panel.
// Behind the canvas a small 3D stage: a podium on the right where the rider stands (the rider
// selection's three previews on a turntable, and the background showcase before the selection opens).
//
// The worlds come from the level catalogue (levels/levels.json, each level's "world"): one panel per
// world with a level card per level, numbered as the catalogue numbers them, and one level scene per
// level ("AirportLevel_3": the ride scene with that level fixed, WorldLevelScene). The forest world is
// shown as the jungle. The sky world has no levels yet: its panel shows eight locked cards.
#include "ContentJson.h"
#include "UiJson.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace contentgen {

using namespace ui;

namespace {

// Menu names, as the behaviours ask for them.
constexpr const char *kTweenMain = "MainMenu";
// This is the name a menu is played by, not an object's name: the panel itself is called
// PlayerSelectionPanel. It is used once, in the menu list at the end of MenuScene.
constexpr const char *kTweenRiders = "PlayerSelection";

// One row of the menu's world table. The row order is part of the contract: MenuScene wires worlds
// 0 to 3 to the Airport, Jungle, Water and Sky fields of MainLevelSelect, and Worlds() writes to
// row 3 as the sky.
struct WorldDesc {
    // Matched exactly against each level's "world", and also the start of the level scenes' names,
    // so the jungle's scenes are called "ForestLevel_..." although the player reads JUNGLE.
    std::string key;       // the catalogue's world ("Forest")
    std::string shown;     // what the menu calls it ("JUNGLE")
    std::string button;    // the world chooser's button ("Jungle")
    std::string tween;     // the world panel's menu name
    std::string back;      // the panel's back button
    const char *colour;
    std::string caption;
    // Numbers count from 1 over the whole catalogue, not per world. A world owns first to first +
    // count - 1; with first 9 and count 8 that is levels 9 to 16. A count of 0 means no level has
    // been found yet.
    int first = 0, count = 0;  // the catalogue's level numbers
};

// Fills the world table from the catalogue in one pass. Because a world is kept as only a first
// number and a count, its levels must follow one another in the catalogue; a gap throws instead of
// giving cards the wrong numbers. The worlds themselves may come in a different order from the
// table.
std::vector<WorldDesc> Worlds(const json &inLevels) {
    std::vector<WorldDesc> w = {
        {"Airport", "AIRPORT", "Airport", "AirportMenu", "PortBack", "#4aa3ff", "Runways, ramps and hangars"},
        {"Forest", "JUNGLE", "Jungle", "JungleMenu", "ForestBack", "#3ecf6e", "Logs, bridges and seesaws"},
        {"Water", "WATER", "Water", "WaterLevelMenu", "WaterBack", "#2fc1d6", "Islands over open water"},
        {"Sky", "SKY", "Sky", "SkyLevelMenu", "SkyLevelBack", "#b58cff", "Coming soon"},
    };
    // Number of the level being read. It is raised before use, so the first entry is level 1.
    int n = 0;
    // Each level must land in exactly one of the three playable worlds. Say Airport holds levels 1
    // to 8, so first is 1 and count 8: a further Airport level must be number 9. If 9 is a Forest
    // level and 10 is Airport again, 1 + 8 is not 10 and the build stops with an error.
    for (const json &l : inLevels["levels"]) {
        ++n;
        const std::string world = l.value("world", std::string());
        bool known = false;
        // The sky row is left out of the match on purpose, so a catalogue level marked "Sky" stays
        // unknown and throws below, as does a level with a missing or misspelt world.
        for (WorldDesc &d : w)
            if (d.key == world && d.key != "Sky") {
                if (d.count > 0 && d.first + d.count != n) throw std::runtime_error("levels.json: the " + world + " levels are not in one run");
                if (d.count == 0) d.first = n;
                ++d.count;
                known = true;
            }
        if (!known) throw std::runtime_error("levels.json: level " + std::to_string(n) + " has no world of the menu (\"" + world + "\")");
    }
    // The sky's cards follow the catalogue's numbers.
    w[3].first = n + 1;
    // Eight cards fill the world panel's grid of four columns and two rows. This count does not
    // come from the catalogue, so code that makes real levels has to leave the sky out, as
    // WorldLevelScenes does.
    w[3].count = 8;
    return w;
}

/// A full-screen panel that slides in from (dx, dy) canvas units away; its tweener's id is `inTweenId`.
json Panel(const std::string &inName, int inId, int inTweenId, float inFromX, float inFromY, bool inActive = false, bool inVeil = true) {
    // The panel and its tweener need separate ids: behaviours open and close the panel through
    // inId, while the menu list plays the slide through inTweenId. The sign of the offset picks
    // the side: -1400 in x comes from the left and is written as OutX -14, 1400 comes from the
    // right, and -800 in y comes from below.
    json p = UiObj(inName, Fill(), inId);
    // Only the main menu is passed as active, so it is the one screen panel that is showing when
    // the scene is loaded.
    if (!inActive) p["active"] = false;
    // A veil over the 3D stage keeps the screen's cards readable (the rider's screens show the stage).
    if (inVeil) Add(p, ImageComponent("", "#0b1020a6"));
    // Anchored at (0, 0): the tweener's begin is 100 x OutX, 100 x OutY (KestTweener's anchored values).
    Add(p, {{"type", "KestTweener"},
            {"id", inTweenId},
            {"ScriptName", inName},
            {"PlayTweenOnStart", true},
            {"OutX", inFromX / 100.0f},
            {"OutY", inFromY / 100.0f},
            {"timetoFinishTween", 0.45},
            {"ease", "EaseOutCubic"}});
    return p;
}

/// A pop-up: a wrapper that grows from its centre (a scale tween from 0), the card inside it.
json PopUpWrapper(const std::string &inName, int inId, int inTweenId, float inWidth, float inHeight) {
    // The wrapper carries the size, the id and the scale tween, and the card put inside it simply
    // fills it. Growing the wrapper therefore takes the whole card along, title and buttons
    // included, without touching their own rectangles.
    json w = UiObj(inName, At(0.5f, 0.5f, 0, 0, inWidth, inHeight), inId);
    w["active"] = false;
    Add(w, {{"type", "KestTweener"},
            {"id", inTweenId},
            {"selectedType", "Scale"},
            {"ScriptName", inName},
            {"PlayTweenOnStart", true},
            {"ScaleAmount", 0},
            {"timetoFinishTween", 0.3},
            {"ease", "EaseOutCubic"}});
    return w;
}

// Places an instance of the shared Card prefab and recolours its root image, which is the rim. The
// caller adds the content as children. An id is passed only where a behaviour has to refer to the
// card.
json Card(const std::string &inName, const char *inRim, json inRect, int inId = 0) {
    json c = Instance("Card", inName, inId);
    Place(c, std::move(inRect));
    Set(c, "Image", {{"color", inRim}});
    return c;
}

/// A big button; primary: the amber face with dark writing, else the dark face with white.
json Button(const std::string &inName, const std::string &inLabel, const std::string &inIcon, json inRect, bool inPrimary,
            const char *inFace = nullptr, int inId = 0) {
    // The icon is named without its "builtin:" prefix, which is added below. The text goes to the
    // prefab's own label, so a label that a behaviour must rewrite is made differently: the caller
    // passes an empty text and adds a child label with a scene id, as the Select and Watch buttons
    // do.
    json b = Instance("Button", inName, inId);
    Place(b, std::move(inRect));
    Set(b, "Label/Text", {{"text", inLabel}});
    Set(b, "Icon/Image", {{"sprite", "builtin:" + inIcon}});
    // The prefab's colours are the primary look, so a primary button needs no override here. This
    // also means that inFace has no effect when inPrimary is true.
    if (!inPrimary) {
        Set(b, "Image", {{"color", inFace ? inFace : kSecondary}});
        Set(b, "Label/Text", {{"color", kWhite}});
        Set(b, "Icon/Image", {{"color", kWhite}});
    }
    return b;
}

json IconButton(const std::string &inName, const std::string &inIcon, json inRect) {
    json b = Instance("IconButton", inName);
    Place(b, std::move(inRect));
    Set(b, "Icon/Image", {{"sprite", "builtin:" + inIcon}});
    return b;
}

json Title(const std::string &inName, const std::string &inText, json inRect, const char *inColor = kWhite, int inSize = 0) {
    json t = Instance("Title", inName);
    Place(t, std::move(inRect));
    Set(t, "Text", {{"text", inText}, {"color", inColor}});
    // A size of 0 stands for "not given" and leaves the prefab's font size alone. Caption treats
    // its size the same way, and a null alignment likewise.
    if (inSize) Set(t, "Text", {{"fontSize", inSize}});
    return t;
}

json Caption(const std::string &inName, const std::string &inText, json inRect, const char *inColor = kMuted, int inSize = 0,
             const char *inAlign = nullptr, int inId = 0) {
    // Unlike Title, a caption can be given an id, because several of them are lines that
    // behaviours write to: the price in the buy pop-up, the current control mode and the
    // failed-loading text.
    json c = Instance("Caption", inName, inId);
    Place(c, std::move(inRect));
    Set(c, "Text", {{"text", inText}, {"color", inColor}});
    if (inSize) Set(c, "Text", {{"fontSize", inSize}});
    if (inAlign) Set(c, "Text", {{"alignment", inAlign}});
    return c;
}

/// A screen's header: back button top left, title beside it.
void Header(json &ioPanel, const std::string &inBack, const std::string &inTitle, const char *inColor = kWhite) {
    // The button takes the name the caller gives and the title gets the same name with "Title"
    // added, so the two never share a name. The button covers x 24 to 112, and the title begins at
    // 132, leaving 20 units between them.
    Child(ioPanel, IconButton(inBack, "arrow_left", At(0, 1, 24, -20, 88, 88)));
    Child(ioPanel, Title(inBack + "Title", inTitle, TopLeft(132, 26, 700, 80), inColor, 52));
}

/// A horizontal bar: a track and its fill (the fill's id is `inFillId`).
json Bar(const std::string &inName, json inRect, int inFillId, const char *inColor, float inFill = 0.0f) {
    // Track and fill have the same full rectangle, and the fill is attached second so that it
    // draws over the track. The bar's length is changed through fillAmount, from 0 for empty to 1
    // for full, not by resizing, which would squash the rounded ends.
    json bar = UiObj(inName, std::move(inRect));
    json track = UiObj("Track", Fill());
    Add(track, ImageComponent("builtin:round", "#2a3552"));
    Child(bar, track);
    json fill = UiObj("Fill", Fill(), inFillId);
    json img = ImageComponent("builtin:round", inColor);
    img["imageType"] = "Filled";
    img["fillMethod"] = "Horizontal";
    img["fillAmount"] = inFill;
    Add(fill, img);
    Child(bar, fill);
    return bar;
}

json Coin(const std::string &inName, json inRect) {
    json c = UiObj(inName, std::move(inRect));
    Add(c, ImageComponent("builtin:coin", kGold));
    return c;
}

} // namespace

// --- prefabs ------------------------------------------------------------------------------------------

json LevelCardPrefab() {
    // Ids inside the prefab.
    const int root = 1, face = 2, faceImage = 3, number = 4, lock = 5, star1 = 6, star2 = 7, star3 = 8;
    // Ids 1 to 8 are this prefab's own numbering. Objects and components draw from the same set of
    // numbers: face and lock name objects, faceImage names an Image component, so a number may be
    // used only once over both kinds.
    json card = Obj("Level_1", root);
    Add(card, RectComponent(At(0, 1, 0, 0, 250, 190)));
    // The world's colour round the face.
    Add(card, ImageComponent("builtin:round", "#4aa3ff"));
    // Everything the unlocker changes is handed to it by id: the lock object, the number label,
    // the face's image and the three earned stars from left to right. Reordering the stars would
    // fill the slots in another order.
    Add(card, {{"type", "LevelUnLocker"},
               {"lockButton", lock},
               {"levelCount", number},
               {"buttonImage", faceImage},
               {"Stars", {star1, star2, star3}}});
    // The pressable face, named like the level's scene when the card shows (LevelUnLocker).
    json f = UiObj("Face", Rect(0, 0, 1, 1, 0.5f, 0.5f, 0, 0, -10, -10), face);
    // The face is stretched over the card and made 10 units smaller each way: 240 by 180 inside
    // 250 by 190. That leaves a rim of 5 units on every side in which the world's colour shows.
    Add(f, {{"type", "Image"}, {"id", faceImage}, {"sprite", "builtin:round"}, {"color", "#1e2940"}, {"raycastTarget", false}});
    Add(f, {{"type", "Button"}, {"targetGraphic", faceImage}, {"highlightedColor", "#e8ecf5"}, {"pressedColor", "#ffd9a0"}});
    Add(f, {{"type", "KestButton"}});
    Child(f, Label("Caption", "LEVEL", Rect(0, 1, 1, 1, 0.5f, 1, 0, -12, 0, 24), 17, kDim, true));
    Child(f, Label("Number", "1", Rect(0, 1, 1, 1, 0.5f, 1, 0, -34, 0, 76), 64, kWhite, true, nullptr, number));
    // Three star slots, dim, with the earned stars drawn over them.
    const int stars[3] = {star1, star2, star3};
    // The three slots are centred at x = -62, 0 and 62; each is 50 wide, so 12 units stay free
    // between them. Each slot is added before its star because later siblings draw on top, and the
    // star starts inactive, so a card with no result shows just the dim slots.
    for (int i = 0; i < 3; ++i) {
        const float x = -62.0f + 62.0f * (float)i;
        json slot = UiObj("Slot" + std::to_string(i + 1), At(0.5f, 0, x, 16, 50, 50));
        Add(slot, ImageComponent("builtin:star", "#ffffff22"));
        Child(f, slot);
        json s = UiObj("Star" + std::to_string(i + 1), At(0.5f, 0, x, 16, 50, 50), stars[i]);
        s["active"] = false;
        Add(s, ImageComponent("builtin:star", "#ffcc33"));
        Child(f, s);
    }
    Child(card, f);
    // The lock: a dark veil over the face and the padlock, shown until the level is open.
    json l = UiObj("Lock", Fill(), lock);
    Add(l, ImageComponent("builtin:round", "#070a12c8"));
    json icon = UiObj("LockIcon", At(0.5f, 0.5f, 0, 6, 64, 64));
    Add(icon, ImageComponent("builtin:lock", kMuted));
    Child(l, icon);
    Child(card, l);
    // json::array is spelled out so that a single card still makes a list of one; plain braces
    // round one value would leave that to how the compiler reads them.
    return json{{"objects", json::array({card})}};
}

json WorldCardPrefab() {
    // This prefab serves both the world chooser and the two control mode cards. MenuScene changes
    // it by path ("Band/Image", "Band/Icon/Image", "Title/Text", "Caption/Text", "Levels/Text"),
    // so renaming a child here means changing those paths too.
    json card = Obj("WorldCard", 1);
    Add(card, RectComponent(At(0, 1, 0, 0, 270, 380)));
    Add(card, {{"type", "Image"}, {"id", 2}, {"sprite", "builtin:round"}, {"color", "#4aa3ff"}});
    Add(card, {{"type", "Button"}, {"targetGraphic", 2}, {"highlightedColor", "#e8ecf5"}, {"pressedColor", "#c8c8c8"}});
    Add(card, {{"type", "KestButton"}});
    json face = UiObj("Face", Rect(0, 0, 1, 1, 0.5f, 0.5f, 0, 0, -10, -10));
    Add(face, ImageComponent("builtin:round", "#121826f2"));
    Child(card, face);
    // Band and texts are anchored to both side edges and give only a margin, so they follow the
    // card's width: the band is 242 wide on the standard 270 card and 412 on the 440-wide mode
    // cards.
    json band = UiObj("Band", Rect(0, 1, 1, 1, 0.5f, 1, 0, -14, -28, 170));
    Add(band, ImageComponent("builtin:round", "#4aa3ff"));
    json icon = UiObj("Icon", At(0.5f, 0.5f, 0, 0, 96, 96));
    Add(icon, ImageComponent("builtin:star", "#ffffffd0"));
    Child(band, icon);
    Child(card, band);
    Child(card, Label("Title", "WORLD", Rect(0, 1, 1, 1, 0.5f, 1, 0, -196, -28, 56), 40, kWhite, true));
    Child(card, Label("Caption", "caption", Rect(0, 1, 1, 1, 0.5f, 1, 0, -252, -36, 60), 20, kMuted));
    json play = UiObj("Levels", Rect(0, 0, 1, 0, 0.5f, 0, 0, 22, -36, 40));
    Add(play, TextComponent("8 LEVELS", 22, kGold, true));
    Child(card, play);
    return json{{"objects", json::array({card})}};
}

// --- the scene ----------------------------------------------------------------------------------------

json MenuScene(const json &inLevels) {
    // Throws for a catalogue the menu cannot show, before any part of the scene has been built.
    const std::vector<WorldDesc> worlds = Worlds(inLevels);
    Ids id;
    json objects = json::array();

    // Ids of what the behaviours refer to.
    const int turntable = id(), showcase = id(), riders[3] = {id(), id(), id()}, shows[3] = {id(), id(), id()};
    const int canvas = id(), coinPill = id(), coinText = id(), streak = id(), streakTween = id();
    const int mainPanel = id(), mainTween = id(), mainComp = id();
    const int riderPanel = id(), riderTween = id(), riderComp = id(), riderCard = id(), riderName = id(), riderLine = id();
    const int statFills[3] = {id(), id(), id()}, priceText = id(), priceTween = id(), selectButton = id(), selectLabel = id(), selectTween = id();
    const int buyPopUp = id(), buyTween = id(), buyText = id(), poorPopUp = id(), poorTween = id();
    const int levelPanel = id(), levelTween = id();
    const int controlPanel = id(), controlTween = id(), controlText = id();
    const int storePanel = id(), storeTween = id(), storePoor = id(), storePoorTween = id();
    const int freePanel = id(), freeTween = id(), freeOffer = id(), freeNotice = id();
    const int creditPanel = id(), creditTween = id(), exitPanel = id(), exitTween = id();
    const int resetPanel = id(), currencyComp = id();
    const int loadingPanel = id(), loadingBar = id(), loadingPercent = id(), loadingHeading = id(), loadingNotice = id(), loadingNoticeText = id(),
              loadingComp = id();
    std::vector<int> worldPanels, worldTweens, videoPanels, worldGrids, worldTemplates;
    // Five ids for each world, the sky included, so that all these lists share the index of
    // worlds. Skipping a world here would shift every later panel to the wrong one.
    for (size_t i = 0; i < worlds.size(); ++i) {
        worldPanels.push_back(id());
        worldTweens.push_back(id());
        videoPanels.push_back(id());
        worldGrids.push_back(id());
        worldTemplates.push_back(id());
    }
    const int upgradeBars[3] = {id(), id(), id()}, upgradePrices[3] = {id(), id(), id()}, upgradeBuys[3] = {id(), id(), id()},
              upgradeDone[3] = {id(), id(), id()};

    // --- the stage -------------------------------------------------------------------------------------
    json cam = Obj("Main Camera");
    cam["tag"] = "MainCamera";
    Pose(cam, {0, 1.7f, -6.4f}, {9, 0, 0});
    Add(cam, {{"type", "Camera"}, {"fieldOfView", 48}, {"nearClipPlane", 0.3}, {"farClipPlane", 300}});
    // push_back stores a copy, so pose and components must be complete by now; a change to cam
    // after this line would not reach the scene. The same goes for every other object pushed to
    // the list.
    objects.push_back(cam);
    json sun = Obj("Sun");
    Pose(sun, {}, {42, -35, 0});
    Add(sun, {{"type", "Light"}});
    Add(sun, {{"type", "RenderSettings"},
              {"skyTop", "#1d3f7a"},
              {"skyHorizon", "#f3b98a"},
              {"skyBottom", "#5b4a44"},
              {"fogColor", "#e9b894"},
              {"fogStart", 25},
              {"fogEnd", 120},
              {"sunGlow", 1.0}});
    objects.push_back(sun);

    json stage = Obj("Stage");
    // Adds its prop straight to the stage object, which it holds by reference. All calls therefore
    // have to come before the stage is pushed to the scene's list.
    auto prop = [&](const std::string &inName, const std::string &inMesh, Vec3 inPos, Vec3 inEuler = {}, bool inShadow = false) {
        json o = Obj(inName);
        Pose(o, inPos, inEuler);
        Add(o, Mesh(inMesh, inShadow, 1.4f));
        Child(stage, o);
    };
    prop("Ground", "box:90:1:70:#5f8f3a", {0, -0.5f, 20});
    prop("Podium", "cylinder:1.75:0.28:#1b2233", {1.95f, -0.14f, 0.2f});
    prop("PodiumRim", "cylinder:1.9:0.16:#ffa62b", {1.95f, -0.2f, 0.2f});
    prop("RampLeft", "ramp:4.5:1.6:2.6", {-6.5f, 0, 6}, {0, -20, 0});
    prop("Rock0", "rock:1.3:2", {-3.8f, 0, 4.5f});
    prop("Rock1", "rock:2.2:5", {7.5f, 0, 9});
    prop("Rock2", "rock:1.6:7", {-9, 0, 12});
    const float pines[][3] = {{-11, 0, 18}, {-6, 0, 22}, {-1.5f, 0, 26}, {4, 0, 21}, {9, 0, 17}, {13, 0, 24}, {18, 0, 30}, {-16, 0, 28}};
    // The bound of 8 is the number of rows in pines and has to change with it. The mesh name is
    // derived from the index: for i = 4 it is "pine:7:7", placed at (9, 0, 17).
    for (int i = 0; i < 8; ++i) prop("Pine" + std::to_string(i), "pine:" + std::to_string(6 + i % 3) + ":" + std::to_string(i + 3), {pines[i][0], pines[i][1], pines[i][2]});
    prop("Flag", "flag:#ffa62b", {5.2f, 0, 3.5f});
    prop("Cone0", "cone", {-1.6f, 0, 1.4f});
    prop("Cone1", "cone", {-2.4f, 0, 2.2f});
    objects.push_back(stage);

    // The rider selection's previews stand on a turntable the player turns by dragging.
    json table = Obj("Turntable", turntable);
    // The table shares the podium's x and z, and the showcase below repeats this exact position,
    // turn and scale. Keep the two the same, or the rider jumps when the selection's preview takes
    // over from the showcase.
    Pose(table, {1.95f, 0.0f, 0.2f}, {0, -32, 0}, {1.2f, 1.2f, 1.2f});
    // The showcase: the rider chosen before, until the selection shows its own preview.
    json show = Obj("Showcase", showcase);
    Pose(show, {1.95f, 0.0f, 0.2f}, {0, -32, 0}, {1.2f, 1.2f, 1.2f});
    for (int i = 0; i < 3; ++i) {
        const std::string s = std::to_string(i + 1);
        // Each rider is built twice, once under the turntable and once under the showcase, since
        // an object has one parent and the two are switched separately. Both copies are called
        // "Rider_1" and so on, so behaviours must tell them apart by id.
        for (int which = 0; which < 2; ++which) {
            json r = Obj("Rider_" + s, which == 0 ? riders[i] : shows[i]);
            Pose(r, {}, {0, 90, 0});
            Add(r, Mesh("bike:" + s + ":all", true, 1.3f));
            json body = Obj("Body");
            Add(body, Mesh("rider:" + s + ":all"));
            Child(r, body);
            // All six riders start hidden. Which one stands on the podium is left to the rider
            // selection and the showcase, which receive their ids.
            r["active"] = false;
            Child(which == 0 ? table : show, r);
        }
    }
    // The showcase is given its own copies, not the turntable's, and the id of the rider selection
    // component, which is added further down with the rider panel.
    Add(show, {{"type", "RiderShowcase"}, {"riders", {shows[0], shows[1], shows[2]}}, {"selection", riderComp}});
    objects.push_back(table);
    objects.push_back(show);

    // --- the canvas ----------------------------------------------------------------------------------------
    json root = Obj("MenuCanvas", canvas);
    Add(root, {{"type", "RectTransform"}});
    Add(root, {{"type", "Canvas"}, {"matchWidthOrHeight", 0.5}});
    Add(root, {{"type", "MenuBackButton"}});
    Add(root, {{"type", "LevelSelectScript"}, {"LoadingScene", loadingPanel}});

    // Main menu.
    json mainP = Panel("MainMenuPanel", mainPanel, mainTween, -1400, 0, true, false);
    Add(mainP, {{"type", "MainMenu"},
                {"id", mainComp},
                {"PlayerSelection", riderPanel},
                {"Store", storePanel},
                {"Credit", creditPanel},
                {"ExitMenu", exitPanel},
                {"FreeCoinObj", freePanel},
                {"PlayerSelectionScript", riderComp}});
    Child(mainP, Title("Logo", "THROTTLE", TopLeft(66, 64, 640, 110), kWhite, 96));
    Child(mainP, Title("Tagline", "STUNT WORLDS", TopLeft(72, 170, 500, 44), kAmber, 30));
    json play = Button("Play", "PLAY", "play", TopLeft(70, 246, 440, 100), true);
    Set(play, "Label/Text", {{"fontSize", 42}});
    Child(mainP, play);
    // The smaller buttons come in pairs under PLAY and keep its width: 214 + 12 + 214 = 440, so
    // the right one starts at 70 + 214 + 12 = 296.
    Child(mainP, Button("Store", "GARAGE", "cart", TopLeft(70, 362, 214, 76), false));
    Child(mainP, Button("FreeCoins", "COINS", "coin", TopLeft(296, 362, 214, 76), false, "#24527f"));
    Child(mainP, Button("Credit", "CREDITS", "star", TopLeft(70, 454, 214, 68), false));
    Child(mainP, Button("Exit", "EXIT", "exit", TopLeft(296, 454, 214, 68), false));
    Child(mainP, Caption("Hint", "Arrow keys or the screen's buttons ride  ·  Esc goes back", TopLeft(70, 650, 760, 32), kMuted, 20));
    Child(root, mainP);

    // Rider selection.
    json riderP = Panel("PlayerSelectionPanel", riderPanel, riderTween, 1400, 0, false, false);
    Header(riderP, "PlayerSelectionBack", "CHOOSE YOUR RIDER");
    // The drag area over the podium turns the preview.
    json drag = UiObj("TurnArea", At(0, 0.5f, 720, -10, 440, 470));
    // The colour has zero alpha, so the area itself is unseen and the rider shows through it.
    Add(drag, {{"type", "Image"}, {"color", "#00000000"}});
    // Dragging turns the table, not a single rider, so the angle stays as the player left it when
    // another preview is shown.
    Add(drag, {{"type", "RotatingCharacters"}, {"Character", turntable}});
    Child(riderP, drag);
    json turnHint = UiObj("TurnHint", At(0, 0, 850, 36, 200, 40));
    Add(turnHint, ImageComponent("builtin:round", "#0f1420b0"));
    Child(turnHint, Label("TurnHintText", "drag to turn", Fill(), 20, kMuted, true));
    Child(riderP, turnHint);
    // The card has an id of its own because PlayerSelectionMenu gets it as SelectionMenu,
    // separately from the whole panel.
    json info = Card("RiderCard", kAmber, TopLeft(40, 124, 470, 500), riderCard);
    Child(info, Label("RiderName", "RIDER", TopLeft(30, 26, 410, 56), 44, kWhite, true, "MiddleLeft", riderName));
    Child(info, Label("RiderLine", "", TopLeft(30, 82, 410, 32), 21, kMuted, false, "MiddleLeft", riderLine));
    const char *stats[3] = {"SPEED", "GRIP", "AIR"};
    for (int i = 0; i < 3; ++i) {
        // Rows are 50 apart, at y 136, 186 and 236. The bar is 16 high beside a label of 30, so
        // moving it down by 7 centres it on the text.
        const float y = 136.0f + 50.0f * (float)i;
        Child(info, Label(std::string("Stat") + stats[i], stats[i], TopLeft(30, y, 110, 30), 19, kDim, true, "MiddleLeft"));
        Child(info, Bar(std::string("StatBar") + stats[i], TopLeft(140, y + 7, 300, 16), statFills[i], kAmber, 0.5f));
    }
    Child(info, Coin("PriceCoin", TopLeft(30, 310, 44, 44)));
    json price = Label("Price", "0", TopLeft(86, 302, 330, 60), 40, kGold, true, "MiddleLeft", priceText);
    Add(price, {{"type", "KestTweener"}, {"id", priceTween}, {"selectedType", "Scale"}, {"ScriptName", "PricePopUp"}, {"ScaleAmount", 0.6},
                {"timetoFinishTween", 0.3}, {"ease", "EaseOutBack"}});
    Child(info, price);
    // The select / buy button, in a wrapper that punches when the rider on show changes (KestTweenCall
    // "SelectPoPUp"); its label is the rider selection's, so it is this instance's own child.
    json selectWrap = UiObj("SelectPunch", TopLeft(30, 390, 270, 84));
    // The punch scales this wrapper and not the button, so the button's own scale is left alone
    // and it merely fills the wrapper.
    Add(selectWrap, {{"type", "KestTweener"}, {"id", selectTween}, {"selectedType", "Scale"}, {"ScriptName", "SelectPoPUp"}, {"ScaleAmount", 0.8},
                     {"timetoFinishTween", 0.3}, {"ease", "EaseOutBack"}});
    // The built-in label is blanked here, and the SelectLabel child below takes its place. Its
    // rectangle is 60 narrower and moved 22 to the right, which leaves 52 units free on the left
    // for the icon and 8 on the right.
    json select = Button("Select", "", "play", Fill(), true, nullptr, selectButton);
    Child(select, Label("SelectLabel", "select", Rect(0, 0, 1, 1, 0.5f, 0.5f, 22, 0, -60, 0), 30, kInk, true, nullptr, selectLabel));
    Child(selectWrap, select);
    Child(info, selectWrap);
    json freeCoin = Button("FreeCoin", "COINS", "coin", TopLeft(312, 390, 128, 84), false, "#24527f");
    Set(freeCoin, "Label/Text", {{"fontSize", 20}});
    Child(info, freeCoin);
    Child(riderP, info);
    // The arrows are attached after the drag area, so as later siblings they lie above it.
    Child(riderP, IconButton("Previous", "arrow_left", At(0, 0.5f, 640, -10, 84, 84)));
    Child(riderP, IconButton("Next", "arrow_right", At(1, 0.5f, -40, -10, 84, 84)));
    json riderList = json::array();
    // names, lines, prices and fills are parallel lists: index i is the same rider in each, and
    // also in riders and in the mesh name "rider:" + (i + 1). Reordering one list alone would sell
    // one rider under another's name.
    const char *names[3] = {"BLAZE", "VIPER", "TITAN"};
    const char *lines[3] = {"Motocross racer. Light and lively.", "Road racer. Flat out on the long runs.", "Enduro rider in armour. Sure-footed."};
    const int prices[3] = {0, 2500, 6000};
    // The three values of a row belong to SPEED, GRIP and AIR, the order in which statFills and
    // FillImages list the bars. VIPER, for example, has 0.9, 0.55 and 0.6.
    const float fills[3][3] = {{0.55f, 0.7f, 0.8f}, {0.9f, 0.55f, 0.6f}, {0.6f, 0.95f, 0.7f}};
    for (int i = 0; i < 3; ++i)
        riderList.push_back({{"playerObject", riders[i]},
                             {"price", prices[i]},
                             {"percentage", {fills[i][0], fills[i][1], fills[i][2]}},
                             {"info", {names[i], lines[i]}}});
    // The hub of the buying flow: it holds the previews with their prices, the labels it writes,
    // both pop-ups and the panels it can lead to. AllPlayers points at the turntable's copies, so
    // it leaves the showcase's alone.
    Add(riderP, {{"type", "PlayerSelectionMenu"},
                 {"id", riderComp},
                 {"AllPlayers", riderList},
                 {"priceText", priceText},
                 {"popUpPriceText", buyText},
                 {"selectButtonText", selectLabel},
                 {"infoTexts", {riderName, riderLine}},
                 {"FillImages", {statFills[0], statFills[1], statFills[2]}},
                 {"SelectionMenu", riderCard},
                 {"PurchacePopUp", buyPopUp},
                 {"InsufficientFundPopUp", poorPopUp},
                 {"LevelSelect", levelPanel},
                 {"WatchVideoObj", freePanel},
                 {"MainMenu", mainPanel}});
    Child(root, riderP);

    // Level selection: the world chooser.
    json levelP = Panel("LevelSelectionPanel", levelPanel, levelTween, 1400, 0);
    Header(levelP, "LevelSelectionBack", "CHOOSE A WORLD");
    json worldIds = json::object();
    for (size_t i = 0; i < worlds.size(); ++i) {
        const WorldDesc &w = worlds[i];
        // The card is named after the world's button text ("Jungle"), not its catalogue key. Cards
        // are 270 wide at steps of 300, so the four start at x 46, 346, 646 and 946 with 30 units
        // between them.
        json c = Instance("WorldCard", w.button);
        Place(c, TopLeft(46.0f + 300.0f * (float)i, 132, 270, 380));
        Set(c, "Image", {{"color", w.colour}});
        Set(c, "Band/Image", {{"color", w.colour}});
        Set(c, "Title/Text", {{"text", w.shown}});
        Set(c, "Caption/Text", {{"text", w.caption}});
        // The sky has a count of 8 for its locked cards, so without this case its card would
        // promise "8 LEVELS".
        Set(c, "Levels/Text", {{"text", w.key == "Sky" ? std::string("SOON") : std::to_string(w.count) + " LEVELS"}});
        Child(levelP, c);
    }
    Child(levelP, Caption("WorldHint", "The first level of every world is open. A finished level earns its stars and opens the next.",
                          TopLeft(46, 540, 880, 60), kMuted, 20));
    Child(levelP, Button("Controls", "CONTROLS", "tilt", At(1, 0, -46, 36, 270, 72), false));
    // The fixed indices 0 to 3 depend on the row order in Worlds(); a world inserted in the middle
    // there would open the wrong panel here.
    Add(levelP, {{"type", "MainLevelSelect"},
                 {"PlayerSelection", riderPanel},
                 {"AirportMenu", worldPanels[0]},
                 {"JungleMenu", worldPanels[1]},
                 {"WaterLevels", worldPanels[2]},
                 {"SkyLevels", worldPanels[3]},
                 {"ControllerMenu", controlPanel}});
    Add(levelP, {{"type", "AllLevelsUnlock"}});
    Child(root, levelP);

    // The worlds: a grid of level cards made from the first one (LevelButtonCreator).
    for (size_t i = 0; i < worlds.size(); ++i) {
        const WorldDesc &w = worlds[i];
        const bool sky = w.key == "Sky";
        json p = Panel(w.button + "Panel", worldPanels[i], worldTweens[i], 1400, 0);
        Header(p, w.back, w.shown, w.colour);
        // The size is exactly four columns by two rows of cards: 4 x 250 + 3 x 24 = 1072 wide and
        // 2 x 190 + 24 = 404 high. A world with more than eight levels would run past the bottom,
        // towards the hint and the unlock button.
        json grid = UiObj("Levels", TopLeft(104, 132, 1072, 404), worldGrids[i]);
        Add(grid, {{"type", "GridLayoutGroup"}, {"cellSize", V2(250, 190)}, {"spacing", V2(24, 24)}, {"columns", 4}});
        // This must stay the last component added to the grid: the sky branch below removes the
        // creator by erasing the last entry, and would remove whatever else had been put after it.
        Add(grid, {{"type", "LevelButtonCreator"}, {"FirstButton", worldTemplates[i]}, {"ObjToCreateCount", w.count}});
        // The template is already named after the world's first catalogue number, for example
        // "Level_9" for a world that starts at 9, so the cards do not begin at 1 in every world.
        json first = Instance("LevelCard", "Level_" + std::to_string(w.first), worldTemplates[i]);
        // The prefix is the catalogue's key and not the name on screen, because WorldLevelScenes
        // names the scenes by that key.
        Set(first, "LevelUnLocker", {{"levelScenePrefix", sky ? std::string("Sky") : w.key}});
        Set(first, "Image", {{"color", w.colour}});
        if (!sky) {
            Child(grid, first);
        } else {
            // The sky has no levels yet: eight locked cards, numbered on, made here (no creator runs).
            grid["components"].erase(grid["components"].size() - 1);
            for (int n = w.first; n < w.first + w.count; ++n) {
                json card = Instance("LevelCard", "Level_" + std::to_string(n));
                Set(card, "Image", {{"color", w.colour}});
                // With the unlocker off, the card keeps the prefab's state: lock shown and stars
                // hidden. Nothing else fills in the number then, so it is written by hand on the
                // next line.
                Set(card, "LevelUnLocker", {{"enabled", false}});
                Set(card, "Face/Number/Text", {{"text", std::to_string(n)}});
                Child(grid, card);
            }
        }
        Child(p, grid);
        if (sky) {
            // Attached after the grid, so it lies across the middle of the locked cards.
            json soon = Card("ComingSoon", w.colour, At(0.5f, 0.5f, 0, -20, 620, 150));
            Child(soon, Title("SoonTitle", "COMING SOON", TopLeft(40, 22, 540, 60), kWhite, 48));
            Child(soon, Caption("SoonLine", "The sky world is still being built. Its levels open in an update.", TopLeft(40, 86, 540, 40), kMuted, 20));
            Child(p, soon);
        } else {
            Child(p, Caption("StarsHint", "Fast finishes earn more stars: the won card shows the time for the next one.",
                             TopLeft(104, 560, 760, 60), kMuted, 20));
            json unlock = Button("Unlock" + w.key, "VIDEO UNLOCK", "play", At(1, 0, -104, 36, 300, 68), false, "#24527f");
            // The button swaps the two itself: it shows this world's unlock overlay and hides the
            // world's panel. Both ids use the same index, so each world opens its own overlay.
            Set(unlock, "KestButton", {{"SelectedButtonType", "TargetActiveDeactiveParent"}, {"ObjectToActivate", videoPanels[i]},
                                       {"ObjectToDeActivate", worldPanels[i]}});
            Child(p, unlock);
        }
        Child(root, p);

        // Everything below belongs to playable worlds only, so the sky gets no unlock overlay.
        if (sky) continue;
        // The rewarded unlock of this world.
        json v = UiObj(w.button + "VideoUnlock", Fill(), videoPanels[i]);
        v["active"] = false;
        json vc = Card("VideoCard", kBlue, At(0.5f, 0.5f, 0, 0, 660, 300));
        // Drawn here and not with the ids at the top, since only this iteration uses them: the two
        // texts and the behaviour that writes to them are all built within it.
        const int infoId = id(), buttonTextId = id();
        Child(vc, Title("VideoTitle", "UNLOCK A LEVEL", TopLeft(36, 26, 580, 56), kWhite, 42));
        Child(vc, Caption("VideoInfo", "Watch a video: ##### gets three stars and the level after it opens.", TopLeft(36, 92, 590, 70), kMuted, 21,
                          nullptr, infoId));
        json watch = Button("watchVideo" + w.key, "", "play", TopLeft(36, 190, 340, 76), true);
        Set(watch, "Label/Text", {{"text", ""}});
        // As with the Select button, the writing is a child of its own with a scene id, so that
        // videoUnlockLevel can be given it as buttonText.
        Child(watch, Label("WatchLabel", "Watch Video ", Rect(0, 0, 1, 1, 0.5f, 0.5f, 22, 0, -60, 0), 24, kInk, true, nullptr, buttonTextId));
        Child(vc, watch);
        Child(vc, Button("backToLevelSelection" + w.key, "BACK", "arrow_left", TopLeft(392, 190, 232, 76), false));
        Child(v, vc);
        // LevelSelMenu is this world's own panel, the one the unlock button has hidden, and not
        // the world chooser.
        Add(v, {{"type", "videoUnlockLevel"}, {"infoText", infoId}, {"buttonText", buttonTextId}, {"LevelSelMenu", worldPanels[i]}});
        Child(root, v);
    }

    // The control mode choice.
    json controlP = Panel("ControllerPanel", controlPanel, controlTween, 1400, 0);
    Header(controlP, "ControlSelectionBack", "HOW DO YOU RIDE?");
    // Turns the world card into a mode card by overriding its colours, icon and texts. It is made
    // 440 wide instead of 270, which works because the prefab's parts stretch with it. The two
    // cards stand at x 160 to 600 and 680 to 1120.
    auto modeCard = [&](const std::string &inName, const std::string &inTitle, const std::string &inIcon, const std::string &inLine, float inX) {
        json c = Instance("WorldCard", inName);
        Place(c, TopLeft(inX, 132, 440, 380));
        Set(c, "Image", {{"color", kAmber}});
        Set(c, "Band/Image", {{"color", "#2b3650"}});
        Set(c, "Band/Icon/Image", {{"sprite", "builtin:" + inIcon}});
        Set(c, "Title/Text", {{"text", inTitle}});
        Set(c, "Caption/Text", {{"text", inLine}});
        Set(c, "Levels/Text", {{"text", "RIDE"}});
        Child(controlP, c);
    };
    modeCard("TiltMode", "TILT", "tilt", "Tilt the phone to lean. On a computer: a gamepad's stick or the arrow keys.", 160);
    modeCard("TouchMode", "TOUCH", "arrow_right", "Lean with the buttons in the screen's corners.", 680);
    // Starts empty; ControllerSelection has its id as currentModeText.
    Child(controlP, Caption("ModeNow", "", TopLeft(160, 540, 960, 40), kGold, 22, "MiddleCenter", controlText));
    Add(controlP, {{"type", "ControllerSelection"}, {"LevelSelection", levelPanel}, {"LoadingScreen", loadingPanel}, {"currentModeText", controlText}});
    Child(root, controlP);

    // The store: three upgrade panels (the garage's collectibles; they change nothing in a ride).
    json storeP = Panel("StorePanel", storePanel, storeTween, 1400, 0);
    Header(storeP, "StoreBack", "GARAGE");
    Child(storeP, Caption("StoreLine", "Collect every upgrade for your garage. Coins come from finished levels.", TopLeft(132, 100, 900, 34), kMuted, 21));
    // The first column becomes the panel object's name, the other two are the title and the line
    // on the card. The row index also ties together the button name and the bar, price, button and
    // label ids.
    const char *items[3][3] = {{"UpgradeNeon", "NEON LIGHTS", "Light the garage in every colour."},
                               {"UpgradeTrophies", "TROPHY SHELF", "A shelf for every cup you win."},
                               {"UpgradeTools", "TOOL WALL", "Every spanner in its place."}};
    const char *buyNames[3] = {"BuyNeon", "BuyTrophies", "BuyTools"};
    for (int i = 0; i < 3; ++i) {
        // The panel's object names its saved key; the card inside it draws.
        json panel = UiObj(items[i][0], TopLeft(46.0f + 404.0f * (float)i, 160, 380, 400));
        json c = Card("Card", kAmber, Fill());
        Child(c, Title("ItemTitle", items[i][1], TopLeft(28, 26, 330, 50), kWhite, 36));
        Child(c, Caption("ItemLine", items[i][2], TopLeft(28, 80, 330, 60), kMuted, 20));
        Child(c, Bar("Progress", TopLeft(28, 168, 324, 22), upgradeBars[i], kGreen));
        Child(c, Label("NextCaption", "NEXT STEP", TopLeft(28, 212, 200, 28), 18, kDim, true, "MiddleLeft"));
        Child(c, Coin("PriceCoin", TopLeft(28, 246, 40, 40)));
        Child(c, Label("Price", "0", TopLeft(78, 240, 250, 52), 36, kGold, true, "MiddleLeft", upgradePrices[i]));
        // The button and the "Done" label share one rectangle. They are meant to take turns: the
        // handler gets the button as the object to disable on completion and the label as the text
        // to write then, and the label is empty until that happens.
        Child(c, Button(buyNames[i], "BUY", "cart", TopLeft(28, 306, 324, 72), true, nullptr, upgradeBuys[i]));
        Child(c, Label("Done", "", TopLeft(28, 306, 324, 72), 34, kGreen, true, nullptr, upgradeDone[i]));
        Child(panel, c);
        // The price list and the fill list have five entries each and run side by side: the third
        // pairs a price of 1800 with a bar at 0.5. Change their length together. BuyButtonName
        // comes from the same array as the button's object name, so the two cannot drift apart.
        Add(panel, {{"type", "StoreUpgradeHandler"},
                {"purchaseCurrency", {400, 900, 1800, 3500, 3500}},
                {"ProgressFillAmount", {0.0, 0.25, 0.5, 0.75, 1.0}},
                {"ProgressFill", upgradeBars[i]},
                {"CurrentUpgradeCurrency", upgradePrices[i]},
                {"BuyButtonName", buyNames[i]},
                {"NoCurrenPopUp", storePoor},
                {"OnCompleteDisableObject", upgradeBuys[i]},
                {"onCompleteStringText", upgradeDone[i]},
                {"stringToWriteOnComplete", "COMPLETE!"}});
        Child(storeP, panel);
    }
    // The store and all three upgrade panels point at the same pop-up for too few coins; the rider
    // selection has a different one.
    Add(storeP, {{"type", "StoreMenuScript"}, {"NoCurrenPopUp", storePoor}, {"StoreObj", storePanel}});
    Child(root, storeP);

    // Free coins: the offer, or the notice that no video can be shown (the notice's button goes back).
    json freeP = Panel("FreeCoinsPanel", freePanel, freeTween, 1400, 0);
    Header(freeP, "WatchVideoBack", "FREE COINS");
    json freeCard = Card("FreeCard", kBlue, At(0.5f, 0.5f, 0, -10, 700, 330));
    Child(freeCard, Coin("BigCoin", TopLeft(36, 34, 96, 96)));
    Child(freeCard, Title("FreeTitle", "+1000 COINS", TopLeft(150, 40, 500, 60), kGold, 48));
    Child(freeCard, Caption("FreeLine", "Watch a short video and the coins are yours.", TopLeft(150, 100, 520, 36), kMuted, 21));
    // Offer and notice lie in the same rectangle, so only one may be active at a time. The offer
    // starts hidden and the notice shown, so until WatchVideoToGetCoins switches them the player
    // is not offered a video.
    json offer = Button("Watch", "WATCH VIDEO", "play", TopLeft(36, 190, 628, 96), true, nullptr, freeOffer);
    offer["active"] = false;
    Child(freeCard, offer);
    json notice = Button("NoAvailable", "NO VIDEO RIGHT NOW  ·  BACK", "arrow_left", TopLeft(36, 190, 628, 96), false, nullptr, freeNotice);
    Child(freeCard, notice);
    Child(freeP, freeCard);
    Add(freeP, {{"type", "WatchVideoToGetCoins"}, {"VideoAvailable", freeOffer}, {"NoAvailable", freeNotice}});
    Child(root, freeP);

    // Credits, with the way to erase the save store (behind a confirmation).
    json creditP = Panel("CreditsPanel", creditPanel, creditTween, 0, -800);
    Header(creditP, "CreditsBack", "CREDITS");
    json creditCard = Card("CreditCard", kAmber, At(0.5f, 0.5f, 0, -20, 820, 420));
    const char *creditLines[] = {"THROTTLE  ·  a motorbike stunt and trials game",
                                 "Design, code, models and sound: the Throttle team",
                                 "Made with SDL2, Bullet, OpenAL Soft, SQLite, FreeType, FriBidi",
                                 "Thanks for riding!"};
    // Lines are 48 apart and 40 high, starting at y 34, 82, 130 and 178. The last one is picked
    // out in gold by its index, so a line added to the list needs both the bound and that test
    // changed.
    for (int i = 0; i < 4; ++i)
        Child(creditCard, Caption("Line" + std::to_string(i), creditLines[i], TopLeft(40, 34.0f + 48.0f * (float)i, 740, 40), i == 3 ? kGold : kMuted, 24));
    json reset = Button("ResetProgress", "ERASE PROGRESS", "close", TopLeft(40, 300, 360, 76), false, "#5a1f28");
    // This only opens the confirmation and leaves the credits where they are; no progress is
    // erased by this button.
    Set(reset, "KestButton", {{"SelectedButtonType", "TargetActiveOnly"}, {"ObjectToActivate", resetPanel}});
    Child(creditCard, reset);
    Child(creditP, creditCard);
    Child(root, creditP);

    // The exit prompt.
    json exitP = PopUpWrapper("ExitPanel", exitPanel, exitTween, 640, 290);
    json exitCard = Card("ExitCard", kRed, Fill());
    Child(exitCard, Title("ExitTitle", "LEAVE THROTTLE?", TopLeft(36, 28, 560, 60), kWhite, 46));
    Child(exitCard, Caption("ExitLine", "Your coins, riders and stars are saved.", TopLeft(36, 96, 560, 36), kMuted, 22));
    // Staying is the primary, amber button and quitting the dark red one, so the eye falls on the
    // choice that loses nothing. The erase confirmation is coloured by the same rule.
    Child(exitCard, Button("Yes", "QUIT", "exit", TopLeft(36, 174, 270, 80), false, "#7a2430"));
    Child(exitCard, Button("No", "STAY", "play", TopLeft(334, 174, 270, 80), true));
    Child(exitP, exitCard);
    // ExitScript gets the coin counter and the main menu panel by id, since both lie outside the
    // prompt. The prompt is attached before the counter, so in drawing order the counter is above
    // it.
    Add(exitP, {{"type", "ExitScript"}, {"TotalCoin", coinPill}, {"Mainmenu", mainPanel}});
    Child(root, exitP);

    // The coin counter (and the streak label under it), above the panels.
    json pill = UiObj("CoinCounter", At(1, 1, -24, -24, 240, 70), coinPill);
    Add(pill, ImageComponent("builtin:round", "#0f1420d8"));
    Child(pill, Coin("Coin", At(0, 0.5f, 14, 0, 44, 44)));
    // The text is 72 narrower than the pill and moved 28 to the right, so it runs from 64 to 232
    // of the 240 units. The coin ends at 58 and the number never touches it.
    Child(pill, Label("Coins", "0", Rect(0, 0, 1, 1, 0.5f, 0.5f, 28, 0, -72, 0), 32, kGold, true, "MiddleRight", coinText));
    // This component is called from elsewhere too: the erase confirmation runs its ClearCurrency
    // through currencyComp.
    Add(pill, {{"type", "TotalCurrency"}, {"id", currencyComp}, {"TotalCurrencytext", coinText}});
    Child(root, pill);
    // Sits just under the counter: the pill starts 24 below the top edge and is 70 high, ending at
    // 94, and this label begins at 98. It is a sibling of the pill and not its child, so hiding
    // the pill does not hide it.
    json streakLabel = Label("CoinStreak", " ", At(1, 1, -32, -98, 200, 36), 26, kGreen, true, "MiddleRight", streak);
    Add(streakLabel, {{"type", "KestTweener"}, {"id", streakTween}, {"selectedType", "Scale"}, {"ScriptName", "CoinStreak"}, {"ScaleAmount", 1.4},
                      {"timetoFinishTween", 0.25}, {"ease", "EaseOutQuad"}});
    Add(streakLabel, {{"type", "CoinsUiPunch"}, {"ui", streak}, {"tween", streakTween}});
    Child(root, streakLabel);

    // Pop-ups of the rider selection and the store.
    json buyP = PopUpWrapper("PurchasePopUp", buyPopUp, buyTween, 640, 300);
    json buyCard = Card("BuyCard", kAmber, Fill());
    Child(buyCard, Title("BuyTitle", "BUY THIS RIDER?", TopLeft(36, 28, 560, 56), kWhite, 42));
    Child(buyCard, Caption("BuyLine", "", TopLeft(36, 92, 570, 40), kGold, 24, nullptr, buyText));
    // The button names differ from pop-up to pop-up (PYes and PNo here, Yes and No in the exit
    // prompt), which keeps the answers distinct wherever a button is known by its name.
    Child(buyCard, Button("PYes", "BUY", "cart", TopLeft(36, 180, 270, 84), true));
    Child(buyCard, Button("PNo", "CANCEL", "close", TopLeft(334, 180, 270, 84), false));
    Child(buyP, buyCard);
    Child(root, buyP);
    json poorP = PopUpWrapper("InsufficientPopUp", poorPopUp, poorTween, 640, 300);
    json poorCard = Card("PoorCard", kRed, Fill());
    Child(poorCard, Title("PoorTitle", "NOT ENOUGH COINS", TopLeft(36, 28, 560, 56), kWhite, 42));
    Child(poorCard, Caption("PoorLine", "Finish levels to earn coins, then come back for this rider.", TopLeft(36, 92, 570, 64), kMuted, 22));
    Child(poorCard, Button("backToplayerMenu", "OK", "check", TopLeft(36, 180, 568, 84), true));
    Child(poorP, poorCard);
    Child(root, poorP);
    json storePoorP = PopUpWrapper("StoreNoCoinsPopUp", storePoor, storePoorTween, 640, 300);
    json storePoorCard = Card("StorePoorCard", kRed, Fill());
    Child(storePoorCard, Title("StorePoorTitle", "NOT ENOUGH COINS", TopLeft(36, 28, 560, 56), kWhite, 42));
    Child(storePoorCard, Caption("StorePoorLine", "This step costs more than you have. Finished levels pay coins.", TopLeft(36, 92, 570, 64), kMuted, 22));
    Child(storePoorCard, Button("ok", "OK", "check", TopLeft(36, 180, 568, 84), true));
    Child(storePoorP, storePoorCard);
    Child(root, storePoorP);

    // Erasing the save store: only after this confirmation.
    json resetP = UiObj("ResetConfirm", Fill(), resetPanel);
    resetP["active"] = false;
    Add(resetP, ImageComponent("", "#000000a8", true));
    json resetCard = Card("ResetCard", kRed, At(0.5f, 0.5f, 0, 0, 700, 330));
    Child(resetCard, Title("ResetTitle", "ERASE ALL PROGRESS?", TopLeft(36, 28, 630, 56), kWhite, 42));
    Child(resetCard, Caption("ResetLine", "Coins, riders, stars, upgrades and settings are all erased. This cannot be undone.", TopLeft(36, 92, 630, 70),
                             kMuted, 22));
    json yes = Button("ResetYes", "ERASE", "close", TopLeft(36, 210, 300, 84), false, "#a3303d");
    // The erasing is done by the coin counter's component, not by this dialog, so the counter must
    // keep both its id and the method name used here.
    Set(yes, "Button", {{"onClick", {Call(currencyComp, "TotalCurrency", "ClearCurrency")}}});
    Set(yes, "KestButton", {{"SelectedButtonType", "LoadedLevel"}});
    Child(resetCard, yes);
    json no = Button("ResetNo", "KEEP", "check", TopLeft(364, 210, 300, 84), true);
    // The call goes to the object itself and no component is named, hence the empty type:
    // SetActive(false) closes the confirmation and nothing else happens.
    Set(no, "Button", {{"onClick", {CallWith(resetPanel, "", "SetActive", false)}}});
    Child(resetCard, no);
    Child(resetP, resetCard);
    Child(root, resetP);

    // Loading: the whole screen.
    json loading = UiObj("LoadingPanel", Fill(), loadingPanel);
    loading["active"] = false;
    Add(loading, ImageComponent("", "#0b0f18f4", true));
    Add(loading, {{"type", "Loading"},
                  {"id", loadingComp},
                  {"progressBallImage", loadingBar},
                  {"loadinTextCount", loadingPercent},
                  {"loadingHeader", loadingHeading},
                  {"failedNotice", loadingNotice},
                  {"failedText", loadingNoticeText}});
    Child(loading, Label("LoadingHeading", "Loading", At(0.5f, 0.5f, 0, 90, 700, 80), 56, kWhite, true, nullptr, loadingHeading));
    // Loading is given the id of the bar's fill, not of the bar, because the fill is the image
    // whose amount grows.
    Child(loading, Bar("LoadingBar", At(0.5f, 0.5f, 0, 0, 640, 26), loadingBar, kAmber));
    Child(loading, Label("LoadingPercent", "1%", At(0.5f, 0.5f, 0, -56, 300, 44), 30, kMuted, true, nullptr, loadingPercent));
    Child(loading, Label("LoadingTip", "Tip: lean back in the air to land on both wheels.", At(0.5f, 0, 0, 60, 900, 40), 22, kDim));
    // The card stays hidden inside the loading panel until it is needed. Its button calls the
    // Loading component directly, which gives the player a way back to the worlds from a screen
    // that covers all other buttons.
    json failed = Card("LoadingFailed", kRed, At(0.5f, 0.5f, 0, -190, 700, 170));
    failed["active"] = false;
    Child(failed, Caption("FailedText", "", TopLeft(36, 24, 630, 40), kWhite, 24, nullptr, loadingNoticeText));
    json back = Button("LoadingBack", "BACK TO THE WORLDS", "arrow_left", TopLeft(36, 76, 420, 70), true);
    Set(back, "Button", {{"onClick", {Call(loadingComp, "Loading", "BackToLevelSelection")}}});
    Child(failed, back);
    // Ties the card to failedNotice. It has to be set before the card is attached on the next
    // line.
    failed["id"] = loadingNotice;
    Child(loading, failed);
    Child(root, loading);

    // The menu tweens: each menu's name and the tweeners it plays.
    json menus = json::array();
    // Adds one entry to the list above, a menu name with the tweeners it plays. The names are
    // lookup keys and must match what the behaviours ask for letter by letter, odd spellings such
    // as "PlayerSelectInfficient" included.
    auto menu = [&](const std::string &inName, std::initializer_list<int> inTweens) { menus.push_back({{"MenuName", inName}, {"tweens", inTweens}}); };
    menu(kTweenMain, {mainTween});
    menu(kTweenRiders, {riderTween});
    menu("CreditMenu", {creditTween});
    menu("ExitMenu", {exitTween});
    menu("Store", {storeTween});
    menu("FreeCurrency", {freeTween});
    menu("LevelSelection", {levelTween});
    menu("ControllerSelection", {controlTween});
    // The world panels take their menu names from the table, the sky's too. The loading panel, the
    // erase confirmation and the video overlays have no tweener and so no entry here.
    for (size_t i = 0; i < worlds.size(); ++i) menu(worlds[i].tween, {worldTweens[i]});
    menu("PlayerSelectBuy", {buyTween});
    menu("PlayerSelectInfficient", {poorTween});
    // Mind the names: this entry is the store's pop-up. The rider selection's pop-up object is the
    // one called "InsufficientPopUp", but it is played under "PlayerSelectInfficient".
    menu("InsufficientPopUp", {storePoorTween});
    // Comes last because the list has to be complete when it is handed over, and before the push
    // below, which copies the canvas.
    Add(root, {{"type", "MenusTweenHolder"}, {"MenuTweens", menus}});
    objects.push_back(root);

    return json{{"objects", objects}};
}

// Describes a level scene as a small difference from the Airport_1 scene: one added object and one
// changed button. The level number is the only thing that varies between these scenes, so a change
// to Airport_1 reaches all of them.
json WorldLevelScene(int inLevel) {
    json level = Obj("WorldLevel", 900001);
    // The component's id, 900002, is repeated in the Next button's call below; the two have to
    // stay equal or the button loses its target. Neither number may be in use in the inherited
    // scene.
    Add(level, {{"type", "WorldLevel"}, {"id", 900002}, {"levelNumber", inLevel}});
    json doc;
    doc["inherits"] = "scenes/Airport_1.json";
    doc["before"] = "GameStarter";
    doc["objects"] = json::array({level});
    // "Next" on the won card rides the world's next level (or goes back to the menu after its last).
    doc["set"] = {{"OverlayCanvas/LevelWonPanel/Results/WonButtons/Next/Button", {{"onClick", {Call(900002, "WorldLevel", "NextLevel")}}}}};
    // The override above finds the Next button by its full path in the inherited scene, so
    // renaming any object along that path means changing the path here as well.
    return doc;
}

// Gives each playable level's scene name with the number to pass to WorldLevelScene. With Airport
// at first 1 and count 8 it yields "AirportLevel_1" to "AirportLevel_8", and a Forest starting at
// 9 goes on with "ForestLevel_9": numbers do not restart per world. The sky is skipped because its
// eight numbers have no levels behind them. A catalogue that Worlds() rejects throws here too.
std::vector<std::pair<std::string, int>> WorldLevelScenes(const json &inLevels) {
    std::vector<std::pair<std::string, int>> out;
    for (const WorldDesc &w : Worlds(inLevels))
        if (w.key != "Sky")
            for (int n = w.first; n < w.first + w.count; ++n) out.emplace_back(w.key + "Level_" + std::to_string(n), n);
    return out;
}

} // namespace contentgen
