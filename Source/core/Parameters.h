/*
 * Groups the synth's parameters by section into holders. Each holder offers the same four
 * operations: register with the processor, write to an XML element, read back from one, and reset
 * to defaults. A concrete holder gathers its pointer members into a fixed-size array: one fields()
 * list, or for envelopes and LFOs the controls followed by depths(). The base's protected
 * templates walk that array and hand each entry to one private per-field routine, so array order
 * decides the order of the addField, saveField, loadField and resetField calls. Identifiers run
 * without gaps across the sections, from 0 for oscillator 1's power up to 354 for controller 2's
 * last depth.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>

// Base of the section holders. A holder is only its section's parameter pointers, in
// identifier order (for the modulation sources, the depths follow the destination order);
// the processor's parameter list owns the objects.
class Parameters
{
public:
    using Bool = juce::AudioParameterBool;
    using Float = juce::AudioParameterFloat;
    using Int = juce::AudioParameterInt;
    using Choice = juce::AudioParameterChoice;

    // Virtual so a holder can be destroyed through a Parameters pointer; the defaulted destructors
    // only drop the raw pointers and leave the parameter objects alone.
    virtual ~Parameters() = default;

    // Registers every field's parameter with the processor, in field order.
    virtual void addParameters (juce::AudioProcessor& processor) = 0;

    // Writes one attribute per field, named by the parameter's identifier: bools as 0 or 1,
    // choices as their index, ints and floats as numbers.
    virtual void saveToXml (juce::XmlElement& element) = 0;

    // Assigns every field from its attribute, or from its restore fallback when the attribute
    // is missing. The element comes from a host's state block, so its texts are untrusted.
    virtual void loadFromXml (const juce::XmlElement& element) = 0;

    // Assigns every field, in field order, the default of its row in the parameter table,
    // notifying the host of each value that changes.
    virtual void resetToDefaults() = 0;

protected:
    // The one implementation behind every holder; each holder hands over its fields in field order.
    template <size_t numFields>
    static void addFields (juce::AudioProcessor& processor, const std::array<juce::RangedAudioParameter*, numFields>& fields)
    {
        // Every array entry is dereferenced, so a holder must never hand over a null pointer;
        // entries reach addField strictly in array order.
        for (auto* field : fields)
            addField (processor, *field);
    }

    // One saveField call per array entry, in array order; an array holding the same pointer twice
    // would make saveField run twice for that identifier.
    template <size_t numFields>
    static void saveFields (juce::XmlElement& element, const std::array<juce::RangedAudioParameter*, numFields>& fields)
    {
        for (auto* field : fields)
            saveField (element, *field);
    }

    // Each entry goes to loadField on its own, in array order; the element is taken by const
    // reference and is only read here.
    template <size_t numFields>
    static void loadFields (const juce::XmlElement& element, const std::array<juce::RangedAudioParameter*, numFields>& fields)
    {
        for (auto* field : fields)
            loadField (element, *field);
    }

    // Resets in array order, which is the order resetToDefaults promises. Each of these templates
    // takes the array size as a template parameter, so one definition serves holders of 1 to 33
    // entries.
    template <size_t numFields>
    static void resetFields (const std::array<juce::RangedAudioParameter*, numFields>& fields)
    {
        for (auto* field : fields)
            resetField (*field);
    }

private:
    // These take the common RangedAudioParameter base, so the templates never need to know whether
    // an entry is a bool, choice, int or float; whatever differs by type is settled inside these
    // routines.
    static void addField (juce::AudioProcessor& processor, juce::RangedAudioParameter& field);
    static void saveField (juce::XmlElement& element, const juce::RangedAudioParameter& field);
    static void loadField (const juce::XmlElement& element, juce::RangedAudioParameter& field);
    static void resetField (juce::RangedAudioParameter& field);
};

// Oscillators 1 and 2 have the same controls, identifiers 0 to 9 and 10 to 19.
class OscillatorParameters : public Parameters
{
public:
    // Takes the ten pointers in identifier order. Oscillator1Parameters and Oscillator2Parameters
    // inherit this constructor through using-declarations and add nothing, so the two differ only
    // in which parameter objects the caller passes.
    OscillatorParameters (Bool* power, Float* transpose, Float* phase,
                          Choice* waveform, Choice* waveshaper,
                          Float* shape,
                          Choice* modulator,
                          Float* modulation, Float* pan, Float* level);

    // Shared by oscillators 1 and 2, which don't override any of these four.
    void addParameters (juce::AudioProcessor& processor) override;
    void saveToXml (juce::XmlElement& element) override;
    void loadFromXml (const juce::XmlElement& element) override;
    void resetToDefaults() override;

    // Copying a holder copies these raw pointers, so both copies act on the same parameter
    // objects.
    juce::AudioParameterBool* power;
    juce::AudioParameterFloat* transpose;
    juce::AudioParameterFloat* phase;
    juce::AudioParameterChoice *waveform, *waveshaper;
    juce::AudioParameterFloat* shape;
    juce::AudioParameterChoice* modulator;
    juce::AudioParameterFloat *modulation, *pan, *level;

private:
    // Sized to the ten members: power, transpose, phase, waveform, waveshaper, shape, modulator,
    // modulation, pan and level. A brace list shorter than the size leaves trailing entries null,
    // which the base loops would dereference, so the size and the member set must change together.
    std::array<juce::RangedAudioParameter*, 10> fields() const;
};

// Oscillator 1, identifiers 0 to 9.
class Oscillator1Parameters : public OscillatorParameters { using OscillatorParameters::OscillatorParameters; };

// Oscillator 2, identifiers 10 to 19.
class Oscillator2Parameters : public OscillatorParameters { using OscillatorParameters::OscillatorParameters; };

// Oscillator 3, identifiers 20 to 25.
class Oscillator3Parameters : public Parameters
{
public:
    // Six pointers for identifiers 20 to 25. Here waveform follows power directly, and there is no
    // waveshaper, shape, modulator or modulation. That is why oscillator 3 offers four depth
    // targets (transpose, phase, pan, level) where oscillators 1 and 2 offer six.
    Oscillator3Parameters (Bool* power,
                           Choice* waveform,
                           Float* transpose, Float* phase, Float* pan, Float* level);

    void addParameters (juce::AudioProcessor& processor) override;
    void saveToXml (juce::XmlElement& element) override;
    void loadFromXml (const juce::XmlElement& element) override;
    void resetToDefaults() override;

    juce::AudioParameterBool* power;
    juce::AudioParameterChoice* waveform;
    juce::AudioParameterFloat *transpose, *phase, *pan, *level;

private:
    // Sized to the six members above; a shorter list would leave null entries.
    std::array<juce::RangedAudioParameter*, 6> fields() const;
};

// Oscillator 4 (noise), identifiers 26 to 30.
class Oscillator4Parameters : public Parameters
{
public:
    // Five pointers for identifiers 26 to 30; filterType stands where the other oscillators have a
    // waveform, and cutoff, pan and level are the three targets oscillator 4 offers to the
    // modulation sources.
    Oscillator4Parameters (Bool* power,
                           Choice* filterType,
                           Float* cutoff, Float* pan, Float* level);

    void addParameters (juce::AudioProcessor& processor) override;
    void saveToXml (juce::XmlElement& element) override;
    void loadFromXml (const juce::XmlElement& element) override;
    void resetToDefaults() override;

    juce::AudioParameterBool* power;
    juce::AudioParameterChoice* filterType;
    juce::AudioParameterFloat *cutoff, *pan, *level;

private:
    // Sized to the five members above.
    std::array<juce::RangedAudioParameter*, 5> fields() const;
};

// Drive, identifiers 31 and 32.
class DriveParameters : public Parameters
{
public:
    // Two pointers, gain at 31 and backward at 32; only gain appears among the modulation targets,
    // as driveGain.
    DriveParameters (Float* gain,
                     Bool* backward);

    void addParameters (juce::AudioProcessor& processor) override;
    void saveToXml (juce::XmlElement& element) override;
    void loadFromXml (const juce::XmlElement& element) override;
    void resetToDefaults() override;

    juce::AudioParameterFloat* gain;
    juce::AudioParameterBool* backward;

private:
    std::array<juce::RangedAudioParameter*, 2> fields() const;
};

// Filter, identifiers 33 to 43; oscillator1 to oscillator4 route each oscillator into the filter.
class FilterParameters : public Parameters
{
public:
    // Eleven pointers: power 33, type 34, cutoff 35, resonance 36, gain 37, mix 38, keyfollow 39,
    // then the routing flags oscillator1 to oscillator4 at 40 to 43. Cutoff, resonance, gain and
    // mix are the filter's four modulation targets.
    FilterParameters (Bool* power,
                      Choice* type,
                      Float* cutoff, Float* resonance, Float* gain, Float* mix,
                      Bool* keyfollow, Bool* oscillator1, Bool* oscillator2, Bool* oscillator3, Bool* oscillator4);

    void addParameters (juce::AudioProcessor& processor) override;
    void saveToXml (juce::XmlElement& element) override;
    void loadFromXml (const juce::XmlElement& element) override;
    void resetToDefaults() override;

    juce::AudioParameterBool* power;
    juce::AudioParameterChoice* type;
    juce::AudioParameterFloat *cutoff, *resonance, *gain, *mix;
    juce::AudioParameterBool *keyfollow, *oscillator1, *oscillator2, *oscillator3, *oscillator4;

private:
    // Sized to the eleven members above.
    std::array<juce::RangedAudioParameter*, 11> fields() const;
};

// Output, identifier 44.
class OutputParameters : public Parameters
{
public:
    // explicit keeps a bare Float pointer from turning into an OutputParameters by implicit
    // conversion; output gain is not among the 32 modulation targets.
    explicit OutputParameters (Float* gain);

    void addParameters (juce::AudioProcessor& processor) override;
    void saveToXml (juce::XmlElement& element) override;
    void loadFromXml (const juce::XmlElement& element) override;
    void resetToDefaults() override;

    juce::AudioParameterFloat* gain;

private:
    std::array<juce::RangedAudioParameter*, 1> fields() const;
};

// The controls of envelopes 1 and 2, identifiers 45 to 51 and 83 to 89. Each envelope's
// holder adds its depths, which leave out a different target: the envelope's own level.
class EnvelopeParameters : public Parameters
{
public:
    // Envelope1Parameters and Envelope2Parameters don't override these, so these four serve both.
    // Each covers the seven controls and then the subclass's depths, which it can reach only
    // through the pure virtual depths().
    void addParameters (juce::AudioProcessor& processor) override;
    void saveToXml (juce::XmlElement& element) override;
    void loadFromXml (const juce::XmlElement& element) override;
    void resetToDefaults() override;

    juce::AudioParameterBool* power;
    juce::AudioParameterFloat *sensitivity, *attack, *decay, *sustain, *release, *level;

protected:
    // Protected, and the class is abstract through depths(), so only the two envelope holders
    // construct it, passing their seven controls on.
    EnvelopeParameters (Bool* power,
                        Float* sensitivity, Float* attack, Float* decay, Float* sustain, Float* release, Float* level);

    // In destination order; saved and registered after the controls.
    virtual std::array<juce::RangedAudioParameter*, 31> depths() const = 0;

private:
    // The seven control members, power through level: identifiers 45 to 51 for envelope 1 and 83
    // to 89 for envelope 2.
    std::array<juce::RangedAudioParameter*, 7> controls() const;
};

// Envelope 1, identifiers 45 to 51, then its depths 52 to 82 (no envelope1Level).
class Envelope1Parameters : public EnvelopeParameters
{
public:
    // 38 pointers: the seven controls, then 31 depths, which is the 32 targets less
    // envelope1Level. Counting from 52, oscillator 1's six depths take 52 to 57, and the last
    // depth, lfo2Level, lands on 82.
    Envelope1Parameters (Bool* power,
                         Float* sensitivity, Float* attack, Float* decay, Float* sustain, Float* release, Float* level,
                         Float* oscillator1Transpose, Float* oscillator1Phase, Float* oscillator1Shape, Float* oscillator1Modulation, Float* oscillator1Pan, Float* oscillator1Level,
                         Float* oscillator2Transpose, Float* oscillator2Phase, Float* oscillator2Shape, Float* oscillator2Modulation, Float* oscillator2Pan, Float* oscillator2Level,
                         Float* oscillator3Transpose, Float* oscillator3Phase, Float* oscillator3Pan, Float* oscillator3Level,
                         Float* oscillator4Cutoff, Float* oscillator4Pan, Float* oscillator4Level,
                         Float* driveGain,
                         Float* filterCutoff, Float* filterResonance, Float* filterGain, Float* filterMix,
                         Float* envelope2Level,
                         Float* lfo1Pulsewidth, Float* lfo1Frequency, Float* lfo1Level,
                         Float* lfo2Pulsewidth, Float* lfo2Frequency, Float* lfo2Level);

    // Depths, in destination order.
    juce::AudioParameterFloat *oscillator1Transpose, *oscillator1Phase, *oscillator1Shape, *oscillator1Modulation, *oscillator1Pan, *oscillator1Level;
    juce::AudioParameterFloat *oscillator2Transpose, *oscillator2Phase, *oscillator2Shape, *oscillator2Modulation, *oscillator2Pan, *oscillator2Level;
    juce::AudioParameterFloat *oscillator3Transpose, *oscillator3Phase, *oscillator3Pan, *oscillator3Level;
    juce::AudioParameterFloat *oscillator4Cutoff, *oscillator4Pan, *oscillator4Level;
    juce::AudioParameterFloat* driveGain;
    juce::AudioParameterFloat *filterCutoff, *filterResonance, *filterGain, *filterMix;
    // Sits where envelope1Level would come in the 32-target order, so this and every later depth
    // has a position one lower than in the velocity, aftertouch and controller lists: 25th here,
    // identifier 76, against 26th there.
    juce::AudioParameterFloat* envelope2Level;
    juce::AudioParameterFloat *lfo1Pulsewidth, *lfo1Frequency, *lfo1Level;
    juce::AudioParameterFloat *lfo2Pulsewidth, *lfo2Frequency, *lfo2Level;

private:
    // Private here, yet still called from EnvelopeParameters through virtual dispatch. The array
    // type fixes 31 entries, so adding a target means changing this size, the base declaration and
    // both envelope holders together.
    std::array<juce::RangedAudioParameter*, 31> depths() const override;
};

// Envelope 2, identifiers 83 to 89, then its depths 90 to 120 (no envelope2Level).
class Envelope2Parameters : public EnvelopeParameters
{
public:
    // Same shape as envelope 1's constructor, with envelope1Level filling the one gap. Its depths
    // take identifiers 90 to 120, so envelope1Level, the 25th, is 114.
    Envelope2Parameters (Bool* power,
                         Float* sensitivity, Float* attack, Float* decay, Float* sustain, Float* release, Float* level,
                         Float* oscillator1Transpose, Float* oscillator1Phase, Float* oscillator1Shape, Float* oscillator1Modulation, Float* oscillator1Pan, Float* oscillator1Level,
                         Float* oscillator2Transpose, Float* oscillator2Phase, Float* oscillator2Shape, Float* oscillator2Modulation, Float* oscillator2Pan, Float* oscillator2Level,
                         Float* oscillator3Transpose, Float* oscillator3Phase, Float* oscillator3Pan, Float* oscillator3Level,
                         Float* oscillator4Cutoff, Float* oscillator4Pan, Float* oscillator4Level,
                         Float* driveGain,
                         Float* filterCutoff, Float* filterResonance, Float* filterGain, Float* filterMix,
                         Float* envelope1Level,
                         Float* lfo1Pulsewidth, Float* lfo1Frequency, Float* lfo1Level,
                         Float* lfo2Pulsewidth, Float* lfo2Frequency, Float* lfo2Level);

    // Depths, in destination order.
    juce::AudioParameterFloat *oscillator1Transpose, *oscillator1Phase, *oscillator1Shape, *oscillator1Modulation, *oscillator1Pan, *oscillator1Level;
    juce::AudioParameterFloat *oscillator2Transpose, *oscillator2Phase, *oscillator2Shape, *oscillator2Modulation, *oscillator2Pan, *oscillator2Level;
    juce::AudioParameterFloat *oscillator3Transpose, *oscillator3Phase, *oscillator3Pan, *oscillator3Level;
    juce::AudioParameterFloat *oscillator4Cutoff, *oscillator4Pan, *oscillator4Level;
    juce::AudioParameterFloat* driveGain;
    juce::AudioParameterFloat *filterCutoff, *filterResonance, *filterGain, *filterMix;
    // The only depth member that differs from Envelope1Parameters, where envelope2Level stands in
    // this slot.
    juce::AudioParameterFloat* envelope1Level;
    juce::AudioParameterFloat *lfo1Pulsewidth, *lfo1Frequency, *lfo1Level;
    juce::AudioParameterFloat *lfo2Pulsewidth, *lfo2Frequency, *lfo2Level;

private:
    // Same contract as envelope 1's depths(): 31 entries in destination order, sized to match the
    // base declaration.
    std::array<juce::RangedAudioParameter*, 31> depths() const override;
};

// The controls of LFOs 1 and 2, identifiers 121 to 130 and 160 to 169. Each LFO's holder
// adds its depths, which leave out a different target: the LFO's own pulse width, frequency and level.
class LFOParameters : public Parameters
{
public:
    // As with the envelopes, LFO1Parameters and LFO2Parameters don't override these; each covers
    // the ten controls and then the subclass's depths().
    void addParameters (juce::AudioProcessor& processor) override;
    void saveToXml (juce::XmlElement& element) override;
    void loadFromXml (const juce::XmlElement& element) override;
    void resetToDefaults() override;

    juce::AudioParameterBool* power;
    juce::AudioParameterChoice* waveform;
    juce::AudioParameterFloat *pulsewidth, *frequency, *fadeIn, *level;
    juce::AudioParameterBool *synchronize, *reset;
    juce::AudioParameterFloat* resetPoint;
    juce::AudioParameterChoice* amplitudeType;

protected:
    // Protected, and the class is abstract through depths(), so only the two LFO holders construct
    // it with their ten controls.
    LFOParameters (Bool* power,
                   Choice* waveform,
                   Float* pulsewidth, Float* frequency, Float* fadeIn, Float* level,
                   Bool* synchronize, Bool* reset,
                   Float* resetPoint,
                   Choice* amplitudeType);

    // In destination order; saved and registered after the controls.
    virtual std::array<juce::RangedAudioParameter*, 29> depths() const = 0;

private:
    // The ten control members, from power to amplitudeType: identifiers 121 to 130 for LFO 1 and
    // 160 to 169 for LFO 2.
    std::array<juce::RangedAudioParameter*, 10> controls() const;
};

// LFO 1, identifiers 121 to 130, then its depths 131 to 159 (none on LFO 1 itself).
class LFO1Parameters : public LFOParameters
{
public:
    // 49 pointers: the ten controls, then 29 depths, which is the 32 targets less LFO 1's pulse
    // width, frequency and level. Starting at 131, envelope1Level is the 25th depth at 155,
    // envelope2Level is 156, and the LFO 2 triple takes 157 to 159.
    LFO1Parameters (Bool* power,
                    Choice* waveform,
                    Float* pulsewidth, Float* frequency, Float* fadeIn, Float* level,
                    Bool* synchronize, Bool* reset,
                    Float* resetPoint,
                    Choice* amplitudeType,
                    Float* oscillator1Transpose, Float* oscillator1Phase, Float* oscillator1Shape, Float* oscillator1Modulation, Float* oscillator1Pan, Float* oscillator1Level,
                    Float* oscillator2Transpose, Float* oscillator2Phase, Float* oscillator2Shape, Float* oscillator2Modulation, Float* oscillator2Pan, Float* oscillator2Level,
                    Float* oscillator3Transpose, Float* oscillator3Phase, Float* oscillator3Pan, Float* oscillator3Level,
                    Float* oscillator4Cutoff, Float* oscillator4Pan, Float* oscillator4Level,
                    Float* driveGain,
                    Float* filterCutoff, Float* filterResonance, Float* filterGain, Float* filterMix,
                    Float* envelope1Level,
                    Float* envelope2Level,
                    Float* lfo2Pulsewidth, Float* lfo2Frequency, Float* lfo2Level);

    // Depths, in destination order.
    juce::AudioParameterFloat *oscillator1Transpose, *oscillator1Phase, *oscillator1Shape, *oscillator1Modulation, *oscillator1Pan, *oscillator1Level;
    juce::AudioParameterFloat *oscillator2Transpose, *oscillator2Phase, *oscillator2Shape, *oscillator2Modulation, *oscillator2Pan, *oscillator2Level;
    juce::AudioParameterFloat *oscillator3Transpose, *oscillator3Phase, *oscillator3Pan, *oscillator3Level;
    juce::AudioParameterFloat *oscillator4Cutoff, *oscillator4Pan, *oscillator4Level;
    juce::AudioParameterFloat* driveGain;
    juce::AudioParameterFloat *filterCutoff, *filterResonance, *filterGain, *filterMix;
    juce::AudioParameterFloat* envelope1Level;
    juce::AudioParameterFloat* envelope2Level;
    // With LFO 1's triple left out, these three sit at depth positions 27 to 29 instead of 30 to
    // 32 in the full list.
    juce::AudioParameterFloat *lfo2Pulsewidth, *lfo2Frequency, *lfo2Level;

private:
    // Fixed at 29 entries like the base declaration; changing the target list means changing both
    // sizes and both LFO holders.
    std::array<juce::RangedAudioParameter*, 29> depths() const override;
};

// LFO 2, identifiers 160 to 169, then its depths 170 to 198 (none on LFO 2 itself).
class LFO2Parameters : public LFOParameters
{
public:
    // Mirrors LFO 1's constructor, but LFO 2's own triple drops out instead. Its depths run 170 to
    // 198, with lfo1Pulsewidth, lfo1Frequency and lfo1Level at 196, 197 and 198.
    LFO2Parameters (Bool* power,
                    Choice* waveform,
                    Float* pulsewidth, Float* frequency, Float* fadeIn, Float* level,
                    Bool* synchronize, Bool* reset,
                    Float* resetPoint,
                    Choice* amplitudeType,
                    Float* oscillator1Transpose, Float* oscillator1Phase, Float* oscillator1Shape, Float* oscillator1Modulation, Float* oscillator1Pan, Float* oscillator1Level,
                    Float* oscillator2Transpose, Float* oscillator2Phase, Float* oscillator2Shape, Float* oscillator2Modulation, Float* oscillator2Pan, Float* oscillator2Level,
                    Float* oscillator3Transpose, Float* oscillator3Phase, Float* oscillator3Pan, Float* oscillator3Level,
                    Float* oscillator4Cutoff, Float* oscillator4Pan, Float* oscillator4Level,
                    Float* driveGain,
                    Float* filterCutoff, Float* filterResonance, Float* filterGain, Float* filterMix,
                    Float* envelope1Level,
                    Float* envelope2Level,
                    Float* lfo1Pulsewidth, Float* lfo1Frequency, Float* lfo1Level);

    // Depths, in destination order.
    juce::AudioParameterFloat *oscillator1Transpose, *oscillator1Phase, *oscillator1Shape, *oscillator1Modulation, *oscillator1Pan, *oscillator1Level;
    juce::AudioParameterFloat *oscillator2Transpose, *oscillator2Phase, *oscillator2Shape, *oscillator2Modulation, *oscillator2Pan, *oscillator2Level;
    juce::AudioParameterFloat *oscillator3Transpose, *oscillator3Phase, *oscillator3Pan, *oscillator3Level;
    juce::AudioParameterFloat *oscillator4Cutoff, *oscillator4Pan, *oscillator4Level;
    juce::AudioParameterFloat* driveGain;
    juce::AudioParameterFloat *filterCutoff, *filterResonance, *filterGain, *filterMix;
    juce::AudioParameterFloat* envelope1Level;
    juce::AudioParameterFloat* envelope2Level;
    // Unlike LFO 1's holder, here the other LFO's triple keeps positions 27 to 29, the same
    // positions it has in the full 32-target list.
    juce::AudioParameterFloat *lfo1Pulsewidth, *lfo1Frequency, *lfo1Level;

private:
    // 29 entries in destination order, the same count as LFO 1's depths.
    std::array<juce::RangedAudioParameter*, 29> depths() const override;
};

// Glide, identifiers 199 to 203.
class GlideParameters : public Parameters
{
public:
    // Five pointers for identifiers 199 to 203: the three oscillator flags, then mode and time;
    // oscillator 4 has no glide flag.
    GlideParameters (Bool* oscillator1, Bool* oscillator2, Bool* oscillator3,
                     Choice* mode,
                     Float* time);

    void addParameters (juce::AudioProcessor& processor) override;
    void saveToXml (juce::XmlElement& element) override;
    void loadFromXml (const juce::XmlElement& element) override;
    void resetToDefaults() override;

    juce::AudioParameterBool *oscillator1, *oscillator2, *oscillator3;
    juce::AudioParameterChoice* mode;
    juce::AudioParameterFloat* time;

private:
    std::array<juce::RangedAudioParameter*, 5> fields() const;
};

// Voicing, identifiers 204 to 208.
class VoicingParameters : public Parameters
{
public:
    // Five pointers: monophonic 204, voices 205, legato 206, transpose 207 and rangeOfDetune 208;
    // voices is the section's one AudioParameterInt.
    VoicingParameters (Bool* monophonic,
                       Int* voices,
                       Bool* legato,
                       Float* transpose, Float* rangeOfDetune);

    void addParameters (juce::AudioProcessor& processor) override;
    void saveToXml (juce::XmlElement& element) override;
    void loadFromXml (const juce::XmlElement& element) override;
    void resetToDefaults() override;

    juce::AudioParameterBool* monophonic;
    juce::AudioParameterInt* voices;
    juce::AudioParameterBool* legato;
    juce::AudioParameterFloat *transpose, *rangeOfDetune;

private:
    std::array<juce::RangedAudioParameter*, 5> fields() const;
};

// Unison, identifiers 209 to 222.
class UnisonParameters : public Parameters
{
public:
    // Fourteen pointers for 209 to 222. Oscillators 1 to 3 each get voices, randomize, width and
    // detune, with voices at 209, 213 and 217. Oscillator 4 gets only voices and width, at 221 and
    // 222.
    UnisonParameters (Int* oscillator1Voices,
                      Float* oscillator1Randomize, Float* oscillator1Width, Float* oscillator1Detune,
                      Int* oscillator2Voices,
                      Float* oscillator2Randomize, Float* oscillator2Width, Float* oscillator2Detune,
                      Int* oscillator3Voices,
                      Float* oscillator3Randomize, Float* oscillator3Width, Float* oscillator3Detune,
                      Int* oscillator4Voices,
                      Float* oscillator4Width);

    void addParameters (juce::AudioProcessor& processor) override;
    void saveToXml (juce::XmlElement& element) override;
    void loadFromXml (const juce::XmlElement& element) override;
    void resetToDefaults() override;

    juce::AudioParameterInt* oscillator1Voices;
    juce::AudioParameterFloat *oscillator1Randomize, *oscillator1Width, *oscillator1Detune;
    juce::AudioParameterInt* oscillator2Voices;
    juce::AudioParameterFloat *oscillator2Randomize, *oscillator2Width, *oscillator2Detune;
    juce::AudioParameterInt* oscillator3Voices;
    juce::AudioParameterFloat *oscillator3Randomize, *oscillator3Width, *oscillator3Detune;
    juce::AudioParameterInt* oscillator4Voices;
    juce::AudioParameterFloat* oscillator4Width;

private:
    // Sized to the fourteen members above.
    std::array<juce::RangedAudioParameter*, 14> fields() const;
};

// Pitch-bend ranges, identifiers 223 and 224.
class PitchwheelParameters : public Parameters
{
public:
    // pitchBendUp is 223 and pitchBendDown 224.
    PitchwheelParameters (Float* pitchBendUp, Float* pitchBendDown);

    void addParameters (juce::AudioProcessor& processor) override;
    void saveToXml (juce::XmlElement& element) override;
    void loadFromXml (const juce::XmlElement& element) override;
    void resetToDefaults() override;

    juce::AudioParameterFloat *pitchBendUp, *pitchBendDown;

private:
    std::array<juce::RangedAudioParameter*, 2> fields() const;
};

// Velocity and channel aftertouch (identifiers 225 to 256 and 257 to 288) are only their depths,
// on all 32 targets in destination order.
class SourceDepthParameters : public Parameters
{
public:
    // Takes the full 32-target list with no gap, so a depth's position matches the destination
    // order directly. Velocity's envelope1Level, the 25th, is 249, and aftertouch's is 281. Both
    // holders inherit this constructor through using-declarations and differ only in the objects
    // passed.
    SourceDepthParameters (Float* oscillator1Transpose, Float* oscillator1Phase, Float* oscillator1Shape, Float* oscillator1Modulation, Float* oscillator1Pan, Float* oscillator1Level,
                           Float* oscillator2Transpose, Float* oscillator2Phase, Float* oscillator2Shape, Float* oscillator2Modulation, Float* oscillator2Pan, Float* oscillator2Level,
                           Float* oscillator3Transpose, Float* oscillator3Phase, Float* oscillator3Pan, Float* oscillator3Level,
                           Float* oscillator4Cutoff, Float* oscillator4Pan, Float* oscillator4Level,
                           Float* driveGain,
                           Float* filterCutoff, Float* filterResonance, Float* filterGain, Float* filterMix,
                           Float* envelope1Level,
                           Float* envelope2Level,
                           Float* lfo1Pulsewidth, Float* lfo1Frequency, Float* lfo1Level,
                           Float* lfo2Pulsewidth, Float* lfo2Frequency, Float* lfo2Level);

    void addParameters (juce::AudioProcessor& processor) override;
    void saveToXml (juce::XmlElement& element) override;
    void loadFromXml (const juce::XmlElement& element) override;
    void resetToDefaults() override;

    juce::AudioParameterFloat *oscillator1Transpose, *oscillator1Phase, *oscillator1Shape, *oscillator1Modulation, *oscillator1Pan, *oscillator1Level;
    juce::AudioParameterFloat *oscillator2Transpose, *oscillator2Phase, *oscillator2Shape, *oscillator2Modulation, *oscillator2Pan, *oscillator2Level;
    juce::AudioParameterFloat *oscillator3Transpose, *oscillator3Phase, *oscillator3Pan, *oscillator3Level;
    juce::AudioParameterFloat *oscillator4Cutoff, *oscillator4Pan, *oscillator4Level;
    juce::AudioParameterFloat* driveGain;
    juce::AudioParameterFloat *filterCutoff, *filterResonance, *filterGain, *filterMix;
    juce::AudioParameterFloat* envelope1Level;
    juce::AudioParameterFloat* envelope2Level;
    juce::AudioParameterFloat *lfo1Pulsewidth, *lfo1Frequency, *lfo1Level;
    juce::AudioParameterFloat *lfo2Pulsewidth, *lfo2Frequency, *lfo2Level;

private:
    // Sized to the 32 depth members, all floats.
    std::array<juce::RangedAudioParameter*, 32> fields() const;
};

// Velocity depths, identifiers 225 to 256.
class VelocityParameters : public SourceDepthParameters { using SourceDepthParameters::SourceDepthParameters; };

// Channel-aftertouch depths, identifiers 257 to 288.
class AftertouchParameters : public SourceDepthParameters { using SourceDepthParameters::SourceDepthParameters; };

// Controllers 1 and 2: a controller number, then the depths on all 32 targets (identifiers
// 289 to 321 and 322 to 354).
class ControllerParameters : public Parameters
{
public:
    // 33 pointers: the controller number first, then the same 32 depths as SourceDepthParameters.
    // For controller 1 that puts ccNumber at 289 and lfo2Level, the 32nd depth, at 321; controller
    // 2 runs from 322 to 354.
    ControllerParameters (Int* ccNumber,
                          Float* oscillator1Transpose, Float* oscillator1Phase, Float* oscillator1Shape, Float* oscillator1Modulation, Float* oscillator1Pan, Float* oscillator1Level,
                          Float* oscillator2Transpose, Float* oscillator2Phase, Float* oscillator2Shape, Float* oscillator2Modulation, Float* oscillator2Pan, Float* oscillator2Level,
                          Float* oscillator3Transpose, Float* oscillator3Phase, Float* oscillator3Pan, Float* oscillator3Level,
                          Float* oscillator4Cutoff, Float* oscillator4Pan, Float* oscillator4Level,
                          Float* driveGain,
                          Float* filterCutoff, Float* filterResonance, Float* filterGain, Float* filterMix,
                          Float* envelope1Level,
                          Float* envelope2Level,
                          Float* lfo1Pulsewidth, Float* lfo1Frequency, Float* lfo1Level,
                          Float* lfo2Pulsewidth, Float* lfo2Frequency, Float* lfo2Level);

    void addParameters (juce::AudioProcessor& processor) override;
    void saveToXml (juce::XmlElement& element) override;
    void loadFromXml (const juce::XmlElement& element) override;
    void resetToDefaults() override;

    // The one integer member, and unlike the depths that follow it, not a modulation depth.
    juce::AudioParameterInt* ccNumber;
    // Depths, in destination order.
    juce::AudioParameterFloat *oscillator1Transpose, *oscillator1Phase, *oscillator1Shape, *oscillator1Modulation, *oscillator1Pan, *oscillator1Level;
    juce::AudioParameterFloat *oscillator2Transpose, *oscillator2Phase, *oscillator2Shape, *oscillator2Modulation, *oscillator2Pan, *oscillator2Level;
    juce::AudioParameterFloat *oscillator3Transpose, *oscillator3Phase, *oscillator3Pan, *oscillator3Level;
    juce::AudioParameterFloat *oscillator4Cutoff, *oscillator4Pan, *oscillator4Level;
    juce::AudioParameterFloat* driveGain;
    juce::AudioParameterFloat *filterCutoff, *filterResonance, *filterGain, *filterMix;
    juce::AudioParameterFloat* envelope1Level;
    juce::AudioParameterFloat* envelope2Level;
    juce::AudioParameterFloat *lfo1Pulsewidth, *lfo1Frequency, *lfo1Level;
    juce::AudioParameterFloat *lfo2Pulsewidth, *lfo2Frequency, *lfo2Level;

private:
    // ccNumber first, then the 32 depths, giving 33 entries.
    std::array<juce::RangedAudioParameter*, 33> fields() const;
};

// Controller 1, identifier 289, then its depths 290 to 321.
class Controller1Parameters : public ControllerParameters { using ControllerParameters::ControllerParameters; };

// Controller 2, identifier 322, then its depths 323 to 354.
class Controller2Parameters : public ControllerParameters { using ControllerParameters::ControllerParameters; };
