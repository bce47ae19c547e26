#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace lumetra::host
{
// The program's arguments, without its own name.
inline juce::StringArray commandLineArguments (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));
    return args;
}

// A path given on the command line, taken from the working directory when relative.
inline juce::File commandLineFile (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// The word after `name` on a command line, or the fallback when it is missing.
inline juce::String optionValue (const juce::StringArray& args, const juce::String& name, const juce::String& fallback = {})
{
    const int i = args.indexOf (name);
    return (i >= 0 && i + 1 < args.size()) ? args[i + 1] : fallback;
}

// A play head that reports a steady tempo and the position of the block being rendered.
class SteadyPlayHead : public juce::AudioPlayHead
{
public:
    double bpm = 120.0;
    double sampleRate = 44100.0;
    juce::int64 samplePosition = 0;
    bool playing = true;

    juce::Optional<PositionInfo> getPosition() const override;
};

struct LoadedPlugin
{
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};

// Loads the first instrument in a VST3 bundle; on failure, instance is null and error says why.
LoadedPlugin loadBundle (const juce::String& bundlePath, double sampleRate, int blockSize, juce::String& error);

// What a DAW sees of a loaded plug-in, as a JSON-friendly tree.
juce::var describePlugin (const LoadedPlugin& plugin);
juce::String describeAsText (const juce::var& description);

struct RenderOptions
{
    double sampleRate = 44100.0;
    int blockSize = 512;
    double seconds = 4.0;
    double bpm = 120.0;
};

// A short phrase of chords and a melody, timed in seconds.
juce::MidiMessageSequence demoSequence();
bool readMidiFile (const juce::File& file, juce::MidiMessageSequence& out, juce::String& error);

// Plays the sequence through the instance block by block, with the play head attached.
juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, const juce::MidiMessageSequence& sequence,
                                 const RenderOptions& options);

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error);

struct StateRoundTrip
{
    juce::MemoryBlock first, second;
    bool identical() const { return first == second; }
};

// Saves the state, restores it into a fresh instance of the same bundle and saves again.
StateRoundTrip roundTripState (const juce::String& bundlePath, juce::AudioPluginInstance& source, juce::String& error);
} // namespace lumetra::host
