/*
 * Tests the glide, voicing and pitchwheel panels, each built by a PanelFixture from the
 * processor's parameter holder and fixed bounds. Each test sets values from the host and calls
 * tick() so the panel polls them, then checks what the controls show. It also edits controls as a
 * user and checks which parameters the host recorded and with what event sequence. Controls are
 * found by hit-testing fixed points, so every point below must match the panel's layout. The
 * voicing checks depend on call order: monophonic must be on and polled before anything at the
 * legato point can be reached.
 */
#include "ControlTable.h"

#include "editor/GlideComponent.h"
#include "editor/PitchwheelComponent.h"
#include "editor/VoicingComponent.h"

#include "BinaryData.h"

using namespace lumetra::testing;

namespace
{
// The click points below only fall on the intended controls when each panel is laid out at exactly
// these sizes.
const juce::Rectangle<int> glideBounds { 0, 0, 184, 112 }, voicingBounds { 0, 0, 240, 112 },
    pitchwheelBounds { 0, 0, 352, 112 };

using P = LumetraAudioProcessor;
using GlideFixture = PanelFixture<GlideComponent>;
using VoicingFixture = PanelFixture<VoicingComponent>;
using PitchwheelFixture = PanelFixture<PitchwheelComponent>;

// The three glide oscillator toggles sit 18 pixels apart along one row.
constexpr juce::Point<int> glideToggles[] { { 17, 19 }, { 35, 19 }, { 53, 19 } };
// The mode combo box and the time slider of the glide panel; the voicing and pitchwheel points
// that follow share y = 76 but belong to other panels.
constexpr juce::Point<int> mode { 64, 76 }, timeAt { 148, 76 };
// The voice count's left end is clear of the legato toggle, which otherwise covers its middle.
constexpr juce::Point<int> monophonic { 36, 76 }, voices { 72, 76 }, legato { 92, 76 }, transpose { 148, 76 },
                           rangeOfDetune { 204, 76 };
// Pitch-bend sliders of the pitchwheel panel; they reuse the x positions of monophonic and legato
// on another panel.
constexpr juce::Point<int> bendUp { 36, 76 }, bendDown { 92, 76 };

// Lets the voicing table rows give only the member pointer, with the processor's voicing holder
// supplied here.
template <class Field>
auto voicing (Field* VoicingParameters::*member)
{
    return field (&P::voicingParameters, member);
}
} // namespace

// Plain captions only: these panels take no typed text through labels.
static_assert (! std::is_base_of_v<juce::Label::Listener, GlideComponent>);
static_assert (! std::is_base_of_v<juce::Label::Listener, VoicingComponent>);
static_assert (! std::is_base_of_v<juce::Label::Listener, PitchwheelComponent>);

// Each block builds its own fixture, so the three panels never share a processor or a host record.
TEST (GlideVoicingPitchwheelPanels, ControlsFollowTheHostAndWriteTheirParameters)
{
    {
        GlideFixture f { &P::glideParameters, glideBounds };
        // A local counterpart of the voicing() helper, used only by the glide rows.
        auto glide = [] (auto member) { return field (&P::glideParameters, member); };
        checkControls (f, {
                              { "oscillator 1", glideToggles[0], glide (&GlideParameters::oscillator1), 0.0f, 1.0f },
                              { "oscillator 2", glideToggles[1], glide (&GlideParameters::oscillator2), 0.0f, 1.0f },
                              { "oscillator 3", glideToggles[2], glide (&GlideParameters::oscillator3), 0.0f, 1.0f },
                              { "mode", mode, glide (&GlideParameters::mode), 1.0f, 0.0f },
                              { "time", timeAt, glide (&GlideParameters::time), 250.0f, 1200.0f, 0.0 },
                          });
    }
    {
        // The legato row is left out of the first table because nothing can hit it at its point
        // until monophonic has been polled as on.
        VoicingFixture f { &P::voicingParameters, voicingBounds };
        checkControls (f, {
                              { "monophonic", monophonic, voicing (&VoicingParameters::monophonic), 1.0f, 0.0f },
                              { "voices", voices, voicing (&VoicingParameters::voices), 32.0f, 5.0f, 8.0, 1.0 },
                              { "transpose", transpose, voicing (&VoicingParameters::transpose), 12.5f, -7.25f, 0.0 },
                              { "range of detune", rangeOfDetune, voicing (&VoicingParameters::rangeOfDetune), 24.0f, 1.5f, 0.5 },
                          });

        // Legato is offered only while monophonic.
        setFromHost (*f.processor->voicingParameters.monophonic, 1.0f, f.host);
        // This poll makes the panel read monophonic = 1, so the legato toggle rather than the
        // voices slider is what a click at the legato point finds.
        f.tick();
        checkControls (f, { { "legato", legato, voicing (&VoicingParameters::legato), 1.0f, 0.0f } });
    }
    {
        // Both bend rows carry a last value of 2.0 and -2.0, matching the texts that
        // NumberSlidersReadAndTakeTheirTexts expects from these sliders untouched.
        PitchwheelFixture f { &P::pitchwheelParameters, pitchwheelBounds };
        auto pitchwheel = [] (auto member) { return field (&P::pitchwheelParameters, member); };
        checkControls (f, {
                              { "PB +", bendUp, pitchwheel (&PitchwheelParameters::pitchBendUp), 12.0f, -5.5f, 2.0 },
                              { "PB -", bendDown, pitchwheel (&PitchwheelParameters::pitchBendDown), -12.0f, 7.0f, -2.0 },
                          });
    }
}

