/*
 * Tests the Drive, Filter and Output panels, each on its own fixture and bounds, by finding
 * widgets at fixed points in panel coordinates. The shared checkControls table covers the bound
 * knobs, the choice box and the toggles. The remaining tests cover hovered value labels with units
 * and the zero rule, knob skew, typed entry through the value labels, toggle images and tooltips,
 * and the static captions, filter types and edge separators. Throughout, tick polls parameters
 * into the widgets and the fixture's host records changes, so each test can check that a display
 * update writes nothing back.
 */
#include "ControlTable.h"

#include "editor/DriveComponent.h"
#include "editor/FilterComponent.h"
#include "editor/OutputComponent.h"

#include "BinaryData.h"

using namespace lumetra::testing;

namespace
{
// Panel sizes; the points below are in these panels' coordinates, so moving a control in a panel
// means changing its point here.
const juce::Rectangle<int> driveBounds { 0, 0, 72, 336 }, filterBounds { 0, 0, 128, 336 }, outputBounds { 0, 0, 72, 336 };

using P = LumetraAudioProcessor;
using DriveFixture = PanelFixture<DriveComponent>;
using FilterFixture = PanelFixture<FilterComponent>;
using OutputFixture = PanelFixture<OutputComponent>;

// Each knob's caption label sits 28 below the knob's point: 148 to 176, 220 to 248, 292 to 320,
// and 184 to 212 for output.
constexpr juce::Point<int> driveGain { 36, 148 }, driveGainLabel { 36, 176 }, backward { 36, 220 };
constexpr juce::Point<int> filterPower { 17, 20 }, filterType { 64, 68 }, cutoff { 36, 148 }, cutoffLabel { 36, 176 },
                           keyfollow { 74, 175 }, resonance { 36, 220 }, resonanceLabel { 36, 248 }, mix { 92, 220 },
                           mixLabel { 92, 248 }, filterGain { 36, 292 }, filterGainLabel { 36, 320 };
// The four oscillator routing toggles: three across at y 301, and the fourth under the first at y
// 319.
constexpr juce::Point<int> routing[] { { 74, 301 }, { 92, 301 }, { 110, 301 }, { 74, 319 } };
constexpr juce::Point<int> outputGain { 36, 184 }, outputGainLabel { 36, 212 };
} // namespace

// The panels that edit values through their labels listen to them; the class shape says so.
static_assert (std::is_base_of_v<juce::Label::Listener, DriveComponent>);
static_assert (std::is_base_of_v<juce::Label::Listener, FilterComponent>);
static_assert (std::is_base_of_v<juce::Label::Listener, OutputComponent>);

TEST (DriveFilterOutputPanels, ControlsFollowTheHostAndWriteTheirParameters)
{
    {
        // Entries read: name, point, parameter, host value, user value, then the double-click
        // value for knobs. Toggles leave that value at NaN, which checkControls reads only for
        // sliders.
        DriveFixture f { &P::driveParameters, driveBounds };
        checkControls (f, { { "gain", driveGain, field (&P::driveParameters, &DriveParameters::gain), 6.5f, 12.25f, 0.0 },
                            { "backward", backward, field (&P::driveParameters, &DriveParameters::backward), 1.0f, 0.0f } });
    }
    {
        FilterFixture f { &P::filterParameters, filterBounds };
        // Shortens the accessors into filterParameters; member is a pointer to a FilterParameters
        // field.
        auto filter = [] (auto member) { return field (&P::filterParameters, member); };
        // Double-click values: 20000 for cutoff, 1 for mix, 0 for resonance and gain.
        checkControls (f, {
                              { "power", filterPower, filter (&FilterParameters::power), 0.0f, 1.0f },
                              { "type", filterType, filter (&FilterParameters::type), 5.0f, 2.0f },
                              { "cutoff", cutoff, filter (&FilterParameters::cutoff), 1000.0f, 5000.0f, 20000.0 },
                              { "resonance", resonance, filter (&FilterParameters::resonance), 0.35f, 0.7f, 0.0 },
                              { "gain", filterGain, filter (&FilterParameters::gain), -6.5f, 3.25f, 0.0 },
                              { "mix", mix, filter (&FilterParameters::mix), 0.4f, 0.8f, 1.0 },
                              { "keyfollow", keyfollow, filter (&FilterParameters::keyfollow), 0.0f, 1.0f },
                              { "oscillator 1", routing[0], filter (&FilterParameters::oscillator1), 0.0f, 1.0f },
                              { "oscillator 2", routing[1], filter (&FilterParameters::oscillator2), 0.0f, 1.0f },
                              { "oscillator 3", routing[2], filter (&FilterParameters::oscillator3), 0.0f, 1.0f },
                              { "oscillator 4", routing[3], filter (&FilterParameters::oscillator4), 0.0f, 1.0f },
                          });
    }
    {
        OutputFixture f { &P::outputParameters, outputBounds };
        checkControls (f, { { "gain", outputGain, field (&P::outputParameters, &OutputParameters::gain), -12.0f, 6.0f, 0.0 } });
    }
}

