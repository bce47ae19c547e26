/*
 * Offers host-side building blocks for driving a VST3 instance without a DAW. loadBundle opens a
 * bundle, and describePlugin turns the instance into a tree of vars that describeAsText prints.
 * demoSequence and readMidiFile supply MIDI, which render plays offline, block by block against a
 * SteadyPlayHead, and writeWav saves. roundTripState checks that state saved from one instance
 * reads back the same through a fresh instance of the same bundle.
 */
#include "HostCore.h"

namespace lumetra::host
{
juce::Optional<juce::AudioPlayHead::PositionInfo> SteadyPlayHead::getPosition() const
{
    // Reports a fixed 4/4 position derived only from the sample count. For example, 66150 samples
    // at 44100 Hz and 120 bpm is 1.5 s, or 3 quarter notes, in the bar that starts at 0; 88200
    // samples gives ppq 4 and a bar start of 4.
    PositionInfo info;
    info.setBpm (bpm);
    info.setTimeSignature (TimeSignature { 4, 4 });
    info.setTimeInSamples (samplePosition);
    info.setTimeInSeconds ((double) samplePosition / sampleRate);
    const auto ppq = (double) samplePosition / sampleRate * bpm / 60.0;
    info.setPpqPosition (ppq);
    info.setPpqPositionOfLastBarStart (std::floor (ppq / 4.0) * 4.0);
    info.setIsPlaying (playing);
    return info;
}

LoadedPlugin loadBundle (const juce::String& bundlePath, double sampleRate, int blockSize, juce::String& error)
{
    LoadedPlugin result;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundlePath);

    if (found.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundlePath;
        return result;
    }

    // Only the first type found in the bundle is used. On failure createInstanceFromDescription
    // fills `error` and leaves the instance null, which callers test.
    result.description = *found.getFirst();
    result.instance = format.createInstanceFromDescription (result.description, sampleRate, blockSize, error);
    return result;
}

static juce::String channelSetName (const juce::AudioChannelSet& set)
{
    return set.isDisabled() ? juce::String ("disabled") : set.getDescription();
}

juce::var describePlugin (const LoadedPlugin& plugin)
{
    auto& instance = *plugin.instance;
    // Each DynamicObject becomes owned by the var it is wrapped in, so none is deleted here.
    auto* root = new juce::DynamicObject();
    root->setProperty ("name", instance.getName());
    root->setProperty ("descriptiveName", plugin.description.descriptiveName);
    root->setProperty ("vendor", plugin.description.manufacturerName);
    root->setProperty ("version", plugin.description.version);
    root->setProperty ("category", plugin.description.category);
    root->setProperty ("isInstrument", plugin.description.isInstrument);
    root->setProperty ("uniqueId", juce::String::toHexString (plugin.description.uniqueId));
    root->setProperty ("acceptsMidi", instance.acceptsMidi());
    root->setProperty ("producesMidi", instance.producesMidi());
    root->setProperty ("latencySamples", instance.getLatencySamples());
    root->setProperty ("tailSeconds", instance.getTailLengthSeconds());
    root->setProperty ("numPrograms", instance.getNumPrograms());

    juce::Array<juce::var> buses;
    for (const bool isInput : { true, false })
    {
        for (int i = 0; i < instance.getBusCount (isInput); ++i)
        {
            auto* bus = instance.getBus (isInput, i);
            auto* b = new juce::DynamicObject();
            b->setProperty ("direction", isInput ? "input" : "output");
            b->setProperty ("name", bus->getName());
            b->setProperty ("layout", channelSetName (bus->getCurrentLayout()));
            b->setProperty ("channels", bus->getNumberOfChannels());
            buses.add (juce::var (b));
        }
    }
    root->setProperty ("buses", buses);

    juce::Array<juce::var> params;
    for (auto* p : instance.getParameters())
    {
        auto* o = new juce::DynamicObject();
        o->setProperty ("index", p->getParameterIndex());
        // Only hosted parameters carry an id; for others the property is absent and describeAsText
        // prints it as empty.
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            o->setProperty ("id", hosted->getParameterID());
        o->setProperty ("name", p->getName (1024));
        o->setProperty ("label", p->getLabel());
        // The texts at normalised 0 and 1 serve as a readable range, whatever the parameter's real
        // units are.
        o->setProperty ("min", p->getText (0.0f, 1024));
        o->setProperty ("max", p->getText (1.0f, 1024));
        o->setProperty ("defaultNormalised", p->getDefaultValue());
        o->setProperty ("default", p->getText (p->getDefaultValue(), 1024));
        o->setProperty ("steps", p->getNumSteps());
        o->setProperty ("discrete", p->isDiscrete());
        o->setProperty ("boolean", p->isBoolean());
        o->setProperty ("automatable", p->isAutomatable());
        juce::Array<juce::var> choices;
        // Choices are listed only for discrete, non-boolean parameters with at most 64 steps, to
        // keep long step lists out of the output.
        if (p->isDiscrete() && ! p->isBoolean() && p->getNumSteps() <= 64)
            for (auto& s : p->getAllValueStrings())
                choices.add (s);
        o->setProperty ("choices", choices);
        params.add (juce::var (o));
    }
    root->setProperty ("parameters", params);
    return juce::var (root);
}

