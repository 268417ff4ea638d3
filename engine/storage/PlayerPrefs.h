// PlayerPrefs: the game's access to the per-user key-value store (see KeyValueStore.h for the rules).
//
// Game code reads and writes through these functions; the StorageSystem owns the store and commits
// the frame's changes at the end of every frame that changed something, and at quit. Without a store
// (a tool that never set one) reads give the defaults and writes go nowhere, with one warning.
#pragma once

#include "engine/core/EngineSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class KeyValueStore;
enum class StoredKind : uint8_t;

namespace PlayerPrefs {
bool HasKey(std::string_view inKey);
/// What a key holds (StoredKind::Absent without a store).
StoredKind KindOf(std::string_view inKey);
/// Every key the store holds (none without a store).
std::vector<std::string> KeyNames();
int32_t GetInt(std::string_view inKey, int32_t inDefault = 0);
float GetFloat(std::string_view inKey, float inDefault = 0.0f);
std::string GetString(std::string_view inKey, std::string_view inDefault = {});
void SetInt(std::string_view inKey, int32_t inValue);
void SetFloat(std::string_view inKey, float inValue);
void SetString(std::string_view inKey, std::string_view inValue);
void DeleteKey(std::string_view inKey);
void DeleteAll();
/// Commits now instead of at the end of the frame.
void Save();
KeyValueStore *Store();
/// Moves whenever what a read could return may have changed (see KeyValueStore::ChangeCount).
uint64_t ChangeCount();
} // namespace PlayerPrefs

/// Owns the store for the Engine; PlayerPrefs talks to the store of the live StorageSystem. While the
/// store's file cannot be written, a lasting notice (key kSaveNoticeKey) tells the player that his
/// progress is not being saved, and goes away once it is again.
class StorageSystem : public EngineSystem {
public:
    static constexpr std::string_view kSaveNoticeKey = "save-store";

    explicit StorageSystem(std::unique_ptr<KeyValueStore> inStore);
    ~StorageSystem() override;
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
