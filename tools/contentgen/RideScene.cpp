// The ride scene: camera, light, level controller, touch controls and the ride session.
#include "ContentJson.h"

#include <string>

namespace contentgen {

json RideScene(int inLevels) {
    Ids id;
    json objects = json::array();
    const int camId = id(), inputId = id();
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
    json input = Obj("InputController", inputId);
    Add(input, {{"type", "InputController"}});
    objects.push_back(input);
    json layers = Obj("PhysicsLayers");
    Add(layers, {{"type", "CollisionLayers"}, {"ignore", {{{"a", 8}, {"b", 9}}}}});
    objects.push_back(layers);
    json gc = Obj("GameController");
    Add(gc, {{"type", "GameController"},
             {"SoundControllerblueprint", "prefabs/SoundController.json"},
             {"Playersblueprint", {nullptr, "prefabs/Bike_1.json", "prefabs/Bike_2.json", "prefabs/Bike_3.json"}}});
    objects.push_back(gc);

    // The touch controls and the tap-to-play prompt.
    const int canvasId = id(), tapId = id();
    json canvas = Obj("RideCanvas", canvasId);
    Add(canvas, {{"type", "RectTransform"}});
    Add(canvas, {{"type", "Canvas"}, {"sortingOrder", 1}});
    auto button = [&](const std::string &inName, float ax, float ay, float px, float py, const std::string &inSprite,
                      const std::string &down, const std::string &up) {
        json b = Obj(inName);
        Add(b, {{"type", "RectTransform"}, {"anchorMin", {ax, ay}}, {"anchorMax", {ax, ay}}, {"pivot", {ax, ay}},
                {"anchoredPosition", {px, py}}, {"sizeDelta", {140, 140}}});
        Add(b, {{"type", "Image"}, {"sprite", "builtin:round"}, {"color", "#10131acc"}});
        Add(b, {{"type", "PointerEvents"},
                {"onPointerDown", {{{"target", inputId}, {"component", "InputController"}, {"op", down}}}},
                {"onPointerUp", {{{"target", inputId}, {"component", "InputController"}, {"op", up}}}}});
        json icon = Obj(inName + "Icon");
        Add(icon, {{"type", "RectTransform"}, {"sizeDelta", {70, 70}}});
        Add(icon, {{"type", "Image"}, {"sprite", inSprite}, {"raycastTarget", false}});
        Child(b, icon);
        Child(canvas, b);
    };
    button("LeanBack", 0, 0, 30, 30, "builtin:arrow_left", "OnBackWardKeyPress", "OnForwardOrBackwardKeyRelease");
    button("LeanForward", 0, 0, 190, 30, "builtin:arrow_right", "OnForwardKeyPress", "OnForwardOrBackwardKeyRelease");
    button("Brake", 1, 0, -190, 30, "builtin:arrow_down", "OnDownwardKeyPress", "OnUpwardAndDownwardKeyRelease");
    button("Throttle", 1, 0, -30, 30, "builtin:arrow_up", "OnUpwardKeyPress", "OnUpwardAndDownwardKeyRelease");
    json tap = Obj("TapToPlay", tapId);
    Add(tap, {{"type", "RectTransform"}, {"anchoredPosition", {0, 60}}, {"sizeDelta", {700, 90}}});
    Add(tap, {{"type", "Text"}, {"text", "TAP TO PLAY"}, {"fontSize", 56}, {"bold", true}, {"color", "#ffffff"}});
    Child(canvas, tap);
    objects.push_back(canvas);

    json session = Obj("RideSession");
    json levels = json::array({nullptr});
    for (int i = 1; i <= inLevels; ++i) levels.push_back(std::string("levels/Level_") + (i < 10 ? "0" : "") + std::to_string(i) + ".json");
    Add(session, {{"type", "RideSession"}, {"levels", levels}, {"tapToPlay", tapId}});
    objects.push_back(session);
    return json{{"objects", objects}};
}

} // namespace contentgen
