/*
 * Checks that each parameter holder section of the processor points at the parameters whose IDs it
 * should own, and that it writes them back in ID order. IDs are consecutive decimal strings, and
 * every holder owns one run: its plain fields first, then, for modulation sources, a run of depth
 * fields. A source's depths follow one fixed destination order but skip the source itself, which
 * the explicit checks pin down. The save tests read attribute names and values back from an
 * XmlElement filled by saveToXml.
 */
#include <gtest/gtest.h>
#include "core/PluginProcessor.h"

namespace
{
// Checks that the fields, listed by name in field order, hold the parameters first, first + 1, ...
void expectConsecutive (const char* holder, int first, std::initializer_list<juce::RangedAudioParameter*> fields)
{
    int expected = first;

    for (auto* field : fields)
    {
        // ASSERT_NE returns only from this helper on a null field, so later holders in the calling
        // test are still checked; the streamed number is the field's position in the list.
        ASSERT_NE (field, nullptr) << holder << " field " << (expected - first);
        EXPECT_EQ (field->paramID, juce::String (expected)) << holder << " field " << (expected - first);
        ++expected;
    }
}

// The attribute names a holder writes, in the order it writes them.
juce::StringArray savedNames (Parameters& holder)
{
    // A fresh element per call, so the attributes read back are only this holder's.
    juce::XmlElement element ("probe");
    holder.saveToXml (element);

    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));
    return names;
}
} // namespace

// Plain fields only; where a run stops short of the next holder's first ID, the rest of that
// holder's run is its depth fields, checked in the next test.
TEST (ParameterHolders, SectionFieldsHoldTheirParameters)
{
    LumetraAudioProcessor p;

    const auto& o1 = p.oscillator1Parameters;
    expectConsecutive ("Oscillator1Parameters", 0, { o1.power, o1.transpose, o1.phase, o1.waveform, o1.waveshaper,
                                                      o1.shape, o1.modulator, o1.modulation, o1.pan, o1.level });
    const auto& o2 = p.oscillator2Parameters;
    expectConsecutive ("Oscillator2Parameters", 10, { o2.power, o2.transpose, o2.phase, o2.waveform, o2.waveshaper,
                                                       o2.shape, o2.modulator, o2.modulation, o2.pan, o2.level });
    const auto& o3 = p.oscillator3Parameters;
    expectConsecutive ("Oscillator3Parameters", 20, { o3.power, o3.waveform, o3.transpose, o3.phase, o3.pan, o3.level });
    const auto& o4 = p.oscillator4Parameters;
    expectConsecutive ("Oscillator4Parameters", 26, { o4.power, o4.filterType, o4.cutoff, o4.pan, o4.level });
    expectConsecutive ("DriveParameters", 31, { p.driveParameters.gain, p.driveParameters.backward });
    const auto& f = p.filterParameters;
    expectConsecutive ("FilterParameters", 33, { f.power, f.type, f.cutoff, f.resonance, f.gain, f.mix, f.keyfollow,
                                                 f.oscillator1, f.oscillator2, f.oscillator3, f.oscillator4 });
    expectConsecutive ("OutputParameters", 44, { p.outputParameters.gain });

    const auto& e1 = p.envelope1Parameters;
    // Envelope 1's plain fields are 45 to 51, and its depths start at 52.
    expectConsecutive ("Envelope1Parameters", 45, { e1.power, e1.sensitivity, e1.attack, e1.decay, e1.sustain, e1.release, e1.level });
    const auto& e2 = p.envelope2Parameters;
    expectConsecutive ("Envelope2Parameters", 83, { e2.power, e2.sensitivity, e2.attack, e2.decay, e2.sustain, e2.release, e2.level });
    const auto& l1 = p.lfo1Parameters;
    expectConsecutive ("LFO1Parameters", 121, { l1.power, l1.waveform, l1.pulsewidth, l1.frequency, l1.fadeIn, l1.level,
                                                l1.synchronize, l1.reset, l1.resetPoint, l1.amplitudeType });
    const auto& l2 = p.lfo2Parameters;
    expectConsecutive ("LFO2Parameters", 160, { l2.power, l2.waveform, l2.pulsewidth, l2.frequency, l2.fadeIn, l2.level,
                                                l2.synchronize, l2.reset, l2.resetPoint, l2.amplitudeType });

    const auto& g = p.glideParameters;
    expectConsecutive ("GlideParameters", 199, { g.oscillator1, g.oscillator2, g.oscillator3, g.mode, g.time });
    const auto& v = p.voicingParameters;
    expectConsecutive ("VoicingParameters", 204, { v.monophonic, v.voices, v.legato, v.transpose, v.rangeOfDetune });
    const auto& u = p.unisonParameters;
    expectConsecutive ("UnisonParameters", 209, { u.oscillator1Voices, u.oscillator1Randomize, u.oscillator1Width, u.oscillator1Detune,
                                                  u.oscillator2Voices, u.oscillator2Randomize, u.oscillator2Width, u.oscillator2Detune,
                                                  u.oscillator3Voices, u.oscillator3Randomize, u.oscillator3Width, u.oscillator3Detune,
                                                  u.oscillator4Voices, u.oscillator4Width });
    expectConsecutive ("PitchwheelParameters", 223, { p.pitchwheelParameters.pitchBendUp, p.pitchwheelParameters.pitchBendDown });
    // Controller 1 has a single plain field, 289, and its depths begin at 290.
    expectConsecutive ("Controller1Parameters", 289, { p.controller1Parameters.ccNumber });
    expectConsecutive ("Controller2Parameters", 322, { p.controller2Parameters.ccNumber });
}

