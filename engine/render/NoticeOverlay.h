// NoticeOverlay: draws the run's notices (engine/core/Notices.h) on top of the frame, after the UI
// and the immediate GUI, so no scene can hide them: a dark band per notice across the top of the
// screen, text wrapped to at most three lines and shrunk to fit, the newest at the bottom of the
// stack. Sizes follow the framebuffer height (720 pixels is the reference), like the UI's canvas.
#pragma once

namespace eng {

class UiPainter;

/// Draws what Notices::Visible() holds; returns how many notices were drawn.
int DrawNotices(UiPainter &ioPainter);

} // namespace eng
