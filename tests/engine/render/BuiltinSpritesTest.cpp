// The generated UI pictures: every name the content uses exists, each is white with its shape in the
// alpha, and the shapes point and sit where their names say.
#include "engine/render/BuiltinSprites.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

float AlphaAt(const Bitmap &inImage, float inU, float inV) {
    const int x = std::min(inImage.width - 1, int(inU * float(inImage.width)));
    const int y = std::min(inImage.height - 1, int(inV * float(inImage.height)));
    return inImage.Pixel(x, y)[3] / 255.0f;
}

TEST(BuiltinSprites, EveryNamedPictureIsAWhiteShapeOnClear) {
    for (const char *name : {"circle", "round", "ring", "square", "arrow", "arrow_left", "arrow_right", "arrow_up",
                             "arrow_down", "pause", "play", "restart", "home", "speaker", "speaker_off", "star", "gear",
                             "globe", "lock", "share", "close", "plus", "check", "cart", "coin", "exit", "music", "tilt"}) {
        SCOPED_TRACE(name);
        Bitmap img;
        ASSERT_TRUE(BuildBuiltinSprite(name, img));
        ASSERT_EQ(img.width, kBuiltinSpriteSize);
        ASSERT_EQ(img.height, kBuiltinSpriteSize);
        int opaque = 0, clear = 0, soft = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const uint8_t *p = img.Pixel(x, y);
                ASSERT_EQ(p[0], 255);
                ASSERT_EQ(p[1], 255);
                ASSERT_EQ(p[2], 255);
                opaque += p[3] == 255;
                clear += p[3] == 0;
                soft += p[3] > 0 && p[3] < 255;
            }
        EXPECT_GT(opaque, 300) << "a visible shape";
        if (std::string(name) == "square") continue;  // fills the picture edge to edge
        EXPECT_GT(clear, 300) << "on a clear ground";
        EXPECT_GT(soft, 40) << "anti-aliased edges";
    }
}

TEST(BuiltinSprites, ShapesSitWhereTheirNamesSay) {
    struct Probe {
        const char *name;
        float u, v;
        bool inked;
    };
    const Probe probes[] = {
        {"circle", 0.5f, 0.5f, true},      {"circle", 0.03f, 0.03f, false},   // a corner lies outside a disc
        {"round", 0.5f, 0.5f, true},       {"round", 0.01f, 0.01f, false},    // rounded corners
        {"round", 0.5f, 0.02f, true},                                           // but straight edges
        {"ring", 0.5f, 0.5f, false},       {"ring", 0.5f, 0.11f, true},
        {"arrow_right", 0.76f, 0.5f, true}, {"arrow_right", 0.3f, 0.27f, false}, {"arrow_right", 0.22f, 0.5f, true},
        {"arrow_left", 0.24f, 0.5f, true},  {"arrow_left", 0.06f, 0.5f, false},
        {"arrow_up", 0.5f, 0.24f, true},    {"arrow_up", 0.5f, 0.06f, false},
        {"arrow_down", 0.5f, 0.76f, true},  {"arrow_down", 0.5f, 0.94f, false},
        {"pause", 0.34f, 0.5f, true},       {"pause", 0.5f, 0.5f, false},       // two bars with a gap
        {"play", 0.4f, 0.5f, true},         {"play", 0.75f, 0.25f, false},
        {"restart", 0.22f, 0.53f, true},    {"restart", 0.5f, 0.53f, false},    // a ring ...
        {"restart", 0.74f, 0.36f, false},   {"restart", 0.6f, 0.25f, true},     // ... open at the top right, its head there
        {"home", 0.5f, 0.3f, true},         {"home", 0.5f, 0.8f, false},        // roof, and the door cut out
        {"home", 0.33f, 0.7f, true},        {"home", 0.1f, 0.8f, false},
        {"speaker", 0.2f, 0.5f, true},      {"speaker", 0.84f, 0.5f, true},     // body and the outer wave
        {"speaker", 0.62f, 0.5f, false},
        {"speaker_off", 0.77f, 0.5f, true}, {"speaker_off", 0.77f, 0.3f, false}, // the cross where the waves were
        {"star", 0.5f, 0.5f, true},         {"star", 0.5f, 0.2f, true},        // centre and top point
        {"star", 0.5f, 0.9f, false},        {"star", 0.08f, 0.1f, false},
        {"gear", 0.5f, 0.5f, false},        {"gear", 0.5f, 0.25f, true},       // the hole, the ring
        {"gear", 0.84f, 0.5f, true},        {"gear", 0.78f, 0.22f, true},      // teeth: along an axis and diagonally
        {"gear", 0.84f, 0.36f, false},                                         // between two teeth
        {"globe", 0.5f, 0.14f, true},       {"globe", 0.25f, 0.35f, false},    // the rim, a field of the globe
        {"globe", 0.3f, 0.5f, true},        {"globe", 0.05f, 0.5f, false},     // the equator, outside
        {"lock", 0.5f, 0.8f, true},         {"lock", 0.5f, 0.62f, false},      // body with its keyhole
        {"lock", 0.5f, 0.23f, true},        {"lock", 0.5f, 0.38f, false},      // the shackle's arch over a gap
        {"share", 0.28f, 0.5f, true},       {"share", 0.72f, 0.5f, false},     // the left dot, the open right side
        {"close", 0.5f, 0.5f, true},        {"close", 0.5f, 0.25f, false},
        {"plus", 0.5f, 0.3f, true},         {"plus", 0.3f, 0.3f, false},
        {"check", 0.42f, 0.72f, true},      {"check", 0.6f, 0.75f, false},
        {"cart", 0.55f, 0.45f, true},       {"cart", 0.55f, 0.9f, false},      // the basket, under it between the wheels
        {"cart", 0.42f, 0.83f, true},
        {"coin", 0.5f, 0.1f, true},         {"coin", 0.5f, 0.82f, false},      // rim, the inner ring's groove
        {"coin", 0.5f, 0.5f, false},        {"coin", 0.62f, 0.62f, true},      // the bar cut through the face
        {"exit", 0.2f, 0.5f, true},         {"exit", 0.5f, 0.5f, true},        // the frame, the arrow
        {"exit", 0.5f, 0.3f, false},
        {"music", 0.3f, 0.72f, true},       {"music", 0.6f, 0.45f, false},
        {"tilt", 0.5f, 0.5f, false},        {"tilt", 0.06f, 0.5f, true},       // a hollow phone, an arc at each side
    };
    for (const Probe &p : probes) {
        Bitmap img;
        ASSERT_TRUE(BuildBuiltinSprite(p.name, img));
        const float a = AlphaAt(img, p.u, p.v);
        if (p.inked)
            EXPECT_GT(a, 0.9f) << p.name << " at " << p.u << ", " << p.v;
        else
            EXPECT_LT(a, 0.1f) << p.name << " at " << p.u << ", " << p.v;
    }
}

TEST(BuiltinSprites, UnknownNameGivesNothing) {
    Bitmap img;
    img.Resize(4, 4);
    EXPECT_FALSE(BuildBuiltinSprite("banana", img));
    EXPECT_TRUE(img.IsEmpty());
    EXPECT_FALSE(BuildBuiltinSprite("", img));
}

} // namespace
} // namespace eng
