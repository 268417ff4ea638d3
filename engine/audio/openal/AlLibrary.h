// OpenAL Soft, loaded when the first real sound device opens, not when the process starts.
//
// libopenal pulls in PulseAudio, ALSA and sndio; a headless ride (the null device) never needs any of
// them, so the entry points the OpenAL device calls are resolved through dlopen on first use, as GL's
// are. OpenAlAudioDevice.cpp includes AL's headers, then AlCalls.h, which routes its al/alc calls to
// this table, and calls Load() before anything else.
//
// Failure: Load returns null with the reason (the library is missing); CreateAudioDevice then falls
// back to the null device, as it does when no output opens. Threading: main thread.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <string>

namespace eng::al {

#define THROTTLE_AL_FUNCTIONS(X) \
    X(alBufferData) X(alDeleteBuffers) X(alDeleteSources) X(alDistanceModel) X(alGenBuffers) X(alGenSources) \
    X(alGetError) X(alGetSourcef) X(alGetSourcei) X(alListenerf) X(alSource3f) X(alSourcePause) X(alSourcePlay) \
    X(alSourceQueueBuffers) X(alSourceRewind) X(alSourceStop) X(alSourceUnqueueBuffers) X(alSourcef) X(alSourcei) \
    X(alcCloseDevice) X(alcCreateContext) X(alcDestroyContext) X(alcGetProcAddress) X(alcGetString) \
    X(alcIsExtensionPresent) X(alcMakeContextCurrent) X(alcOpenDevice)

struct Library {
#define THROTTLE_AL_DECLARE(name) decltype(&::name) name = nullptr;
    THROTTLE_AL_FUNCTIONS(THROTTLE_AL_DECLARE)
#undef THROTTLE_AL_DECLARE
};

/// OpenAL, loaded on the first call; null with outError when it cannot be.
const Library *Load(std::string *outError = nullptr);
/// The loaded table (Load must have succeeded).
const Library &Api();

} // namespace eng::al
