// lumetra_bench: what the built bundle costs when a host plays it, beside a peer synthesiser.
// Prints markdown tables on stdout and progress on stderr. Run it through scripts/bench.sh.
#include "BenchRunner.h"
#include "HeapCounter.h"

#include <cstdlib>
#include <iostream>
#include <limits>

using namespace lumetra;
using namespace lumetra::bench;
using lumetra::host::commandLineArguments;
using lumetra::host::commandLineFile;
using lumetra::host::optionValue;

namespace
{
// The LV2 URI that create() looks up for the peer; when no installed LV2 plug-in answers to it,
// every peer case fails to load and records a hint naming the package to install.
const char* const peerUri = "http://synthv1.sourceforge.net/lv2";

// Everything the engine can be made to do at once: three oscillators with growing unison, the
// noise oscillator, the steepest low-pass with key-follow and resonance, drive, and the four
// modulators moving cutoff, pan and pitch.
const std::vector<ParameterSetting> heavyPatch {
    { "Oscillator 1 | Power", "On" },
    { "Oscillator 2 | Power", "On" },
    { "Oscillator 3 | Power", "On" },
    { "Oscillator 4 | Power", "On" },
    { "Unison | Oscillator 1 Voices", "1" },
    { "Unison | Oscillator 2 Voices", "4" },
    { "Unison | Oscillator 3 Voices", "16" },
    { "Unison | Oscillator 1 Detune", "0.8" },
    { "Unison | Oscillator 2 Detune", "0.8" },
    { "Unison | Oscillator 3 Detune", "0.8" },
    { "Unison | Oscillator 1 Width", "1" },
    { "Unison | Oscillator 2 Width", "1" },
    { "Unison | Oscillator 3 Width", "1" },
    { "Unison | Oscillator 4 Width", "1" },
    { "Filter | Power", "On" },
    { "Filter | Type", "LP 24dB" },
    { "Filter | Keyfollow", "On" },
    { "Filter | Cutoff", "2000" },
    { "Filter | Resonance", "0.7" },
    { "Drive | Gain", "12" },
    { "Envelope 1 | Attack", "20" },
    { "Envelope 1 | Decay", "2000" },
    { "Envelope 1 | Sustain", "0.6" },
    { "Envelope 1 | Release", "500" },
    { "Envelope 2 | Power", "On" },
    { "Envelope 2 | Attack", "50" },
    { "Envelope 2 | Decay", "3000" },
    { "Envelope 2 | Sustain", "0.3" },
    { "LFO 1 | Power", "On" },
    { "LFO 2 | Power", "On" },
    { "LFO 2 | Waveform", "Sine" },
    { "Envelope 1 > Filter Cutoff", "40" },
    { "Envelope 1 > Oscillator 1 Transpose", "5" },
    { "Envelope 1 > Oscillator 2 Transpose", "5" },
    { "Envelope 1 > Oscillator 3 Transpose", "5" },
    { "Envelope 1 > Oscillator 1 Pan", "30" },
    { "Envelope 1 > Oscillator 4 Pan", "30" },
    { "Envelope 2 > Filter Cutoff", "40" },
    { "Envelope 2 > Oscillator 1 transpose", "5" },
    { "Envelope 2 > Oscillator 2 transpose", "5" },
    { "Envelope 2 > Oscillator 3 transpose", "5" },
    { "Envelope 2 > Oscillator 2 pan", "30" },
    { "Envelope 2 > Oscillator 3 pan", "30" },
    { "LFO 1 > Filter cutoff", "30" },
    { "LFO 1 > Oscillator 1 transpose", "3" },
    { "LFO 1 > Oscillator 2 transpose", "3" },
    { "LFO 1 > Oscillator 3 transpose", "3" },
    { "LFO 1 > Oscillator 1 pan", "40" },
    { "LFO 1 > Oscillator 4 pan", "40" },
    { "LFO 2 > Filter Cutoff", "30" },
    { "LFO 2 > Oscillator 1 transpose", "3" },
    { "LFO 2 > Oscillator 2 transpose", "3" },
    { "LFO 2 > Oscillator 3 transpose", "3" },
    { "LFO 2 > Oscillator 2 pan", "40" },
    { "LFO 2 > Oscillator 3 pan", "40" },
};

// Takes the patch by value and returns it with one more setting, so withVoices ({}, "128") yields
// a patch whose only entry sets "Voicing | Voices" to 128.
std::vector<ParameterSetting> withVoices (std::vector<ParameterSetting> patch, const char* voices)
{
    patch.push_back ({ "Voicing | Voices", voices });
    return patch;
}

// Selects the loader in create() and the table, remarks and comparison rows a result is printed
// in.
enum class Engine { lumetra, peer };

// One benchmarked configuration; run() builds the list and each becomes a Result that gathers
// every repeat of it.
struct Case
{
    Engine engine;
    juce::String label;
    // Held notes passed to HostedRun::play; the idle case holds none.
    int notes;
    // The voices the per-voice cost is divided among: those the held notes sound, or the idle ones.
    int voices;
    // Settings applied to each fresh instance after construction; an empty patch leaves the
    // instance's defaults untouched.
    std::vector<ParameterSetting> patch;