TEST (ParameterHolders, DepthFieldsFollowTheDestinationOrder)
{
    LumetraAudioProcessor p;

    // Targets 1 to 24 (Oscillator 1 Transpose to Filter Mix), common to every source.
    auto common = [] (const auto& h) -> std::vector<juce::RangedAudioParameter*>
    {
        return { h.oscillator1Transpose, h.oscillator1Phase, h.oscillator1Shape, h.oscillator1Modulation, h.oscillator1Pan,
                 h.oscillator1Level, h.oscillator2Transpose, h.oscillator2Phase, h.oscillator2Shape, h.oscillator2Modulation,
                 h.oscillator2Pan, h.oscillator2Level, h.oscillator3Transpose, h.oscillator3Phase, h.oscillator3Pan,
                 h.oscillator3Level, h.oscillator4Cutoff, h.oscillator4Pan, h.oscillator4Level, h.driveGain,
                 h.filterCutoff, h.filterResonance, h.filterGain, h.filterMix };
    };
    // fields is taken by value so rest can be appended to the common list; ASSERT_NE returns only
    // from this lambda.
    auto check = [] (const char* holder, int first, std::vector<juce::RangedAudioParameter*> fields,
                     std::initializer_list<juce::RangedAudioParameter*> rest)
    {
        fields.insert (fields.end(), rest);
        int expected = first;
        for (auto* field : fields)
        {
            ASSERT_NE (field, nullptr) << holder;
            EXPECT_EQ (field->paramID, juce::String (expected++)) << holder;
        }
    };

    const auto& e1 = p.envelope1Parameters;
    check ("Envelope1Parameters", 52, common (e1), { e1.envelope2Level, e1.lfo1Pulsewidth, e1.lfo1Frequency, e1.lfo1Level,
                                                     e1.lfo2Pulsewidth, e1.lfo2Frequency, e1.lfo2Level });
    const auto& e2 = p.envelope2Parameters;
    check ("Envelope2Parameters", 90, common (e2), { e2.envelope1Level, e2.lfo1Pulsewidth, e2.lfo1Frequency, e2.lfo1Level,
                                                     e2.lfo2Pulsewidth, e2.lfo2Frequency, e2.lfo2Level });
    const auto& l1 = p.lfo1Parameters;
    // LFO 1's common targets take 131 to 154, then envelope 1 and 2 at 155 and 156, then LFO 2
    // directly at 157: five extras in all.
    check ("LFO1Parameters", 131, common (l1), { l1.envelope1Level, l1.envelope2Level, l1.lfo2Pulsewidth, l1.lfo2Frequency, l1.lfo2Level });
    const auto& l2 = p.lfo2Parameters;
    check ("LFO2Parameters", 170, common (l2), { l2.envelope1Level, l2.envelope2Level, l2.lfo1Pulsewidth, l2.lfo1Frequency, l2.lfo1Level });

    // Sources that are not targets themselves take all eight extra destinations.
    auto all = [&] (const char* holder, int first, const auto& h)
    {
        check (holder, first, common (h), { h.envelope1Level, h.envelope2Level, h.lfo1Pulsewidth, h.lfo1Frequency, h.lfo1Level,
                                            h.lfo2Pulsewidth, h.lfo2Frequency, h.lfo2Level });
    };
    // Velocity uses 225 to 248 for the common targets and 249 to 256 for the eight extras, so LFO
    // 1 level is 253 and LFO 2 level is 256, the IDs the save test reads.
    all ("VelocityParameters", 225, p.velocityParameters);
    all ("AftertouchParameters", 257, p.aftertouchParameters);
    all ("Controller1Parameters", 290, p.controller1Parameters);
    all ("Controller2Parameters", 323, p.controller2Parameters);

    // The places where a source leaves out its own targets.
    EXPECT_EQ (l1.envelope2Level->paramID, "156");
    EXPECT_EQ (l1.lfo2Pulsewidth->paramID, "157");
    EXPECT_EQ (l2.envelope2Level->paramID, "195");
    EXPECT_EQ (l2.lfo1Pulsewidth->paramID, "196");
    EXPECT_EQ (e1.filterMix->paramID, "75");
    EXPECT_EQ (e1.envelope2Level->paramID, "76");
}

