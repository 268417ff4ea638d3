// Routes the OpenAL calls of the file that includes it to the table of AlLibrary.h (include it after
// AL's own headers, in .cpp files only).
#pragma once

#include "engine/audio/openal/AlLibrary.h"

// Each macro swaps a bare OpenAL name for the matching pointer in the table that Load() fills, so
// call sites read as ordinary AL code. Until Load() has succeeded those pointers can be null, and
// a call through one would crash. A function used without a macro here binds to libopenal at link
// time, so a new one needs an entry both here and in THROTTLE_AL_FUNCTIONS.
#define alBufferData (::eng::al::Api().alBufferData)
#define alDeleteBuffers (::eng::al::Api().alDeleteBuffers)
#define alDeleteSources (::eng::al::Api().alDeleteSources)
#define alDistanceModel (::eng::al::Api().alDistanceModel)
#define alGenBuffers (::eng::al::Api().alGenBuffers)
#define alGenSources (::eng::al::Api().alGenSources)
// alGetError() becomes (::eng::al::Api().alGetError)(); the preprocessor does not expand a macro
// again inside itself, so the member keeps its name.
#define alGetError (::eng::al::Api().alGetError)
#define alGetSourcef (::eng::al::Api().alGetSourcef)
#define alGetSourcei (::eng::al::Api().alGetSourcei)
#define alListenerf (::eng::al::Api().alListenerf)
#define alSource3f (::eng::al::Api().alSource3f)
#define alSourcePause (::eng::al::Api().alSourcePause)
#define alSourcePlay (::eng::al::Api().alSourcePlay)
#define alSourceQueueBuffers (::eng::al::Api().alSourceQueueBuffers)
#define alSourceRewind (::eng::al::Api().alSourceRewind)
#define alSourceStop (::eng::al::Api().alSourceStop)
#define alSourceUnqueueBuffers (::eng::al::Api().alSourceUnqueueBuffers)
#define alSourcef (::eng::al::Api().alSourcef)
#define alSourcei (::eng::al::Api().alSourcei)
#define alcCloseDevice (::eng::al::Api().alcCloseDevice)
#define alcCreateContext (::eng::al::Api().alcCreateContext)
#define alcDestroyContext (::eng::al::Api().alcDestroyContext)
// Extension functions such as alcDevicePauseSOFT are fetched through this at run time, so they
// have no entry here.
#define alcGetProcAddress (::eng::al::Api().alcGetProcAddress)
#define alcGetString (::eng::al::Api().alcGetString)
#define alcIsExtensionPresent (::eng::al::Api().alcIsExtensionPresent)
#define alcMakeContextCurrent (::eng::al::Api().alcMakeContextCurrent)
#define alcOpenDevice (::eng::al::Api().alcOpenDevice)