TEST (DriveFilterOutputPanels, HoveredValueTextsCarryUnitsAndTheZeroRule)
{
    struct Case
    {
        const char* name;
        juce::Point<int> label;
        float value;
        const char* text;
    };

    DriveFixture drive { &P::driveParameters, driveBounds };
    FilterFixture filter { &P::filterParameters, filterBounds };
    OutputFixture output { &P::outputParameters, outputBounds };
    auto& fp = filter.processor->filterParameters;

    // For each case the host sets the value, the label is marked hovered, and one tick shows the
    // value text. Un-hovering and another tick bring back the caption, and none of this may write
    // a parameter.
    auto check = [] (auto& f, juce::RangedAudioParameter& parameter, std::initializer_list<Case> cases)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " " + juce::String (c.value));
            // The template keyword is needed because f is a generic lambda parameter, so at is a
            // dependent member template.
            auto& label = f.template at<CustomLabel> (c.label.x, c.label.y);
            setFromHost (parameter, c.value, f.host);
            label.hovered = true;
            f.tick();
            EXPECT_EQ (label.getText(), juce::String (c.text));
            label.hovered = false;
            f.tick();
            EXPECT_EQ (label.getText(), juce::String (c.name));
            EXPECT_EQ (f.host.changes(), 0);
        }
    };

    check (drive, *drive.processor->driveParameters.gain, { { "Gain", driveGainLabel, 6.5f, "6.50 dB" } });
    check (filter, *fp.cutoff, { { "Cutoff", cutoffLabel, 1000.0f, "1000.00 Hz" }, { "Cutoff", cutoffLabel, 20000.0f, "20000.00 Hz" } });
    check (filter, *fp.resonance, { { "Resonance", resonanceLabel, 0.35f, "0.35" } });
    check (filter, *fp.mix, { { "Mix", mixLabel, 0.35f, "0.35" } });
    // Gains that round to zero at two decimals read "0.00 dB" with no minus sign, while -0.02
    // keeps its sign.
    check (filter, *fp.gain, { { "Gain", filterGainLabel, -0.003f, "0.00 dB" }, { "Gain", filterGainLabel, -0.02f, "-0.02 dB" },
                               { "Gain", filterGainLabel, -24.0f, "-24.00 dB" } });
    // -0.0049 and -0.00495 both stay under 0.005 in size, so they round to zero and must read
    // unsigned.
    check (output, *output.processor->outputParameters.gain,
           { { "Gain", outputGainLabel, -0.003f, "0.00 dB" }, { "Gain", outputGainLabel, -0.0049f, "0.00 dB" },
             { "Gain", outputGainLabel, -0.00495f, "0.00 dB" },
             { "Gain", outputGainLabel, -0.02f, "-0.02 dB" }, { "Gain", outputGainLabel, -100.0f, "-100.00 dB" },
             { "Gain", outputGainLabel, 12.0f, "12.00 dB" } });
}

