/*
 * Moves each parameter between three places: its live object, an attribute in a state block's XML,
 * and the defaults in lumetra's table. Each section holder keeps raw pointers to its parameter
 * objects. It lists them through fields(), or through controls() and then depths(), in the same
 * order its constructor takes them. createSection fills that constructor in identifier order, so
 * the lists follow the identifiers too. The holder's four methods pass the list to addFields,
 * saveFields, loadFields or resetFields. Alongside these, addField, saveField, loadField and
 * resetField each handle one parameter, picking its class with dynamic_cast; float values go
 * through assignExactly so that a restored or reset number lands exactly.
 */
#include "core/Parameters.h"
#include "core/ParameterTable.h"

#include <cmath>

namespace
{
// Like the parameter's assignment operator (which stores, and notifies the host, only when the
// value changes), but lands on the very number asked for: the operator goes through the
// normalised value, and on a skewed range convertFrom0to1 (convertTo0to1 (v)) can come back an
// ulp or two away from v, so a project would drift a little on every reload. Every value a
// parameter can hold is the image of some normalised value, and that one lies within a few
// ulps of convertTo0to1 (v).
void assignExactly (juce::AudioParameterFloat& parameter, float target)
{
    // An equal value returns at once: nothing is stored and the host hears of no change. This
    // keeps a reload of an unchanged value silent.
    if (parameter.get() == target)
        return;

    // This is where the search starts. When its image already equals the target, the loop below is
    // skipped and this value is stored as it is.
    auto normalised = parameter.convertTo0to1 (target);

    // The exact float comparison is the point here: any mismatch, even of one ulp, starts the
    // search.
    if (parameter.convertFrom0to1 (normalised) != target)
    {
        // Two cursors walk away from the first guess, one upward and one downward, one ulp per
        // step. The first hit is therefore the closest in ulps to the first guess.
        auto below = normalised, above = normalised;

        // At most 64 ulps are tried on each side. If none maps onto the target, normalised keeps
        // the first guess, and the value stored is what the plain assignment operator would have
        // given.
        for (int step = 0; step < 64; ++step)
        {
            // nextafter toward 1.0f never passes 1, and nextafter toward 0.0f never passes 0. So
            // both cursors stay inside the normalised range, and once a cursor reaches an end it
            // only tests that end again.
            above = std::nextafter (above, 1.0f);
            // When the first guess is 0, the downward cursor stays at 0 for every step, and the
            // search then effectively runs upward only.
            below = std::nextafter (below, 0.0f);

            // The upward candidate of each step is tested first. For example, if the third upward
            // step maps onto the target and no earlier candidate did, the value three ulps above
            // the guess is stored.
            if (parameter.convertFrom0to1 (above) == target) { normalised = above; break; }
            // The downward candidate of a step is tested only after the upward one of the same
            // step missed, so on equal distance the upward side wins.
            if (parameter.convertFrom0to1 (below) == target) { normalised = below; break; }
        }
    }

    // Stores through the host-notifying setter, as the assignment operator does, so the host and
    // its automation see the new value. This is reached for every target that differs from the
    // current value, whether or not the search found an exact match.
    parameter.setValueNotifyingHost (normalised);
}
} // namespace

// Registers one parameter object with the processor. JUCE's AudioProcessor takes ownership of what
// addParameter receives, so the holders' raw pointers stay valid while the processor lives, and a
// holder must not delete them.
void Parameters::addField (juce::AudioProcessor& processor, juce::RangedAudioParameter& field)
{
    // The host indexes parameters in the order they were added, so the order in which a holder
    // lists its fields decides their host indices.
    processor.addParameter (&field);
}

// Writes one parameter as an attribute named by its parameter ID: a bool as 1 or 0, a choice as
// its index, an int and a float as a double. loadField reads these texts back with
// readIntegerAttribute for bools and choices and with readNumberAttribute for ints and floats, so
// a saved value comes back unchanged.
void Parameters::saveField (juce::XmlElement& element, const juce::RangedAudioParameter& field)
{
    // The attribute name is the parameter ID, the same text loadField looks up. An element that
    // already has an attribute of this name gets it replaced, not duplicated.
    const juce::Identifier name (field.paramID);

    // The first class that matches decides. A parameter of none of the four classes reaches the
    // assertion and writes no attribute at all.
    if (auto* boolean = dynamic_cast<const Bool*> (&field))
        element.setAttribute (name, boolean->get() ? 1 : 0);
    else if (auto* choice = dynamic_cast<const Choice*> (&field))
        element.setAttribute (name, choice->getIndex());
    else if (auto* integer = dynamic_cast<const Int*> (&field))
        element.setAttribute (name, (double) integer->get());
    else if (auto* floating = dynamic_cast<const Float*> (&field))
        element.setAttribute (name, (double) floating->get());
    else
        jassertfalse;
}

// Sets one parameter from a state block and never fails. A missing attribute gives the row's
// restoreFallback, not its defaultValue. A present attribute is read as text, and text that the
// readers cannot use still ends in a value: 0 for a bool or choice, and 0 brought into range for
// an int or float.
void Parameters::loadField (const juce::XmlElement& element, juce::RangedAudioParameter& field)
{
    // The table row is found through the identifier that identifierOf derives from the parameter's
    // ID. A parameter that is not one of this plug-in's gives -1.
    const auto identifier = lumetra::identifierOf (field);
    // Only debug builds check this. Release code relies on every field having come from
    // createParameter.
    jassert (identifier >= 0);
    // restoreFallback differs from defaultValue wherever a row was built with restoringTo. A block
    // that lacks this attribute can then restore a value other than the one a reset gives.
    const auto fallback = lumetra::parameterRow (identifier).restoreFallback;

    // A reference to the parameter's own ID string, which lives as long as the parameter does.
    const juce::String& name = field.paramID;
    // Presence is decided once. A present but empty attribute counts as present and goes to the
    // readers; it is not replaced by the fallback.
    const bool present = element.hasAttribute (name);
    // Every branch below checks present before using text, so when the attribute is missing its
    // content is never consulted.
    const auto text = present ? element.getStringAttribute (name) : juce::String();

    // An int or float from the block is brought into range while still a double: NaN, an
    // infinity or 1e30 must never reach a float-to-int conversion or a parameter.
    const auto numberInRange = [&] (const juce::NormalisableRange<float>& range)
    {
        // A missing attribute takes the table's fallback through the same clamping as read text,
        // so a fallback outside the range still lands inside it.
        auto value = present ? lumetra::readNumberAttribute (text) : (double) fallback;

        // readNumberAttribute gives NaN for nan, infinities and numbers beyond a double's range,
        // and all of these become 0 here. For a range of -24 to 24: "inf" gives 0, "1e30" is
        // finite and clamps to 24, and "-30" clamps to -24.
        if (! std::isfinite (value))
            value = 0.0;

        // Clamping happens in double, before any narrowing. The result lies between the range's
        // float ends, so the later float conversion and the int truncation both stay within what
        // those types can hold.
        return juce::jlimit ((double) range.start, (double) range.end, value);
    };

    // A bool is on for any non-zero integer: "1" and "-3" give true, while "0" gives false. A
    // missing bool takes the fallback truncated to int, so a fallback of 0.5 gives off. A choice
    // passes its integer, unchecked here, to the parameter's own assignment. An int goes from the
    // clamped double through float and then truncation toward zero, so "3.7" gives 3 and "-2.5"
    // gives -2. A float goes through assignExactly, so a saved number comes back bit for bit.
    if (auto* boolean = dynamic_cast<Bool*> (&field))
        *boolean = (present ? lumetra::readIntegerAttribute (text) : (int) fallback) != 0;
    else if (auto* choice = dynamic_cast<Choice*> (&field))
        *choice = present ? lumetra::readIntegerAttribute (text) : (int) fallback;
    else if (auto* integer = dynamic_cast<Int*> (&field))
        *integer = (int) (float) numberInRange (integer->getNormalisableRange());
    else if (auto* floating = dynamic_cast<Float*> (&field))
        assignExactly (*floating, (float) numberInRange (floating->range));
    else
        jassertfalse;
}

