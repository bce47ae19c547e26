#pragma once

#include "HostCore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lumetra::bench
{
struct Settings
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    double bpm = 120.0;
    // Long enough for the attacks and the first decays to pass before anything is measured.
    double warmupSeconds = 1.0;
    double measureSeconds = 5.0;
};

// What one run of a held chord cost, over its measured blocks only.
struct Measurement
{
    int notes = 0;
    int blocks = 0;
    double audioSeconds = 0.0;
    double cpuSeconds = 0.0;
    double worstBlockSeconds = 0.0;
    std::uint64_t allocations = 0;
    std::uint64_t allocationsFromPlugin = 0;
    float peak = 0.0f;
    bool finite = true;

    double corePercent() const { return audioSeconds > 0.0 ? 100.0 * cpuSeconds / audioSeconds : 0.0; }
    double worstBlockPercent (const Settings& s) const { return 100.0 * worstBlockSeconds * s.sampleRate / s.blockSize; }
    double allocationsPerBlock() const { return blocks > 0 ? (double) allocations / blocks : 0.0; }
};

// Key of note i (0 to 127) of a held chord on channel 1: C2 and up, then down from B1, with key
// 127 last, so that every count up to 128 holds distinct keys.
int chordKey (int index);

// How many of the first `notes` chord notes the instances' output depends on, for an engine that
// drops the notes beyond its polyphony: the largest k for which holding k notes sounds different
// from holding k - 1. An engine whose output differs between two identical runs cannot be
// judged this way; then all the notes are taken as sounding and `deterministic` is false.
struct SoundingNotes
{
    int count = 0;
    bool deterministic = true;
};

SoundingNotes countSoundingNotes (const std::function<std::unique_ptr<juce::AudioPluginInstance>()>& create,
                                  int notes, const Settings& settings);

// One parameter, set the way a host's generic editor does: by name, from its display text.
struct ParameterSetting
{
    const char* name;
    const char* text;
};

// Sets each parameter and reads it back; returns one line per setting that did not take.
juce::StringArray applySettings (juce::AudioPluginInstance& instance, const std::vector<ParameterSetting>& settings);

// Drives one instance as a DAW would: a play head with a steady tempo, prepared at the bench's
// rate and block size, blocks pulled one after another with the host's MIDI.
class HostedRun
{
public:
    HostedRun (juce::AudioPluginInstance& instance, const Settings& settings);
    ~HostedRun();

    // A few silent blocks carry parameter changes made before them into the processor; the
    // instance is then prepared again, as a host does when it activates a loaded project.
    void settle();

    // Starts the notes over the first blocks, lets them play through the warm-up, then measures.
    Measurement play (int notes);

private:
    double processOneBlock (const juce::MidiBuffer& midi);

    juce::AudioPluginInstance& instance;
    Settings settings;
    host::SteadyPlayHead playHead;
    juce::AudioBuffer<float> buffer;
    juce::int64 position = 0;

    JUCE_DECLARE_NON_COPYABLE (HostedRun)
};
} // namespace lumetra::bench
