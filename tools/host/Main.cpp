// lumetra_host: a headless VST3 host for checking what a DAW sees of a plug-in bundle.
#include "HostCore.h"
#include "EditorHost.h"
#include <iostream>

using namespace lumetra::host;

// Exit code 2 marks bad arguments; runtime failures return 1. Every argument check in run and
// runEditor returns through here.
static int usage()
{
    std::cerr << "usage:\n"
                 "  lumetra_host inspect BUNDLE [--json]\n"
                 "  lumetra_host render BUNDLE (--midi FILE.mid | --demo) --out FILE.wav [--rate R] [--block N] [--seconds S] [--bpm B]\n"
                 "  lumetra_host state BUNDLE\n"
                 "  lumetra_host editor BUNDLE --screenshot FILE.png [--callout X,Y] [--seconds S]\n";
    return 2;
}

// Accepts only two comma-separated runs of digits, so negative offsets are refused. " 120, 48"
// gives (120, 48); "120" or "-5,3" returns false and leaves out untouched.
static bool parsePoint (const juce::String& text, juce::Point<int>& out)
{
    const auto parts = juce::StringArray::fromTokens (text, ",", {});
    if (parts.size() != 2 || ! parts[0].trim().containsOnly ("0123456789") || ! parts[1].trim().containsOnly ("0123456789"))
        return false;
    out = { parts[0].getIntValue(), parts[1].getIntValue() };
    return true;
}

// Opens the editor in a window while the demo phrase plays, optionally clicks a point of the
// editor (e.g. a destinations button, to show its call-out), and saves what the screen shows.
static int runEditor (juce::AudioPluginInstance& instance, const juce::StringArray& args)
{
    const auto shotPath = optionValue (args, "--screenshot");
    // Text that is not a number parses as 0 and is then refused by the check below.
    const auto seconds = optionValue (args, "--seconds", "2").getDoubleValue();
    juce::Point<int> callout;
    const bool wantsCallout = args.contains ("--callout");
    // A --callout flag whose value does not parse is rejected rather than ignored.
    if (shotPath.isEmpty() || seconds <= 0 || (wantsCallout && ! parsePoint (optionValue (args, "--callout"), callout)))
        return usage();

    // A second X connection owned by the host, used for screenshots and synthetic input, apart
    // from the plug-in's own connection.
    X11Desktop desktop;
    if (! desktop.isOpen())
    {
        std::cerr << "editor: no X display (run it under xvfb-run)\n";
        return 1;
    }

    // The demo phrase is looped and the renderer prepared before the editor opens; start() follows
    // only once the window exists.
    RealtimeRenderer renderer (instance, {});
    renderer.setLoop (demoSequence(), 4.0);
    renderer.prepare();

    // Failures set result instead of returning early, so the window closes and the renderer stops
    // on every path below.
    int result = 0;
    {
        // Opened before the first block, the editor lends the plug-in the host's run loop, so
        // that the plug-in's latency report reaches the host on its message thread.
        EditorWindow window (instance, { 20, 20 });
        renderer.start();
        if (! window.waitUntilShown (desktop))
        {
            std::cerr << "editor: the plug-in's editor did not show\n";
            result = 1;
        }
        else
        {
            // With the default of 2 seconds this pumps messages for 2000 ms, so the editor draws
            // while audio plays.
            pump ((int) (seconds * 1000.0));
            auto area = window.getScreenBounds();

            if (wantsCallout)
            {
                // The callout point is relative to the editor's top-left. An editor at (20, 44)
                // clicked at 100,30 gives (120, 74) on screen.
                const auto at = area.getPosition() + callout;
                desktop.moveTo (at);
                // Short pumps between move, press and release let the plug-in read each event on
                // its own; the final 500 ms gives the call-out time to open.
                pump (30);
                desktop.button (1, true);
                pump (30);
                desktop.button (1, false);
                pump (500);

                // The shot takes in the whole call-out, a window of its own that opens beside the
                // clicked point (below or above it) and may reach past the editor.
                for (const auto dy : { -40, 40 })
                {
                    // Entry 1 of the path is the top-level window at the probed point. If it is
                    // not the editor's host window, it is taken as the call-out and its bounds
                    // join the shot.
                    const auto path = desktop.windowPathAt (desktop.getRootWindow(), at.translated (0, dy));
                    if (path.size() > 1 && path[1] != window.getHostWindow())
                        area = area.getUnion (desktop.getScreenBounds (path[1]));
                }
            }

            const auto shot = desktop.grab (area);
            const auto file = commandLineFile (shotPath);
            // The file is deleted first because FileOutputStream appends to an existing file.
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat png;
            // Converting to RGB drops the alpha channel from the PNG.
            if (! out.openedOk() || ! png.writeImageToStream (shot.convertedToFormat (juce::Image::RGB), out))
            {
                std::cerr << "editor: cannot write " << file.getFullPathName() << "\n";
                result = 1;
            }
            else
                std::cout << "wrote " << file.getFullPathName() << ": " << shot.getWidth() << " x " << shot.getHeight()
                          << " of the screen at " << area.getX() << "," << area.getY() << std::endl;
        }
    }

    // This runs after the window's scope has closed it: the loop stops, pending messages are
    // pumped, and only then is the renderer stopped.
    renderer.stopLoop();
    pump (100);
    renderer.stop();
   #if JUCE_DEBUG
    pump (editorCloseGraceMilliseconds);
   #endif
    return result;
}

// The first word is the command and the second the bundle path. Options are parsed and the bundle
// loaded before dispatch, so an unknown command still loads the bundle before printing usage.
static int run (const juce::StringArray& args)
{
    if (args.size() < 2)
        return usage();

    const auto command = args[0];
    const auto bundle = commandLineFile (args[1]).getFullPathName();

    RenderOptions options;
    // Non-numeric values parse as 0 and are rejected by the positivity check.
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
        // --json prints the raw tree; otherwise describeAsText formats it.
        std::cout << (args.contains ("--json") ? juce::JSON::toString (description) : describeAsText (description)) << std::endl;
        return 0;
    }

    if (command == "render")
    {
        juce::MidiMessageSequence sequence;
        // --demo wins when both --demo and --midi are given.
        if (args.contains ("--demo"))
            sequence = demoSequence();
        else if (optionValue (args, "--midi").isNotEmpty())
        {
            if (! readMidiFile (commandLineFile (optionValue (args, "--midi")), sequence, error))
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
        const auto outFile = commandLineFile (outPath);
        if (! writeWav (outFile, audio, options.sampleRate, error))
        {
            std::cerr << error << "\n";
            return 1;
        }

        // The peak is the largest absolute sample across all channels, reported in decibels.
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
        // Failure is signalled through error, not through the saved blocks.
        if (error.isNotEmpty())
        {
            std::cerr << error << "\n";
            return 1;
        }
        std::cout << "state: " << trip.first.getSize() << " bytes saved, " << trip.second.getSize()
                  << " bytes after restore into a fresh instance: " << (trip.identical() ? "identical" : "DIFFERENT") << std::endl;
        // A nonzero exit when the restored state differs lets scripts detect it.
        return trip.identical() ? 0 : 1;
    }

    if (command == "editor")
        return runEditor (*plugin.instance, args);

    return usage();
}

int main (int argc, char* argv[])
{
    // Xlib must be prepared before the JUCE initialiser and before any bundle loads and opens its
    // own connection.
    prepareX11();
    juce::ScopedJuceInitialiser_GUI juce;
    const auto args = commandLineArguments (argc, argv);

    return run (args);
}
