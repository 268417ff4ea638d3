// RegisterCoreTypes: adds the object model's own component types (Component, Behaviour, Transform,
// Animator) to the TypeRegistry. Call it at start-up before any object is made; every other
// library's RegisterTypes function calls it first. Safe to call more than once.
#pragma once

namespace eng {
void RegisterCoreTypes();
} // namespace eng