// The voices pair and the legato pair share one place, and only the pair chosen by monophonic may
// be visible or hit after a poll. The switch is driven both from the host and from the toggle. The
// final counts show that only the two toggle edits reach the host as changes.
TEST (GlideVoicingPitchwheelPanels, MonophonicSwapsTheVoiceCountForLegatoWithinOnePoll)
{
    VoicingFixture f { &P::voicingParameters, voicingBounds };
    auto& parameter = *f.processor->voicingParameters.monophonic;
    // Each control is fetched by hit-testing its point before the first poll, when all four are
    // still visible, so the references stay valid as visibility changes later.
    auto& monophonicButton = f.at<juce::DrawableButton> (monophonic.x, monophonic.y);
    auto& voicesSlider = f.at<juce::Slider> (voices.x, voices.y);
    auto& legatoButton = f.at<juce::DrawableButton> (legato.x, legato.y);
    auto& voicesLabel = labelReading (*f.panel, "Voices");
    auto& legatoLabel = labelReading (*f.panel, "Legato");
    EXPECT_EQ (voicesLabel.getBounds(), legatoLabel.getBounds()) << "the two captions share one place";

    // Checks that exactly one pair is visible and that a hit-test at the legato point lands on the
    // visible control, not on the hidden one beneath it.
    auto shows = [&] (bool legatoPair)
    {
        EXPECT_EQ (voicesLabel.isVisible(), ! legatoPair);
        EXPECT_EQ (voicesSlider.isVisible(), ! legatoPair);
        EXPECT_EQ (legatoLabel.isVisible(), legatoPair);
        EXPECT_EQ (legatoButton.isVisible(), legatoPair);
        // The cast gives both branches of the conditional the same pointer type.
        EXPECT_EQ (&f.widgetAt (legato.x, legato.y), legatoPair ? (juce::Component*) &legatoButton : &voicesSlider)
            << "a click in the shared place hits the shown control only";
    };

    EXPECT_TRUE (voicesLabel.isVisible() && voicesSlider.isVisible() && legatoLabel.isVisible() && legatoButton.isVisible())
        << "all four show until the first poll";

    // The first poll hides the legato pair, since monophonic is off in a fresh processor.
    f.tick();
    shows (false);

    // From the host, then from the toggle, each way.
    setFromHost (parameter, 1.0f, f.host);
    f.tick();
    shows (true);
    setFromHost (parameter, 0.0f, f.host);
    f.tick();
    shows (false);

    // A user edit needs a tick before visibility follows, the same as a host change.
    editAsUser (monophonicButton, 1.0);
    f.tick();
    shows (true);
    editAsUser (monophonicButton, 0.0);
    f.tick();
    shows (false);
    // Two toggle edits count as two changes; the four host-side sets above add none.
    EXPECT_EQ (f.host.changesOf (parameter), 2);
    EXPECT_EQ (f.host.changes(), 2);
}

