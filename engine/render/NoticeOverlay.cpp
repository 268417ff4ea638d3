/*
 * Stacks the visible notices downwards from the top edge, each as a rounded band, an accent strip
 * and text, painted in that order so the text lies on top.
 */
#include "engine/render/NoticeOverlay.h"

#include "engine/core/Notices.h"
#include "engine/render/UiPainter.h"

#include <algorithm>

namespace eng {

int DrawNotices(UiPainter &ioPainter) {
    const std::vector<Notice> &notices = Notices::Visible();
    if (notices.empty()) return 0;
    // At 1080 pixels high the scale is 1.5 and a band is 126 high; below 216 it stays at 0.3.
    const float scale = std::max(0.3f, ioPainter.Height() / 720.0f);
    // On a 1280 by 720 screen this gives 1000, leaving 140 at each side.
    const float width = std::min(ioPainter.Width() - 24.0f * scale, 1000.0f * scale);
    const float height = 84.0f * scale;
    const float gap = 8.0f * scale;
    const float x = (ioPainter.Width() - width) * 0.5f;
    float y = 12.0f * scale;
    UiTextStyle style;
    style.pixelSize = int(24.0f * scale);
    style.bestFit = true;
    style.minPixelSize = std::max(8, int(12.0f * scale));
    style.horizontal = 1;
    style.vertical = 1;
    style.color = Color::White();
    for (const Notice &n : notices) {
        ioPainter.RoundedBox({x, y, width, height}, 10.0f * scale, Color(0.08f, 0.08f, 0.10f, 0.88f));
        ioPainter.Box({x, y, 6.0f * scale, height}, Color(0.95f, 0.55f, 0.15f, 1.0f));
        ioPainter.Text({x + 20.0f * scale, y + 6.0f * scale, width - 32.0f * scale, height - 12.0f * scale}, n.text, style);
        y += height + gap;
    }
    return int(notices.size());
}

} // namespace eng
