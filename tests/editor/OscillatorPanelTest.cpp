/*
 * Tests the four oscillator panels against their parameters. Each test builds a PanelFixture over
 * one of the processor's oscillator parameter holders with the panel's bounds, and uses tick to
 * run the panel's poll. The control tables list each knob, button and box by the point where it is
 * hit and the parameter field it edits, and checkControls drives them through host writes and user
 * edits. Further tests cover the power toggles' first poll, hover-driven value labels, value
 * formatting, typed values, the oscillator-4 filter toggle, the modulator lists, and titles and
 * separators.
 */
#include "ControlTable.h"

#include "editor/Oscillator3Component.h"
#include "editor/Oscillator4Component.h"
#include "editor/OscillatorComponent.h"

#include <cmath>
#include <array>
#include <functional>
#include <tuple>

using namespace lumetra::testing;

namespace
{
// Oscillators 1 and 2 share one layout and one set of members, so a single table serves both
// through the holder pointer.
template <class Holder>
std::vector<Control> fullOscillatorControls (Holder LumetraAudioProcessor::*h)
{
    // Binds the holder, so each row only names the member within it.
    auto member = [h] (auto f) { return field (h, f); };

    // Each row gives a name, the hit point, the field and two distinct values, and on some rows a
    // third number.
    return {
        { "power", { 17, 19 }, member (&Holder::power), 0.0f, 1.0f },
        { "transpose", { 428, 20 }, member (&Holder::transpose), 12.5f, -7.25f, 0.0 },
        { "phase", { 540, 20 }, member (&Holder::phase), 0.25f, 0.75f, 0.0 },
        { "waveform", { 64, 68 }, member (&Holder::waveform), 3.0f, 0.0f },
        { "waveshaper", { 176, 68 }, member (&Holder::waveshaper), 2.0f, 3.0f },
        { "shape", { 260, 68 }, member (&Holder::shape), 0.8f, 0.2f, 0.5 },
        { "modulator", { 344, 68 }, member (&Holder::modulator), 4.0f, 1.0f },
        { "modulation", { 428, 68 }, member (&Holder::modulation), 0.3f, 0.6f, 0.0 },
        { "pan", { 484, 68 }, member (&Holder::pan), 0.1f, 0.9f, 0.5 },
        { "level", { 540, 68 }, member (&Holder::level), 0.9f, 0.35f, 0.5 },
    };
}

// Oscillator 3 has no waveshaper or modulator, and its transpose and phase sit in the lower row
// beside the waveform.
std::vector<Control> oscillator3Controls()
{
    auto member = [] (auto f) { return field (&LumetraAudioProcessor::oscillator3Parameters, f); };

    return {
        { "power", { 17, 19 }, member (&Oscillator3Parameters::power), 1.0f, 0.0f },
        { "waveform", { 64, 68 }, member (&Oscillator3Parameters::waveform), 3.0f, 0.0f },
        { "transpose", { 148, 68 }, member (&Oscillator3Parameters::transpose), 12.5f, -3.0f, 0.0 },
        { "phase", { 204, 68 }, member (&Oscillator3Parameters::phase), 0.25f, 0.5f, 0.0 },
        { "pan", { 260, 68 }, member (&Oscillator3Parameters::pan), 0.1f, 0.9f, 0.5 },
        { "level", { 316, 68 }, member (&Oscillator3Parameters::level), 0.9f, 0.35f, 0.5 },
    };
}

// Oscillator 4 is a filtered source: a filter-type button under power, plus cutoff, pan and level.
std::vector<Control> oscillator4Controls()
{
    auto member = [] (auto f) { return field (&LumetraAudioProcessor::oscillator4Parameters, f); };

    return {
        { "power", { 17, 19 }, member (&Oscillator4Parameters::power), 1.0f, 0.0f },
        { "filter type", { 17, 95 }, member (&Oscillator4Parameters::filterType), 1.0f, 0.0f },
        { "cutoff", { 54, 68 }, member (&Oscillator4Parameters::cutoff), 1000.0f, 5000.0f, 20000.0 },
        { "pan", { 121, 68 }, member (&Oscillator4Parameters::pan), 0.1f, 0.9f, 0.5 },
        { "level", { 188, 68 }, member (&Oscillator4Parameters::level), 0.9f, 0.35f, 0.5 },
    };
}
} // namespace

