// store: a store-panel component that only keeps the coin balance key present ("total_coins" written
// with 0 when missing).
#pragma once

#include "engine/core/Component.h"

class store : public eng::Behaviour {
    ENG_COMPONENT(store, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<store> &) {}
    void Awake() override;
};
