/*
 * Playback state lives in two places: a main entry per voice slot, and a fixed pool of one-shots
 * shared by all slots. Settings are read from the base class at each step, so a changed volume,
 * pitch or loop flag needs no work here. Time moves through either DoUpdate or RenderMix; both
 * advance the clock and the positions, so the same stretch of time must go through just one of
 * them. Plays, stops, pauses and ends pass through Record, which copies the settings of that
 * moment into the log.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cmath>

namespace eng {

const char *ToString(AudioEventKind inKind) {
    switch (inKind) {
    case AudioEventKind::Play: return "Play";
    case AudioEventKind::Stop: return "Stop";
    case AudioEventKind::End: return "End";
    case AudioEventKind::Pause: return "Pause";
    case AudioEventKind::Unpause: return "Unpause";
    case AudioEventKind::OneShot: return "OneShot";
    case AudioEventKind::OneShotEnd: return "OneShotEnd";
    case AudioEventKind::OneShotCut: return "OneShotCut";
    }
    return "?";
}

NullAudioDevice::NullAudioDevice() = default;
NullAudioDevice::~NullAudioDevice() = default;

int NullAudioDevice::CountEvents(AudioEventKind inKind, std::string_view inClipName) const {
    int n = 0;
    for (const AudioEvent &e : mEvents)
        if (e.kind == inKind && (inClipName.empty() || e.clipName == inClipName)) ++n;
    return n;
}

// Volume is the voice's own volume times the one-shot scale: 0.5 with a scale of 0.5 logs 0.25,
// even on a muted voice, since mute is logged apart and listener gain is left out. Callers that
// clear a sound's state must record first, because the clip and scale come from that state.
void NullAudioDevice::Record(AudioEventKind inKind, uint32_t inSlot, const AudioClip *inClip, float inVolumeScale) {
    const VoiceSettings &v = Settings(inSlot);
    AudioEvent e;
    e.kind = inKind;
    e.voice = HandleOf(inSlot);
    if (inClip) e.clipName = inClip->Name();
    e.volume = v.volume * inVolumeScale;
    e.pitch = v.pitch;
    e.muted = v.mute;
    e.loop = v.loop;
    e.time = mTime;
    mEvents.push_back(std::move(e));
}

bool NullAudioDevice::DoCreateVoice(uint32_t inSlot) {
    // The table only grows: slot 3 on a table of two makes it four long. A reused slot is wiped
    // below, so nothing of its previous voice carries over.
    if (mMain.size() <= inSlot) mMain.resize(inSlot + 1);
    mMain[inSlot] = {};
    return true;
}

// Goes through the ordinary stops, so whatever still sounds is logged as Stop or OneShotCut. Those
// read the slot's settings and handle, which must still be there at this point.
void NullAudioDevice::DoDestroyVoice(uint32_t inSlot) {
    DoStop(inSlot);
    DoStopOneShots(inSlot);
}

void NullAudioDevice::DoSetClip(uint32_t) {}

void NullAudioDevice::DoPlay(uint32_t inSlot) {
    MainState &m = mMain[inSlot];
    m.active = true;
    // Playing an active slot starts it over and logs another Play with no Stop between.
    m.position = 0.0;
    Record(AudioEventKind::Play, inSlot, Settings(inSlot).clip.get());
}

void NullAudioDevice::DoStop(uint32_t inSlot) {
    MainState &m = mMain[inSlot];
    // An idle slot logs nothing, so stopping twice gives one Stop event.
    if (!m.active) return;
    Record(AudioEventKind::Stop, inSlot, Settings(inSlot).clip.get());
    m = {};
}

// Pausing only logs here. The sound is held by the paused checks in Advance and RenderMix, and its
// entry stays active with its position kept.
void NullAudioDevice::DoPause(uint32_t inSlot) { Record(AudioEventKind::Pause, inSlot, Settings(inSlot).clip.get()); }
void NullAudioDevice::DoUnpause(uint32_t inSlot) {
    Record(AudioEventKind::Unpause, inSlot, Settings(inSlot).clip.get());
}

bool NullAudioDevice::DoIsClipPlaying(uint32_t inSlot) const { return mMain[inSlot].active; }

int NullAudioDevice::DoActiveOneShots(uint32_t inSlot) const {
    int n = 0;
    for (const OneShot &o : mOneShots)
        if (o.active && o.slot == inSlot) ++n;
    return n;
}

double NullAudioDevice::DoGetPosition(uint32_t inSlot) const {
    return mMain[inSlot].active ? mMain[inSlot].position : 0.0;
}

// The value is not clamped: a position at or past the end wraps or ends at the next step. On an
// idle slot DoGetPosition hides it and DoPlay resets it.
void NullAudioDevice::DoSetPosition(uint32_t inSlot, double inSeconds) { mMain[inSlot].position = inSeconds; }

void NullAudioDevice::DoPlayOneShot(uint32_t inSlot, const AudioClipPtr &inClip, float inVolumeScale) {
    OneShot *target = nullptr;
    for (OneShot &o : mOneShots) {
        if (!o.active) {
            target = &o;
            break;
        }
    }
    if (!target) { // every one-shot busy: the earliest started gives way
        // All entries are active here, so any one can start the search; the counter gives each
        // start a higher order, so the lowest is the earliest.
        target = &mOneShots[0];
        for (OneShot &o : mOneShots)
            if (o.order < target->order) target = &o;
        // Logged under the voice that loses its sound, which may not be inSlot, and before the
        // entry is overwritten.
        Record(AudioEventKind::OneShotCut, target->slot, target->clip.get(), target->volumeScale);
    }
    *target = OneShot{true, inSlot, inClip, inVolumeScale, 0.0, ++mOneShotCounter};
    Record(AudioEventKind::OneShot, inSlot, inClip.get(), inVolumeScale);
}

void NullAudioDevice::DoStopOneShots(uint32_t inSlot) {
    for (OneShot &o : mOneShots) {
        if (!o.active || o.slot != inSlot) continue;
        Record(AudioEventKind::OneShotCut, inSlot, o.clip.get(), o.volumeScale);
        o = {};
    }
}

void NullAudioDevice::DoUpdate(float inDeltaSeconds) {
    if (IsAllPaused()) return;
    mTime += inDeltaSeconds;
    Advance(inDeltaSeconds);
}

void NullAudioDevice::Advance(double inDelta) {
    for (uint32_t slot = 0; slot < mMain.size(); ++slot) {
        MainState &m = mMain[slot];
        if (!m.active || !IsLive(slot)) continue;
        const VoiceSettings &v = Settings(slot);
        if (v.paused) continue;
        // Without a clip the length is zero, so the entry ends at this step.
        const double length = v.clip ? v.clip->Length() : 0.0;
        m.position += inDelta * v.pitch;
        if (m.position < length) continue;
        // The remainder keeps the overshoot: a 2 s loop at 1.9 s advanced by 0.5 s lands on 0.4 s.
        // An empty looping clip ends instead, as fmod by zero would give NaN.
        if (v.loop && length > 0.0) {
            m.position = std::fmod(m.position, length);
        } else {
            Record(AudioEventKind::End, slot, v.clip.get());
            m = {};
        }
    }
    for (OneShot &o : mOneShots) {
        if (!o.active) continue;
        const VoiceSettings &v = Settings(o.slot);
        if (v.paused) continue;
        o.position += inDelta * v.pitch;
        // One-shots end here even when their voice is set to loop.
        if (o.position < o.clip->Length()) continue;
        Record(AudioEventKind::OneShotEnd, o.slot, o.clip.get(), o.volumeScale);
        o = {};
    }
}

std::vector<NullAudioDevice::PlayingSound> NullAudioDevice::PlayingSounds() const {
    std::vector<PlayingSound> out;
    const float listener = GetListenerGain();
    for (uint32_t slot = 0; slot < mMain.size(); ++slot) {
        if (!mMain[slot].active || !IsLive(slot)) continue;
        const VoiceSettings &v = Settings(slot);
        if (v.paused) continue;
        out.push_back({HandleOf(slot), v.clip->Name(), false, mMain[slot].position, v.Gain() * listener, v.pitch});
    }
    for (const OneShot &o : mOneShots) {
        if (!o.active) continue;
        const VoiceSettings &v = Settings(o.slot);
        if (v.paused) continue;
        out.push_back(
            {HandleOf(o.slot), o.clip->Name(), true, o.position, v.Gain() * o.volumeScale * listener, v.pitch});
    }
    return out;
}

void NullAudioDevice::RenderMix(std::span<float> outMix) {
    for (float &s : outMix) s = 0.0f;
    if (IsAllPaused() || outMix.empty()) return;
    const double step = 1.0 / kAudioSampleRate;
    const float listener = GetListenerGain();
    const size_t n = outMix.size();
    // The clock moves before the mixing, so an End inside the block is stamped with the block's
    // end time, as in DoUpdate.
    mTime += double(n) * step;

    // Each sound is mixed over the whole block, then its state is left exactly where Advance() would
    // have left it, so RenderMix and Update keep the same clock.
    for (uint32_t slot = 0; slot < mMain.size(); ++slot) {
        MainState &m = mMain[slot];
        if (!m.active || !IsLive(slot)) continue;
        const VoiceSettings &v = Settings(slot);
        if (v.paused) continue;
        const AudioClip &clip = *v.clip;
        const double length = clip.Length();
        const float gain = v.Gain() * listener;
        const double advance = step * v.pitch;
        bool ended = false;
        for (size_t i = 0; i < n; ++i) {
            // Checked before each sample, since a high pitch or a set position can pass the end
            // inside the block.
            if (m.position >= length) {
                if (v.loop && length > 0.0) {
                    m.position = std::fmod(m.position, length);
                } else {
                    ended = true;
                    break;
                }
            }
            outMix[i] += gain * clip.SampleAt(m.position, v.loop);
            m.position += advance;
        }
        // The last advance may reach the end after the final check above; without this the end
        // would be logged a block late.
        if (!ended && m.position >= length) {
            if (v.loop && length > 0.0) m.position = std::fmod(m.position, length);
            else ended = true;
        }
        if (ended) {
            Record(AudioEventKind::End, slot, v.clip.get());
            m = {};
        }
    }
    for (OneShot &o : mOneShots) {
        if (!o.active) continue;
        const VoiceSettings &v = Settings(o.slot);
        if (v.paused) continue;
        const double length = o.clip->Length();
        const float gain = v.Gain() * o.volumeScale * listener;
        const double advance = step * v.pitch;
        for (size_t i = 0; i < n && o.position < length; ++i) {
            outMix[i] += gain * o.clip->SampleAt(o.position, false);
            o.position += advance;
        }
        if (o.position >= length) {
            Record(AudioEventKind::OneShotEnd, o.slot, o.clip.get(), o.volumeScale);
            o = {};
        }
    }
}

} // namespace eng
