// Renders a side-on demo of the renderer: sky, background hills, a track
// with a kicker and a gap, props, the bike and rider, and a HUD overlay.
//
//   SDL_VIDEODRIVER=offscreen render_demo [--out path.png] [--scheme 0..2] [--flat]
//
// --flat turns the curved world off, to compare; --camera x y z pitch yaw fov
// frames another view (for close looks at the models); --lineup puts the three riders side by side,
// --weapons the six weapons in a row above the track.
#include "game/art/Characters.h"
#include "game/art/Props.h"
#include "game/art/Weapons.h"

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/gl/GlRenderDevice.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace eng;
using namespace art;

namespace {

// Builds one fixed scene, draws a single frame of it and writes that frame to an image file, then
// exits with 0, or 1 when the window, the renderer or the file fails. The scene code uploads each
// mesh once and appends an Object holding its handle, material and world matrix. That list feeds
// the draw loop and, at the end, the mesh clean-up. Objects borrow their material pointers, so the
// materials must outlive the draw loop. HUD shapes go into the device's UI batch between
// BeginFrame and EndFrame, and the statistics and screenshot are taken after the frame has ended.
struct Object {
    MeshHandle mesh;
    const Material *material;
    Mat4 world;
};

float TrackHeight(const std::vector<Vec2> &inProfile, float inX) {
    for (size_t i = 0; i + 1 < inProfile.size(); ++i)
        if (inX >= inProfile[i].x && inX <= inProfile[i + 1].x) {
            float t = (inX - inProfile[i].x) / (inProfile[i + 1].x - inProfile[i].x);
            return Lerp(inProfile[i].y, inProfile[i + 1].y, t);
        }
    return inProfile.back().y;
}

} // namespace

