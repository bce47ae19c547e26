/*
 * Tests both envelope panels, each on its own processor through PanelFixture. It checks child
 * order, bounds, captions and slider styles, and that each control is bound to its field in the
 * common EnvelopeParameters base. It checks the attack slider's skew and its hover readout, how
 * typed release times are parsed and clamped, and the default power states, separator hairlines
 * and destinations button. Controls are found by the fixed points where a click lands on them, so
 * moving a control within the panel breaks those lookups.
 */
#include "ControlTable.h"

#include "editor/envelopes/Envelope1Component.h"
#include "editor/envelopes/Envelope2Component.h"

using namespace lumetra::testing;

namespace
{
using P = LumetraAudioProcessor;
// Both panels are given the same bounds.
const juce::Rectangle<int> panelBounds { 0, 0, 352, 168 };

// Where a click finds each control.
constexpr juce::Point<int> power { 17, 20 }, destinations { 335, 20 }, sensitivity { 36, 124 }, attack { 92, 96 },
                           decay { 148, 96 }, sustain { 204, 96 }, release { 260, 96 }, level { 316, 124 };

// holder selects envelope1Parameters or envelope2Parameters on the processor. field joins it with
// an EnvelopeParameters member, so one table serves both panels. Each row gives the control's
// name, its click point, its parameter and two values, and most rows also give a trailing number
// that is passed on to checkControls.
template <class Holder, class Panel>
void checkEnvelopeControls (PanelFixture<Panel>& f, Holder P::*holder)
{
    // The fields live in the holders' common envelope base.
    auto envelope = [holder] (auto member) { return field (holder, member); };
    checkControls (f, {
                          { "power", power, envelope (&EnvelopeParameters::power), 0.0f, 1.0f },
                          { "sensitivity", sensitivity, envelope (&EnvelopeParameters::sensitivity), 0.25f, 0.75f, 0.5 },
                          { "attack", attack, envelope (&EnvelopeParameters::attack), 120.0f, 2500.0f, 0.0 },
                          { "decay", decay, envelope (&EnvelopeParameters::decay), 33.0f, 12000.0f, 0.0 },
                          { "sustain", sustain, envelope (&EnvelopeParameters::sustain), 0.3f, 0.6f, 1.0 },
                          { "release", release, envelope (&EnvelopeParameters::release), 700.0f, 40.0f, 0.0 },
                          { "level", level, envelope (&EnvelopeParameters::level), 0.2f, 0.9f, 1.0 },
                      });
}

// The children in stacking order, each at its place.
void checkChildren (juce::Component& panel, const juce::String& title)
{
    // Bounds are listed by child index: 0 is the title, 1 to 6 are the value labels, 7 and 8 are
    // the power and destinations buttons, and 9 to 14 are the sliders.
    const juce::Rectangle<int> expected[] = {
        { 0, 8, 352, 24 },                                                     // title
        { 8, 144, 56, 16 },  { 60, 144, 64, 16 },  { 116, 144, 64, 16 },     // value labels
        { 176, 144, 56, 16 }, { 228, 144, 64, 16 }, { 288, 144, 56, 16 },
        { 8, 11, 18, 18 },   { 326, 11, 18, 18 },                              // power, destinations
        { 8, 104, 56, 40 },  { 64, 48, 56, 96 },   { 120, 48, 56, 96 },      // sliders
        { 176, 48, 56, 96 }, { 232, 48, 56, 96 },  { 288, 104, 56, 40 },
    };
    const char* captions[] = { "Sensitivity", "Attack", "Decay", "Sustain", "Release", "Level" };

    // The loops below dereference children up to index 14, so the count must be checked first.
    ASSERT_EQ (panel.getNumChildComponents(), 15);

    for (int i = 0; i < 15; ++i)
        EXPECT_EQ (panel.getChildComponent (i)->getBounds(), expected[i]) << i;

    // A cast to a reference throws when the child has another type, and the test then fails.
    EXPECT_EQ (dynamic_cast<juce::Label&> (*panel.getChildComponent (0)).getText(), title);

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (dynamic_cast<CustomLabel&> (*panel.getChildComponent (1 + i)).getText(), captions[i]);

    for (int i = 9; i < 15; ++i)
    {
        auto& slider = dynamic_cast<CustomSlider&> (*panel.getChildComponent (i));
        // Only the outer sliders, 9 (sensitivity) and 14 (level), are 56 by 40 rotary knobs; the
        // four time and sustain sliders between them are vertical.
        const bool knob = i == 9 || i == 14;
        EXPECT_EQ (slider.getSliderStyle(), knob ? juce::Slider::RotaryHorizontalVerticalDrag : juce::Slider::LinearVertical);
        EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    }
}
} // namespace

