#include "engine/audio/openal/OpenAlAudioDevice.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <dlfcn.h>

#include "engine/audio/openal/AlCalls.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace eng {
namespace {

// OpenAL's context is process-wide state; two devices would fight over it.
bool sDeviceOpen = false;

ALint SourceState(ALuint inSource) {
    ALint state = AL_STOPPED;
    alGetSourcei(inSource, AL_SOURCE_STATE, &state);
    return state;
}

void MakeFlat(ALuint inSource) {
    alSourcei(inSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(inSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(inSource, AL_ROLLOFF_FACTOR, 0.0f);
}

} // namespace

struct OpenAlAudioDevice::State {
    struct PoolSource {
        ALuint source = 0;
        bool inUse = false;
        uint32_t slot = 0;
        AudioClipPtr clip;
        float volumeScale = 1.0f;
        uint64_t order = 0;
    };
    struct Buffer {
        const AudioClip *key = nullptr;
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };
    /// A voice's main clip read in pieces (see the header).
    struct Stream {
        std::array<ALuint, OpenAlAudioDevice::kStreamBuffers> buffers{};
        struct Queued {
            ALuint buffer;
            size_t start;  ///< clip frame of the buffer's first sample
            size_t frames;
        };
        std::array<Queued, OpenAlAudioDevice::kStreamBuffers> queue{};
        int queued = 0;
        size_t next = 0;     ///< clip frame the next buffer starts at
        bool active = false; ///< playing or paused, with something left to play
    };

    ALCdevice *device = nullptr;
    ALCcontext *context = nullptr;
    std::string name;
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;

    std::vector<ALuint> voiceSources; // by voice slot; 0 when the slot is free
    std::vector<Stream> streams;      // by voice slot; buffers made on the first streamed clip
    std::vector<int16_t> streamPiece = std::vector<int16_t>(OpenAlAudioDevice::kStreamFrames);
    std::array<PoolSource, kMaxOneShots> pool;
    // A level plays a few dozen clips: a kept list, searched in order, takes a new clip's buffer
    // without a heap allocation in the frame that first plays it.
    std::vector<Buffer> buffers = [] {
        std::vector<Buffer> b;
        b.reserve(64);
        return b;
    }();
    struct PausedSource {
        ALuint source;
        uint32_t slot;
    };
    std::vector<PausedSource> pausedByPauseAll; // only without ALC_SOFT_pause_device
    uint64_t oneShotCounter = 0;
    bool uploadFailed = false;

    ~State() {
        for (PoolSource &p : pool) {
            if (p.source) {
                alSourceStop(p.source);
                alDeleteSources(1, &p.source);
            }
        }
        for (ALuint &s : voiceSources) {
            if (s) {
                alSourceStop(s);
                alDeleteSources(1, &s);
            }
        }
        for (Stream &st : streams)
            if (st.buffers[0]) alDeleteBuffers(ALsizei(st.buffers.size()), st.buffers.data());
        for (Buffer &b : buffers) alDeleteBuffers(1, &b.buffer);
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // Buffer for a clip, uploading it on first use. 0 plays as silence.
    ALuint BufferFor(const AudioClipPtr &inClip) {
        for (const Buffer &b : buffers)
            if (b.key == inClip.get() && b.clip.lock() == inClip) return b.buffer;
        // A dead clip's buffer is attached to no source: every source that plays a clip holds it alive.
        for (size_t i = 0; i < buffers.size();) {
            if (buffers[i].clip.expired()) {
                alDeleteBuffers(1, &buffers[i].buffer);
                buffers[i] = std::move(buffers.back());
                buffers.pop_back();
            } else {
                ++i;
            }
        }
        if (inClip->FrameCount() == 0) return 0;
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        if (alGetError() == AL_NO_ERROR) {
            alBufferData(buffer, AL_FORMAT_MONO16, inClip->Samples().data(),
                         ALsizei(inClip->Samples().size_bytes()), inClip->SampleRate());
            if (alGetError() == AL_NO_ERROR) {
                buffers.push_back(Buffer{inClip.get(), inClip, buffer});
                return buffer;
            }
            alDeleteBuffers(1, &buffer);
        }
        if (!uploadFailed) Log::Error("Audio: clip '{}' could not be uploaded; it plays as silence", inClip->Name());
        uploadFailed = true;
        return 0;
    }

    void Release(PoolSource &ioSource) {
        alSourceStop(ioSource.source);
        alSourcei(ioSource.source, AL_BUFFER, 0);
        ioSource.clip.reset();
        ioSource.inUse = false;
    }

    bool Held(const PoolSource &inSource) const {
        if (!inSource.inUse) return false;
        const ALint state = SourceState(inSource.source);
        return state == AL_PLAYING || state == AL_PAUSED || state == AL_INITIAL;
    }

    // ---- streams

    Stream &StreamOf(uint32_t inSlot) {
        if (streams.size() <= inSlot) streams.resize(inSlot + 1);
        return streams[inSlot];
    }

    /// Stops the source and takes every buffer back.
    void ClearStream(ALuint inSource, Stream &ioStream) {
        alSourceStop(inSource);
        alSourcei(inSource, AL_BUFFER, 0);
        ioStream.queued = 0;
        ioStream.active = false;
    }

    /// Queues pieces until every buffer is queued or the clip (not looping) has run out.
    void FillStream(ALuint inSource, Stream &ioStream, const AudioClip &inClip, bool inLoop) {
        const size_t length = size_t(inClip.FrameCount());
        if (length == 0) return;
        while (ioStream.queued < int(ioStream.buffers.size())) {
            if (ioStream.next >= length) {
                if (!inLoop) return;
                ioStream.next = 0;
            }
            // A loop's end and start share a buffer, so the seam is as smooth as the clip.
            size_t filled = 0;
            const size_t start = ioStream.next;
            while (filled < streamPiece.size() && (ioStream.next < length || inLoop)) {
                if (ioStream.next >= length) ioStream.next = 0;
                std::span<int16_t> rest(streamPiece.data() + filled, streamPiece.size() - filled);
                size_t n = inClip.ReadFrames(ioStream.next, rest);
                if (n == 0) { // unreadable: silence rather than a stuck stream
                    n = std::min(rest.size(), length - ioStream.next);
                    std::fill_n(rest.begin(), n, int16_t(0));
                }
                filled += n;
                ioStream.next += n;
            }
            // The buffer not queued now: the one after the last queued, round the ring.
            int used = 0;
            for (ALuint b : ioStream.buffers) {
                bool inQueue = false;
                for (int q = 0; q < ioStream.queued; ++q) inQueue |= ioStream.queue[size_t(q)].buffer == b;
                if (!inQueue) break;
                ++used;
            }
            const ALuint buffer = ioStream.buffers[size_t(used)];
            alBufferData(buffer, AL_FORMAT_MONO16, streamPiece.data(), ALsizei(filled * 2), inClip.SampleRate());
            alSourceQueueBuffers(inSource, 1, &buffer);
            ioStream.queue[size_t(ioStream.queued++)] = {buffer, start, filled};
        }
    }

    /// Takes back the buffers the mixer has played.
    void UnqueuePlayed(ALuint inSource, Stream &ioStream) {
        ALint done = 0;
        alGetSourcei(inSource, AL_BUFFERS_PROCESSED, &done);
        for (; done > 0 && ioStream.queued > 0; --done) {
            ALuint b = 0;
            alSourceUnqueueBuffers(inSource, 1, &b);
            for (int q = 1; q < ioStream.queued; ++q) ioStream.queue[size_t(q - 1)] = ioStream.queue[size_t(q)];
            --ioStream.queued;
        }
    }

    /// Starts the stream at a clip frame; the source plays unless inPaused.
    void StartStream(ALuint inSource, Stream &ioStream, const AudioClip &inClip, bool inLoop, size_t inFrame,
                     bool inPaused) {
        if (!ioStream.buffers[0]) alGenBuffers(ALsizei(ioStream.buffers.size()), ioStream.buffers.data());
        ClearStream(inSource, ioStream);
        alSourcei(inSource, AL_LOOPING, AL_FALSE);
        ioStream.next = inFrame;
        FillStream(inSource, ioStream, inClip, inLoop);
        ioStream.active = ioStream.queued > 0;
        if (!ioStream.active) return;
        alSourcePlay(inSource);
        if (inPaused) alSourcePause(inSource);
    }
};

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<State> inState) : mAl(std::move(inState)) {}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    mAl.reset();
    sDeviceOpen = false;
}

namespace {

// The sound libraries print their own errors to the terminal while the device is being looked for:
// on a machine without a sound card ALSA writes nine lines and OpenAL Soft one before the game's own
// one-line warning. Their words go to the game's debug log instead. OpenAL Soft reads its log level
// from the environment (a person who sets it gets what he asked for); ALSA takes an error handler,
// set through the library OpenAL Soft itself loads at run time (there is no link to ALSA, and on a
// machine without it there is nothing to quieten).
void AlsaToDebugLog(const char *inFile, int inLine, const char *inFunction, int inErr, const char *inFormat, ...) {
    char text[512];
    va_list args;
    va_start(args, inFormat);
    std::vsnprintf(text, sizeof text, inFormat, args);
    va_end(args);
    Log::Debug("ALSA {}:{} ({}): {}{}", inFile ? inFile : "?", inLine, inFunction ? inFunction : "?", text,
               inErr ? std::string(" (error ") + std::to_string(inErr) + ")" : std::string());
}

void QuietenSoundLibraries() {
    static bool sDone = false;
    if (sDone) return;
    sDone = true;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    using Handler = void (*)(const char *, int, const char *, int, const char *, ...);
    using SetHandler = int (*)(Handler);
    // Kept open for the run: the handler must stay in place for as long as OpenAL may use ALSA.
    if (void *alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL))
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&AlsaToDebugLog);
}

} // namespace

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::Open(std::string &outWhy, bool *outRefusedNullOutput) {
    if (outRefusedNullOutput) *outRefusedNullOutput = false;
    if (sDeviceOpen) {
        outWhy = "an OpenAL device is already open";
        return nullptr;
    }
    QuietenSoundLibraries();
    // OpenAL is loaded with the first real device, so runs on the null device never map it.
    if (!al::Load(&outWhy)) return nullptr;
    auto st = std::make_unique<State>();
    st->device = alcOpenDevice(nullptr);
    if (!st->device) {
        outWhy = "no OpenAL output device could be opened";
        return nullptr;
    }
    // The device's plain specifier is "OpenAL Soft" for every default device; the extended one names
    // the output actually opened (an ALSA or PulseAudio sink, the wave writer, the null driver).
    const bool fullNames = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT");
    if (const ALCchar *n = alcGetString(st->device, fullNames ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER))
        st->name = n;
    if (outRefusedNullOutput && st->name == kNullOutputName) {
        // A context here would cost OpenAL Soft's 256 voices (8 MB whatever is asked), a mixing
        // thread and every clip made and uploaded, all for silence.
        outWhy = "OpenAL's output is its null driver ('No Output'), which nobody hears";
        *outRefusedNullOutput = true;
        return nullptr;
    }
    // No effect sends: nothing here uses EFX, and OpenAL Soft sizes every one of its (at least 256)
    // voices for the sends a context may use: 0.8 MB less than its default of 2.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
    st->context = alcCreateContext(st->device, attributes);
    if (!st->context || !alcMakeContextCurrent(st->context)) {
        outWhy = "the OpenAL device gave no context";
        return nullptr;
    }
    alGetError();
    for (State::PoolSource &p : st->pool) {
        alGenSources(1, &p.source);
        if (alGetError() != AL_NO_ERROR) {
            p.source = 0;
            outWhy = "the OpenAL device has too few sources";
            return nullptr;
        }
        MakeFlat(p.source);
    }
    alDistanceModel(AL_NONE);
    if (alcIsExtensionPresent(st->device, "ALC_SOFT_pause_device")) {
        st->pauseDevice = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(st->device, "alcDevicePauseSOFT"));
        st->resumeDevice =
            reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(st->device, "alcDeviceResumeSOFT"));
        if (!st->pauseDevice || !st->resumeDevice) st->pauseDevice = nullptr, st->resumeDevice = nullptr;
    }
    if (!st->pauseDevice) st->pausedByPauseAll.reserve(size_t(kMaxVoices + kMaxOneShots));
    Log::Info("Audio: OpenAL device '{}'", st->name);
    sDeviceOpen = true;
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(st)));
}

