// Shop: what every shop panel of the front end shares — the click cue, the counter labels, the coin
// balance and the not-enough-coins notice.
//
// Coins: every purchase goes through Spend, which debits only when the stored balance covers the
// price and never takes the balance below zero; a price that is not a whole number of at least 0 buys
// nothing (a price label is scene text: it is checked where it is read). A balance the store holds
// below zero (a damaged save) buys nothing until coins are added. The unlock or item written by the
// caller in the same frame lands in the same store commit as the debit (the store commits once at
// the end of each frame), so a run killed mid-purchase keeps both or neither.
#pragma once

#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {
class GameObject;
class Object;
class Text;
} // namespace eng

namespace shop {

/// Asks the main camera's object to play the click cue (by-name "Click"); nothing without a camera.
void Click();
/// Has every counter label of the scene (show_values) reload its key.
void RefreshCounters();

/// The stored coin balance ("total_coins", 0 when missing).
int32_t Balance();
/// Debits inPrice when the stored balance covers it; false (nothing written) otherwise.
bool Spend(int32_t inPrice);
/// Adds coins (at most up to the largest balance the store can hold); a negative amount adds nothing.
void AddCoins(int32_t inCoins);
/// inValue + inAdd for an item count, held at the largest count the store can hold.
int32_t AddCount(int32_t inValue, int32_t inAdd);

/// A price as a label shows it: digits with optional thousands commas ("1,500"); -1 for anything else.
int32_t ParsePrice(std::string_view inText);
/// The price on a label: a Text, or an object carrying one; -1 when there is none or it is not a price.
int32_t PriceOn(eng::Object *inLabel);
/// "1,500".
std::string FormatCoins(int32_t inCoins);

void Show(const eng::Ref<eng::GameObject> &inObject, bool inShown);
bool IsShown(const eng::Ref<eng::GameObject> &inObject);

/// Shows the not-enough-coins notice; its child "Detail" (a Text), when there is one, says what the
/// purchase costs and how many coins the player has.
void ShowNotEnoughCoins(const eng::Ref<eng::GameObject> &inNotice, int32_t inPrice, int32_t inBalance);

/// Has the PurchaseBanner on inBanner say inLine (nothing without one).
void AnnouncePurchase(const eng::Ref<eng::GameObject> &inBanner, std::string_view inLine);
/// The text of the first descendant named inName (a page's "Name", a bar's "Caption"); "" without one.
std::string NameOn(eng::GameObject *inObject, std::string_view inName = "Name");

} // namespace shop