juce::String describeAsText (const juce::var& d)
{
    juce::String s;
    s << "name: " << d["name"].toString() << "\n"
      << "vendor: " << d["vendor"].toString() << "\n"
      << "version: " << d["version"].toString() << "\n"
      << "category: " << d["category"].toString() << "\n"
      << "instrument: " << (bool (d["isInstrument"]) ? "yes" : "no") << "\n"
      << "MIDI in: " << (bool (d["acceptsMidi"]) ? "yes" : "no") << ", MIDI out: " << (bool (d["producesMidi"]) ? "yes" : "no") << "\n"
      << "latency: " << d["latencySamples"].toString() << " samples, tail: " << d["tailSeconds"].toString() << " s\n"
      << "programs: " << d["numPrograms"].toString() << "\n";

    // Expects the shape that describePlugin produces, with both "buses" and "parameters" present
    // as arrays.
    for (auto& b : *d["buses"].getArray())
        s << b["direction"].toString() << " bus \"" << b["name"].toString() << "\": " << b["layout"].toString()
          << " (" << b["channels"].toString() << " ch)\n";

    s << "parameters: " << d["parameters"].getArray()->size() << "\n";
    for (auto& p : *d["parameters"].getArray())
        s << "  [" << p["index"].toString() << "] id " << p["id"].toString() << " \"" << p["name"].toString()
          << "\" range " << p["min"].toString() << " .. " << p["max"].toString() << ", default " << p["default"].toString() << "\n";
    return s;
}

juce::MidiMessageSequence demoSequence()
{
    juce::MidiMessageSequence seq;
    auto note = [&seq] (int n, double start, double length, float velocity)
    {
        seq.addEvent (juce::MidiMessage::noteOn (1, n, velocity), start);
        seq.addEvent (juce::MidiMessage::noteOff (1, n), start + length);
    };

    // Four three-note chords 0.9 s apart, each held 0.8 s, span 0 to 3.5 s; the eight melody notes
    // 0.45 s apart, each 0.4 s long, end at 3.55 s.
    const int chords[4][3] = { { 48, 55, 64 }, { 45, 52, 60 }, { 41, 48, 57 }, { 43, 50, 59 } };
    for (int c = 0; c < 4; ++c)
        for (auto n : chords[c])
            note (n, c * 0.9, 0.8, 0.7f);

    const int melody[] = { 72, 74, 76, 79, 77, 76, 74, 72 };
    for (int i = 0; i < 8; ++i)
        note (melody[i], i * 0.45, 0.4, 0.9f);

    // Links each note-on to its note-off; the sort then orders the events by time for the
    // index-based playback in render.
    seq.updateMatchedPairs();
    seq.sort();
    return seq;
}