// Puts one parameter back on its row's defaultValue, converted for its class. A bool is on for a
// default of 0.5 or more. A choice and an int take the default rounded to the nearest integer, and
// a float takes the default itself. For example, a choice row with default 2.0 resets to index 2,
// and a bool row with 1.0 resets to on.
void Parameters::resetField (juce::RangedAudioParameter& field)
{
    // The row comes from the identifier, as in loadField. A parameter not made from the table has
    // no row here.
    const auto identifier = lumetra::identifierOf (field);
    // This is a debug-only check, like the one in loadField.
    jassert (identifier >= 0);
    // defaultValue holds a bool's 0 or 1 and a choice's index as floats. Each branch converts it
    // to the parameter's own type before comparing.
    const auto value = lumetra::parameterRow (identifier).defaultValue;

    // A reset is the user's edit: each parameter it changes reaches the host inside a change
    // gesture of its own, so that a host recording automation takes it. One it leaves as it is
    // tells the host nothing.
    const auto inGesture = [&field] (bool changes, auto&& assign)
    {
        // The gesture opens before the assignment and closes after it, so for this parameter the
        // host sees begin, then value, then end.
        if (changes)
            field.beginChangeGesture();

        // Runs even when changes is false. The assignment operators and assignExactly send nothing
        // for an unchanged value, so the host hears nothing in that case.
        assign();

        // The gesture is closed only if it was opened, which keeps begin and end paired for each
        // parameter.
        if (changes)
            field.endChangeGesture();
    };

    // Each branch computes changes with the same conversion its assignment uses, so the gesture
    // follows whether the stored value moves. For example, a float at 0.3 with default 0.0 opens a
    // gesture, while an int already equal to roundToInt (value) opens none.
    if (auto* boolean = dynamic_cast<Bool*> (&field))
        inGesture (boolean->get() != (value >= 0.5f), [&] { *boolean = value >= 0.5f; });
    else if (auto* choice = dynamic_cast<Choice*> (&field))
        inGesture (choice->getIndex() != juce::roundToInt (value), [&] { *choice = juce::roundToInt (value); });
    else if (auto* integer = dynamic_cast<Int*> (&field))
        inGesture (integer->get() != juce::roundToInt (value), [&] { *integer = juce::roundToInt (value); });
    else if (auto* floating = dynamic_cast<Float*> (&field))   // on the default itself wherever a normalised value reaches it
        inGesture (floating->get() != value, [&] { assignExactly (*floating, value); });
    else
        jassertfalse;
}

//==============================================================================================
OscillatorParameters::OscillatorParameters (juce::AudioParameterBool* powerParameter,
                                             juce::AudioParameterFloat* transposeParameter,
                                             juce::AudioParameterFloat* phaseParameter,
                                             juce::AudioParameterChoice* waveformParameter,
                                             juce::AudioParameterChoice* waveshaperParameter,
                                             juce::AudioParameterFloat* shapeParameter,
                                             juce::AudioParameterChoice* modulatorParameter,
                                             juce::AudioParameterFloat* modulationParameter,
                                             juce::AudioParameterFloat* panParameter,
                                             juce::AudioParameterFloat* levelParameter)
    : power (powerParameter),
      transpose (transposeParameter),
      phase (phaseParameter),
      waveform (waveformParameter),
      waveshaper (waveshaperParameter),
      shape (shapeParameter),
      modulator (modulatorParameter),
      modulation (modulationParameter),
      pan (panParameter),
      level (levelParameter)
{
}

// Ten fields in the constructor's order, which is how createSection fills them. The size matches
// the count of 10 in both sections::oscillator1 (identifiers 0 to 9) and sections::oscillator2 (10
// to 19).
std::array<juce::RangedAudioParameter*, 10> OscillatorParameters::fields() const
{
    // This order matters most for addParameters, where it becomes the host's order. Saving,
    // loading and resetting find each value by parameter ID or identifier, so for them the order
    // only decides which field is handled first.
    return { power, transpose, phase, waveform, waveshaper, shape, modulator, modulation, pan, level };
}

// Registers the ten objects in list order. From then on the processor owns them, and the holder
// only points at them.
void OscillatorParameters::addParameters (juce::AudioProcessor& processor) { addFields (processor, fields()); }
// Writes one attribute per field into the given element. Attributes with other names that are
// already there are left as they are.
void OscillatorParameters::saveToXml (juce::XmlElement& element) { saveFields (element, fields()); }
// Each field is restored on its own. An attribute missing from the block affects only its own
// field, which takes its row's restoreFallback.
void OscillatorParameters::loadFromXml (const juce::XmlElement& element) { loadFields (element, fields()); }
// Each field that actually changes gets its own change gesture, so this yields at most ten
// separate edits in a recording host.
void OscillatorParameters::resetToDefaults() { resetFields (fields()); }

//==============================================================================================
Oscillator3Parameters::Oscillator3Parameters (juce::AudioParameterBool* powerParameter,
                                               juce::AudioParameterChoice* waveformParameter,
                                               juce::AudioParameterFloat* transposeParameter,
                                               juce::AudioParameterFloat* phaseParameter,
                                               juce::AudioParameterFloat* panParameter,
                                               juce::AudioParameterFloat* levelParameter)
    : power (powerParameter),
      waveform (waveformParameter),
      transpose (transposeParameter),
      phase (phaseParameter),
      pan (panParameter),
      level (levelParameter)
{
}

// Six fields for sections::oscillator3, identifiers 20 to 25. Here waveform comes second, unlike
// in OscillatorParameters. The constructor's order has to match these table rows for
// CreatedParameter's conversion to find each class.
std::array<juce::RangedAudioParameter*, 6> Oscillator3Parameters::fields() const
{
    // Reordering only this list would change the host order of these six, but not which object
    // each member points to.
    return { power, waveform, transpose, phase, pan, level };
}

// Adds the six objects in the order of fields(), which is identifier order from 20 to 25.
void Oscillator3Parameters::addParameters (juce::AudioProcessor& processor) { addFields (processor, fields()); }
// One bool, one choice and four floats: saveField writes them as 1 or 0, as an index and as
// doubles.
void Oscillator3Parameters::saveToXml (juce::XmlElement& element) { saveFields (element, fields()); }
// waveform is read back as an integer index; transpose, phase, pan and level go through clamping
// and assignExactly.
void Oscillator3Parameters::loadFromXml (const juce::XmlElement& element) { loadFields (element, fields()); }
// power resets to on or off depending on whether its default is at least 0.5, and waveform to its
// default index rounded.
void Oscillator3Parameters::resetToDefaults() { resetFields (fields()); }

//==============================================================================================
Oscillator4Parameters::Oscillator4Parameters (juce::AudioParameterBool* powerParameter,
                                               juce::AudioParameterChoice* filterTypeParameter,
                                               juce::AudioParameterFloat* cutoffParameter,
                                               juce::AudioParameterFloat* panParameter,
                                               juce::AudioParameterFloat* levelParameter)
    : power (powerParameter),
      filterType (filterTypeParameter),
      cutoff (cutoffParameter),
      pan (panParameter),
      level (levelParameter)
{
}

// Five fields for sections::oscillator4, identifiers 26 to 30, in constructor order.
std::array<juce::RangedAudioParameter*, 5> Oscillator4Parameters::fields() const
{
    // cutoff, pan and level are floats, so they land exactly on their saved numbers or defaults
    // through assignExactly.
    return { power, filterType, cutoff, pan, level };
}

// Adds identifiers 26 to 30 in order.
void Oscillator4Parameters::addParameters (juce::AudioProcessor& processor) { addFields (processor, fields()); }
// filterType is saved as its index, not as its text, so the state depends on the order of the
// choice list.
void Oscillator4Parameters::saveToXml (juce::XmlElement& element) { saveFields (element, fields()); }
// A saved index is passed to the choice's assignment without a range check in loadField.
void Oscillator4Parameters::loadFromXml (const juce::XmlElement& element) { loadFields (element, fields()); }
// Resets filterType to its rounded default index and the three floats to their exact defaults.
void Oscillator4Parameters::resetToDefaults() { resetFields (fields()); }

//==============================================================================================
DriveParameters::DriveParameters (juce::AudioParameterFloat* gainParameter,
                                   juce::AudioParameterBool* backwardParameter)
    : gain (gainParameter),
      backward (backwardParameter)
{
}

// Two fields for sections::drive, identifiers 31 and 32: a float, gain, then a bool, backward.
std::array<juce::RangedAudioParameter*, 2> DriveParameters::fields() const
{
    return { gain, backward };
}