TEST (ParameterHolders, EachHolderWritesItsFieldsInIdentifierOrder)
{
    LumetraAudioProcessor p;
    // Holds the holder by reference so saveToXml writes the processor's own parameters.
    struct Case { Parameters& holder; int first, count; };
    // Envelope 1 has 7 plain fields, 24 common and 7 extra depths, 38 in all; controller holders
    // add their CC number to 32 depths, 33 in all. The last run ends at 322 + 33 = 355, the
    // parameter total the table test asserts.
    const Case cases[] = {
        { p.oscillator1Parameters, 0, 10 }, { p.oscillator2Parameters, 10, 10 }, { p.oscillator3Parameters, 20, 6 },
        { p.oscillator4Parameters, 26, 5 }, { p.driveParameters, 31, 2 }, { p.filterParameters, 33, 11 },
        { p.outputParameters, 44, 1 }, { p.envelope1Parameters, 45, 38 }, { p.envelope2Parameters, 83, 38 },
        { p.lfo1Parameters, 121, 39 }, { p.lfo2Parameters, 160, 39 }, { p.glideParameters, 199, 5 },
        { p.voicingParameters, 204, 5 }, { p.unisonParameters, 209, 14 }, { p.pitchwheelParameters, 223, 2 },
        { p.velocityParameters, 225, 32 }, { p.aftertouchParameters, 257, 32 }, { p.controller1Parameters, 289, 33 },
        { p.controller2Parameters, 322, 33 },
    };

    for (auto& c : cases)
    {
        juce::StringArray expected;
        for (int i = 0; i < c.count; ++i)
            expected.add (juce::String (c.first + i));

        EXPECT_EQ (savedNames (c.holder), expected) << "holder starting at " << c.first;
    }
}

TEST (ParameterHolders, SaveWritesEachKindAsANumber)
{
    LumetraAudioProcessor p;
    // The host path takes normalised values, and 0.5 is the lowest that turns a bool on.
    p.oscillator2Parameters.power->setValueNotifyingHost (0.5f);
    p.filterParameters.keyfollow->setValueNotifyingHost (0.49f);
    *p.filterParameters.type = 7;
    *p.voicingParameters.voices = 12;
    *p.velocityParameters.lfo1Level = 30.0f;
    *p.velocityParameters.lfo2Level = -50.0f;
    *p.filterParameters.cutoff = 1234.5678f;

    // From the first test, oscillator 2 power is 10, filter type, cutoff and keyfollow are 34, 35
    // and 39, and voicing voices is 205.
    juce::XmlElement element ("probe");
    p.filterParameters.saveToXml (element);
    p.oscillator2Parameters.saveToXml (element);
    p.voicingParameters.saveToXml (element);
    p.velocityParameters.saveToXml (element);

    EXPECT_EQ (element.getStringAttribute ("10"), "1");     // a bool at exactly 0.5 is on
    EXPECT_EQ (element.getStringAttribute ("39"), "0");     // ... and at 0.49 off
    EXPECT_EQ (element.getStringAttribute ("34"), "7");
    EXPECT_EQ (element.getDoubleAttribute ("205"), 12.0);
    EXPECT_EQ (element.getDoubleAttribute ("253"), 30.0);
    EXPECT_EQ (element.getDoubleAttribute ("256"), -50.0);
    // Compared with the parameter's own value after a float round trip, so any snapping by its
    // range is accepted.
    EXPECT_EQ ((float) element.getDoubleAttribute ("35"), p.filterParameters.cutoff->get());
}
