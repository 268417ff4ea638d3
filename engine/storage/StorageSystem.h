// StorageSystem: owns the save store for the Engine and commits the frame's changes at the end of
// every frame that changed something, and at quit; PlayerPrefs talks to the store of the live one.
#pragma once

#include "engine/core/EngineSystem.h"

#include <memory>
#include <string>
#include <string_view>

namespace eng {

class KeyValueStore;

/// Owns the store for the Engine; PlayerPrefs talks to the store of the live StorageSystem. While the
/// store's file cannot be written, a lasting notice (key kSaveNoticeKey) tells the player that his
/// progress is not being saved, and goes away once it is again.
class StorageSystem : public EngineSystem {
public:
    static constexpr std::string_view kSaveNoticeKey = "save-store";

    explicit StorageSystem(std::unique_ptr<KeyValueStore> inStore);
    ~StorageSystem() override;
    /// The live system, whose store PlayerPrefs reads and writes (null when none exists).
    static StorageSystem *Current();
    void EndFrame() override;
    void Shutdown() override;
    KeyValueStore &store() { return *mStore; }

private:
    void UpdateNotice();
    std::unique_ptr<KeyValueStore> mStore;
    bool mNoticeShown = false;
    std::string mNoticeProblem;
};

} // namespace eng