// Adds gain and then backward, matching identifiers 31 and 32.
void DriveParameters::addParameters (juce::AudioProcessor& processor) { addFields (processor, fields()); }
// backward is written as 1 or 0 and gain as a double.
void DriveParameters::saveToXml (juce::XmlElement& element) { saveFields (element, fields()); }
// A backward attribute of any non-zero integer text turns it on, and a gain attribute that is not
// finite becomes 0 and is then clamped.
void DriveParameters::loadFromXml (const juce::XmlElement& element) { loadFields (element, fields()); }
// Each of the two fields opens a gesture only if its value moves.
void DriveParameters::resetToDefaults() { resetFields (fields()); }

//==============================================================================================
FilterParameters::FilterParameters (juce::AudioParameterBool* powerParameter,
                                     juce::AudioParameterChoice* typeParameter,
                                     juce::AudioParameterFloat* cutoffParameter,
                                     juce::AudioParameterFloat* resonanceParameter,
                                     juce::AudioParameterFloat* gainParameter,
                                     juce::AudioParameterFloat* mixParameter,
                                     juce::AudioParameterBool* keyfollowParameter,
                                     juce::AudioParameterBool* oscillator1Parameter,
                                     juce::AudioParameterBool* oscillator2Parameter,
                                     juce::AudioParameterBool* oscillator3Parameter,
                                     juce::AudioParameterBool* oscillator4Parameter)
    : power (powerParameter),
      type (typeParameter),
      cutoff (cutoffParameter),
      resonance (resonanceParameter),
      gain (gainParameter),
      mix (mixParameter),
      keyfollow (keyfollowParameter),
      oscillator1 (oscillator1Parameter),
      oscillator2 (oscillator2Parameter),
      oscillator3 (oscillator3Parameter),
      oscillator4 (oscillator4Parameter)
{
}

// Eleven fields for sections::filter, identifiers 33 to 43: one bool, one choice, four floats and
// then five more bools.
std::array<juce::RangedAudioParameter*, 11> FilterParameters::fields() const
{
    // The five bools at the end follow the four floats, just as in the constructor.
    return { power, type, cutoff, resonance, gain, mix, keyfollow, oscillator1, oscillator2, oscillator3,
             oscillator4 };
}

// Adds identifiers 33 to 43 in list order.
void FilterParameters::addParameters (juce::AudioProcessor& processor) { addFields (processor, fields()); }
// The six bools are each written as 1 or 0, type as its index, and the four floats as doubles.
void FilterParameters::saveToXml (juce::XmlElement& element) { saveFields (element, fields()); }
// A missing bool attribute takes its row's restoreFallback truncated to int: a non-zero result
// gives on and 0 gives off.
void FilterParameters::loadFromXml (const juce::XmlElement& element) { loadFields (element, fields()); }
// Each bool returns to on when its default is 0.5 or more, and each float to its exact default.
void FilterParameters::resetToDefaults() { resetFields (fields()); }

//==============================================================================================
OutputParameters::OutputParameters (juce::AudioParameterFloat* gainParameter)
    : gain (gainParameter)
{
}

// A single field, identifier 44, the only member of sections::output.
std::array<juce::RangedAudioParameter*, 1> OutputParameters::fields() const
{
    // This one-element array lets output go through the same helpers as the larger sections.
    return { gain };
}

// Adds identifier 44 on its own.
void OutputParameters::addParameters (juce::AudioProcessor& processor) { addFields (processor, fields()); }
// Writes gain as a double attribute.
void OutputParameters::saveToXml (juce::XmlElement& element) { saveFields (element, fields()); }
// Missing gain text takes the row's restoreFallback; text that is not finite becomes 0; either way
// the result is then clamped to gain's range.
void OutputParameters::loadFromXml (const juce::XmlElement& element) { loadFields (element, fields()); }
// gain goes back to its table default through assignExactly, inside one gesture if it moves.
void OutputParameters::resetToDefaults() { resetFields (fields()); }

//==============================================================================================
EnvelopeParameters::EnvelopeParameters (juce::AudioParameterBool* powerParameter,
                                        juce::AudioParameterFloat* sensitivityParameter,
                                        juce::AudioParameterFloat* attackParameter,
                                        juce::AudioParameterFloat* decayParameter,
                                        juce::AudioParameterFloat* sustainParameter,
                                        juce::AudioParameterFloat* releaseParameter,
                                        juce::AudioParameterFloat* levelParameter)
    : power (powerParameter),
      sensitivity (sensitivityParameter),
      attack (attackParameter),
      decay (decayParameter),
      sustain (sustainParameter),
      release (releaseParameter),
      level (levelParameter)
{
}

// The envelope's seven own controls, in constructor order. With the 31 depths of
// Envelope1Parameters or Envelope2Parameters they make the 38 fields of sections::envelope1 or
// sections::envelope2.
std::array<juce::RangedAudioParameter*, 7> EnvelopeParameters::controls() const
{
    // One bool, power, then six floats.
    return { power, sensitivity, attack, decay, sustain, release, level };
}

// Controls come before depths, matching identifiers 45 to 51 and then 52 to 82 for envelope 1, and
// 83 to 89 and then 90 to 120 for envelope 2.
void EnvelopeParameters::addParameters (juce::AudioProcessor& processor)
{
    // The controls must be added first: swapping these two calls would put the depths ahead of the
    // controls in the host's parameter order.
    addFields (processor, controls());
    // Adds the 31 depths that follow the controls.
    addFields (processor, depths());
}

// Both lists write to the same element.
void EnvelopeParameters::saveToXml (juce::XmlElement& element)
{
    // The seven controls come first, but each attribute is keyed by ID, so the order in the
    // element does not matter for loading.
    saveFields (element, controls());
    // Writes the 31 depth floats as doubles.
    saveFields (element, depths());
}

// Controls and depths are restored one field at a time, with no dependence between them.
void EnvelopeParameters::loadFromXml (const juce::XmlElement& element)
{
    // Restores the seven controls.
    loadFields (element, controls());
    // Restores the depths, each clamped to its own range before assignExactly.
    loadFields (element, depths());
}

// A reset covers all 38 fields of the section.
void EnvelopeParameters::resetToDefaults()
{
    // Resets the seven controls first.
    resetFields (controls());
    // Resets the depths; each one that moves gets its own gesture.
    resetFields (depths());
}

