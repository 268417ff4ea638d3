// contentgen: writes the game's generated content from compact descriptions.
//
//   contentgen <content-dir>           writes prefabs/Bike_1..3.json, prefabs/SoundController.json,
//                                      levels/Level_NN.json (from levels/levels.json) and
//                                      scenes/Airport_1.json
//   contentgen <content-dir> --check   writes nothing; exits 1 when a committed file differs
//
// Every generated file is reproducible from the repository; the test suite runs --check.
#include "game/art/Characters.h"

#include "engine/render/MeshBuilder.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;
using eng::Vec3;

namespace {

// --- small helpers ---------------------------------------------------------------------------------

json V3(const Vec3 &v) {
    auto r = [](float f) { return std::round(f * 10000.0f) / 10000.0f; };
    return json::array({r(v.x), r(v.y), r(v.z)});
}
json V2(float x, float y) {
    auto r = [](float f) { return std::round(f * 1000.0f) / 1000.0f; };
    return json::array({r(x), r(y)});
}

struct Ids {
    int next = 1;
    int operator()() { return next++; }
};

json Obj(const std::string &inName, int inId = 0) {
    json o;
    if (inId) o["id"] = inId;
    o["name"] = inName;
    return o;
}

void Pose(json &ioObj, const Vec3 &inPos, const Vec3 &inEuler = {}, const Vec3 &inScale = {1, 1, 1}) {
    json t;
    if (!(inPos == Vec3{})) t["position"] = V3(inPos);
    if (!(inEuler == Vec3{})) t["rotation"] = V3(inEuler);
    if (!(inScale == Vec3{1, 1, 1})) t["scale"] = V3(inScale);
    if (!t.empty()) ioObj["transform"] = t;
}

void Add(json &ioObj, json inComponent) { ioObj["components"].push_back(std::move(inComponent)); }
void Child(json &ioObj, json inChild) { ioObj["children"].push_back(std::move(inChild)); }

json Mesh(const std::string &inName, bool inShadow = false, float inShadowRadius = 0.8f) {
    json c{{"type", "MeshRenderer"}, {"mesh", inName}};
    if (inShadow) {
        c["castShadow"] = true;
        c["shadowRadius"] = inShadowRadius;
    }
    return c;
}

/// Euler angles (degrees) of the rotation that turns +y onto a direction.
Vec3 AlongY(const Vec3 &inDir) {
    Vec3 d = inDir.Normalized();
    Vec3 axis = eng::Cross({0, 1, 0}, d);
    float s = axis.Length(), c = eng::Dot({0, 1, 0}, d);
    if (s < 1e-6f) return c > 0 ? Vec3{} : Vec3{180, 0, 0};
    eng::Quat q = eng::Quat::AngleAxis(std::atan2(s, c) * eng::kRadToDeg, axis);
    return q.EulerAngles();
}

// --- bikes -----------------------------------------------------------------------------------------

// Editor values of the bike, chosen by riding it headless and in the window (see content/NOTES.md).
struct BikeTuning {
    float mass = 180.0f;
    float forwardSpeed = 75.0f;  // motor torque per unit of throttle before the x3 multiplier
    float maxMoveVel = 19.0f;
    float maxRearMoveVel = 6.0f;
    float maxHeightVelocity = 11.0f;
    float wheelRadius = 0.34f;
    float wheelTop = 0.5570255f;  // wheel centre at full compression, the model's suspension top
    float suspension = 0.27f;     // down to 0.287: the model's full extension
    float target = 0.9f;
    float spring = 32000.0f;
    float damper = 3600.0f;
};

json Wheel(float inRadius, const BikeTuning &t, float inStiffness) {
    return json{{"type", "WheelCollider"},
                {"mass", 15},
                {"radius", inRadius},
                {"wheelDampingRate", 0.25},
                {"suspensionDistance", t.suspension},
                {"suspensionSpring", {{"spring", t.spring}, {"damper", t.damper}, {"targetPosition", t.target}}},
                {"forwardFriction", {{"extremumSlip", 0.4}, {"extremumValue", 1.1}, {"asymptoteSlip", 0.8}, {"asymptoteValue", 0.7}, {"stiffness", inStiffness}}},
                {"sidewaysFriction", {{"extremumSlip", 0.2}, {"extremumValue", 1.0}, {"asymptoteSlip", 0.5}, {"asymptoteValue", 0.75}, {"stiffness", 1.0}}}};
}

struct BoneBody {
    const char *name;
    float radius;
    float mass;
};

json Bike(int inScheme) {
    const BikeTuning t;
    const art::CharacterScheme scheme = art::CharacterScheme::Preset(inScheme - 1);
    const art::BikeLayout layout;
    const eng::Model bike = art::BuildBike(scheme, layout);
    const eng::Model rider = art::BuildRider(scheme, layout);
    const std::string s = std::to_string(inScheme);
    Ids id;

    auto pivot = [](const eng::Model &m, const char *part) { return m.Find(part)->pivot; };
    const int rootId = id();
    json root = Obj("Bike", rootId);
    root["tag"] = "Player";
    root["layer"] = 9;
    Pose(root, {}, {0, 90, 0});

    // Named children first: the controller refers to them by id.
    const int comId = id(), camId = id(), dummyId = id(), frontWcId = id(), rearWcId = id();
    const int armId = id(), rearMeshId = id(), forkId = id(), frontMeshId = id();
    const int riderId = id(), animId = id(), ragdollId = id();

    json com = Obj("CenterOfMass", comId);
    Pose(com, {0, 0.55f, 0.05f});
    json cam = Obj("CamTarget", camId);
    Pose(cam, {0, 1.0f, 1.5f});
    json dummy = Obj("WorldToLocalDummy", dummyId);
    json frontWc = Obj("FrontWheelCollider", frontWcId);
    Pose(frontWc, {0, t.wheelTop, layout.frontAxle.z});
    Add(frontWc, Wheel(t.wheelRadius, t, 1.0f));
    json rearWc = Obj("RearWheelCollider", rearWcId);
    Pose(rearWc, {0, t.wheelTop, layout.rearAxle.z});
    Add(rearWc, Wheel(t.wheelRadius, t, 1.2f));

    json body = Obj("BodyShape");
    Add(body, {{"type", "BoxCollider"}, {"center", V3({0, 0.78f, -0.05f})}, {"size", V3({0.34f, 0.42f, 1.25f})}, {"friction", 0.5}});

    for (const char *part : {"frame", "tank", "seat", "exhaust", "handlebar"}) {
        json p = Obj(std::string("Bike_") + part);
        Pose(p, pivot(bike, part));
        Add(p, Mesh("bike:" + s + ":" + part, std::string(part) == "frame", 1.1f));
        Child(root, p);
    }
    json arm = Obj("RearSuspension", armId);
    Pose(arm, pivot(bike, "swingArm"));
    Add(arm, Mesh("bike:" + s + ":swingArm"));
    json rearMesh = Obj("RearWheel", rearMeshId);
    Pose(rearMesh, pivot(bike, "wheelRear") - pivot(bike, "swingArm"));
    Add(rearMesh, Mesh("bike:" + s + ":wheelRear"));
    Child(arm, rearMesh);

    // The fork slides so the front wheel sits where the wheel collider is: its end points follow the
    // wheel centre between full extension (0.288) and full compression (0.557) in the bike's frame.
    const Vec3 forkRest = pivot(bike, "fork");
    const float axleRest = pivot(bike, "wheelFront").y;
    const Vec3 forkHigh = forkRest + Vec3{0, 0.5570255f - axleRest, 0};
    const Vec3 forkLow = forkRest + Vec3{0, 0.288f - axleRest, 0};
    json fork = Obj("FrontSuspension", forkId);
    Pose(fork, forkRest);
    Add(fork, Mesh("bike:" + s + ":fork"));
    json frontMesh = Obj("FrontWheel", frontMeshId);
    Pose(frontMesh, pivot(bike, "wheelFront") - forkRest);
    Add(frontMesh, Mesh("bike:" + s + ":wheelFront"));
    Child(fork, frontMesh);

    // The animated rider: bones as MeshBuilder names them, parented as its model says.
    std::map<std::string, int> riderBone, ragBone;
    for (const eng::ModelPart &p : rider.parts) riderBone[p.name] = id();
    for (const eng::ModelPart &p : rider.parts) ragBone[p.name] = id();
    std::function<json(const std::string &, bool)> bones = [&](const std::string &inName, bool inRagdoll) {
        const eng::ModelPart *p = rider.Find(inName);
        Vec3 parentPivot = p->parent.empty() ? Vec3{} : rider.Find(p->parent)->pivot;
        json o = Obj(inName, inRagdoll ? ragBone[inName] : riderBone[inName]);
        Pose(o, p->pivot - parentPivot);
        Add(o, Mesh("rider:" + s + ":" + inName, inName == "torso", 0.5f));
        for (const eng::ModelPart &c : rider.parts)
            if (c.parent == inName) Child(o, bones(c.name, inRagdoll));
        return o;
    };
    json riderObj = Obj("Rider", riderId);
    Add(riderObj, {{"type", "Animator"}, {"id", animId}, {"controller", "rider"}});
    json riderPose{{"type", "RiderPose"}, {"animator", animId}};
    for (const char *b : {"torso", "head", "upperArmL", "upperArmR", "foreArmL", "foreArmR", "thighL", "thighR", "shinL", "shinR"})
        riderPose[b] = riderBone[b];
    Add(riderObj, riderPose);
    // The rider's body takes part in crashes: an obstacle that reaches him stops the ride too.
    json riderShape = Obj("RiderShape");
    Add(riderShape, {{"type", "CapsuleCollider"}, {"center", V3({0, 1.32f, -0.12f})}, {"radius", 0.2}, {"height", 0.95}, {"friction", 0.5}});
    Child(riderObj, riderShape);
    Child(riderObj, bones("torso", false));

    // The ragdoll: the same bones with bodies, capsules along each bone, and joints to the parent.
    const Vec3 grip = layout.gripRight, peg = layout.pegRight;
    auto boneEnd = [&](const eng::ModelPart &p) -> Vec3 {
        for (const eng::ModelPart &c : rider.parts)
            if (c.parent == p.name && c.name.rfind("head", 0) != 0 && c.name.rfind("upperArm", 0) != 0 && c.name.rfind("thigh", 0) != 0)
                return c.pivot;
        float side = p.name.back() == 'L' ? -1.0f : 1.0f;
        if (p.name == "torso") return rider.Find("head")->pivot;
        if (p.name == "head") return p.pivot + Vec3{0, 0.28f, 0.04f};
        if (p.name.rfind("foreArm", 0) == 0) return Vec3{side * grip.x, grip.y, grip.z};
        if (p.name.rfind("shin", 0) == 0) return Vec3{side * peg.x, peg.y + 0.08f, peg.z - 0.03f};
        return p.pivot + Vec3{0, -0.3f, 0};
    };
    const BoneBody boneBodies[] = {{"torso", 0.17f, 28}, {"head", 0.14f, 5},   {"upperArmL", 0.06f, 3}, {"upperArmR", 0.06f, 3},
                              {"foreArmL", 0.05f, 2}, {"foreArmR", 0.05f, 2}, {"thighL", 0.08f, 8},  {"thighR", 0.08f, 8},
                              {"shinL", 0.065f, 5},   {"shinR", 0.065f, 5}};
    std::function<json(const std::string &)> ragBones = [&](const std::string &inName) {
        const eng::ModelPart *p = rider.Find(inName);
        Vec3 parentPivot = p->parent.empty() ? Vec3{} : rider.Find(p->parent)->pivot;
        const BoneBody *bone = nullptr;
        for (const BoneBody &b : boneBodies)
            if (inName == b.name) bone = &b;
        json o = Obj(inName, ragBone[inName]);
        o["layer"] = 8;
        Pose(o, p->pivot - parentPivot);
        Add(o, {{"type", "Rigidbody"}, {"mass", bone->mass}, {"drag", 0.05}, {"angularDrag", 0.6}, {"continuous", true}});
        if (!p->parent.empty())
            Add(o, {{"type", "CharacterJoint"}, {"connectedBody", ragBone[p->parent]}, {"anchor", V3({})}, {"axis", V3({0, 1, 0})},
                    {"swingAxis", V3({1, 0, 0})}, {"lowTwistLimit", -25}, {"highTwistLimit", 25}, {"swing1Limit", 50}, {"swing2Limit", 35}});
        Add(o, Mesh("rider:" + s + ":" + inName));
        Vec3 along = boneEnd(*p) - p->pivot;
        float len = std::max(along.Length(), 2.0f * bone->radius + 0.02f);
        json shape = Obj("Shape");
        shape["layer"] = 8;
        Pose(shape, along * 0.5f, AlongY(along));
        Add(shape, {{"type", "CapsuleCollider"}, {"radius", bone->radius}, {"height", len}, {"friction", 0.8}, {"bounciness", 0.1}});
        Child(o, shape);
        for (const eng::ModelPart &c : rider.parts)
            if (c.parent == inName) Child(o, ragBones(c.name));
        return o;
    };
    json ragdoll = Obj("Ragdoll", ragdollId);
    ragdoll["active"] = false;
    ragdoll["layer"] = 8;
    Child(ragdoll, ragBones("torso"));

    // Components of the root: body, controller and the pose copier (rider bone -> ragdoll bone).
    Add(root, {{"type", "Rigidbody"}, {"mass", t.mass}, {"drag", 0}, {"angularDrag", 3}, {"constraints", 104}});
    json controller{{"type", "bikeController"},
                    {"wheelColliders", {frontWcId, rearWcId}},
                    {"WheelMesh", {frontMeshId, rearMeshId}},
                    {"teleScopeSuspensionRange", {V3(forkHigh), V3(forkLow)}},
                    {"WorldToLocalDumyTrans", dummyId},
                    {"centerOfMass", comId},
                    {"FrontSuspensionTrans", forkId},
                    {"RearSuspensionTrans", armId},
                    {"camTarget", camId},
                    {"CharAnimator", animId},
                    {"MaxMoveVel", t.maxMoveVel},
                    {"MaxRearMoveVel", t.maxRearMoveVel},
                    {"MaxHeightVelocity", t.maxHeightVelocity},
                    {"ForwardSpeed", t.forwardSpeed},
                    {"SpeedMultipler", 3},
                    {"PlayerObject", riderId},
                    {"RagdollObject", ragdollId}};
    Add(root, controller);
    json copier{{"type", "RagDollDataCopier"}, {"bodyParts", json::array()}};
    for (const eng::ModelPart &p : rider.parts) copier["bodyParts"].push_back({{"Target", riderBone[p.name]}, {"ReTarget", ragBone[p.name]}});
    Add(root, copier);

    for (json *c : {&com, &cam, &dummy, &frontWc, &rearWc, &body, &arm, &fork, &riderObj, &ragdoll}) Child(root, *c);
    return json{{"objects", json::array({root})}};
}

// --- sound object ----------------------------------------------------------------------------------

json SoundObject() {
    json root = Obj("SoundController", 1);
    Add(root, {{"type", "SoundController"},
               {"_engineSound", 2},
               {"SingleShotSounds",
                {{{"name", "Click"}, {"clip", "Click"}, {"volume", 0.6}},
                 {{"name", "GameComplete"}, {"clip", "GameComplete"}, {"volume", 0.9}},
                 {{"name", "ObstacleHit"}, {"clip", "ObstacleHit"}, {"volume", 0.9}},
                 {{"name", "PlayerDeath"}, {"clip", "PlayerDeath"}, {"volume", 0.8}},
                 {{"name", "GameOver"}, {"clip", "GameOver"}, {"volume", 0.9}},
                 {{"name", "GameEnd"}, {"clip", "GameEnd"}, {"volume", 0.8}},
                 {{"name", "Coin"}, {"clip", "Coin"}, {"volume", 0.7}}}}});
    json engine = Obj("EngineSound", 2);
    Add(engine, {{"type", "AudioSource"}, {"clip", "EngineSound"}, {"volume", 0.55}, {"loop", true}});
    Child(root, engine);
    for (const char *loop : {"AirportLevel", "ForestLevel", "WaterLevel", "MainMenuBG", "BG_Music1", "BG_Music2", "BG_Music3", "BG_Music4", "BG_Music5"}) {
        json l = Obj(loop);
        Add(l, {{"type", "AudioSource"}, {"clip", loop}, {"volume", 0.45}, {"loop", true}});
        Child(root, l);
    }
    return json{{"objects", json::array({root})}};
}

// --- levels ----------------------------------------------------------------------------------------

struct Theme {
    std::string surface, edge, side, sideDeep;
    std::vector<std::string> props;     // near-track props
    std::vector<std::string> backdrop;  // far props
    std::string hills;
};

Theme ThemeOf(const std::string &inWorld) {
    if (inWorld == "Forest") return {"#6a8f3a", "#86b84a", "#8a5e3b", "#4f3a2a", {"rock:0.9", "crate:0.8"}, {"pine:7", "pine:5.5", "roundtree:5", "rock:1.6"}, "#5f8f46"};
    if (inWorld == "Water") return {"#d8c48c", "#e9dca8", "#b89a68", "#7c6a4e", {"barrel:#d9482b", "cone"}, {"roundtree:4.5", "rock:1.4", "pine:5"}, "#6fa06a"};
    return {"#5f6369", "#6fae3c", "#9a6b43", "#5d4130", {"cone", "barrel", "crate:0.9"}, {"pine:6", "roundtree:5", "rock:1.2", "fence:8"}, "#6d9a4f"};
}

struct LevelBuilder {
    Ids id;
    json root;
    Theme theme;
    float x = 0, y = 0;
    std::vector<eng::Vec2> profile;
    int segments = 0, checkpoints = 0, obstacles = 0, props = 0;
    uint32_t seed = 1;
    float lowest = 0;

