// The level templates: ground pieces, gaps and their fall zones, obstacles, props that move under
// physics, checkpoints, the finish and the land around the course, from one line of
// levels/levels.json each.
//
// Every view a camera can reach is dressed: the ground runs on for 60 m behind the start and 40 m past
// the finish to an earth bank the bike cannot climb, with land beyond it to the edges of the view; a
// strip of land behind the track carries the scenery; pits have a floor (or, in the Water world, the
// sea, which reaches the horizon); two ranges of hills stand behind. The catch-all fall zone lies under
// all of it.
#include "ContentJson.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace contentgen {

namespace {

struct Theme {
    std::string surface, edge, side, sideDeep;
    std::string land, landSide;           // the land around the course (banks, plateaus, the strip behind)
    std::vector<std::string> backdrop;    // scenery on the land behind the track
    std::string hills, farHills;
    bool sea = false;                     // pits over water and a sea to the horizon
    std::string pitFloor;
};

Theme ThemeOf(const std::string &inWorld) {
    if (inWorld == "Forest")
        return {"#6a8f3a", "#86b84a", "#8a5e3b", "#4f3a2a", "#5e8a36", "#6e4f33",
                {"pine:7", "pine:5.5", "roundtree:5", "rock:1.6", "pine:8.5"}, "#4f7f3e", "#6f8f86", false, "#3f3024"};
    if (inWorld == "Water")
        return {"#d8c48c", "#e9dca8", "#b89a68", "#7c6a4e", "#dccb94", "#b49765",
                {"roundtree:4.5", "rock:1.4", "pine:5", "rock:2.2"}, "#6fa06a", "#8aa6a8", true, ""};
    return {"#5f6369", "#6fae3c", "#9a6b43", "#5d4130", "#6fa844", "#8a6443",
            {"pine:6", "roundtree:5", "rock:1.2", "fence:8"}, "#6d9a4f", "#87a39a", false, "#4a372a"};
}

constexpr float kLeadIn = 58.0f;     // ground behind the start, to the foot of the bank
constexpr float kRunOut = 40.0f;     // ground past the finish gate, to the foot of the bank
constexpr float kBank = 7.0f;        // the banks' height: too steep and too high to ride up
constexpr float kLandReach = 320.0f; // land beyond each bank, to the edge of any view
constexpr float kStripFar = 18.0f;   // the strip of land behind the track reaches this far back
constexpr int kBridgePasses = 15;    // solver passes for a bridge's hinges: they carry a bike three times a plank's mass
constexpr float kBridgePlank = 100.0f; // kg

struct LevelBuilder {
    Ids id;
    json root;
    Theme theme;
    float x = 0, y = 0;
    std::vector<eng::Vec2> profile;
    int segments = 0, checkpoints = 0, obstacles = 0, props = 0, pieces = 0;
    uint32_t seed = 1;
    float lowest = 0;

    uint32_t Rand() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    }
    float Rand01() { return (Rand() & 0xffff) / 65535.0f; }

    // The land behind the track follows the ground but not its kickers (a kicker is a mound on the
    // riding line only): its spans break where the ground breaks.
    std::vector<std::vector<eng::Vec2>> landSpans{{}};
    bool flatLand = false;
    float landY = 0;

    void Point(float inX, float inY) {
        if (!profile.empty() && inX <= profile.back().x + 1e-4f) inX = profile.back().x + 0.05f;
        profile.push_back({inX, inY});
        x = inX;
        y = inY;
        lowest = std::min(lowest, inY);
        landSpans.back().push_back({inX, flatLand ? landY : inY});
    }

    struct GapInfo {
        float x0, x1, top, bottom;  // the pit's two lips (x), the higher and the lower lip (y)
    };
    std::vector<GapInfo> gaps;
    std::vector<std::vector<eng::Vec2>> allGround;  // every ground span, for heights after the build

