// RegisterEngineTypes: adds every engine component type (core, physics, UI, audio, rendering) to the
// TypeRegistry, one explicit call for programs that link the whole engine. Call it at start-up;
// safe to call more than once.
#pragma once

namespace eng {
void RegisterEngineTypes();
} // namespace eng