TEST (DriveFilterOutputPanels, NoGainEverReadsMinusZero)
{
    // Whatever the host sends, the float steps around zero must not show a sign.
    FilterFixture filter { &P::filterParameters, filterBounds };
    OutputFixture output { &P::outputParameters, outputBounds };

    // Keeps the label hovered and steps the normalised value through 401 points, 1e-6 apart and
    // centred on the one that 0 maps to, ticking after each step.
    auto sweep = [] (auto& f, juce::RangedAudioParameter& parameter, juce::Point<int> at)
    {
        auto& label = f.template at<CustomLabel> (at.x, at.y);
        label.hovered = true;
        const auto zero = parameter.convertTo0to1 (0.0f);

        for (int step = -200; step <= 200; ++step)
        {
            // Written as a normalised value, so the steps are even in the parameter's 0..1 units
            // whatever skew its range has.
            parameter.setValueNotifyingHost (zero + (float) step * 1.0e-6f);
            f.tick();
            EXPECT_FALSE (label.getText().startsWith ("-0.00")) << label.getText() << " at step " << step;
        }
    };

    sweep (filter, *filter.processor->filterParameters.gain, filterGainLabel);
    sweep (output, *output.processor->outputParameters.gain, outputGainLabel);
}

TEST (DriveFilterOutputPanels, KnobTravelPlacesTheMidPoints)
{
    OutputFixture output { &P::outputParameters, outputBounds };
    FilterFixture filter { &P::filterParameters, filterBounds };
    auto& gain = output.at<juce::Slider> (outputGain.x, outputGain.y);

    // Output gain spans -100 to 12, as the clamps in the typed test show. A linear travel would
    // put (-100 + 12) / 2 = -44 at mid, so 0 at mid means the range is skewed.
    EXPECT_NEAR (gain.valueToProportionOfLength (0.0), 0.5, 1e-9) << "0 dB sits at mid travel";
    EXPECT_NEAR (gain.proportionOfLengthToValue (0.5), 0.0, 1e-9);
    // Cutoff spans 20 to 20000 (see the typed clamps); 632.455 is about sqrt(20 × 20000), the
    // geometric midpoint that a logarithmic travel gives.
    EXPECT_NEAR (filter.at<juce::Slider> (cutoff.x, cutoff.y).proportionOfLengthToValue (0.5), 632.455, 0.01);

    // Drive, resonance, gain and mix travel linearly.
    DriveFixture drive { &P::driveParameters, driveBounds };
    EXPECT_NEAR (drive.at<juce::Slider> (driveGain.x, driveGain.y).proportionOfLengthToValue (0.5), 12.0, 1e-9);
    // With -24 as the bottom (from the typed clamp), a linear mid of 0 means a top of 24.
    EXPECT_NEAR (filter.at<juce::Slider> (filterGain.x, filterGain.y).proportionOfLengthToValue (0.5), 0.0, 1e-9);
}

TEST (DriveFilterOutputPanels, TypedValuesGoThroughTheKnob)
{
    FilterFixture filter { &P::filterParameters, filterBounds };
    OutputFixture output { &P::outputParameters, outputBounds };
    auto& fp = filter.processor->filterParameters;

    struct Case
    {
        const char* text;
        float expected;
    };

    // Types into the caption label at that point rather than the knob's text box. The result must
    // be one gesture, or no events at all when the value does not change.
    auto type = [] (auto& f, juce::Point<int> at, juce::RangedAudioParameter& parameter, std::initializer_list<Case> cases)
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.text);
            f.host.reset();
            f.template at<CustomLabel> (at.x, at.y).setText (c.text, juce::sendNotificationSync);
            EXPECT_NEAR (valueOf (parameter), c.expected, 1e-3);
            EXPECT_EQ (f.host.eventsOf (parameter), f.host.changesOf (parameter) == 0 ? "" : "bce");
        }
    };

    // "0" and "nan" land on the bottom of the cutoff range and "1e9" on the top; "nan" follows "0"
    // and may leave the value unchanged, which the empty event record allows.
    type (filter, cutoffLabel, *fp.cutoff, { { "1500 Hz", 1500.0f }, { "0", 20.0f }, { "nan", 20.0f }, { "1e9", 20000.0f } });
    // Unparsable text sets 0 dB, and -99 clamps to -24.
    type (filter, filterGainLabel, *fp.gain, { { "-6.5 dB", -6.5f }, { "abc", 0.0f }, { "-99", -24.0f } });
    // "-inf" sets 0 dB rather than the bottom, while -200 and 50 clamp to -100 and 12.
    type (output, outputGainLabel, *output.processor->outputParameters.gain,
          { { "-3 dB", -3.0f }, { "-inf", 0.0f }, { "-200", -100.0f }, { "50", 12.0f } });
}

