/*
 * Tests the rate and fade-in note-value sliders, which name a value by the note band it falls in
 * and accept note names or numbers as typed text. TypedChain builds a slider of the given type
 * over a real LFO parameter from createParameter. Typing into the slider's text box reaches the
 * parameter through onValueChange, and readBack repeats what the panel's poll does. The tests
 * check that every note name survives typing and a poll, that odd texts land on the expected value
 * and name, that band edges are named as NoteValues defines them, and that a stored band survives
 * the nearest float neighbours of its normalised value.
 */
#include <gtest/gtest.h>

#include "core/ParameterTable.h"
#include "editor/Widgets.h"
#include "engine/NoteValues.h"
#include "engine/TimingHelpers.h"

#include <cmath>
#include <memory>

namespace
{
// A note-value slider set up as the LFO panel sets it, with a text box to type into, writing the
// real LFO parameter on every change as the panel does; the poll's read-back is `readBack`.
template <typename SliderType>
struct TypedChain
{
    // The 0.01 interval snaps typed numbers to a 0.01 grid before they reach the parameter. Both
    // the expected values and the band edges are written on that grid.
    TypedChain (int parameterIdentifier, double rangeStart, double rangeEnd)
        : parameter (dynamic_cast<juce::AudioParameterFloat*> (lumetra::createParameter (parameterIdentifier, {})))
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setRange (rangeStart, rangeEnd, 0.01);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 56, 16);
        // The initial value is set without notification, so building the chain writes nothing to
        // the parameter.
        slider.setValue (parameter->get(), juce::dontSendNotification);
        // The lambda captures this, so a chain must stay where it was built. Each test constructs
        // chains in place.
        slider.onValueChange = [this] { *parameter = (float) slider.getValue(); };
    }

    // Returns the first Label child, which is the slider's text box. Throws if the slider has
    // none.
    juce::Label& textBox()
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return *label;

        throw std::logic_error ("slider without text box");
    }

    // Synchronous notification makes the slider parse the text and run onValueChange before type
    // returns.
    void type (const juce::String& text) { textBox().setText (text, juce::sendNotificationSync); }

    // What the panel's poll does: the parameter back into the slider, its text for the label.
    juce::String readBack()
    {
        // Sets the slider without notification, so reading back never writes the parameter again.
        slider.setValue (parameter->get(), juce::dontSendNotification);
        return slider.getTextFromValue (parameter->get());
    }

    // Declared before slider, so the slider, whose callback uses the parameter, is destroyed
    // first.
    std::unique_ptr<juce::AudioParameterFloat> parameter;
    SliderType slider;
};

struct RateChain : TypedChain<StringToValueSlider>
{
    // Rate parameter 124 on a range of 0.01 to 100.
    RateChain() : TypedChain (124, 0.01, 100.0) {}
};

struct FadeInChain : TypedChain<StringToValueSliderForFadeIn>
{
    // Fade-in parameter 125 on a range of 0 to 10000. Zero is the "Off" value.
    FadeInChain() : TypedChain (125, 0.0, 10000.0) {}
};

// The band a stored value falls in must not hinge on the last bit of the skewed normalisation:
// the neighbouring normalised values, as another maths library might round them, land in it too.
template <typename BandOf>
void expectBandSurvivesNeighbours (const juce::AudioParameterFloat& parameter, int row, BandOf bandOf)
{
    // The stored value in the parameter's 0-to-1 form, where a skewed range can round differently.
    const float normalised = parameter.convertTo0to1 (parameter.get());
    float below = normalised, above = normalised;

    // Checks the four nearest floats on each side of the normalised value. Each must convert back
    // to a value in the same band.
    for (int step = 1; step <= 4; ++step)
    {
        below = std::nextafter (below, -1.0f);
        above = std::nextafter (above, 2.0f);
        EXPECT_EQ (bandOf (parameter.convertFrom0to1 (below)), row) << "normalised " << step << " below";
        EXPECT_EQ (bandOf (parameter.convertFrom0to1 (above)), row) << "normalised " << step << " above";
    }
}
} // namespace

