// The playable characters (Characters.h).
#include "game/art/Characters.h"

#include "engine/render/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace art {

using namespace eng;

namespace {

// These four metal and rubber tones are shared by the bikes of all schemes; the paint, trim and
// clothing colours come from the CharacterScheme passed in.
const Color kChrome = Color::Hex(0xc4c9d0);
const Color kSteel = Color::Hex(0x8d939b);
const Color kRubber = Color::Hex(0x26272b);
const Color kEngine = Color::Hex(0x3b3f46);

Color Darker(const Color &c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Rotation turning +y onto inDir.
Quat FromUp(const Vec3 &inDir) {
    Vec3 d = inDir.Normalized();
    Vec3 axis = Cross(Vec3::Up(), d);
    float s = axis.Length();
    // Near +y or -y the cross product vanishes and the division by s below would blow up. Straight
    // up needs no turn; straight down takes a half turn about x, one of many axes that would do.
    if (s < 1e-6f) return d.y >= 0 ? Quat::Identity() : Quat::AngleAxis(180.0f, {1, 0, 0});
    return Quat::AngleAxis(std::atan2(s, d.y) * kRadToDeg, axis / s);
}

// Middle joint of a two-bone limb from inRoot reaching for inTarget, bending toward inPole.
Vec3 SolveJoint(const Vec3 &inRoot, const Vec3 &inTarget, float inUpper, float inLower, const Vec3 &inPole) {
    Vec3 d = inTarget - inRoot;
    // The lower bound avoids dividing by zero in a. The upper bound keeps the limb just short of
    // straight, so a target out of reach still yields a joint on the pole's side. The callers draw
    // the second bone to the real target, so there it would come out longer than inLower.
    float dist = Clamp(d.Length(), 1e-4f, (inUpper + inLower) * 0.999f);
    Vec3 dir = d.Normalized();
    float a = (inUpper * inUpper - inLower * inLower + dist * dist) / (2.0f * dist);
    // The max guards the square root: for bones of unequal length and a very short distance, a can
    // exceed the upper bone and make the difference negative.
    float h = std::sqrt(std::max(0.0f, inUpper * inUpper - a * a));
    // Removing the pole's component along the limb leaves the part at right angles to it, so the
    // offset h does not alter the distance a measured along the line.
    Vec3 side = (inPole - dir * Dot(inPole, dir)).Normalized();
    return inRoot + dir * a + side * h;
}

// A part built in model space and then moved so its pivot is the origin.
struct PartBuilder {
    MeshBuilder mb;
    explicit PartBuilder(uint32_t inSeed) : mb(inSeed) {}
    // The box is made at the local origin and carried into place by the transform, with its y size
    // running along inUp. The reset at the end returns mb to model space, so a transform the
    // caller had set before the call has to be set again afterwards.
    void Oriented(const Vec3 &inCenter, const Vec3 &inUp, const Vec3 &inSize, float inBevel, const Color &inColor) {
        mb.SetTransform(Mat4::TRS(inCenter, FromUp(inUp), Vec3::One()));
        mb.BevelBox({}, inSize, inBevel, inColor);
        mb.ResetTransform();
    }
    // As Oriented, but with the full rotation given, for panels whose turn about their own up axis
    // matters too.
    void Rotated(const Vec3 &inCenter, const Quat &inRot, const Vec3 &inSize, float inBevel, const Color &inColor) {
        mb.SetTransform(Mat4::TRS(inCenter, inRot, Vec3::One()));
        mb.BevelBox({}, inSize, inBevel, inColor);
        mb.ResetTransform();
    }
    // Shifts the mesh by minus the pivot and stores the pivot beside it in model space, so adding
    // the pivot back gives the rest pose. A zero pivot leaves the mesh where it was built. An
    // empty inParent makes the part a root.
    ModelPart Finish(std::string inName, std::string inParent, const Vec3 &inPivot) {
        MeshData m = mb.Take();
        m.Translate(-inPivot);
        return {std::move(inName), std::move(inParent), inPivot, std::move(m)};
    }
};

} // namespace

CharacterScheme CharacterScheme::Preset(int inIndex) {
    // In C++ the remainder of a negative number is negative or zero, so the count is added before
    // the second remainder. Index -1 becomes -1, then 2, the last preset; index 4 becomes 1.
    int i = ((inIndex % kPresetCount) + kPresetCount) % kPresetCount;
    switch (i) {
    case 0:
        // The values fill the fields in declaration order, name and style first, then eleven
        // colours from bodyPrimary to boots. As the colours share one type, reordering the
        // struct's fields would still compile and silently repaint the riders.
        return {"Blaze",          RiderStyle::Motocross, Color::Hex(0xd92b3a), Color::Hex(0xf3f3f3), Color::Hex(0x2c2f35),
                Color::Hex(0x1d1e21), Color::Hex(0xd92b3a), Color::Hex(0x25282e), Color::Hex(0xf3f3f3),
                Color::Hex(0xd92b3a), Color::Hex(0x1b2836), Color::Hex(0x1d1e21), Color::Hex(0x2a2b2f)};
    case 1:
        return {"Volt",           RiderStyle::Racer, Color::Hex(0x1f6fd6), Color::Hex(0xffc72c), Color::Hex(0xc6cad0),
                Color::Hex(0x17191c), Color::Hex(0x1f6fd6), Color::Hex(0xeeeeee), Color::Hex(0xffc72c),
                Color::Hex(0x1f6fd6), Color::Hex(0x16212c), Color::Hex(0xeeeeee), Color::Hex(0x1e1f22)};
    // Takes index 2, the only one left after the wrap. A further preset needs its own case as well
    // as a higher kPresetCount, or it would come out as this one.
    default:
        return {"Moss",           RiderStyle::Enduro, Color::Hex(0x7cc242), Color::Hex(0x232427), Color::Hex(0x474c54),
                Color::Hex(0x232427), Color::Hex(0x30353b), Color::Hex(0x7cc242), Color::Hex(0x7cc242),
                Color::Hex(0x232427), Color::Hex(0x20303b), Color::Hex(0x7cc242), Color::Hex(0x34363a)};
    }
}

MeshData BuildWheel(float inRadius, float inWidth, const Color &inRim, int inSpokes) {
    MeshBuilder mb(41);
    mb.SetShadeJitter(0.03f);
    const float R = inRadius, W = inWidth, hw = W * 0.5f;
    // A wheel without radius or width gives an empty mesh, before any profile is built.
    if (R <= 0 || W <= 0) return {};
    const int seg = 20;
    const float tread = R * 0.06f;
    const float outer = R - tread;    // carcass radius under the knobs
    const float rimR = R * 0.70f;

    // Revolve a closed (x, radius) profile about the x axis.
    auto revolve = [&](std::initializer_list<Vec2> inProfile, const Color &inColor) {
        std::vector<Vec2> p(inProfile);
        Vec2 centre{};
        for (const Vec2 &q : p) centre += q;
        centre = centre / float(p.size());
        auto at = [](const Vec2 &q, float a) { return Vec3{q.x, std::cos(a) * q.y, std::sin(a) * q.y}; };
        for (int s = 0; s < seg; ++s) {
            float a0 = 2.0f * kPi * float(s) / seg, a1 = 2.0f * kPi * float(s + 1) / seg, am = (a0 + a1) * 0.5f;
            for (size_t k = 0; k < p.size(); ++k) {
                const Vec2 &u = p[k], &v = p[(k + 1) % p.size()];
                Vec3 q0 = at(u, a0), q1 = at(v, a0), q2 = at(v, a1), q3 = at(u, a1);
                Vec3 mid = (q0 + q1 + q2 + q3) * 0.25f;
                // The last argument points from the middle of the cross-section out through the
                // quad, whatever the angle round the wheel. This relies on the profile being
                // convex, so that the average of its points lies inside each edge; both profiles
                // used here are.
                mb.Quad(q0, q1, q2, q3, inColor, mid - at(centre, am));
            }
        }
    };
    // Tyre carcass, rounded at the shoulders.
    revolve({{-hw * 0.78f, rimR}, {-hw, rimR + (outer - rimR) * 0.45f}, {-hw * 0.85f, outer - (outer - rimR) * 0.12f},
             {-hw * 0.45f, outer}, {hw * 0.45f, outer}, {hw * 0.85f, outer - (outer - rimR) * 0.12f},
             {hw, rimR + (outer - rimR) * 0.45f}, {hw * 0.78f, rimR}},
            kRubber);
    // Knobs in two staggered rows.
    const int knobs = 18;
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < knobs; ++k) {
            // There are 18 knobs to a row, 20 degrees apart; the second row is turned by half a
            // pitch, 10 degrees, so its knobs sit beside the gaps of the first.
            float a = 2.0f * kPi * (float(k) + (row ? 0.5f : 0.0f)) / knobs;
            float x = (row ? 1.0f : -1.0f) * hw * 0.42f;
            // One rotation both carries the knob's centre round the wheel and turns the box, so
            // its y axis stays radial. The box's z size is half a pitch of the circumference,
            // about 0.059 at radius 0.34.
            Quat q = Quat::AngleAxis(-a * kRadToDeg, {1, 0, 0});
            Vec3 c = q * Vec3{x, outer + tread * 0.35f, 0};
            mb.SetTransform(Mat4::TRS(c, q, Vec3::One()));
            mb.Box({}, {hw * 0.7f, tread * 1.7f, 2.0f * kPi * R / knobs * 0.5f}, kRubber);
        }
    // Without the reset the rim, hub and spokes would be built in the frame of the last knob.
    mb.ResetTransform();
    // Rim: a channel of metal inside the tyre.
    revolve({{-hw * 0.72f, rimR * 0.88f}, {-hw * 0.72f, rimR * 1.02f}, {hw * 0.72f, rimR * 1.02f}, {hw * 0.72f, rimR * 0.88f}},
            inRim);
    // Hub, brake disc and spokes.
    const float hubR = R * 0.16f;
    mb.Tube({-hw * 0.8f, 0, 0}, {hw * 0.8f, 0, 0}, hubR, 10, kChrome);
    mb.Tube({hw * 0.85f, 0, 0}, {hw * 0.95f, 0, 0}, hubR * 0.45f, 6, kSteel);
    mb.Tube({-hw * 0.95f, 0, 0}, {-hw * 0.85f, 0, 0}, R * 0.46f, 14, Color::Hex(0x55595f));
    // At least three, and each counts twice because the loop lays one for either side: the default
    // 8 gives 16 tubes, 22.5 degrees apart.
    const int spokes = std::max(3, inSpokes);
    for (int s = 0; s < spokes * 2; ++s) {
        float a = 2.0f * kPi * float(s) / float(spokes * 2);
        // Neighbouring spokes start on opposite sides of the hub and cross the wheel's middle
        // plane on their way out, which gives the laced look.
        float side = s % 2 ? 1.0f : -1.0f;
        Vec3 dir{0, std::cos(a), std::sin(a)};
        // The inner end starts at 0.8 of the hub's radius and the outer one stops at 0.9 of rimR,
        // just past the channel's inner face at 0.88, so both ends are buried in metal.
        Vec3 from = Vec3{side * hw * 0.55f, 0, 0} + dir * hubR * 0.8f;
        Vec3 to = Vec3{-side * hw * 0.2f, 0, 0} + dir * rimR * 0.9f;
        mb.Tube(from, to, R * 0.028f, R * 0.028f, 4, kSteel, false);
    }
    return mb.Take();
}

