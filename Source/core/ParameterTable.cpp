/*
 * Keeps the synth's parameter definitions as one constant table and builds JUCE parameters from
 * it. Each row is a name, a kind and a range, and its position in the table is the parameter's
 * identifier. createParameter reads a row through parameterRow and uses the decimal identifier as
 * the parameter ID; identifierOf reverses that mapping and accepts only IDs in exactly that form.
 * choiceTexts supplies the option names that choice rows refer to by ChoiceListId.
 * readIntegerAttribute and readNumberAttribute parse numbers from attribute text without overflow,
 * clamping an integer that is too large and giving NaN for a number that is too large.
 */
#include "core/ParameterTable.h"

#include <charconv>
#include <limits>
#include <string>

namespace lumetra
{
namespace
{
// Builds an on/off row whose stored default is 1.0 or 0.0. createParameter turns it back into a
// bool by testing the value against 0.5.
constexpr ParameterRow boolRow (const char* name, bool on)
{
    ParameterRow row;
    row.name = name;
    row.kind = ParameterKind::boolean;
    row.interval = 1.0f;
    // The chained assignment gives the default and restoreFallback the same value, and each row
    // builder in this file does the same.
    row.defaultValue = row.restoreFallback = on ? 1.0f : 0.0f;
    return row;
}

// defaultIndex points into the list that choiceTexts returns for that ChoiceListId. For example,
// index 2 of oscillatorWaveforms is "Sawtooth" and index 1 of lfoWaveforms is "Triangle", so the
// index must stay below that list's size.
constexpr ParameterRow choiceRow (const char* name, ChoiceListId list, int defaultIndex)
{
    ParameterRow row;
    row.name = name;
    row.kind = ParameterKind::choice;
    row.choices = list;
    row.interval = 1.0f;
    // The index is stored as a float and truncated back to int in createParameter, which is exact
    // for small indices.
    row.defaultValue = row.restoreFallback = (float) defaultIndex;
    return row;
}

// Integer bounds and the default are stored as floats. That is exact for the ranges used here,
// such as 1 to 128 voices or 0 to 127 for a CC number, and createParameter casts them back with
// (int).
constexpr ParameterRow intRow (const char* name, int minimum, int maximum, int defaultValue)
{
    ParameterRow row;
    row.name = name;
    row.kind = ParameterKind::integer;
    row.minimum = (float) minimum;
    row.maximum = (float) maximum;
    row.interval = 1.0f;
    row.defaultValue = row.restoreFallback = (float) defaultValue;
    return row;
}

// Steps of 0.01 counted from the minimum, no skew.
constexpr ParameterRow floatRow (const char* name, float minimum, float maximum, float defaultValue)
{
    // interval and skew are not set here. The steppedFloat case in createParameter reads neither
    // of them, only the minimum, maximum and default.
    ParameterRow row;
    row.name = name;
    row.kind = ParameterKind::steppedFloat;
    row.minimum = minimum;
    row.maximum = maximum;
    row.defaultValue = row.restoreFallback = defaultValue;
    return row;
}

// Each skewedRow call in the table passes an interval of 0, which gives a continuous range. The
// skew decides how the value is spread over the control, and createParameter hands it to
// NormalisableRange.
constexpr ParameterRow skewedRow (const char* name, float minimum, float maximum, float interval, float skew, float defaultValue)
{
    ParameterRow row;
    row.name = name;
    row.kind = ParameterKind::continuousFloat;
    row.minimum = minimum;
    row.maximum = maximum;
    row.interval = interval;
    row.skew = skew;
    row.defaultValue = row.restoreFallback = defaultValue;
    return row;
}

// Every source's depth shares one symmetric range of -100 to 100 and starts at 0.
constexpr ParameterRow depthRow (const char* name)
{
    // Using floatRow means a depth is created as a steppedFloat parameter.
    return floatRow (name, -100.0f, 100.0f, 0.0f);
}

using L = ChoiceListId;

// The array index is the parameter identifier, and the trailing numbers give the identifier of the
// row they are on. createParameter turns that index into the saved parameter ID, so inserting or
// reordering rows renumbers every later parameter. Each source's depth rows follow the destination
// order and skip only the source's own targets. Envelope 1 therefore has 31 depths (52 to 82) and
// LFO 1 has 29 (131 to 159), while velocity, aftertouch and both controllers have all 32.
constexpr std::array<ParameterRow, numParameters> rows {{
    // Oscillator 1
    boolRow ("Oscillator 1 | Power", true),                                              // 0
    floatRow ("Oscillator 1 | Transpose", -64.0f, 64.0f, 0.0f),
    floatRow ("Oscillator 1 | Phase", 0.0f, 1.0f, 0.0f),
    choiceRow ("Oscillator 1 | Waveform", L::oscillatorWaveforms, 2),
    choiceRow ("Oscillator 1 | Waveshaper", L::waveshaperTypes, 0),
    floatRow ("Oscillator 1 | Shape", 0.0f, 1.0f, 0.5f),
    choiceRow ("Oscillator 1 | Modulator", L::oscillator1Modulators, 0),
    floatRow ("Oscillator 1 | Modulation", 0.0f, 1.0f, 0.0f),
    floatRow ("Oscillator 1 | Pan", 0.0f, 1.0f, 0.5f),
    floatRow ("Oscillator 1 | Level", 0.0f, 1.0f, 0.5f),

    // Oscillator 2
    boolRow ("Oscillator 2 | Power", false),                                             // 10
    floatRow ("Oscillator 2 | Transpose", -64.0f, 64.0f, 0.0f),
    floatRow ("Oscillator 2 | Phase", 0.0f, 1.0f, 0.0f),
    choiceRow ("Oscillator 2 | Waveform", L::oscillatorWaveforms, 2),
    choiceRow ("Oscillator 2 | Waveshaper", L::waveshaperTypes, 0),
    floatRow ("Oscillator 2 | Shape", 0.0f, 1.0f, 0.5f),
    choiceRow ("Oscillator 2 | Modulator", L::oscillator2Modulators, 0),
    floatRow ("Oscillator 2 | Modulation", 0.0f, 1.0f, 0.0f),
    floatRow ("Oscillator 2 | Pan", 0.0f, 1.0f, 0.5f),
    floatRow ("Oscillator 2 | Level", 0.0f, 1.0f, 0.5f),

    // Oscillator 3
    boolRow ("Oscillator 3 | Power", false),                                             // 20
    choiceRow ("Oscillator 3 | Waveform", L::oscillatorWaveforms, 1),
    floatRow ("Oscillator 3 | Transpose", -64.0f, 64.0f, 0.0f),
    floatRow ("Oscillator 3 | Phase", 0.0f, 1.0f, 0.0f),
    floatRow ("Oscillator 3 | Pan", 0.0f, 1.0f, 0.5f),
    floatRow ("Oscillator 3 | Level", 0.0f, 1.0f, 0.5f),

    // Oscillator 4
    boolRow ("Oscillator 4 | Power", false),                                             // 26
    choiceRow ("Oscillator 4 | Filter Type", L::oscillator4FilterTypes, 0),
    skewedRow ("Oscillator 4 | Cutoff", 20.0f, 20000.0f, 0.0f, 0.199f, 20000.0f),
    floatRow ("Oscillator 4 | Pan", 0.0f, 1.0f, 0.5f),
    floatRow ("Oscillator 4 | Level", 0.0f, 1.0f, 0.5f),

    // Drive
    floatRow ("Drive | Gain", 0.0f, 24.0f, 0.0f),                                        // 31
    boolRow ("Drive | Backward", false),

    // Filter
    boolRow ("Filter | Power", true),                                                    // 33
    choiceRow ("Filter | Type", L::filterTypes, 0),
    skewedRow ("Filter | Cutoff", 20.0f, 20000.0f, 0.0f, 0.199f, 20000.0f),
    floatRow ("Filter | Resonance", 0.0f, 1.0f, 0.0f),
    floatRow ("Filter | Gain", -24.0f, 24.0f, 0.0f),
    floatRow ("Filter | Mix", 0.0f, 1.0f, 1.0f),
    boolRow ("Filter | Keyfollow", true),
    boolRow ("Filter | Oscillator 1", true),
    boolRow ("Filter | Oscillator 2", true),
    boolRow ("Filter | Oscillator 3", true),
    boolRow ("Filter | Oscillator 4", true),

    // Output
    skewedRow ("Output | Gain", -100.0f, 12.0f, 0.0f, 6.00054f, 0.0f),                   // 44

    // Envelope 1
    boolRow ("Envelope 1 | Power", true),                                                // 45
    floatRow ("Envelope 1 | Sensitivity", 0.0f, 1.0f, 0.5f),
    skewedRow ("Envelope 1 | Attack", 0.0f, 50000.0f, 0.0f, 0.18f, 0.0f),
    skewedRow ("Envelope 1 | Decay", 0.0f, 50000.0f, 0.0f, 0.18f, 0.0f),
    floatRow ("Envelope 1 | Sustain", 0.0f, 1.0f, 1.0f),
    skewedRow ("Envelope 1 | Release", 0.0f, 50000.0f, 0.0f, 0.18f, 0.0f),
    floatRow ("Envelope 1 | Level", 0.0f, 1.0f, 1.0f),
    depthRow ("Envelope 1 > Oscillator 1 Transpose"),                                    // 52
    depthRow ("Envelope 1 > Oscillator 1 Phase"),
    depthRow ("Envelope 1 > Oscillator 1 Shape"),
    depthRow ("Envelope 1 > Oscillator 1 Modulation"),
    depthRow ("Envelope 1 > Oscillator 1 Pan"),
    depthRow ("Envelope 1 > Oscillator 1 Level"),
    depthRow ("Envelope 1 > Oscillator 2 Transpose"),
    depthRow ("Envelope 1 > Oscillator 2 Phase"),
    depthRow ("Envelope 1 > Oscillator 2 Shape"),
    depthRow ("Envelope 1 > Oscillator 2 Modulation"),
    depthRow ("Envelope 1 > Oscillator 2 Pan"),
    depthRow ("Envelope 1 > Oscillator 2 Level"),
    depthRow ("Envelope 1 > Oscillator 3 Transpose"),                                    // 64
    depthRow ("Envelope 1 > Oscillator 3 Phase"),
    depthRow ("Envelope 1 > Oscillator 3 Pan"),
    depthRow ("Envelope 1 > Oscillator 3 Level"),
    depthRow ("Envelope 1 > Oscillator 4 Cutoff"),
    depthRow ("Envelope 1 > Oscillator 4 Pan"),
    depthRow ("Envelope 1 > Oscillator 4 Level"),
    depthRow ("Envelope 1 > Drive Gain"),                                                // 71
    depthRow ("Envelope 1 > Filter Cutoff"),
    depthRow ("Envelope 1 > Filter Resonance"),
    depthRow ("Envelope 1 > Filter Gain"),
    depthRow ("Envelope 1 > Filter Mix"),
    depthRow ("Envelope 1 > Envelope 2 Level"),                                          // 76
    depthRow ("Envelope 1 > LFO 1 Pulsewidth"),
    depthRow ("Envelope 1 > LFO 1 Frequency"),
    depthRow ("Envelope 1 > LFO 1 Level"),
    depthRow ("Envelope 1 > LFO 2 Pulsewidth"),
    depthRow ("Envelope 1 > LFO 2 Frequency"),
    depthRow ("Envelope 1 > LFO 2 Level"),                                               // 82

    // Envelope 2
    boolRow ("Envelope 2 | Power", false),                                               // 83
    floatRow ("Envelope 2 | Sensitivity", 0.0f, 1.0f, 0.5f),
    skewedRow ("Envelope 2 | Attack", 0.0f, 50000.0f, 0.0f, 0.18f, 0.0f),
    skewedRow ("Envelope 2 | Decay", 0.0f, 50000.0f, 0.0f, 0.18f, 0.0f),
    floatRow ("Envelope 2 | Sustain", 0.0f, 1.0f, 1.0f),
    skewedRow ("Envelope 2 | Release", 0.0f, 50000.0f, 0.0f, 0.18f, 0.0f),
    floatRow ("Envelope 2 | Level", 0.0f, 1.0f, 1.0f),
    depthRow ("Envelope 2 > Oscillator 1 transpose"),                                    // 90
    depthRow ("Envelope 2 > Oscillator 1 phase"),
    depthRow ("Envelope 2 > Oscillator 1 shape"),
    depthRow ("Envelope 2 > Oscillator 1 modulation"),
    depthRow ("Envelope 2 > Oscillator 1 pan"),
    depthRow ("Envelope 2 > Oscillator 1 level"),
    depthRow ("Envelope 2 > Oscillator 2 transpose"),
    depthRow ("Envelope 2 > Oscillator 2 phase"),
    depthRow ("Envelope 2 > Oscillator 2 shape"),
    depthRow ("Envelope 2 > Oscillator 2 modulation"),
    depthRow ("Envelope 2 > Oscillator 2 pan"),
    depthRow ("Envelope 2 > Oscillator 2 level"),
    depthRow ("Envelope 2 > Oscillator 3 transpose"),                                    // 102
    depthRow ("Envelope 2 > Oscillator 3 phase"),
    depthRow ("Envelope 2 > Oscillator 3 pan"),
    depthRow ("Envelope 2 > Oscillator 3 level"),
    depthRow ("Envelope 2 > Oscillator 4 cutoff"),
    depthRow ("Envelope 2 > Oscillator 4 pan"),
    depthRow ("Envelope 2 > Oscillator 4 level"),
    depthRow ("Envelope 2 > Drive Gain"),                                                // 109
    depthRow ("Envelope 2 > Filter Cutoff"),
    depthRow ("Envelope 2 > Filter Resonance"),
    depthRow ("Envelope 2 > Filter Gain"),
    depthRow ("Envelope 2 > Filter Mix"),
    depthRow ("Envelope 2 > Envelope 1 Level"),                                          // 114
    depthRow ("Envelope 2 > LFO 1 Pulsewidth"),
    depthRow ("Envelope 2 > LFO 1 Frequency"),
    depthRow ("Envelope 2 > LFO 1 Level"),
    depthRow ("Envelope 2 > LFO 2 Pulsewidth"),
    depthRow ("Envelope 2 > LFO 2 Frequency"),
    depthRow ("Envelope 2 > LFO 2 Level"),                                               // 120

    // LFO 1
    boolRow ("LFO 1 | Power", false),                                                    // 121
    choiceRow ("LFO 1 | Waveform", L::lfoWaveforms, 1),
    floatRow ("LFO 1 | Pulsewidth", 0.0f, 1.0f, 0.5f),
    skewedRow ("LFO 1 | Frequency", 0.01f, 100.0f, 0.0f, 0.3003f, 51.73f),
    skewedRow ("LFO 1 | Fade In", 0.0f, 10000.0f, 0.0f, 0.3f, 0.0f),
    floatRow ("LFO 1 | Level", 0.0f, 1.0f, 0.5f),
    boolRow ("LFO 1 | Synchronize", true),
    boolRow ("LFO 1 | Reset", false),
    floatRow ("LFO 1 | Reset Point", 0.0f, 1.0f, 0.0f),
    choiceRow ("LFO 1 | Amplitude Type", L::lfoAmplitudeTypes, 0),
    depthRow ("LFO 1 > Oscillator 1 transpose"),                                         // 131
    depthRow ("LFO 1 > Oscillator 1 phase"),
    depthRow ("LFO 1 > Oscillator 1 shape"),
    depthRow ("LFO 1 > Oscillator 1 modulation"),
    depthRow ("LFO 1 > Oscillator 1 pan"),
    depthRow ("LFO 1 > Oscillator 1 level"),
    depthRow ("LFO 1 > Oscillator 2 transpose"),
    depthRow ("LFO 1 > Oscillator 2 phase"),
    depthRow ("LFO 1 > Oscillator 2 shape"),
    depthRow ("LFO 1 > Oscillator 2 modulation"),
    depthRow ("LFO 1 > Oscillator 2 pan"),
    depthRow ("LFO 1 > Oscillator 2 level"),
    depthRow ("LFO 1 > Oscillator 3 transpose"),                                         // 143
    depthRow ("LFO 1 > Oscillator 3 phase"),
    depthRow ("LFO 1 > Oscillator 3 pan"),
    depthRow ("LFO 1 > Oscillator 3 level"),
    depthRow ("LFO 1 > Oscillator 4 cutoff"),
    depthRow ("LFO 1 > Oscillator 4 pan"),
    depthRow ("LFO 1 > Oscillator 4 level"),
    depthRow ("LFO 1 > Drive Gain"),                                                     // 150
    depthRow ("LFO 1 > Filter cutoff"),
    depthRow ("LFO 1 > Filter Resonance"),
    depthRow ("LFO 1 > Filter Gain"),
    depthRow ("LFO 1 > Filter Mix"),
    depthRow ("LFO 1 > Envelope 1 Level"),                                               // 155
    depthRow ("LFO 1 > Envelope 2 Level"),
    depthRow ("LFO 1 > LFO 2 Pulsewidth"),
    depthRow ("LFO 1 > LFO 2 Frequency"),
    depthRow ("LFO 1 > LFO 2 Level"),                                                    // 159

    // LFO 2
    boolRow ("LFO 2 | Power", false),                                                    // 160
    choiceRow ("LFO 2 | Waveform", L::lfoWaveforms, 1),
    floatRow ("LFO 2 | Pulsewidth", 0.0f, 1.0f, 0.5f),
    skewedRow ("LFO 2 | Frequency", 0.01f, 100.0f, 0.0f, 0.3003f, 51.73f),
    skewedRow ("LFO 2 | Fade In", 0.0f, 10000.0f, 0.0f, 0.3f, 0.0f),
    floatRow ("LFO 2 | Level", 0.0f, 1.0f, 0.5f),
    boolRow ("LFO 2 | Synchronize", true),
    boolRow ("LFO 2 | Reset", false),
    floatRow ("LFO 2 | Reset Point", 0.0f, 1.0f, 0.0f),
    choiceRow ("LFO 2 | Amplitude Type", L::lfoAmplitudeTypes, 0),
    depthRow ("LFO 2 > Oscillator 1 transpose"),                                         // 170
    depthRow ("LFO 2 > Oscillator 1 phase"),
    depthRow ("LFO 2 > Oscillator 1 shape"),
    depthRow ("LFO 2 > Oscillator 1 modulation"),
    depthRow ("LFO 2 > Oscillator 1 pan"),
    depthRow ("LFO 2 > Oscillator 1 level"),
    depthRow ("LFO 2 > Oscillator 2 transpose"),
    depthRow ("LFO 2 > Oscillator 2 phase"),
    depthRow ("LFO 2 > Oscillator 2 shape"),
    depthRow ("LFO 2 > Oscillator 2 modulation"),
    depthRow ("LFO 2 > Oscillator 2 pan"),
    depthRow ("LFO 2 > Oscillator 2 level"),
    depthRow ("LFO 2 > Oscillator 3 transpose"),                                         // 182
    depthRow ("LFO 2 > Oscillator 3 phase"),
    depthRow ("LFO 2 > Oscillator 3 pan"),
    depthRow ("LFO 2 > Oscillator 3 level"),
    depthRow ("LFO 2 > Oscillator 4 cutoff"),
    depthRow ("LFO 2 > Oscillator 4 pan"),
    depthRow ("LFO 2 > Oscillator 4 level"),
    depthRow ("LFO 2 > Drive Gain"),                                                     // 189
    depthRow ("LFO 2 > Filter Cutoff"),
    depthRow ("LFO 2 > Filter Resonance"),
    depthRow ("LFO 2 > Filter Gain"),
    depthRow ("LFO 2 > Filter Mix"),
    depthRow ("LFO 2 > Envelope 1 Level"),                                               // 194
    depthRow ("LFO 2 > Envelope 2 Level"),
    depthRow ("LFO 2 > LFO 1 Pulsewidth"),
    depthRow ("LFO 2 > LFO 1 Frequency"),
    depthRow ("LFO 2 > LFO 1 Level"),                                                    // 198

    // Glide
    boolRow ("Glide | Oscillator 1", true),                                              // 199
    boolRow ("Glide | Oscillator 2", true),
    boolRow ("Glide | Oscillator 3", true),
    choiceRow ("Glide | Mode", L::glideModes, 0),
    skewedRow ("Glide | Time", 0.0f, 5000.0f, 0.0f, 0.3f, 0.0f),

    // Voicing
    boolRow ("Voicing | Monophonic", false),                                             // 204
    intRow ("Voicing | Voices", 1, 128, 8),
    boolRow ("Voicing | Legato", false),
    floatRow ("Voicing | Transpose", -64.0f, 64.0f, 0.0f),
    // States saved before this parameter existed meant no detune range.
    floatRow ("Voicing | Range Of Detune", 0.0f, 64.0f, 0.5f).restoringTo (0.0f),

    // Unison
    intRow ("Unison | Oscillator 1 Voices", 1, 16, 1),                                   // 209
    floatRow ("Unison | Oscillator 1 Randomize", 0.0f, 1.0f, 0.0f),
    floatRow ("Unison | Oscillator 1 Width", 0.0f, 1.0f, 1.0f),
    floatRow ("Unison | Oscillator 1 Detune", 0.0f, 1.0f, 0.2f),
    intRow ("Unison | Oscillator 2 Voices", 1, 16, 1),                                   // 213
    floatRow ("Unison | Oscillator 2 Randomize", 0.0f, 1.0f, 0.0f),
    floatRow ("Unison | Oscillator 2 Width", 0.0f, 1.0f, 1.0f),
    floatRow ("Unison | Oscillator 2 Detune", 0.0f, 1.0f, 0.2f),
    intRow ("Unison | Oscillator 3 Voices", 1, 16, 1),                                   // 217
    floatRow ("Unison | Oscillator 3 Randomize", 0.0f, 1.0f, 0.0f),
    floatRow ("Unison | Oscillator 3 Width", 0.0f, 1.0f, 1.0f),
    floatRow ("Unison | Oscillator 3 Detune", 0.0f, 1.0f, 0.2f),
    intRow ("Unison | Oscillator 4 Voices", 1, 16, 1),                                   // 221
    floatRow ("Unison | Oscillator 4 Width", 0.0f, 1.0f, 1.0f),

    // Pitch wheel
    floatRow ("Controller | PB +", -64.0f, 64.0f, 2.0f),                                 // 223
    floatRow ("Controller | PB -", -64.0f, 64.0f, -2.0f),

    // Velocity
    depthRow ("Velocity > Oscillator 1 Transpose"),                                      // 225
    depthRow ("Velocity > Oscillator 1 Phase"),
    depthRow ("Velocity > Oscillator 1 Shape"),
    depthRow ("Velocity > Oscillator 1 Modulation"),
    depthRow ("Velocity > Oscillator 1 Pan"),
    depthRow ("Velocity > Oscillator 1 Level"),
    depthRow ("Velocity > Oscillator 2 Transpose"),
    depthRow ("Velocity > Oscillator 2 Phase"),
    depthRow ("Velocity > Oscillator 2 Shape"),
    depthRow ("Velocity > Oscillator 2 Modulation"),
    depthRow ("Velocity > Oscillator 2 Pan"),
    depthRow ("Velocity > Oscillator 2 Level"),
    depthRow ("Velocity > Oscillator 3 Transpose"),                                      // 237
    depthRow ("Velocity > Oscillator 3 Phase"),
    depthRow ("Velocity > Oscillator 3 Pan"),
    depthRow ("Velocity > Oscillator 3 Level"),
    depthRow ("Velocity > Oscillator 4 Cutoff"),
    depthRow ("Velocity > Oscillator 4 Pan"),
    depthRow ("Velocity > Oscillator 4 Level"),
    depthRow ("Velocity > Drive Gain"),                                                  // 244
    depthRow ("Velocity > Filter Cutoff"),
    depthRow ("Velocity > Filter Resonance"),
    depthRow ("Velocity > Filter Gain"),
    depthRow ("Velocity > Filter Mix"),
    depthRow ("Velocity > Envelope 1 Level"),                                            // 249
    depthRow ("Velocity > Envelope 2 Level"),
    depthRow ("Velocity > LFO 1 Pulsewidth"),
    depthRow ("Velocity > LFO 1 Frequency"),
    depthRow ("Velocity > LFO 1 Level"),
    depthRow ("Velocity > LFO 2 Pulsewidth"),
    depthRow ("Velocity > LFO 2 Frequency"),
    depthRow ("Velocity > LFO 2 Level"),                                                 // 256

    // Aftertouch
    depthRow ("Aftertouch > Oscillator 1 Transpose"),                                    // 257
    depthRow ("Aftertouch > Oscillator 1 Phase"),
    depthRow ("Aftertouch > Oscillator 1 Shape"),
    depthRow ("Aftertouch > Oscillator 1 Modulation"),
    depthRow ("Aftertouch > Oscillator 1 Pan"),
    depthRow ("Aftertouch > Oscillator 1 Level"),
    depthRow ("Aftertouch > Oscillator 2 Transpose"),
    depthRow ("Aftertouch > Oscillator 2 Phase"),
    depthRow ("Aftertouch > Oscillator 2 Shape"),
    depthRow ("Aftertouch > Oscillator 2 Modulation"),
    depthRow ("Aftertouch > Oscillator 2 Pan"),
    depthRow ("Aftertouch > Oscillator 2 Level"),
    depthRow ("Aftertouch > Oscillator 3 Transpose"),                                    // 269
    depthRow ("Aftertouch > Oscillator 3 Phase"),
    depthRow ("Aftertouch > Oscillator 3 Pan"),
    depthRow ("Aftertouch > Oscillator 3 Level"),
    depthRow ("Aftertouch > Oscillator 4 Cutoff"),
    depthRow ("Aftertouch > Oscillator 4 Pan"),
    depthRow ("Aftertouch > Oscillator 4 Level"),
    depthRow ("Aftertouch > Drive Gain"),                                                // 276
    depthRow ("Aftertouch > Filter Cutoff"),
    depthRow ("Aftertouch > Filter Resonance"),
    depthRow ("Aftertouch > Filter Gain"),
    depthRow ("Aftertouch > Filter Mix"),
    depthRow ("Aftertouch > Envelope 1 Level"),                                          // 281
    depthRow ("Aftertouch > Envelope 2 Level"),
    depthRow ("Aftertouch > LFO 1 Pulsewidth"),
    depthRow ("Aftertouch > LFO 1 Frequency"),
    depthRow ("Aftertouch > LFO 1 Level"),
    depthRow ("Aftertouch > LFO 2 Pulsewidth"),
    depthRow ("Aftertouch > LFO 2 Frequency"),
    depthRow ("Aftertouch > LFO 2 Level"),                                               // 288

    // Controller 1
    intRow ("Controller 1 | CC#", 0, 127, 0),                                            // 289
    depthRow ("Controller 1 > Oscillator 1 Transpose"),                                  // 290
    depthRow ("Controller 1 > Oscillator 1 Phase"),
    depthRow ("Controller 1 > Oscillator 1 Shape"),
    depthRow ("Controller 1 > Oscillator 1 Modulation"),
    depthRow ("Controller 1 > Oscillator 1 Pan"),
    depthRow ("Controller 1 > Oscillator 1 Level"),
    depthRow ("Controller 1 > Oscillator 2 Transpose"),
    depthRow ("Controller 1 > Oscillator 2 Phase"),
    depthRow ("Controller 1 > Oscillator 2 Shape"),
    depthRow ("Controller 1 > Oscillator 2 Modulation"),
    depthRow ("Controller 1 > Oscillator 2 Pan"),
    depthRow ("Controller 1 > Oscillator 2 Level"),
    depthRow ("Controller 1 > Oscillator 3 Transpose"),                                  // 302
    depthRow ("Controller 1 > Oscillator 3 Phase"),
    depthRow ("Controller 1 > Oscillator 3 Pan"),
    depthRow ("Controller 1 > Oscillator 3 Level"),
    depthRow ("Controller 1 > Oscillator 4 Cutoff"),
    depthRow ("Controller 1 > Oscillator 4 Pan"),
    depthRow ("Controller 1 > Oscillator 4 Level"),
    depthRow ("Controller 1 > Drive Gain"),                                              // 309
    depthRow ("Controller 1 > Filter Cutoff"),
    depthRow ("Controller 1 > Filter Resonance"),
    depthRow ("Controller 1 > Filter Gain"),
    depthRow ("Controller 1 > Filter Mix"),
    depthRow ("Controller 1 > Envelope 1 Level"),                                        // 314
    depthRow ("Controller 1 > Envelope 2 Level"),
    depthRow ("Controller 1 > LFO 1 Pulsewidth"),
    depthRow ("Controller 1 > LFO 1 Frequency"),
    depthRow ("Controller 1 > LFO 1 Level"),
    depthRow ("Controller 1 > LFO 2 Pulsewidth"),
    depthRow ("Controller 1 > LFO 2 Frequency"),
    depthRow ("Controller 1 > LFO 2 Level"),                                             // 321

    // Controller 2
    intRow ("Controller 2 | CC#", 0, 127, 0),                                            // 322
    depthRow ("Controller 2 > Oscillator 1 Transpose"),                                  // 323
    depthRow ("Controller 2 > Oscillator 1 Phase"),
    depthRow ("Controller 2 > Oscillator 1 Shape"),
    depthRow ("Controller 2 > Oscillator 1 Modulation"),
    depthRow ("Controller 2 > Oscillator 1 Pan"),
    depthRow ("Controller 2 > Oscillator 1 Level"),
    depthRow ("Controller 2 > Oscillator 2 Transpose"),
    depthRow ("Controller 2 > Oscillator 2 Phase"),
    depthRow ("Controller 2 > Oscillator 2 Shape"),
    depthRow ("Controller 2 > Oscillator 2 Modulation"),
    depthRow ("Controller 2 > Oscillator 2 Pan"),
    depthRow ("Controller 2 > Oscillator 2 Level"),
    depthRow ("Controller 2 > Oscillator 3 Transpose"),                                  // 335
    depthRow ("Controller 2 > Oscillator 3 Phase"),
    depthRow ("Controller 2 > Oscillator 3 Pan"),
    depthRow ("Controller 2 > Oscillator 3 Level"),
    depthRow ("Controller 2 > Oscillator 4 Cutoff"),
    depthRow ("Controller 2 > Oscillator 4 Pan"),
    depthRow ("Controller 2 > Oscillator 4 Level"),
    depthRow ("Controller 2 > Drive Gain"),                                              // 342
    depthRow ("Controller 2 > Filter Cutoff"),
    depthRow ("Controller 2 > Filter Resonance"),
    depthRow ("Controller 2 > Filter Gain"),
    depthRow ("Controller 2 > Filter Mix"),
    depthRow ("Controller 2 > Envelope 1 Level"),                                        // 347
    depthRow ("Controller 2 > Envelope 2 Level"),
    depthRow ("Controller 2 > LFO 1 Pulsewidth"),
    depthRow ("Controller 2 > LFO 1 Frequency"),
    depthRow ("Controller 2 > LFO 1 Level"),
    depthRow ("Controller 2 > LFO 2 Pulsewidth"),
    depthRow ("Controller 2 > LFO 2 Frequency"),
    depthRow ("Controller 2 > LFO 2 Level"),                                             // 354
}};
} // namespace

// Requires an identifier from 0 up to numParameters; the range is checked only by the debug
// assertion.
const ParameterRow& parameterRow (int identifier)
{
    jassert (identifier >= 0 && identifier < numParameters);
    return rows[(size_t) identifier];
}

// Returns a new array on each call, and the position of each text is the value a choice parameter
// stores. For example, 1 in filterTypes selects "LP 24dB".
juce::StringArray choiceTexts (ChoiceListId list)
{
    switch (list)
    {
        case ChoiceListId::oscillatorWaveforms:    return { "Sine", "Triangle", "Sawtooth", "Square" };
        case ChoiceListId::lfoWaveforms:           return { "Sine", "Triangle", "Ramp Up", "Ramp Down", "Square", "Random" };
        case ChoiceListId::waveshaperTypes:        return { "-", "Basic", "Synchronize", "Pulsewidth" };
        case ChoiceListId::oscillator1Modulators:  return { "-", "2 : PM", "3 : PM", "2 : RM", "3 : RM" };
        case ChoiceListId::oscillator2Modulators:  return { "-", "1 : PM", "3 : PM", "1 : RM", "3 : RM" };
        case ChoiceListId::oscillator4FilterTypes: return { "LP 6dB", "HP 6dB" };
        case ChoiceListId::filterTypes:            return { "LP 12dB", "LP 24dB", "BP 12dB", "HP 12dB", "HP 24dB",
                                                            "Notch 12dB", "Peak 12dB", "Allpass 12dB", "LS 12dB", "HS 12dB" };
        case ChoiceListId::glideModes:             return { "Always", "Legato" };
        case ChoiceListId::lfoAmplitudeTypes:      return { "-1 to 1", "0 to 1" };
        // none has no texts, so it falls through to the empty array, as does any value that no
        // case matches.
        case ChoiceListId::none:                   break;
    }

    return {};
}

// The returned object is allocated with new and owned by whoever receives it. choices is used only
// by the choice case, so the caller must pass the texts for that row's list there; other kinds
// ignore it.
juce::RangedAudioParameter* createParameter (int identifier, const juce::StringArray& choices)
{
    const auto& row = parameterRow (identifier);
    // The ID is the decimal identifier with a version hint of 0, so row 35 becomes "35".
    // identifierOf depends on exactly this form.
    const juce::ParameterID id { juce::String (identifier), 0 };

    switch (row.kind)
    {
        case ParameterKind::boolean:
            // The stored 1.0 or 0.0 is turned back into true or false with a 0.5 threshold.
            return new juce::AudioParameterBool (id, row.name, row.defaultValue >= 0.5f, juce::AudioParameterBoolAttributes());

        case ParameterKind::choice:
            return new juce::AudioParameterChoice (id, row.name, choices, (int) row.defaultValue, juce::AudioParameterChoiceAttributes());

        case ParameterKind::integer:
            // Bounds and default are truncated back to int, which matches the values intRow
            // stored.
            return new juce::AudioParameterInt (id, row.name, (int) row.minimum, (int) row.maximum, (int) row.defaultValue,
                                                juce::AudioParameterIntAttributes());

        case ParameterKind::steppedFloat:
            return new juce::AudioParameterFloat (id, row.name, row.minimum, row.maximum, row.defaultValue);

        case ParameterKind::continuousFloat:
            // The false argument keeps the skew one-sided, and interval 0 leaves the value
            // continuous. With skew 0.199 on 20 to 20000, the middle of the control gives 20 +
            // 19980 · 0.5^(1/0.199), about 634. With skew 6.00054 on -100 to 12, the 0 default
            // sits at (100/112)^6.00054, about 0.507 of the control.
            return new juce::AudioParameterFloat (id, row.name,
                                                  juce::NormalisableRange<float> (row.minimum, row.maximum, row.interval, row.skew, false),
                                                  row.defaultValue, juce::AudioParameterFloatAttributes());
    }

    // Reached only if row.kind holds a value outside the five cases above; the caller then
    // receives nullptr.
    jassertfalse;
    return nullptr;
}

namespace
{
// Tests only the ASCII digits 0 to 9, so digits from other scripts end a number.
bool isAsciiDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }
} // namespace

