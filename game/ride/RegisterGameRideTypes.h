// RegisterGameRideTypes: adds the ride's behaviours (the bike, its input, the level controller, the
// level template's world marker, the cameras, the rider's pose and rag doll, track segments, the
// tutorial), and what they build on, to the TypeRegistry. RegisterGame() calls it; safe to call more
// than once.
#pragma once

void RegisterGameRideTypes();
