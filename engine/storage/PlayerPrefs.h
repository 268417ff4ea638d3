// PlayerPrefs: the game's access to the per-user key-value store (see KeyValueStore.h for the rules).
//
// Game code reads and writes through these functions; the StorageSystem (StorageSystem.h) owns the
// store and commits the frame's changes at the end of every frame that changed something, and at
// quit. Without a store (a tool that never made one) reads give the defaults and writes go nowhere,
// with one warning.
#pragma once

#include <cstdint>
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

} // namespace eng
