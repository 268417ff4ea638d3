/*
 * Gives each test a clean start and a readable trace of who heard what. The fixture's constructor
 * swaps in the recording device, then clears settings, log and game statics before a scene is
 * loaded. Recorders subscribe to the hub events named in listenTo when enabled, and their handlers
 * turn each sender into text through Describe and append it to the one shared log. LoadUi and
 * UiButton build the scene JSON the tests load.
 */
#include "FrameworkFixture.h"

#include "game/framework/GameStatics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/services/Settings.h"

#include <fmt/format.h>

namespace fwtest {

std::vector<std::string> &Heard() {
    static std::vector<std::string> sHeard;
    return sHeard;
}

ENG_DEFINE_COMPONENT(Recorder)

void Recorder::Reflect(eng::TypeBuilder<Recorder> &t) {
    t.Field("label", &Recorder::label).Field("listenTo", &Recorder::listenTo).Op("Note", &Recorder::Note).Op("Ping", &Recorder::Ping);
}

// Matching is by exact name: a name that fits no event is ignored, and one listed twice subscribes
// twice.
void Recorder::OnEnable() {
    Kest::OnEnable();
    for (KestEvent *e : KestEvents::All())
        for (const std::string &n : listenTo)
            if (n == e->name()) e->Subscribe<&Recorder::OnHubEvent>(this);
}

// Uses the list as it is now, so listenTo must not change while the component is enabled, or old
// subscriptions stay behind.
void Recorder::OnDisable() {
    Kest::OnDisable();
    for (KestEvent *e : KestEvents::All())
        for (const std::string &n : listenTo)
            if (n == e->name()) e->Unsubscribe<&Recorder::OnHubEvent>(this);
}

std::string Describe(const Sender &inSender) {
    switch (inSender.kind()) {
    case Sender::Kind::None: return "-";
    case Sender::Kind::Text: return std::string(inSender.Text());
    case Sender::Kind::Int: return fmt::format("#{}", inSender.AsInt());
    case Sender::Kind::Object:
        if (auto *c = inSender.As<eng::Component>()) return "@" + c->name();
        return "@?";
    }
    return "?";
}

// Logs before running the hook, so the entry stands even when the hook disables or destroys this
// object.
void Recorder::OnButtonClick(const Sender &sender, const KestEventArgs &) {
    Heard().push_back(label + ":button " + Describe(sender));
    if (hook) hook(*this, sender);
}

void Recorder::OnHubEvent(const Sender &sender, const KestEventArgs &) {
    Heard().push_back(label + ":event " + Describe(sender));
    if (hook) hook(*this, sender);
}

void Recorder::Note(std::string inWhat) { Heard().push_back(label + ":" + inWhat); }
void Recorder::Ping() { Heard().push_back(label + ":ping"); }

FrameworkFixture::FrameworkFixture() {
    eng::TypeRegistry::Add<Recorder>();
    mPreviousDevice = eng::DeviceServices::SetCurrent(&device);
    eng::Settings::Reset();
    Heard().clear();
    GameStatics::ResetAll();
    eng::Time::SetTimeScale(1.0f);
}

// The device member dies right after this body, so the previous one has to be put back here.
FrameworkFixture::~FrameworkFixture() {
    eng::DeviceServices::SetCurrent(mPreviousDevice);
    eng::Settings::Reset();
}

KestEvent &FrameworkFixture::Event(std::string_view inName) {
    for (KestEvent *e : KestEvents::All())
        if (inName == e->name()) return *e;
    ADD_FAILURE() << "no hub event " << inName;
    // A reference must be returned even after the failure is recorded, so the first event stands
    // in.
    return *KestEvents::All()[0];
}

void FrameworkFixture::LoadUi(const std::string &inChildren, const std::string &inRootsAfterCanvas) {
    std::string doc = R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [)" +
                      inChildren + "]}" + (inRootsAfterCanvas.empty() ? "" : ", " + inRootsAfterCanvas) + "]}";
    LoadSceneJson(doc);
}

// Cells are larger than the 100 x 50 buttons, leaving gaps of 20 and 10. Slot 11 is the second
// cell of the second row, at x = 190, y = 100.
std::string UiButton(const std::string &inName, int inSlot, const std::string &inExtraComponents, const std::string &inIdPart) {
    // Slots are laid out on a grid of 120 x 60 cells from the bottom left.
    int x = 70 + (inSlot % 10) * 120, y = 40 + (inSlot / 10) * 60;
    // Doubled braces are fmt's escape for the literal braces of the JSON.
    return fmt::format(R"({{{} "name": "{}", "components": [{{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
        "anchoredPosition": [{}, {}], "sizeDelta": [100, 50]}}, {{"type": "Image"}}{}{}]}})",
                       inIdPart.empty() ? "" : inIdPart + ",", inName, x, y, inExtraComponents.empty() ? "" : ", ",
                       inExtraComponents);
}

} // namespace fwtest