TEST (NoteValueSliders, EveryRateNameTypedComesBackAsItselfThroughTheParameter)
{
    for (int row = 0; row < NoteValues::count; ++row)
    {
        const juce::String name = NoteValues::notes[row].name;
        SCOPED_TRACE (name);
        RateChain chain;
        chain.type (name);

        EXPECT_EQ (chain.textBox().getText(), name);
        EXPECT_EQ (chain.readBack(), name);
        EXPECT_EQ (chain.textBox().getText(), name);
        // The engine's note length for the stored rate must equal the row's length, not just its
        // name.
        EXPECT_EQ (noteLengthForSyncRate (chain.parameter->get()), NoteValues::notes[row].length);

        // Only interior rows get the neighbour check. The first and last rows are skipped.
        if (row > 0 && row < NoteValues::count - 1)
            expectBandSurvivesNeighbours (*chain.parameter, row, [] (float v) { return NoteValues::rateBandOf (v); });
    }
}

TEST (NoteValueSliders, EveryFadeInNameAndOffTypedComeBackAsThemselvesThroughTheParameter)
{
    for (int row = 0; row < NoteValues::count; ++row)
    {
        const juce::String name = NoteValues::notes[row].name;
        SCOPED_TRACE (name);
        FadeInChain chain;
        chain.type (name);

        EXPECT_EQ (chain.textBox().getText(), name);
        EXPECT_EQ (chain.readBack(), name);
        EXPECT_EQ (noteLengthForFadeIn (chain.parameter->get()), NoteValues::notes[row].length);

        // Row 0 is skipped for fade-in. Every later row gets the neighbour check.
        if (row > 0)
            expectBandSurvivesNeighbours (*chain.parameter, row, [] (float v) { return NoteValues::fadeInBandOf (v); });
    }

    // "Off" is typed after "1/4", so reaching 0 comes from the typed text and not from the
    // starting value.
    FadeInChain chain;
    chain.type ("1/4");
    chain.type ("Off");
    EXPECT_EQ (chain.parameter->get(), 0.0f);
    EXPECT_EQ (chain.readBack(), "Off");
    EXPECT_EQ (noteLengthForFadeIn (chain.parameter->get()), 0.0f);
}

