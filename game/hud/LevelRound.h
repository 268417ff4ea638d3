// LevelRound: what the ride HUD asks of the level starter and of the results overlay.
//
// Both live in the front end (game_starter and IngameGui), which builds on this HUD, so the HUD cannot
// name them. They implement these two interfaces instead, and the HUD's references to them (scene data:
// `_GameStarterScript`, `_IngameGuiScript`) are behaviours it asks for the interface. A reference that
// does not implement it is treated as missing: the step that needs it is skipped.
#pragma once

/// The level starter, as the HUD sees it: has the tap to play started the ride?
class LevelStarter {
public:
    virtual bool RideStarted() const = 0;

protected:
    ~LevelStarter() = default;
};

/// The pause and results overlay, as the HUD hands over to it.
class LevelOverlay {
public:
    virtual void game_pause() = 0;
    virtual void resume_pressed() = 0;
    /// true: the level was won; false: the last respawn was used.
    virtual void game_ended(bool status) = 0;

protected:
    ~LevelOverlay() = default;
};