TEST (OscillatorPanel, Oscillator1ControlsFollowTheHostAndWriteTheirParameters)
{
    PanelFixture<Oscillator1Component> f { &LumetraAudioProcessor::oscillator1Parameters, { 0, 0, 576, 112 } };
    // Oscillator 1's table is used as built.
    checkControls (f, fullOscillatorControls (&LumetraAudioProcessor::oscillator1Parameters));
}

TEST (OscillatorPanel, Oscillator2ControlsFollowTheHostAndWriteTheirParameters)
{
    PanelFixture<Oscillator2Component> f { &LumetraAudioProcessor::oscillator2Parameters, { 0, 0, 576, 112 } };
    auto controls = fullOscillatorControls (&LumetraAudioProcessor::oscillator2Parameters);
    std::swap (controls[0].hostValue, controls[0].userValue); // power is off by default
    checkControls (f, controls);
}

TEST (OscillatorPanel, Oscillator3ControlsFollowTheHostAndWriteTheirParameters)
{
    // Oscillator 3's panel is 352 wide.
    PanelFixture<Oscillator3Component> f { &LumetraAudioProcessor::oscillator3Parameters, { 0, 0, 352, 112 } };
    checkControls (f, oscillator3Controls());
}

TEST (OscillatorPanel, Oscillator4ControlsFollowTheHostAndWriteTheirParameters)
{
    PanelFixture<Oscillator4Component> f { &LumetraAudioProcessor::oscillator4Parameters, { 0, 0, 224, 112 } };
    // The expected mid point, 632.455, equals the square root of 20 × 20000.
    checkControls (f, oscillator4Controls());

    // Half the cutoff knob's travel is the fixed mid point, not the middle of the range.
    EXPECT_NEAR (f.at<juce::Slider> (54, 68).proportionOfLengthToValue (0.5), 632.455, 0.01);
}

TEST (OscillatorPanel, PowerTogglesCatchUpAtTheFirstPoll)
{
    PanelFixture<Oscillator1Component> one { &LumetraAudioProcessor::oscillator1Parameters, { 0, 0, 576, 112 } };
    PanelFixture<Oscillator2Component> two { &LumetraAudioProcessor::oscillator2Parameters, { 0, 0, 576, 112 } };
    auto& onePower = one.at<juce::DrawableButton> (17, 19);
    auto& twoPower = two.at<juce::DrawableButton> (17, 19);

    // Before any poll, oscillator 1's power button is off even though its parameter is on.
    EXPECT_FALSE (onePower.getToggleState());
    one.tick();
    two.tick();
    EXPECT_TRUE (onePower.getToggleState());
    // Oscillator 2's power is off by default, so its first poll leaves the button off.
    EXPECT_FALSE (twoPower.getToggleState());
    EXPECT_EQ (onePower.getTooltip(), "When on, DSP is performed.");
}

TEST (OscillatorPanel, ValueLabelShowsTheValueWhileItOrItsKnobIsHovered)
{
    PanelFixture<Oscillator1Component> f { &LumetraAudioProcessor::oscillator1Parameters, { 0, 0, 576, 112 } };
    auto& knob = f.at<CustomSlider> (260, 68);
    auto& label = f.at<CustomLabel> (260, 96);

    // With nothing hovered, the label under the knob shows its caption.
    f.tick();
    EXPECT_EQ (label.getText(), "Shape");

    knob.hovered = true;
    f.tick();
    // Hovering the knob shows its current value as text with two decimals.
    EXPECT_EQ (label.getText(), "0.50");

    // The value comes from the host while only the label is hovered, so after the tick the label
    // shows the new 0.37.
    setFromHost (*f.processor->oscillator1Parameters.shape, 0.37f, f.host);
    knob.hovered = false;
    label.hovered = true;
    f.tick();
    EXPECT_EQ (label.getText(), "0.37");

    label.hovered = false;
    f.tick();
    EXPECT_EQ (label.getText(), "Shape");
    // Hover changes and polls write nothing to the host.
    EXPECT_EQ (f.host.changes(), 0);
}