    // The engine prefix keeps labels apart across engines, since both share the "default, N notes"
    // labels; --only and the progress lines use this, the per-engine tables only the bare label.
    juce::String fullLabel() const { return (engine == Engine::lumetra ? "Lumetra " : "synthv1 ") + label; }
};

// Collects one Measurement per repeat; problems print as warnings, remarks as plain notes.
struct Result
{
    Case benchCase;
    std::vector<Measurement> runs;
    juce::StringArray problems, remarks;
    // Set when an instance cannot be created; the repeat loop then skips the case for all later
    // runs.
    bool failed = false;

    // find() and the tables rely on this, because leastOf over no runs returns the largest double.
    bool measured() const { return ! failed && ! runs.empty(); }

    // Load elsewhere on the machine only ever adds to a run's cost, so the cheapest run stands for
    // the case; the worst block and the allocations are the worst of all runs.
    double corePercent() const { return leastOf ([] (const Measurement& m) { return m.corePercent(); }); }
    // Cheapest run's core share split over the voices, floored at one voice: 4 % of a core with 8
    // voices gives 0.5 % per voice.
    double perVoicePercent() const { return corePercent() / juce::jmax (1, benchCase.voices); }

    template <typename Fn>
    double mostOf (Fn&& fn) const
    {
        // Starts at zero, so a result with no runs reports 0 here.
        double most = 0.0;
        for (const auto& m : runs)
            most = juce::jmax (most, fn (m));
        return most;
    }

    template <typename Fn>
    double leastOf (Fn&& fn) const
    {
        double least = std::numeric_limits<double>::max();
        for (const auto& m : runs)
            least = juce::jmin (least, fn (m));
        return least;
    }
};

struct Options
{
    // The default comes from the LUMETRA_BUNDLE build definition; main replaces it with the full
    // path of --bundle or of that default.
    juce::String bundle = LUMETRA_BUNDLE;
    Settings settings;
    // Matches the default main passes for --repeats.
    int repeats = 3;
    bool withPeer = true;
    // Empty runs every case; otherwise matched case-insensitively against fullLabel().
    juce::String only;
};

// Exit status 2 keeps bad arguments apart from the 1 that run() returns for a load failure or a
// blind counter.
int usage()
{
    std::cerr << "usage: lumetra_bench [--bundle PATH] [--seconds S] [--warmup S] [--repeats N] [--no-peer] [--only TEXT]\n"
                 "  --seconds  audio measured per run (default 5); --warmup  audio played before measuring (default 1)\n"
                 "  --repeats  runs per case, taken in turns with the other cases; the cheapest is reported (default 3)\n"
                 "  --only     run only the cases whose label (e.g. \"Lumetra heavy, 8 notes\") contains TEXT\n";
    return 2;
}

// Fixed number of decimals, so 0.5 with 3 gives "0.500".
juce::String format (double value, int decimals) { return juce::String (value, decimals); }

// Takes the text after the colon of the first "model name" line of /proc/cpuinfo; without that
// file or line it falls back to JUCE's own CPU model string.
juce::String cpuModel()
{
    for (auto& line : juce::StringArray::fromLines (juce::File ("/proc/cpuinfo").loadFileAsString()))
        if (line.startsWith ("model name"))
            return line.fromFirstOccurrenceOf (":", false, false).trim();

    return juce::SystemStats::getCpuModel();
}

// Holds the options by reference, so they must outlive the Bench, and keeps one LV2 format object
// for every peer instance it creates.
class Bench
{
public:
    explicit Bench (const Options& o) : options (o) {}