int main(int argc, char **argv) {
    std::string out = std::string(THROTTLE_SOURCE_DIR) + "/docs/render_demo.png";
    int scheme = 0;
    bool flat = false;
    bool lineup = false, weapons = false;
    // Order is x, y, z, pitch, yaw, field of view, with angles in degrees. The default eye sits on
    // the negative z side, so larger z means further back in the scene.
    float camArgs[6] = {5.5f, 3.3f, -11.5f, 8.0f, -8.0f, 55.0f};
    // An option that lacks its values fails the bounds test, matches no other branch and is
    // skipped without a message. Options that take values advance i themselves, so a value is not
    // parsed again as an option.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc) out = argv[++i];
        else if (!std::strcmp(argv[i], "--scheme") && i + 1 < argc) scheme = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--flat")) flat = true;
        else if (!std::strcmp(argv[i], "--lineup")) lineup = true;
        else if (!std::strcmp(argv[i], "--weapons")) weapons = true;
        else if (!std::strcmp(argv[i], "--camera") && i + 6 < argc)
            for (float &v : camArgs) v = float(std::atof(argv[++i]));
    }

    WindowDesc wd;
    wd.title = "Throttle render demo";
    wd.vsync = false;
    std::string error;
    auto window = Window::Create(wd, &error);
    // A headless window ends the run just like a missing one, and in that case the error text may
    // be empty.
    if (!window || window->IsHeadless()) {
        std::fprintf(stderr, "render_demo: no window: %s\n", error.c_str());
        return 1;
    }
    // This size in pixels sets up the renderer and later anchors the HUD, so both agree on where
    // the right and bottom edges are.
    const PixelSize px = window->DrawableSize();
    auto device = CreateGlRenderDevice({Window::GetGlProcAddress, window->Profile() == GlProfile::Es30, px.width, px.height}, &error);
    if (!device) {
        std::fprintf(stderr, "render_demo: no renderer: %s\n", error.c_str());
        return 1;
    }

    Environment env;
    env.skyTop = Color::Hex(0x3d7fd6);
    env.skyHorizon = Color::Hex(0xcfe6f2);
    env.skyBottom = Color::Hex(0xa9c7d6);
    env.fogColor = Color::Hex(0xc4dfee);
    env.fogStart = 25.0f;
    env.fogEnd = 190.0f;
    env.fogMax = 0.9f;
    device->SetEnvironment(env);
    // With --flat none of the three globals is set, and the device keeps its own starting values.
    if (!flat) {
        device->SetGlobalFloat(RenderDevice::kCurvatureX, 0.0f);
        device->SetGlobalFloat(RenderDevice::kCurvatureY, -0.0025f);
        device->SetGlobalFloat(RenderDevice::kCurveDistance, 14.0f);
    }

    std::vector<Object> objects;
    // Held through unique_ptr so that the raw pointers stored in the objects stay valid when this
    // vector grows.
    std::vector<std::unique_ptr<Material>> materials;
    auto material = [&](Color c = Color::White()) {
        materials.push_back(std::make_unique<Material>(c));
        return materials.back().get();
    };
    Material *plain = material();
    // Without a material argument the object uses plain, and as no call below passes one, the
    // whole scene shares that material.
    auto add = [&](const MeshData &m, const Mat4 &world, const Material *mat = nullptr) {
        MeshHandle h = device->CreateMesh(m);
        objects.push_back({h, mat ? mat : plain, world});
        return h;
    };
    // Places a mesh with a turn about the vertical axis only and the same scale on all three axes.
    auto at = [](float x, float y, float z, float yaw = 0, float s = 1) {
        return Mat4::TRS({x, y, z}, Quat::Euler(0, yaw, 0), {s, s, s});
    };

    // Ground: a run-up with a bump, the kicker, a gap, then the landing.
    std::vector<Vec2> first = {{-40, 0}, {-26, 0}, {-20, 0.6f}, {-16, 1.3f}, {-12, 0.7f}, {-8, 0}, {8.0f, 0}};
    // The first track ends at x = 8 and this one starts at 13, which leaves a gap 5 units wide.
    // Its height of 0.8 at the start then falls to 0 at x = 22.
    std::vector<Vec2> second = {{13.0f, 0.8f}, {16, 0.55f}, {22, 0}, {40, 0}, {52, 1.2f}, {60, 1.4f}};
    TrackDesc track;
    track.profile = first;
    add(BuildTrack(track), Mat4::Identity());
    track.profile = second;
    track.seed = 8;
    add(BuildTrack(track), Mat4::Identity());
    RampDesc ramp;
    add(BuildRamp(ramp), at(5.0f, 0, 0));

    // The valley floor far below the gap.
    TrackDesc valley;
    valley.profile = {{-60, -7}, {0, -7.5f}, {30, -7}, {90, -7.2f}};
    valley.surface = valley.edge = Color::Hex(0x4f8a3c);
    valley.zNear = -8;
    valley.zFar = 22;
    // Lies below the lowest profile point, -7.5, so the valley block keeps some thickness
    // everywhere.
    valley.floorY = -9;
    valley.maxSegment = 5;
    add(BuildTrack(valley), Mat4::Identity());
    for (int i = 0; i < 4; ++i)
        add(BuildPineTree(3.0f + float(i % 2), 300 + i), at(7.0f + float(i) * 2.6f, -7.3f, 12.0f + float(i % 2) * 4.0f, float(i) * 70));
    add(BuildRock(1.8f, 9), at(11.5f, -7.3f, -1.0f, 40));

    // Background ridges, coloured toward the haze so fog and curvature do the rest.
    TrackDesc hills;
    hills.surface = hills.edge = Color::Hex(0x6ea84a);
    hills.side = Color::Hex(0x5f8f41);
    hills.sideDeep = Color::Hex(0x4c7435);
    hills.edgeDrop = 0.0f;
    hills.roughness = 0.6f;
    hills.maxSegment = 6.0f;
    hills.profile = {{-90, 2}, {-70, 6}, {-52, 4}, {-35, 9}, {-15, 5}, {2, 8}, {20, 4}, {38, 10}, {60, 6}, {85, 9}, {110, 4}};
    // Starts at the depth where the valley floor ends, so the near ridge follows on without a
    // strip of empty ground between them.
    hills.zNear = 22;
    hills.zFar = 40;
    hills.floorY = -12;
    add(BuildTrack(hills), Mat4::Identity());
    // The far ridge reuses the same description, so edgeDrop, roughness and maxSegment carry over
    // from the near one; only colours, profile, depth, floor and seed change.
    hills.surface = hills.edge = Color::Hex(0x7fa8a0);
    hills.side = Color::Hex(0x739a94);
    hills.sideDeep = Color::Hex(0x668a86);
    hills.profile = {{-160, 6}, {-120, 18}, {-90, 12}, {-60, 24}, {-25, 14}, {5, 20}, {40, 11}, {75, 26}, {120, 15}, {170, 22}};
    hills.zNear = 70;
    hills.zFar = 90;
    hills.floorY = -30;
    hills.seed = 3;
    add(BuildTrack(hills), Mat4::Identity());

    // Props along the back of the track and beyond.
    for (int i = 0; i < 9; ++i) {
        // Runs from -34 to 28.6, past the end of the first track at 8. From i = 6 on, the height
        // lookup therefore falls through to the last point, which is 0. The i % 3 term makes the
        // spacing uneven.
        float x = -34 + float(i) * 7.5f + (i % 3) * 1.3f;
        float z = 5.5f + float((i * 7) % 5);
        add(i % 3 == 1 ? BuildRoundTree(4.5f + float(i % 2), 100 + i) : BuildPineTree(5.5f + float(i % 3), 100 + i),
            at(x, TrackHeight(first, std::min(x, 9.0f)) - 0.2f, z, float(i) * 40));
    }
    for (int i = 0; i < 5; ++i) {
        float x = 20 + float(i) * 6.0f;
        // The 0.2 sinks the trunk a little, so that no gap shows under it where the ground slopes.
        // The rocks and crates are lowered for the same reason, by less.
        add(BuildPineTree(6.0f + float(i % 2) * 1.5f, 200 + i), at(x, TrackHeight(second, x) - 0.2f, 6.0f + float(i % 3) * 2.5f, float(i) * 55));
    }
    add(BuildFence(16.0f), at(-20, 0, 2.2f));
    add(BuildRock(1.5f, 5), at(-6.5f, TrackHeight(first, -6.5f) - 0.1f, 1.6f, 30));
    add(BuildRock(0.9f, 6), at(17.5f, TrackHeight(second, 17.5f) - 0.1f, 1.7f, 10));
    add(BuildTrafficCone(), at(4.3f, 0, -1.6f));
    add(BuildTrafficCone(), at(4.9f, 0, 1.4f));
    add(BuildBarrel(Color::Hex(0x2d6bc4)), at(-3.2f, 0, 1.5f, 20));
    add(BuildBarrel(Color::Hex(0xd64a2b)), at(-2.5f, 0, 1.9f, 70));
    add(BuildCrate(1.0f, 4), at(-9.6f, TrackHeight(first, -9.6f) - 0.05f, 1.6f, 15));
    add(BuildCrate(0.8f, 5), at(-8.8f, TrackHeight(first, -8.8f) - 0.05f, 1.8f, -20));
    add(BuildCheckpointFlag(), at(-14.5f, TrackHeight(first, -14.5f), -2.0f));
    add(BuildCheckpointArch(5.4f), at(-26, 0, 0, 90));
    add(BuildFinishGate(5.4f), at(30, 0, 0, 60));

    // The bike and its rider, facing +x along the ride.
    const CharacterScheme colours = CharacterScheme::Preset(scheme);
    for (int i = 0; i < (lineup ? CharacterScheme::kPresetCount : 1); ++i) {
        const CharacterScheme s = lineup ? CharacterScheme::Preset(i) : colours;
        const Model bike = BuildBike(s), rider = BuildRider(s);
        // The lineup puts bikes at x = -4.4, -1.4 and 1.6, the single bike stands at -1. All lie
        // on the flat stretch from -8 to 8, which is why a root height of 0 fits; moving them off
        // it would need TrackHeight.
        const Mat4 bikeRoot = at(lineup ? -4.4f + 3.0f * float(i) : -1.0f, 0, 0, 90);
        for (const Model *m : {&bike, &rider})
            for (const ModelPart &p : m->parts) add(p.mesh, bikeRoot * Mat4::Translation(p.pivot));
    }

    if (weapons)
        for (int n = 1; n <= kWeaponCount; ++n)
            add(BuildWeapon(n), Mat4::TRS({-5.0f + 2.0f * float(n - 1), 1.4f, -1.0f}, Quat::Euler(0, 90, 0), {1.6f, 1.6f, 1.6f}));

    CameraView cam;
    cam.position = {camArgs[0], camArgs[1], camArgs[2]};
    cam.rotation = Quat::Euler(camArgs[3], camArgs[4], 0);
    cam.fieldOfView = camArgs[5];
    cam.farPlane = 600;

    device->BeginFrame(cam);
    for (const Object &o : objects) device->Draw(o.mesh, *o.material, o.world);
    // Matches the single bike's position at x = -1, on level ground, hence the straight-up normal.
    device->DrawBlobShadow({-1.0f, 0.0f, 0}, {0, 1, 0}, 1.1f, 0.5f);

    // A ring picture for the gauges: the radial fill cuts it like a pie.
    Bitmap ring;
    // All pixels start white with zero alpha, and only alpha is written below, so the soft edges
    // blend without a dark fringe and tints keep their colour.
    ring.Resize(128, 128, {255, 255, 255, 0});
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Pixel indices run from 0 to 127, so 63.5 is the exact centre.
            float d = std::sqrt((x - 63.5f) * (x - 63.5f) + (y - 63.5f) * (y - 63.5f));
            // Opaque between radii 45 and 62, with a ramp one pixel wide on both sides. A distance
            // of 44.5 gives 0.5, 50 is clamped to 1, and 40 or a corner is clamped to 0.
            float a = Clamp01(std::min(d - 44.0f, 63.0f - d));
            ring.Pixel(x, y)[3] = uint8_t(a * 255);
        }
    TextureHandle ringTex = device->CreateTexture(ring);

    // HUD: timer pill, progress bar, boost gauge, touch buttons.
    UiBatch &ui = device->Ui();
    // HUD positions are in drawable pixels from the top left. Sizes are fixed, and only the
    // anchors follow the window.
    const float W = float(px.width), H = float(px.height);
    const Color panel(0.06f, 0.08f, 0.12f, 0.62f), accent = colours.bodyPrimary;
    ui.DrawRoundedRect({24, 20, 250, 64}, 18, panel);
    ui.DrawImage({36, 32, 40, 40}, ringTex, {0, 0, 1, 1}, Color(1, 1, 1, 0.25f));
    ui.DrawRadialFill({36, 32, 40, 40}, 0.68f, RadialOrigin::Top, true, Color::Hex(0xffd23f), ringTex);
    for (int i = 0; i < 5; ++i) ui.DrawRoundedRect({92.0f + float(i) * 34, 38, 26, 28}, 6, Color(1, 1, 1, 0.85f));
    ui.DrawRoundedRect({W * 0.5f - 220, 30, 440, 18}, 9, panel);
    // The bar is drawn at full length and cut at 62 percent, 267.84 of 432 pixels, so its left end
    // stays round while the right end is straight. The scissor must be popped before the knob,
    // which is centred on that cut and would otherwise lose half.
    ui.PushScissor({W * 0.5f - 216, 30, 432 * 0.62f, 18});
    ui.DrawRoundedRect({W * 0.5f - 216, 34, 432, 10}, 5, accent);
    ui.PopScissor();
    ui.DrawRoundedRect({W * 0.5f - 216 + 432 * 0.62f - 9, 27, 18, 24}, 9, Color::White());
    ui.DrawRoundedRect({W - 84, 20, 60, 60}, 16, panel);
    ui.DrawRect({W - 64, 36, 7, 28}, Color::White());
    ui.DrawRect({W - 51, 36, 7, 28}, Color::White());
    // Gauge in the bottom right: ring from a radial fill over a dark disc.
    const Rect gauge{W - 190, H - 190, 150, 150};
    // A radius of half the side turns the square into a disc.
    ui.DrawRoundedRect(gauge, 75, panel);
    // The faint full ring shows the unfilled part; the radial fill goes over it at the same place
    // and size.
    ui.DrawImage({gauge.x + 8, gauge.y + 8, 134, 134}, ringTex, {0, 0, 1, 1}, Color(1, 1, 1, 0.15f));
    ui.DrawRadialFill({gauge.x + 8, gauge.y + 8, 134, 134}, 0.72f, RadialOrigin::Bottom, true, accent, ringTex);
    ui.DrawVerticalGradient({gauge.x + 55, gauge.y + 52, 40, 46}, Color::Hex(0xffffff), Color::Hex(0xb9c3d1));
    // Lean buttons bottom-left.
    for (int i = 0; i < 2; ++i) {
        Rect b{32.0f + float(i) * 128, H - 144, 108, 108};
        ui.DrawRoundedRect(b, 28, panel);
        // s mirrors the arrow: with -1 the tip lies at cx - 24 and the base at cx + 14, so it
        // points left. Mirroring also reverses the winding, so both arrows show only if UI
        // triangles are not culled by facing.
        const float cx = b.x + b.width * 0.5f, cy = b.y + b.height * 0.5f, s = i == 0 ? -1.0f : 1.0f;
        UiVertex v[3] = {{cx + s * 24, cy, 0, 0, Color32(255, 255, 255, 235), 0},
                         {cx - s * 14, cy - 26, 0, 0, Color32(255, 255, 255, 235), 0},
                         {cx - s * 14, cy + 26, 0, 0, Color32(255, 255, 255, 235), 0}};
        const uint32_t idx[3] = {0, 1, 2};
        ui.DrawTriangles(v, idx);
    }
    device->EndFrame();

    const RenderStats &st = device->LastFrameStats();
    std::printf("draws %u (culled %u), triangles %u, shader changes %u, material changes %u, ui calls %u\n",
                st.drawCalls, st.drawsCulled, st.triangles, st.shaderChanges, st.materialChanges, st.uiDrawCalls);
    if (!device->SaveScreenshot(out, &error)) {
        std::fprintf(stderr, "render_demo: %s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s\n", out.c_str());
    // Meshes are released while the device still exists, and the device goes before the window it
    // draws into.
    for (const Object &o : objects) device->DestroyMesh(o.mesh);
    device.reset();
    return 0;
}
