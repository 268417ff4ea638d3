// The bike prefabs: one machine for the three riders (each with his own bodywork, kit and colours),
// its wheels, colliders, rider and ragdoll; the rider carries the chosen weapon on his back. And the
// menus' show bikes: the same models posed at rest, without bodies.
#include "ContentJson.h"

#include "game/art/Characters.h"
#include "game/art/Weapons.h"

#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <string>
#include <vector>

namespace contentgen {

namespace {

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

// The six weapons under the rider's torso bone (hidden; weapon_equip shows the chosen one), as
// children of `ioTorso`, their ids in `outIds` (entry 0 empty). The pistol rides in a holster at the
// right hip, the others diagonally across the back, muzzle over the left shoulder.
void AddWeapons(json &ioTorso, const eng::Model &inRider, Ids &ioIds, json &outIds) {
    const Vec3 hips = inRider.Find("torso")->pivot, neck = inRider.Find("head")->pivot;
    const Vec3 up = (neck - hips).Normalized();
    const Vec3 back = -eng::Cross(Vec3{1, 0, 0}, up).Normalized();
    outIds = json::array({nullptr});
    for (int n = 1; n <= art::kWeaponCount; ++n) {
        const int wid = ioIds();
        json w = Obj("Weapon_" + std::to_string(n), wid);
        w["active"] = false;
        if (n == 1) {
            Pose(w, Vec3{0.2f, -0.02f, 0.06f}, eng::Quat::LookRotation(Vec3{0, -1, 0.15f}, Vec3{1, 0, 0}).EulerAngles());
        } else {
            const Vec3 muzzle = (up * 0.8f + Vec3{-0.6f, 0, 0}).Normalized();
            Pose(w, up * 0.14f + back * 0.27f + Vec3{0.1f, 0, 0}, eng::Quat::LookRotation(muzzle, back).EulerAngles());
        }
        Add(w, Mesh("weapon:" + std::to_string(n)));
        Child(ioTorso, w);
        outIds.push_back(wid);
    }
}

} // namespace

json BikeShow(int inScheme) {
    const art::CharacterScheme scheme = art::CharacterScheme::Preset(inScheme - 1);
    const art::BikeLayout layout;
    const eng::Model bike = art::BuildBike(scheme, layout);
    const eng::Model rider = art::BuildRider(scheme, layout);
    const std::string s = std::to_string(inScheme);
    Ids id;
    auto pivot = [](const eng::Model &m, const char *part) { return m.Find(part)->pivot; };
    json root = Obj("BikeShow_" + s, id());
    Pose(root, {}, {0, 90, 0});
    for (const char *part : {"frame", "tank", "seat", "exhaust", "handlebar"}) {
        json p = Obj(std::string("Bike_") + part);
        Pose(p, pivot(bike, part));
        Add(p, Mesh("bike:" + s + ":" + part, std::string(part) == "frame", 1.1f));
        Child(root, p);
    }
    const int rearId = id(), frontId = id(), riderId = id();
    json arm = Obj("RearSuspension");
    Pose(arm, pivot(bike, "swingArm"));
    Add(arm, Mesh("bike:" + s + ":swingArm"));
    json rearMesh = Obj("RearWheel", rearId);
    Pose(rearMesh, pivot(bike, "wheelRear") - pivot(bike, "swingArm"));
    Add(rearMesh, Mesh("bike:" + s + ":wheelRear"));
    Child(arm, rearMesh);
    json fork = Obj("FrontSuspension");
    Pose(fork, pivot(bike, "fork"));
    Add(fork, Mesh("bike:" + s + ":fork"));
    json frontMesh = Obj("FrontWheel", frontId);
    Pose(frontMesh, pivot(bike, "wheelFront") - pivot(bike, "fork"));
    Add(frontMesh, Mesh("bike:" + s + ":wheelFront"));
    Child(fork, frontMesh);
    Child(root, arm);
    Child(root, fork);

    // The rider at rest on the bike, bones as the ride's rider has them, the chosen weapon on his back.
    json weaponIds;
    std::function<json(const std::string &)> bones = [&](const std::string &inName) {
        const eng::ModelPart *p = rider.Find(inName);
        Vec3 parentPivot = p->parent.empty() ? Vec3{} : rider.Find(p->parent)->pivot;
        json o = Obj(inName);
        Pose(o, p->pivot - parentPivot);
        Add(o, Mesh("rider:" + s + ":" + inName, inName == "torso", 0.5f));
        for (const eng::ModelPart &c : rider.parts)
            if (c.parent == inName) Child(o, bones(c.name));
        if (inName == "torso") AddWeapons(o, rider, id, weaponIds);
        return o;
    };
    json riderObj = Obj("Rider", riderId);
    Child(riderObj, bones("torso"));
    Add(riderObj, {{"type", "weapon_equip"}, {"weapons_obj", weaponIds}});
    Child(root, riderObj);
    Add(root, {{"type", "WheelSpinner"}, {"enabled", false}, {"wheels", {frontId, rearId}}, {"radius", layout.wheelRadius}});
    return json{{"objects", json::array({root})}};
}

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
    json weaponIds;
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
        if (inName == "torso" && !inRagdoll) AddWeapons(o, rider, id, weaponIds);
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
    // The chosen weapon on his back (the rider's animation has no events: it shows from the start).
    Add(riderObj, {{"type", "weapon_equip"}, {"weapons_obj", weaponIds}});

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

} // namespace contentgen
