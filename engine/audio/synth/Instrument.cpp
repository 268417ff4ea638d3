/*
 * Turns one note into samples and adds them to a Track. RenderNote works out start, pitch, level
 * and length, sets up phases, filters and decays for the chosen instrument, and hands Render a
 * closure that yields one sample per call. That state advances inside the closure, so calls must
 * come once per sample and in time order. The length comes from NoteSeconds, and each envelope or
 * gate is timed to reach zero by then, since a note still sounding at its last frame would end in
 * a click.
 */
#include "engine/audio/synth/Instrument.h"

#include <algorithm>
#include <vector>

namespace eng::synth {
namespace {

// How often (in samples) swept filters recompute their coefficients; tan() per sample is wasteful.
constexpr int kFilterStride = 8;

float Ramp(float inT, float inLength) { return inT >= inLength ? 1.0f : inT / inLength; }

// 1 while the key is down, then a linear fade over inRelease seconds.
float ReleaseGate(float inT, float inHold, float inRelease) {
    if (inT <= inHold) return 1.0f;
    const float r = (inT - inHold) / inRelease;
    return r >= 1.0f ? 0.0f : 1.0f - r;
}

// Multiplier for an oscillator's phase step, where 1 leaves the pitch alone. The depth grows over
// 0.25 s once inDelay has passed; 0.14 semitones peaks at x = 0.00809, a factor of about 1.0081.
float Vibrato(float inT, float inDelay, float inDepthSemitones, float inRateHz) {
    const float fade = std::clamp((inT - inDelay) / 0.25f, 0.0f, 1.0f);
    if (fade <= 0.0f) return 1.0f;
    // exp2 of a small value: 1 + x ln2 (1 + x ln2 / 2) is within 1e-5 for the depths used here.
    const float x = fade * inDepthSemitones * Sin01(inRateHz * inT) / 12.0f * 0.693147f;
    return 1.0f + x * (1.0f + 0.5f * x);
}

// Seconds per drum, and 0 for pitched instruments. The gates in RenderNote are matched to these:
// the kick holds for 0.35 s and fades for 0.1, which adds up to 0.45. Shortening a length here
// would cut the fade off.
double DrumLength(Instrument inInstrument) {
    switch (inInstrument) {
    case Instrument::Kick: return 0.45;
    case Instrument::Snare: return 0.3;
    case Instrument::ClosedHat: return 0.09;
    case Instrument::OpenHat: return 0.4;
    case Instrument::Clap: return 0.3;
    case Instrument::Shaker: return 0.1;
    default: return 0.0;
    }
}

// Every instrument is a per-sample function of time since the note began; the state it needs lives
// in the closure. Render() drives it and adds the result to the track.
// The voice is inlined here (flatten) and the output goes through a restrict pointer, so the voice's
// state stays in registers: without that every store to the track could alias it and forces a reload,
// which made synthesis several times slower.
template <class F>
[[gnu::flatten]] void Render(Track &ioTrack, int64_t inStart, size_t inFrames, float inGain, F &&inVoice) {
    const int64_t size = int64_t(ioTrack.Size());
    float *__restrict out = ioTrack.Data().data();
    if (ioTrack.Circular()) {
        // Wrapping once and then stepping avoids a division per sample. A note longer than the
        // loop goes round again and adds to itself. The track must not be empty, as Wrap takes a
        // remainder by its size.
        int64_t at = ioTrack.Wrap(inStart);
        for (size_t i = 0; i < inFrames; ++i) {
            out[at] += inGain * inVoice(float(i) / kRate);
            if (++at == size) at = 0;
        }
        return;
    }
    for (size_t i = 0; i < inFrames; ++i) {
        const int64_t at = inStart + int64_t(i);
        // Nothing later can land on a one-shot, so the voice stops being called. A noisy voice
        // therefore takes fewer values from the shared Rng when its note is cut short.
        if (at >= size) return;
        // The voice runs even before the track's first sample, so a note with a negative start
        // enters at the right phase and envelope level.
        const float v = inVoice(float(i) / kRate);
        if (at >= 0) out[at] += inGain * v;
    }
}

} // namespace

// Relies on the enum listing the drums last, from Kick on. A pitched instrument added after Kick
// would be taken for a drum and lose its hold.
bool IsDrum(Instrument inInstrument) { return inInstrument >= Instrument::Kick; }

double NoteSeconds(Instrument inInstrument, double inHold) {
    return IsDrum(inInstrument) ? DrumLength(inInstrument) : inHold + ReleaseTail(inInstrument);
}

// Each tail covers the release used in RenderNote: Bass fades for 0.07 s within 0.08, while Bell
// waits 0.4 s and fades for 0.8, using the full 1.2. A longer release there needs a longer tail
// here.
double ReleaseTail(Instrument inInstrument) {
    switch (inInstrument) {
    case Instrument::Bass: return 0.08;
    case Instrument::SynthBass: return 0.06;
    case Instrument::Pad: return 0.8;
    case Instrument::Pluck: return 0.25;
    case Instrument::EPiano: return 0.35;
    case Instrument::Bell: return 1.2;
    case Instrument::Lead: return 0.1;
    case Instrument::SquareLead: return 0.09;
    case Instrument::Chip: return 0.03;
    case Instrument::Brass: return 0.15;
    case Instrument::Organ: return 0.06;
    case Instrument::Marimba: return 0.6;
    default: return DrumLength(inInstrument);
    }
}

void RenderNote(Track &ioTrack, Instrument inInstrument, const NoteEvent &inNote, float inGain, Rng &ioRng) {
    const int64_t start = std::llround(inNote.start * kRate);
    const float hold = float(inNote.hold);
    const float vel = inNote.velocity;
    const float hz = MidiHz(inNote.note);
    const float gain = inGain * vel;
    const size_t frames = Frames(NoteSeconds(inInstrument, inNote.hold));
    const float dt = hz / kRate;

    switch (inInstrument) {
    case Instrument::Bass: {
        float ph = 0.0f;
        Svf lp;
        Decay sweep(9.0f);
        int k = 0;
        Render(ioTrack, start, frames, gain, [&](float t) {
            // Advanced on each sample, not just when the filter is updated, or the sweep would run
            // eight times too slowly.
            const float env = sweep.Next();
            // The first sample has to set the filter, whose coefficients start at zero and would
            // pass nothing. At full velocity the cutoff starts at 1460 Hz and is near 690 after
            // 0.1 s, when env is about 0.41.
            if (k++ % kFilterStride == 0) lp.Set(160.0f + 1300.0f * vel * env, 0.9f);
            const float osc = 0.55f * Saw(ph, dt) + 0.6f * Sin01(ph);
            ph = Wrap01(ph + dt);
            lp.Process(osc);
            return lp.Low() * Adsr(t, hold, 0.004f, 0.2f, 0.75f, 0.07f);
        });
        break;
    }
    case Instrument::SynthBass: {
        float ph = 0.0f;
        Svf lp;
        Decay sweep(14.0f);
        int k = 0;
        Render(ioTrack, start, frames, gain, [&](float t) {
            const float env = sweep.Next();
            if (k++ % kFilterStride == 0) lp.Set(240.0f + 2800.0f * vel * env, 1.8f);
            const float osc = 0.5f * Pulse(ph, dt, 0.5f) + 0.5f * Saw(ph, dt);
            ph = Wrap01(ph + dt);
            lp.Process(osc);
            return 0.8f * lp.Low() * Adsr(t, hold, 0.003f, 0.12f, 0.6f, 0.05f);
        });
        break;
    }
    case Instrument::Pad: {
        constexpr float detune[3] = {-0.08f, 0.0f, 0.07f}; // semitones
        float ph[3], step[3];
        for (int v = 0; v < 3; ++v) {
            // Random starting phases keep the three saws from lining up at the onset. A pad note
            // takes these three values from ioRng and no more.
            ph[v] = ioRng.Uniform();
            step[v] = MidiHz(inNote.note + detune[v]) / kRate;
        }
        Svf lp;
        int k = 0;
        Render(ioTrack, start, frames, gain, [&](float t) {
            if (k++ % kFilterStride == 0) lp.Set(1300.0f + 450.0f * Sin01(0.3f * t), 0.8f);
            float osc = 0.0f;
            for (int v = 0; v < 3; ++v) {
                osc += Saw(ph[v], step[v]);
                ph[v] = Wrap01(ph[v] + step[v]);
            }
            lp.Process(osc * (1.0f / 3.0f));
            return lp.Low() * Adsr(t, hold, 0.25f, 0.6f, 0.8f, 0.7f);
        });
        break;
    }
    case Instrument::Pluck: {
        // Karplus-Strong: a noise burst circulating in a delay line one period long, averaged each pass.
        const float period = kRate / hz - 0.5f; // the two-tap average delays by half a sample
        // The line holds a whole number of samples, so the pitch is rounded to fit, more coarsely
        // for high notes with their short lines. Two samples is the least it can hold.
        const size_t len = std::max<size_t>(2, size_t(std::lround(period)));
        std::vector<float> line(len);
        Svf tone;
        tone.Set(1500.0f + 5000.0f * vel, 0.7f);
        for (float &v : line) {
            tone.Process(ioRng.Bipolar());
            v = tone.Low();
        }
        // Loss per pass so low and high strings ring for similar times (about 1.2 s to -60 dB).
        const float loss = std::pow(10.0f, -3.0f * float(len) / (1.2f * kRate));
        size_t pos = 0;
        float last = 0.0f;
        Render(ioTrack, start, frames, gain, [&](float t) {
            const float y = line[pos];
            // Written back where it was just read, so the averaged value comes round again len
            // samples later. Averaging neighbours removes high frequencies on each pass, which
            // darkens the tone as it rings. last must be replaced after this line.
            line[pos] = loss * 0.5f * (y + last);
            last = y;
            if (++pos == len) pos = 0;
            return 1.6f * y * Ramp(t, 0.002f) * ReleaseGate(t, hold, 0.2f);
        });
        break;
    }
    case Instrument::EPiano: {
        float pc = 0.0f, pt = 0.0f;
        const float tineStep = 14.0f * dt;
        // The tine is left out when it would reach 16 kHz: MIDI note 85 still has it (14 x 1108.7
        // = 15522 Hz), 86 does not.
        const bool tine = 14.0f * hz < 16000.0f;
        Decay index(3.0f), ring(30.0f), body(1.3f);
        Render(ioTrack, start, frames, gain, [&](float t) {
            // Modulation depth in radians, from 1.5 at full velocity down towards 0.2; the
            // division by 2 pi below turns it into the cycles Sin01 takes. The modulator shares
            // the carrier's phase, so the added partials are harmonics of the note.
            const float mod = 1.3f * vel * index.Next() + 0.2f;
            float v = Sin01(pc + mod * (1.0f / kTwoPi) * Sin01(pc));
            const float r = ring.Next();
            if (tine) v += 0.12f * Sin01(pt) * r;
            pc = Wrap01(pc + dt);
            pt = Wrap01(pt + tineStep);
            return 0.6f * v * body.Next() * Ramp(t, 0.002f) * ReleaseGate(t, hold, 0.3f);
        });
        break;
    }
    case Instrument::Bell: {
        float pc = 0.0f, pm = 0.0f;
        // A modulator at 3.5 times the carrier puts sidebands at 2.5 and 4.5 times the note, among
        // others, which are not multiples of it.
        const float dm = 3.5f * dt;
        Decay index(4.0f), body(1.8f);
        Render(ioTrack, start, frames, gain, [&](float t) {
            const float mod = 2.2f * index.Next() + 0.25f;
            const float v = Sin01(pc + mod * (1.0f / kTwoPi) * Sin01(pm));
            pc = Wrap01(pc + dt);
            pm = Wrap01(pm + dm);
            return 0.55f * v * body.Next() * Ramp(t, 0.002f) * ReleaseGate(t, hold + 0.4f, 0.8f);
        });
        break;
    }
    case Instrument::Lead:
    case Instrument::SquareLead: {
        const bool saw = inInstrument == Instrument::Lead;
        float ph = 0.0f;
        Svf lp;
        Decay sweep(6.0f);
        int k = 0;
        Render(ioTrack, start, frames, gain, [&](float t) {
            const float env = sweep.Next();
            if (k++ % kFilterStride == 0) lp.Set(saw ? 2600.0f + 1500.0f * env : 3400.0f, saw ? 1.0f : 0.7f);
            // The same bent step goes to the oscillators and to the phase, since PolyBlep rounds
            // an edge over one step either side and needs the step actually in use.
            const float step = dt * Vibrato(t, 0.18f, saw ? 0.14f : 0.1f, 5.5f);
            const float osc = saw ? 0.5f * Saw(ph, step) + 0.4f * Pulse(ph, step, 0.5f) : 0.6f * Pulse(ph, step, 0.5f);
            ph = Wrap01(ph + step);
            lp.Process(osc);
            return lp.Low() * (saw ? Adsr(t, hold, 0.008f, 0.12f, 0.8f, 0.09f) : Adsr(t, hold, 0.005f, 0.1f, 0.7f, 0.08f));
        });
        break;
    }
    case Instrument::Chip: {
        float ph = 0.0f;
        Render(ioTrack, start, frames, gain, [&](float t) {
            const float v = 0.45f * Pulse(ph, dt, 0.25f);
            ph = Wrap01(ph + dt);
            return v * Adsr(t, hold, 0.002f, 0.06f, 0.6f, 0.03f);
        });
        break;
    }
    case Instrument::Brass: {
        float ph[2] = {0.0f, ioRng.Uniform()};
        const float step[2] = {MidiHz(inNote.note - 0.06f) / kRate, MidiHz(inNote.note + 0.06f) / kRate};
        Svf lp;
        Decay settle(3.0f);
        int k = 0;
        Render(ioTrack, start, frames, gain, [&](float t) {
            const float s = settle.Next();
            // The cutoff opens from 300 Hz over 0.08 s, reaching about 2730 at full velocity, then
            // sinks towards 2120 as s dies away.
            if (k++ % kFilterStride == 0) lp.Set(300.0f + 2600.0f * vel * Ramp(t, 0.08f) * (0.7f + 0.3f * s), 1.1f);
            float osc = 0.0f;
            for (int v = 0; v < 2; ++v) {
                osc += 0.5f * Saw(ph[v], step[v]);
                ph[v] = Wrap01(ph[v] + step[v]);
            }
            lp.Process(osc);
            return lp.Low() * Adsr(t, hold, 0.03f, 0.2f, 0.85f, 0.12f);
        });
        break;
    }
    case Instrument::Organ: {
        constexpr float ratio[5] = {1.0f, 2.0f, 3.0f, 4.0f, 6.0f};
        constexpr float level[5] = {1.0f, 0.6f, 0.35f, 0.25f, 0.15f};
        // Counts the partials at or below 15 kHz; the ratios ascend, so the loop can stop at the
        // first that is too high. A 4000 Hz note keeps three: 4000, 8000 and 12000.
        int harmonics = 0;
        while (harmonics < 5 && ratio[harmonics] * hz <= 15000.0f) ++harmonics;
        float ph[5] = {};
        Render(ioTrack, start, frames, gain, [&](float t) {
            float v = 0.0f;
            for (int h = 0; h < harmonics; ++h) {
                v += level[h] * Sin01(ph[h]);
                ph[h] = Wrap01(ph[h] + ratio[h] * dt);
            }
            return 0.4f * v * Adsr(t, hold, 0.006f, 0.05f, 0.95f, 0.05f);
        });
        break;
    }
    case Instrument::Marimba: {
        float ph = 0.0f;
        const bool knock = 4.0f * hz < 15000.0f;
        Decay knockDecay(30.0f), body(5.0f);
        Render(ioTrack, start, frames, gain, [&](float t) {
            float v = Sin01(ph);
            const float kd = knockDecay.Next();
            // Reusing ph works because 4 is a whole number: when ph drops by 1, the argument drops
            // by 4 whole cycles. A fractional ratio would need its own phase, as in Bell.
            if (knock) v += 0.35f * Sin01(4.0f * ph) * kd;
            ph = Wrap01(ph + dt);
            return 0.7f * v * body.Next() * Ramp(t, 0.001f) * ReleaseGate(t, hold + 0.15f, 0.4f);
        });
        break;
    }
    case Instrument::Kick: {
        float ph = 0.0f;
        Decay sweep(28.0f), body(7.0f), click(400.0f);
        Render(ioTrack, start, frames, gain, [&](float t) {
            // Pitch falls from 155 Hz towards 45 and is near 72 after 0.05 s; the note number
            // plays no part.
            const float f = 45.0f + 110.0f * sweep.Next();
            const float b = Sin01(ph);
            ph = Wrap01(ph + f / kRate);
            const float c = 0.3f * ioRng.Bipolar() * click.Next();
            return (b * body.Next() + c) * Ramp(t, 0.001f) * ReleaseGate(t, 0.35f, 0.1f);
        });
        break;
    }
    case Instrument::Snare: {
        Svf hp, lp; // the snares' rattle: a band of noise, not a white hiss to 20 kHz
        hp.Set(1800.0f, 0.7f);
        lp.Set(8000.0f, 0.7f);
        float p1 = 0.0f, p2 = 0.0f;
        Decay d1(25.0f), d2(30.0f), dn(16.0f);
        Render(ioTrack, start, frames, gain, [&](float t) {
            hp.Process(ioRng.Bipolar());
            lp.Process(hp.High());
            const float tone = 0.5f * Sin01(p1) * d1.Next() + 0.25f * Sin01(p2) * d2.Next();
            p1 = Wrap01(p1 + 190.0f / kRate);
            p2 = Wrap01(p2 + 330.0f / kRate);
            const float noise = 0.9f * lp.Low() * dn.Next();
            return (tone + noise) * Ramp(t, 0.001f) * ReleaseGate(t, 0.25f, 0.05f);
        });
        break;
    }
    case Instrument::ClosedHat:
    case Instrument::OpenHat: {
        const bool open = inInstrument == Instrument::OpenHat;
        Svf hp;
        hp.Set(open ? 6500.0f : 7500.0f, 0.8f);
        Decay decay(open ? 8.0f : 55.0f);
        const float length = float(DrumLength(inInstrument));
        Render(ioTrack, start, frames, gain, [&](float t) {
            hp.Process(ioRng.Bipolar());
            return 0.5f * hp.High() * decay.Next() * Ramp(t, 0.0008f) * ReleaseGate(t, length * 0.8f, length * 0.2f);
        });
        break;
    }
    case Instrument::Clap: {
        Svf bp;
        bp.Set(1100.0f, 1.5f);
        Render(ioTrack, start, frames, gain, [&](float t) {
            bp.Process(ioRng.Bipolar());
            // Three bursts 11 ms apart, then a slower tail. Taking the largest rather than a sum
            // brings the envelope back to 1 at each burst without overshoot. The tail starts at
            // 0.6 beneath the third burst and takes over about 3 ms later.
            float env = 0.0f;
            for (float at : {0.0f, 0.011f, 0.022f})
                if (t >= at && t < at + 0.04f) env = std::max(env, std::exp(-(t - at) * 180.0f));
            if (t >= 0.022f) env = std::max(env, 0.6f * std::exp(-(t - 0.022f) * 18.0f));
            return 1.4f * bp.Band() * env * Ramp(t, 0.0008f) * ReleaseGate(t, 0.24f, 0.06f);
        });
        break;
    }
    case Instrument::Shaker: {
        Svf bp;
        bp.Set(6000.0f, 1.0f);
        Decay decay(35.0f);
        Render(ioTrack, start, frames, gain, [&](float t) {
            bp.Process(ioRng.Bipolar());
            return 0.6f * bp.Band() * Ramp(t, 0.012f) * decay.Next() * ReleaseGate(t, 0.08f, 0.02f);
        });
        break;
    }
    }
}

} // namespace eng::synth
