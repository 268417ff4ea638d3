// The two scenes a player sees before the menu: "Splash", the first of the build order, which loads
// the next scene behind its bar, and "Preloading", which asks for consent on the first launch, writes
// the first-launch values and lets the menu in when its loading bar is full. They share one look (the
// evening sky, the logo, the bar in the same place), so the step from one to the other reads as one
// start-up screen.
#include "FrontUi.h"

namespace contentgen {

using namespace front;

namespace {

/// The camera and the evening sky behind the start-up screens (no models: the first frame is quick).
void Sky(json &ioObjects) {
    json cam = Obj("Main Camera");
    cam["tag"] = "MainCamera";
    Pose(cam, {0, 1.5f, -8}, {-12, 0, 0});
    Add(cam, {{"type", "Camera"}, {"fieldOfView", 50}, {"nearClipPlane", 0.3}, {"farClipPlane", 100}});
    // The click cue of the consent buttons (playFX on the camera's object, as in the menu).
    Add(cam, {{"type", "AudioSource"}, {"volume", 1.0}});
    Add(cam, {{"type", "playFX"}, {"click", "Click"}});
    ioObjects.push_back(cam);
    json sun = Obj("Sun");
    Pose(sun, {}, {8, -30, 0});
    Add(sun, {{"type", "Light"}});
    Add(sun, {{"type", "RenderSettings"},
              {"skyTop", "#141c3a"},
              {"skyHorizon", "#f08a4b"},
              {"skyBottom", "#1a1420"},
              {"sunGlow", 1.2}});
    ioObjects.push_back(sun);
}

/// The game's name as the start-up screens show it, centred a little above the middle.
json Logo() {
    json logo = UiObj("Logo", Centre(0, 96, 900, 260));
    Child(logo, Label("LogoShadow", "THROTTLE", Centre(7, 18, 900, 170), 150, "#00000070", true));
    Child(logo, Label("LogoText", "THROTTLE", Centre(0, 25, 900, 170), 150, kWhite, true));
    Child(logo, Picture("LogoStripe", Centre(0, -66, 430, 10), kAmber, "builtin:round"));
    Child(logo, Label("Tagline", "S T U N T   B I K E   T R I A L S", Centre(0, -106, 900, 44), 28, kGold, true));
    return logo;
}

/// A loading bar (track and fill) in the lower band; `inFillId` is the fill's Image.
json Bar(const std::string &inName, int inFillId) {
    json bar = UiObj(inName, Centre(0, -214, 620, 18));
    Child(bar, Picture("Track", Fill(), "#00000080", "builtin:round"));
    json fill = UiObj("Fill", Fill(3), inFillId);
    Add(fill, {{"type", "Image"}, {"color", kAmber}, {"imageType", "Filled"}, {"fillMethod", "Horizontal"}, {"fillAmount", 0}, {"raycastTarget", false}});
    Child(bar, fill);
    return bar;
}

json Canvas(const std::string &inName) {
    json c = Obj(inName);
    Add(c, {{"type", "RectTransform"}});
    Add(c, {{"type", "Canvas"}});
    return c;
}

} // namespace

json SplashScene() {
    Ids id;
    json objects = json::array();
    Sky(objects);
    const int barFill = id();
    json canvas = Canvas("SplashCanvas");
    Child(canvas, Logo());
    Child(canvas, Bar("SplashBar", barFill));
    Child(canvas, Label("Studio", "THROTTLE MOTORWORKS", At(0.5f, 0, 0, 34, 600, 30), 20, kMuted, true));
    objects.push_back(canvas);
    json splash = Obj("Splash");
    Add(splash, {{"type", "SplashScreen"}, {"LoadingBar", barFill}});
    objects.push_back(splash);
    return json{{"objects", objects}};
}

json PreloadingScene() {
    Ids id;
    json objects = json::array();
    Sky(objects);
    const int controller = id(), controllerComp = id(), dialog = id(), loadingPanel = id(), barFill = id(), barComp = id();

    // The store links, published before the consent dialog offers the privacy policy.
    json links = Obj("Links");
    Add(links, {{"type", "links"}});
    objects.push_back(links);

    json pre = Obj("Preloading", controller);
    Add(pre, {{"type", "preloadingscene"},
              {"id", controllerComp},
              {"can_show_direct_rate_us", true},
              {"dialog", dialog},
              {"loading_panel", loadingPanel}});
    Add(pre, {{"type", "read_date_starter"}});
    objects.push_back(pre);

    json canvas = Canvas("PreloadingCanvas");
    Child(canvas, Logo());

    // Loading: the bar in the splash's place, filled by fake_loading.
    json loading = UiObj("LoadingPanel", Fill(), loadingPanel);
    loading["active"] = false;
    json bar = Bar("LoadingBar", barFill);
    Add(bar, {{"type", "fake_loading"}, {"id", barComp}, {"timeToLoad", 5.0}, {"buttonToLoad", barFill}, {"preloadingscene_script", controllerComp}});
    Child(loading, bar);
    Child(loading, Label("LoadingText", "LOADING", Centre(0, -176, 620, 40), 24, kWhite, true));
    Child(loading, Label("Tip", "Tip: lean back in the air to land on the back wheel first.", Centre(0, -262, 1000, 34), 22, kMuted));
    Child(canvas, loading);

    // Consent: a shade over everything and the question on a card.
    json consent = UiObj("ConsentDialog", Fill(), dialog);
    consent["active"] = false;
    Child(consent, Shade("ConsentShade", "#05070cc8"));
    json card = Card("ConsentCard", kBlue, Centre(0, 0, 880, 420));
    Child(card, Label("ConsentTitle", "BEFORE YOU RIDE", TopLeft(44, 34, 792, 56), 42, kWhite, true, "MiddleLeft"));
    json line = Label("ConsentText",
                      "Throttle is free because of ads. May our ad partners use data from this device to show you ads that "
                      "suit your interests? If you say no, you will still see ads, just less personal ones.",
                      TopLeft(44, 104, 792, 150), 25, kMuted, false, "UpperLeft");
    Child(card, line);
    Child(card, Button("ConsentYes", "YES, SOUNDS GOOD", "check", TopLeft(44, 278, 370, 84), true,
                       {Call(controllerComp, "preloadingscene", "yes_consent", 1)}));
    Child(card, Button("ConsentNo", "NO, THANKS", "close", TopLeft(426, 278, 250, 84), false,
                       {Call(controllerComp, "preloadingscene", "yes_consent", 0)}));
    json privacy = Button("ConsentPrivacy", "PRIVACY", "lock", TopLeft(688, 290, 150, 60), false,
                          {Call(controllerComp, "preloadingscene", "privacy_link")});
    Set(privacy, "Label/Text", {{"fontSize", 16}});
    Set(privacy, "Icon/Image", {{"color", kMuted}});
    Set(privacy, "Image", {{"color", "#00000000"}});
    Child(card, privacy);
    Child(consent, card);
    Child(canvas, consent);
    objects.push_back(canvas);
    return json{{"objects", objects}};
}

} // namespace contentgen