// Each block below builds one part with its own builder and seed, in model space. Points taken
// from L follow the layout; plain numbers are fixed and fit the default layout, so a changed
// BikeLayout moves only some of the shapes. The part names and the parents they refer to have to
// agree with PartNames.
Model BuildBike(const CharacterScheme &inScheme, const BikeLayout &L) {
    Model model;
    const Color &body = inScheme.bodyPrimary, &trim = inScheme.bodySecondary, &frameCol = inScheme.frame;
    // Motocross is the style left when both flags are false, so the final else branches are its
    // shapes.
    const bool racer = inScheme.style == RiderStyle::Racer, enduro = inScheme.style == RiderStyle::Enduro;
    const Color kLamp = Color::Hex(0xfff1c2), kScreen = Color::Hex(0x2b3d52), kTail = Color::Hex(0xd33a2c);

    {
        PartBuilder p(51);
        MeshBuilder &mb = p.mb;
        // Frame: steering head, spine, down tubes cradling the engine, subframe.
        const Vec3 headTop = L.steeringHead + Vec3{0, -0.04f, 0.02f};
        // In the default layout the head tube runs from (0, 0.98, 0.42) to (0, 0.82, 0.47),
        // leaning as the fork does. The frame tubes on both sides start from these two points.
        const Vec3 headLow = L.steeringHead + Vec3{0, -0.2f, 0.07f};
        mb.Tube(headTop, headLow, 0.045f, 8, frameCol);
        for (float x : {-0.06f, 0.06f}) {
            mb.Tube(headTop + Vec3{x * 0.5f, 0, 0}, {x, 0.86f, -0.16f}, 0.03f, 6, frameCol);
            // The down tube, cradle and rear upright reuse one another's end points, so they read
            // as a continuous loop. Move a shared point in each call that names it, or a gap
            // opens.
            mb.Tube(headLow + Vec3{x * 0.3f, 0, 0}, {x, 0.42f, 0.26f}, 0.028f, 6, frameCol);
            mb.Tube({x, 0.42f, 0.26f}, {x, 0.28f, 0.02f}, 0.028f, 6, frameCol);
            mb.Tube({x, 0.28f, 0.02f}, {x * 1.2f, L.swingArmPivot.y - 0.04f, L.swingArmPivot.z}, 0.028f, 6, frameCol);
            mb.Tube({x * 1.2f, L.swingArmPivot.y, L.swingArmPivot.z}, {x, 0.86f, -0.16f}, 0.03f, 6, frameCol);
            mb.Tube({x, 0.86f, -0.16f}, {x * 1.1f, 0.9f, -0.66f}, 0.022f, 5, frameCol);
            mb.Tube({x * 1.2f, L.swingArmPivot.y + 0.08f, L.swingArmPivot.z - 0.04f}, {x * 1.1f, 0.88f, -0.56f}, 0.018f, 5,
                    frameCol);
        }
        // Engine: block, cylinder with fins, clutch cover on the right.
        mb.BevelBox({0, 0.5f, 0.06f}, {0.22f, 0.28f, 0.34f}, 0.04f, kEngine);
        // The fins and the barrel are given in the cylinder's own tilted frame, with the fins
        // 0.045 apart along its axis. The reset after them puts the clutch cover back in model
        // space.
        mb.SetTransform(Mat4::TRS({0, 0.7f, 0.15f}, Quat::AngleAxis(-18.0f, {1, 0, 0}), Vec3::One()));
        for (int f = 0; f < 4; ++f) mb.BevelBox({0, float(f) * 0.045f, 0}, {0.2f, 0.025f, 0.17f}, 0.008f, kSteel);
        mb.BevelBox({0, 0.07f, 0}, {0.14f, 0.18f, 0.12f}, 0.02f, kEngine);
        mb.ResetTransform();
        mb.Tube({0.11f, 0.48f, 0.04f}, {0.145f, 0.48f, 0.04f}, 0.1f, 10, kChrome);
        mb.Tube({-0.13f, 0.45f, -0.05f}, {-0.11f, 0.45f, -0.05f}, 0.07f, 8, kSteel);
        // Radiator shrouds (side fairings on the racer), side plates and the tail in the team colours.
        for (float s : {-1.0f, 1.0f}) {
            if (racer) {
                // The yaw takes the sign of the side and the pitch does not: mirroring across the
                // bike's middle plane reverses a turn about y but leaves one about x as it is.
                // That keeps left and right symmetrical.
                p.Rotated({s * 0.15f, 0.7f, 0.22f}, Quat::AngleAxis(-22.0f, {1, 0, 0}) * Quat::AngleAxis(s * 6.0f, {0, 1, 0}),
                          {0.04f, 0.4f, 0.4f}, 0.03f, body);
                // The trim strip is a little thicker than the fairing and set further out, so it
                // stands proud. Coinciding faces would flicker; the strips on tank, tail and seat
                // are oversized for the same reason.
                p.Rotated({s * 0.155f, 0.62f, 0.2f}, Quat::AngleAxis(-22.0f, {1, 0, 0}) * Quat::AngleAxis(s * 6.0f, {0, 1, 0}),
                          {0.042f, 0.06f, 0.38f}, 0.01f, trim);
            } else {
                p.Rotated({s * 0.14f, 0.84f, 0.27f}, Quat::AngleAxis(-25.0f, {1, 0, 0}) * Quat::AngleAxis(s * 8.0f, {0, 1, 0}),
                          {enduro ? 0.045f : 0.035f, 0.24f, enduro ? 0.3f : 0.26f}, 0.012f, body);
            }
            p.Rotated({s * 0.115f, 0.8f, -0.44f}, Quat::AngleAxis(12.0f, {1, 0, 0}), {0.03f, 0.2f, 0.3f}, 0.02f, trim);
            // The pegs take their height and z from the layout point that BuildRider also uses for
            // the ankles, so the boots meet them if the layout moves.
            mb.Box({s * 0.19f, L.pegRight.y, L.pegRight.z}, {0.09f, 0.025f, 0.05f}, kSteel);
        }
        if (racer) {
            // A tail cowl over the rear wheel instead of a long fender, with its light; a belly pan.
            p.Rotated({0, 0.99f, -0.7f}, Quat::AngleAxis(-12.0f, {1, 0, 0}), {0.2f, 0.13f, 0.46f}, 0.04f, body);
            p.Rotated({0, 1.04f, -0.7f}, Quat::AngleAxis(-12.0f, {1, 0, 0}), {0.205f, 0.03f, 0.4f}, 0.01f, trim);
            p.Rotated({0, 1.03f, -0.94f}, Quat::AngleAxis(-12.0f, {1, 0, 0}), {0.12f, 0.05f, 0.02f}, 0.005f, kTail);
            mb.BevelBox({0, 0.35f, 0.12f}, {0.25f, 0.12f, 0.44f}, 0.035f, trim);
        } else {
            p.Rotated({0, 0.95f, -0.74f}, Quat::AngleAxis(-9.0f, {1, 0, 0}), {0.17f, 0.035f, 0.58f}, 0.012f, body);
            p.Rotated({0, 0.965f, -0.92f}, Quat::AngleAxis(-9.0f, {1, 0, 0}), {0.05f, 0.02f, 0.06f}, 0.005f, kTail);
        }
        if (enduro) {
            // Bash plate under the engine; a rack over the fender carrying a top case.
            mb.BevelBox({0, 0.33f, 0.07f}, {0.21f, 0.035f, 0.4f}, 0.012f, kSteel);
            for (float x : {-0.09f, 0.09f}) mb.Tube({x, 0.98f, -0.5f}, {x, 1.02f, -0.9f}, 0.014f, 4, kSteel);
            p.Rotated({0, 1.1f, -0.76f}, Quat::AngleAxis(-9.0f, {1, 0, 0}), {0.26f, 0.16f, 0.3f}, 0.03f, Darker(trim, 1.0f));
            p.Rotated({0, 1.185f, -0.76f}, Quat::AngleAxis(-9.0f, {1, 0, 0}), {0.2f, 0.02f, 0.2f}, 0.006f, body);
        }
        // The frame is a root with a zero pivot, so its coordinates stay those of the bike. Tank,
        // seat and exhaust are finished the same way: they are roots too, not children of the
        // frame.
        model.parts.push_back(p.Finish("frame", "", {}));
    }
    {
        PartBuilder p(52);
        if (enduro) {
            // A big adventure tank that wraps down the sides.
            p.mb.BevelBox({0, 0.92f, 0.14f}, {0.32f, 0.2f, 0.44f}, 0.07f, body);
            p.mb.BevelBox({0, 0.9f, 0.12f}, {0.334f, 0.05f, 0.32f}, 0.015f, trim);
            p.mb.Cylinder({0, 1.02f, 0.2f}, 0.04f, 0.02f, 8, kChrome);
        } else {
            p.mb.BevelBox({0, 0.93f, 0.14f}, {0.25f, 0.17f, 0.4f}, 0.05f, body);
            p.mb.BevelBox({0, 0.935f, 0.12f}, {0.262f, 0.05f, 0.3f}, 0.015f, trim);
            p.mb.Cylinder({0, 1.01f, 0.2f}, 0.035f, 0.02f, 8, kChrome);
        }
        model.parts.push_back(p.Finish("tank", "", {}));
    }
    {
        PartBuilder p(53);
        // The rider's hips are set from the same seat point, 0.14 above it, so raising L.seat
        // lifts cushion and rider together.
        p.Rotated({0, L.seat.y + 0.04f, L.seat.z}, Quat::AngleAxis(-3.0f, {1, 0, 0}), {0.22f, 0.08f, 0.68f}, 0.03f,
                  inScheme.seat);
        p.Rotated({0, L.seat.y - 0.005f, L.seat.z}, Quat::AngleAxis(-3.0f, {1, 0, 0}), {0.225f, 0.02f, 0.69f}, 0.006f,
                  trim);
        model.parts.push_back(p.Finish("seat", "", {}));
    }
    {
        PartBuilder p(54);
        MeshBuilder &mb = p.mb;
        // Centre line of the header pipe, from the engine down the right side and back. Five
        // points give four tubes. The last one lies 0.02 below the silencer's start, and the
        // silencer, at least 0.062 in radius there, swallows the pipe of radius 0.026.
        const Vec3 pts[] = {{0.05f, 0.68f, 0.23f}, {0.1f, 0.5f, 0.33f}, {0.15f, 0.34f, 0.2f},
                            {0.17f, 0.36f, -0.08f}, {0.18f, 0.58f, -0.3f}};
        for (size_t i = 0; i + 1 < std::size(pts); ++i) mb.Tube(pts[i], pts[i + 1], 0.026f, 6, kChrome);
        if (racer) {
            // A short upswept silencer under the tail with twin tips.
            mb.Tube({0.18f, 0.6f, -0.3f}, {0.19f, 0.8f, -0.62f}, 0.07f, 0.06f, 8, Color::Hex(0x3a4b5e));
            for (float dy : {-0.025f, 0.025f}) mb.Tube({0.19f, 0.8f + dy, -0.62f}, {0.195f, 0.83f + dy, -0.68f}, 0.02f, 6, kChrome);
        } else {
            mb.Tube({0.18f, 0.6f, -0.3f}, {0.2f, 0.8f, -0.78f}, 0.062f, 0.055f, 8, Color::Hex(0x2d2f33));
            mb.Tube({0.2f, 0.8f, -0.78f}, {0.205f, 0.815f, -0.84f}, 0.045f, 8, kChrome);
            if (enduro) {
                // Heat shield over the silencer.
                mb.SetTransform(Mat4::TRS({0.245f, 0.71f, -0.56f}, FromUp(Vec3{0.02f, 0.2f, -0.48f}), Vec3::One()));
                mb.BevelBox({}, {0.02f, 0.3f, 0.09f}, 0.006f, kSteel);
                mb.ResetTransform();
            }
        }
        model.parts.push_back(p.Finish("exhaust", "", {}));
    }
    {
        PartBuilder p(55);
        MeshBuilder &mb = p.mb;
        const Vec3 piv = L.swingArmPivot, axle = L.rearAxle;
        for (float x : {-0.085f, 0.085f}) {
            mb.Tube({x, piv.y, piv.z}, {x, axle.y, axle.z}, 0.034f, 0.026f, 4, kSteel);
            mb.Box({x, axle.y, axle.z}, {0.03f, 0.06f, 0.08f}, kSteel);
        }
        mb.Tube({-0.1f, piv.y, piv.z}, {0.1f, piv.y, piv.z}, 0.03f, 8, kSteel);
        // Chain guard and sprocket on the left.
        mb.Tube({-0.11f, piv.y + 0.02f, piv.z - 0.05f}, {-0.11f, axle.y + 0.04f, axle.z + 0.12f}, 0.02f, 4,
                Color::Hex(0x2b2d31));
        mb.Tube({-0.1f, axle.y, axle.z}, {-0.09f, axle.y, axle.z}, 0.12f, 12, Color::Hex(0x3a3c40));
        // Rear shock with its spring, standing up into the frame.
        const Vec3 lo{0, piv.y + 0.02f, piv.z - 0.16f}, hi{0, 0.86f, -0.22f};
        mb.Tube(lo, hi, 0.022f, 6, kChrome);
        mb.Tube(lo + (hi - lo) * 0.2f, lo + (hi - lo) * 0.85f, 0.045f, 8, Color::Hex(0xf2a93b));
        // With its pivot at the frame joint, a rotation of this part swings the axle up and down,
        // and the rear wheel goes along as its child.
        model.parts.push_back(p.Finish("swingArm", "", piv));
    }
    {
        // The racer rolls on rims in his trim colour.
        MeshData wheel = BuildWheel(L.wheelRadius, L.wheelWidth, racer ? trim : Darker(frameCol, 0.6f), racer ? 5 : 8);
        // One mesh serves both wheels: the rear takes a copy first and the front then takes the
        // original by move, so these two lines cannot be swapped as they stand. BuildWheel already
        // centres the mesh on the axle, which is why Finish is not used.
        model.parts.push_back({"wheelRear", "swingArm", L.rearAxle, wheel});
        // The front wheel enters the list ahead of its parent, the fork, so the parts are not in
        // parent-first order.
        model.parts.push_back({"wheelFront", "fork", L.frontAxle, std::move(wheel)});
    }
    {
        PartBuilder p(56);
        MeshBuilder &mb = p.mb;
        const Vec3 top = L.steeringHead, axle = L.frontAxle;
        // Unit vector down the fork, about (0, -0.915, 0.404) in the default layout. Distances
        // along the fork, such as the lower clamp at 0.18, are measured with it and so follow the
        // rake.
        const Vec3 along = (axle - top).Normalized();
        for (float x : {-0.085f, 0.085f}) {
            Vec3 a = top + Vec3{x, 0, 0}, b = axle + Vec3{x, 0, 0};
            Vec3 mid = a + (b - a) * 0.5f;
            mb.Tube(a, mid, 0.032f, 8, kChrome);
            // The lower leg starts 0.05 above the middle to sleeve over the upper tube and ends
            // 0.03 past the axle, so neither the joint nor the axle shows a gap.
            mb.Tube(mid - along * 0.05f, b + along * 0.03f, 0.042f, 8, Color::Hex(0x2e3035));
        }
        // Triple clamps.
        mb.BevelBox(top + Vec3{0, 0.0f, 0.01f}, {0.25f, 0.04f, 0.1f}, 0.012f, kSteel);
        mb.BevelBox(top + along * 0.18f, {0.25f, 0.04f, 0.1f}, 0.012f, kSteel);
        if (racer) {
            // A low fender hugging the tyre; a fairing around the headlight with a smoked windscreen.
            p.Rotated(axle + Vec3{0, L.wheelRadius + 0.035f, 0.02f}, Quat::AngleAxis(4.0f, {1, 0, 0}),
                      {0.14f, 0.03f, 0.42f}, 0.01f, body);
            // Fairing, lamp, trim and windscreen are all offset from this point and move together
            // with it. The offsets are along the bike's axes, not the fairing's tilted ones.
            const Vec3 nose = top + along * 0.1f + Vec3{0, 0, 0.13f};
            p.Rotated(nose, Quat::AngleAxis(-24.0f, {1, 0, 0}), {0.34f, 0.28f, 0.2f}, 0.06f, body);
            p.Rotated(nose + Vec3{0, 0.02f, 0.1f}, Quat::AngleAxis(-24.0f, {1, 0, 0}), {0.2f, 0.08f, 0.03f}, 0.01f, kLamp);
            p.Rotated(nose + Vec3{0, -0.09f, 0.08f}, Quat::AngleAxis(-24.0f, {1, 0, 0}), {0.3f, 0.05f, 0.04f}, 0.01f, trim);
            p.Rotated(nose + Vec3{0, 0.19f, -0.02f}, Quat::AngleAxis(-38.0f, {1, 0, 0}), {0.26f, 0.2f, 0.015f}, 0.005f,
                      kScreen);
        } else {
            // Front fender, and the number plate (a headlight mask on the enduro bike).
            p.Rotated(axle + Vec3{0, L.wheelRadius + 0.07f, 0.06f}, Quat::AngleAxis(8.0f, {1, 0, 0}), {0.15f, 0.03f, 0.5f},
                      0.01f, body);
            p.Rotated(top + along * 0.12f + Vec3{0, 0, 0.08f}, Quat::AngleAxis(-20.0f, {1, 0, 0}),
                      {0.24f, enduro ? 0.26f : 0.22f, 0.03f}, 0.03f, enduro ? body : trim);
            if (enduro) {
                const Vec3 lamp = top + along * 0.12f + Vec3{0, 0, 0.1f};
                // The mask's own tilt applied to +z gives the direction it faces, so the lamp
                // stands square to it. The lens runs from 0.02 to 0.045 along this line and the
                // chrome ring from 0 to 0.035, which leaves the lens 0.01 proud.
                const Vec3 facing = Quat::AngleAxis(-20.0f, {1, 0, 0}) * Vec3{0, 0, 1};
                mb.Tube(lamp, lamp + facing * 0.035f, 0.078f, 12, kChrome);
                mb.Tube(lamp + facing * 0.02f, lamp + facing * 0.045f, 0.06f, 12, kLamp);
            } else {
                p.Rotated(top + along * 0.12f + Vec3{0, 0.0f, 0.095f}, Quat::AngleAxis(-20.0f, {1, 0, 0}),
                          {0.09f, 0.12f, 0.01f}, 0.005f, body);
            }
        }
        // Fork and handlebar share the steering head as pivot. The fender, lamp and fairing built
        // above are in the fork's mesh and therefore steer with it.
        model.parts.push_back(p.Finish("fork", "", top));
    }
    {
        PartBuilder p(57);
        MeshBuilder &mb = p.mb;
        const Vec3 top = L.steeringHead;
        // The layout holds only the right grip; the left one is its mirror image across x.
        const Vec3 gR = L.gripRight, gL{-gR.x, gR.y, gR.z};
        for (float s : {-1.0f, 1.0f}) mb.Tube(top + Vec3{s * 0.06f, 0.01f, 0}, {s * 0.07f, gR.y - 0.02f, gR.z + 0.02f}, 0.018f, 6, kSteel);
        // The chrome bar stops 0.1 short of each end and the rubber grips fill the rest: with the
        // grip at x 0.33, metal spans -0.23 to 0.23 and rubber 0.23 to 0.33 on each side.
        mb.Tube({gL.x + 0.1f, gL.y, gL.z}, {gR.x - 0.1f, gR.y, gR.z}, 0.016f, 6, kChrome);
        mb.Tube(gL, {gL.x + 0.1f, gL.y, gL.z}, 0.024f, 6, kRubber);
        mb.Tube({gR.x - 0.1f, gR.y, gR.z}, gR, 0.024f, 6, kRubber);
        mb.BevelBox({0, gR.y + 0.01f, gR.z + 0.01f}, {0.14f, 0.04f, 0.05f}, 0.012f, body);
        for (float s : {-1.0f, 1.0f})
            mb.Tube({s * (gR.x - 0.12f), gR.y + 0.01f, gR.z + 0.03f}, {s * (gR.x - 0.02f), gR.y - 0.01f, gR.z + 0.1f},
                    0.009f, 4, kSteel);
        if (enduro)
            // Hand guards curving round the grips.
            for (float s : {-1.0f, 1.0f})
                p.Rotated({s * (gR.x - 0.03f), gR.y + 0.02f, gR.z + 0.07f}, Quat::AngleAxis(s * 25.0f, {0, 1, 0}),
                          {0.16f, 0.08f, 0.035f}, 0.015f, body);
        model.parts.push_back(p.Finish("handlebar", "fork", top));
    }
    return model;
}