    uint32_t Rand() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    }
    float Rand01() { return (Rand() & 0xffff) / 65535.0f; }

    void Point(float inX, float inY) {
        if (!profile.empty() && inX <= profile.back().x + 1e-4f) inX = profile.back().x + 0.05f;
        profile.push_back({inX, inY});
        x = inX;
        y = inY;
        lowest = std::min(lowest, inY);
    }

    void EndSegment() {
        if (profile.size() < 2) {
            profile.clear();
            return;
        }
        json seg = Obj("Track_" + std::to_string(++segments));
        allGround.push_back(profile);
        json prof = json::array();
        for (const eng::Vec2 &p : profile) prof.push_back(V2(p.x, p.y));
        Add(seg, {{"type", "TrackSegment"}, {"profile", prof}, {"surface", theme.surface}, {"edge", theme.edge},
                  {"side", theme.side}, {"sideDeep", theme.sideDeep}, {"seed", segments * 7 + 3}, {"floorY", lowest - 14}});
        Add(seg, {{"type", "MeshCollider"}, {"friction", 0.9}});
        Add(seg, {{"type", "MeshRenderer"}});
        Child(root, seg);
        profile.clear();
    }

    void Flat(float inLength) { Point(x + inLength, y); }
    void Slope(float inLength, float inRise) {
        int n = std::max(1, (int)std::ceil(inLength / 2.0f));
        float x0 = x, y0 = y;
        for (int i = 1; i <= n; ++i) Point(x0 + inLength * i / n, y0 + inRise * i / n);
    }
    void Hill(float inLength, float inHeight) {
        int n = std::max(4, (int)std::ceil(inLength / 1.5f));
        float x0 = x, y0 = y;
        for (int i = 1; i <= n; ++i) {
            float u = (float)i / n;
            Point(x0 + inLength * u, y0 + inHeight * 0.5f * (1 - std::cos(u * 2 * eng::kPi)));
        }
    }
    /// A kicker that curves up to its lip: the take-off of a jump.
    void Kicker(float inLength, float inHeight) {
        int n = std::max(4, (int)std::ceil(inLength / 1.0f));
        float x0 = x, y0 = y;
        for (int i = 1; i <= n; ++i) {
            float u = (float)i / n;
            Point(x0 + inLength * u, y0 + inHeight * u * u);
        }
    }
    void Gap(float inWidth, float inDrop) {
        float gapStart = x, gapTop = y;
        EndSegment();
        float landY = gapTop - inDrop;
        // The fall zone: a trigger filling the gap from a metre below the lower edge. A bike that
        // low cannot climb out, and the ride camera freezes where the crash happens, so a
        // shallow zone keeps the camera at the lip looking down at the fall instead of deep in
        // the pit looking at a dirt wall.
        json fz = Obj("FallZone_" + std::to_string(segments));
        fz["tag"] = "FallDownCollider";
        const float zoneTop = std::min(gapTop, landY) - 1.0f, zoneHeight = 4.0f;
        Pose(fz, {gapStart + inWidth * 0.5f, zoneTop - zoneHeight * 0.5f, 0});
        Add(fz, {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", V3({inWidth, zoneHeight, 8.0f})}});
        Child(root, fz);
        x = gapStart + inWidth;
        y = landY;
        profile.push_back({x, y});
        lowest = std::min(lowest, landY);
    }
    struct PendingObstacle {
        std::string kind;
        float x;
    };
    std::vector<PendingObstacle> pendingObstacles;
    std::vector<std::vector<eng::Vec2>> allGround;  // every ground span, for heights after the build

    void Obstacle(const std::string &inKind, float inAhead) { pendingObstacles.push_back({inKind, x + inAhead}); }

    float GroundY(float inX) const {
        for (const auto &span : allGround)
            for (size_t i = 1; i < span.size(); ++i) {
                const eng::Vec2 &a = span[i - 1], &b = span[i];
                if (inX >= a.x && inX <= b.x && b.x > a.x) return a.y + (b.y - a.y) * (inX - a.x) / (b.x - a.x);
            }
        throw std::runtime_error("an obstacle at x = " + std::to_string(inX) + " has no ground under it");
    }

    void PlaceObstacle(const std::string &inKind, float ox) {
        float y = GroundY(ox);
        json o = Obj("Obstacle_" + std::to_string(++obstacles));
        o["tag"] = "Obstacle";
        float h = 1.0f;
        std::string mesh = "crate:1:" + std::to_string(obstacles + 2);
        Vec3 size{1.0f, 1.0f, 1.0f};
        if (inKind == "barrel") {
            mesh = "barrel:#d9482b:1.0";
            size = {0.8f, 1.0f, 0.8f};
        } else if (inKind == "wall") {
            mesh = "box:0.6:1.6:3:#8c8f94";
            size = {0.6f, 1.6f, 3.0f};
            h = 1.6f;
        } else if (inKind == "stack") {
            mesh = "crate:1.4:" + std::to_string(obstacles + 5);
            size = {1.4f, 1.4f, 1.4f};
            h = 1.4f;
        }
        Pose(o, {ox, y, 0}, {0, 90, 0});
        Add(o, Mesh(mesh, true, 0.7f));
        Add(o, {{"type", "BoxCollider"}, {"center", V3({0, h * 0.5f, 0})}, {"size", V3(size)}});
        Child(root, o);
    }
    void Checkpoint() {
        ++checkpoints;
        json cp = Obj("CheckPoint_" + std::to_string(checkpoints));
        Pose(cp, {x, y + 2.0f, 0});
        Add(cp, {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", V3({1.0f, 5.0f, 6.0f})}});
        json spawn = Obj("RespawnPoint");
        Pose(spawn, {0.0f, -1.7f, 0});
        Child(cp, spawn);
        json flag = Obj("Flag");
        Pose(flag, {0, -2.0f, 2.2f});
        Add(flag, Mesh("flag"));
        Child(cp, flag);
        Child(root, cp);
    }
    void Decorate(float inFrom, float inTo, float inGroundY) {
        for (float px = inFrom + 3; px < inTo - 2; px += 5.0f + Rand01() * 6.0f) {
            json d = Obj("Prop_" + std::to_string(++props));
            const std::string &m = theme.backdrop[Rand() % theme.backdrop.size()];
            float z = 4.5f + Rand01() * 9.0f;
            Pose(d, {px, inGroundY - 0.2f, z}, {0, Rand01() * 360.0f, 0});
            Add(d, Mesh(m));
            Child(root, d);
        }
    }
};

json Level(const json &inDesc, int inNumber) {
    LevelBuilder b;
    std::string world = inDesc.value("world", "Airport");
    b.theme = ThemeOf(world);
    b.seed = 77u + (uint32_t)inNumber * 31u;
    b.root = Obj("Level_" + std::string(inNumber < 10 ? "0" : "") + std::to_string(inNumber));
    json spawn = Obj("StartSpawnPoint");
    spawn["tag"] = "StartSpawnPoint";
    Pose(spawn, {4.0f, 0.3f, 0});
    Child(b.root, spawn);
    b.Point(-20.0f, 0.0f);
    b.Point(-10.0f, 0.0f);
    // Start gate decoration.
    json gate = Obj("StartGate");
    Pose(gate, {2.0f, 0, 0}, {0, 90, 0});
    Add(gate, Mesh("arch:5.5"));
    Child(b.root, gate);
    struct Strip {
        float x0, x1, y;
    };
    std::vector<Strip> ground;
    for (const json &s : inDesc["course"]) {
        std::string k = s[0].get<std::string>();
        float a = s.size() > 1 && s[1].is_number() ? s[1].get<float>() : 0.0f;
        float c = s.size() > 2 && s[2].is_number() ? s[2].get<float>() : 0.0f;
        float x0 = b.x, y0 = b.y;
        if (k == "flat") b.Flat(a);
        else if (k == "slope") b.Slope(a, c);
        else if (k == "hill") b.Hill(a, c);
        else if (k == "kicker") b.Kicker(a, c);
        else if (k == "gap") b.Gap(a, c);
        else if (k == "obstacle") b.Obstacle(s[1].get<std::string>(), c);
        else if (k == "checkpoint") {
            // A checkpoint stands on flat ground with a run-up after it, so a rider set down there can
            // get up to speed before the next jump.
            b.Flat(3.0f);
            b.Checkpoint();
            b.Flat(24.0f);
            ground.push_back({x0, b.x, b.y});
        }
        else throw std::runtime_error("unknown course piece \"" + k + "\"");
        if (k != "gap" && k != "obstacle" && k != "checkpoint") ground.push_back({x0, b.x, std::min(y0, b.y)});
    }
    // Finish: a run-out after the gate.
    float finishX = b.x + 6.0f;
    b.Flat(30.0f);
    json fin = Obj("LevelComplete");
    Pose(fin, {finishX, b.y + 2.5f, 0});
    Add(fin, {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", V3({1.0f, 6.0f, 6.0f})}});
    json finGate = Obj("FinishGate");
    Pose(finGate, {0, -2.5f, 0}, {0, 90, 0});
    Add(finGate, Mesh("finish:6"));
    Child(fin, finGate);
    Child(b.root, fin);
    b.EndSegment();
    for (const auto &o : b.pendingObstacles) b.PlaceObstacle(o.kind, o.x);
    for (const Strip &g : ground) b.Decorate(g.x0, g.x1, g.y);
    // A catch-all fall zone under the whole course, and distant hills.
    json net = Obj("FallZone_Below");
    net["tag"] = "FallDownCollider";
    Pose(net, {(finishX - 20.0f) * 0.5f, b.lowest - 20.0f, 0});
    Add(net, {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", V3({finishX + 60.0f, 6.0f, 20.0f})}});
    Child(b.root, net);
    json hills = Obj("Hills");
    Pose(hills, {0, 0, 0});
    json hp = json::array();
    for (float hx = -60; hx <= finishX + 80; hx += 12.0f) hp.push_back(V2(hx, 3.0f + 6.0f * (0.5f + 0.5f * std::sin(hx * 0.045f + inNumber)) + 3.0f * b.Rand01()));
    Add(hills, {{"type", "TrackSegment"}, {"profile", hp}, {"zNear", 40}, {"zFar", 70}, {"floorY", b.lowest - 20}, {"surface", b.theme.hills},
                {"edge", b.theme.hills}, {"side", b.theme.hills}, {"sideDeep", b.theme.hills}, {"seed", inNumber}});
    Add(hills, {{"type", "MeshRenderer"}});
    Child(b.root, hills);
    return json{{"objects", json::array({b.root})}};
}

// --- the ride scene ----------------------------------------------------------------------------------

json RideScene(int inLevels) {
    Ids id;
    json objects = json::array();
    const int camId = id(), inputId = id();
    json cam = Obj("Main Camera", camId);
    cam["tag"] = "MainCamera";
    Pose(cam, {-6, 3, -9}, {0, 34, 0});
    Add(cam, {{"type", "Camera"}, {"fieldOfView", 55}, {"nearClipPlane", 0.3}, {"farClipPlane", 600}});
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

// --- output ----------------------------------------------------------------------------------------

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
        out.Write("prefabs/SoundController.json", SoundObject());
        std::ifstream f(out.root / "levels/levels.json");
        json desc = json::parse(f);
        int n = 0;
        for (const json &l : desc["levels"]) {
            ++n;
            out.Write(std::string("levels/Level_") + (n < 10 ? "0" : "") + std::to_string(n) + ".json", Level(l, n));
        }
        out.Write("scenes/Airport_1.json", RideScene(n));
    } catch (std::exception &e) {
        std::fprintf(stderr, "contentgen: %s\n", e.what());
        return 1;
    }
    if (out.check && out.differences) return 1;
    return 0;
}
