/*
 * Records immediate-mode widgets as draw commands and detects button clicks, all through one
 * shared state. BeginFrame must run before a frame's widget calls, as it clears the commands and
 * restarts the ids. Each widget call then adds a command with the matrix and colour in force at
 * that moment.
 */
#include "engine/ui/ImmediateGui.h"

#include "engine/core/Input.h"

namespace eng::GUI {

namespace {
struct State {
    Matrix matrix;
    Color color = Color::White();
    int fontSize = 16;
    std::vector<GuiCommand> commands;  // reused every frame
    int hot = -1;                      // the button pressed and not yet released (call order id)
    int callIndex = 0;
};
State &S() {
    static State s;
    return s;
}
GuiRect Apply(const GuiRect &r) {
    const Matrix &m = S().matrix;
    return {r.x * m.scale.x + m.offset.x, r.y * m.scale.y + m.offset.y, r.width * m.scale.x, r.height * m.scale.y};
}
bool Inside(const GuiRect &r, Vec2 inTopLeftPoint) {
    return inTopLeftPoint.x >= r.x && inTopLeftPoint.x <= r.x + r.width && inTopLeftPoint.y >= r.y && inTopLeftPoint.y <= r.y + r.height;
}
Vec2 PointerTopLeft() {
    Vec2 p = Input::mousePosition();
    // Flips the bottom-left mouse origin to the top-left one that GUI rectangles use.
    return {p.x, (float)Screen::height() - p.y};
}
void Push(GuiCommand::Kind k, const GuiRect &r, std::string_view text, std::string_view sprite = {}, bool pressed = false) {
    GuiCommand c{k, Apply(r)};
    c.text = text;
    c.sprite = sprite;
    c.color = S().color;
    c.pressed = pressed;
    // Text follows the vertical scale, truncated to whole pixels: 15 at 1.5 gives 22.
    c.fontSize = (int)(S().fontSize * S().matrix.scale.y);
    S().commands.push_back(std::move(c));
}
} // namespace

Matrix &matrix() { return S().matrix; }
Color &color() { return S().color; }
int &fontSize() { return S().fontSize; }

void Box(const GuiRect &r, std::string_view t) { Push(GuiCommand::Kind::Box, r, t); }
void Label(const GuiRect &r, std::string_view t) { Push(GuiCommand::Kind::Label, r, t); }
void DrawTexture(const GuiRect &r, const SpriteRef &s) { Push(GuiCommand::Kind::Texture, r, {}, s.path); }

bool Button(const GuiRect &r, std::string_view t) {
    State &s = S();
    // The id is the call order, so a held button is recognised next frame only if the same number
    // of buttons precede it.
    int id = s.callIndex++;
    GuiRect screen = Apply(r);
    bool inside = Inside(screen, PointerTopLeft());
    if (Input::GetMouseButtonDown(0) && inside) s.hot = id;
    bool clicked = false;
    // Any release ends the press, but it counts as a click only when the pointer is still inside.
    if (s.hot == id && Input::GetMouseButtonUp(0)) {
        clicked = inside;
        s.hot = -1;
    }
    Push(GuiCommand::Kind::Button, r, t, {}, s.hot == id);
    return clicked;
}

// The hot id is kept, because press and release usually fall in different frames.
void BeginFrame() {
    S().commands.clear();
    S().callIndex = 0;
    S().matrix = {};
    S().color = Color::White();
}
void EndFrame() {}
const std::vector<GuiCommand> &Commands() { return S().commands; }

} // namespace eng::GUI
