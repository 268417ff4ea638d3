// UpwardMessage: a button's way to reach the screen controller above it without a reference. Send()
// (bound to the button) delivers the by-name message `op` (with `arg` when `hasArg`) to the button's
// object and each of its ancestors: a panel made as a prefab calls the menu that holds it. Nothing
// happens when nobody above answers, apart from one warning.
#pragma once

#include "engine/core/Component.h"

#include <string>

class UpwardMessage : public eng::Behaviour {
    ENG_COMPONENT(UpwardMessage, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<UpwardMessage> &t);

    std::string op;
    bool hasArg = false;
    int arg = 0;

    void Send();
};