    void EndSegment(const Theme *inColours = nullptr, float inFloorY = NAN) {
        if (profile.size() < 2) {
            profile.clear();
            return;
        }
        const Theme &t = inColours ? *inColours : theme;
        json seg = Obj("Track_" + std::to_string(++segments));
        allGround.push_back(profile);
        json prof = json::array();
        for (const eng::Vec2 &p : profile) prof.push_back(V2(p.x, p.y));
        Add(seg, {{"type", "TrackSegment"}, {"profile", prof}, {"surface", t.surface}, {"edge", t.edge}, {"side", t.side},
                  {"sideDeep", t.sideDeep}, {"seed", segments * 7 + 3}, {"floorY", std::isnan(inFloorY) ? lowest - 14 : inFloorY}});
        Add(seg, {{"type", "MeshCollider"}, {"friction", 0.9}});
        Add(seg, {{"type", "MeshRenderer"}});
        Child(root, seg);
        profile.clear();
    }
    /// Ends the ground here and starts it again at (inX, inY): a pit in between, with its fall zone.
    void Break(float inX, float inY, float inZoneTop) {
        const float gapStart = x, gapTop = y;
        EndSegment();
        landSpans.push_back({});
        json fz = Obj("FallZone_" + std::to_string(segments));
        fz["tag"] = "FallDownCollider";
        const float zoneHeight = 4.0f, width = inX - gapStart;
        Pose(fz, {gapStart + width * 0.5f, inZoneTop - zoneHeight * 0.5f, 0});
        Add(fz, {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", V3({width, zoneHeight, 8.0f})}});
        Child(root, fz);
        gaps.push_back({gapStart, inX, std::max(gapTop, inY), std::min(gapTop, inY)});
        x = inX;
        y = inY;
        profile.push_back({x, y});
        landSpans.back().push_back({x, y});
        lowest = std::min(lowest, inY);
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
        flatLand = true;
        landY = y0;
        for (int i = 1; i <= n; ++i) {
            float u = (float)i / n;
            Point(x0 + inLength * u, y0 + inHeight * u * u);
        }
        flatLand = false;
    }
    void Gap(float inWidth, float inDrop) {
        // The fall zone fills the gap from a metre below the lower edge. A bike that low cannot climb
        // out, and the ride camera freezes where the crash happens, so a shallow zone keeps the camera
        // at the lip looking down at the fall instead of deep in the pit looking at a dirt wall.
        const float landY = y - inDrop;
        Break(x + inWidth, landY, std::min(y, landY) - 1.0f);
    }
    /// A run of `inCount` ledges, each `inRise` up (or down, when negative) over a short steep face,
    /// with `inTread` metres of flat after it.
    void Steps(int inCount, float inRise, float inTread) {
        for (int i = 0; i < inCount; ++i) {
            Slope(std::max(0.35f, std::fabs(inRise)), inRise);
            Flat(inTread);
        }
    }
    /// A run of `inCount` humps of `inLength` metres and `inHeight` high, one after the other.
    void Bumps(int inCount, float inHeight, float inLength) {
        for (int i = 0; i < inCount; ++i) Hill(inLength, inHeight);
    }

    // --- obstacles ---------------------------------------------------------------------------------
    struct PendingObstacle {
        std::string kind;
        float x;
        float y = 0, clearance = 0, height = 0;  // low beams: the height declared at, clearance, board height
    };
    std::vector<PendingObstacle> pendingObstacles;

    void Obstacle(const std::string &inKind, float inAhead) { pendingObstacles.push_back({inKind, x + inAhead}); }
    /// A low beam across the track `inAhead` metres on, `inClearance` above the ground there (or above
    /// the height here, when it spans a pit): a rider on the ground passes under it, one flying high
    /// hits it.
    void LowBeam(float inAhead, float inClearance, float inHeight) {
        pendingObstacles.push_back({"lowbeam", x + inAhead, y, inClearance, inHeight});
    }
    bool HasGround(float inX) const {
        for (const auto &span : allGround)
            if (span.size() > 1 && inX >= span.front().x && inX <= span.back().x) return true;
        return false;
    }

    float GroundY(float inX) const {
        for (const auto &span : allGround)
            for (size_t i = 1; i < span.size(); ++i) {
                const eng::Vec2 &a = span[i - 1], &b = span[i];
                if (inX >= a.x && inX <= b.x && b.x > a.x) return a.y + (b.y - a.y) * (inX - a.x) / (b.x - a.x);
            }
        throw std::runtime_error("an obstacle at x = " + std::to_string(inX) + " has no ground under it");
    }

    void PlaceObstacle(const PendingObstacle &inObstacle) {
        const std::string &inKind = inObstacle.kind;
        const float ox = inObstacle.x;
        json o = Obj("Obstacle_" + std::to_string(++obstacles));
        o["tag"] = "Obstacle";
        if (inKind == "lowbeam") {
            const float base = HasGround(ox) ? GroundY(ox) : inObstacle.y;
            const float clear = inObstacle.clearance > 0 ? inObstacle.clearance : 2.3f;
            const float high = inObstacle.height > 0 ? inObstacle.height : 0.6f;
            Pose(o, {ox, base, 0});
            Add(o, Mesh("lowbeam:" + Num(clear) + ":" + Num(high) + ":6", true, 0.5f));
            Add(o, {{"type", "BoxCollider"}, {"center", V3({0, clear + high * 0.5f, 0})}, {"size", V3({0.5f, high, 6.0f})}});
            Child(root, o);
            return;
        }
        float y = GroundY(ox);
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
        } else if (inKind != "crate") {
            throw std::runtime_error("unknown obstacle \"" + inKind + "\"");
        }
        Pose(o, {ox, y, 0}, {0, 90, 0});
        Add(o, Mesh(mesh, true, 0.7f));
        Add(o, {{"type", "BoxCollider"}, {"center", V3({0, h * 0.5f, 0})}, {"size", V3(size)}});
        Child(root, o);
    }

    // --- props that move under physics -------------------------------------------------------------
    // A plank body: a box collider and the plank model, centred on its own origin, lying along
    // `inAngle` degrees in the x-y plane.
    json Plank(const std::string &inName, int inId, const eng::Vec2 &inCentre, float inAngle, float inLength, float inThickness,
               float inMass, bool inRopes) {
        json p = Obj(inName, inId);
        Pose(p, {inCentre.x, inCentre.y, 0}, {0, 0, inAngle});
        Add(p, {{"type", "Rigidbody"}, {"mass", inMass}, {"angularDrag", 0.5}, {"constraints", 8 + 16 + 32}});
        Add(p, {{"type", "BoxCollider"}, {"size", V3({inLength, inThickness, 3.0f})}, {"friction", 0.9}});
        Add(p, Mesh("plank:" + Num(inLength) + ":" + Num(inThickness) + ":3:" + std::to_string(40 + inId % 50) + (inRopes ? ":1" : "")));
        return p;
    }
    /// A number for a mesh name: two decimals at most, no trailing zeros.
    static std::string Num(float f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", std::round(f * 100.0f) / 100.0f);
        std::string t = buf;
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
        return t == "-0" ? "0" : t;
    }

    /// A seesaw over a pit: a plank of `inLength` on a hinge a little past its middle, resting with its
    /// near end on the lip and its far end `2 * inHeight`-ish up in the air. Ridden slowly it tips once
    /// the bike passes the hinge and sets the bike down on the landing at the far end; taken fast it
    /// throws the bike off its raised end.
    void Seesaw(float inLength, float inHeight) {
        const float L = inLength, T = 0.22f;
        const float arm = 0.56f * L;  // hinge from the near end: the near side outweighs the far side
        const float theta = std::asin(std::clamp(inHeight / arm, 0.05f, 0.6f));
        const float c = std::cos(theta), s = std::sin(theta);
        const eng::Vec2 nearTop{x + 0.05f, y};
        const eng::Vec2 dir{c, s}, nrm{-s, c};
        const eng::Vec2 pivot = nearTop + dir * arm - nrm * (T * 0.5f);
        const eng::Vec2 centre = nearTop + dir * (L * 0.5f) - nrm * (T * 0.5f);
        // Tipped the other way the far end comes down to this height, just above the landing.
        const float farTipped = y + inHeight - (L - arm) * s;
        const float landX = nearTop.x + L * c + 0.05f, landY = farTipped - 0.06f;
        const float y0 = y;
        json prop = Obj("Seesaw_" + std::to_string(++pieces));
        const int plankId = id();
        json plank = Plank("Plank", plankId, centre, theta * eng::kRadToDeg, L, T, 90.0f, false);
        // The hinge holds the plank between its two rest angles, both ends down in turn.
        Add(plank, {{"type", "HingeJoint"}, {"anchor", V3({arm - L * 0.5f, 0, 0})}, {"axis", V3({0, 0, 1})}, {"useLimits", true},
                    {"minAngle", -2.0f * theta * eng::kRadToDeg}, {"maxAngle", 0}});
        Child(prop, plank);
        json stand = Obj("Stand");
        const float standBase = std::min(y0, landY) - 3.0f;
        Pose(stand, {pivot.x, standBase, 0});
        Add(stand, Mesh("seesawstand:" + Num(pivot.y - standBase - 0.05f) + ":3.4"));
        Child(prop, stand);
        json line = json::array({V2(nearTop.x, nearTop.y), V2(pivot.x, pivot.y + T * 0.5f), V2(landX, farTipped)});
        Add(prop, {{"type", "RideProp"}, {"rideLine", line}, {"maxSpeed", 6.0}});
        Child(root, prop);
        Break(landX, landY, std::min(y0, landY) - 2.0f);
    }

    /// A bridge of planks hung on hinges across a pit of `inWidth`, sagging `inSag` in the middle: it
    /// sways and gives under the bike, and taken fast its far half throws the bike up. `inMaxSpeed`
    /// (0: none) is the speed to meet it at where something past it punishes a bike thrown high.
    void Bridge(float inWidth, float inSag, float inMaxSpeed) {
        const int n = std::max(4, (int)std::round(inWidth / 3.0f));
        // The chain hangs a little clear of both lips, so its end planks never rest on the ground.
        const float T = 0.16f, x0 = x + 0.25f, y0 = y, W = inWidth - 0.5f;
        std::vector<eng::Vec2> pts;
        for (int i = 0; i <= n; ++i) {
            const float u = (float)i / n;
            pts.push_back({x0 + W * u, y0 - 4.0f * inSag * u * (1 - u)});
        }
        json prop = Obj("Bridge_" + std::to_string(++pieces));
        int previous = 0;
        for (int i = 0; i < n; ++i) {
            const eng::Vec2 a = pts[i], b = pts[i + 1], d = b - a;
            const float len = d.Length(), angle = std::atan2(d.y, d.x) * eng::kRadToDeg;
            const eng::Vec2 nrm{-d.y / len, d.x / len};
            const int plankId = id();
            json plank = Plank("Plank_" + std::to_string(i + 1), plankId, (a + b) * 0.5f - nrm * (T * 0.5f), angle, len - 0.05f, T, kBridgePlank, true);
            json hinge{{"type", "HingeJoint"}, {"anchor", V3({-len * 0.5f, T * 0.5f, 0})}, {"axis", V3({0, 0, 1})}, {"useLimits", true},
                       {"minAngle", -15}, {"maxAngle", 15}, {"solverIterations", kBridgePasses}};
            if (previous) hinge["connectedBody"] = previous;
            Add(plank, hinge);
            if (i == n - 1)
                Add(plank, {{"type", "HingeJoint"}, {"anchor", V3({len * 0.5f, T * 0.5f, 0})}, {"axis", V3({0, 0, 1})}, {"useLimits", true},
                            {"minAngle", -15}, {"maxAngle", 15}, {"solverIterations", kBridgePasses}});
            Child(prop, plank);
            previous = plankId;
        }
        for (float px : {x0 - 0.25f, x0 + W + 0.25f})
            for (float pz : {-1.75f, 1.75f}) {
                json post = Obj("Post");
                Pose(post, {px, y0 - 2.0f, pz});
                Add(post, Mesh("post:3.1:0.17"));
                Child(prop, post);
            }
        json line = json::array();
        for (const eng::Vec2 &p : pts) line.push_back(V2(p.x, p.y));
        // Taken fast, its far half throws the bike high: a rider meets a bridge at a sensible speed.
        json rideProp{{"type", "RideProp"}, {"rideLine", line}, {"maxSpeed", inMaxSpeed > 0 ? inMaxSpeed : 12.0f}};
        Add(prop, rideProp);
        Child(root, prop);
        Break(x + inWidth, y0, y0 - inSag - 2.5f);
    }

    /// A wooden pier deck of `inLength` standing on piles (in the Water world, out of the sea).
    struct Pier {
        float x0, x1, y;
    };
    std::vector<Pier> piers;
    void PierDeck(float inLength) {
        // Its own piece of ground, drawn in wood and thin, so the piles under it show.
        EndSegmentKeepingPoint();
        const float x0 = x;
        Flat(inLength);
        Theme wood = theme;
        wood.surface = "#a67c4e";
        wood.edge = "#7d5a36";
        wood.side = "#6b4a2e";
        wood.sideDeep = "#5a3e26";
        EndSegment(&wood, y - 0.45f);
        piers.push_back({x0, x, y});
        profile.push_back({x, y});
    }
    void EndSegmentKeepingPoint() {
        const eng::Vec2 last{x, y};
        EndSegment();
        profile.push_back(last);
    }

    void Checkpoint() {
        ++checkpoints;
        // The trigger reaches high: a bike that flies over the flag has passed the checkpoint too.
        json cp = Obj("CheckPoint_" + std::to_string(checkpoints));
        Pose(cp, {x, y + 2.0f, 0});
        Add(cp, {{"type", "BoxCollider"}, {"isTrigger", true}, {"center", V3({0, 5.5f, 0})}, {"size", V3({1.0f, 16.0f, 6.0f})}});
        json spawn = Obj("RespawnPoint");
        Pose(spawn, {0.0f, -1.7f, 0});
        Child(cp, spawn);
        json flag = Obj("Flag");
        Pose(flag, {0, -2.0f, 2.2f});
        Add(flag, Mesh("flag"));
        Child(cp, flag);
        Child(root, cp);
    }

    // --- scenery -----------------------------------------------------------------------------------
    void Scenery(const std::string &inName, const std::vector<eng::Vec2> &inProfile, float inZNear, float inZFar, float inFloorY,
                 const std::string &inTop, const std::string &inSide, const std::string &inDeep, int inSeed) {
        if (inProfile.size() < 2) return;
        json o = Obj(inName);
        json prof = json::array();
        for (const eng::Vec2 &p : inProfile) prof.push_back(V2(p.x, p.y));
        Add(o, {{"type", "TrackSegment"}, {"profile", prof}, {"zNear", inZNear}, {"zFar", inZFar}, {"floorY", inFloorY}, {"surface", inTop},
                {"edge", inTop}, {"side", inSide}, {"sideDeep", inDeep}, {"seed", inSeed}});
        Add(o, {{"type", "MeshRenderer"}});
        Child(root, o);
    }
    void Decorate(float inFrom, float inTo, float inGroundY, float inZ0 = 4.5f, float inZ1 = 13.5f, float inEvery = 5.0f) {
        for (float px = inFrom + 3; px < inTo - 2; px += inEvery + Rand01() * 6.0f) {
            json d = Obj("Prop_" + std::to_string(++props));
            const std::string &m = theme.backdrop[Rand() % theme.backdrop.size()];
            float z = inZ0 + Rand01() * (inZ1 - inZ0);
            Pose(d, {px, inGroundY - 0.2f, z}, {0, Rand01() * 360.0f, 0});
            Add(d, Mesh(m));
            Child(root, d);
        }
    }
};

float Number(const json &inPiece, size_t inIndex, float inDefault = 0.0f) {
    return inPiece.size() > inIndex && inPiece[inIndex].is_number() ? inPiece[inIndex].get<float>() : inDefault;
}

} // namespace