TEST (NoteValueSliders, TypedRateTexts)
{
    // Expected value after the slider's range and 0.01 grid, and the text shown for it.
    struct Case { const char* typed; double value; const char* shown; };
    // A lower-case "t" and a trailing "Hz" are accepted with a note name. Otherwise the leading
    // number is read: "1/4T" and "1 Bar" give 1.0. "250" clamps to 100, and non-numbers, zero and
    // negatives fall to the range start 0.01.
    const Case cases[] {
        { "1/4t", 58.63, "1/4t" },        { "1/4t Hz", 58.63, "1/4t" },    { "  1/4t  ", 58.63, "1/4t" },
        { "1/4tHz", 58.63, "1/4t" },      { "1/4T", 1.0, "16 bars" },      { "1 Bar", 1.0, "16 bars" },
        { "2.5", 2.5, "16 bars" },        { "50 Hz", 50.0, "1/2t" },       { "50Hz", 50.0, "1/2t" },
        { "5", 5.0, "12 bars" },          { "97.5", 97.5, "1/64t" },       { "250", 100.0, "1/64t" },
        { "16 bars", 0.01, "16 bars" },   { "1/64t", 96.56, "1/64t" },     { "12 bars", 3.46, "12 bars" },
        { "tempo", 0.01, "16 bars" },     { "-5", 0.01, "16 bars" },       { "0", 0.01, "16 bars" },
        { "nan", 0.01, "16 bars" },       { "NaN Hz", 0.01, "16 bars" },   { "inf", 0.01, "16 bars" },
        { "-inf", 0.01, "16 bars" },      { "1e999", 0.01, "16 bars" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        RateChain chain;
        chain.type (c.typed);
        // No typed text, including "inf" or "1e999", may leave a non-finite value in the slider.
        EXPECT_TRUE (std::isfinite (chain.slider.getValue()));
        EXPECT_NEAR (chain.slider.getValue(), c.value, 1.0e-9);
        EXPECT_EQ (chain.textBox().getText(), c.shown);
        EXPECT_EQ (chain.readBack(), c.shown);
    }
}

TEST (NoteValueSliders, TypedFadeInTexts)
{
    struct Case { const char* typed; double value; const char* shown; };
    // "Off" in any case, and any number at or below 0 or not a number, gives 0. "20000" clamps to
    // 10000.
    const Case cases[] {
        { "Off", 0.0, "Off" },          { " Off Hz", 0.0, "Off" },       { "off", 0.0, "Off" },
        { "16 bars", 10000.0, "16 bars" }, { "1/64t", 0.02, "1/64t" },   { "1/64", 344.84, "1/64" },
        { "500", 500.0, "1/64" },       { "0.01", 0.01, "1/64t" },       { "20000", 10000.0, "16 bars" },
        { "-3", 0.0, "Off" },           { "nan", 0.0, "Off" },           { "1e999", 0.0, "Off" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        FadeInChain chain;
        // Starts from 4000, so each case that expects 0 must get there from the typed text.
        chain.slider.setValue (4000.0, juce::dontSendNotification);
        chain.type (c.typed);
        EXPECT_NEAR (chain.slider.getValue(), c.value, 1.0e-9);
        EXPECT_EQ (chain.textBox().getText(), c.shown);
    }
}

TEST (NoteValueSliders, TextOfValuesAtAndAroundTheBandEdges)
{
    StringToValueSlider rate;
    struct RateCase { double value; const char* text; };
    // The rate band for 16 bars ends between 3.44 and 3.45. Values below the range, like -1.0, are
    // shown as plain numbers, while -0.0 still names 16 bars.
    for (const auto& c : { RateCase { 0.0, "16 bars" }, RateCase { 3.44, "16 bars" }, RateCase { 3.45, "12 bars" },
                           RateCase { 96.55, "1/64t" }, RateCase { 100.0, "1/64t" }, RateCase { 1.0e9, "1/64t" },
                           RateCase { -1.0, "-1.00" }, RateCase { -0.0, "16 bars" } })
        EXPECT_EQ (rate.getTextFromValue (c.value), c.text) << c.value;

    StringToValueSliderForFadeIn fadeIn;
    struct FadeInCase { double value; const char* text; };
    // A fade-in of 0 is "Off". A positive value below 0.01 falls in no band and shows as "+0.00".
    for (const auto& c : { FadeInCase { 0.0, "Off" }, FadeInCase { -0.0, "Off" }, FadeInCase { 0.004, "+0.00" },
                           FadeInCase { 0.01, "1/64t" }, FadeInCase { 344.82, "1/64t" }, FadeInCase { 344.83, "1/64" },
                           FadeInCase { 9655.17, "16 bars" }, FadeInCase { 10000.0, "16 bars" },
                           FadeInCase { -2.5, "-2.50" } })
        EXPECT_EQ (fadeIn.getTextFromValue (c.value), c.text) << c.value;

    // Both sliders name every band by the same edges the engine uses.
    for (int row = 0; row < NoteValues::count; ++row)
    {
        const auto& note = NoteValues::notes[row];
        // A band's low edge belongs to that band.
        EXPECT_EQ (rate.getTextFromValue (note.rateLow), note.name);
        EXPECT_EQ (fadeIn.getTextFromValue (note.fadeInLow), note.name);

        if (row > 0)
        {
            // Rate bands rise with the row, so the float just below a row's low edge is the
            // previous row. Fade-in bands fall with the row, so the float just below the previous
            // row's edge belongs to this row.
            EXPECT_EQ (rate.getTextFromValue (std::nextafter (note.rateLow, 0.0)), NoteValues::notes[row - 1].name);
            EXPECT_EQ (fadeIn.getTextFromValue (std::nextafter (NoteValues::notes[row - 1].fadeInLow, 0.0)), note.name);
        }
    }
}