//==============================================================================================
Envelope1Parameters::Envelope1Parameters (juce::AudioParameterBool* powerParameter,
                                           juce::AudioParameterFloat* sensitivityParameter,
                                           juce::AudioParameterFloat* attackParameter,
                                           juce::AudioParameterFloat* decayParameter,
                                           juce::AudioParameterFloat* sustainParameter,
                                           juce::AudioParameterFloat* releaseParameter,
                                           juce::AudioParameterFloat* levelParameter,
                                           juce::AudioParameterFloat* oscillator1TransposeParameter,
                                           juce::AudioParameterFloat* oscillator1PhaseParameter,
                                           juce::AudioParameterFloat* oscillator1ShapeParameter,
                                           juce::AudioParameterFloat* oscillator1ModulationParameter,
                                           juce::AudioParameterFloat* oscillator1PanParameter,
                                           juce::AudioParameterFloat* oscillator1LevelParameter,
                                           juce::AudioParameterFloat* oscillator2TransposeParameter,
                                           juce::AudioParameterFloat* oscillator2PhaseParameter,
                                           juce::AudioParameterFloat* oscillator2ShapeParameter,
                                           juce::AudioParameterFloat* oscillator2ModulationParameter,
                                           juce::AudioParameterFloat* oscillator2PanParameter,
                                           juce::AudioParameterFloat* oscillator2LevelParameter,
                                           juce::AudioParameterFloat* oscillator3TransposeParameter,
                                           juce::AudioParameterFloat* oscillator3PhaseParameter,
                                           juce::AudioParameterFloat* oscillator3PanParameter,
                                           juce::AudioParameterFloat* oscillator3LevelParameter,
                                           juce::AudioParameterFloat* oscillator4CutoffParameter,
                                           juce::AudioParameterFloat* oscillator4PanParameter,
                                           juce::AudioParameterFloat* oscillator4LevelParameter,
                                           juce::AudioParameterFloat* driveGainParameter,
                                           juce::AudioParameterFloat* filterCutoffParameter,
                                           juce::AudioParameterFloat* filterResonanceParameter,
                                           juce::AudioParameterFloat* filterGainParameter,
                                           juce::AudioParameterFloat* filterMixParameter,
                                           juce::AudioParameterFloat* envelope2LevelParameter,
                                           juce::AudioParameterFloat* lfo1PulsewidthParameter,
                                           juce::AudioParameterFloat* lfo1FrequencyParameter,
                                           juce::AudioParameterFloat* lfo1LevelParameter,
                                           juce::AudioParameterFloat* lfo2PulsewidthParameter,
                                           juce::AudioParameterFloat* lfo2FrequencyParameter,
                                           juce::AudioParameterFloat* lfo2LevelParameter)
    : EnvelopeParameters (powerParameter, sensitivityParameter, attackParameter, decayParameter, sustainParameter,
                          releaseParameter, levelParameter),
      oscillator1Transpose (oscillator1TransposeParameter),
      oscillator1Phase (oscillator1PhaseParameter),
      oscillator1Shape (oscillator1ShapeParameter),
      oscillator1Modulation (oscillator1ModulationParameter),
      oscillator1Pan (oscillator1PanParameter),
      oscillator1Level (oscillator1LevelParameter),
      oscillator2Transpose (oscillator2TransposeParameter),
      oscillator2Phase (oscillator2PhaseParameter),
      oscillator2Shape (oscillator2ShapeParameter),
      oscillator2Modulation (oscillator2ModulationParameter),
      oscillator2Pan (oscillator2PanParameter),
      oscillator2Level (oscillator2LevelParameter),
      oscillator3Transpose (oscillator3TransposeParameter),
      oscillator3Phase (oscillator3PhaseParameter),
      oscillator3Pan (oscillator3PanParameter),
      oscillator3Level (oscillator3LevelParameter),
      oscillator4Cutoff (oscillator4CutoffParameter),
      oscillator4Pan (oscillator4PanParameter),
      oscillator4Level (oscillator4LevelParameter),
      driveGain (driveGainParameter),
      filterCutoff (filterCutoffParameter),
      filterResonance (filterResonanceParameter),
      filterGain (filterGainParameter),
      filterMix (filterMixParameter),
      envelope2Level (envelope2LevelParameter),
      lfo1Pulsewidth (lfo1PulsewidthParameter),
      lfo1Frequency (lfo1FrequencyParameter),
      lfo1Level (lfo1LevelParameter),
      lfo2Pulsewidth (lfo2PulsewidthParameter),
      lfo2Frequency (lfo2FrequencyParameter),
      lfo2Level (lfo2LevelParameter)
{
}

// Thirty-one depths: the 32 targets of SourceDepthParameters without envelope1Level (32 - 1 = 31).
// envelope2Level sits in that place.
std::array<juce::RangedAudioParameter*, 31> Envelope1Parameters::depths() const
{
    // Order follows the constructor, so these are identifiers 52 to 82.
    return { oscillator1Transpose, oscillator1Phase, oscillator1Shape, oscillator1Modulation, oscillator1Pan,
             oscillator1Level, oscillator2Transpose, oscillator2Phase, oscillator2Shape, oscillator2Modulation,
             oscillator2Pan, oscillator2Level, oscillator3Transpose, oscillator3Phase, oscillator3Pan,
             oscillator3Level, oscillator4Cutoff, oscillator4Pan, oscillator4Level, driveGain, filterCutoff,
             filterResonance, filterGain, filterMix, envelope2Level, lfo1Pulsewidth, lfo1Frequency, lfo1Level,
             lfo2Pulsewidth, lfo2Frequency, lfo2Level };
}

//==============================================================================================
Envelope2Parameters::Envelope2Parameters (juce::AudioParameterBool* powerParameter,
                                           juce::AudioParameterFloat* sensitivityParameter,
                                           juce::AudioParameterFloat* attackParameter,
                                           juce::AudioParameterFloat* decayParameter,
                                           juce::AudioParameterFloat* sustainParameter,
                                           juce::AudioParameterFloat* releaseParameter,
                                           juce::AudioParameterFloat* levelParameter,
                                           juce::AudioParameterFloat* oscillator1TransposeParameter,
                                           juce::AudioParameterFloat* oscillator1PhaseParameter,
                                           juce::AudioParameterFloat* oscillator1ShapeParameter,
                                           juce::AudioParameterFloat* oscillator1ModulationParameter,
                                           juce::AudioParameterFloat* oscillator1PanParameter,
                                           juce::AudioParameterFloat* oscillator1LevelParameter,
                                           juce::AudioParameterFloat* oscillator2TransposeParameter,
                                           juce::AudioParameterFloat* oscillator2PhaseParameter,
                                           juce::AudioParameterFloat* oscillator2ShapeParameter,
                                           juce::AudioParameterFloat* oscillator2ModulationParameter,
                                           juce::AudioParameterFloat* oscillator2PanParameter,
                                           juce::AudioParameterFloat* oscillator2LevelParameter,
                                           juce::AudioParameterFloat* oscillator3TransposeParameter,
                                           juce::AudioParameterFloat* oscillator3PhaseParameter,
                                           juce::AudioParameterFloat* oscillator3PanParameter,
                                           juce::AudioParameterFloat* oscillator3LevelParameter,
                                           juce::AudioParameterFloat* oscillator4CutoffParameter,
                                           juce::AudioParameterFloat* oscillator4PanParameter,
                                           juce::AudioParameterFloat* oscillator4LevelParameter,
                                           juce::AudioParameterFloat* driveGainParameter,
                                           juce::AudioParameterFloat* filterCutoffParameter,
                                           juce::AudioParameterFloat* filterResonanceParameter,
                                           juce::AudioParameterFloat* filterGainParameter,
                                           juce::AudioParameterFloat* filterMixParameter,
                                           juce::AudioParameterFloat* envelope1LevelParameter,
                                           juce::AudioParameterFloat* lfo1PulsewidthParameter,
                                           juce::AudioParameterFloat* lfo1FrequencyParameter,
                                           juce::AudioParameterFloat* lfo1LevelParameter,
                                           juce::AudioParameterFloat* lfo2PulsewidthParameter,
                                           juce::AudioParameterFloat* lfo2FrequencyParameter,
                                           juce::AudioParameterFloat* lfo2LevelParameter)
    : EnvelopeParameters (powerParameter, sensitivityParameter, attackParameter, decayParameter, sustainParameter,
                          releaseParameter, levelParameter),
      oscillator1Transpose (oscillator1TransposeParameter),
      oscillator1Phase (oscillator1PhaseParameter),
      oscillator1Shape (oscillator1ShapeParameter),
      oscillator1Modulation (oscillator1ModulationParameter),
      oscillator1Pan (oscillator1PanParameter),
      oscillator1Level (oscillator1LevelParameter),
      oscillator2Transpose (oscillator2TransposeParameter),
      oscillator2Phase (oscillator2PhaseParameter),
      oscillator2Shape (oscillator2ShapeParameter),
      oscillator2Modulation (oscillator2ModulationParameter),
      oscillator2Pan (oscillator2PanParameter),
      oscillator2Level (oscillator2LevelParameter),
      oscillator3Transpose (oscillator3TransposeParameter),
      oscillator3Phase (oscillator3PhaseParameter),
      oscillator3Pan (oscillator3PanParameter),
      oscillator3Level (oscillator3LevelParameter),
      oscillator4Cutoff (oscillator4CutoffParameter),
      oscillator4Pan (oscillator4PanParameter),
      oscillator4Level (oscillator4LevelParameter),
      driveGain (driveGainParameter),
      filterCutoff (filterCutoffParameter),
      filterResonance (filterResonanceParameter),
      filterGain (filterGainParameter),
      filterMix (filterMixParameter),
      envelope1Level (envelope1LevelParameter),
      lfo1Pulsewidth (lfo1PulsewidthParameter),
      lfo1Frequency (lfo1FrequencyParameter),
      lfo1Level (lfo1LevelParameter),
      lfo2Pulsewidth (lfo2PulsewidthParameter),
      lfo2Frequency (lfo2FrequencyParameter),
      lfo2Level (lfo2LevelParameter)
{
}

