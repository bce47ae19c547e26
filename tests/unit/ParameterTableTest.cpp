/*
 * Compares every parameter the processor creates with one row of the fixture from
 * readParameterFixture: identity, flags, range, default and kind-specific state. mismatches
 * gathers every difference into one string, so an empty string means the parameter matches.
 * Further tests check that the comparison rejects altered rows, that values snap to their steps,
 * that bools turn on at half way and that choice parameters keep their own lists.
 */
#include <gtest/gtest.h>
#include "ParameterFixture.h"
#include "core/PluginProcessor.h"

using lumetra::testing::FixtureRow;

namespace
{
// Compares one parameter object with its fixture row; returns a description of every mismatch.
std::string mismatches (const juce::AudioProcessorParameter& parameter, const FixtureRow& row)
{
    std::ostringstream out;
    // Each failing check appends a space and a label with the actual value, so one call reports
    // all differences; only a parameter without an ID or a range ends early.
    auto expect = [&out] (bool ok, const juce::String& what)
    {
        if (! ok)
            out << " " << what;
    };

    auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (&parameter);
    auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (&parameter);

    if (withId == nullptr || ranged == nullptr)
        return " not a ranged parameter with an ID";

    expect (withId->paramID == juce::String (row.id), "id " + withId->paramID);
    expect (parameter.getVersionHint() == 0, "version hint");
    expect (parameter.getName (1024) == row.name, "name '" + parameter.getName (1024) + "'");
    expect (parameter.getLabel().isEmpty(), "label");
    expect (parameter.isAutomatable(), "automatable");
    expect (! parameter.isMetaParameter(), "meta");
    expect (parameter.getCategory() == juce::AudioProcessorParameter::genericParameter, "category");

    const auto& range = ranged->getNormalisableRange();
    // Compared exactly after casting the fixture's doubles to float, the type the range stores.
    expect (range.start == (float) row.minimum, "minimum " + juce::String (range.start));
    expect (range.end == (float) row.maximum, "maximum " + juce::String (range.end));
    expect (range.interval == (float) row.interval, "interval " + juce::String (range.interval));
    expect (range.skew == (float) row.skew, "skew " + juce::String (range.skew, 7));
    expect (! range.symmetricSkew, "symmetric skew");

    // The normalised default as JUCE's own range computes it from the fixture's numbers.
    const juce::NormalisableRange<float> fixtureRange ((float) row.minimum, (float) row.maximum,
                                                       (float) row.interval, (float) row.skew);
    // Checked in normalised form against a range built from the fixture, with 1e-6 allowed for
    // float rounding, so a wrong minimum, maximum, step, skew or default all show here.
    expect (std::abs (parameter.getDefaultValue() - fixtureRange.convertTo0to1 ((float) row.defaultValue)) < 1.0e-6f,
            "normalised default " + juce::String (parameter.getDefaultValue()));

    // A bool row's default counts as on from 0.5 up.
    if (row.kind == "bool")
    {
        auto* p = dynamic_cast<const juce::AudioParameterBool*> (&parameter);
        expect (p != nullptr, "kind (not bool)");
        if (p != nullptr)
            expect (p->get() == (row.defaultValue >= 0.5), "current value");
    }
    else if (row.kind == "choice")
    {
        auto* p = dynamic_cast<const juce::AudioParameterChoice*> (&parameter);
        expect (p != nullptr, "kind (not choice)");
        if (p != nullptr)
        {
            expect (p->choices == row.choices, "choices " + p->choices.joinIntoString (";"));
            expect (p->getAllValueStrings() == row.choices, "value strings");
            // A choice default is an index into the choices.
            expect (p->getIndex() == (int) row.defaultValue, "current index");
        }
    }
    else if (row.kind == "int")
    {
        auto* p = dynamic_cast<const juce::AudioParameterInt*> (&parameter);
        expect (p != nullptr, "kind (not int)");
        if (p != nullptr)
            expect (p->get() == (int) row.defaultValue, "current value");
    }
    else if (row.kind == "float")
    {
        auto* p = dynamic_cast<const juce::AudioParameterFloat*> (&parameter);
        expect (p != nullptr, "kind (not float)");
        if (p != nullptr)
            expect (p->get() == (float) row.defaultValue, "current value " + juce::String (p->get()));
    }
    else
    {
        // A fixture kind outside the four is itself reported.
        expect (false, "fixture kind " + row.kind);
    }

    return out.str();
}
} // namespace