const std::string &OpenAlAudioDevice::DeviceName() const { return mAl->name; }

int OpenAlAudioDevice::BufferCount() const { return int(mAl->buffers.size()); }

int OpenAlAudioDevice::BusyOneShotSources() const {
    int n = 0;
    for (const State::PoolSource &p : mAl->pool)
        if (p.inUse) ++n;
    return n;
}

bool OpenAlAudioDevice::DoCreateVoice(uint32_t inSlot) {
    if (mAl->voiceSources.size() <= inSlot) mAl->voiceSources.resize(inSlot + 1, 0);
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return false;
    MakeFlat(source);
    mAl->voiceSources[inSlot] = source;
    return true;
}

void OpenAlAudioDevice::DoDestroyVoice(uint32_t inSlot) {
    DoStopOneShots(inSlot);
    ALuint &source = mAl->voiceSources[inSlot];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    if (inSlot < mAl->streams.size()) mAl->streams[inSlot].active = false;
    alDeleteSources(1, &source);
    source = 0;
}

void OpenAlAudioDevice::DoSetClip(uint32_t inSlot) {
    const ALuint source = mAl->voiceSources[inSlot];
    // Detach first: the old clip may already be dead, and BufferFor frees dead clips' buffers.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    if (inSlot < mAl->streams.size()) mAl->streams[inSlot].queued = 0, mAl->streams[inSlot].active = false;
    const VoiceSettings &v = Settings(inSlot);
    if (v.clip && !v.clip->IsStreamed()) alSourcei(source, AL_BUFFER, ALint(mAl->BufferFor(v.clip)));
}