TEST (EnvelopePanels, ChildrenInOrderAndControlsBoundToTheirParameters)
{
    {
        PanelFixture<Envelope1Component> f { &P::envelope1Parameters, panelBounds };
        checkChildren (*f.panel, "Output Envelope");
        checkEnvelopeControls (f, &P::envelope1Parameters);
    }
    {
        PanelFixture<Envelope2Component> f { &P::envelope2Parameters, panelBounds };
        checkChildren (*f.panel, "Envelope 2");
        checkEnvelopeControls (f, &P::envelope2Parameters);
    }
}

TEST (EnvelopePanels, TimeSlidersAreSkewedAroundOneSecondAndShowMilliseconds)
{
    PanelFixture<Envelope1Component> f { &P::envelope1Parameters, panelBounds };
    auto& attackSlider = f.at<CustomSlider> (attack.x, attack.y);
    // The label under attack at 92, 152 shows either the caption or the value, depending on hover.
    auto& attackLabel = f.at<CustomLabel> (92, 152);
    auto& parameters = f.processor->envelope1Parameters;

    // Half the slider's length must map to 1000 ms, which puts the skew's midpoint at one second.
    // The synchronous notification writes the parameter at once.
    attackSlider.setValue (attackSlider.proportionOfLengthToValue (0.5), juce::sendNotificationSync);
    EXPECT_NEAR (parameters.attack->get(), 1000.0f, 0.01f);

    // A poll without hover keeps the caption; with the slider hovered, the next poll shows the
    // value with two decimals and " ms", and clearing hover brings the caption back.
    f.tick();
    EXPECT_EQ (attackLabel.getText(), "Attack");
    attackSlider.hovered = true;
    f.tick();
    EXPECT_EQ (attackLabel.getText(), "1000.00 ms");
    attackSlider.hovered = false;
    f.tick();
    EXPECT_EQ (attackLabel.getText(), "Attack");

    // Fractions read bare numbers.
    auto& sustainLabel = f.at<CustomLabel> (204, 152);
    *parameters.sustain = 0.75f;
    // Here hover is set on the label itself, and the poll shows the fraction with two decimals and
    // no unit.
    sustainLabel.hovered = true;
    f.tick();
    EXPECT_EQ (sustainLabel.getText(), "0.75");
}

TEST (EnvelopePanels, TypedTimesTakeTheLeadingNumberWithinTheRange)
{
    PanelFixture<Envelope2Component> f { &P::envelope2Parameters, panelBounds };
    auto& releaseLabel = f.at<CustomLabel> (260, 152);
    auto& releaseParameter = *f.processor->envelope2Parameters.release;

    struct Case
    {
        const char* text;
        float value;
    };

    // Only a leading number counts, with or without a space before the unit. Values are clamped to
    // the range: 70000 gives 50000 and -5 gives 0. "1e999" and "abc" give 0.
    for (const auto& c : { Case { "250 ms", 250.0f }, Case { "0", 0.0f }, Case { "250", 250.0f }, Case { "7", 7.0f },
                           Case { "250ms", 250.0f }, Case { "70000", 50000.0f }, Case { "-5", 0.0f },
                           Case { "1e999", 0.0f }, Case { "abc", 0.0f } })
    {
        SCOPED_TRACE (c.text);
        // Reset to 123 before each case, so that every typed value differs from the current one
        // and must be written as one gesture.
        setFromHost (releaseParameter, 123.0f, f.host);
        releaseLabel.setText (c.text, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (releaseParameter.get(), c.value);
        EXPECT_EQ (f.host.eventsOf (releaseParameter), "bce");
    }
}

TEST (EnvelopePanels, DefaultsSeparatorAndPowerWithoutEcho)
{
    PanelFixture<Envelope1Component> f1 { &P::envelope1Parameters, panelBounds };
    PanelFixture<Envelope2Component> f2 { &P::envelope2Parameters, panelBounds };
    auto& power1 = f1.at<juce::DrawableButton> (power.x, power.y);
    auto& power2 = f2.at<juce::DrawableButton> (power.x, power.y);

    // The buttons show their parameters only after a poll.
    f1.tick();
    f2.tick();
    // Power defaults differ: on for envelope 1 and off for envelope 2.
    EXPECT_TRUE (power1.getToggleState());
    EXPECT_FALSE (power2.getToggleState());
    EXPECT_EQ (power1.getTooltip(), "When on, DSP is performed.");

    // Envelope 1 draws its bottom hairline, envelope 2 none.
    EXPECT_EQ (separatorsOf (*f1.panel), (std::array<bool, 3> { true, false, false }));
    EXPECT_EQ (separatorsOf (*f2.panel), (std::array<bool, 3> { false, false, false }));

    // The destinations button is the call-out's.
    EXPECT_EQ (&f1.at<juce::DrawableButton> (destinations.x, destinations.y), &f1.panel->destinationsCallOut().button());
}