// The pose comes from the layout: the seat places the hips, the hips the spine, and SolveJoint
// finds elbows and knees between the body and the grips and pegs. Style alters only the shapes
// hung on those points, never the joints, so the pivots are equal for all schemes.
Model BuildRider(const CharacterScheme &inScheme, const BikeLayout &L) {
    Model model;
    const Color &suit = inScheme.suitPrimary, &pants = inScheme.suitSecondary;
    const Vec3 hips{0, L.seat.y + 0.14f, L.seat.z + 0.02f};
    // The neck sits 0.5 above and 0.26 ahead of the hips, so the spine is about 0.564 long and
    // leans forward. Distances along it in the torso and head blocks are multiples of up.
    const Vec3 neck{0, hips.y + 0.5f, hips.z + 0.26f};
    const Vec3 up = (neck - hips).Normalized();
    // The chest faces forward and down along the leaning spine; the back the other way.
    const Vec3 front = Cross(Vec3{1, 0, 0}, up).Normalized(), back = -front;
    // Bone lengths for SolveJoint. They do not depend on bulk, so a heavier rider keeps the same
    // elbows and knees.
    const float upperArm = 0.3f, foreArm = 0.3f, thighLen = 0.44f, shinLen = 0.45f;
    const bool racer = inScheme.style == RiderStyle::Racer, enduro = inScheme.style == RiderStyle::Enduro;
    // Limb thickness: the racer's leathers are slim, the enduro rider's armour bulky.
    const float bulk = racer ? 0.9f : enduro ? 1.15f : 1.0f;
    const Color armour = Darker(pants, 0.85f);

    {
        PartBuilder p(61);
        // Pants block at the hips, then belly and chest along the leaning spine.
        p.Oriented(hips + up * 0.02f, up, {0.32f, 0.16f, 0.24f}, 0.05f, pants);
        p.Oriented(hips + up * 0.17f, up, {0.30f * bulk, 0.16f, 0.21f}, 0.05f, suit);
        p.Oriented(hips + up * 0.35f, up, {0.40f * bulk, 0.24f, 0.25f}, 0.07f, suit);
        if (racer) {
            // One-piece leathers: side stripes and the aero hump behind the neck.
            for (float x : {-0.185f, 0.185f}) p.Oriented(hips + up * 0.27f + Vec3{x * bulk, 0, 0}, up, {0.03f, 0.36f, 0.07f}, 0.008f, pants);
            p.Oriented(hips + up * 0.42f + back * 0.14f, up, {0.2f, 0.2f, 0.1f}, 0.045f, pants);
        } else {
            // Jersey stripe.
            p.Oriented(hips + up * 0.27f, up, {0.405f * bulk, 0.05f, 0.255f}, 0.015f, pants);
        }
        if (enduro) {
            // Chest armour over the jersey, a backpack behind.
            p.Oriented(hips + up * 0.36f + front * 0.12f, up, {0.42f, 0.26f, 0.07f}, 0.025f, armour);
            p.Oriented(hips + up * 0.3f + front * 0.16f, up, {0.16f, 0.08f, 0.02f}, 0.008f, suit);
            p.Oriented(hips + up * 0.32f + back * 0.17f, up, {0.3f, 0.34f, 0.12f}, 0.04f, Color::Hex(0x3a3c40));
            p.Oriented(hips + up * 0.32f + back * 0.235f, up, {0.2f, 0.12f, 0.02f}, 0.008f, suit);
        }
        // Neck brace.
        p.mb.Tube(neck - up * 0.03f, neck + up * 0.04f, 0.085f, 0.07f, 8, Darker(pants, 0.8f));
        // The torso is the root of the rider; head, upper arms and thighs hang from it, and each
        // lower limb from its upper one.
        model.parts.push_back(p.Finish("torso", "", hips));
    }
    {
        PartBuilder p(62);
        MeshBuilder &mb = p.mb;
        // Centre of the helmet, to which the pieces below are placed. The part's pivot is the neck
        // instead, so the head nods about the neck and not about its own middle.
        const Vec3 c = neck + up * 0.14f + Vec3{0, 0.02f, 0.03f};
        if (racer) {
            // A round road helmet: a wide dark visor, a stripe and a little spoiler at the back.
            mb.Blob(c, {0.15f, 0.155f, 0.17f}, 2, 0.0f, inScheme.helmet);
            p.Rotated(c + Vec3{0, 0.0f, 0.1f}, Quat::AngleAxis(-10.0f, {1, 0, 0}), {0.25f, 0.085f, 0.12f}, 0.03f,
                      inScheme.visor);
            // From here to the reset, coordinates are measured from the helmet's centre in a frame
            // tipped by 20 degrees, which lets the stripe and spoiler be given as if the helmet
            // were level.
            mb.SetTransform(Mat4::TRS(c, Quat::AngleAxis(-20.0f, {1, 0, 0}), Vec3::One()));
            mb.BevelBox({0, 0.145f, -0.02f}, {0.04f, 0.03f, 0.26f}, 0.01f, inScheme.helmetStripe);
            mb.BevelBox({0, 0.12f, -0.14f}, {0.14f, 0.03f, 0.07f}, 0.01f, inScheme.helmetStripe);
            mb.ResetTransform();
        } else {
            mb.Blob(c, {0.14f, 0.15f, 0.16f}, 1, 0.0f, inScheme.helmet);
            // Stripe over the crown, chin bar, goggles and the peak of a dirt helmet.
            mb.SetTransform(Mat4::TRS(c, Quat::AngleAxis(-20.0f, {1, 0, 0}), Vec3::One()));
            mb.BevelBox({0, 0.135f, -0.01f}, {0.05f, 0.04f, 0.24f}, 0.012f, inScheme.helmetStripe);
            // The four spikes stand 0.06 apart from front to back, at z 0.07, 0.01, -0.05 and
            // -0.11, and shrink from 0.09 to 0.054.
            if (enduro)
                // A crest of spikes along the crown.
                for (int k = 0; k < 4; ++k)
                    mb.Cone({0, 0.14f, 0.07f - 0.06f * float(k)}, 0.028f, 0.09f - 0.012f * float(k), 5, inScheme.helmetStripe);
            mb.ResetTransform();
            p.Rotated(c + Vec3{0, -0.09f, 0.12f}, Quat::AngleAxis(30.0f, {1, 0, 0}), {0.13f, 0.06f, 0.07f}, 0.02f,
                      inScheme.helmetStripe);
            p.Rotated(c + Vec3{0, 0.01f, 0.13f}, Quat::AngleAxis(-8.0f, {1, 0, 0}), {enduro ? 0.24f : 0.2f, 0.07f, 0.07f},
                      0.02f, inScheme.visor);
            if (enduro)
                p.Rotated(c + Vec3{0, 0.01f, 0.0f}, Quat::AngleAxis(-8.0f, {1, 0, 0}), {0.3f, 0.03f, 0.22f}, 0.01f,
                          Color::Hex(0x1d1e21));
            else
                p.Rotated(c + Vec3{0, 0.085f, 0.16f}, Quat::AngleAxis(-6.0f, {1, 0, 0}), {0.2f, 0.014f, 0.1f}, 0.005f,
                          inScheme.helmetStripe);
        }
        model.parts.push_back(p.Finish("head", "torso", neck));
    }
    // Right is +x. The x offsets and the sideways part of each bend direction are multiplied by s,
    // so the left limbs mirror the right ones.
    for (float s : {1.0f, -1.0f}) {
        const char *side = s > 0 ? "R" : "L";
        const Vec3 shoulder = neck + Vec3{s * 0.19f, -0.07f, -0.03f};
        const Vec3 grip{s * L.gripRight.x, L.gripRight.y, L.gripRight.z};
        const Vec3 wrist = grip + Vec3{-s * 0.02f, 0.02f, -0.04f};
        // The pole points outward and back, so the elbows stick out from the body as the arms
        // reach for the bar.
        const Vec3 elbow = SolveJoint(shoulder, wrist, upperArm, foreArm, {s * 1.0f, 0.1f, -0.7f});
        {
            PartBuilder p(63);
            p.mb.Tube(shoulder, elbow, 0.062f * bulk, 0.052f * bulk, 6, suit);
            // The ball is centred on the part's pivot and slightly fatter than the tube, so it
            // stays in place as the arm turns and keeps the shoulder covered. The forearm has one
            // at the elbow for the same purpose.
            p.mb.Sphere(shoulder, 0.068f * bulk, 0, racer ? pants : suit);
            if (enduro) {
                // Shoulder pads.
                p.Oriented(shoulder + Vec3{s * 0.03f, 0.05f, 0}, Vec3{s * 0.5f, 1, 0}, {0.16f, 0.07f, 0.18f}, 0.025f, armour);
            }
            model.parts.push_back(p.Finish(std::string("upperArm") + side, "torso", shoulder));
        }
        {
            PartBuilder p(64);
            p.mb.Tube(elbow, wrist, 0.052f * bulk, 0.042f * bulk, 6, suit);
            p.mb.Sphere(elbow, 0.058f * bulk, 0, pants);
            // Fixed radii chosen to clear the thickened arm: at 15 percent of its length the arm
            // measures about 0.058 against 0.06 here, at 60 percent about 0.053 against 0.055. A
            // larger bulk would push the sleeve through the guard.
            if (enduro) p.mb.Tube(elbow + (wrist - elbow) * 0.15f, elbow + (wrist - elbow) * 0.6f, 0.06f, 0.055f, 6, armour);
            // There is no separate hand part: the glove is centred on the grip, beyond the wrist,
            // and belongs to the forearm.
            p.mb.Blob(grip + Vec3{0, 0.01f, 0}, Vec3{0.05f, 0.045f, 0.06f} * (enduro ? 1.2f : 1.0f), 0, 0.0f, inScheme.gloves);
            model.parts.push_back(p.Finish(std::string("foreArm") + side, std::string("upperArm") + side, elbow));
        }
        const Vec3 hip = hips + Vec3{s * 0.1f, -0.03f, 0.02f};
        const Vec3 ankle = Vec3{s * L.pegRight.x, L.pegRight.y, L.pegRight.z} + Vec3{0, 0.08f, -0.03f};
        // The pole points mainly forward and slightly outward, so the knees bend ahead and flank
        // the tank. In the default layout hip and ankle are about 0.536 apart, well within the
        // 0.89 of both bones.
        const Vec3 knee = SolveJoint(hip, ankle, thighLen, shinLen, {s * 0.35f, 0.2f, 1.0f});
        {
            PartBuilder p(65);
            p.mb.Tube(hip, knee, 0.09f * bulk, 0.068f * bulk, 6, pants);
            p.mb.Blob(knee + (knee - hip).Normalized() * 0.01f + Vec3{0, 0, 0.03f},
                      Vec3{0.07f, 0.08f, 0.06f} * (enduro ? 1.3f : 1.0f), 0, 0.0f, enduro ? armour : suit);
            if (racer)
                // Knee slider on the outside of the knee.
                p.mb.BevelBox(knee + Vec3{s * 0.075f, -0.01f, 0.0f}, {0.03f, 0.07f, 0.1f}, 0.01f, inScheme.helmetStripe);
            model.parts.push_back(p.Finish(std::string("thigh") + side, "torso", hip));
        }
        {
            PartBuilder p(66);
            p.mb.Tube(knee, ankle, 0.07f, 0.06f, 6, inScheme.boots);
            // Boot foot, toe forward.
            p.Oriented(ankle + Vec3{0, -0.05f, 0.06f}, {0, 1, 0}, {0.11f, 0.09f, 0.26f}, 0.025f, inScheme.boots);
            p.Oriented(ankle + Vec3{0, -0.095f, 0.06f}, {0, 1, 0}, {0.115f, 0.025f, 0.27f}, 0.008f, Color::Hex(0x151517));
            model.parts.push_back(p.Finish(std::string("shin") + side, std::string("thigh") + side, knee));
        }
    }
    return model;
}