TEST (DriveFilterOutputPanels, ToggleImagesFollowTheirParameters)
{
    struct Toggle
    {
        const char* name;
        juce::Point<int> at;
        juce::AudioParameterBool* FilterParameters::*parameter;
        juce::Colour on;
        const char* image;
        int imageSize;
        const char* tooltip;
    };

    const juce::Colour dim (0x66ffffff), bright (0xccffffff);
    // The Oscillator 1 and 2 routing toggles light up in their own colours; the rest use bright.
    const Toggle toggles[] {
        { "power", filterPower, &FilterParameters::power, bright, BinaryData::power_png, BinaryData::power_pngSize,
          "When on, DSP is performed." },
        { "keyfollow", keyfollow, &FilterParameters::keyfollow, bright, BinaryData::keyboard_png,
          BinaryData::keyboard_pngSize, "When on, the cutoff point follows the note number." },
        { "oscillator 1", routing[0], &FilterParameters::oscillator1, juce::Colour (0xffcf3883), BinaryData::filter_png,
          BinaryData::filter_pngSize, "When on, routes Oscillator 1 to the Filter." },
        { "oscillator 2", routing[1], &FilterParameters::oscillator2, juce::Colour (0xff8039c7), BinaryData::filter_png,
          BinaryData::filter_pngSize, "When on, routes Oscillator 2 to the Filter." },
        { "oscillator 3", routing[2], &FilterParameters::oscillator3, bright, BinaryData::filter_png,
          BinaryData::filter_pngSize, "When on, routes Oscillator 3 to the Filter." },
        { "oscillator 4", routing[3], &FilterParameters::oscillator4, bright, BinaryData::filter_png,
          BinaryData::filter_pngSize, "When on, routes Oscillator 4 to the Filter." },
    };

    FilterFixture f { &P::filterParameters, filterBounds };

    // Checks the one image the button shows now: its overlay colour, and that its picture equals
    // the cached decode of the given resource.
    auto expectShown = [&f] (const Toggle& t, juce::Colour overlay)
    {
        auto* image = shownImage (f.at<juce::DrawableButton> (t.at.x, t.at.y));
        ASSERT_NE (image, nullptr);
        EXPECT_EQ (image->getOverlayColour(), overlay);
        EXPECT_TRUE (image->getImage() == juce::ImageCache::getFromMemory (t.image, t.imageSize));
    };

    // Every toggle shows its off image until the first poll, then its parameter's state (all on).
    for (const auto& t : toggles)
        expectShown (t, dim);

    f.tick();

    for (const auto& t : toggles)
        expectShown (t, t.on);

    for (const auto& t : toggles)
    {
        SCOPED_TRACE (t.name);
        auto& button = f.at<juce::DrawableButton> (t.at.x, t.at.y);
        auto& parameter = *(f.processor->filterParameters.*t.parameter);
        EXPECT_EQ (button.getTooltip(), juce::String (t.tooltip));

        // For each state the host sets it and a tick shows it. A user click then flips it at once,
        // with no tick, and must write only that toggle's parameter.
        for (bool state : { false, true })
        {
            setFromHost (parameter, state ? 1.0f : 0.0f, f.host);
            f.tick();
            expectShown (t, state ? t.on : dim);

            // The value opposite the state just shown, which is a click that turns the toggle
            // over.
            editAsUser (button, state ? 0.0 : 1.0);
            expectShown (t, state ? dim : t.on);
            EXPECT_EQ (parameter.get(), ! state);
            EXPECT_EQ (f.host.changes(), 1) << "a toggle wrote some other parameter";
            f.host.reset();
        }
    }

    DriveFixture drive { &P::driveParameters, driveBounds };
    auto& backwardButton = drive.at<juce::DrawableButton> (backward.x, backward.y);
    EXPECT_EQ (backwardButton.getTooltip(), "When on, drive processing is performed on the filtered signal.");
    // With backward on, the button shows the right arrow in bright.
    setFromHost (*drive.processor->driveParameters.backward, 1.0f, drive.host);
    drive.tick();
    ASSERT_NE (shownImage (backwardButton), nullptr);
    EXPECT_EQ (shownImage (backwardButton)->getOverlayColour(), bright);
    EXPECT_TRUE (shownImage (backwardButton)->getImage()
                 == juce::ImageCache::getFromMemory (BinaryData::rightArrow_png, BinaryData::rightArrow_pngSize));
}