// Checks how number sliders format their values and how they parse, clamp and snap typed text.
TEST (GlideVoicingPitchwheelPanels, NumberSlidersReadAndTakeTheirTexts)
{
    GlideFixture glide { &P::glideParameters, glideBounds };
    VoicingFixture voicingPanel { &P::voicingParameters, voicingBounds };
    PitchwheelFixture pitchwheel { &P::pitchwheelParameters, pitchwheelBounds };
    auto& glideTime = *glide.processor->glideParameters.time;
    auto& voiceCount = *voicingPanel.processor->voicingParameters.voices;
    auto& timeSlider = glide.at<juce::Slider> (timeAt.x, timeAt.y);
    auto& voicesSlider = voicingPanel.at<juce::Slider> (voices.x, voices.y);

    setFromHost (glideTime, 250.0f, glide.host);
    glide.tick();
    EXPECT_EQ (textBoxOf (timeSlider).getText(), "250.00 ms");
    // Half of the travel maps to 500 ms rather than the midpoint of the range, so the time range
    // is skewed.
    EXPECT_NEAR (timeSlider.proportionOfLengthToValue (0.5), 500.0, 1e-6) << "500 ms at mid travel";

    struct Case
    {
        const char* text;
        double expected;
    };

    // Units are optional and surrounding spaces are tolerated; 9999 clamps to 5000, and -3 and
    // "nan" both land on 0.
    for (auto [text, expected] : { Case { "1500 ms", 1500.0 }, { "1500", 1500.0 }, { " 20.5ms", 20.5 }, { "9999", 5000.0 },
                                   { "-3", 0.0 }, { "nan", 0.0 } })
    {
        SCOPED_TRACE (text);
        // Starting each case from 100 ensures every typed text moves the value, so each one leaves
        // exactly one recorded edit.
        setFromHost (glideTime, 100.0f, glide.host);
        glide.tick();
        typeInto (timeSlider, text);
        EXPECT_NEAR (glideTime.get(), expected, 1e-3);
        EXPECT_EQ (glide.host.eventsOf (glideTime), "bce");
    }

    // A number too long for a double still ends at the range's end.
    typeInto (timeSlider, juce::String::repeatedString ("9", 400));
    // A 400-digit number is far beyond the double range, yet it clamps to 5000, the same end the
    // 9999 case reached.
    EXPECT_EQ (glideTime.get(), 5000.0f);

    // Whole steps: typed fractions snap to the nearest count.
    for (auto [text, expected] : { Case { "3.7", 4 }, { "3.2", 3 }, { "0", 1 }, { "500", 128 } })
    {
        // The voice count rounds to the nearest whole number: 3.7 gives 4 and 3.2 gives 3.
        // Out-of-range values clamp, so 0 gives 1 and 500 gives 128. The text box then shows the
        // whole count.
        SCOPED_TRACE (text);
        setFromHost (voiceCount, 8.0f, voicingPanel.host);
        voicingPanel.tick();
        typeInto (voicesSlider, text);
        EXPECT_EQ (voiceCount.get(), (int) expected);
        EXPECT_EQ (textBoxOf (voicesSlider).getText(), juce::String ((int) expected));
    }

    // A host value between counts shows as the count the parameter holds.
    voiceCount.setValueNotifyingHost (voiceCount.convertTo0to1 (16.4f));
    voicingPanel.tick();
    EXPECT_EQ (voicesSlider.getValue(), 16.0);

    // The text box fills the whole slider control, so a click anywhere on it reaches the text.
    EXPECT_EQ (textBoxOf (timeSlider).getWidth(), 62) << "the text box is the whole control";
    // Untouched bend values show as plain numbers with two decimals and no unit.
    EXPECT_EQ (textBoxOf (pitchwheel.at<juce::Slider> (bendUp.x, bendUp.y)).getText(), "2.00");
    EXPECT_EQ (textBoxOf (pitchwheel.at<juce::Slider> (bendDown.x, bendDown.y)).getText(), "-2.00");
}

