// RegisterGameAudioTypes: adds SoundController, and what it builds on (the framework's and the
// engine's types), to the TypeRegistry. RegisterGame() calls it; safe to call more than once.
#pragma once

void RegisterGameAudioTypes();