// The same list with envelope1Level in place of envelope2Level, which again gives 31 fields.
std::array<juce::RangedAudioParameter*, 31> Envelope2Parameters::depths() const
{
    // Order follows the constructor, so these are identifiers 90 to 120.
    return { oscillator1Transpose, oscillator1Phase, oscillator1Shape, oscillator1Modulation, oscillator1Pan,
             oscillator1Level, oscillator2Transpose, oscillator2Phase, oscillator2Shape, oscillator2Modulation,
             oscillator2Pan, oscillator2Level, oscillator3Transpose, oscillator3Phase, oscillator3Pan,
             oscillator3Level, oscillator4Cutoff, oscillator4Pan, oscillator4Level, driveGain, filterCutoff,
             filterResonance, filterGain, filterMix, envelope1Level, lfo1Pulsewidth, lfo1Frequency, lfo1Level,
             lfo2Pulsewidth, lfo2Frequency, lfo2Level };
}

//==============================================================================================
LFOParameters::LFOParameters (juce::AudioParameterBool* powerParameter,
                              juce::AudioParameterChoice* waveformParameter,
                              juce::AudioParameterFloat* pulsewidthParameter,
                              juce::AudioParameterFloat* frequencyParameter,
                              juce::AudioParameterFloat* fadeInParameter,
                              juce::AudioParameterFloat* levelParameter,
                              juce::AudioParameterBool* synchronizeParameter,
                              juce::AudioParameterBool* resetParameter,
                              juce::AudioParameterFloat* resetPointParameter,
                              juce::AudioParameterChoice* amplitudeTypeParameter)
    : power (powerParameter),
      waveform (waveformParameter),
      pulsewidth (pulsewidthParameter),
      frequency (frequencyParameter),
      fadeIn (fadeInParameter),
      level (levelParameter),
      synchronize (synchronizeParameter),
      reset (resetParameter),
      resetPoint (resetPointParameter),
      amplitudeType (amplitudeTypeParameter)
{
}

// Ten own controls: identifiers 121 to 130 for LFO 1 and 160 to 169 for LFO 2. With 29 depths they
// make the 39 fields of each LFO section.
std::array<juce::RangedAudioParameter*, 10> LFOParameters::controls() const
{
    // Three bools (power, synchronize, reset), two choices (waveform, amplitudeType) and five
    // floats, in constructor order.
    return { power, waveform, pulsewidth, frequency, fadeIn, level, synchronize, reset, resetPoint, amplitudeType };
}

// Controls before depths, as in the constructor and the table.
void LFOParameters::addParameters (juce::AudioProcessor& processor)
{
    // Adds the ten controls.
    addFields (processor, controls());
    // Adds the 29 depths right after them.
    addFields (processor, depths());
}

// Both lists write to one element.
void LFOParameters::saveToXml (juce::XmlElement& element)
{
    // The bools are written as 1 or 0 and the choices as indices.
    saveFields (element, controls());
    // Every depth is a float and is written as a double.
    saveFields (element, depths());
}

// Each field reads only its own attribute.
void LFOParameters::loadFromXml (const juce::XmlElement& element)
{
    // Restores the ten controls.
    loadFields (element, controls());
    // Restores the 29 depths.
    loadFields (element, depths());
}

// Resets all 39 fields.
void LFOParameters::resetToDefaults()
{
    // Resets the ten controls.
    resetFields (controls());
    // Resets the 29 depths.
    resetFields (depths());
}

//==============================================================================================
LFO1Parameters::LFO1Parameters (juce::AudioParameterBool* powerParameter,
                                 juce::AudioParameterChoice* waveformParameter,
                                 juce::AudioParameterFloat* pulsewidthParameter,
                                 juce::AudioParameterFloat* frequencyParameter,
                                 juce::AudioParameterFloat* fadeInParameter,
                                 juce::AudioParameterFloat* levelParameter,
                                 juce::AudioParameterBool* synchronizeParameter,
                                 juce::AudioParameterBool* resetParameter,
                                 juce::AudioParameterFloat* resetPointParameter,
                                 juce::AudioParameterChoice* amplitudeTypeParameter,
                                 juce::AudioParameterFloat* oscillator1TransposeParameter,
                                 juce::AudioParameterFloat* oscillator1PhaseParameter,
                                 juce::AudioParameterFloat* oscillator1ShapeParameter,
                                 juce::AudioParameterFloat* oscillator1ModulationParameter,
                                 juce::AudioParameterFloat* oscillator1PanParameter,
                                 juce::AudioParameterFloat* oscillator1LevelParameter,
                                 juce::AudioParameterFloat* oscillator2TransposeParameter,
                                 juce::AudioParameterFloat* oscillator2PhaseParameter,
                                 juce::AudioParameterFloat* oscillator2ShapeParameter,
                                 juce::AudioParameterFloat* oscillator2ModulationParameter,
                                 juce::AudioParameterFloat* oscillator2PanParameter,
                                 juce::AudioParameterFloat* oscillator2LevelParameter,
                                 juce::AudioParameterFloat* oscillator3TransposeParameter,
                                 juce::AudioParameterFloat* oscillator3PhaseParameter,
                                 juce::AudioParameterFloat* oscillator3PanParameter,
                                 juce::AudioParameterFloat* oscillator3LevelParameter,
                                 juce::AudioParameterFloat* oscillator4CutoffParameter,
                                 juce::AudioParameterFloat* oscillator4PanParameter,
                                 juce::AudioParameterFloat* oscillator4LevelParameter,
                                 juce::AudioParameterFloat* driveGainParameter,
                                 juce::AudioParameterFloat* filterCutoffParameter,
                                 juce::AudioParameterFloat* filterResonanceParameter,
                                 juce::AudioParameterFloat* filterGainParameter,
                                 juce::AudioParameterFloat* filterMixParameter,
                                 juce::AudioParameterFloat* envelope1LevelParameter,
                                 juce::AudioParameterFloat* envelope2LevelParameter,
                                 juce::AudioParameterFloat* lfo2PulsewidthParameter,
                                 juce::AudioParameterFloat* lfo2FrequencyParameter,
                                 juce::AudioParameterFloat* lfo2LevelParameter)
    : LFOParameters (powerParameter, waveformParameter, pulsewidthParameter, frequencyParameter, fadeInParameter,
                     levelParameter, synchronizeParameter, resetParameter, resetPointParameter, amplitudeTypeParameter),
      oscillator1Transpose (oscillator1TransposeParameter),
      oscillator1Phase (oscillator1PhaseParameter),
      oscillator1Shape (oscillator1ShapeParameter),
      oscillator1Modulation (oscillator1ModulationParameter),
      oscillator1Pan (oscillator1PanParameter),
      oscillator1Level (oscillator1LevelParameter),
      oscillator2Transpose (oscillator2TransposeParameter),
      oscillator2Phase (oscillator2PhaseParameter),
      oscillator2Shape (oscillator2ShapeParameter),
      oscillator2Modulation (oscillator2ModulationParameter),
      oscillator2Pan (oscillator2PanParameter),
      oscillator2Level (oscillator2LevelParameter),
      oscillator3Transpose (oscillator3TransposeParameter),
      oscillator3Phase (oscillator3PhaseParameter),
      oscillator3Pan (oscillator3PanParameter),
      oscillator3Level (oscillator3LevelParameter),
      oscillator4Cutoff (oscillator4CutoffParameter),
      oscillator4Pan (oscillator4PanParameter),
      oscillator4Level (oscillator4LevelParameter),
      driveGain (driveGainParameter),
      filterCutoff (filterCutoffParameter),
      filterResonance (filterResonanceParameter),
      filterGain (filterGainParameter),
      filterMix (filterMixParameter),
      envelope1Level (envelope1LevelParameter),
      envelope2Level (envelope2LevelParameter),
      lfo2Pulsewidth (lfo2PulsewidthParameter),
      lfo2Frequency (lfo2FrequencyParameter),
      lfo2Level (lfo2LevelParameter)
{
}

// The 32 targets of SourceDepthParameters without LFO 1's own pulsewidth, frequency and level (32
// - 3 = 29). These are identifiers 131 to 159.
std::array<juce::RangedAudioParameter*, 29> LFO1Parameters::depths() const
{
    // Both envelope levels are present here, and of the LFO targets only LFO 2's remain.
    return { oscillator1Transpose, oscillator1Phase, oscillator1Shape, oscillator1Modulation, oscillator1Pan,
             oscillator1Level, oscillator2Transpose, oscillator2Phase, oscillator2Shape, oscillator2Modulation,
             oscillator2Pan, oscillator2Level, oscillator3Transpose, oscillator3Phase, oscillator3Pan,
             oscillator3Level, oscillator4Cutoff, oscillator4Pan, oscillator4Level, driveGain, filterCutoff,
             filterResonance, filterGain, filterMix, envelope1Level, envelope2Level, lfo2Pulsewidth,
             lfo2Frequency, lfo2Level };
}

