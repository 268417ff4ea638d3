/*
 * Forwards a button press, with an optional integer, as a named message to the objects above.
 */
#include "game/front_end/UpwardMessage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

using namespace eng;

ENG_DEFINE_COMPONENT(UpwardMessage)
void UpwardMessage::Reflect(TypeBuilder<UpwardMessage> &t) {
    t.Field("op", &UpwardMessage::op).Field("hasArg", &UpwardMessage::hasArg).Field("arg", &UpwardMessage::arg).Op("Send", &UpwardMessage::Send);
}

void UpwardMessage::Send() {
    if (op.empty()) return;
    // Sending starts at the parent, so this object is skipped and a root object sends nothing.
    Transform *parent = transform()->parent();
    if (!parent) return;
    parent->gameObject()->SendMessageUpwards(op, hasArg ? Value(arg) : Value(), true);
}