TEST (ParameterTable, EveryParameterMatchesTheFixtureInOrder)
{
    const auto rows = lumetra::testing::readParameterFixture();
    // Both counts are asserted before indexing, so a short list stops the test instead of reading
    // past its end.
    ASSERT_EQ (rows.size(), 355u);

    LumetraAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 355);

    for (size_t i = 0; i < rows.size(); ++i)
    {
        // A row whose id differs from its position stops the test, since every later comparison
        // would be shifted.
        ASSERT_EQ (rows[i].id, (int) i) << "fixture out of order";
        EXPECT_EQ (parameters[(int) i]->getParameterIndex(), (int) i);
        const auto problems = mismatches (*parameters[(int) i], rows[i]);
        EXPECT_TRUE (problems.empty()) << "parameter " << i << " (" << rows[i].name << "):" << problems;
    }
}

TEST (ParameterTable, TheComparisonCatchesATypo)
{
    // The check above must notice a one-letter difference, a wrong range, a wrong default or kind.
    LumetraAudioProcessor processor;
    const auto rows = lumetra::testing::readParameterFixture();
    ASSERT_EQ (rows.size(), 355u);

    // Each altered row is a copy, so each mismatch comes from its one change. Row 90 is envelope
    // 2's first depth, 28 is oscillator 4's cutoff, 124 is LFO 1's frequency, 205 is the voice
    // count (an int, so the float cast fails) and 34 is the ten-entry filter type list.
    auto name = rows[90];
    name.name = "Envelope 2 > Oscillator 1 Transpose";
    auto range = rows[28];
    range.skew = 0.2;
    auto fallback = rows[124];
    fallback.defaultValue = 51.7;
    auto kind = rows[205];
    kind.kind = "float";
    auto choices = rows[34];
    choices.choices.set (7, "Allpass 24dB");

    EXPECT_FALSE (mismatches (*processor.getParameters()[90], name).empty());
    EXPECT_FALSE (mismatches (*processor.getParameters()[28], range).empty());
    EXPECT_FALSE (mismatches (*processor.getParameters()[124], fallback).empty());
    EXPECT_FALSE (mismatches (*processor.getParameters()[205], kind).empty());
    EXPECT_FALSE (mismatches (*processor.getParameters()[34], choices).empty());
}

TEST (ParameterTable, ValuesSnapToTheirStepsOrNot)
{
    LumetraAudioProcessor processor;

    *processor.oscillator1Parameters.pan = 0.123f;
    EXPECT_NEAR (processor.oscillator1Parameters.pan->get(), 0.12f, 1.0e-6f);

    // The host cannot set a depth between two steps of 0.01 either.
    auto* depth = processor.velocityParameters.filterCutoff;
    // The value goes to normalised and back, and the stored value lands on 12.35, the nearest 0.01
    // step.
    depth->setValueNotifyingHost (depth->convertTo0to1 (12.3456f));
    EXPECT_NEAR (depth->get(), 12.35f, 1.0e-4f);

    // A full-range float keeps any value.
    *processor.filterParameters.cutoff = 1234.567f;
    EXPECT_FLOAT_EQ (processor.filterParameters.cutoff->get(), 1234.567f);

    // Steps count from the range's start.
    *processor.lfo1Parameters.resetPoint = 0.999f;
    EXPECT_NEAR (processor.lfo1Parameters.resetPoint->get(), 1.0f, 1.0e-6f);
}

TEST (ParameterTable, BoolsAreOnFromHalfWay)
{
    LumetraAudioProcessor processor;
    auto* power = processor.oscillator2Parameters.power;

    power->setValueNotifyingHost (0.49f);
    EXPECT_FALSE (power->get());
    power->setValueNotifyingHost (0.5f);
    EXPECT_TRUE (power->get());
}

TEST (ParameterTable, EachChoiceParameterKeepsItsOwnList)
{
    LumetraAudioProcessor processor;
    EXPECT_EQ (processor.filterTypes.size(), 10);
    EXPECT_EQ (processor.oscillator4FilterTypes, juce::StringArray ({ "LP 6dB", "HP 6dB" }));

    // Changing the processor's list after construction leaves the parameter's choices as they
    // were, so each parameter keeps its own copy.
    processor.lfoAmplitudeTypes.set (0, "changed");
    EXPECT_EQ (processor.lfo1Parameters.amplitudeType->choices[0], "-1 to 1");
}
