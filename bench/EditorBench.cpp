// lumetra_editor_bench: what the built bundle's editor costs the host's message thread, with the
// editor open in a real window on an X display (run it under Xvfb; scripts/bench.sh does).
// Prints a markdown table on stdout and progress on stderr.
//
// Once the editor is attached, the plug-in's JUCE gives up its own message thread and runs its
// timers, polls, repaints and X events on the host's run loop, so the CPU time of the host's
// message thread over a stretch of pumping is what the editor costs (plus the host's own loop,
// which is idle here).
#include "EditorHost.h"

#include <ctime>
#include <iostream>
#include <limits>

using namespace lumetra::host;

namespace
{
struct Options
{
    juce::String bundle = LUMETRA_BUNDLE;
    double seconds = 10.0, warmup = 2.0;
    int repeats = 3;
};

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

double wallSeconds() { return juce::Time::getMillisecondCounterHiRes() * 1.0e-3; }

// Chords that overlap across the loop's end, so notes sound all the time and both scopes keep moving.
juce::MidiMessageSequence overlappingChords()
{
    juce::MidiMessageSequence s;
    const int chords[4][3] = { { 48, 55, 64 }, { 50, 57, 65 }, { 52, 59, 67 }, { 53, 60, 69 } };
    for (int c = 0; c < 4; ++c)
        for (auto n : chords[c])
        {
            s.addEvent (juce::MidiMessage::noteOn (1, n, 0.8f), c * 0.25);
            s.addEvent (juce::MidiMessage::noteOff (1, n), c * 0.25 + 0.4);
        }
    s.sort();
    return s;
}

struct Case
{
    const char* label;
    bool playing;
    double targetPercent;
    std::vector<double> runs;

    double cheapest() const
    {
        double least = std::numeric_limits<double>::max();
        for (auto r : runs)
            least = juce::jmin (least, r);
        return least;
    }

    double dearest() const
    {
        double most = 0.0;
        for (auto r : runs)
            most = juce::jmax (most, r);
        return most;
    }
};

// Percent of one core the message thread spent while pumping for `seconds`.
double measureMessageThread (double seconds)
{
    const auto cpu0 = threadCpuSeconds();
    const auto wall0 = wallSeconds();
    pump ((int) (seconds * 1000.0));
    return 100.0 * (threadCpuSeconds() - cpu0) / juce::jmax (1.0e-9, wallSeconds() - wall0);
}

juce::String format (double value, int decimals) { return juce::String (value, decimals); }

int run (const Options& options)
{
    X11Desktop desktop;
    if (! desktop.isOpen())
    {
        std::cerr << "editor bench: no X display (run it under xvfb-run)\n";
        return 1;
    }

    juce::String error;
    auto plugin = loadBundle (options.bundle, 44100.0, 512, error);
    if (plugin.instance == nullptr)
    {
        std::cerr << "editor bench: cannot load " << options.bundle << ": " << error << "\n";
        return 1;
    }
    auto& instance = *plugin.instance;

    std::vector<Case> cases { { "open, idle (no notes)", false, 5.0, {} },
                              { "open, notes playing, both scopes moving", true, 10.0, {} } };
    // What the host's own loop costs with no editor (the plug-in's JUCE then runs on a thread of
    // its own): JUCE's dispatch loop sleeps 1 ms whenever its queue is empty, so it never idles fully.
    Case hostLoop { "closed (the host's own loop, for reference)", false, 0.0, {} };
    for (int r = 0; r < options.repeats; ++r)
    {
        std::cerr << "editor closed, run " << (r + 1) << " of " << options.repeats << std::endl;
        hostLoop.runs.push_back (measureMessageThread (options.seconds));
    }

    bool shown = true;
    {
        // Opened before the first block, as a DAW does, so the plug-in runs on the host's loop
        // from the start.
        EditorWindow window (instance, { 20, 20 });
        if (window.getEditor() == nullptr)
        {
            std::cerr << "editor bench: the plug-in made no editor\n";
            return 1;
        }

        // Runs of the two cases alternate, so a burst of load elsewhere does not land on all runs of one.
        for (int r = 0; r < options.repeats && shown; ++r)
        {
            for (auto& c : cases)
            {
                RealtimeRenderer renderer (instance, {});
                if (c.playing)
                    renderer.setLoop (overlappingChords(), 1.0);
                renderer.prepare();
                renderer.start();

                if (r == 0 && &c == &cases.front() && ! window.waitUntilShown (desktop))
                {
                    std::cerr << "editor bench: the plug-in's editor did not show\n";
                    shown = false;
                    break;
                }

                std::cerr << "editor " << c.label << ", run " << (r + 1) << " of " << options.repeats << std::endl;
                pump ((int) (options.warmup * 1000.0));
                c.runs.push_back (measureMessageThread (options.seconds));

                renderer.stopLoop();
                pump (100);
                renderer.stop();
            }
        }
    }
    // The plug-in's image cache outlives its editor for a few seconds (see EditorHost.h).
    pump (editorCloseGraceMilliseconds);

    if (! shown)
        return 1;

    std::cout << "#### Lumetra editor (host's message thread)\n\n"
              << "The editor open in a window on a " << desktop.getScreenArea().getWidth() << " x "
              << desktop.getScreenArea().getHeight() << " Xvfb screen, hosted by the project's host while its audio thread plays the instance in real time "
                 "(44100 Hz, 512-sample blocks); CPU time of the host's message thread (which runs the plug-in's "
                 "timers, polls and painting) over "
              << format (options.seconds, 1) << " s after " << format (options.warmup, 1) << " s, cheapest of "
              << options.repeats << " runs (the range of all runs in brackets). The figures include the host's own "
                 "loop, given on its own in the first row.\n\n"
              << "| case | % of one core (min to max) | target | result |\n|---|---:|---:|---|\n";

    std::cout << "| " << hostLoop.label << " | " << format (hostLoop.cheapest(), 2) << " (" << format (hostLoop.cheapest(), 2)
              << " to " << format (hostLoop.dearest(), 2) << ") | | |\n";
    for (const auto& c : cases)
    {
        const bool pass = c.cheapest() <= c.targetPercent;
        std::cout << "| " << c.label << " | " << format (c.cheapest(), 2) << " (" << format (c.cheapest(), 2) << " to "
                  << format (c.dearest(), 2) << ") | at most " << format (c.targetPercent, 0) << " % | "
                  << (pass ? "PASS" : "FAIL") << " |\n";
    }
    std::cout << "\n";
    std::cout.flush();
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    prepareX11();
    juce::ScopedJuceInitialiser_GUI juceInit;
    const auto args = commandLineArguments (argc, argv);

    Options options;
    options.bundle = commandLineFile (optionValue (args, "--bundle", options.bundle)).getFullPathName();
    options.seconds = optionValue (args, "--seconds", "10").getDoubleValue();
    options.warmup = optionValue (args, "--warmup", "2").getDoubleValue();
    options.repeats = optionValue (args, "--repeats", "3").getIntValue();

    if (args.contains ("--help") || options.seconds <= 0.0 || options.warmup < 0.0 || options.repeats < 1)
    {
        std::cerr << "usage: lumetra_editor_bench [--bundle PATH] [--seconds S] [--warmup S] [--repeats N]\n";
        return 2;
    }

    return run (options);
}