TEST (OscillatorPanel, ValueTextsCarryTheirUnitsAndRules)
{
    PanelFixture<Oscillator4Component> four { &LumetraAudioProcessor::oscillator4Parameters, { 0, 0, 224, 112 } };
    four.at<CustomLabel> (54, 96).hovered = true;
    four.tick();
    // The cutoff text carries " Hz" and two decimals. 20000 is what a new processor shows.
    EXPECT_EQ (four.at<CustomLabel> (54, 96).getText(), "20000.00 Hz");

    PanelFixture<Oscillator3Component> three { &LumetraAudioProcessor::oscillator3Parameters, { 0, 0, 352, 112 } };
    auto& transposeLabel = three.at<CustomLabel> (148, 96);
    transposeLabel.hovered = true;

    // Small negatives keep their sign and exact zero shows as "0.00".
    for (auto [value, text] : { std::pair { -0.01f, "-0.01" }, { 0.0f, "0.00" }, { -12.5f, "-12.50" } })
    {
        setFromHost (*three.processor->oscillator3Parameters.transpose, value, three.host);
        three.tick();
        EXPECT_EQ (transposeLabel.getText(), juce::String (text)) << value;
    }
}

TEST (OscillatorPanel, ZeroRuleHidesTheSignOfValuesAHairFromZero)
{
    // The parameter's 0.01 steps keep such values out of the panel, so the rule is checked as it formats.
    const auto zeroRule = ValueText::zeroRule (" dB");

    // Values whose two-decimal text is zero lose their minus sign. -0.005 is already shown as
    // "-0.01".
    for (auto [value, text] : { std::pair { -0.0049, "0.00 dB" }, { -0.003, "0.00 dB" }, { 0.0049, "0.00 dB" },
                                { -0.0f, "0.00 dB" }, { -0.01, "-0.01 dB" }, { -0.005, "-0.01 dB" }, { 6.5, "6.50 dB" } })
        EXPECT_EQ (zeroRule (value), juce::String (text)) << value;

    // twoDecimals adds no unit and no grouping to large values.
    EXPECT_EQ (ValueText::twoDecimals() (1000.0), "1000.00");
}

