// Handle to a voice of an AudioDevice: one playing "source" of the game (a clip with its own volume,
// pitch, loop and mute, plus any one-shots layered on it).
//
// A Handle (engine/core/Handle.h): a slot of the device's pool plus the generation the slot had when
// the voice was created. Destroying the voice moves the generation on, so an old handle goes stale:
// every device call given a null or stale handle does nothing and getters return defaults
// (AudioDevice::IsValid tells a live one). A default handle is null. Handles are only meaningful for
// the device that issued them.
#pragma once

#include "engine/core/Handle.h"

namespace eng {

using VoiceId = Handle<struct VoiceTag>;

} // namespace eng
