// The shop's UI prefabs (prefabs/ui/): the rider panel, the weapon panel, the item store, the coin-pack
// panel and the level's item bar; and the weapon display the weapon panel puts in the showroom
// (prefabs/WeaponStage.json).
//
// Every panel's root fills its canvas (1280 x 720 reference): the menu instances them under its
// canvas, the level under its overlay. The rider and weapon panels leave the middle of the screen
// (x 320..960, y 150..560) to the 3D model in the showroom behind them: their content sits in the
// header band, the side columns and the bottom band. The store and the coin packs are modal cards over
// a shade. Looks come from the round's prefabs (Card, Button, IconButton, Tile, Title, Caption,
// Badge), so the shop reads like the rest of the game: dark faces, amber actions, gold coins, green
// for what is owned, red for what is missing.
//
// Prices and offers are here, in one table each (riders, weapons, upgrades, items, coin packs).
#include "ContentJson.h"
#include "UiJson.h"

#include "game/art/Characters.h"
#include "game/art/Weapons.h"

#include "engine/render/MeshData.h"

#include <string>
#include <vector>

namespace contentgen {

namespace {

// --- the offers ------------------------------------------------------------------------------------------

struct RiderOffer {
    int price;  // 0: owned from the start
    const char *tagline;
    // Used twice on the rider's page: for the rim of the card and for the rider's name on it.
    const char *rim;
};
// Indexed by rider number, which starts at 1, so entry 0 is a filler whose text pointers are null
// and must not be read. CharacterSelectionPanel walks from 1 to kPresetCount without a bounds
// check, so a new preset needs its entry here, in the order of the presets.
const RiderOffer kRiders[] = {
    {},
    {0, "Motocross racer, peaked helmet", "#e5484d"},
    {400, "Road racer, fairing, gold wheels", "#4aa3ff"},
    {900, "Enduro rider in armour, top case", "#7cc242"},
};

struct WeaponOffer {
    int price;
    const char *blurb;
};
// One-based like the riders: entry n goes with art::WeaponName(n) and art::BuildWeapon(n).
// WeaponSelectionPanel reads up to art::kWeaponCount unchecked, so a seventh weapon without an
// entry here would read past the end of the table.
const WeaponOffer kWeapons[] = {
    {},
    {0, "Small and always with you."},
    {150, "Fast and light."},
    {300, "Wooden stock, pump action."},
    {500, "The all-rounder."},
    {750, "Long barrel, big scope."},
    {1200, "The big one."},
};
// Upgrade levels go from 1 to 5 (a fifth of the bar each); the price of reaching level i is at i.
const std::vector<int> kUpgradePrices = {0, 0, 60, 120, 200, 300};
// Sets the number of pips and the final_value of the upgrade components. kUpgradePrices needs one
// entry more than this, because it is indexed by level: going from level 2 to 3 costs entry 3,
// which is 120, and the whole way from 1 to 5 costs 60 + 120 + 200 + 300 = 680.
const int kUpgradeLevels = 5;

// The price is for the whole bundle, not for one piece: three medic packs cost 120 together,
// against 50 for a single one.
struct ItemOffer {
    int quantity;
    int price;
};
struct ItemKind {
    const char *name;      // "MEDIC PACK"
    const char *tab;       // "MEDIC PACKS"
    const char *effect;    // what it does in a ride
    const char *icon;      // builtin sprite
    const char *colour;    // icon colour
    // Must be an operation that store_selection knows by exactly this spelling, since it is
    // written into the prefab as plain text and nothing checks it here.
    const char *buyOp;     // store_selection operation
    // Also ends the name of the count label in the store, as in Count_medic.
    const char *counter;   // show_values type of the count
    ItemOffer offers[3];
};
// The order is fixed by its users. StorePanel sorts the offers into the medic, power and kick
// lists by index and sends index + 1 as the tab number, and ItemBar pairs the same index with its
// own button names and operations. Moving a row here without changing those would sell or use one
// item under another's icon.
const ItemKind kItems[] = {
    {"MEDIC PACK", "MEDIC PACKS", "Gives back a respawn", "plus", "#ff6b6b", "buy_medic_pack", "medic", {{1, 50}, {3, 120}, {5, 180}}},
    {"POWER PACK", "POWER PACKS", "Shield: smashes an obstacle", "star", "#ffd27a", "buy_power_pack", "power",
     {{1, 80}, {3, 200}, {5, 300}}},
    {"KICK", "KICKS", "A burst of speed", "arrow_right", "#4aa3ff", "buy_Butt_Kick", "buttkick", {{1, 30}, {3, 75}, {5, 110}}},
};

// All four fields are text that goes unchanged into the pack layouts. The amount shown and the
// product id are separate strings, so "1,500" and "coins_1500" have to be kept in agreement by
// hand.
struct CoinPack {
    const char *heading;
    const char *coins;
    const char *price;
    const char *product;
};
const CoinPack kPacks[] = {
    {"HANDFUL", "500", "$0.99", "coins_500"},
    {"POUCH", "1,500", "$1.99", "coins_1500"},
    {"CHEST", "4,000", "$4.99", "coins_4000"},
    {"VAULT", "10,000", "$9.99", "coins_10000"},
};

// The palette and the rectangle, object and text pieces every menu generator shares; the shop's own
// shades below.
using ui::kAmber;
using ui::kGold;
using ui::kGreen;
using ui::kInk;
using ui::kMuted;
using ui::kRed;
using ui::kSecondary;
using ui::kWhite;
const char *const kPill = "#0f1420d8";
const char *const kShade = "#05070dcc";
const char *const kTile = "#1e2940";
using ui::At;
using ui::Fill;
using ui::Instance;
using ui::Label;
using ui::Place;
using ui::Rect;
using ui::RectComponent;
using ui::Set;
using ui::TextComponent;
using ui::TopLeft;
using ui::UiObj;

// A plain image object. Unless inHits is set it is written with raycastTarget off, so that icons
// and pills laid over a button do not take the click meant for it. With an empty sprite name the
// key is left out and the image is a flat rectangle of colour.
json Picture(const std::string &inName, const std::string &inSprite, const char *inColor, json inRect, int inId = 0, bool inHits = false) {
    json o = UiObj(inName, std::move(inRect), inId);
    json img{{"type", "Image"}, {"color", inColor}};
    if (!inSprite.empty()) img["sprite"] = "builtin:" + inSprite;
    if (!inHits) img["raycastTarget"] = false;
    Add(o, img);
    return o;
}
json Title(const std::string &inName, const std::string &inText, json inRect, const char *inColor = kWhite) {
    json t = Instance("Title", inName);
    Place(t, std::move(inRect));
    Set(t, "Text", {{"text", inText}, {"color", inColor}});
    return t;
}
// Without a colour the prefab's own caption colour stays, unlike Title, which writes one each time
// (white by default).
json Caption(const std::string &inName, const std::string &inText, json inRect, int inId = 0, const char *inColor = nullptr) {
    json c = Instance("Caption", inName, inId);
    Place(c, std::move(inRect));
    Set(c, "Text", {{"text", inText}});
    if (inColor) Set(c, "Text", {{"color", inColor}});
    return c;
}
// The badge prefab has its text in a child, hence the path "Label/Text", while "Image" addresses
// the root that carries the face.
json Badge(const std::string &inName, const std::string &inText, json inRect, const char *inColor, const char *inInk, int inId = 0) {
    json b = Instance("Badge", inName, inId);
    Place(b, std::move(inRect));
    Set(b, "Image", {{"color", inColor}});
    Set(b, "Label/Text", {{"text", inText}, {"color", inInk}});
    return b;
}
json Card(const std::string &inName, const char *inRim, json inRect, int inId = 0) {
    json c = Instance("Card", inName, inId);
    Place(c, std::move(inRect));
    Set(c, "Image", {{"color", inRim}});
    return c;
}
// One entry of a button's onClick list. The target is an id from the same prefab and may belong to
// a component, as with selId, or to the object that holds the component, as with buyId in the coin
// packs.
json Call(int inTarget, const std::string &inComponent, const std::string &inOp) {
    return {{"target", inTarget}, {"component", inComponent}, {"op", inOp}};
}
json CallArg(int inTarget, const std::string &inComponent, const std::string &inOp, json inArg) {
    json c = Call(inTarget, inComponent, inOp);
    c["arg"] = std::move(inArg);
    return c;
}
// Has no component key, because SetActive acts on the object itself. The target must therefore be
// an object's id, not a component's.
json ShowCall(int inTarget, bool inShown) { return {{"target", inTarget}, {"op", "SetActive"}, {"arg", inShown}}; }
// Wraps an id so that it reads as a reference to an object. A bare number would be passed as a
// number, which is what the weapon name buttons do with the weapon's number.
json ObjectArg(int inId) { return {{"object", inId}}; }

/// A big button from the round's prefab: amber (primary) or dark face, an icon and a label.
json Button(const std::string &inName, const std::string &inLabel, const std::string &inIcon, json inRect, const char *inFace,
            json inCalls = json::array(), int inId = 0) {
    // The prefab already has the amber look, so only the texts and the icon are set at first.
    // Colours are written just for other faces.
    json b = Instance("Button", inName, inId);
    Place(b, std::move(inRect));
    Set(b, "Label/Text", {{"text", inLabel}});
    Set(b, "Icon/Image", {{"sprite", "builtin:" + inIcon}});
    // The faces are C strings, so they are compared as std::string. Comparing the pointers would
    // test addresses and not the colour text.
    if (std::string(inFace) != kAmber) {
        Set(b, "Image", {{"color", inFace}});
        // Picks readable ink for the face: white on kSecondary and kRed, dark ink on anything
        // else. A kGreen button such as RIDE gets dark ink. A new dark face has to be added to
        // this test, or its label will be dark on dark.
        const bool dark = std::string(inFace) == kSecondary || std::string(inFace) == kRed;
        Set(b, "Label/Text", {{"color", dark ? kWhite : kInk}});
        Set(b, "Icon/Image", {{"color", dark ? kWhite : kInk}});
    }
    // With no calls given, the prefab's Button component is left as it is, with no empty onClick
    // list written over it.
    if (!inCalls.empty()) Set(b, "Button", {{"onClick", inCalls}});
    return b;
}
json IconButton(const std::string &inName, const std::string &inIcon, json inRect, json inCalls = json::array(), int inId = 0) {
    json b = Instance("IconButton", inName, inId);
    Place(b, std::move(inRect));
    Set(b, "Icon/Image", {{"sprite", "builtin:" + inIcon}});
    if (!inCalls.empty()) Set(b, "Button", {{"onClick", inCalls}});
    return b;
}
/// A button of our own whose label is a separate Text with an id (a price a behaviour writes or
/// reads): face, coin icon and the price.
json PriceButton(Ids &id, const std::string &inName, int inId, int inPriceId, const std::string &inPrice, json inRect, const char *inFace,
                 json inCalls, const char *inIcon = "coin", int inSize = 30) {
    // Takes both ids from the caller, because the behaviours that enable the button or read and
    // write its price are wired outside this function. Only the face id is made here, and it is
    // needed just to tie the Button to its own Image for the highlight and pressed tints.
    json b = UiObj(inName, std::move(inRect), inId);
    const int face = id();
    Add(b, {{"type", "Image"}, {"id", face}, {"sprite", "builtin:round"}, {"color", inFace}});
    Add(b, {{"type", "Button"}, {"targetGraphic", face}, {"highlightedColor", "#fff1dc"}, {"pressedColor", "#c8c8c8"}, {"onClick", inCalls}});
    Add(b, {{"type", "KestButton"}});
    if (inIcon && *inIcon) Child(b, Picture("Icon", inIcon, kInk, At(0, 0.5f, 14, 0, 34, 34)));
    // The label stretches with the button and makes room for the icon. On the 136 wide upgrade
    // button it is 136 - 56 = 80 wide and centred 20 right of the middle, so it runs from x 48 to
    // 128 and starts where the icon (14 to 48) ends. Without an icon it is centred with a margin
    // of 8 on both sides.
    Child(b, Label("Price", inPrice, Rect(0, 0, 1, 1, 0.5f, 0.5f, inIcon && *inIcon ? 20 : 0, 0, inIcon && *inIcon ? -56 : -16, 0), inSize,
                   kInk, true, nullptr, inPriceId));
    return b;
}

/// The coin balance pill: coin icon and the counter label (show_values coins).
json CoinPill(const std::string &inName, json inRect, int inTextId) {
    json pill = Picture(inName, "round", kPill, std::move(inRect));
    Child(pill, Picture("CoinIcon", "coin", kGold, At(0, 0.5f, 14, 0, 42, 42)));
    // On the usual 236 wide pill this gives a label of 236 - 82 = 154, from x 64 to 218, right of
    // the icon that ends at 56. It is aligned right, so a growing number extends towards the icon.
    json value = Label("CoinsValue", "0", Rect(0, 0, 1, 1, 0.5f, 0.5f, 23, 0, -82, 0), 32, kGold, true, "MiddleRight", inTextId);
    // No "$type" is given here, which is how this counter differs from the item counts in the
    // store.
    Add(value, {{"type", "show_values"}, {"text", inTextId}});
    Child(pill, value);
    return pill;
}

/// The menus' header band: back, title, the coin pill and "+" for coin packs (as the menu's header).
json Header(const std::string &inTitle, json inBackCalls, json inAddCoinsCalls, int inCoinsTextId) {
    // A band across the full width, 112 high, fixed to the top edge. The right-hand pieces are
    // measured from the right edge: "+" covers 24 to 96 and the pill 112 to 348, so widening one
    // means moving the other. Callers look up the children "Back" and "AddCoins" by name to attach
    // their routes, so those names must stay.
    json h = UiObj("Header", Rect(0, 1, 1, 1, 0.5f, 1, 0, 0, 0, 112));
    json back = IconButton("Back", "arrow_left", At(0, 1, 24, -12, 88, 88), std::move(inBackCalls));
    Set(back, "KestButton", {{"canVibrate", false}});
    Child(h, back);
    Child(h, Label("Title", inTitle, At(0, 1, 132, -12, 700, 88), 46, kWhite, true, "MiddleLeft"));
    Child(h, CoinPill("Coins", At(1, 1, -112, -24, 236, 64), inCoinsTextId));
    json add = IconButton("AddCoins", "plus", At(1, 1, -24, -24, 72, 64), std::move(inAddCoinsCalls));
    // The icon button prefab has a face of its own, so the face and the icon colour are both
    // replaced to make "+" an amber action.
    Set(add, "Image", {{"color", kAmber}});
    Set(add, "Icon/Image", {{"color", kInk}});
    Child(h, add);
    return h;
}

/// The not-enough-coins notice over a panel: shade, red card, what it costs against what the player
/// has ("Detail", written by the purchase), GET COINS (to the coin packs) and OK.
json NotEnoughCoins(int inId, json inGetCoinsCalls, json inOkCalls) {
    // Built inactive. The caller passes the id so that purchase code can show it, and both button
    // lists must hide it again, since nothing in here does so by itself.
    json n = UiObj("NotEnoughCoins", Fill(), inId);
    n["active"] = false;
    // This image keeps its default raycastTarget, unlike those made by Picture, so the shade
    // catches clicks and the panel underneath cannot be used while the notice is up.
    Add(n, {{"type", "Image"}, {"color", kShade}});
    json card = Card("Card", kRed, At(0.5f, 0.5f, 0, 0, 640, 330));
    Child(card, Title("Heading", "NOT ENOUGH COINS", TopLeft(36, 28, 568, 56), "#ff8a8d"));
    Child(card, Caption("Detail", "", TopLeft(36, 96, 568, 34)));
    Child(card, Caption("Hint", "Win levels to earn coins, or get a coin pack.", TopLeft(36, 136, 568, 30), 0, "#8ea0c2"));
    Child(card, Button("GetCoinsButton", "GET COINS", "coin", TopLeft(36, 214, 300, 76), kAmber, std::move(inGetCoinsCalls)));
    Child(card, Button("OkButton", "OK", "check", TopLeft(352, 214, 252, 76), kSecondary, std::move(inOkCalls)));
    Child(n, card);
    return n;
}

/// The line that says what a purchase did, hidden until one happens (PurchaseBanner).
json Banner(Ids &id, int inId, json inRect) {
    // The label's id is made here, as only the PurchaseBanner component on the same object needs
    // it. The banner's own id comes from the caller, whose selection component names it as
    // bought_notice.
    const int lineId = id();
    json b = Picture("PurchaseBanner", "round", "#1f7a45f2", std::move(inRect), inId);
    b["active"] = false;
    Child(b, Label("Line", "", Rect(0, 0, 1, 1, 0.5f, 0.5f, 0, 0, -28, 0), 20, kWhite, true, nullptr, lineId));
    Add(b, {{"type", "PurchaseBanner"}, {"label", lineId}, {"seconds", 3.0}});
    return b;
}

/// An UpwardMessage component (an op sent to the panel's ancestors: the menu controller).
json Upward(int inId, const std::string &inOp) { return {{"type", "UpwardMessage"}, {"id", inId}, {"op", inOp}}; }

// Upgrade bar of one weapon attribute: caption, bar, level pips or fill, and its buy button.
json UpgradeRow(Ids &id, int inWeapon, const std::string &inAttribute, const std::string &inCaption, float inY, int inNoticeId, bool inPips) {
    // The ids are taken first because the parts refer to each other: the button calls the
    // inventory component, which in turn names the button, its price label and the bar. With pips
    // fillId stays unused, and no bar_image is written.
    const int rowId = id(), buttonId = id(), priceId = id(), fillId = id(), invId = id();
    json row = UiObj(inCaption + "Row", TopLeft(24, inY, 372, 70), rowId);
    Child(row, Label("Caption", inCaption, TopLeft(0, 0, 220, 28), 20, "#8ea0c2", true, "MiddleLeft"));
    std::vector<int> pipIds;
    if (inPips) {
        for (int j = 1; j <= kUpgradeLevels; ++j) {
            // Pips are 40 apart. The 24 wide amber pip sits 3 inside its 30 wide back, which
            // leaves a dark rim, and the fifth back ends at 4 * 40 + 30 = 190, clear of the button
            // that starts at 236. Only the amber pips get ids, because they are what changes with
            // the level.
            Child(row, Picture("PipBack_" + std::to_string(j), "circle", "#2b3650", TopLeft(float(j - 1) * 40, 32, 30, 30)));
            pipIds.push_back(id());
            Child(row, Picture("Pip_" + std::to_string(j), "circle", kAmber, TopLeft(float(j - 1) * 40 + 3, 35, 24, 24), pipIds.back()));
        }
    } else {
        Child(row, Picture("BarBack", "round", "#2b3650", TopLeft(0, 36, 220, 22)));
        json fill = UiObj("BarFill", TopLeft(0, 36, 220, 22));
        // A horizontally filled image over the back of the same size. It starts at 0.2, one fifth,
        // which matches initial_value 1 out of five levels.
        Add(fill, {{"type", "Image"}, {"id", fillId}, {"sprite", "builtin:round"}, {"color", kAmber}, {"raycastTarget", false},
                   {"imageType", "Filled"}, {"fillMethod", "Horizontal"}, {"fillAmount", 0.2}});
        Child(row, fill);
    }
    // The click goes to the inventory component in the pip variant too. clip_size_controller is
    // given the same button and price label but is not called from here.
    Child(row, PriceButton(id, "UpgradeButton", buttonId, priceId, "0", TopLeft(236, 10, 136, 56), kAmber,
                           json::array({Call(invId, "inventory", "upgrade_pressed")}), "plus", 26));
    // The state of one attribute of one weapon is identified by weapon_number and inventory_name
    // together. The attribute strings come from WeaponSelectionPanel and are separate from the
    // captions: "clipsize" is shown as CLIP SIZE.
    json inv{{"type", "inventory"},        {"id", invId},          {"weapon_number", inWeapon},   {"inventory_name", inAttribute},
             {"initial_value", 1},         {"final_value", kUpgradeLevels}, {"upgrade_prices", kUpgradePrices},
             {"upgrade_btn", buttonId},    {"upgrade_price_text", priceId}, {"not_enough_coinobj", inNoticeId}};
    if (!inPips) inv["bar_image"] = fillId;
    Add(row, inv);
    if (inPips) {
        // Starts with a null so that pip j is at index j, the same one-based numbering as the
        // levels and the price list.
        json blips = json::array({nullptr});
        for (int p : pipIds) blips.push_back(p);
        Add(row, {{"type", "clip_size_controller"},  {"weapon_number", inWeapon}, {"initial_value", 1},
                  {"final_value", kUpgradeLevels},    {"upgrade_prices", kUpgradePrices}, {"blips", blips},
                  {"upgrade_btn", buttonId},          {"upgrade_price_text", priceId}});
    }
    return row;
}

// Changes only the ASCII letters a to z. Other bytes pass through unchanged, so an accented letter
// in a UTF-8 name would stay lower case.
std::string Upper(std::string s) {
    for (char &c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

/// The holder of a modal card that grows into view each time its panel shows (popup_scaling).
json Popup(json inRect) {
    // Holds only the card. The shade sits on the panel's root, outside this object, so the card
    // grows from 0.7 to full size while the shade covers the screen from the start.
    json p = UiObj("Popup", std::move(inRect));
    Add(p, {{"type", "popup_scaling"}, {"initial_scale_factor", 0.7}, {"final_scale_factor", 1.0}, {"speed", 3.0},
            {"curve", json::array({json::array({0, 0.25}), json::array({1, 0.6})})}});
    return p;
}

// Wraps the root object into the top-level form of a prefab file: an "objects" array with a single
// entry.
json Doc(json inRoot) { return json{{"objects", json::array({std::move(inRoot)})}}; }

} // namespace

// --- the rider panel -----------------------------------------------------------------------------------------

json CharacterSelectionPanel() {
    // A fresh id source for each prefab. References such as targets and locked_obj hold only
    // within the document being built, so an id must not be carried over into another panel.
    Ids id;
    // Taken before anything is built, because buttons made early point to components that are
    // added late. The pages' BUY and RIDE call selId, for example, and that component joins the
    // root only after the loop.
    const int rootId = id(), selId = id(), noticeId = id(), coinsText = id(), upBack = id(), upWeapons = id(), upStore = id(),
              upCoins = id(), upNoticeCoins = id(), bannerId = id();
    json root = UiObj("CharacterSelection", Fill(), rootId);
    // Both lists begin with null so that index n is rider n. They have to grow together in the
    // loop, or a page would appear with another rider's model.
    json pages = json::array({nullptr});
    json models = json::array({nullptr});
    std::vector<json> pageObjs;
    for (int n = 1; n <= art::CharacterScheme::kPresetCount; ++n) {
        const RiderOffer &offer = kRiders[n];
        // Presets count from 0 while riders count from 1, so rider 1 is Preset(0).
        const art::CharacterScheme scheme = art::CharacterScheme::Preset(n - 1);
        const int pageId = id(), lockedId = id(), unlockedId = id(), priceId = id(), chosenId = id(), ownedId = id();
        json page = UiObj("Rider_" + std::to_string(n), Fill(), pageId);
        // Pages lie on top of one another and start hidden. The selection component receives their
        // ids and so can show the one it needs.
        page["active"] = false;
        json card = Card("Card", offer.rim, At(0.5f, 0, 0, 20, 900, 150));
        Child(card, Title("Name", Upper(scheme.name), TopLeft(32, 14, 420, 56), offer.rim));
        Child(card, Caption("Tagline", offer.tagline, TopLeft(32, 72, 440, 30)));
        Child(card, Label("Number", "RIDER " + std::to_string(n) + " OF " + std::to_string(art::CharacterScheme::kPresetCount),
                          TopLeft(32, 106, 300, 26), 18, "#8ea0c2", true, "MiddleLeft"));
        // Locked: the padlock, the price and BUY.
        json locked = UiObj("Locked", Fill(), lockedId);
        // The locked row is laid out from left to right: padlock 486 to 542, price pill 552 to
        // 682, BUY 694 to 870, on a card 900 wide. The unlocked row uses the same area, and its
        // RIDE button has exactly the rectangle of BUY, so the two groups must not be visible
        // together.
        Child(locked, Picture("LockIcon", "lock", kMuted, TopLeft(486, 44, 56, 56)));
        json pricePill = Picture("PricePill", "round", kPill, TopLeft(552, 38, 130, 72));
        Child(pricePill, Picture("CoinIcon", "coin", kGold, At(0, 0.5f, 10, 0, 36, 36)));
        Child(pricePill, Label("Price", std::to_string(offer.price), Rect(0, 0, 1, 1, 0.5f, 0.5f, 20, 0, -54, 0), 32, kGold, true, nullptr, priceId));
        Child(locked, pricePill);
        Child(locked, Button("BuyButton", "BUY", "cart", TopLeft(694, 38, 176, 72), kAmber,
                             json::array({CallArg(selId, "character_selection", "buy_character", ObjectArg(priceId))})));
        Child(card, locked);
        // Unlocked: YOUR RIDER (the chosen one) or OWNED, and RIDE.
        json unlocked = UiObj("Unlocked", Fill(), unlockedId);
        Child(unlocked, Badge("ChosenBadge", "YOUR RIDER", TopLeft(486, 52, 190, 44), kGreen, "#06240f", chosenId));
        // Shares its rectangle with ChosenBadge. The ChosenBadge component below is given both
        // ids, one as "chosen" and one as "notChosen", so that one of them can stand in for the
        // other.
        Child(unlocked, Badge("OwnedBadge", "OWNED", TopLeft(486, 52, 190, 44), kSecondary, kWhite, ownedId));
        Child(unlocked, Button("RideButton", "RIDE", "play", TopLeft(694, 38, 176, 72), kGreen,
                               json::array({CallArg(selId, "character_selection", "next_pressed", ObjectArg(pageId))})));
        Add(unlocked, {{"type", "ChosenBadge"}, {"kind", "rider"}, {"number", n}, {"chosen", chosenId}, {"notChosen", ownedId}});
        Child(card, unlocked);
        Child(page, card);
        // Sits on the page and not on either group, so it is not switched off along with the group
        // it hides.
        Add(page, {{"type", "characters_lock_unlock"}, {"this_character_no", n}, {"locked_obj", lockedId}, {"unlocked_obj", unlockedId}});
        pages.push_back(pageId);
        // A path and not an id, since the model lives in the showroom and not in this panel. The
        // name is built from n, so each rider needs a BikeShow prefab with its number.
        models.push_back("prefabs/BikeShow_" + std::to_string(n) + ".json");
        pageObjs.push_back(page);
    }
    // Added last, when both lists are complete. The notice and banner ids point to objects that
    // are attached further down, which works because the ids were reserved at the top.
    Add(root, {{"type", "character_selection"},
               {"id", selId},
               {"guns", pages},
               {"character_prefabs", models},
               {"not_enough_coinobj", noticeId},
               {"bought_notice", bannerId},
               {"SpeedOfCharacterMovement", 7.0},
               {"total_characters", art::CharacterScheme::kPresetCount}});

    json header = Header("CHOOSE YOUR RIDER", json::array({Call(upBack, "UpwardMessage", "Send")}),
                         json::array({Call(upCoins, "UpwardMessage", "Send")}), coinsText);
    // The header's buttons reach main_menu_1 above the panel by name.
    for (json &c : header["children"]) {
        if (c.value("name", "") == "Back") c["children"] = json::array({json{{"name", "Route"}, {"components", json::array({Upward(upBack, "back_pressed_character")})}}});
        if (c.value("name", "") == "AddCoins") c["children"] = json::array({json{{"name", "Route"}, {"components", json::array({Upward(upCoins, "nec_open")})}}});
    }
    Child(root, header);
    // The same pattern as the header's buttons: the click calls Send on an UpwardMessage in the
    // button's own child, and that carries the operation up to the menu. The panel needs no id
    // from outside its own prefab for this.
    json weapons = Button("WeaponsButton", "WEAPONS", "star", TopLeft(24, 128, 236, 68), kSecondary,
                          json::array({Call(upWeapons, "UpwardMessage", "Send")}));
    weapons["children"] = json::array({json{{"name", "Route"}, {"components", json::array({Upward(upWeapons, "open_weapon_selection")})}}});
    Child(root, weapons);
    json storeButton = Button("StoreButton", "STORE", "cart", TopLeft(24, 208, 236, 68), kSecondary, json::array({Call(upStore, "UpwardMessage", "Send")}));
    storeButton["children"] = json::array({json{{"name", "Route"}, {"components", json::array({Upward(upStore, "open_store")})}}});
    Child(root, storeButton);
    // The arrows sit in the left column, clear of the rider at every screen shape.
    Child(root, IconButton("PrevButton", "arrow_left", TopLeft(24, 296, 108, 84), json::array({Call(selId, "character_selection", "Prev_CharacterBtn_Clicked")})));
    // The two arrows span x 24 to 132 and 152 to 260, which is the width of the WEAPONS and STORE
    // buttons above them (24 to 260).
    Child(root, IconButton("NextButton", "arrow_right", TopLeft(152, 296, 108, 84), json::array({Call(selId, "character_selection", "Next_CharacterBtn_Clicked")})));
    // Pages go in after the fixed controls, then the banner, and the notice last, so that its
    // shade covers everything else on the panel.
    for (json &p : pageObjs) Child(root, p);
    Child(root, Banner(id, bannerId, At(0.5f, 1, 0, -124, 640, 56)));
    // Two calls in order: hide the notice, then ask the menu to open the coin packs. Without the
    // first the notice would still be up when the player comes back.
    json getCoins = json::array({ShowCall(noticeId, false), Call(upNoticeCoins, "UpwardMessage", "Send")});
    // OK also calls Enable_EveryThing on the selection, a step the weapon panel's OK does not
    // have. Both calls are needed here, as hiding the notice alone would not run it.
    json notice = NotEnoughCoins(noticeId, getCoins, json::array({ShowCall(noticeId, false), Call(selId, "character_selection", "Enable_EveryThing")}));
    // Appended and not assigned, because the notice already has its card as a child.
    notice["children"].push_back(json{{"name", "Route"}, {"components", json::array({Upward(upNoticeCoins, "nec_open")})}});
    Child(root, notice);
    return Doc(root);
}

// --- the weapon panel ----------------------------------------------------------------------------------------

json WeaponSelectionPanel() {
    Ids id;
    const int rootId = id(), selId = id(), noticeId = id(), coinsText = id(), upCoins = id(), upNoticeCoins = id(), bannerId = id();
    json root = UiObj("Weapon_Selection", Fill(), rootId);
    // Back goes to the panel's own Weapon_selection component instead of straight up to the menu,
    // so the loop below has only AddCoins to route.
    json header = Header("WEAPONS", json::array({Call(selId, "Weapon_selection", "back_pressed")}),
                         json::array({Call(upCoins, "UpwardMessage", "Send")}), coinsText);
    for (json &c : header["children"])
        if (c.value("name", "") == "AddCoins") c["children"] = json::array({json{{"name", "Route"}, {"components", json::array({Upward(upCoins, "nec_open")})}}});
    Child(root, header);

    // Holds the ids of the row's images, not of the row objects, because name_red_color and
    // name_black_color are applied to the faces. The leading null makes index n weapon n.
    json names = json::array({nullptr});
    // The rows are 64 high and 74 apart, so seven fit into the 560 of the column (6 * 74 + 64 =
    // 508). An eighth would end at 582 and stick out at the bottom.
    json nameColumn = UiObj("Names", TopLeft(24, 124, 292, 560));
    for (int n = 1; n <= art::kWeaponCount; ++n) {
        const int nameId = id();
        json b = UiObj("Name_" + std::to_string(n), TopLeft(0, float(n - 1) * 74, 292, 64), nameId);
        const int face = id();
        // This colour must equal name_black_color in the Weapon_selection component below.
        // Otherwise a row would change shade after being selected and left once.
        Add(b, {{"type", "Image"}, {"id", face}, {"sprite", "builtin:round"}, {"color", "#1c2233"}});
        Add(b, {{"type", "Button"}, {"targetGraphic", face}, {"highlightedColor", "#e8ecf5"}, {"pressedColor", "#9aa3b5"},
                {"onClick", json::array({CallArg(selId, "Weapon_selection", "weapon_btn_click", n)})}});
        Add(b, {{"type", "KestButton"}});
        Child(b, Label("Label", Upper(std::string(art::WeaponName(n))), Rect(0, 0, 1, 1, 0.5f, 0.5f, 18, 0, -36, 0), 24, kWhite, true, "MiddleLeft"));
        Child(nameColumn, b);
        names.push_back(face);
    }
    Child(root, nameColumn);

    json pages = json::array({nullptr});
    std::vector<json> pageObjs;
    for (int n = 1; n <= art::kWeaponCount; ++n) {
        const WeaponOffer &offer = kWeapons[n];
        const int pageId = id(), lockedId = id(), unlockedId = id(), priceId = id(), equipId = id(), badgeId = id();
        json page = UiObj("Weapon_" + std::to_string(n), Fill(), pageId);
        page["active"] = false;
        json card = Card("Card", kAmber, At(1, 1, -24, -124, 420, 572));
        json title = Title("Name", Upper(std::string(art::WeaponName(n))), TopLeft(24, 14, 372, 56), kGold);
        // A long name is set smaller so it stays on one line of the card.
        if (std::string_view(art::WeaponName(n)).size() > 12) Set(title, "Text", {{"text", Upper(std::string(art::WeaponName(n)))}, {"color", kGold}, {"fontSize", 34}});
        Child(card, title);
        Child(card, Caption("Blurb", offer.blurb, TopLeft(24, 70, 372, 30)));
        json locked = UiObj("Locked", Fill(), lockedId);
        Child(locked, Picture("LockIcon", "lock", kMuted, TopLeft(24, 122, 60, 60)));
        Child(locked, Label("LockedCaption", "LOCKED", TopLeft(100, 122, 260, 60), 34, kMuted, true, "MiddleLeft"));
        json pricePill = Picture("PricePill", "round", kPill, TopLeft(24, 206, 372, 84));
        Child(pricePill, Picture("CoinIcon", "coin", kGold, At(0, 0.5f, 24, 0, 52, 52)));
        Child(pricePill, Label("Price", std::to_string(offer.price), Rect(0, 0, 1, 1, 0.5f, 0.5f, 30, 0, -100, 0), 44, kGold, true, nullptr, priceId));
        Child(locked, pricePill);
        // The operation receives the price label and not a number, so the figure printed for the
        // player is the one handed to the purchase. For weapon 2 that label reads "150".
        Child(locked, Button("BuyButton", "BUY", "cart", TopLeft(24, 306, 372, 80), kAmber,
                             json::array({CallArg(selId, "Weapon_selection", "buy_weapon", ObjectArg(priceId))})));
        Child(locked, Caption("Hint", "Buy it to carry it and to upgrade it.", TopLeft(24, 402, 372, 30)));
        Child(card, locked);
        json unlocked = UiObj("Unlocked", Fill(), unlockedId);
        // Four rows, 76 apart and 70 high, ending at 406, above EQUIP at 460. They share one
        // noticeId across all weapon pages, so a single notice serves every upgrade. Only the clip
        // size uses pips.
        Child(unlocked, UpgradeRow(id, n, "damage", "DAMAGE", 108, noticeId, false));
        Child(unlocked, UpgradeRow(id, n, "zoom", "ZOOM", 184, noticeId, false));
        Child(unlocked, UpgradeRow(id, n, "stability", "STABILITY", 260, noticeId, false));
        Child(unlocked, UpgradeRow(id, n, "clipsize", "CLIP SIZE", 336, noticeId, true));
        Child(unlocked, Button("EquipButton", "EQUIP", "check", TopLeft(24, 460, 372, 80), kGreen,
                               json::array({CallArg(selId, "Weapon_selection", "next_pressed", ObjectArg(equipId))}), equipId));
        // Lies over the middle of EQUIP (460 to 540), so just one of them may show. The
        // ChosenBadge component gets the badge as "chosen" and the button as "notChosen", which
        // takes EQUIP away from the weapon already carried.
        Child(unlocked, Badge("EquippedBadge", "EQUIPPED", TopLeft(24, 478, 372, 46), kGreen, "#06240f", badgeId));
        Add(unlocked, {{"type", "ChosenBadge"}, {"kind", "weapon"}, {"number", n}, {"chosen", badgeId}, {"notChosen", equipId}});
        Child(card, unlocked);
        Child(page, card);
        Add(page, {{"type", "guns"}, {"this_weapon_no", n}, {"locked_obj", lockedId}, {"unlocked_obj", unlockedId}});
        pages.push_back(pageId);
        pageObjs.push_back(page);
    }
    Add(root, {{"type", "Weapon_selection"},
               {"id", selId},
               {"guns", pages},
               {"name_btns", names},
               {"name_red_color", kRed},
               {"name_black_color", "#1c2233"},
               {"total_weapons", art::kWeaponCount},
               {"not_enough_coinobj", noticeId},
               {"bought_notice", bannerId}});
    // The display is named by its path because it is a prefab of its own, built by WeaponStage,
    // and stands in the showroom instead of on the canvas. The offset moves it 3.4 units along x.
    Add(root, {{"type", "WeaponShowcase"}, {"stage_prefab", "prefabs/WeaponStage.json"}, {"stage_offset", json::array({-3.4, 0, 0})}});
    Child(root, IconButton("PrevButton", "arrow_left", At(0, 0, 300, 24, 88, 88), json::array({Call(selId, "Weapon_selection", "prev_weapon_btn_click")})));
    Child(root, IconButton("NextButton", "arrow_right", At(1, 0, -464, 24, 88, 88), json::array({Call(selId, "Weapon_selection", "next_weapon_btn_click")})));
    for (json &p : pageObjs) Child(root, p);
    // Runs from x 328 to 836, exactly up to the left edge of the weapon card, and sits above the
    // two arrows, whose tops are at 24 + 88 = 112.
    Child(root, Banner(id, bannerId, At(0, 0, 328, 120, 508, 64)));
    json getCoins = json::array({ShowCall(noticeId, false), Call(upNoticeCoins, "UpwardMessage", "Send")});
    json notice = NotEnoughCoins(noticeId, getCoins, json::array({ShowCall(noticeId, false)}));
    notice["children"].push_back(json{{"name", "Route"}, {"components", json::array({Upward(upNoticeCoins, "nec_open")})}});
    Child(root, notice);
    return Doc(root);
}

// --- the weapon display in the showroom ------------------------------------------------------------------------

json WeaponStage() {
    json root = Obj("WeaponStage");
    // Starts hidden, so the display does not appear in the showroom until something switches it
    // on.
    root["active"] = false;
    json plinth = Obj("Plinth");
    Add(plinth, Mesh("cylinder:0.9:0.3:#2b3650"));
    Child(root, plinth);
    json ring = Obj("Ring");
    Pose(ring, {0, 0.3f, 0});
    Add(ring, Mesh("cylinder:0.75:0.04:#ffa62b"));
    Child(root, ring);
    json table = Obj("Turntable");
    Pose(table, {0, 1.3f, 0});
    // At 35 degrees a second a full turn takes a little over ten seconds.
    Add(table, {{"type", "Turntable"}, {"degreesPerSecond", 35}});
    for (int n = 1; n <= art::kWeaponCount; ++n) {
        // Each weapon turns about its own middle, shown big enough to read from the menu's camera.
        const eng::Bounds b = art::BuildWeapon(n).ComputeBounds();
        const float length = b.max.z - b.min.z;
        // Scales the weapon to a length of 2.4 along z, but at most five times. A weapon 1.2 long
        // gets factor 2. One of 0.3 would need 8, so it is held at 5 and ends up 1.5 long. The
        // lower limit of 0.2 only keeps an empty mesh from dividing by zero, since the cap already
        // applies below 0.48.
        const float scale = std::min(5.0f, 2.4f / std::max(length, 0.2f));
        json w = Obj("Weapon_" + std::to_string(n));
        // All weapons share the same spot on the turntable, so they start hidden and only one
        // should be shown at a time.
        w["active"] = false;
        // The scale applies before the position, so the mesh's centre lands at centre * scale, and
        // the offset has to be scaled as well to cancel it. With the centre at z 0.3 and a scale
        // of 2 the offset is -0.6. An unscaled offset would make the weapon swing round the axis.
        Pose(w, -b.Center() * scale, {}, {scale, scale, scale});
        Add(w, Mesh("weapon:" + std::to_string(n), true, 0.9f));
        Child(table, w);
    }
    Child(root, table);
    return Doc(root);
}

// --- the item store -----------------------------------------------------------------------------------------

json StorePanel() {
    Ids id;
    const int rootId = id(), storeId = id(), coinsText = id(), cardId = id();
    json root = UiObj("StorePanel", Fill(), rootId);
    // Covers the whole screen and keeps its default raycastTarget, so clicks beside the card do
    // not reach the menu behind it.
    Add(root, {{"type", "Image"}, {"color", kShade}});
    json popup = Popup(At(0.5f, 0.5f, 0, 0, 1000, 620));
    json card = Card("Card", kAmber, Fill(), cardId);
    Child(card, Title("Heading", "ITEM STORE", TopLeft(52, 26, 420, 56), kGold));
    Child(card, CoinPill("Coins", At(1, 1, -112, -24, 236, 64), coinsText));
    Child(card, IconButton("Close", "close", At(1, 1, -24, -20, 72, 72), json::array({Call(storeId, "store_selection", "back_pressed")})));

    // One-based with a leading null, to match the tab number k + 1 sent by the tab's click. It
    // holds the ids of the tab images, which take selectedColor and normalColor.
    json tabs = json::array({nullptr});
    // The tile ids for each kind of item. Unlike the tabs, these lists have no leading null: the
    // first offer is at index 0.
    json medic = json::array(), power = json::array(), kick = json::array();
    for (int k = 0; k < 3; ++k) {
        const ItemKind &item = kItems[k];
        const int tabId = id(), face = id();
        // Three tabs 300 wide with gaps of 16 start at x 32, 348 and 664 and end at 964 on the
        // 1000 wide card. The offer tiles below use the same columns, so the two formulas must
        // change together.
        json tab = UiObj("Tab_" + std::to_string(k + 1), TopLeft(32 + 316.0f * float(k), 100, 300, 64), tabId);
        Add(tab, {{"type", "Image"}, {"id", face}, {"sprite", "builtin:round"}, {"color", kSecondary}});
        Add(tab, {{"type", "Button"}, {"targetGraphic", face}, {"highlightedColor", "#e8ecf5"}, {"pressedColor", "#9aa3b5"},
                  {"onClick", json::array({CallArg(storeId, "store_selection", "button_item_clicked", k + 1)})}});
        Add(tab, {{"type", "KestButton"}});
        Child(tab, Picture("Icon", item.icon, kWhite, At(0, 0.5f, 16, 0, 34, 34)));
        Child(tab, Label("Label", item.tab, Rect(0, 0, 1, 1, 0.5f, 0.5f, 20, 0, -60, 0), 24, kWhite, true));
        Child(card, tab);
        tabs.push_back(face);
        for (int o = 0; o < 3; ++o) {
            const ItemOffer &offer = item.offers[o];
            const int offerId = id(), buyId = id(), priceId = id();
            json tile = UiObj(std::string(item.name) + "_" + std::to_string(o + 1), TopLeft(32 + 316.0f * float(o), 184, 300, 300), offerId);
            Add(tile, {{"type", "Image"}, {"sprite", "builtin:round"}, {"color", kTile}, {"raycastTarget", false}});
            if (o != 0) tile["active"] = false;
            Child(tile, Picture("Icon", item.icon, item.colour, At(0.5f, 1, -50, -22, 84, 84)));
            Child(tile, Label("Quantity", "x" + std::to_string(offer.quantity), At(0.5f, 1, 56, -30, 110, 70), 48, kWhite, true));
            // Adds a plain S for bundles, so x1 reads "KICK" and x3 reads "KICKS". An item whose
            // plural is irregular would need a field of its own.
            Child(tile, Label("Name", offer.quantity == 1 ? item.name : std::string(item.name) + "S", At(0.5f, 1, 0, -116, 276, 34), 24, kWhite, true));
            Child(tile, Label("Effect", item.effect, At(0.5f, 1, 0, -152, 276, 54), 19, kMuted, false));
            // Passes the button itself, not its price label as the rider and weapon panels do,
            // because a purchase here needs a quantity as well as a price.
            json buy = PriceButton(id, "Buy", buyId, priceId, std::to_string(offer.price), At(0.5f, 0, 0, 18, 264, 72), kAmber,
                                   json::array({CallArg(storeId, "store_selection", item.buyOp, ObjectArg(buyId))}), "coin", 32);
            // Carries the offer's figures as numbers on the object that the click hands over. The
            // label shows the same offer.price, so the amount displayed and the amount stored
            // cannot drift apart.
            Add(buy, {{"type", "purchase_meta"}, {"price", offer.price}, {"number_of_items", offer.quantity}, {"text_label", priceId}});
            Child(tile, buy);
            Child(card, tile);
            (k == 0 ? medic : k == 1 ? power : kick).push_back(offerId);
        }
    }
    // What the player owns, and what the last purchase did.
    json owned = UiObj("Owned", TopLeft(32, 500, 620, 44));
    Child(owned, Label("Caption", "YOU HAVE", TopLeft(0, 0, 130, 44), 20, "#8ea0c2", true, "MiddleLeft"));
    for (int k = 0; k < 3; ++k) {
        const int textId = id();
        Child(owned, Picture("Icon_" + std::to_string(k + 1), kItems[k].icon, kItems[k].colour, TopLeft(136 + 150.0f * float(k), 4, 36, 36)));
        json count = Label(std::string("Count_") + kItems[k].counter, "0", TopLeft(178 + 150.0f * float(k), 0, 90, 44), 30, kWhite, true, "MiddleLeft", textId);
        // The "$type" selects which count this label shows, and it has to match a name that
        // show_values knows. The coin pill uses the same component without it.
        Add(count, {{"type", "show_values"}, {"$type", kItems[k].counter}, {"text", textId}});
        Child(owned, count);
    }
    Child(card, owned);
    // Nothing in this prefab refers to this line by id, so a behaviour that writes to it has to
    // find it by its name.
    Child(card, Label("Result", "", TopLeft(32, 552, 620, 40), 24, kGreen, true, "MiddleLeft"));
    Child(card, Button("GetCoins", "GET COINS", "coin", TopLeft(692, 524, 276, 72), kSecondary,
                       json::array({Call(storeId, "store_selection", "open_coin_packs")})));
    Child(popup, card);
    Child(root, popup);
    Add(root, {{"type", "store_selection"},
               {"id", storeId},
               {"Panels", tabs},
               {"medic_panels", medic},
               {"power_panels", power},
               {"Butt_Kick_Panels", kick},
               {"selectedColor", kAmber},
               {"normalColor", kSecondary}});
    Add(root, {{"type", "store"}});
    return Doc(root);
}

// --- the coin packs ------------------------------------------------------------------------------------------

json CoinPackPanel() {
    Ids id;
    const int rootId = id(), necId = id(), coinsText = id(), templId = id(), buyId = id();
    json root = UiObj("CoinPackPanel", Fill(), rootId);
    Add(root, {{"type", "Image"}, {"color", kShade}});
    json popup = Popup(At(0.5f, 0.5f, 0, 0, 1040, 580));
    json card = Card("Card", kGold, Fill());
    Child(card, Title("Heading", "GET COINS", TopLeft(52, 26, 420, 56), kGold));
    Child(card, CoinPill("Coins", At(1, 1, -112, -24, 236, 64), coinsText));
    Child(card, IconButton("Close", "close", At(1, 1, -24, -20, 72, 72), json::array({Call(necId, "nec_selection", "ok_pressed")})));
    Child(card, Label("Reason", "", TopLeft(32, 86, 976, 34), 24, "#ff8a8d", true, "MiddleLeft"));

    json packs = UiObj("Packs", TopLeft(32, 132, 976, 300));
    // The only pack row written to the prefab. It is a template: InAppDesigner gets its id
    // together with the layouts and the step, and the texts "PACK", "0" and "$0.00" are
    // placeholders.
    json row = UiObj("PackRow", TopLeft(0, 0, 226, 300), templId);
    Add(row, {{"type", "Image"}, {"sprite", "builtin:round"}, {"color", kTile}, {"raycastTarget", false}});
    Child(row, Label("Heading", "PACK", At(0.5f, 1, 0, -16, 206, 34), 24, kMuted, true));
    Child(row, Picture("CoinIcon", "coin", kGold, At(0.5f, 1, 0, -54, 80, 80)));
    Child(row, Label("Currency", "0", At(0.5f, 1, 0, -138, 206, 50), 42, kGold, true));
    Child(row, Label("CoinsCaption", "COINS", At(0.5f, 1, 0, -186, 206, 26), 18, "#8ea0c2", true));
    json buy = UiObj("BuyButton", At(0.5f, 0, 0, 16, 196, 64), buyId);
    const int face = id();
    Add(buy, {{"type", "Image"}, {"id", face}, {"sprite", "builtin:round"}, {"color", kGreen}});
    // The click targets the button's own object, where CoinPackPurchase sits. The row therefore
    // refers to nothing outside itself and can be repeated for each pack.
    Add(buy, {{"type", "Button"}, {"targetGraphic", face}, {"highlightedColor", "#eafff0"}, {"pressedColor", "#c8c8c8"},
              {"onClick", json::array({Call(buyId, "CoinPackPurchase", "buy")})}});
    Add(buy, {{"type", "KestButton"}});
    Add(buy, {{"type", "CoinPackPurchase"}});
    Child(buy, Label("Price", "$0.00", Fill(), 30, "#06240f", true));
    Child(row, buy);
    Child(packs, row);
    // One entry per pack, in table order. The keys are read by InAppDesigner under exactly these
    // names.
    json layouts = json::array();
    for (const CoinPack &p : kPacks)
        layouts.push_back({{"Heading", p.heading}, {"Price", p.price}, {"CurrencyToGain", p.coins}, {"ProductId", p.product}});
    // The step of 250 fits four rows of 226 exactly: 3 * 250 + 226 = 976, the width of "Packs". A
    // fifth pack would need a smaller step and narrower rows.
    Add(packs, {{"type", "InAppDesigner"}, {"Layouts", layouts}, {"Layout", templId}, {"step", V2(250, 0)}});
    Child(card, packs);
    Child(card, Label("Result", "", TopLeft(32, 448, 976, 40), 26, kWhite, true, "MiddleLeft"));
    Child(card, Caption("Note", "Packs are bought through the store; the coins are added as soon as it confirms.", TopLeft(32, 500, 976, 30), 0, "#8ea0c2"));
    Child(popup, card);
    Child(root, popup);
    Add(root, {{"type", "nec_selection"}, {"id", necId}});
    return Doc(root);
}

// --- the level's item bar -----------------------------------------------------------------------------------------

json ItemBar() {
    Ids id;
    const int rootId = id(), ctrlId = id(), msgId = id();
    // Fills the screen but has no image of its own, unlike the store's root, so the space between
    // the buttons does not take input from the ride.
    json root = UiObj("ItemBar", Fill(), rootId);
    // These two arrays run parallel to kItems: position k must mean the same item in all three.
    const char *names[3] = {"MedicButton", "PowerButton", "KickButton"};
    const char *ops[3] = {"use_medic_kit", "consume_power_strike", "use_Butt_Kick"};
    int countIds[3];
    // The buttons hang from the top right corner, their right edges at 440, 336 and 232 from the
    // screen's edge. At 88 wide and 104 apart they leave gaps of 16.
    for (int k = 0; k < 3; ++k) {
        const int b = id(), face = id();
        // Kept beyond the loop because the controller is added once at the end and needs all three
        // count labels.
        countIds[k] = id();
        // Between the respawn counter and the speaker: medic, power, kick.
        json button = UiObj(names[k], At(1, 1, -440 + 104.0f * float(k), -20, 88, 88), b);
        Add(button, {{"type", "Image"}, {"id", face}, {"sprite", "builtin:round"}, {"color", "#1e2940e6"}});
        Add(button, {{"type", "Button"}, {"targetGraphic", face}, {"highlightedColor", "#e8ecf5"}, {"pressedColor", "#9aa3b5"},
                     {"onClick", json::array({Call(ctrlId, "store_item_controller", ops[k])})}});
        Add(button, {{"type", "KestButton"}, {"canVibrate", false}});
        Child(button, Picture("Icon", kItems[k].icon, kItems[k].colour, At(0.5f, 0.5f, 0, 0, 50, 50)));
        // Pushed 10 beyond the top right corner of the button, so the count covers little of the
        // icon. Picture turns its raycastTarget off.
        json badge = Picture("CountBadge", "circle", kAmber, At(1, 1, 10, 10, 38, 38));
        Child(badge, Label("Count", "0", Fill(), 22, kInk, true, nullptr, countIds[k]));
        Child(button, badge);
        Child(root, button);
    }
    json message = Label("Message", "", At(0.5f, 0, 0, 176, 640, 48), 30, kWhite, true, nullptr, msgId);
    Child(root, message);
    Add(root, {{"type", "store_item_controller"},
               {"id", ctrlId},
               {"medic_count_text", countIds[0]},
               {"power_count_text", countIds[1]},
               {"kick_count_text", countIds[2]},
               {"message_text", msgId}});
    return Doc(root);
}

} // namespace contentgen