// Whitespace, an optional '-', then digits, as JUCE's String::getIntValue reads them.

int readIntegerAttribute (const juce::String& text)
{
    // Leading whitespace is skipped, and only '-' is taken as a sign. A leading '+' stops the
    // digit loop at once, so "+5" reads as 0.
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    // One past INT_MAX, so that a magnitude of 2147483648 can still become INT_MIN when negated.
    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
    juce::int64 magnitude = 0;

    // Capping the magnitude at limit on each step keeps magnitude * 10 + digit well inside int64,
    // however many digits follow. For example, "99999999999" stays at 2147483648, and text with no
    // digits leaves it at 0.
    for (auto c = *p; isAsciiDigit (c); c = *++p)
        magnitude = juce::jmin (limit, magnitude * 10 + (c - '0'));

    // Clamps into int range. "-2147483648" gives INT_MIN exactly, and "2147483648" or anything
    // longer gives INT_MAX.
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(),
                               negative ? -magnitude : magnitude);
}

// Whitespace, a sign, digits with one point and an optional exponent, as JUCE's
// String::getDoubleValue reads them; JUCE's own reader keeps the exponent in an int, which a
// long exponent overflows, so the conversion is left to std::from_chars.
double readNumberAttribute (const juce::String& text)
{
    // Used both for "nan" or "inf" text and for numbers too large for a double, so neither case
    // can yield an infinity.
    constexpr auto notFinite = std::numeric_limits<double>::quiet_NaN();

    auto p = text.getCharPointer().findEndOfWhitespace();
    // Collects a plain ASCII copy of the accepted characters for std::from_chars, which takes no
    // leading '+'. That is why '+' is dropped below while '-' is kept.
    std::string number;

    if (*p == '-')
    {
        number += '-';
        ++p;
    }
    else if (*p == '+')
    {
        ++p;
    }

    // Looks at the first character after the sign to catch NaN and infinity spellings before the
    // digit scan.
    const auto lower = juce::CharacterFunctions::toLowerCase (*p);

    if (lower == 'n' || lower == 'i')
    {
        // Only the first three letters are compared, so "inf", "infinity" and "-nan" all give NaN,
        // while text such as "nix" gives 0.0.
        const auto rest = juce::String (p).substring (0, 3).toLowerCase();
        return (rest == "nan" || rest == "inf") ? notFinite : 0.0;
    }

    // The scan accepts at most one point. "1.2.3" stops at the second point and reads as 1.2.
    bool anyDigit = false, pointSeen = false;

    for (;; ++p)
    {
        const auto c = *p;

        if (isAsciiDigit (c))
            anyDigit = true;
        else if (c == '.' && ! pointSeen)
            pointSeen = true;
        else
            break;

        number += (char) c;
    }

    // Text with no digit, such as ".", "-" or an empty string, gives 0.0.
    if (! anyDigit)
        return 0.0;

    // An exponent is kept only if at least one digit follows the optional sign. "1e" and "1e-"
    // both read as 1, because the exponent part is left out of number.
    if (*p == 'e' || *p == 'E')
    {
        auto q = p + 1;
        std::string exponent = "e";

        if (*q == '-' || *q == '+')
            exponent += (char) *q++;

        if (isAsciiDigit (*q))
        {
            // The exponent's digits are copied however many there are. from_chars then judges the
            // result, so a long exponent cannot overflow an int here.
            for (; isAsciiDigit (*q); ++q)
                exponent += (char) *q;

            number += exponent;
        }
    }

    double value = 0.0;
    // number now holds an optional '-', digits with at most one point, and perhaps an exponent,
    // all in the form from_chars accepts. For example, "  +1.5e3" becomes "1.5e3" and reads as
    // 1500.
    const auto result = std::from_chars (number.data(), number.data() + number.size(), value);

    // A value out of double's range, such as "1e99999", gives NaN.
    if (result.ec == std::errc::result_out_of_range)
        return notFinite;

    // Any other failure to convert gives 0.0 instead of a partial value.
    return result.ec == std::errc() ? value : 0.0;
}
// Returns the table identifier of a parameter created by createParameter, or -1 for any other
// parameter.
int identifierOf (const juce::AudioProcessorParameter& parameter)
{
    // Parameters without an ID string cannot be matched and fall through to -1.
    if (auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (&parameter))
    {
        const auto& text = withId->paramID;

        // Only non-empty, all-digit IDs of up to three characters pass, so getIntValue reads at
        // most 999 and cannot overflow or go negative.
        if (text.isNotEmpty() && text.containsOnly ("0123456789") && text.length() <= 3)
        {
            const auto identifier = text.getIntValue();

            // The round trip through juce::String rejects leading zeros. "7" matches, but "007"
            // does not, because String (7) is "7", which is the form createParameter writes. IDs
            // at or above numParameters are rejected as well.
            if (identifier < numParameters && juce::String (identifier) == text)
                return identifier;
        }
    }

    return -1;
}
} // namespace lumetra
