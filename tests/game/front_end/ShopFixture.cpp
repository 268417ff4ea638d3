#include "ShopFixture.h"

#include "game/framework/SaveKeys.h"
#include "game/front_end/Weapon_selection.h"
#include "game/front_end/character_selection.h"
#include "game/front_end/popup_scaling.h"
#include "game/front_end/store_selection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace eng;

namespace {

/// What the menu controller does for the shop's panels (its panel switching), by the same names.
class MenuStandIn : public Behaviour {
    ENG_COMPONENT(MenuStandIn, Behaviour)
public:
    // The strings are the contract: field names must match the keys the scene JSON gives this
    // component, and op names are what callers use to reach the methods by name.
    static void Reflect(TypeBuilder<MenuStandIn> &t) {
        t.Field("character_selection", &MenuStandIn::character_selection)
            .Field("Weapon_Selection", &MenuStandIn::Weapon_Selection)
            .Field("store_panel", &MenuStandIn::store_panel)
            .Field("nec_panel", &MenuStandIn::nec_panel)
            .Field("main_menu_panel", &MenuStandIn::main_menu_panel)
            .Op("nec_open", &MenuStandIn::nec_open)
            .Op("open_weapon_selection", &MenuStandIn::open_weapon_selection)
            .Op("open_store", &MenuStandIn::open_store)
            .Op("back_pressed_character", &MenuStandIn::back_pressed_character);
    }
    Ref<GameObject> character_selection, Weapon_Selection, store_panel, nec_panel, main_menu_panel;
    // Goes up once in each panel-switching op, before the op does its work, so a request counts
    // even when the panel was already open.
    int calls = 0;
    // Looks at the object's own active flag, not its parents', and an unset reference counts as
    // not shown.
    static bool Shown(const Ref<GameObject> &r) { return r && r.Get()->activeSelf(); }
    // The rider panel stays active under the coin panel and is only sent a message. When it is
    // hidden, nothing is sent.
    void nec_open() {
        ++calls;
        if (!Shown(nec_panel)) nec_panel.Get()->SetActive(true);
        if (Shown(character_selection)) character_selection.Get()->SendMessage("Disable_EveryThing");
    }
    void open_weapon_selection() {
        ++calls;
        Weapon_Selection.Get()->SetActive(true);
    }
    void open_store() {
        ++calls;
        if (!Shown(store_panel)) store_panel.Get()->SetActive(true);
    }
    void back_pressed_character() {
        ++calls;
        character_selection.Get()->SetActive(false);
        main_menu_panel.Get()->SetActive(true);
    }
};
ENG_DEFINE_COMPONENT(MenuStandIn)

} // namespace

namespace shoptest {

// Must run before the scene is loaded, because the JSON names this component by its type.
void RegisterStandIn() { TypeRegistry::Add<MenuStandIn>(); }

std::string MenuSceneJson() {
    return R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 1.6, -7.5], "rotation": [5.3, 0, 0]},
   "components": [{"type": "Camera", "fieldOfView": 40}]},
  {"name": "Showroom", "children": [
    {"id": 51, "name": "CentrePoint"},
    {"id": 52, "name": "EntryPoint", "transform": {"position": [-9, 0, 0]}}]},
  {"name": "MenuCanvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
     {"type": "MenuStandIn", "character_selection": 61, "Weapon_Selection": 62, "store_panel": 63, "nec_panel": 64,
      "main_menu_panel": 60}],
   "children": [
    {"id": 60, "name": "MainMenuPanel", "active": false, "components": [{"type": "RectTransform"}]},
    {"prefab": "prefabs/ui/CharacterSelection.json", "id": 61, "name": "CharacterSelection", "active": false,
     "set": {"character_selection": {"CenterPoint": 51, "RightPoint": 52, "LevelSelectionPanel": 65}}},
    {"prefab": "prefabs/ui/WeaponSelection.json", "id": 62, "name": "Weapon_Selection", "active": false,
     "set": {"Weapon_selection": {"character_selection_panel": 61}}},
    {"id": 65, "name": "LevelSelection", "active": false, "components": [{"type": "RectTransform"}]},
    {"prefab": "prefabs/ui/StorePanel.json", "id": 63, "name": "StorePanel", "active": false,
     "set": {"store_selection": {"nec_panel": 64}}},
    {"prefab": "prefabs/ui/CoinPackPanel.json", "id": 64, "name": "CoinPackPanel", "active": false,
     "set": {"nec_selection": {"main_menu_panel": 60, "weapon_selection_panel": 62, "Character_Selection_Panel": 61}}}]}
]})";
}

