// RegisterGameDevTypes: adds the developer tools' behaviours (level screen, ride log,
// autopilot, ride records), and what they build on, to the TypeRegistry. RegisterGame() calls it;
// safe to call more than once.
#pragma once

void RegisterGameDevTypes();