json Level(const json &inDesc, int inNumber) {
    LevelBuilder b;
    std::string world = inDesc.value("world", "Airport");
    if (world != "Airport" && world != "Forest" && world != "Water") throw std::runtime_error("unknown world \"" + world + "\"");
    b.theme = ThemeOf(world);
    b.seed = 77u + (uint32_t)inNumber * 31u;
    b.root = Obj("Level_" + std::string(inNumber < 10 ? "0" : "") + std::to_string(inNumber));
    // The level's world travels with it: the level controller chooses the music by it.
    Add(b.root, {{"type", "LevelTemplate"}, {"world", world}});
    json spawn = Obj("StartSpawnPoint");
    spawn["tag"] = "StartSpawnPoint";
    Pose(spawn, {4.0f, 0.3f, 0});
    Child(b.root, spawn);

    // Behind the start: land at the top of a bank, down to the lead-in.
    Theme landColours = b.theme;
    landColours.surface = landColours.edge = b.theme.land;
    landColours.side = b.theme.landSide;
    b.Point(-kLeadIn - 4.0f - kLandReach, kBank);
    b.Point(-kLeadIn - 4.0f, kBank);
    b.Slope(4.0f, -kBank);
    const float bankFloor = -kBank - 14.0f;
    b.EndSegment(&landColours, bankFloor);
    b.landSpans = {{}};
    b.Point(-kLeadIn, 0.0f);
    b.Point(-10.0f, 0.0f);
    json gate = Obj("StartGate");
    Pose(gate, {2.0f, 0, 0}, {0, 90, 0});
    Add(gate, Mesh("arch:5.5"));
    Child(b.root, gate);
    struct Strip {
        float x0, x1, y;
    };
    std::vector<Strip> ground{{-kLeadIn, -10.0f, 0.0f}};
    for (const json &s : inDesc["course"]) {
        if (!s.is_array() || s.empty() || !s[0].is_string()) throw std::runtime_error("a course piece is not [name, ...]");
        std::string k = s[0].get<std::string>();
        float a = Number(s, 1), c = Number(s, 2);
        float x0 = b.x, y0 = b.y;
        if (k == "flat") b.Flat(a);
        else if (k == "slope") b.Slope(a, c);
        else if (k == "hill") b.Hill(a, c);
        else if (k == "kicker") b.Kicker(a, c);
        else if (k == "gap") b.Gap(a, c);
        else if (k == "steps") b.Steps((int)a, c, Number(s, 3, 3.0f));
        else if (k == "bumps") b.Bumps((int)a, c, Number(s, 3, 5.0f));
        else if (k == "seesaw") b.Seesaw(a, c);
        else if (k == "bridge") b.Bridge(a, c, Number(s, 3));
        else if (k == "pier") b.PierDeck(a);
        else if (k == "beam") b.LowBeam(a, c, Number(s, 3, 0.6f));
        else if (k == "obstacle") {
            if (s.size() < 2 || !s[1].is_string()) throw std::runtime_error("an obstacle needs a kind");
            b.Obstacle(s[1].get<std::string>(), c);
        }
        else if (k == "checkpoint") {
            // A checkpoint stands on flat ground with a run-up after it, so a rider set down there can
            // get up to speed before the next jump.
            b.Flat(3.0f);
            b.Checkpoint();
            b.Flat(24.0f);
            ground.push_back({x0, b.x, b.y});
        }
        else throw std::runtime_error("unknown course piece \"" + k + "\"");
        if (k != "gap" && k != "obstacle" && k != "checkpoint" && k != "seesaw" && k != "bridge")
            ground.push_back({x0, b.x, std::min(y0, b.y)});
    }
    // Finish: the gate, a run-out, and the bank that ends the ground.
    const float courseLowest = b.lowest;
    float finishX = b.x + 6.0f;
    // In two pieces: the first 30 m are the run-out the finish always had, so rides recorded before
    // the ground went on meet the same triangles.
    b.Flat(30.0f);
    b.Flat(6.0f + kRunOut - 30.0f);
    ground.push_back({finishX - 6.0f, b.x, b.y});
    json fin = Obj("LevelComplete");
    Pose(fin, {finishX, b.y + 2.5f, 0});
    Add(fin, {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", V3({1.0f, 6.0f, 6.0f})}});
    json finGate = Obj("FinishGate");
    Pose(finGate, {0, -2.5f, 0}, {0, 90, 0});
    Add(finGate, Mesh("finish:6"));
    Child(fin, finGate);
    Child(b.root, fin);
    const float endY = b.y, runOutEnd = b.x;
    b.EndSegment();
    b.landSpans.push_back({});  // the bank and the land beyond have a strip of their own
    b.Point(runOutEnd, endY);
    b.Slope(4.0f, kBank);
    b.Point(runOutEnd + 4.0f + kLandReach, endY + kBank);
    b.EndSegment(&landColours, courseLowest - 14.0f);
    const float landLeft = -kLeadIn - 4.0f - kLandReach, landRight = runOutEnd + 4.0f + kLandReach;

    for (const auto &o : b.pendingObstacles) b.PlaceObstacle(o);

    // The land behind the track, under the scenery; banks and plateaus behind the banks.
    int strips = 0;
    const float stripFloor = courseLowest - 14.0f;
    b.landSpans.pop_back();
    for (const auto &span : b.landSpans) {
        std::vector<eng::Vec2> p;
        for (const eng::Vec2 &q : span)
            if (p.empty() || q.x > p.back().x + 1e-3f) p.push_back({q.x, q.y - 0.08f});
        if (p.size() < 2) continue;
        ++strips;
        b.Scenery("Land_" + std::to_string(strips), p, 2.5f, kStripFar, stripFloor, b.theme.land, b.theme.landSide, b.theme.sideDeep, 100 + strips);
    }
    b.Scenery("Land_Start", {{landLeft, kBank - 0.08f}, {-kLeadIn - 4.0f, kBank - 0.08f}, {-kLeadIn, -0.08f}}, 2.5f, kStripFar, bankFloor,
              b.theme.land, b.theme.landSide, b.theme.sideDeep, 98);
    b.Scenery("Land_End", {{runOutEnd, endY - 0.08f}, {runOutEnd + 4.0f, endY + kBank - 0.08f}, {landRight, endY + kBank - 0.08f}}, 2.5f, kStripFar,
              stripFloor, b.theme.land, b.theme.landSide, b.theme.sideDeep, 99);
    for (const Strip &g : ground) b.Decorate(g.x0, g.x1, g.y);
    // Trees on the land beyond the banks, where the views at the start and past the finish end.
    b.Decorate(landLeft + kLandReach - 160.0f, -kLeadIn - 6.0f, kBank, -2.0f, 15.0f, 3.0f);
    b.Decorate(runOutEnd + 6.0f, runOutEnd + 160.0f, endY + kBank, -2.0f, 15.0f, 3.0f);

    // Pits: a floor of earth, or the sea. The sea lies below every lip and under every fall zone's top.
    const float seaY = courseLowest - 2.5f;
    if (b.theme.sea) {
        json sea = Obj("Sea");
        const float sx = landRight - landLeft + 600.0f, sz = 520.0f;
        Pose(sea, {(landLeft + landRight) * 0.5f, seaY, 200.0f});
        Add(sea, Mesh("water:" + LevelBuilder::Num(sx) + ":" + LevelBuilder::Num(sz) + ":#2f7fb8:" + std::to_string(inNumber)));
        b.root["children"].push_back(sea);
    } else {
        int floors = 0;
        for (const auto &g : b.gaps) {
            const float fy = g.bottom - 6.0f;
            ++floors;
            b.Scenery("PitFloor_" + std::to_string(floors), {{g.x0 - 0.5f, fy}, {g.x1 + 0.5f, fy}}, -2.45f, kStripFar, fy - 2.0f, b.theme.pitFloor,
                      b.theme.sideDeep, b.theme.sideDeep,
                      200 + floors);
        }
    }
    // Piles under the piers, down into the sea (or the ground's floor).
    for (const auto &p : b.piers) {
        const float foot = b.theme.sea ? seaY - 1.0f : p.y - 6.0f;
        for (float px = p.x0 + 0.4f; px <= p.x1 - 0.3f; px += 3.0f)
            for (float pz : {-2.3f, 2.3f}) {
                json post = Obj("Pile");
                Pose(post, {px, foot, pz});
                Add(post, Mesh("post:" + LevelBuilder::Num(p.y - 0.2f - foot) + ":0.2:" + std::to_string(47 + (int)px % 7)));
                b.root["children"].push_back(post);
            }
    }

    // A catch-all fall zone under all the ground, banks and land included: nothing a bike can reach
    // lies outside it.
    json net = Obj("FallZone_Below");
    net["tag"] = "FallDownCollider";
    const float netTop = std::min(courseLowest - 8.0f, seaY - 1.0f);
    Pose(net, {(landLeft + landRight) * 0.5f, netTop - 10.0f, 0});
    Add(net, {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", V3({landRight - landLeft + 100.0f, 20.0f, 20.0f})}});
    Child(b.root, net);

    // Hills behind the land, and a higher range behind them, reaching past both ends of the land.
    json hp = json::array(), fp = json::array();
    const float hillBase = b.theme.sea ? seaY : courseLowest - 20.0f;
    for (float hx = landLeft - 100.0f; hx <= landRight + 100.0f; hx += 12.0f)
        hp.push_back(V2(hx, 3.0f + 6.0f * (0.5f + 0.5f * std::sin(hx * 0.045f + inNumber)) + 3.0f * b.Rand01()));
    for (float hx = landLeft - 300.0f; hx <= landRight + 300.0f; hx += 20.0f)
        fp.push_back(V2(hx, 12.0f + 14.0f * (0.5f + 0.5f * std::sin(hx * 0.017f + inNumber * 1.7f)) + 6.0f * b.Rand01()));
    json hills = Obj("Hills");
    Add(hills, {{"type", "TrackSegment"}, {"profile", hp}, {"zNear", 40}, {"zFar", 70}, {"floorY", hillBase - 20}, {"surface", b.theme.hills},
                {"edge", b.theme.hills}, {"side", b.theme.hills}, {"sideDeep", b.theme.hills}, {"seed", inNumber}});
    Add(hills, {{"type", "MeshRenderer"}});
    Child(b.root, hills);
    json far = Obj("FarHills");
    Add(far, {{"type", "TrackSegment"}, {"profile", fp}, {"zNear", 120}, {"zFar", 170}, {"floorY", hillBase - 30}, {"surface", b.theme.farHills},
              {"edge", b.theme.farHills}, {"side", b.theme.farHills}, {"sideDeep", b.theme.farHills}, {"seed", inNumber + 50}});
    Add(far, {{"type", "MeshRenderer"}});
    Child(b.root, far);
    return json{{"objects", json::array({b.root})}};
}

} // namespace contentgen