// Only the first step is searched for through the whole tree; each later step must be a direct
// child of the one before. For "StorePanel/Buy", an active StorePanel is found at any depth, then
// Buy among its own children.
GameObject *FindPath(std::string_view inPath) {
    std::vector<std::string_view> steps;
    // The bound is <= so that the last piece is kept and an empty path still yields one empty
    // step, which keeps steps[0] valid below. "a/b" gives "a" at 0 and "b" at 2, then start
    // becomes 4 and the loop ends.
    for (size_t start = 0; start <= inPath.size();) {
        size_t end = inPath.find('/', start);
        if (end == std::string_view::npos) end = inPath.size();
        steps.push_back(inPath.substr(start, end - start));
        start = end + 1;
    }
    // The first step: any active object of that name (depth first over the roots).
    std::vector<GameObject *> roots;
    World::Get().GetRootObjects(-2, roots);
    // Roots and children go on the stack in reverse, so they come off in scene order and the first
    // match in that order wins.
    std::vector<GameObject *> stack(roots.rbegin(), roots.rend());
    GameObject *at = nullptr;
    while (!stack.empty() && !at) {
        GameObject *g = stack.back();
        stack.pop_back();
        // Skipping an inactive object also skips its whole subtree, since its children are never
        // pushed.
        if (!g->activeInHierarchy()) continue;
        if (g->name() == steps[0]) at = g;
        auto &kids = g->transform()->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (size_t i = 1; at && i < steps.size(); ++i) {
        GameObject *next = nullptr;
        // Takes the first child of that name whether active or not, without trying a later
        // namesake.
        for (Transform *c : at->transform()->children())
            if (c->gameObject()->name() == steps[i]) {
                next = c->gameObject();
                break;
            }
        at = next;
    }
    // The later steps did not check for activity, so this rejects a target that is hidden itself
    // or through a parent.
    return at && at->activeInHierarchy() ? at : nullptr;
}

// Gives the centre of the object's scaled rectangle in screen coordinates, or a zero point when
// there is no object, RectTransform or canvas.
Vec2 ScreenPoint(GameObject *inObject) {
    auto *rt = inObject ? inObject->GetComponent<RectTransform>() : nullptr;
    Canvas *c = rt ? rt->canvas() : nullptr;
    return c ? c->CanvasToScreen(rt->ScaledRect().center()) : Vec2{};
}

} // namespace shoptest

void ShopFixture::SetUp() {
    shoptest::RegisterStandIn();
}

void ShopFixture::OpenMenu() {
    LoadSceneJson(shoptest::MenuSceneJson(), "ShopMenu");
    Step(1);
}

void ShopFixture::Show(std::string_view inPanel) {
    GameObject *g = ObjAny(inPanel);
    ASSERT_NE(g, nullptr) << inPanel;
    g->SetActive(true);
    Step(1);
    // As a player does, press once the panel has grown into view (a growing button moves under the finger).
    std::vector<popup_scaling *> pops;
    g->GetComponentsInChildren<popup_scaling>(pops);
    // Ends as soon as no popup's incrementStep is below 1, and gives up after 200 frames without
    // failing the test.
    for (int i = 0; i < 200; ++i) {
        bool growing = false;
        for (popup_scaling *p : pops) growing |= p->incrementStep < 1.0f;
        if (!growing) break;
        Step(1);
    }
}

// Press and release each get a frame of their own, at a point worked out once before the press.
void ShopFixture::TapPath(std::string_view inPath) {
    GameObject *g = shoptest::FindPath(inPath);
    ASSERT_NE(g, nullptr) << "nothing shown at " << inPath;
    const Vec2 p = shoptest::ScreenPoint(g);
    PointerDown(p);
    Step(1);
    PointerUp(p);
    Step(1);
}

bool ShopFixture::Shown(std::string_view inPath) { return shoptest::FindPath(inPath) != nullptr; }

std::string ShopFixture::Text(std::string_view inPath) {
    GameObject *g = shoptest::FindPath(inPath);
    // The eng:: is needed because inside this class plain Text means the method.
    auto *t = g ? g->GetComponent<eng::Text>() : nullptr;
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded and
    // an empty string returned.
    EXPECT_NE(t, nullptr) << "no text shown at " << inPath;
    return t ? t->text : std::string();
}

// These three lookups need OpenMenu to have run, since its scene supplies the panels.
character_selection *ShopFixture::riders() { return ObjAny("CharacterSelection")->GetComponent<character_selection>(); }
Weapon_selection *ShopFixture::weapons() { return ObjAny("Weapon_Selection")->GetComponent<Weapon_selection>(); }
store_selection *ShopFixture::itemStore() { return ObjAny("StorePanel")->GetComponent<store_selection>(); }
int ShopFixture::Coins() { return Prefs::GetInt(Keys::total_coins); }
// Writes the saved balance only and steps no frame.
void ShopFixture::SetCoins(int inCoins) { Prefs::SetInt(Keys::total_coins, inCoins); }