//==============================================================================================
LFO2Parameters::LFO2Parameters (juce::AudioParameterBool* powerParameter,
                                 juce::AudioParameterChoice* waveformParameter,
                                 juce::AudioParameterFloat* pulsewidthParameter,
                                 juce::AudioParameterFloat* frequencyParameter,
                                 juce::AudioParameterFloat* fadeInParameter,
                                 juce::AudioParameterFloat* levelParameter,
                                 juce::AudioParameterBool* synchronizeParameter,
                                 juce::AudioParameterBool* resetParameter,
                                 juce::AudioParameterFloat* resetPointParameter,
                                 juce::AudioParameterChoice* amplitudeTypeParameter,
                                 juce::AudioParameterFloat* oscillator1TransposeParameter,
                                 juce::AudioParameterFloat* oscillator1PhaseParameter,
                                 juce::AudioParameterFloat* oscillator1ShapeParameter,
                                 juce::AudioParameterFloat* oscillator1ModulationParameter,
                                 juce::AudioParameterFloat* oscillator1PanParameter,
                                 juce::AudioParameterFloat* oscillator1LevelParameter,
                                 juce::AudioParameterFloat* oscillator2TransposeParameter,
                                 juce::AudioParameterFloat* oscillator2PhaseParameter,
                                 juce::AudioParameterFloat* oscillator2ShapeParameter,
                                 juce::AudioParameterFloat* oscillator2ModulationParameter,
                                 juce::AudioParameterFloat* oscillator2PanParameter,
                                 juce::AudioParameterFloat* oscillator2LevelParameter,
                                 juce::AudioParameterFloat* oscillator3TransposeParameter,
                                 juce::AudioParameterFloat* oscillator3PhaseParameter,
                                 juce::AudioParameterFloat* oscillator3PanParameter,
                                 juce::AudioParameterFloat* oscillator3LevelParameter,
                                 juce::AudioParameterFloat* oscillator4CutoffParameter,
                                 juce::AudioParameterFloat* oscillator4PanParameter,
                                 juce::AudioParameterFloat* oscillator4LevelParameter,
                                 juce::AudioParameterFloat* driveGainParameter,
                                 juce::AudioParameterFloat* filterCutoffParameter,
                                 juce::AudioParameterFloat* filterResonanceParameter,
                                 juce::AudioParameterFloat* filterGainParameter,
                                 juce::AudioParameterFloat* filterMixParameter,
                                 juce::AudioParameterFloat* envelope1LevelParameter,
                                 juce::AudioParameterFloat* envelope2LevelParameter,
                                 juce::AudioParameterFloat* lfo1PulsewidthParameter,
                                 juce::AudioParameterFloat* lfo1FrequencyParameter,
                                 juce::AudioParameterFloat* lfo1LevelParameter)
    : LFOParameters (powerParameter, waveformParameter, pulsewidthParameter, frequencyParameter, fadeInParameter,
                     levelParameter, synchronizeParameter, resetParameter, resetPointParameter, amplitudeTypeParameter),
      oscillator1Transpose (oscillator1TransposeParameter),
      oscillator1Phase (oscillator1PhaseParameter),
      oscillator1Shape (oscillator1ShapeParameter),
      oscillator1Modulation (oscillator1ModulationParameter),
      oscillator1Pan (oscillator1PanParameter),
      oscillator1Level (oscillator1LevelParameter),
      oscillator2Transpose (oscillator2TransposeParameter),
      oscillator2Phase (oscillator2PhaseParameter),
      oscillator2Shape (oscillator2ShapeParameter),
      oscillator2Modulation (oscillator2ModulationParameter),
      oscillator2Pan (oscillator2PanParameter),
      oscillator2Level (oscillator2LevelParameter),
      oscillator3Transpose (oscillator3TransposeParameter),
      oscillator3Phase (oscillator3PhaseParameter),
      oscillator3Pan (oscillator3PanParameter),
      oscillator3Level (oscillator3LevelParameter),
      oscillator4Cutoff (oscillator4CutoffParameter),
      oscillator4Pan (oscillator4PanParameter),
      oscillator4Level (oscillator4LevelParameter),
      driveGain (driveGainParameter),
      filterCutoff (filterCutoffParameter),
      filterResonance (filterResonanceParameter),
      filterGain (filterGainParameter),
      filterMix (filterMixParameter),
      envelope1Level (envelope1LevelParameter),
      envelope2Level (envelope2LevelParameter),
      lfo1Pulsewidth (lfo1PulsewidthParameter),
      lfo1Frequency (lfo1FrequencyParameter),
      lfo1Level (lfo1LevelParameter)
{
}

// The 32 targets without LFO 2's own three, which again leaves 29. These are identifiers 170 to
// 198.
std::array<juce::RangedAudioParameter*, 29> LFO2Parameters::depths() const
{
    // Of the LFO targets, only LFO 1's pulsewidth, frequency and level appear.
    return { oscillator1Transpose, oscillator1Phase, oscillator1Shape, oscillator1Modulation, oscillator1Pan,
             oscillator1Level, oscillator2Transpose, oscillator2Phase, oscillator2Shape, oscillator2Modulation,
             oscillator2Pan, oscillator2Level, oscillator3Transpose, oscillator3Phase, oscillator3Pan,
             oscillator3Level, oscillator4Cutoff, oscillator4Pan, oscillator4Level, driveGain, filterCutoff,
             filterResonance, filterGain, filterMix, envelope1Level, envelope2Level, lfo1Pulsewidth,
             lfo1Frequency, lfo1Level };
}

//==============================================================================================
GlideParameters::GlideParameters (juce::AudioParameterBool* oscillator1Parameter,
                                   juce::AudioParameterBool* oscillator2Parameter,
                                   juce::AudioParameterBool* oscillator3Parameter,
                                   juce::AudioParameterChoice* modeParameter,
                                   juce::AudioParameterFloat* timeParameter)
    : oscillator1 (oscillator1Parameter),
      oscillator2 (oscillator2Parameter),
      oscillator3 (oscillator3Parameter),
      mode (modeParameter),
      time (timeParameter)
{
}

// Five fields for sections::glide, identifiers 199 to 203: three bools, a choice and a float.
std::array<juce::RangedAudioParameter*, 5> GlideParameters::fields() const
{
    // Constructor order, so the three oscillator switches take the first three identifiers.
    return { oscillator1, oscillator2, oscillator3, mode, time };
}

// Adds identifiers 199 to 203.
void GlideParameters::addParameters (juce::AudioProcessor& processor) { addFields (processor, fields()); }
// mode is written as its index.
void GlideParameters::saveToXml (juce::XmlElement& element) { saveFields (element, fields()); }
// mode is read back as an integer index; time is clamped and then set through assignExactly.
void GlideParameters::loadFromXml (const juce::XmlElement& element) { loadFields (element, fields()); }
// The three switches reset by the 0.5 threshold and mode by rounding.
void GlideParameters::resetToDefaults() { resetFields (fields()); }

//==============================================================================================
VoicingParameters::VoicingParameters (juce::AudioParameterBool* monophonicParameter,
                                       juce::AudioParameterInt* voicesParameter,
                                       juce::AudioParameterBool* legatoParameter,
                                       juce::AudioParameterFloat* transposeParameter,
                                       juce::AudioParameterFloat* rangeOfDetuneParameter)
    : monophonic (monophonicParameter),
      voices (voicesParameter),
      legato (legatoParameter),
      transpose (transposeParameter),
      rangeOfDetune (rangeOfDetuneParameter)
{
}

// Five fields for sections::voicing, identifiers 204 to 208. voices is the only int among them.
std::array<juce::RangedAudioParameter*, 5> VoicingParameters::fields() const
{
    // Constructor order: monophonic, voices, legato, transpose, rangeOfDetune.
    return { monophonic, voices, legato, transpose, rangeOfDetune };
}