TEST (OscillatorPanel, TypedValuesReachTheParameterThroughTheKnob)
{
    struct Case
    {
        const char* text;
        float expected;
    };

    PanelFixture<Oscillator1Component> one { &LumetraAudioProcessor::oscillator1Parameters, { 0, 0, 576, 112 } };
    auto& level = *one.processor->oscillator1Parameters.level;

    // The leading number is read and clamped: "5" gives 1.0 and " 0.25 and more" gives 0.25. Texts
    // with no finite number give the range start, 0.
    for (auto [text, expected] : { Case { "0.75", 0.75f }, { "5", 1.0f }, { " 0.25 and more", 0.25f },
                                   { "abc", 0.0f }, { "nan", 0.0f }, { "-inf", 0.0f }, { "1e999", 0.0f } })
    {
        SCOPED_TRACE (text);
        // Every case starts from 0.5, and no expected value is 0.5, so each typed text must make
        // exactly one change.
        setFromHost (level, 0.5f, one.host); // not yet polled: the knob still shows the last value
        auto& label = one.at<CustomLabel> (540, 96);
        label.setText (text, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (level.get(), expected);
        EXPECT_EQ (one.host.changesOf (level), 1);
        EXPECT_EQ (one.host.eventsOf (level), "bce");
        // Typing does not refresh the label. The tick after it, with nothing hovered, brings back
        // the caption.
        EXPECT_EQ (label.getText(), juce::String (text)) << "the typed text stays until the next poll";
        one.tick();
        EXPECT_EQ (label.getText(), "Level");
    }

    PanelFixture<Oscillator4Component> four { &LumetraAudioProcessor::oscillator4Parameters, { 0, 0, 224, 112 } };
    auto& cutoff = *four.processor->oscillator4Parameters.cutoff;

    // Below the range, numbers and non-numbers alike end at its start.
    for (auto [text, expected] : { Case { "1000 Hz", 1000.0f }, { "0", 20.0f }, { "abc", 20.0f }, { "nan", 20.0f } })
    {
        SCOPED_TRACE (text);
        // Starts each case from 5000, well above the range start of 20, so a result of 20 proves
        // the text was clamped.
        setFromHost (cutoff, 5000.0f, four.host);
        four.at<CustomLabel> (54, 96).setText (text, juce::sendNotificationSync);
        EXPECT_NEAR (cutoff.get(), expected, 0.01f);
        EXPECT_FALSE (std::isnan (cutoff.get()));
    }
}

TEST (OscillatorPanel, Oscillator4FilterTypeToggleSwitchesBetweenTheTwoChoices)
{
    PanelFixture<Oscillator4Component> f { &LumetraAudioProcessor::oscillator4Parameters, { 0, 0, 224, 112 } };
    auto& filterType = *f.processor->oscillator4Parameters.filterType;
    auto& button = f.at<juce::DrawableButton> (17, 95);

    f.tick();
    // The default filter type gives an unlit toggle.
    EXPECT_FALSE (button.getToggleState());
    // The normal image at index 0 is kept to check that index 1 shows a different one.
    const auto* lowPassImage = button.getNormalImage();

    setFromHost (filterType, 1.0f, f.host);
    f.tick();
    EXPECT_TRUE (button.getToggleState());
    EXPECT_NE (button.getNormalImage(), lowPassImage) << "the high-pass image shows when on";
    EXPECT_EQ (f.host.changes(), 0);

    // Each click writes the flipped index straight to the parameter, as exactly one host change.
    for (int expected : { 0, 1, 0 })
    {
        button.setToggleState (! button.getToggleState(), juce::sendNotificationSync);
        EXPECT_EQ (filterType.getIndex(), expected);
        EXPECT_EQ (f.host.changesOf (filterType), 1);
        f.host.reset();
    }

    EXPECT_EQ (button.getTooltip(), "Applies a low-pass or high-pass filter with a slope of 6 dB per octave.");
}

TEST (OscillatorPanel, OscillatorsListTheirOwnModulators)
{
    PanelFixture<Oscillator1Component> one { &LumetraAudioProcessor::oscillator1Parameters, { 0, 0, 576, 112 } };
    PanelFixture<Oscillator2Component> two { &LumetraAudioProcessor::oscillator2Parameters, { 0, 0, 576, 112 } };

    // Joins every item text with "|" so a whole list compares in one string.
    auto items = [] (juce::ComboBox& box)
    {
        juce::StringArray texts;
        for (int i = 0; i < box.getNumItems(); ++i)
            texts.add (box.getItemText (i));
        return texts.joinIntoString ("|");
    };

    // Each modulator list starts with "-" and names only the other two oscillators, for both PM
    // and RM.
    EXPECT_EQ (items (one.at<juce::ComboBox> (344, 68)), "-|2 : PM|3 : PM|2 : RM|3 : RM");
    EXPECT_EQ (items (two.at<juce::ComboBox> (344, 68)), "-|1 : PM|3 : PM|1 : RM|3 : RM");
    EXPECT_EQ (items (one.at<juce::ComboBox> (64, 68)), "Sine|Triangle|Sawtooth|Square");
    EXPECT_EQ (items (two.at<juce::ComboBox> (176, 68)), "-|Basic|Synchronize|Pulsewidth");
}

TEST (OscillatorPanel, TitlesCaptionsAndSeparators)
{
    PanelFixture<Oscillator1Component> one { &LumetraAudioProcessor::oscillator1Parameters, { 0, 0, 576, 112 } };
    PanelFixture<Oscillator3Component> three { &LumetraAudioProcessor::oscillator3Parameters, { 0, 0, 352, 112 } };

    auto& title = one.at<juce::Label> (288, 20);
    EXPECT_EQ (title.getText(), "Oscillator 1");
    // Oscillator 1's title has its own colour. Oscillator 3's title sets none.
    EXPECT_EQ (title.findColour (juce::Label::textColourId), juce::Colour (0xffcf3883));
    EXPECT_FALSE (three.at<juce::Label> (176, 20).isColourSpecified (juce::Label::textColourId));

    PanelFixture<Oscillator4Component> four { &LumetraAudioProcessor::oscillator4Parameters, { 0, 0, 224, 112 } };
    using Edges = std::array<bool, 3>; // bottom, right, left
    EXPECT_EQ (separatorsOf (*one.panel), (Edges { true, false, false }));
    EXPECT_EQ (separatorsOf (*three.panel), (Edges { false, true, false }));
    EXPECT_EQ (separatorsOf (*four.panel), (Edges { false, false, false }));

    // The captions of oscillator 1's controls, found at their label points.
    for (auto [x, y, text] : { std::tuple { 372, 20, "Transpose" }, { 484, 20, "Phase" }, { 64, 96, "Waveform" },
                               { 176, 96, "Waveshaper" }, { 344, 96, "Modulator" }, { 428, 96, "Modulation" } })
        EXPECT_EQ (one.at<juce::Label> (x, y).getText(), juce::String (text));
}
