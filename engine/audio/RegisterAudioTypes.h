// RegisterAudioTypes: adds AudioSource and the core types to the TypeRegistry. Call it at start-up;
// safe to call more than once.
#pragma once

namespace eng {
void RegisterAudioTypes();
} // namespace eng
