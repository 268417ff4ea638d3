/*
 * Holds the coin arithmetic and the small scene helpers that shop panels call as free functions.
 * No state is kept here: the balance is read from Prefs under one key each time and written back
 * by Spend and AddCoins. A purchase usually runs from PriceOn, which turns a label into a number
 * or -1, through Spend, to either AnnouncePurchase or ShowNotEnoughCoins.
 */
#include "game/front_end/Shop.h"

#include "game/framework/Extensions.h"
#include "game/framework/SaveKeys.h"
#include "game/front_end/PurchaseBanner.h"
#include "game/hud/show_values.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

#include <limits>

using namespace eng;

namespace shop {

namespace {
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
}

void Click() {
    if (GameObject *cam = FindWithTag("MainCamera")) cam->SendMessage("Click");
}

void RefreshCounters() {
    for (show_values *v : FindObjectsOfType<show_values>()) v->show();
}

int32_t Balance() { return Prefs::GetInt(Keys::total_coins); }

bool Spend(int32_t inPrice) {
    // Without this test a negative price would pass the balance check and the subtraction would
    // add coins.
    if (inPrice < 0) return false;
    const int32_t balance = Balance();
    if (balance < inPrice) return false;
    Prefs::SetInt(Keys::total_coins, balance - inPrice);
    return true;
}

void AddCoins(int32_t inCoins) { Prefs::SetInt(Keys::total_coins, AddCount(Balance(), inCoins)); }

int32_t AddCount(int32_t inValue, int32_t inAdd) {
    if (inAdd <= 0) return inValue;
    // The limit is compared by subtraction because the sum itself could overflow. With 2147483600
    // held and 100 added, kMax - 100 is 2147483547, which is smaller, so the result is kMax.
    return inValue > kMax - inAdd ? kMax : inValue + inAdd;
}

int32_t ParsePrice(std::string_view inText) {
    int64_t value = 0;
    // sinceComma is -1 until a comma is met, then counts the digits after the latest one. "1,500"
    // ends at 3 and gives 1500; "1,50" ends at 2 and gives -1.
    int digits = 0, sinceComma = -1;
    for (char c : inText) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            // Checked at every digit, so value is at most kMax before the next multiplication and
            // the 64-bit sum cannot overflow however long the text is.
            if (value > kMax) return -1;
            ++digits;
            if (sinceComma >= 0) ++sinceComma;
        } else if (c == ',' && digits > 0 && (sinceComma < 0 || sinceComma == 3)) {
            sinceComma = 0;
        } else {
            return -1;
        }
    }
    if (digits == 0 || (sinceComma >= 0 && sinceComma != 3)) return -1;
    return int32_t(value);
}

int32_t PriceOn(Object *inLabel) {
    Text *t = dynamic_cast<Text *>(inLabel);
    if (!t)
        if (auto *g = dynamic_cast<GameObject *>(inLabel)) t = g->GetComponent<Text>();
    return t ? ParsePrice(t->text) : -1;
}

std::string FormatCoins(int32_t inCoins) {
    // Widened before the sign is changed, because the lowest int32_t has no positive counterpart
    // in 32 bits.
    std::string digits = fmt::format("{}", inCoins < 0 ? -int64_t(inCoins) : int64_t(inCoins));
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: in "1500" three remain at i = 1, so the comma goes
        // before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return inCoins < 0 ? "-" + out : out;
}

void Show(const Ref<GameObject> &inObject, bool inShown) {
    if (GameObject *g = inObject.Get()) g->SetActive(inShown);
}

bool IsShown(const Ref<GameObject> &inObject) {
    GameObject *g = inObject.Get();
    return g && g->activeInHierarchy();
}

void ShowNotEnoughCoins(const Ref<GameObject> &inNotice, int32_t inPrice, int32_t inBalance) {
    GameObject *notice = inNotice.Get();
    if (!notice) return;
    // The detail text is optional; the notice is shown with or without it.
    if (Transform *detail = Extensions::Search(notice->transform(), "Detail"))
        if (auto *text = detail->gameObject()->GetComponent<Text>())
            text->SetText(fmt::format("It costs {} coins. You have {}.", FormatCoins(inPrice),
                                      FormatCoins(inBalance < 0 ? 0 : inBalance)));
    notice->SetActive(true);
}

void AnnouncePurchase(const Ref<GameObject> &inBanner, std::string_view inLine) {
    if (GameObject *g = inBanner.Get())
        if (auto *banner = g->GetComponent<PurchaseBanner>()) banner->Say(inLine);
}

std::string NameOn(GameObject *inObject, std::string_view inName) {
    if (!inObject) return {};
    Transform *t = Extensions::Search(inObject->transform(), inName);
    auto *text = t ? t->gameObject()->GetComponent<Text>() : nullptr;
    return text ? text->text : std::string();
}

} // namespace shop