void OpenAlAudioDevice::DoPlay(uint32_t inSlot) {
    const ALuint source = mAl->voiceSources[inSlot];
    const VoiceSettings &v = Settings(inSlot);
    alSourcef(source, AL_GAIN, v.Gain());
    alSourcef(source, AL_PITCH, v.pitch);
    if (v.clip && v.clip->IsStreamed()) {
        mAl->StartStream(source, mAl->StreamOf(inSlot), *v.clip, v.loop, 0, false);
        return;
    }
    alSourcei(source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    alSourceRewind(source); // a paused source would otherwise resume where it was
    alSourcePlay(source);
}

void OpenAlAudioDevice::DoStop(uint32_t inSlot) {
    const ALuint source = mAl->voiceSources[inSlot];
    if (inSlot < mAl->streams.size() && mAl->streams[inSlot].active)
        mAl->ClearStream(source, mAl->streams[inSlot]);
    else
        alSourceStop(source);
}

void OpenAlAudioDevice::DoPause(uint32_t inSlot) {
    const ALuint source = mAl->voiceSources[inSlot];
    if (SourceState(source) == AL_PLAYING) alSourcePause(source);
    for (State::PoolSource &p : mAl->pool)
        if (p.inUse && p.slot == inSlot && SourceState(p.source) == AL_PLAYING) alSourcePause(p.source);
}

void OpenAlAudioDevice::DoUnpause(uint32_t inSlot) {
    const ALuint source = mAl->voiceSources[inSlot];
    if (SourceState(source) == AL_PAUSED) alSourcePlay(source);
    for (State::PoolSource &p : mAl->pool) {
        if (!p.inUse || p.slot != inSlot) continue;
        const ALint state = SourceState(p.source);
        if (state == AL_PAUSED || state == AL_INITIAL) alSourcePlay(p.source);
    }
}

bool OpenAlAudioDevice::DoIsClipPlaying(uint32_t inSlot) const {
    // A stream that ran dry during a stall still has its song to play (Update starts it again).
    if (inSlot < mAl->streams.size() && mAl->streams[inSlot].active) return true;
    const ALint state = SourceState(mAl->voiceSources[inSlot]);
    return state == AL_PLAYING || state == AL_PAUSED;
}

int OpenAlAudioDevice::DoActiveOneShots(uint32_t inSlot) const {
    int n = 0;
    for (const State::PoolSource &p : mAl->pool)
        if (p.inUse && p.slot == inSlot && mAl->Held(p)) ++n;
    return n;
}

double OpenAlAudioDevice::DoGetPosition(uint32_t inSlot) const {
    if (!DoIsClipPlaying(inSlot)) return 0.0;
    if (inSlot < mAl->streams.size() && mAl->streams[inSlot].active) {
        const State::Stream &st = mAl->streams[inSlot];
        const AudioClipPtr &clip = Settings(inSlot).clip;
        if (!clip || st.queued == 0) return 0.0;
        ALint offset = 0;
        alGetSourcei(mAl->voiceSources[inSlot], AL_SAMPLE_OFFSET, &offset);
        size_t rest = size_t(std::max(offset, 0));
        for (int q = 0; q < st.queued; ++q) {
            const State::Stream::Queued &b = st.queue[size_t(q)];
            if (rest < b.frames || q + 1 == st.queued)
                return double((b.start + std::min(rest, b.frames)) % size_t(std::max(clip->FrameCount(), 1))) /
                       clip->SampleRate();
            rest -= b.frames;
        }
        return 0.0;
    }
    ALfloat seconds = 0.0f;
    alGetSourcef(mAl->voiceSources[inSlot], AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlAudioDevice::DoSetPosition(uint32_t inSlot, double inSeconds) {
    if (inSlot < mAl->streams.size() && mAl->streams[inSlot].active) {
        const VoiceSettings &v = Settings(inSlot);
        mAl->StartStream(mAl->voiceSources[inSlot], mAl->streams[inSlot], *v.clip, v.loop,
                         size_t(inSeconds * v.clip->SampleRate()), v.paused);
        return;
    }
    alSourcef(mAl->voiceSources[inSlot], AL_SEC_OFFSET, ALfloat(inSeconds));
}

void OpenAlAudioDevice::DoApplyGain(uint32_t inSlot) {
    const float gain = Settings(inSlot).Gain();
    alSourcef(mAl->voiceSources[inSlot], AL_GAIN, gain);
    for (State::PoolSource &p : mAl->pool)
        if (p.inUse && p.slot == inSlot) alSourcef(p.source, AL_GAIN, gain * p.volumeScale);
}

void OpenAlAudioDevice::DoApplyPitch(uint32_t inSlot) {
    const float pitch = Settings(inSlot).pitch;
    alSourcef(mAl->voiceSources[inSlot], AL_PITCH, pitch);
    for (State::PoolSource &p : mAl->pool)
        if (p.inUse && p.slot == inSlot) alSourcef(p.source, AL_PITCH, pitch);
}

void OpenAlAudioDevice::DoApplyLoop(uint32_t inSlot) {
    if (inSlot < mAl->streams.size() && mAl->streams[inSlot].active) return;  // the refill wraps, or not
    alSourcei(mAl->voiceSources[inSlot], AL_LOOPING, Settings(inSlot).loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioDevice::DoPlayOneShot(uint32_t inSlot, const AudioClipPtr &inClip, float inVolumeScale) {
    State::PoolSource *target = nullptr;
    for (State::PoolSource &p : mAl->pool) {
        if (!p.inUse || !mAl->Held(p)) {
            target = &p;
            break;
        }
    }
    if (!target) { // every pool source busy: the earliest started gives way
        target = &mAl->pool[0];
        for (State::PoolSource &p : mAl->pool)
            if (p.order < target->order) target = &p;
    }
    if (target->inUse) mAl->Release(*target);

    const VoiceSettings &v = Settings(inSlot);
    target->inUse = true;
    target->slot = inSlot;
    target->clip = inClip;
    target->volumeScale = inVolumeScale;
    target->order = ++mAl->oneShotCounter;
    const ALuint source = target->source;
    alSourcei(source, AL_BUFFER, ALint(mAl->BufferFor(inClip)));
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcef(source, AL_GAIN, v.Gain() * inVolumeScale);
    alSourcef(source, AL_PITCH, v.pitch);
    alSourceRewind(source); // AL_INITIAL: a paused voice holds it there until Unpause
    if (!v.paused) alSourcePlay(source);
}

void OpenAlAudioDevice::DoStopOneShots(uint32_t inSlot) {
    for (State::PoolSource &p : mAl->pool)
        if (p.inUse && p.slot == inSlot) mAl->Release(p);
}

void OpenAlAudioDevice::DoSetListenerGain(float inGain) { alListenerf(AL_GAIN, inGain); }

void OpenAlAudioDevice::DoPauseAll() {
    if (mAl->pauseDevice) {
        mAl->pauseDevice(mAl->device);
        return;
    }
    mAl->pausedByPauseAll.clear();
    auto pauseIfPlaying = [&](ALuint inSource, uint32_t inSlot) {
        if (inSource && SourceState(inSource) == AL_PLAYING) {
            alSourcePause(inSource);
            mAl->pausedByPauseAll.push_back({inSource, inSlot});
        }
    };
    for (uint32_t slot = 0; slot < mAl->voiceSources.size(); ++slot) pauseIfPlaying(mAl->voiceSources[slot], slot);
    for (State::PoolSource &p : mAl->pool)
        if (p.inUse) pauseIfPlaying(p.source, p.slot);
}

void OpenAlAudioDevice::DoResumeAll() {
    if (mAl->resumeDevice) {
        mAl->resumeDevice(mAl->device);
        return;
    }
    // A voice paused by the game meanwhile stays paused until its own Unpause.
    for (const State::PausedSource &h : mAl->pausedByPauseAll)
        if (IsLive(h.slot) && !Settings(h.slot).paused && SourceState(h.source) == AL_PAUSED) alSourcePlay(h.source);
    mAl->pausedByPauseAll.clear();
}

void OpenAlAudioDevice::DoUpdate(float) {
    for (State::PoolSource &p : mAl->pool)
        if (p.inUse && SourceState(p.source) == AL_STOPPED) mAl->Release(p);
    for (uint32_t slot = 0; slot < mAl->streams.size(); ++slot) {
        State::Stream &st = mAl->streams[slot];
        if (!st.active || !IsLive(slot)) continue;
        const VoiceSettings &v = Settings(slot);
        const ALuint source = mAl->voiceSources[slot];
        mAl->UnqueuePlayed(source, st);
        mAl->FillStream(source, st, *v.clip, v.loop);
        const ALint state = SourceState(source);
        if (st.queued == 0) {
            st.active = false; // played to its end
            alSourceStop(source);
        } else if (state == AL_STOPPED && !v.paused && !IsAllPaused()) {
            alSourcePlay(source); // ran dry during a stall: go on from where it stopped
        }
    }
}

} // namespace eng