TEST (DriveFilterOutputPanels, TitlesCaptionsChoicesAndSeparators)
{
    DriveFixture drive { &P::driveParameters, driveBounds };
    FilterFixture filter { &P::filterParameters, filterBounds };
    OutputFixture output { &P::outputParameters, outputBounds };
    drive.tick();
    filter.tick();
    output.tick();

    // Found by point: (72, 20) lies inside the title, which starts at x 8 and is 128 wide, so it
    // reaches past the panel's 128.
    auto& filterTitle = filter.at<juce::Label> (72, 20);
    EXPECT_EQ (filterTitle.getText(), "Filter");
    EXPECT_EQ (filterTitle.getBoundsInParent(), juce::Rectangle<int> (8, 8, 128, 24)) << "reaches past the right edge";

    // For each entry (panel, point, text), the component at that point must be a label with that
    // text and no text colour of its own, so its colour falls back to the look-and-feel.
    for (auto [panel, x, y, text] : { std::tuple { (juce::Component*) drive.panel.get(), 36, 20, "Drive" },
                                      { drive.panel.get(), 36, 176, "Gain" }, { drive.panel.get(), 36, 248, "Backward" },
                                      { filter.panel.get(), 64, 96, "Type" }, { filter.panel.get(), 36, 176, "Cutoff" },
                                      { filter.panel.get(), 36, 248, "Resonance" }, { filter.panel.get(), 92, 248, "Mix" },
                                      { filter.panel.get(), 36, 320, "Gain" }, { output.panel.get(), 36, 20, "Output" },
                                      { output.panel.get(), 36, 212, "Gain" } })
    {
        auto* label = dynamic_cast<juce::Label*> (panel->getComponentAt (x, y));
        ASSERT_NE (label, nullptr) << text;
        EXPECT_EQ (label->getText(), juce::String (text));
        EXPECT_FALSE (label->isColourSpecified (juce::Label::textColourId)) << text;
    }

    // Items are read in order and joined, so one comparison checks both the texts and their order.
    auto& typeBox = filter.at<juce::ComboBox> (filterType.x, filterType.y);
    juce::StringArray items;
    for (int i = 0; i < typeBox.getNumItems(); ++i)
        items.add (typeBox.getItemText (i));
    EXPECT_EQ (items.joinIntoString ("|"),
               "LP 12dB|LP 24dB|BP 12dB|HP 12dB|HP 24dB|Notch 12dB|Peak 12dB|Allpass 12dB|LS 12dB|HS 12dB");

    using Edges = std::array<bool, 3>; // bottom, right, left
    // Drive draws separators on its right and left edges, Filter and Output on the right only, and
    // none of them on the bottom.
    EXPECT_EQ (separatorsOf (*drive.panel), (Edges { false, true, true }));
    EXPECT_EQ (separatorsOf (*filter.panel), (Edges { false, true, false }));
    EXPECT_EQ (separatorsOf (*output.panel), (Edges { false, true, false }));
}
