// lumetra_host: a headless VST3 host for checking what a DAW sees of a plug-in bundle.
#include "HostCore.h"
#include <iostream>

using namespace lumetra::host;

static int usage()
{
    std::cerr << "usage:\n"
                 "  lumetra_host inspect BUNDLE [--json]\n"
                 "  lumetra_host render BUNDLE (--midi FILE.mid | --demo) --out FILE.wav [--rate R] [--block N] [--seconds S] [--bpm B]\n"
                 "  lumetra_host state BUNDLE\n";
    return 2;
}

static juce::String optionValue (const juce::StringArray& args, const juce::String& name, const juce::String& fallback = {})
{
    const int i = args.indexOf (name);
    return (i >= 0 && i + 1 < args.size()) ? args[i + 1] : fallback;
}

static int run (const juce::StringArray& args)
{
    if (args.size() < 2)
        return usage();

    const auto command = args[0];
    const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (args[1]).getFullPathName();

    RenderOptions options;
    options.sampleRate = optionValue (args, "--rate", "44100").getDoubleValue();
    options.blockSize = optionValue (args, "--block", "512").getIntValue();
    options.seconds = optionValue (args, "--seconds", "4").getDoubleValue();
    options.bpm = optionValue (args, "--bpm", "120").getDoubleValue();

    if (options.sampleRate <= 0 || options.blockSize <= 0 || options.seconds <= 0 || options.bpm <= 0)
    {
        std::cerr << "rate, block, seconds and bpm must be positive\n";
        return 2;
    }

    juce::String error;
    auto plugin = loadBundle (bundle, options.sampleRate, options.blockSize, error);
    if (plugin.instance == nullptr)
    {
        std::cerr << "cannot load " << bundle << ": " << error << "\n";
        return 1;
    }

    if (command == "inspect")
    {
        const auto description = describePlugin (plugin);
        std::cout << (args.contains ("--json") ? juce::JSON::toString (description) : describeAsText (description)) << std::endl;
        return 0;
    }

    if (command == "render")
    {
        juce::MidiMessageSequence sequence;
        if (args.contains ("--demo"))
            sequence = demoSequence();
        else if (optionValue (args, "--midi").isNotEmpty())
        {
            if (! readMidiFile (juce::File::getCurrentWorkingDirectory().getChildFile (optionValue (args, "--midi")), sequence, error))
            {
                std::cerr << error << "\n";
                return 1;
            }
        }
        else
            return usage();

        const auto outPath = optionValue (args, "--out");
        if (outPath.isEmpty())
            return usage();

        const auto audio = render (*plugin.instance, sequence, options);
        const auto outFile = juce::File::getCurrentWorkingDirectory().getChildFile (outPath);
        if (! writeWav (outFile, audio, options.sampleRate, error))
        {
            std::cerr << error << "\n";
            return 1;
        }

        float peak = 0.0f;
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            peak = juce::jmax (peak, audio.getMagnitude (ch, 0, audio.getNumSamples()));

        std::cout << "wrote " << outFile.getFullPathName() << ": " << audio.getNumSamples() << " samples, "
                  << audio.getNumChannels() << " channels at " << options.sampleRate << " Hz, peak "
                  << juce::Decibels::toString (juce::Decibels::gainToDecibels (peak)) << std::endl;
        return 0;
    }

    if (command == "state")
    {
        const auto trip = roundTripState (bundle, *plugin.instance, error);
        if (error.isNotEmpty())
        {
            std::cerr << error << "\n";
            return 1;
        }
        std::cout << "state: " << trip.first.getSize() << " bytes saved, " << trip.second.getSize()
                  << " bytes after restore into a fresh instance: " << (trip.identical() ? "identical" : "DIFFERENT") << std::endl;
        return trip.identical() ? 0 : 1;
    }

    return usage();
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::CharPointer_UTF8 (argv[i]));

    return run (args);
}
