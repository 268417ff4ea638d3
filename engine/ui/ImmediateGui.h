// Immediate-mode GUI for the few behaviours that draw directly from OnGUI.
//
// Rectangles are in screen pixels with the origin at the TOP left (y down), as immediate-mode GUIs
// measure them, transformed by `GUI::matrix` (scale matrices keep layouts resolution-independent).
// Calls outside OnGUI do nothing. A Button returns true in the frame the primary pointer is released
// over it after being pressed over it. Drawing records commands that the renderer replays on top.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct GuiCommand {
    enum class Kind { Box, Label, Button, Texture } kind;
    GuiRect rect;  // after the matrix, screen pixels, top-left origin
    std::string text;
    std::string sprite;
    Color color = Color::White();
    bool pressed = false;
    int fontSize = 16;
};

namespace GUI {
/// Scale and offset applied to every rectangle: screen = rect * scale + offset.
struct Matrix {
    Vec2 scale{1, 1};
    Vec2 offset;
};
Matrix &matrix();
Color &color();
int &fontSize();

void Box(const GuiRect &inRect, std::string_view inText = {});
void Label(const GuiRect &inRect, std::string_view inText);
bool Button(const GuiRect &inRect, std::string_view inText);
void DrawTexture(const GuiRect &inRect, const SpriteRef &inSprite);

// Used by the UI system.
void BeginFrame();
void EndFrame();
const std::vector<GuiCommand> &Commands();
} // namespace GUI

} // namespace eng
