// The level templates: ground pieces, gaps and their fall zones, obstacles, checkpoints, the finish
// and scenery, from one line of levels/levels.json each.
#include "ContentJson.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace contentgen {

namespace {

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

} // namespace

json Level(const json &inDesc, int inNumber) {
    LevelBuilder b;
    std::string world = inDesc.value("world", "Airport");
    b.theme = ThemeOf(world);
    b.seed = 77u + (uint32_t)inNumber * 31u;
    b.root = Obj("Level_" + std::string(inNumber < 10 ? "0" : "") + std::to_string(inNumber));
    // The level's world travels with it: the level controller chooses the music by it.
    Add(b.root, {{"type", "LevelTemplate"}, {"world", world}});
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

} // namespace contentgen
