/*
 * Keeps the coin balance in the save store, with `totalCurrency` and the label as copies of it.
 * Adding and subtracting read the stored value, limit the result through Added, write it and call
 * UpdateCurrency to refresh the copies. Other menu code reaches the balance through `Static`,
 * which is null until an instance has started.
 */
#include "game/menu_scene/TotalCurrency.h"

#include "game/framework/GameStatics.h"
#include "game/framework/SaveKeys.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/services/DeviceServices.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

#include <limits>

using namespace eng;

ENG_DEFINE_COMPONENT(TotalCurrency)

TotalCurrency *TotalCurrency::Static = nullptr;

// Hands over the pointer's address, not its value, so the entry stays good as instances come and
// go.
void TotalCurrency::RegisterStatics() { GameStatics::Add("TotalCurrency::Static", &Static); }

void TotalCurrency::Reflect(TypeBuilder<TotalCurrency> &t) {
    t.Field("TotalCurrencytext", &TotalCurrency::TotalCurrencytext)
        .Field("totalCurrency", &TotalCurrency::totalCurrency)
        .Op("AddCurrency", &TotalCurrency::AddCurrency)
        .Op("SubtractCurrency", &TotalCurrency::SubtractCurrency)
        .Op("UpdateCurrency", &TotalCurrency::UpdateCurrency)
        .Op("ClearCurrency", &TotalCurrency::ClearCurrency);
}

void TotalCurrency::Start() {
    UpdateCurrency();
    Static = this;
    // The time scale is global, so a scene left while paused or slowed would otherwise carry its
    // speed into the menu.
    Time::SetTimeScale(1.0f);
}

void TotalCurrency::OnDestroy() {
    // A newer instance may have started before this one is destroyed; clearing without the check
    // would cut off the newer one.
    if (Static == this) Static = nullptr;
}

void TotalCurrency::Update() {
    if (Input::GetKeyDown(KeyCode::P) && DeviceServices::Get().IsDevelopmentBuild()) {
        AddCurrency(kDevelopmentCoins);
        Log::Info("development key: +{} coins ({} now)", kDevelopmentCoins, totalCurrency);
    }
}

namespace {
/// The stored balance plus `inDelta`, kept within what the store's integer holds (a balance near the
/// top must not wrap round to a debt).
int32_t Added(int32_t inStored, int64_t inDelta) {
    // Summed in 64 bits: 2147483600 + 100 would overflow an int32_t, but here gives 2147483700 and
    // is cut to 2147483647.
    const int64_t sum = (int64_t)inStored + inDelta;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return (int32_t)sum;
}
} // namespace

void TotalCurrency::AddCurrency(int amount) {
    Prefs::SetInt(Keys::TotalCurrency, Added(Prefs::GetInt(Keys::TotalCurrency), amount));
    UpdateCurrency();
}

void TotalCurrency::SubtractCurrency(int amount) {
    // Widened before the sign change, because the lowest int has no positive counterpart in 32
    // bits.
    Prefs::SetInt(Keys::TotalCurrency, Added(Prefs::GetInt(Keys::TotalCurrency), -(int64_t)amount));
    UpdateCurrency();
}

int TotalCurrency::getCurrencyCount() const { return Prefs::GetInt(Keys::TotalCurrency); }

void TotalCurrency::UpdateCurrency() {
    totalCurrency = Prefs::GetInt(Keys::TotalCurrency);
    if (Text *t = TotalCurrencytext.Get()) t->SetText(fmt::format("{}", totalCurrency));
}

void TotalCurrency::ClearCurrency() {
    PlayerPrefs::DeleteAll();
    Log::Info("save store erased (every key)");
    // The erase leaves the member and the label untouched, so they are read again and drop to 0.
    UpdateCurrency();
}
