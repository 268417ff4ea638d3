// RegisterServicesTypes: adds the services' own component types (the desktop test store's sheet) and
// the UI types they are made of to the TypeRegistry. Call it at start-up; safe to call more than once.
#pragma once

namespace eng {
void RegisterServicesTypes();
} // namespace eng
