#include "game/ride/TrackSegment.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

using namespace eng;

ENG_DEFINE_COMPONENT(TrackSegment)
void TrackSegment::Reflect(TypeBuilder<TrackSegment> &t) {
    // Metres: a course is a few hundred long; the mesh and its collider are built from these.
    t.Field("profile", &TrackSegment::profile).Range(-1e5, 1e5)
        .Field("zNear", &TrackSegment::zNear).Range(-1e4, 1e4)
        .Field("zFar", &TrackSegment::zFar).Range(-1e4, 1e4)
        .Field("floorY", &TrackSegment::floorY).Range(-1e5, 1e5)
        .Field("surface", &TrackSegment::surface)
        .Field("edge", &TrackSegment::edge)
        .Field("side", &TrackSegment::side)
        .Field("sideDeep", &TrackSegment::sideDeep)
        .Field("seed", &TrackSegment::seed);
}

bool TrackSegment::HeightAt(float inX, float &outY) const {
    for (size_t i = 1; i < profile.size(); ++i) {
        const Vec2 &a = profile[i - 1], &b = profile[i];
        if (inX >= a.x && inX <= b.x) {
            float t = b.x > a.x ? (inX - a.x) / (b.x - a.x) : 0.0f;
            outY = Lerp(a.y, b.y, t);
            return true;
        }
    }
    return false;
}

void TrackSegment::Awake() {
    if (profile.size() < 2) return;
    if (auto *r = GetComponent<MeshRenderer>()) {
        TrackDesc d;
        d.profile = profile;
        d.zNear = zNear;
        d.zFar = zFar;
        d.floorY = floorY;
        d.surface = surface;
        d.edge = edge;
        d.side = side;
        d.sideDeep = sideDeep;
        d.seed = (uint32_t)seed;
        // Made when first drawn: a headless ride needs only the collider below.
        r->SetMeshMaker([d = std::move(d)] { return BuildTrack(d); });
    }
    if (auto *c = GetComponent<MeshCollider>()) {
        // The riding surface as a strip across z, plus walls down to the floor at both ends so a
        // bike that falls short of a landing hits the cliff instead of the void.
        std::vector<Vec3> v;
        std::vector<uint32_t> idx;
        for (const Vec2 &p : profile) {
            v.push_back({p.x, p.y, zNear});
            v.push_back({p.x, p.y, zFar});
        }
        for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
            uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
            idx.insert(idx.end(), {a, b, c, c, b, d});
        }
        auto wall = [&](const Vec2 &inTop) {
            uint32_t base = (uint32_t)v.size();
            v.push_back({inTop.x, inTop.y, zNear});
            v.push_back({inTop.x, inTop.y, zFar});
            v.push_back({inTop.x, floorY, zNear});
            v.push_back({inTop.x, floorY, zFar});
            idx.insert(idx.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
        };
        wall(profile.front());
        wall(profile.back());
        c->SetMesh(std::move(v), std::move(idx));
    }
}