// Adds identifiers 204 to 208.
void VoicingParameters::addParameters (juce::AudioProcessor& processor) { addFields (processor, fields()); }
// voices is written as a double although it is an int, so it is read back through
// readNumberAttribute.
void VoicingParameters::saveToXml (juce::XmlElement& element) { saveFields (element, fields()); }
// voices is clamped as a double and then truncated, so "3.9" gives 3 within its range.
void VoicingParameters::loadFromXml (const juce::XmlElement& element) { loadFields (element, fields()); }
// voices resets to its default rounded to the nearest integer.
void VoicingParameters::resetToDefaults() { resetFields (fields()); }

//==============================================================================================
UnisonParameters::UnisonParameters (juce::AudioParameterInt* oscillator1VoicesParameter,
                                     juce::AudioParameterFloat* oscillator1RandomizeParameter,
                                     juce::AudioParameterFloat* oscillator1WidthParameter,
                                     juce::AudioParameterFloat* oscillator1DetuneParameter,
                                     juce::AudioParameterInt* oscillator2VoicesParameter,
                                     juce::AudioParameterFloat* oscillator2RandomizeParameter,
                                     juce::AudioParameterFloat* oscillator2WidthParameter,
                                     juce::AudioParameterFloat* oscillator2DetuneParameter,
                                     juce::AudioParameterInt* oscillator3VoicesParameter,
                                     juce::AudioParameterFloat* oscillator3RandomizeParameter,
                                     juce::AudioParameterFloat* oscillator3WidthParameter,
                                     juce::AudioParameterFloat* oscillator3DetuneParameter,
                                     juce::AudioParameterInt* oscillator4VoicesParameter,
                                     juce::AudioParameterFloat* oscillator4WidthParameter)
    : oscillator1Voices (oscillator1VoicesParameter),
      oscillator1Randomize (oscillator1RandomizeParameter),
      oscillator1Width (oscillator1WidthParameter),
      oscillator1Detune (oscillator1DetuneParameter),
      oscillator2Voices (oscillator2VoicesParameter),
      oscillator2Randomize (oscillator2RandomizeParameter),
      oscillator2Width (oscillator2WidthParameter),
      oscillator2Detune (oscillator2DetuneParameter),
      oscillator3Voices (oscillator3VoicesParameter),
      oscillator3Randomize (oscillator3RandomizeParameter),
      oscillator3Width (oscillator3WidthParameter),
      oscillator3Detune (oscillator3DetuneParameter),
      oscillator4Voices (oscillator4VoicesParameter),
      oscillator4Width (oscillator4WidthParameter)
{
}

// Fourteen fields for sections::unison, identifiers 209 to 222. The four voices fields are ints
// and the other ten are floats.
std::array<juce::RangedAudioParameter*, 14> UnisonParameters::fields() const
{
    // Oscillator 4 has only voices and width, so its group is two fields instead of four: 4 + 4 +
    // 4 + 2 = 14.
    return { oscillator1Voices, oscillator1Randomize, oscillator1Width, oscillator1Detune, oscillator2Voices,
             oscillator2Randomize, oscillator2Width, oscillator2Detune, oscillator3Voices, oscillator3Randomize,
             oscillator3Width, oscillator3Detune, oscillator4Voices, oscillator4Width };
}

// Adds identifiers 209 to 222 in list order.
void UnisonParameters::addParameters (juce::AudioProcessor& processor) { addFields (processor, fields()); }
// Ints and floats alike are written as doubles.
void UnisonParameters::saveToXml (juce::XmlElement& element) { saveFields (element, fields()); }
// The four ints pass through the same clamp-then-truncate path in loadField.
void UnisonParameters::loadFromXml (const juce::XmlElement& element) { loadFields (element, fields()); }
// Ints reset to their rounded defaults and floats to their exact defaults.
void UnisonParameters::resetToDefaults() { resetFields (fields()); }

//==============================================================================================
PitchwheelParameters::PitchwheelParameters (juce::AudioParameterFloat* pitchBendUpParameter,
                                             juce::AudioParameterFloat* pitchBendDownParameter)
    : pitchBendUp (pitchBendUpParameter),
      pitchBendDown (pitchBendDownParameter)
{
}

// Two floats for sections::pitchwheel, identifiers 223 and 224.
std::array<juce::RangedAudioParameter*, 2> PitchwheelParameters::fields() const
{
    // pitchBendUp comes before pitchBendDown, as in the constructor.
    return { pitchBendUp, pitchBendDown };
}

// Adds identifiers 223 and 224.
void PitchwheelParameters::addParameters (juce::AudioProcessor& processor) { addFields (processor, fields()); }
// Writes both floats as doubles.
void PitchwheelParameters::saveToXml (juce::XmlElement& element) { saveFields (element, fields()); }
// Each float goes through clamping and assignExactly.
void PitchwheelParameters::loadFromXml (const juce::XmlElement& element) { loadFields (element, fields()); }
// Each float returns to its exact table default.
void PitchwheelParameters::resetToDefaults() { resetFields (fields()); }

//==============================================================================================
SourceDepthParameters::SourceDepthParameters (juce::AudioParameterFloat* oscillator1TransposeParameter,
                                               juce::AudioParameterFloat* oscillator1PhaseParameter,
                                               juce::AudioParameterFloat* oscillator1ShapeParameter,
                                               juce::AudioParameterFloat* oscillator1ModulationParameter,
                                               juce::AudioParameterFloat* oscillator1PanParameter,
                                               juce::AudioParameterFloat* oscillator1LevelParameter,
                                               juce::AudioParameterFloat* oscillator2TransposeParameter,
                                               juce::AudioParameterFloat* oscillator2PhaseParameter,
                                               juce::AudioParameterFloat* oscillator2ShapeParameter,
                                               juce::AudioParameterFloat* oscillator2ModulationParameter,
                                               juce::AudioParameterFloat* oscillator2PanParameter,
                                               juce::AudioParameterFloat* oscillator2LevelParameter,
                                               juce::AudioParameterFloat* oscillator3TransposeParameter,
                                               juce::AudioParameterFloat* oscillator3PhaseParameter,
                                               juce::AudioParameterFloat* oscillator3PanParameter,
                                               juce::AudioParameterFloat* oscillator3LevelParameter,
                                               juce::AudioParameterFloat* oscillator4CutoffParameter,
                                               juce::AudioParameterFloat* oscillator4PanParameter,
                                               juce::AudioParameterFloat* oscillator4LevelParameter,
                                               juce::AudioParameterFloat* driveGainParameter,
                                               juce::AudioParameterFloat* filterCutoffParameter,
                                               juce::AudioParameterFloat* filterResonanceParameter,
                                               juce::AudioParameterFloat* filterGainParameter,
                                               juce::AudioParameterFloat* filterMixParameter,
                                               juce::AudioParameterFloat* envelope1LevelParameter,
                                               juce::AudioParameterFloat* envelope2LevelParameter,
                                               juce::AudioParameterFloat* lfo1PulsewidthParameter,
                                               juce::AudioParameterFloat* lfo1FrequencyParameter,
                                               juce::AudioParameterFloat* lfo1LevelParameter,
                                               juce::AudioParameterFloat* lfo2PulsewidthParameter,
                                               juce::AudioParameterFloat* lfo2FrequencyParameter,
                                               juce::AudioParameterFloat* lfo2LevelParameter)
    : oscillator1Transpose (oscillator1TransposeParameter),
      oscillator1Phase (oscillator1PhaseParameter),
      oscillator1Shape (oscillator1ShapeParameter),
      oscillator1Modulation (oscillator1ModulationParameter),
      oscillator1Pan (oscillator1PanParameter),
      oscillator1Level (oscillator1LevelParameter),
      oscillator2Transpose (oscillator2TransposeParameter),
      oscillator2Phase (oscillator2PhaseParameter),
      oscillator2Shape (oscillator2ShapeParameter),
      oscillator2Modulation (oscillator2ModulationParameter),
      oscillator2Pan (oscillator2PanParameter),
      oscillator2Level (oscillator2LevelParameter),
      oscillator3Transpose (oscillator3TransposeParameter),
      oscillator3Phase (oscillator3PhaseParameter),
      oscillator3Pan (oscillator3PanParameter),
      oscillator3Level (oscillator3LevelParameter),
      oscillator4Cutoff (oscillator4CutoffParameter),
      oscillator4Pan (oscillator4PanParameter),
      oscillator4Level (oscillator4LevelParameter),
      driveGain (driveGainParameter),
      filterCutoff (filterCutoffParameter),
      filterResonance (filterResonanceParameter),
      filterGain (filterGainParameter),
      filterMix (filterMixParameter),
      envelope1Level (envelope1LevelParameter),
      envelope2Level (envelope2LevelParameter),
      lfo1Pulsewidth (lfo1PulsewidthParameter),
      lfo1Frequency (lfo1FrequencyParameter),
      lfo1Level (lfo1LevelParameter),
      lfo2Pulsewidth (lfo2PulsewidthParameter),
      lfo2Frequency (lfo2FrequencyParameter),
      lfo2Level (lfo2LevelParameter)
{
}