// The arrays are static, so the returned span stays valid after the call. They repeat by hand the
// names given in BuildBike and BuildRider: a part added or renamed there must be changed here too.
// The order differs from that of Model::parts, so an index into one does not fit the other.
std::span<const std::string_view> PartNames(std::string_view inModel) {
    static constexpr std::string_view kBike[] = {"frame",    "tank", "seat",      "exhaust",    "swingArm",
                                                 "wheelRear", "fork", "handlebar", "wheelFront"};
    static constexpr std::string_view kRider[] = {"torso",    "head",   "upperArmR", "foreArmR", "upperArmL",
                                                  "foreArmL", "thighR", "shinR",     "thighL",   "shinL"};
    if (inModel == "bike") return kBike;
    return kRider;
}

// An exact, case-sensitive comparison. A model name other than "bike" is looked up among the
// rider's parts, so the caller has to check the model name itself.
bool HasPart(std::string_view inModel, std::string_view inPart) {
    for (std::string_view p : PartNames(inModel))
        if (p == inPart) return true;
    return false;
}

// Builds the whole model in the default layout just to read one pivot, so a caller that needs it
// often should keep the result. "bike:1:fork" gives the steering head, (0, 1.02, 0.40). outPivot
// is written only on success.
bool PartPivot(std::string_view inName, Vec3 &outPivot) {
    auto parts = MeshLibrary::SplitName(inName);
    if (parts.size() < 3 || (parts[0] != "bike" && parts[0] != "rider")) return false;
    // Scene names count schemes from 1 while Preset counts from 0. An empty field means scheme 1
    // and otherwise only the first character is read. Anything but '1' to '3' falls outside the
    // range and is refused by the next check, before Preset could wrap it.
    int scheme = parts[1].empty() ? 1 : parts[1][0] - '0';
    if (scheme < 1 || scheme > CharacterScheme::kPresetCount) return false;
    CharacterScheme s = CharacterScheme::Preset(scheme - 1);
    Model model = parts[0] == "bike" ? BuildBike(s) : BuildRider(s);
    if (const ModelPart *p = model.Find(parts[2])) {
        outPivot = p->pivot;
        return true;
    }
    return false;
}

} // namespace art
