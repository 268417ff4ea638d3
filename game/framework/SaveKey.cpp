/*
 * Forwards each Prefs::detail call to PlayerPrefs unchanged, which keeps the engine's storage
 * header out of SaveKey.h.
 */
#include "game/framework/SaveKey.h"

#include "engine/storage/PlayerPrefs.h"

namespace Prefs::detail {

// Nothing at this level checks a key's kind: the templates in SaveKey.h do so before passing on
// the bare name, so callers should go through them.
bool Has(std::string_view inKey) { return eng::PlayerPrefs::HasKey(inKey); }
int32_t GetInt(std::string_view inKey, int32_t inDefault) { return eng::PlayerPrefs::GetInt(inKey, inDefault); }
float GetFloat(std::string_view inKey, float inDefault) { return eng::PlayerPrefs::GetFloat(inKey, inDefault); }
std::string GetString(std::string_view inKey, std::string_view inDefault) { return eng::PlayerPrefs::GetString(inKey, inDefault); }
void SetInt(std::string_view inKey, int32_t inValue) { eng::PlayerPrefs::SetInt(inKey, inValue); }
void SetFloat(std::string_view inKey, float inValue) { eng::PlayerPrefs::SetFloat(inKey, inValue); }
void SetString(std::string_view inKey, std::string_view inValue) { eng::PlayerPrefs::SetString(inKey, inValue); }
void Delete(std::string_view inKey) { eng::PlayerPrefs::DeleteKey(inKey); }

} // namespace Prefs::detail