bool readMidiFile (const juce::File& file, juce::MidiMessageSequence& out, juce::String& error)
{
    juce::FileInputStream in (file);
    juce::MidiFile midi;

    if (! in.openedOk() || ! midi.readFrom (in))
    {
        error = "cannot read MIDI file " + file.getFullPathName();
        return false;
    }

    // Ticks must become seconds before the tracks are merged, since render and the loop read
    // timestamps as seconds.
    midi.convertTimestampTicksToSeconds();
    out.clear();
    for (int t = 0; t < midi.getNumTracks(); ++t)
        out.addSequence (*midi.getTrack (t), 0.0);
    out.sort();
    return true;
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, const juce::MidiMessageSequence& sequence,
                                 const RenderOptions& options)
{
    const int channels = juce::jmax (instance.getTotalNumOutputChannels(), instance.getTotalNumInputChannels());
    // For example, 2 s at 44100 Hz is 88200 samples; with 512-sample blocks that is 173 blocks,
    // the last of them 136 samples long.
    const auto total = (int) std::ceil (options.seconds * options.sampleRate);
    juce::AudioBuffer<float> out (instance.getTotalNumOutputChannels(), total);
    out.clear();

    SteadyPlayHead playHead;
    playHead.bpm = options.bpm;
    playHead.sampleRate = options.sampleRate;
    instance.setPlayHead (&playHead);
    instance.setRateAndBufferSizeDetails (options.sampleRate, options.blockSize);
    instance.prepareToPlay (options.sampleRate, options.blockSize);

    juce::AudioBuffer<float> block (channels, options.blockSize);
    juce::MidiBuffer midi;
    int next = 0;

    for (int pos = 0; pos < total; pos += options.blockSize)
    {
        const int n = juce::jmin (options.blockSize, total - pos);
        // Shrinking for the last block keeps the allocation (avoidReallocating), so no memory is
        // freed or taken in the loop.
        block.setSize (channels, n, false, false, true);
        block.clear();
        midi.clear();

        // `next` carries on between blocks, so each event is sent once, in the block that holds
        // its rounded sample time; an event before the block's start goes at offset 0.
        for (; next < sequence.getNumEvents(); ++next)
        {
            const auto& m = sequence.getEventPointer (next)->message;
            const auto at = (juce::int64) std::llround (m.getTimeStamp() * options.sampleRate);
            if (at >= pos + n)
                break;
            midi.addEvent (m, (int) juce::jmax ((juce::int64) 0, at - pos));
        }

        playHead.samplePosition = pos;
        instance.processBlock (block, midi);

        // Only the output channels are kept; any extra input channels in the block are dropped.
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            out.copyFrom (ch, pos, block, ch, 0, n);
    }

    instance.releaseResources();
    instance.setPlayHead (nullptr);
    return out;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate, juce::String& error)
{
    // The old file goes first, since writing to an existing file would append to it.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream());
    if (stream == nullptr)
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 24, {}, 0));
    if (writer == nullptr)
    {
        error = "cannot create a WAV writer";
        return false;
    }

    // The writer took ownership of the stream when it was created, so the pointer is given up only
    // after that succeeded; on the failure path above the unique_ptr still frees it.
    stream.release();
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}

StateRoundTrip roundTripState (const juce::String& bundlePath, juce::AudioPluginInstance& source, juce::String& error)
{
    // `first` holds the source's state and `second` what a fresh instance gives back after loading
    // it; a successful round trip leaves them equal.
    StateRoundTrip result;
    source.getStateInformation (result.first);

    // A source that was never prepared reports no rate or block size, so 44100 Hz and a block of
    // at least 1 are used instead.
    auto fresh = loadBundle (bundlePath, source.getSampleRate() > 0 ? source.getSampleRate() : 44100.0,
                             juce::jmax (1, source.getBlockSize()), error);
    // On a failed load `second` stays empty and `error` explains why.
    if (fresh.instance == nullptr)
        return result;

    fresh.instance->setStateInformation (result.first.getData(), (int) result.first.getSize());
    fresh.instance->getStateInformation (result.second);
    return result;
}
} // namespace lumetra::host