// Each toggle shows one image whose overlay colour reflects its state. Host changes reach the
// overlay after a tick; a user click updates it at once.
TEST (GlideVoicingPitchwheelPanels, ToggleImagesFollowTheirParameters)
{
    struct Toggle
    {
        const char* name;
        juce::Point<int> at;
        juce::AudioParameterBool* parameter;
        juce::Colour on;
        const char* image;
        int imageSize;
        const char* tooltip;
    };

    GlideFixture glide { &P::glideParameters, glideBounds };
    VoicingFixture voicingPanel { &P::voicingParameters, voicingBounds };
    auto& gp = glide.processor->glideParameters;
    auto& vp = voicingPanel.processor->voicingParameters;
    // Every toggle uses dim when off; when on it uses its own colour, which is bright for the
    // third glide toggle and for both voicing toggles.
    const juce::Colour dim (0x66ffffff), bright (0xccffffff);

    auto check = [&] (auto& f, const Toggle& t)
    {
        SCOPED_TRACE (t.name);
        auto& button = f.template at<juce::DrawableButton> (t.at.x, t.at.y);
        EXPECT_EQ (button.getTooltip(), juce::String (t.tooltip));

        auto expectShown = [&] (juce::Colour overlay)
        {
            auto* image = shownImage (button);
            ASSERT_NE (image, nullptr);
            EXPECT_EQ (image->getOverlayColour(), overlay);
            EXPECT_TRUE (image->getImage() == juce::ImageCache::getFromMemory (t.image, t.imageSize));
        };

        // Each pass goes from host to a tick to the shown image, then uses a user flip to write
        // the opposite value. The reset at the end of each pass makes every pass count its changes
        // from zero.
        for (bool state : { true, false })
        {
            setFromHost (*t.parameter, state ? 1.0f : 0.0f, f.host);
            f.tick();
            expectShown (state ? t.on : dim);

            editAsUser (button, state ? 0.0 : 1.0);
            // No tick comes between the edit and this check, so the overlay has to follow the
            // click immediately.
            expectShown (state ? dim : t.on);
            EXPECT_EQ (t.parameter->get(), ! state);
            EXPECT_EQ (f.host.changesOf (*t.parameter), 1);
            EXPECT_EQ (f.host.changes(), 1) << "a toggle wrote some other parameter";
            f.host.reset();
        }
    };

    check (glide, { "glide 1", glideToggles[0], gp.oscillator1, juce::Colour (0xffcf3883), BinaryData::shape_png,
                    BinaryData::shape_pngSize, "When on, routes Oscillator 1 to the Glide." });
    check (glide, { "glide 2", glideToggles[1], gp.oscillator2, juce::Colour (0xff8039c7), BinaryData::shape_png,
                    BinaryData::shape_pngSize, "When on, routes Oscillator 2 to the Glide." });
    check (glide, { "glide 3", glideToggles[2], gp.oscillator3, bright, BinaryData::shape_png, BinaryData::shape_pngSize,
                    "When on, routes Oscillator 3 to the Glide." });

    // Monophonic stays on after its own check, so that legato shows.
    check (voicingPanel, { "legato", legato, vp.legato, bright, BinaryData::checkbox_png, BinaryData::checkbox_pngSize,
                           "When on, a note-on will not be retriggered even if another note-on occurs during a note-on." });
    // Every check ends with the user switching the parameter on, so monophonic finishes this test
    // on.
    check (voicingPanel, { "monophonic", monophonic, vp.monophonic, bright, BinaryData::checkbox_png,
                           BinaryData::checkbox_pngSize, "When on, it operates as a monophonic synthesizer." });
}

// Checks captions and titles at fixed points, the mode choices, and which edges of each panel draw
// separators.
TEST (GlideVoicingPitchwheelPanels, TitlesCaptionsChoicesAndSeparators)
{
    GlideFixture glide { &P::glideParameters, glideBounds };
    VoicingFixture voicingPanel { &P::voicingParameters, voicingBounds };
    PitchwheelFixture pitchwheel { &P::pitchwheelParameters, pitchwheelBounds };

    for (auto [panel, x, y, text] : { std::tuple { (juce::Component*) glide.panel.get(), 92, 20, "Glide" },
                                      { glide.panel.get(), 64, 48, "Mode" }, { glide.panel.get(), 148, 48, "Time" },
                                      { voicingPanel.panel.get(), 120, 20, "Voicing" },
                                      { voicingPanel.panel.get(), 36, 48, "Monophonic" },
                                      { voicingPanel.panel.get(), 148, 48, "Transpose" },
                                      { voicingPanel.panel.get(), 204, 48, "Range\nOf Detune" },
                                      { pitchwheel.panel.get(), 176, 16, "Controller" },
                                      { pitchwheel.panel.get(), 36, 48, "PB +" }, { pitchwheel.panel.get(), 92, 48, "PB -" } })
    {
        // The caption is found by hit-testing the panel at its point, so a caption that moved or
        // shrank fails here.
        auto* label = dynamic_cast<juce::Label*> (panel->getComponentAt (x, y));
        ASSERT_NE (label, nullptr) << text;
        EXPECT_EQ (label->getText(), juce::String (text));
        // No caption sets its own text colour, so each one takes the look-and-feel's colour.
        EXPECT_FALSE (label->isColourSpecified (juce::Label::textColourId)) << text;
        EXPECT_EQ (dynamic_cast<CustomLabel*> (label), nullptr) << "plain labels, no hover state";
    }

    // The mode combo box offers exactly two items, in this order.
    auto& modeBox = glide.at<juce::ComboBox> (mode.x, mode.y);
    ASSERT_EQ (modeBox.getNumItems(), 2);
    EXPECT_EQ (modeBox.getItemText (0), "Always");
    EXPECT_EQ (modeBox.getItemText (1), "Legato");

    using Edges = std::array<bool, 3>; // bottom, right, left
    // Glide and voicing draw only a right separator, and pitchwheel draws none.
    EXPECT_EQ (separatorsOf (*glide.panel), (Edges { false, true, false }));
    EXPECT_EQ (separatorsOf (*voicingPanel.panel), (Edges { false, true, false }));
    EXPECT_EQ (separatorsOf (*pitchwheel.panel), (Edges { false, false, false }));
}