// The full list of 32 modulation-target floats. Its size matches the count of 32 in
// sections::velocity (225 to 256) and sections::aftertouch (257 to 288).
std::array<juce::RangedAudioParameter*, 32> SourceDepthParameters::fields() const
{
    // Same target order as the depth lists above, with both envelope levels and both LFO groups
    // present.
    return { oscillator1Transpose, oscillator1Phase, oscillator1Shape, oscillator1Modulation, oscillator1Pan,
             oscillator1Level, oscillator2Transpose, oscillator2Phase, oscillator2Shape, oscillator2Modulation,
             oscillator2Pan, oscillator2Level, oscillator3Transpose, oscillator3Phase, oscillator3Pan,
             oscillator3Level, oscillator4Cutoff, oscillator4Pan, oscillator4Level, driveGain, filterCutoff,
             filterResonance, filterGain, filterMix, envelope1Level, envelope2Level, lfo1Pulsewidth,
             lfo1Frequency, lfo1Level, lfo2Pulsewidth, lfo2Frequency, lfo2Level };
}

// Adds the 32 fields in list order.
void SourceDepthParameters::addParameters (juce::AudioProcessor& processor) { addFields (processor, fields()); }
// All 32 are written as doubles.
void SourceDepthParameters::saveToXml (juce::XmlElement& element) { saveFields (element, fields()); }
// Each field is restored independently and clamped to its own range.
void SourceDepthParameters::loadFromXml (const juce::XmlElement& element) { loadFields (element, fields()); }
// Each of the 32 fields opens a gesture only if it moves, so a reset of an untouched section tells
// the host nothing.
void SourceDepthParameters::resetToDefaults() { resetFields (fields()); }

//==============================================================================================
ControllerParameters::ControllerParameters (juce::AudioParameterInt* ccNumberParameter,
                                             juce::AudioParameterFloat* oscillator1TransposeParameter,
                                             juce::AudioParameterFloat* oscillator1PhaseParameter,
                                             juce::AudioParameterFloat* oscillator1ShapeParameter,
                                             juce::AudioParameterFloat* oscillator1ModulationParameter,
                                             juce::AudioParameterFloat* oscillator1PanParameter,
                                             juce::AudioParameterFloat* oscillator1LevelParameter,
                                             juce::AudioParameterFloat* oscillator2TransposeParameter,
                                             juce::AudioParameterFloat* oscillator2PhaseParameter,
                                             juce::AudioParameterFloat* oscillator2ShapeParameter,
                                             juce::AudioParameterFloat* oscillator2ModulationParameter,
                                             juce::AudioParameterFloat* oscillator2PanParameter,
                                             juce::AudioParameterFloat* oscillator2LevelParameter,
                                             juce::AudioParameterFloat* oscillator3TransposeParameter,
                                             juce::AudioParameterFloat* oscillator3PhaseParameter,
                                             juce::AudioParameterFloat* oscillator3PanParameter,
                                             juce::AudioParameterFloat* oscillator3LevelParameter,
                                             juce::AudioParameterFloat* oscillator4CutoffParameter,
                                             juce::AudioParameterFloat* oscillator4PanParameter,
                                             juce::AudioParameterFloat* oscillator4LevelParameter,
                                             juce::AudioParameterFloat* driveGainParameter,
                                             juce::AudioParameterFloat* filterCutoffParameter,
                                             juce::AudioParameterFloat* filterResonanceParameter,
                                             juce::AudioParameterFloat* filterGainParameter,
                                             juce::AudioParameterFloat* filterMixParameter,
                                             juce::AudioParameterFloat* envelope1LevelParameter,
                                             juce::AudioParameterFloat* envelope2LevelParameter,
                                             juce::AudioParameterFloat* lfo1PulsewidthParameter,
                                             juce::AudioParameterFloat* lfo1FrequencyParameter,
                                             juce::AudioParameterFloat* lfo1LevelParameter,
                                             juce::AudioParameterFloat* lfo2PulsewidthParameter,
                                             juce::AudioParameterFloat* lfo2FrequencyParameter,
                                             juce::AudioParameterFloat* lfo2LevelParameter)
    : ccNumber (ccNumberParameter),
      oscillator1Transpose (oscillator1TransposeParameter),
      oscillator1Phase (oscillator1PhaseParameter),
      oscillator1Shape (oscillator1ShapeParameter),
      oscillator1Modulation (oscillator1ModulationParameter),
      oscillator1Pan (oscillator1PanParameter),
      oscillator1Level (oscillator1LevelParameter),
      oscillator2Transpose (oscillator2TransposeParameter),
      oscillator2Phase (oscillator2PhaseParameter),
      oscillator2Shape (oscillator2ShapeParameter),
      oscillator2Modulation (oscillator2ModulationParameter),
      oscillator2Pan (oscillator2PanParameter),
      oscillator2Level (oscillator2LevelParameter),
      oscillator3Transpose (oscillator3TransposeParameter),
      oscillator3Phase (oscillator3PhaseParameter),
      oscillator3Pan (oscillator3PanParameter),
      oscillator3Level (oscillator3LevelParameter),
      oscillator4Cutoff (oscillator4CutoffParameter),
      oscillator4Pan (oscillator4PanParameter),
      oscillator4Level (oscillator4LevelParameter),
      driveGain (driveGainParameter),
      filterCutoff (filterCutoffParameter),
      filterResonance (filterResonanceParameter),
      filterGain (filterGainParameter),
      filterMix (filterMixParameter),
      envelope1Level (envelope1LevelParameter),
      envelope2Level (envelope2LevelParameter),
      lfo1Pulsewidth (lfo1PulsewidthParameter),
      lfo1Frequency (lfo1FrequencyParameter),
      lfo1Level (lfo1LevelParameter),
      lfo2Pulsewidth (lfo2PulsewidthParameter),
      lfo2Frequency (lfo2FrequencyParameter),
      lfo2Level (lfo2LevelParameter)
{
}

// ccNumber, an int, first, then the same 32 targets: 33 fields. That is the count of
// sections::controller1 (289 to 321) and sections::controller2 (322 to 354), the last of which
// ends at numParameters - 1.
std::array<juce::RangedAudioParameter*, 33> ControllerParameters::fields() const
{
    // ccNumber must stay first, since it matches the first identifier of each controller section.
    return { ccNumber, oscillator1Transpose, oscillator1Phase, oscillator1Shape, oscillator1Modulation,
             oscillator1Pan, oscillator1Level, oscillator2Transpose, oscillator2Phase, oscillator2Shape,
             oscillator2Modulation, oscillator2Pan, oscillator2Level, oscillator3Transpose, oscillator3Phase,
             oscillator3Pan, oscillator3Level, oscillator4Cutoff, oscillator4Pan, oscillator4Level, driveGain,
             filterCutoff, filterResonance, filterGain, filterMix, envelope1Level, envelope2Level,
             lfo1Pulsewidth, lfo1Frequency, lfo1Level, lfo2Pulsewidth, lfo2Frequency, lfo2Level };
}

// Adds all 33 fields, ending at identifier 321 or 354.
void ControllerParameters::addParameters (juce::AudioProcessor& processor) { addFields (processor, fields()); }
// ccNumber is written as a double, like any int.
void ControllerParameters::saveToXml (juce::XmlElement& element) { saveFields (element, fields()); }
// ccNumber goes through clamping and truncation toward zero in loadField.
void ControllerParameters::loadFromXml (const juce::XmlElement& element) { loadFields (element, fields()); }
// ccNumber resets to its default rounded to the nearest integer, and the 32 floats to their exact
// defaults.
void ControllerParameters::resetToDefaults() { resetFields (fields()); }

//==============================================================================================
