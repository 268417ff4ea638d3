// EngineSystem: a backend plugged into the Engine's frame loop (physics, audio, rendering, storage,
// platform, UI). The Engine calls each entry point on every system, in the order they were added,
// at its place in the frame (see Engine.h); a system overrides the ones it needs. Systems live as
// long as the Engine and are destroyed after the World, so components may still talk to them while
// they are destroyed.
#pragma once

namespace eng {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    /// Before the frame's input is applied (platform event pumps queue input here).
    virtual void PollEvents() {}
    /// After the frame's input is applied, before any behaviour runs (UI pointer events).
    virtual void AfterInput() {}
    /// One physics step, after the behaviours' physics step: step the world, raise contacts.
    virtual void FixedStep(float /*inDelta*/) {}
    /// After late update: lay out UI, prepare drawing.
    virtual void LateFrame() {}
    /// After the immediate-mode GUI: draw. `inAlpha` is the fraction of a physics step left over.
    virtual void Render(float /*inAlpha*/) {}
    /// After destruction and scene activation: commit saves, update audio.
    virtual void EndFrame() {}
    /// Before the world is torn down.
    virtual void Shutdown() {}
};

} // namespace eng