    // The counter must see allocations made by the plug-in's own code, or an allocation-free
    // figure means nothing. Saving the state builds an XML tree inside the plug-in: a sure one.
    bool checkCounterSeesPlugin (juce::String& report)
    {
        juce::String error;
        auto plugin = host::loadBundle (options.bundle, options.settings.sampleRate, options.settings.blockSize, error);
        // The report then begins "cannot load", which run() checks to stop with exit status 1.
        if (plugin.instance == nullptr)
        {
            report = "cannot load " + options.bundle + ": " + error;
            return false;
        }

        // Called after the bundle is loaded so Lumetra.so is among the loaded objects whose code
        // segments can be recorded.
        const int segments = heap::watchCodeOf ("/Lumetra.so");
        juce::MemoryBlock state;
        heap::startCountingOnThisThread();
        plugin.instance->getStateInformation (state);
        const auto counts = heap::stopCounting();

        report << "Allocation counter check: saving the state made " << (int) counts.total << " allocations, "
               << (int) counts.fromWatchedCode << " of them called from Lumetra.so's own code (" << segments
               << " code segment(s) watched): " << (counts.fromWatchedCode > 0 ? "seen." : "NOT SEEN.");
        // Only allocations made from Lumetra.so's code count as proof; a nonzero total alone could
        // come from the host side.
        return counts.fromWatchedCode > 0;
    }

    // The peer drops the notes beyond its polyphony; its per-voice cost is divided among those it sounds.
    void countPeerVoices (Result& result)
    {
        auto& c = result.benchCase;
        // Lumetra cases and single notes keep voices equal to the held notes.
        if (c.engine != Engine::peer || c.notes <= 1)
            return;

        juce::StringArray ignored;
        // The factory lets the count use fresh peer instances; their load problems go to a list
        // that is thrown away, since the timed runs report their own.
        const auto sounding = countSoundingNotes ([&] { return create (Engine::peer, ignored); }, c.notes, options.settings);
        if (! sounding.deterministic)
        {
            result.remarks.add ("its output varies between identical runs, so all held notes are taken as sounding");
            return;
        }

        // For example 128 held notes of which 64 change the output set voices to 64 and add the
        // remark "sounds 64 of the 128 held notes".
        c.voices = sounding.count;
        if (sounding.count < c.notes)
            result.remarks.add ("sounds " + juce::String (sounding.count) + " of the " + juce::String (c.notes)
                                + " held notes; the others change nothing in its output");
    }

    // One run of a case on a fresh instance: the freshly constructed state plus the case's settings.
    void runOnce (Result& result)
    {
        const auto& c = result.benchCase;
        // A new instance every run, so nothing one run leaves behind affects the next.
        auto instance = create (c.engine, result.problems);
        if (instance == nullptr)
        {
            result.failed = true;
            return;
        }

        // settle() follows the patch, so it acts on the case's settings rather than the
        // constructed defaults.
        HostedRun hosted (*instance, options.settings);
        if (! c.patch.empty())
        {
            const auto problems = applySettings (*instance, c.patch);
            for (const auto& p : problems)
                result.problems.addIfNotAlreadyThere (p);
        }
        hosted.settle();
        result.runs.push_back (hosted.play (c.notes));
    }

private:
    // Returns null on failure after recording "cannot load: " plus the loader's error; the peer is
    // the first description the LV2 format finds for the URI.
    std::unique_ptr<juce::AudioPluginInstance> create (Engine engine, juce::StringArray& problems)
    {
        juce::String error;
        std::unique_ptr<juce::AudioPluginInstance> instance;

        if (engine == Engine::lumetra)
        {
            instance = host::loadBundle (options.bundle, options.settings.sampleRate, options.settings.blockSize, error).instance;
        }
        else
        {
            juce::OwnedArray<juce::PluginDescription> found;
            lv2.findAllTypesForFile (found, peerUri);
            if (found.isEmpty())
                error = juce::String ("no LV2 plug-in ") + peerUri + " (is synthv1-lv2 installed?)";
            else
                instance = lv2.createInstanceFromDescription (*found.getFirst(), options.settings.sampleRate,
                                                              options.settings.blockSize, error);
        }

        if (instance == nullptr)
            problems.addIfNotAlreadyThere ("cannot load: " + error);

        return instance;
    }

