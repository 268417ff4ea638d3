// Writes a clip as a WAV file (RIFF, 16-bit PCM, mono) so a person or sox can listen to it.
//
// For debugging and tools only: the game never reads audio files. Returns false, with one error logged,
// when the file cannot be written (missing folder, no permission, disk full); a partly written file is
// removed rather than left looking like a good one.
#pragma once

#include "engine/audio/AudioClip.h"

#include <filesystem>

namespace eng {

bool WriteWav(const std::filesystem::path &inPath, const AudioClip &inClip);

} // namespace eng
