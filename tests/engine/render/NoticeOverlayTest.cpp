// The notices a player must read are drawn over the frame: one band per notice, lasting ones until
// cleared, timed ones until their real time is up.
#include "engine/core/Notices.h"
#include "engine/core/Time.h"
#include "engine/render/NoticeOverlay.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/UiPainter.h"

#include <gtest/gtest.h>

using namespace eng;

// Draws notices through a painter on a null device, with the real time set by hand so that expiry
// needs no waiting. The frame helper opens the device frame, then the painter's, draws, flushes
// and closes. Notices and Time are shared state, so the test resets both at its end.
TEST(NoticeOverlay, DrawsEachVisibleNoticeAndDropsTimedOnesWhenTheirTimeIsUp) {
    Notices::Reset();
    Time::State().realtime = 100.0;
    auto device = NullRenderDevice::Create(1280, 720);
    UiPainter painter(*device);
    size_t commands = 0;
    auto frame = [&] {
        device->BeginFrame({});
        painter.BeginFrame();
        const int drawn = DrawNotices(painter);
        painter.Flush();
        // Read after Flush has handed the painter's work to the device and before EndFrame closes
        // the frame.
        commands = device->Ui().Commands().size();
        device->EndFrame();
        return drawn;
    };
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(commands, 0u) << "nothing to say, nothing drawn";

    Notices::Show("save", "Progress cannot be saved (the file is read-only).");
    Notices::Post("load", "Could not open Airport_1: levels/Level_06.json: ...", 5.0);
    Notices::Post("load", "Could not open Airport_1: levels/Level_07.json: ...", 5.0);  // same key: replaced
    EXPECT_EQ(frame(), 2);
    EXPECT_GT(painter.Stats().glyphs, 40u) << "the words are drawn";
    EXPECT_EQ(painter.Stats().texts, 2u);
    EXPECT_NE(Notices::Find("load")->text.find("Level_07"), std::string::npos);

    // The timed notice was posted at 100 for 5 seconds, so it ends at 105 and is past its time
    // here.
    Time::State().realtime = 105.5;
    EXPECT_EQ(frame(), 1) << "the timed notice is gone, the lasting one stays";
    Notices::Clear("save");
    EXPECT_EQ(frame(), 0);
    Notices::Reset();
    Time::State().realtime = 0.0;
}