    const Options& options;
    juce::LV2PluginFormat lv2;
};

// Text for a target's verdict column.
juce::String passFail (bool pass) { return pass ? "PASS" : "FAIL"; }

juce::String peakText (const Result& r)
{
    // One non-finite run marks the whole case, ahead of the peak; otherwise the loudest run
    // counts, and a peak of 0.5 prints as -6.0 dBFS.
    bool finite = true;
    float peak = 0.0f;
    for (const auto& m : r.runs)
    {
        finite = finite && m.finite;
        peak = juce::jmax (peak, m.peak);
    }

    return ! finite ? juce::String ("NOT FINITE")
         : peak <= 0.0f ? juce::String ("silent")
                        : format (juce::Decibels::gainToDecibels (peak), 1) + " dBFS";
}

// One row per case of the given engine; the core column shows the cheapest run with the full range
// in brackets, while worst block and allocations take the worst run.
void printCaseTable (const std::vector<Result>& results, Engine engine, const Settings& s)
{
    std::cout << "| case | voices | % of one core (min to max) | % per voice | worst block, % of period | allocations per block | peak |\n"
                 "|---|---:|---:|---:|---:|---:|---:|\n";

    for (const auto& r : results)
    {
        if (r.benchCase.engine != engine)
            continue;

        std::cout << "| " << r.benchCase.label << " | " << r.benchCase.voices << " | ";
        if (! r.measured())
        {
            // Fills the five remaining cells so the markdown row keeps its width.
            std::cout << "not run | | | | |\n";
            continue;
        }

        const auto core = [] (const Measurement& m) { return m.corePercent(); };
        std::cout << format (r.corePercent(), 2) << " (" << format (r.leastOf (core), 2) << " to " << format (r.mostOf (core), 2) << ") | "
                  << format (r.perVoicePercent(), 3) << " | "
                  << format (r.mostOf ([&s] (const Measurement& m) { return m.worstBlockPercent (s); }), 1) << " | ";

        if (engine == Engine::lumetra)
            std::cout << format (r.mostOf ([] (const Measurement& m) { return m.allocationsPerBlock(); }), 2) << " ("
                      << format (r.mostOf ([] (const Measurement& m) { return m.blocks > 0 ? (double) m.allocationsFromPlugin / m.blocks : 0.0; }), 2)
                      << " from Lumetra.so)";
        else
            std::cout << "not counted";

        std::cout << " | " << peakText (r) << " |\n";
    }
    std::cout << "\n";
}

// Problems come before remarks for each case; a blank line follows only if anything was printed.
void printRemarks (const std::vector<Result>& results, Engine engine)
{
    bool any = false;
    for (const auto& r : results)
    {
        if (r.benchCase.engine != engine)
            continue;

        for (const auto& p : r.problems)
            std::cout << "- " << r.benchCase.label << ": WARNING: " << p << "\n";
        for (const auto& p : r.remarks)
            std::cout << "- " << r.benchCase.label << ": " << p << "\n";
        any = any || ! r.problems.isEmpty() || ! r.remarks.isEmpty();
    }

    if (any)
        std::cout << "\n";
}

// Returns the first measured result for that engine and label, or null when the case was filtered
// out by --only, failed or has no runs.
const Result* find (const std::vector<Result>& results, Engine engine, const juce::String& label)
{
    for (const auto& r : results)
        if (r.benchCase.engine == engine && r.benchCase.label == label && r.measured())
            return &r;
    return nullptr;
}

// "default, 1 note" or "default, 8 notes"; the same text builds the cases and looks them up in
// find(), so both must come from here.
juce::String notesLabel (int notes) { return "default, " + juce::String (notes) + (notes == 1 ? " note" : " notes"); }

int run (const Options& options)
{
    const auto& s = options.settings;
    Bench bench (options);

    juce::String counterReport;
    const bool counterSeesPlugin = bench.checkCounterSeesPlugin (counterReport);
    std::cerr << counterReport << std::endl;
    // Only a load failure stops here; a counter that is blind to the plug-in still lets the bench
    // run but makes the final exit status 1.
    if (counterReport.startsWith ("cannot load"))
        return 1;

    // Key 127 is held but starts no voice in Lumetra, so 128 notes sound 127 of its voices.
    std::vector<Case> cases;
    // The 1- and 8-note cases keep the default voice count; the 32- and 128-note cases set Voices
    // to match their notes.
    for (const auto& [notes, voicesParameter] : { std::pair { 1, "" }, { 8, "" }, { 32, "32" }, { 128, "128" } })
    {
        const auto patch = juce::String (voicesParameter).isEmpty() ? std::vector<ParameterSetting>() : withVoices ({}, voicesParameter);
        cases.push_back ({ Engine::lumetra, notesLabel (notes), notes, juce::jmin (notes, 127), patch });
    }
    // Holds no notes with 128 voices set, so its per-voice figure is its core share divided by
    // 128.
    cases.push_back ({ Engine::lumetra, "default, idle", 0, 128, withVoices ({}, "128") });
    cases.push_back ({ Engine::lumetra, "heavy, 1 note", 1, 1, heavyPatch });
    cases.push_back ({ Engine::lumetra, "heavy, 8 notes", 8, 8, heavyPatch });

    if (options.withPeer)
        for (const int notes : { 1, 8, 32, 128 })
            cases.push_back ({ Engine::peer, notesLabel (notes), notes, notes, {} });

    std::vector<Result> results;
    for (const auto& c : cases)
        if (options.only.isEmpty() || c.fullLabel().containsIgnoreCase (options.only))
            results.push_back ({ c, {}, {}, {}, false });

    // All voice counting happens before the timed repeats begin.
    for (auto& result : results)
    {
        if (result.benchCase.engine == Engine::peer && result.benchCase.notes > 1)
        {
            std::cerr << result.benchCase.fullLabel() << ": counting the voices that sound" << std::endl;
            bench.countPeerVoices (result);
        }
    }

    // The runs of each case are spread over the whole bench, so a burst of load elsewhere on
    // the machine does not land on all the runs of one case.
    for (int r = 0; r < options.repeats; ++r)
    {
        for (auto& result : results)
        {
            // A case whose instance could not be created once is not tried again.
            if (result.failed)
                continue;

            std::cerr << result.benchCase.fullLabel() << ", run " << (r + 1) << " of " << options.repeats << std::endl;
            bench.runOnce (result);
        }
    }

    // Problems go to stderr as well as into the remarks of the tables.
    for (const auto& r : results)
        for (const auto& p : r.problems)
            std::cerr << "warning: " << r.benchCase.fullLabel() << ": " << p << std::endl;

    std::cout << "Measured on " << cpuModel() << " (" << juce::SystemStats::getNumCpus() << " threads), "
              << format (s.sampleRate, 0) << " Hz, " << s.blockSize << "-sample blocks, " << format (s.measureSeconds, 1)
              << " s measured after " << format (s.warmupSeconds, 1) << " s of warm-up, cheapest of " << options.repeats
              << " runs (the range of all runs in brackets); CPU time of the processing thread.\n\n";

    std::cout << "#### Lumetra (VST3)\n\n";
    printCaseTable (results, Engine::lumetra, s);
    printRemarks (results, Engine::lumetra);

    if (options.withPeer)
    {
        std::cout << "#### synthv1 (LV2)\n\n";
        printCaseTable (results, Engine::peer, s);
        printRemarks (results, Engine::peer);

        std::cout << "#### Per-voice cost, Lumetra / synthv1 (default patches)\n\n"
                     "| notes | Lumetra % per voice | synthv1 % per voice | ratio |\n|---:|---:|---:|---:|\n";
        // A note count is skipped when either engine's case is missing or unmeasured.
        for (const int notes : { 1, 8, 32, 128 })
        {
            const auto* ours = find (results, Engine::lumetra, notesLabel (notes));
            const auto* peer = find (results, Engine::peer, notesLabel (notes));
            if (ours == nullptr || peer == nullptr)
                continue;

            std::cout << "| " << notes << " | " << format (ours->perVoicePercent(), 3) << " | " << format (peer->perVoicePercent(), 3)
                      << " | " << format (ours->perVoicePercent() / juce::jmax (1.0e-9, peer->perVoicePercent()), 2) << " |\n";
        }
        std::cout << "\n";
    }

    std::cout << "#### Targets\n\n| target | measured | result |\n|---|---:|---|\n";

    // Every target gets its row; one whose case was left out or could not run says so.
    const auto target = [] (const char* name, const juce::String& measured, const juce::String& verdict)
    {
        std::cout << "| " << name << " | " << (measured.isEmpty() ? juce::String ("not measured") : measured) << " | "
                  << (measured.isEmpty() ? juce::String ("-") : verdict) << " |\n";
    };

    {
        const auto* ours = find (results, Engine::lumetra, notesLabel (32));
        const auto* peer = find (results, Engine::peer, notesLabel (32));
        // -1 marks a missing side; the empty measured text then prints "not measured" and "-".
        const auto ratio = ours != nullptr && peer != nullptr ? ours->perVoicePercent() / juce::jmax (1.0e-9, peer->perVoicePercent()) : -1.0;
        target ("default-patch voice cost no higher than synthv1's (32 notes)",
                ratio >= 0.0 ? "ratio " + format (ratio, 2) : juce::String(), passFail (ratio <= 1.0));
    }

    {
        const auto* idle = find (results, Engine::lumetra, "default, idle");
        target ("128 idle voices under 0.5 % of a core", idle != nullptr ? format (idle->corePercent(), 3) + " %" : juce::String(),
                passFail (idle != nullptr && idle->corePercent() < 0.5));
    }

    {
        const auto* heavy = find (results, Engine::lumetra, "heavy, 8 notes");
        target ("heavy patch (unison 16), 8 notes under 100 % of a core", heavy != nullptr ? format (heavy->corePercent(), 1) + " %" : juce::String(),
                passFail (heavy != nullptr && heavy->corePercent() < 100.0));
    }

    {
        // Stays -1 when no Lumetra case was measured, which prints the row as not measured.
        double most = -1.0;
        for (const auto& r : results)
            if (r.benchCase.engine == Engine::lumetra && r.measured())
                most = juce::jmax (most, r.mostOf ([] (const Measurement& m) { return m.allocationsPerBlock(); }));

        target ("0 allocations per steady-state block", most >= 0.0 ? format (most, 2) + " (most of any case)" : juce::String(),
                counterSeesPlugin ? passFail (most == 0.0) : juce::String ("INVALID: the counter is blind to the plug-in"));
    }

    // The counter report is repeated at the end of the markdown so the tables carry their own
    // proof.
    std::cout << "\n" << counterReport << "\n";
    std::cout.flush();
    // Exit status 1 when the counter check failed, even if every target passed.
    return counterSeesPlugin ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    // The peer links Qt; without a display it must not look for one.
    setenv ("QT_QPA_PLATFORM", "offscreen", 0);

    juce::ScopedJuceInitialiser_GUI juceInit;
    const auto args = commandLineArguments (argc, argv);

    Options options;
    options.bundle = commandLineFile (optionValue (args, "--bundle", options.bundle)).getFullPathName();
    // A value that is not a number parses as 0 and is then rejected below as a bad duration.
    options.settings.measureSeconds = optionValue (args, "--seconds", "5").getDoubleValue();
    options.settings.warmupSeconds = optionValue (args, "--warmup", "1").getDoubleValue();
    options.repeats = optionValue (args, "--repeats", "3").getIntValue();
    options.withPeer = ! args.contains ("--no-peer");
    options.only = optionValue (args, "--only", {});

    // Non-positive measuring time, negative warm-up or fewer than one repeat print the usage and
    // exit 2.
    if (args.contains ("--help") || options.settings.measureSeconds <= 0.0 || options.settings.warmupSeconds < 0.0 || options.repeats < 1)
        return usage();

    return run (options);
}
