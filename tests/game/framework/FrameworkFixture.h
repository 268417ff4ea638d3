// The framework tests' fixture: the headless game (GameFixture) with recording device services,
// the publisher settings of the content folder, and every static of the game that lives across scenes
// back at its start value (GameStatics::ResetAll), so each test starts like a fresh run.
//
// Also: Recorder, a Kest that logs the button names it hears and the hub events it subscribed to,
// with an optional hook that runs inside the handler (to disable or destroy things mid-raise).
#pragma once

#include "GameFixture.h"

#include "game/framework/Kest.h"
#include "game/framework/KestEvents.h"

#include "engine/services/RecordingDeviceServices.h"

#include <functional>
#include <string>
#include <vector>

namespace fwtest {

/// Every Recorder appends "label:what" here.
std::vector<std::string> &Heard();

class Recorder : public Kest {
    ENG_COMPONENT(Recorder, Kest)
public:
    static void Reflect(eng::TypeBuilder<Recorder> &t);

    std::string label = "r";
    /// Names of KestEvents (see KestEvents::All) to listen to while enabled, besides buttons.
    std::vector<std::string> listenTo;
    std::function<void(Recorder &, const Sender &)> hook;

    void OnEnable() override;
    void OnDisable() override;
    void OnButtonClick(const Sender &sender, const KestEventArgs &args) override;
    void OnHubEvent(const Sender &sender, const KestEventArgs &args);
    /// By-name operation for bound callbacks and messages.
    void Note(std::string inWhat);
    void Ping();
};

/// The text a sender shows in the log: its text, "#n" for an integer, "@name" for an object.
std::string Describe(const Sender &inSender);

class FrameworkFixture : public eng::test::GameFixture {
protected:
    FrameworkFixture();
    ~FrameworkFixture() override;

    eng::RecordingDeviceServices device;

    /// A UI scene: a canvas with the given children (JSON object texts), loaded now.
    void LoadUi(const std::string &inChildren, const std::string &inRootsAfterCanvas = {});
    /// A KestEvent by name (fails the test when there is none).
    static KestEvent &Event(std::string_view inName);

private:
    eng::DeviceServices *mPreviousDevice = nullptr;
};

/// A UI object (rectangle + image) as scene JSON, at a distinct spot so hits never overlap.
std::string UiButton(const std::string &inName, int inSlot, const std::string &inExtraComponents = {},
                     const std::string &inIdPart = {});

} // namespace fwtest
