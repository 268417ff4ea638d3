// The ride scene "Airport_1": camera, light, the world's bend, the airport's voice-overs, level
// controller, the round's behaviours (level starter, tutorial, HUD, results overlay) and its UI: the
// HUD with the touch controls, the tap-to-play panel with the tutorial card, and the pause (with the
// sound settings), won, failed, rate-us, doubled-coins and loading panels.
//
// UI is built from the prefabs under prefabs/ui/ (Card, Button, IconButton, Tile, Stat, Title,
// Caption, Badge, TouchButton), so a look lives in its prefab; this file says where each piece goes
// and what it says. Where the rider is on screen decides the layout: before the tap he stands at
// about 40 % of the height with the ground at 50 %, while riding (and at the finish) the camera holds
// him at about 58 % with the track ahead at his height. So the prompts sit in the lower band before
// the tap, and every card afterwards in the top band (at most about 300 units of the 720 tall), clear
// of him on 16:9 and 4:3 screens alike.
//
// Wake order matters and is the order of the root objects: the HUD ("InGameUI") wakes before the
// level starter, whose set-up stops the clock after the HUD's enabling started it.
#include "ContentJson.h"
#include "UiJson.h"

#include <string>

namespace contentgen {

namespace {

// The palette and the rectangle, object and text pieces every menu generator shares.
using ui::kAmber;
using ui::kBlue;
using ui::kGold;
using ui::kGreen;
using ui::kMuted;
using ui::kRed;
using ui::kSecondary;
using ui::kWhite;
using ui::At;
using ui::Fill;
using ui::Instance;
using ui::Place;
using ui::Rect;
using ui::RectComponent;
using ui::Set;
using ui::TextComponent;
using ui::TopLeft;
using ui::UiObj;

json Title(const std::string &inName, const std::string &inText, json inRect, const char *inColor = kWhite) {
    json t = Instance("Title", inName);
    Place(t, std::move(inRect));
    Set(t, "Text", {{"text", inText}, {"color", inColor}});
    return t;
}
json Caption(const std::string &inName, const std::string &inText, json inRect, int inId = 0) {
    json c = Instance("Caption", inName, inId);
    Place(c, std::move(inRect));
    Set(c, "Text", {{"text", inText}});
    return c;
}

/// A card of the top band: the rim colour says what the panel is about. Each time it shows it drops in
/// from just above the screen (the prefab's curveMove, switched off there and on here).
json Card(const std::string &inName, int inId, const char *inRim, float inWidth, float inHeight, bool inActive = false) {
    json c = Instance("Card", inName, inId);
    if (!inActive) c["active"] = false;
    Place(c, At(0.5f, 1, 0, -20, inWidth, inHeight));
    Set(c, "Image", {{"color", inRim}});
    Set(c, "curveMove", {{"enabled", true}, {"quickSlideDistance", {0, inHeight + 40, 0}}});
    return c;
}
/// A card of the lower band (offers), anchored at the bottom centre.
json BottomCard(const std::string &inName, int inId, const char *inRim, float inWidth, float inHeight) {
    json c = Instance("Card", inName, inId);
    c["active"] = false;
    Place(c, At(0.5f, 0, 0, 24, inWidth, inHeight));
    Set(c, "Image", {{"color", inRim}});
    return c;
}

/// A big button; `inPrimary` gives the amber face with dark writing, else the dark face with white.
/// `inCalls` binds it (Button.onClick) to operations; its release is announced by name as well.
json Button(const std::string &inName, const std::string &inLabel, const std::string &inIcon, json inRect, bool inPrimary,
            json inCalls = json::array(), int inId = 0) {
    json b = Instance("Button", inName, inId);
    Place(b, std::move(inRect));
    Set(b, "Label/Text", {{"text", inLabel}});
    Set(b, "Icon/Image", {{"sprite", "builtin:" + inIcon}});
    if (!inPrimary) {
        Set(b, "Image", {{"color", kSecondary}});
        Set(b, "Label/Text", {{"color", kWhite}});
        Set(b, "Icon/Image", {{"color", kWhite}});
    }
    if (!inCalls.empty()) Set(b, "Button", {{"onClick", inCalls}});
    return b;
}
json IconButton(const std::string &inName, const std::string &inIcon, json inRect, json inCalls = json::array(), int inId = 0) {
    json b = Instance("IconButton", inName, inId);
    Place(b, std::move(inRect));
    Set(b, "Icon/Image", {{"sprite", "builtin:" + inIcon}});
    if (!inCalls.empty()) Set(b, "Button", {{"onClick", inCalls}});
    return b;
}
json Call(int inTarget, const std::string &inComponent, const std::string &inOp) {
    return {{"target", inTarget}, {"component", inComponent}, {"op", inOp}};
}

/// A tile with a number (the Stat instance `inStatId`, named `inValueName`, is the number's Text) and
/// its caption.
json StatTile(const std::string &inName, const std::string &inValueName, const std::string &inCaption, const std::string &inValue,
              int inStatId, json inRect, int inValueSize = 38, const char *inTileColor = nullptr) {
    json tile = Instance("Tile", inName);
    Place(tile, std::move(inRect));
    if (inTileColor) Set(tile, "Image", {{"color", inTileColor}});
    json stat = Instance("Stat", inValueName, inStatId);
    Set(stat, "Text", {{"text", inValue}, {"fontSize", inValueSize}});
    Set(stat, "Caption/Text", {{"text", inCaption}});
    Child(tile, stat);
    return tile;
}

json Badge(const std::string &inName, const std::string &inLabel, json inRect, int inId, const char *inColor = nullptr) {
    json b = Instance("Badge", inName, inId);
    b["active"] = false;
    Place(b, std::move(inRect));
    Set(b, "Label/Text", {{"text", inLabel}});
    if (inColor) Set(b, "Image", {{"color", inColor}});
    return b;
}

/// The rank row: "RANK" and the number (header_panel's label), the bar toward the next rank.
json RankRow(const std::string &inName, json inRect, Ids &id) {
    const int rankText = id(), barFill = id();
    json row = UiObj(inName, std::move(inRect));
    Add(row, {{"type", "header_panel"}, {"player_rank", rankText}, {"rank_bar", barFill}});
    json caption = UiObj("RankCaption", TopLeft(0, 0, 80, 30));
    Add(caption, TextComponent("RANK", 18, "#8ea0c2", true, "MiddleLeft"));
    Child(row, caption);
    json number = UiObj("RankNumber", TopLeft(0, 26, 80, 40), rankText);
    Add(number, TextComponent("1", 36, kGold, true, "MiddleLeft"));
    Child(row, number);
    json track = UiObj("RankTrack", TopLeft(64, 38, 170, 14));
    Add(track, {{"type", "Image"}, {"sprite", "builtin:round"}, {"color", "#2a3552"}, {"raycastTarget", false}});
    Child(row, track);
    json bar = UiObj("RankBar", TopLeft(64, 38, 170, 14), barFill);
    Add(bar, {{"type", "Image"}, {"color", kGold}, {"imageType", "Filled"}, {"fillMethod", "Horizontal"}, {"fillAmount", 0.25}, {"raycastTarget", false}});
    Child(row, bar);
    return row;
}

} // namespace

json RideScene(int inLevels, bool inSoundSettings, const StarTimes &inStars) {
    Ids id;
    json objects = json::array();

    // Ids of everything the behaviours refer to, handed out up front.
    const int camId = id(), inputId = id(), gcId = id();
    const int hudUiId = id(), hudUiComp = id(), starterId = id(), starterComp = id(), guiId = id(), guiComp = id();
    const int hudId = id(), clockText = id(), retryText = id(), speakerOn = id(), speakerOff = id();
    const int feedbackCard = id(), feedbackBg = id(), feedbackTitle = id(), feedbackDetail = id();
    const int tapId = id(), tutorialPanel = id(), levelLabel = id();
    const int pausePanel = id(), wonPanel = id(), failPanel = id(), rateUsPanel = id(), doubledPanel = id(), loadingPanel = id();
    const int wonTime = id(), wonRetry = id(), wonScore = id(), wonBest = id(), wonCoins = id(), newBest = id(), wonButtons = id();
    const int rewardText = id(), rankUp = id(), doubledText = id(), balanceId = id();
    const int loadingLabel = id(), loadingBar = id(), loadingBarBg = id();
    const int storePanel = id(), necPanel = id();

    // --- the world ----------------------------------------------------------------------------------------
    json cam = Obj("Main Camera", camId);
    cam["tag"] = "MainCamera";
    Pose(cam, {-6, 3, -9}, {0, 34, 0});
    // The ride camera chases the bike from its last physics step: the renderer shifts it with the
    // bike's interpolation, so it names the bike's tag.
    Add(cam, {{"type", "Camera"}, {"fieldOfView", 55}, {"nearClipPlane", 0.3}, {"farClipPlane", 600}, {"followTag", "Player"}});
    Add(cam, {{"type", "CameraController"}, {"offset", V3({-6.5f, 1.1f, -10.0f})}});
    objects.push_back(cam);
    json sun = Obj("Sun");
    Pose(sun, {}, {50, -35, 0});
    Add(sun, {{"type", "Light"}});
    Add(sun, {{"type", "RenderSettings"}});
    objects.push_back(sun);
    const int leanBackId = id(), leanForwardId = id();
    json input = Obj("InputController", inputId);
    // In tilt mode (the menu scene's control choice) the lean follows the device and its buttons go.
    Add(input, {{"type", "InputController"}, {"leanButtons", {leanBackId, leanForwardId}}});
    objects.push_back(input);
    json layers = Obj("PhysicsLayers");
    Add(layers, {{"type", "CollisionLayers"}, {"ignore", {{{"a", 8}, {"b", 9}}}}});
    objects.push_back(layers);
    // The curved horizon. The bend starts beyond the bike (the ride camera sits about 12 m from it),
    // so the bike and the ground under it are drawn where physics has them; the next twenty metres
    // of track move by centimetres, the hills and the far track roll away. Values in the content notes.
    json curve = Obj("CurveController");
    Add(curve, {{"type", "CurveController"},
                {"EndX", 0.0005},
                {"EndY", 0.0015},
                {"SpeedToChange", 0.15},
                {"TimeToChange", 12},
                {"Distance", 16}});
    objects.push_back(curve);
    // The airport around the track: now and then an announcement, the tower on the radio, a jet
    // overhead. Sound effects, so the sound switch and level govern it. The rotation never reaches
    // the last entry, which therefore repeats the first.
    json voices = Obj("AirportVoiceOvers");
    Add(voices, {{"type", "AudioSource"}, {"volume", 0.3}});
    Add(voices, {{"type", "music_sound_on_off"}, {"isMusic", false}});
    Add(voices, {{"type", "Sounds_Manager_NEW"},
                 {"BG_VoiceOvers", {"AirportChime", "AirportAnnounce", "AirportRadio", "JetFlyover", "AirportChime"}}});
    objects.push_back(voices);
    json gc = Obj("GameController", gcId);
    Add(gc, {{"type", "GameController"},
             {"SoundControllerblueprint", "prefabs/SoundController.json"},
             {"Playersblueprint", {nullptr, "prefabs/Bike_1.json", "prefabs/Bike_2.json", "prefabs/Bike_3.json"}}});
    objects.push_back(gc);

    // --- the round's behaviours (in wake order) --------------------------------------------------------------
    json hudUi = Obj("InGameUI", hudUiId);
    Add(hudUi, {{"type", "INGameUI"},
                {"id", hudUiComp},
                {"HUD", hudId},
                {"ResumeMenu", pausePanel},
                {"LevelCompleteMenu", wonPanel},
                {"GameOverMenu", failPanel},
                {"TutorialMenu", tutorialPanel},
                {"SpeakerOn", speakerOn},
                {"SpeakerOff", speakerOff},
                {"RetryCountText", retryText},
                {"LevelTime", clockText},
                {"_IngameGuiScript", guiComp},
                {"_GameStarterScript", starterComp}});
    objects.push_back(hudUi);
    json gui = Obj("IngameGui", guiId);
    gui["tag"] = "ingamegui";
    Add(gui, {{"type", "IngameGui"},
              {"id", guiComp},
              {"level_fail_panel", failPanel},
              {"level_success_panel", wonPanel},
              {"pause_panel", pausePanel},
              {"rate_us_panel", rateUsPanel},
              {"doubled_panel", doubledPanel},
              {"loading_panel", loadingPanel},
              {"store_panel", storePanel},
              {"nec_panel", necPanel},
              {"game_end_total_coins", rewardText},
              {"double_coins_text", doubledText},
              {"rank_number", rankUp},
              {"game_Starter", starterComp}});
    objects.push_back(gui);
    json tutorial = Obj("Tutorial");
    Add(tutorial, {{"type", "Tutorial"}, {"TutorialContainer", tutorialPanel}, {"HudMenu", hudId}});
    objects.push_back(tutorial);
    json restart = Obj("RestartLevel");
    Add(restart, {{"type", "RestartLevel"}});
    objects.push_back(restart);
    // The level's stars, saved at the finish for the menu scene's level selection, shown on the won card.
    const int starsText = id(), starIds[3] = {id(), id(), id()};
    json stars = Obj("LevelStars");
    Add(stars, {{"type", "LevelStars"},
                {"threeStarTimes", inStars.three},
                {"twoStarTimes", inStars.two},
                {"Stars", {starIds[0], starIds[1], starIds[2]}},
                {"starsText", starsText}});
    objects.push_back(stars);
    json starter = Obj("GameStarter", starterId);
    json levels = json::array({nullptr});
    for (int i = 1; i <= inLevels; ++i) levels.push_back(std::string("levels/Level_") + (i < 10 ? "0" : "") + std::to_string(i) + ".json");
    Add(starter, {{"type", "game_starter"},
                  {"id", starterComp},
                  {"Levels", levels},
                  {"GameControllerBike", gcId},
                  {"_InGameGuiScript", guiComp},
                  {"_InGameUiScript_Bike", hudUiComp},
                  {"level_start_panel", tapId},
                  {"levelLabel", levelLabel}});
    objects.push_back(starter);

    // --- HUD: clock, counter, speaker, pause, the feedback flash and the touch controls ------------------------
    json hudCanvas = Obj("HudCanvas");
    Add(hudCanvas, {{"type", "RectTransform"}});
    Add(hudCanvas, {{"type", "Canvas"}, {"sortingOrder", 1}});
    json hud = UiObj("HUD", Fill(), hudId);
    hud["active"] = false;
    const char *hudTile = "#0f1420c8";
    Child(hud, StatTile("ClockPanel", "LevelTime", "TIME", "0M:  0S:  0Ms", clockText, At(0, 1, 24, -20, 330, 88), 30, hudTile));
    Child(hud, StatTile("RetryPanel", "RetryCountText", "RESPAWNS", "0 / 5", retryText, At(0, 1, 370, -20, 170, 88), 30, hudTile));
    // The pause button shows the pause panel and puts the HUD away (the HUD itself stops the clock).
    json pauseButton = IconButton("Pause", "pause", At(1, 1, -24, -20, 88, 88));
    Set(pauseButton, "KestButton", {{"SelectedButtonType", "TargetActiveDeactiveParent"}, {"ObjectToActivate", pausePanel}, {"ObjectToDeActivate", hudId}});
    Child(hud, pauseButton);
    Child(hud, IconButton("SoundOFF", "speaker", At(1, 1, -128, -20, 88, 88), json::array(), speakerOff));
    json on = IconButton("SoundON", "speaker_off", At(1, 1, -128, -20, 88, 88), json::array(), speakerOn);
    on["active"] = false;
    Child(hud, on);
    // The shop's items: use buttons between the counters and the speaker, what they did at the bottom.
    Child(hud, Instance("ItemBar", "ItemBar"));

    json feedback = UiObj("Feedback", At(0.5f, 1, 0, -124, 460, 92));
    Add(feedback, {{"type", "RideFeedback"}, {"Container", feedbackCard}, {"Background", feedbackBg}, {"Title", feedbackTitle}, {"Detail", feedbackDetail}});
    json flash = UiObj("FeedbackCard", Fill(), feedbackCard);
    Add(flash, {{"type", "Image"}, {"id", feedbackBg}, {"sprite", "builtin:round"}, {"color", "#28a05c00"}, {"raycastTarget", false}});
    json flashTitle = UiObj("FeedbackTitle", Rect(0, 0.42f, 1, 1, 0.5f, 0.5f, 0, 0, 0, 0), feedbackTitle);
    Add(flashTitle, TextComponent("CHECKPOINT", 36, kWhite, true));
    Child(flash, flashTitle);
    json flashDetail = UiObj("FeedbackDetail", Rect(0, 0.06f, 1, 0.46f, 0.5f, 0.5f, 0, 0, 0, 0), feedbackDetail);
    Add(flashDetail, TextComponent("", 22, "#f2f5fb"));
    Child(flash, flashDetail);
    Child(feedback, flash);
    Child(hud, feedback);

    auto touch = [&](const std::string &inName, float ax, float x, const std::string &inSprite, const std::string &down, const std::string &up,
                     int inId = 0) {
        json b = Instance("TouchButton", inName, inId);
        Place(b, At(ax, 0, x, 30, 140, 140));
        Set(b, "PointerEvents", {{"onPointerDown", {Call(inputId, "InputController", down)}}, {"onPointerUp", {Call(inputId, "InputController", up)}}});
        Set(b, "Icon/Image", {{"sprite", inSprite}});
        Child(hud, b);
    };
    touch("LeanBack", 0, 30, "builtin:arrow_left", "OnBackWardKeyPress", "OnForwardOrBackwardKeyRelease", leanBackId);
    touch("LeanForward", 0, 190, "builtin:arrow_right", "OnForwardKeyPress", "OnForwardOrBackwardKeyRelease", leanForwardId);
    touch("Brake", 1, -190, "builtin:arrow_down", "OnDownwardKeyPress", "OnUpwardAndDownwardKeyRelease");
    touch("Throttle", 1, -30, "builtin:arrow_up", "OnUpwardKeyPress", "OnUpwardAndDownwardKeyRelease");
    Child(hudCanvas, hud);

    // --- tap to play, with the tutorial card (lower band) ----------------------------------------------------
    json tap = UiObj("TapToPlay", Fill(), tapId);
    Add(tap, {{"type", "Image"}, {"color", "#00000000"}});
    Add(tap, {{"type", "Button"}, {"onClick", {Call(starterComp, "game_starter", "start_the_game")}}});
    json prompt = UiObj("PromptPill", At(0.5f, 0, 0, 212, 560, 104));
    Add(prompt, {{"type", "Image"}, {"sprite", "builtin:round"}, {"color", "#0f1420d0"}, {"raycastTarget", false}});
    json level = UiObj("LevelLabel", Rect(0, 0.62f, 1, 1, 0.5f, 0.5f, 0, -4, 0, 0), levelLabel);
    Add(level, TextComponent("LEVEL 1", 24, kGold, true));
    Child(prompt, level);
    json promptText = UiObj("TapPrompt", Rect(0, 0, 1, 0.7f, 0.5f, 0.5f, 0, 4, 0, 0));
    Add(promptText, TextComponent("TAP TO PLAY", 52, kWhite, true));
    Child(prompt, promptText);
    Child(tap, prompt);

    json tut = Instance("Card", "TutorialPanel", tutorialPanel);
    tut["active"] = false;
    Place(tut, At(0.5f, 0, 0, 24, 940, 172));
    Set(tut, "Image", {{"color", kBlue}});
    auto hint = [&](const std::string &inName, float x, const std::string &inSprite, const std::string &inText) {
        json keyBox = UiObj(inName, TopLeft(x, 22, 64, 64));
        Add(keyBox, {{"type", "Image"}, {"sprite", "builtin:round"}, {"color", "#2a3552"}, {"raycastTarget", false}});
        json icon = UiObj("Icon", Rect(0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 38, 38));
        Add(icon, {{"type", "Image"}, {"sprite", inSprite}, {"raycastTarget", false}});
        Child(keyBox, icon);
        Child(tut, keyBox);
        json caption = Caption(inName + "Text", inText, TopLeft(x + 74, 22, 156, 64));
        Set(caption, "Text", {{"fontSize", 20}, {"bold", true}, {"wrap", false}});
        Child(tut, caption);
    };
    hint("HintLeanBack", 28, "builtin:arrow_left", "LEAN BACK");
    hint("HintLeanForward", 250, "builtin:arrow_right", "LEAN FORWARD");
    hint("HintBrake", 500, "builtin:arrow_down", "BRAKE");
    hint("HintThrottle", 700, "builtin:arrow_up", "THROTTLE");
    json tutLine = Caption("TutorialLine", "Lean to land on both wheels. Five crashes end the ride.  Keys: arrows or W A S D",
                           TopLeft(24, 104, 892, 44));
    Set(tutLine, "Text", {{"alignment", "MiddleCenter"}, {"color", kMuted}, {"fontSize", 21}});
    Child(tut, tutLine);
    Child(tap, tut);
    Child(hudCanvas, tap);
    objects.push_back(hudCanvas);

    // --- the overlay: pause, won, failed, offers, loading (top band) -----------------------------------------
    json overlay = Obj("OverlayCanvas");
    Add(overlay, {{"type", "RectTransform"}});
    Add(overlay, {{"type", "Canvas"}, {"sortingOrder", 2}});

    // Pause: the actions on the left, the sound settings (their own prefab, when there is one) on the right.
    json pause = Card("PausePanel", pausePanel, kAmber, inSoundSettings ? 1040 : 492, 300);
    Child(pause, Title("PauseTitle", "PAUSED", TopLeft(36, 26, 420, 56), kGold));
    Child(pause, Button("Resume", "RESUME", "play", TopLeft(36, 98, 420, 76), true));
    Child(pause, Button("Restart", "RESTART", "restart", TopLeft(36, 190, 204, 72), false));
    Child(pause, Button("Mainmenu", "HOME", "home", TopLeft(252, 190, 204, 72), false));
    // The item store opens over the card; the level stays paused under it.
    Child(pause, Button("Store", "STORE", "cart", TopLeft(276, 24, 180, 60), false, {{{"target", storePanel}, {"op", "SetActive"}, {"arg", true}}}));
    if (inSoundSettings) {
        json slot = UiObj("SoundSettingsSlot", TopLeft(456, 40, 560, 220));
        json settings = Instance("SoundSettings", "SoundSettings");
        Place(settings, At(0.5f, 0.5f, 0, 0, 560, 220));
        Child(slot, settings);
        Child(pause, slot);
    }
    Child(overlay, pause);

    // Won: title and badge, the five result tiles, then the reward, the rank and the buttons. The
    // results (GameEnd) sit on the card's content, which starts when the card first shows.
    json won = Card("LevelWonPanel", wonPanel, kGreen, 1040, 320);
    json results = UiObj("Results", Fill());
    Add(results, {{"type", "GameEnd"},
                  {"finalScore", wonScore},
                  {"bestScore", wonBest},
                  {"ErnedCurrencyText", wonCoins},
                  {"LevelTime", wonTime},
                  {"Retrytext", wonRetry},
                  {"buttonGroup", wonButtons},
                  {"newSticker", newBest}});
    Child(results, Title("WonTitle", "LEVEL COMPLETE!", TopLeft(36, 22, 620, 56), kGreen));
    Child(results, Badge("NewBest", "NEW BEST!", TopLeft(828, 28, 176, 44), newBest));
    // The stars of this ride (LevelStars lights them) and what the next star takes.
    for (int i = 0; i < 3; ++i) {
        json slot = UiObj("StarSlot" + std::to_string(i + 1), TopLeft(452 + 54.0f * (float)i, 24, 50, 50));
        Add(slot, {{"type", "Image"}, {"sprite", "builtin:star"}, {"color", "#ffffff26"}, {"raycastTarget", false}});
        Child(results, slot);
        json star = UiObj("Star" + std::to_string(i + 1), TopLeft(452 + 54.0f * (float)i, 24, 50, 50), starIds[i]);
        star["active"] = false;
        Add(star, {{"type", "Image"}, {"sprite", "builtin:star"}, {"color", "#ffcc33"}, {"raycastTarget", false}});
        Child(results, star);
    }
    json starLine = UiObj("StarsText", TopLeft(622, 30, 196, 40), starsText);
    Add(starLine, TextComponent("", 19, kGold, true, "MiddleLeft"));
    Child(results, starLine);
    const char *tiles[][2] = {{"WonTime", "TIME (S)"}, {"WonRetry", "RESPAWNS"}, {"WonScore", "SCORE"}, {"WonBest", "BEST"}, {"WonCoins", "COINS EARNED"}};
    const int tileIds[] = {wonTime, wonRetry, wonScore, wonBest, wonCoins};
    for (int i = 0; i < 5; ++i)
        Child(results, StatTile(tiles[i][0], std::string(tiles[i][0]) + "Value", tiles[i][1], "-", tileIds[i], TopLeft(36 + i * 197.0f, 92, 180, 100), 38,
                                i == 4 ? "#3a3320" : nullptr));
    json reward = UiObj("Reward", TopLeft(36, 214, 270, 74));
    json rewardCaption = UiObj("RewardCaption", TopLeft(0, 0, 270, 28));
    Add(rewardCaption, TextComponent("LEVEL REWARD", 18, "#8ea0c2", true, "MiddleLeft"));
    Child(reward, rewardCaption);
    json coin = UiObj("RewardCoin", TopLeft(0, 34, 32, 32));
    Add(coin, {{"type", "Image"}, {"sprite", "builtin:circle"}, {"color", kGold}, {"raycastTarget", false}});
    Child(reward, coin);
    json rewardValue = UiObj("RewardValue", TopLeft(44, 28, 226, 44), rewardText);
    Add(rewardValue, TextComponent("0", 36, kGold, true, "MiddleLeft"));
    Child(reward, rewardValue);
    Child(results, reward);
    json rank = RankRow("WonRank", TopLeft(330, 214, 250, 74), id);
    json rankUpText = UiObj("RankUp", TopLeft(150, 0, 100, 30), rankUp);
    rankUpText["active"] = false;
    Add(rankUpText, TextComponent("", 18, kGreen, true, "MiddleLeft"));
    Child(rank, rankUpText);
    Child(results, rank);
    json buttons = UiObj("WonButtons", Fill(), wonButtons);
    Child(buttons, IconButton("MainMenu", "home", TopLeft(610, 214, 76, 72)));
    Child(buttons, IconButton("PlayAgain", "restart", TopLeft(698, 214, 76, 72)));
    Child(buttons, Button("Next", "NEXT", "play", TopLeft(786, 214, 218, 72), true, {Call(guiComp, "IngameGui", "next_btn_pressed")}));
    // The balance after this ride's coins: it reads the store when the buttons show, after the credit.
    json balanceCaption = UiObj("BalanceCaption", TopLeft(36, 288, 96, 24));
    Add(balanceCaption, TextComponent("BALANCE", 16, "#8ea0c2", true, "MiddleLeft"));
    Child(buttons, balanceCaption);
    json balance = UiObj("Balance", TopLeft(124, 288, 180, 24), balanceId);
    Add(balance, TextComponent("", 16, kGold, true, "MiddleLeft"));
    // Coins are what show_values shows by default (its field "type" shares its name with the
    // component key of scene data, so data cannot set it).
    Add(balance, {{"type", "show_values"}, {"text", balanceId}});
    Child(buttons, balance);
    Child(results, buttons);
    Child(won, results);
    Child(overlay, won);

    // Failed: what happened and the way back.
    json fail = Card("LevelFailedPanel", failPanel, kRed, 1040, 250);
    json failContent = UiObj("FailContent", Fill());
    Add(failContent, {{"type", "GameOverScript"}});
    Child(failContent, Title("FailTitle", "OUT OF RESPAWNS", TopLeft(36, 24, 700, 56), "#ff7a7e"));
    Child(failContent, Caption("FailLine", "All five respawns are used: ride the level again from the start.", TopLeft(36, 90, 760, 34)));
    Child(failContent, Button("Retry", "RETRY", "restart", TopLeft(36, 150, 280, 76), true));
    Child(failContent, Button("MainMenu", "HOME", "home", TopLeft(332, 150, 220, 76), false));
    Child(failContent, RankRow("FailRank", TopLeft(760, 150, 250, 74), id));
    Child(fail, failContent);
    Child(overlay, fail);

    // Offers in the lower band, under the won card: rate us, and the doubled reward.
    json rate = BottomCard("RateUsPanel", rateUsPanel, kBlue, 820, 112);
    Child(rate, Title("RateTitle", "Enjoying Throttle?", TopLeft(30, 14, 420, 46)));
    Child(rate, Caption("RateLine", "A rating on the store helps a lot.", TopLeft(30, 60, 420, 34)));
    Child(rate, Button("RateUs", "RATE", "star", TopLeft(450, 20, 160, 72), true, {Call(guiComp, "IngameGui", "rate_us_pressed")}));
    Child(rate, Button("RateLater", "LATER", "arrow_down", TopLeft(622, 20, 170, 72), false, {Call(guiComp, "IngameGui", "rate_us_clossed")}));
    Child(overlay, rate);

    json doubled = BottomCard("DoubledPanel", doubledPanel, kGold, 640, 112);
    Child(doubled, Title("DoubledTitle", "REWARD DOUBLED!", TopLeft(30, 14, 400, 46), kGold));
    json doubledValue = UiObj("DoubledValue", TopLeft(30, 58, 300, 40), doubledText);
    Add(doubledValue, TextComponent("0", 30, kWhite, true, "MiddleLeft"));
    Child(doubled, doubledValue);
    Child(doubled, Button("DoubledOk", "OK", "play", TopLeft(470, 20, 140, 72), true, {Call(guiComp, "IngameGui", "ok_pressed_doubled")}));
    Child(overlay, doubled);

    // Loading: the whole screen (the round is over by then).
    json loading = UiObj("LoadingPanel", Fill(), loadingPanel);
    loading["active"] = false;
    Add(loading, {{"type", "Image"}, {"color", "#0b0f18f2"}});
    Add(loading, {{"type", "loading_text"}, {"percentage_loaded", loadingLabel}, {"loading_bar", loadingBar}, {"loading_bar_bg", loadingBarBg}});
    json loadingTitle = UiObj("LoadingTitle", At(0.5f, 0.5f, 0, 70, 600, 70));
    Add(loadingTitle, TextComponent("LOADING", 48, kWhite, true));
    Child(loading, loadingTitle);
    json track = UiObj("LoadingTrack", At(0.5f, 0.5f, 0, 0, 620, 22));
    Add(track, {{"type", "Image"}, {"sprite", "builtin:round"}, {"color", "#222c44"}, {"raycastTarget", false}});
    Child(loading, track);
    json barBg = UiObj("LoadingBarBg", At(0.5f, 0.5f, 0, 0, 620, 22), loadingBarBg);
    Add(barBg, {{"type", "Image"}, {"color", "#7a5416"}, {"imageType", "Filled"}, {"fillMethod", "Horizontal"}, {"fillAmount", 0}, {"raycastTarget", false}});
    Child(loading, barBg);
    json bar = UiObj("LoadingBar", At(0.5f, 0.5f, 0, 0, 612, 14), loadingBar);
    Add(bar, {{"type", "Image"}, {"color", kAmber}, {"imageType", "Filled"}, {"fillMethod", "Horizontal"}, {"fillAmount", 0}, {"raycastTarget", false}});
    Child(loading, bar);
    json percent = UiObj("LoadingPercent", At(0.5f, 0.5f, 0, -50, 300, 40), loadingLabel);
    Add(percent, TextComponent("0%", 26, kMuted));
    Child(loading, percent);
    // The item store and the coin packs (the shop's prefabs), over every card but the loading panel.
    json itemStore = Instance("StorePanel", "StorePanel", storePanel);
    itemStore["active"] = false;
    Set(itemStore, "store_selection", {{"nec_panel", necPanel}});
    Child(overlay, itemStore);
    json coinPacks = Instance("CoinPackPanel", "CoinPackPanel", necPanel);
    coinPacks["active"] = false;
    Child(overlay, coinPacks);
    Child(overlay, loading);
    objects.push_back(overlay);

    return json{{"objects", objects}};
}

} // namespace contentgen
