// The game's music: eleven short loops, each a song description for the arranger. Tempo, key, groove
// and instruments give each its mood; the seed composes the melody.
#include "game/art/sound/Recipes.h"

#include "engine/audio/synth/Song.h"

#include <optional>

namespace art {

using namespace eng;
using namespace eng::synth;

namespace {

using I = Instrument;

SongDesc MainMenuBG() { // relaxed and inviting: C major, electric piano arpeggios over a soft pad
    SongDesc s;
    s.name = "MainMenuBG";
    s.bpm = 100.0f;
    s.root = 60;
    s.scale = ScaleKind::Major;
    s.progression = {0, 4, 5, 3, 0, 4, 5, 3};
    s.bass = I::Bass;
    s.bassStyle = BassStyle::Quarters;
    s.chords = I::EPiano;
    s.chordStyle = ChordStyle::Arp8;
    s.padUnder = true;
    s.lead = I::Bell;
    s.leadBusy = 0.2f;
    s.drums = {"x.......x.......", "....x.......x...", "..o...o...o...o."};
    s.chordLevel = 0.4f;
    s.leadLevel = 0.5f;
    s.drumLevel = 0.45f;
    s.echo = 0.35f;
    return s;
}

SongDesc AirportLevel() { // upbeat travel groove: A major, four on the floor, organ skank
    SongDesc s;
    s.name = "AirportLevel";
    s.bpm = 128.0f;
    s.root = 57;
    s.scale = ScaleKind::Major;
    s.progression = {0, 3, 5, 4, 0, 3, 5, 4};
    s.bass = I::SynthBass;
    s.bassStyle = BassStyle::Eighths;
    s.chords = I::Organ;
    s.chordStyle = ChordStyle::Offbeat;
    s.lead = I::Lead;
    s.leadBusy = 0.55f;
    s.leadOctave = 1;
    s.drums = {"x...x...x...x...", "....x.......x...", "xoxoxoxoxoxoxoxo", "..x...x...x...x."};
    s.fill = {"x...x...x...x.x.", "....x.......xxxx"};
    s.chordLevel = 0.4f;
    s.echo = 0.25f;
    return s;
}

SongDesc ForestLevel() { // woody and adventurous: E dorian, plucked arpeggios, marimba tune, shaker
    SongDesc s;
    s.name = "ForestLevel";
    s.bpm = 112.0f;
    s.root = 64;
    s.scale = ScaleKind::Dorian;
    s.progression = {0, 3, 0, 6, 0, 3, 5, 6};
    s.bass = I::Bass;
    s.bassStyle = BassStyle::RootFifth;
    s.chords = I::Pluck;
    s.chordStyle = ChordStyle::Arp16;
    s.lead = I::Marimba;
    s.leadBusy = 0.45f;
    s.leadOctave = 1;
    s.drums = {"x.....x...x.....", "....o.......o...", nullptr, nullptr, nullptr, "xoxoxoxoxoxoxoxo"};
    s.chordLevel = 0.35f;
    s.leadLevel = 0.6f;
    s.drumLevel = 0.6f;
    s.echo = 0.2f;
    return s;
}

SongDesc WaterLevel() { // calm and flowing: F lydian, sustained electric piano, bell tune with long echo
    SongDesc s;
    s.name = "WaterLevel";
    s.bpm = 104.0f;
    s.root = 65;
    s.scale = ScaleKind::Lydian;
    s.progression = {0, 1, 5, 4, 0, 1, 3, 4};
    s.sevenths = true;
    s.bass = I::Bass;
    s.bassStyle = BassStyle::Whole;
    s.chords = I::EPiano;
    s.chordStyle = ChordStyle::Strum;
    s.padUnder = true;
    s.lead = I::Bell;
    s.leadBusy = 0.25f;
    s.drums = {"x.........x.....", nullptr, nullptr, nullptr, "........x.......", "..o...o...o...o."};
    s.chordLevel = 0.4f;
    s.leadLevel = 0.55f;
    s.drumLevel = 0.45f;
    s.echo = 0.45f;
    return s;
}

SongDesc BgMusic1() { // energetic ride: A minor rock, driving bass, brass chords, saw lead
    SongDesc s;
    s.name = "BG_Music1";
    s.bpm = 140.0f;
    s.root = 57;
    s.scale = ScaleKind::Minor;
    s.progression = {0, 5, 2, 6, 0, 5, 2, 6};
    s.bass = I::SynthBass;
    s.bassStyle = BassStyle::Eighths;
    s.chords = I::Brass;
    s.chordStyle = ChordStyle::Strum;
    s.lead = I::Lead;
    s.leadBusy = 0.7f;
    s.drums = {"x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x."};
    s.fill = {"x.....x.x.......", "....x.....xoxxxx", "x.x.x.x.x.x....."};
    s.chordLevel = 0.35f;
    s.echo = 0.2f;
    return s;
}

SongDesc BgMusic2() { // funky and loose: G dorian sevenths, syncopated bass, swung sixteenths
    SongDesc s;
    s.name = "BG_Music2";
    s.bpm = 116.0f;
    s.root = 55;
    s.scale = ScaleKind::Dorian;
    s.progression = {0, 3, 0, 3, 0, 3, 5, 4};
    s.sevenths = true;
    s.bass = I::SynthBass;
    s.bassStyle = BassStyle::Syncopated;
    s.chords = I::EPiano;
    s.chordStyle = ChordStyle::Stabs;
    s.lead = I::SquareLead;
    s.leadBusy = 0.6f;
    s.leadOctave = 2;
    s.drums = {"x..x..x...x..x..", "....x..o.o..x...", "xoxxxoxxxoxxxoxo"};
    s.swing = 0.18f;
    s.chordLevel = 0.45f;
    s.echo = 0.25f;
    return s;
}

SongDesc BgMusic3() { // cheerful 8-bit: C major chiptune at full tilt
    SongDesc s;
    s.name = "BG_Music3";
    s.bpm = 150.0f;
    s.root = 60;
    s.scale = ScaleKind::Major;
    s.progression = {0, 5, 3, 4, 0, 5, 3, 4};
    s.bass = I::Chip;
    s.bassStyle = BassStyle::Octaves;
    s.chords = I::Chip;
    s.chordStyle = ChordStyle::Arp16;
    s.lead = I::Chip;
    s.leadBusy = 0.75f;
    s.drums = {"x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x."};
    s.fill = {nullptr, "....x.......xxxx"};
    s.bassLevel = 0.6f;
    s.chordLevel = 0.3f;
    s.leadLevel = 0.6f;
    s.drumLevel = 0.55f;
    s.echo = 0.15f;
    return s;
}

SongDesc BgMusic4() { // dark and tense: D harmonic minor, pad and plucks, open hats on the off-beat
    SongDesc s;
    s.name = "BG_Music4";
    s.bpm = 124.0f;
    s.root = 62;
    s.scale = ScaleKind::HarmonicMinor;
    s.progression = {0, 3, 4, 0, 0, 5, 3, 4};
    s.bass = I::Bass;
    s.bassStyle = BassStyle::Eighths;
    s.chords = I::Pluck;
    s.chordStyle = ChordStyle::Arp8;
    s.padUnder = true;
    s.lead = I::Lead;
    s.leadBusy = 0.5f;
    s.drums = {"x...x...x...x...", "....x.......x...", nullptr, "..o...o...o...o."};
    s.fill = {"x...x...x.x.x.x.", "....x.......x.xx"};
    s.chordLevel = 0.45f;
    s.echo = 0.3f;
    return s;
}

SongDesc BgMusic5() { // bouncy and bright: Bb major, root-fifth bass, organ skank, swung square lead
    SongDesc s;
    s.name = "BG_Music5";
    s.bpm = 132.0f;
    s.root = 58;
    s.scale = ScaleKind::Major;
    s.progression = {0, 3, 1, 4, 0, 3, 1, 4};
    s.bass = I::Bass;
    s.bassStyle = BassStyle::RootFifth;
    s.chords = I::Organ;
    s.chordStyle = ChordStyle::Offbeat;
    s.lead = I::SquareLead;
    s.leadBusy = 0.55f;
    s.leadOctave = 2;
    s.drums = {"x.......x.x.....", "....x.......x...", "x.xxx.xxx.xxx.x.", nullptr, "....x.......x..."};
    s.swing = 0.22f;
    s.chordLevel = 0.4f;
    s.echo = 0.25f;
    return s;
}

SongDesc FightingBgMusic() { // a fight about to start: E phrygian-flavoured minor, pounding toms-like kicks, brass hits
    SongDesc s;
    s.name = "FightingBgMusic";
    s.bpm = 146.0f;
    s.root = 52;
    s.scale = ScaleKind::HarmonicMinor;
    s.progression = {0, 0, 5, 4, 0, 0, 3, 4};
    s.bass = I::SynthBass;
    s.bassStyle = BassStyle::Octaves;
    s.chords = I::Brass;
    s.chordStyle = ChordStyle::Stabs;
    s.padUnder = true;
    s.lead = I::Lead;
    s.leadBusy = 0.65f;
    s.drums = {"x..x..x.x..x..x.", "....x.......x...", "x.x.x.x.x.x.x.x.", nullptr, "....x.......x..."};
    s.fill = {"x..x..x.x.x.x.xx", "....x.......xxxx"};
    s.chordLevel = 0.4f;
    s.echo = 0.2f;
    return s;
}

SongDesc BoxingRingFightBgMusic() { // ringside swagger: C minor funk, organ stabs, swung hats, a bell on the round
    SongDesc s;
    s.name = "BoxingRingFightBgMusic";
    s.bpm = 98.0f;
    s.root = 48;
    s.scale = ScaleKind::Minor;
    s.progression = {0, 0, 3, 4, 0, 0, 5, 4};
    s.sevenths = true;
    s.bass = I::Bass;
    s.bassStyle = BassStyle::Syncopated;
    s.chords = I::Organ;
    s.chordStyle = ChordStyle::Stabs;
    s.lead = I::Brass;
    s.leadBusy = 0.4f;
    s.leadOctave = 1;
    s.drums = {"x.....x...x.....", "....x.......x...", "xoxoxoxoxoxoxoxo", nullptr, nullptr, "..x...x...x...x."};
    s.fill = {nullptr, "....x.......x.xx"};
    s.swing = 0.2f;
    s.chordLevel = 0.45f;
    s.leadLevel = 0.5f;
    s.echo = 0.2f;
    return s;
}

} // namespace

std::optional<SongDesc> FindSong(std::string_view inName) {
    SongDesc (*const songs[])() = {MainMenuBG, AirportLevel, ForestLevel,     WaterLevel,
                                   BgMusic1,   BgMusic2,     BgMusic3,        BgMusic4,
                                   BgMusic5,   FightingBgMusic, BoxingRingFightBgMusic};
    for (auto make : songs) {
        SongDesc s = make();
        if (inName == s.name) return s;
    }
    return std::nullopt;
}

// Each tune composes from its own stream, so changing one never changes the others.
uint32_t SongSeed(std::string_view inName, uint32_t inSeed) {
    uint32_t h = inSeed;
    for (char c : inName) h = (h ^ uint8_t(c)) * 16777619u;
    return h;
}

std::vector<float> MakeMusic(std::string_view inName, uint32_t inSeed) {
    const std::optional<SongDesc> song = FindSong(inName);
    return song ? RenderSong(*song, SongSeed(inName, inSeed)) : std::vector<float>{};
}

size_t MusicLengthFrames(std::string_view inName, uint32_t) {
    const std::optional<SongDesc> song = FindSong(inName);
    return song ? Frames(LoopSeconds(*song)) : 0;
}

} // namespace art
