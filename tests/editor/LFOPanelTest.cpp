/*
 * Tests the two LFO panels through LFOFixture, a PanelFixture that also exposes the panel's
 * LFOParameters holder and its filter-gain depth. The synchronize parameter chooses which of two
 * rate and fade-in knob pairs is visible. When synced, the StringToValueSlider knobs take note
 * values; when free-running, the CustomSlider knobs take hertz and milliseconds. The value label
 * under each knob shows its value while the knob is hovered and accepts typed text. Most tests set
 * values from the host and tick, then check what shows and which host events an edit or a typed
 * text produced. Two call-outs are also covered: depths per destination and reset options.
 */
#include "ControlTable.h"

#include "editor/envelopes/LFO1Component.h"
#include "editor/envelopes/LFO2Component.h"
#include "engine/NoteValues.h"
#include "engine/TimingHelpers.h"

#include <cmath>

using namespace lumetra::testing;

namespace
{
using P = LumetraAudioProcessor;
// The expected child bounds in checkChildren assume the panel is laid out at exactly this size.
const juce::Rectangle<int> panelBounds { 0, 0, 128, 336 };

// Where a click finds each control, and the value label under each knob.
constexpr juce::Point<int> power { 17, 20 }, destinations { 111, 20 }, waveform { 64, 68 }, pulsewidth { 36, 148 },
                           pulsewidthCaption { 36, 176 }, rate { 36, 220 }, rateCaption { 36, 248 }, fadeIn { 36, 292 },
                           fadeInCaption { 36, 320 }, level { 92, 220 }, levelCaption { 92, 248 }, synchronize { 74, 319 },
                           reset { 92, 319 }, resetOptions { 110, 319 };

// Binds the fixture to one LFO holder so the tests can reach its parameters directly, without
// going through the processor each time.
template <class Panel>
struct LFOFixture : PanelFixture<Panel>
{
    // The base PanelFixture is constructed first, so the processor exists before controls and
    // filterGain are read from it. The member pointer selects lfo1Parameters or lfo2Parameters.
    template <class Holder>
    explicit LFOFixture (Holder P::*holder)
        : PanelFixture<Panel> (holder, panelBounds), controls ((*this->processor).*holder), filterGain (*((*this->processor).*holder).filterGain)
    {
        // Watched also where the processor does not register it with the host.
        if (! this->processor->getParameters().contains (&filterGain))
            this->host.watch (filterGain);
    }

    // Hit-tests the panel at a point and expects a CustomLabel there; this is how value labels are
    // found.
    CustomLabel& label (juce::Point<int> at) { return this->template at<CustomLabel> (at.x, at.y); }

    // Types into a value label as its editor does on return.
    void type (juce::Point<int> at, const juce::String& text) { label (at).setText (text, juce::sendNotificationSync); }

    // What a value label shows at the tick after its knob became hovered.
    juce::String hoveredText (juce::Point<int> knobAt, juce::Point<int> labelAt)
    {
        // The first tick settles any earlier host change. The hover flag is then set directly, and
        // a second tick lets the panel's poll see it and write the value text. No tick follows
        // clearing the flag, so the caption comes back only at the caller's next tick.
        this->tick();
        auto* knob = this->panel->getComponentAt (knobAt);
        setHovered (knob, true);
        this->tick();
        const auto text = label (labelAt).getText();
        setHovered (knob, false);
        return text;
    }

    // Only knobs that are Hoverable<juce::Slider> can be marked hovered; any other component
    // passes through unchanged, so its label keeps whatever it showed.
    static void setHovered (juce::Component* knob, bool hovered)
    {
        if (auto* s = dynamic_cast<Hoverable<juce::Slider>*> (knob))
            s->hovered = hovered;
    }

    // References into the processor owned by the base fixture; they stay valid for the fixture's
    // lifetime.
    LFOParameters& controls;
    juce::AudioParameterFloat& filterGain;
};

using LFO1Fixture = LFOFixture<LFO1Component>;
using LFO2Fixture = LFOFixture<LFO2Component>;

// The LFO's own controls through the table checks: host changes show after one tick without
// echo, user edits write exactly their parameter. The rate and fade-in knobs of the mode that
// "Synchronize" selects are the ones a click finds.
template <class Panel>
void checkLFOControls (LFOFixture<Panel>& f)
{
    using L = LFOParameters;
    // The table expects an accessor that takes the processor, but this one ignores it and returns
    // the fixture's own parameter, captured by pointer.
    auto own = [&f] (auto L::*member) -> std::function<juce::RangedAudioParameter& (P&)>
    {
        auto* parameter = f.controls.*member;
        return [parameter] (P&) -> juce::RangedAudioParameter& { return *parameter; };
    };

    // Synchronize is on in a fresh processor, as the "synced" rows assume, so the rate and fade-in
    // points hit the note-value knobs.
    checkControls (f, {
                          { "power", power, own (&L::power), 1.0f, 0.0f },
                          { "waveform", waveform, own (&L::waveform), 5.0f, 2.0f },
                          { "pulsewidth", pulsewidth, own (&L::pulsewidth), 0.2f, 0.85f, 0.5 },
                          { "synced rate", rate, own (&L::frequency), 20.0f, 75.0f, 51.7303734 },
                          { "synced fade-in", fadeIn, own (&L::fadeIn), 2500.0f, 7000.0f, 0.0 },
                          { "level", level, own (&L::level), 0.9f, 0.15f, 0.5 },
                          { "reset", reset, own (&L::reset), 1.0f, 0.0f },
                      });

    // Back to values the knobs' 0.01 steps hold exactly, then free-running.
    setFromHost (*f.controls.frequency, 51.73f, f.host);
    // The frequency and fade-in parameters are set back before the mode switch, and the tick then
    // swaps in the free-running knobs that the second table clicks.
    setFromHost (*f.controls.fadeIn, 0.0f, f.host);
    setFromHost (*f.controls.synchronize, 0.0f, f.host);
    f.tick();
    checkControls (f, {
                          { "rate in Hz", rate, own (&L::frequency), 2.5f, 0.35f, 51.7303734 },
                          { "fade-in in ms", fadeIn, own (&L::fadeIn), 120.0f, 4000.0f, 0.0 },
                          { "synchronize", synchronize, own (&L::synchronize), 1.0f, 0.0f },
                      });
}

// The children in stacking order, each at its place; the two reset-options captions are
// children without a size until their call-out takes them.
void checkChildren (LFOComponent& panel, const juce::String& title)
{
    // Together, a bounds, a caption and a visibility flag describe one child as it stands after
    // layout with synchronize on.
    struct Child
    {
        juce::Rectangle<int> bounds;
        const char* text; // labels only
        bool visibleWhenSynced;
    };

    // The first ten entries are labels: the title, then the captions, with one Frequency and one
    // Fade In per mode. Only one of each pair is visible while synced. The two reset-options
    // captions have empty bounds. The remaining twelve are controls, with the free and synced knob
    // of each pair stacked at one place.
    const Child expected[] = {
        { { 0, 8, 128, 24 }, "", true },             { { 8, 88, 112, 16 }, "Waveform", true },
        { { 8, 168, 56, 16 }, "Pulsewidth", true },  { { 8, 240, 56, 16 }, "Frequency", false },
        { { 8, 240, 56, 16 }, "Frequency", true },   { { 4, 312, 64, 16 }, "Fade In", false },
        { { 8, 312, 56, 16 }, "Fade In", true },     { { 64, 240, 56, 16 }, "Level", true },
        { {}, "Reset Point", true },                 { {}, "Amplitude", true },
        { { 8, 11, 18, 18 }, nullptr, true },        { { 12, 58, 104, 20 }, nullptr, true },
        { { 8, 128, 56, 40 }, nullptr, true },       { { 8, 200, 56, 40 }, nullptr, false },
        { { 8, 200, 56, 40 }, nullptr, true },       { { 8, 272, 56, 40 }, nullptr, false },
        { { 8, 272, 56, 40 }, nullptr, true },       { { 64, 200, 56, 40 }, nullptr, true },
        { { 65, 310, 18, 18 }, nullptr, true },      { { 83, 310, 18, 18 }, nullptr, true },
        { { 102, 11, 18, 18 }, nullptr, true },      { { 101, 310, 18, 18 }, nullptr, true },
    };

    // There are 22 children only while the reset-options call-out is closed; opening it moves the
    // two captions out, leaving 20.
    ASSERT_EQ (panel.getNumChildComponents(), 22);

    for (int i = 0; i < 22; ++i)
    {
        SCOPED_TRACE (i);
        auto* child = panel.getChildComponent (i);
        EXPECT_EQ (child->getBounds(), expected[i].bounds);
        EXPECT_EQ (child->isVisible(), expected[i].visibleWhenSynced);

        // Only the first ten children are labels; the remaining ones are checked by bounds and
        // visibility alone.
        if (i < 10)
        {
            auto& label = dynamic_cast<CustomLabel&> (*child);
            // The title is given by the caller, so its table entry is empty.
            EXPECT_EQ (label.getText(), i == 0 ? title : juce::String (expected[i].text));
            // The title uses 18-point text and every caption uses 10.5.
            EXPECT_FLOAT_EQ (label.getFont().getHeight(), i == 0 ? 18.0f : 10.5f);
            // Labels 2 to 7 are Pulsewidth, both Frequency captions, both Fade In captions and
            // Level. They are the only ones that take typed text on a single click.
            EXPECT_EQ (label.isEditableOnSingleClick(), i >= 2 && i <= 7);
        }
    }

    EXPECT_EQ (panel.getChildComponent (20), &panel.destinationsCallOut().button());
    // Children 14 and 16 are the synced knobs, the visible one of each stacked pair while
    // synchronize is on.
    EXPECT_NE (dynamic_cast<StringToValueSlider*> (panel.getChildComponent (14)), nullptr);
    EXPECT_NE (dynamic_cast<StringToValueSliderForFadeIn*> (panel.getChildComponent (16)), nullptr);

    // Hertz, milliseconds and note-value knobs: their skews and units.
    struct Knob
    {
        int child;
        double halfTravel;
        const char* suffix;
    };

    // Children 13 and 15 are the free-running rate in hertz and fade-in in milliseconds; children
    // 14 and 16 are their synced counterparts without a suffix. The half-travel values show the
    // shape of each range: for example, the free rate reaches only 10 Hz at mid travel.
    for (const auto& k : { Knob { 13, 10.0, " Hz" }, Knob { 14, 51.72, "" }, Knob { 15, 1000.0, " ms" }, Knob { 16, 5000.0, "" } })
    {
        auto& knob = dynamic_cast<juce::Slider&> (*panel.getChildComponent (k.child));
        EXPECT_NEAR (knob.proportionOfLengthToValue (0.5), k.halfTravel, 1e-6) << k.child;
        EXPECT_EQ (knob.getTextValueSuffix(), k.suffix);
        // No knob has its own text box; values appear in the label beneath it.
        EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_NE (dynamic_cast<CustomSliderUI*> (&knob.getLookAndFeel()), nullptr);
    }
}
} // namespace

TEST (LFOPanels, ChildrenBoundsAndVisibilityAfterResized)
{
    {
        LFO1Fixture f { &P::lfo1Parameters };
        checkChildren (*f.panel, "LFO 1");
        // LFO 1 draws separators on its right and left edges, and LFO 2 draws none.
        EXPECT_EQ (separatorsOf (*f.panel), (std::array<bool, 3> { false, true, true }));
    }
    {
        LFO2Fixture f { &P::lfo2Parameters };
        checkChildren (*f.panel, "LFO 2");
        EXPECT_EQ (separatorsOf (*f.panel), (std::array<bool, 3> { false, false, false }));
    }
}

TEST (LFOPanels, ControlsFollowTheHostAndWriteTheirParameters)
{
    {
        LFO1Fixture f { &P::lfo1Parameters };
        checkLFOControls (f);
    }
    {
        LFO2Fixture f { &P::lfo2Parameters };
        checkLFOControls (f);
    }
}

// A host change to synchronize must swap the stacked knob pairs and move the fade-in caption
// within one tick, without writing anything back to the host.
TEST (LFOPanels, HostSwitchingSynchronizeSwapsThePairsWithinOneTick)
{
    LFO2Fixture f { &P::lfo2Parameters };
    auto& synchronizeParameter = *f.controls.synchronize;

    // The sequence off, on, off checks the swap in both directions.
    for (const bool synced : { false, true, false })
    {
        SCOPED_TRACE (synced);
        setFromHost (synchronizeParameter, synced ? 1.0f : 0.0f, f.host);
        f.tick();

        auto* rateKnob = f.panel->getComponentAt (rate);
        auto* fadeInKnob = f.panel->getComponentAt (fadeIn);
        EXPECT_EQ (dynamic_cast<StringToValueSlider*> (rateKnob) != nullptr, synced);
        EXPECT_EQ (dynamic_cast<StringToValueSliderForFadeIn*> (fadeInKnob) != nullptr, synced);
        EXPECT_EQ (dynamic_cast<CustomSlider*> (rateKnob) != nullptr, ! synced);
        EXPECT_EQ (dynamic_cast<CustomSlider*> (fadeInKnob) != nullptr, ! synced);
        // The free-running fade-in caption sits at x = 4 and the synced one at x = 8, matching the
        // two Fade In entries in checkChildren.
        EXPECT_EQ (f.label (fadeInCaption).getBounds().getX(), synced ? 8 : 4);
        EXPECT_EQ (f.at<juce::DrawableButton> (synchronize.x, synchronize.y).getToggleState(), synced);
        EXPECT_EQ (f.host.changes(), 0);
    }
}

// Under the random waveform (index 5) the pulsewidth caption reads Glide; every other index
// checked here reads Pulsewidth.
TEST (LFOPanels, GlideCaptionForTheRandomWaveform)
{
    LFO1Fixture f { &P::lfo1Parameters };
    auto& caption = f.label (pulsewidthCaption);
    auto& waveformParameter = *f.controls.waveform;

    // resized() reads the waveform, and every tick after it.
    setFromHost (waveformParameter, 5.0f, f.host);
    // resized() reads the waveform itself, so the caption is correct even before the first tick.
    f.panel->resized();
    EXPECT_EQ (caption.getText(), "Glide");

    for (const auto& [index, text] : { std::pair { 0.0f, "Pulsewidth" }, { 5.0f, "Glide" }, { 4.0f, "Pulsewidth" } })
    {
        setFromHost (waveformParameter, index, f.host);
        f.tick();
        EXPECT_EQ (caption.getText(), juce::String (text)) << index;
    }

    setFromHost (waveformParameter, 5.0f, f.host);
    setFromHost (*f.controls.pulsewidth, 0.3f, f.host);
    // Hovering still shows the pulsewidth value under the Glide caption, and the tick after
    // unhovering restores Glide.
    EXPECT_EQ (f.hoveredText (pulsewidth, pulsewidthCaption), "0.30");
    f.tick();
    EXPECT_EQ (caption.getText(), "Glide");
    EXPECT_EQ (f.host.changes(), 0);
}

// While synced, a hovered label names the note band the value falls in. It shows "Off" for a zero
// fade-in and an empty text for 0.005, which lies in no band.
TEST (LFOPanels, HoveredLabelsShowValuesAndNoteNames)
{
    LFO1Fixture f { &P::lfo1Parameters };
    auto& frequency = *f.controls.frequency;
    auto& fadeInParameter = *f.controls.fadeIn;

    struct Case
    {
        juce::RangedAudioParameter& parameter;
        float value;
        juce::Point<int> knob, caption;
        const char* text;
    };

    // Synced: note names by the value's band, "Off" for no fade-in, nothing outside every band.
    for (const auto& c : { Case { frequency, 51.73f, rate, rateCaption, "1/4" }, Case { frequency, 50.0f, rate, rateCaption, "1/2t" },
                           Case { frequency, 0.01f, rate, rateCaption, "16 bars" }, Case { frequency, 100.0f, rate, rateCaption, "1/64t" },
                           Case { fadeInParameter, 0.0f, fadeIn, fadeInCaption, "Off" },
                           Case { fadeInParameter, 0.005f, fadeIn, fadeInCaption, "" },
                           Case { fadeInParameter, 500.0f, fadeIn, fadeInCaption, "1/64" },
                           Case { fadeInParameter, 10000.0f, fadeIn, fadeInCaption, "16 bars" },
                           Case { *f.controls.level, 0.5f, level, levelCaption, "0.50" } })
    {
        // Each case only sets the parameter; hoveredText then ticks, hovers, ticks again and reads
        // the label.
        SCOPED_TRACE (c.value);
        setFromHost (c.parameter, c.value, f.host);
        EXPECT_EQ (f.hoveredText (c.knob, c.caption), c.text);
    }

    // Free-running: hertz and milliseconds; the caption comes back once nothing is hovered.
    setFromHost (*f.controls.synchronize, 0.0f, f.host);
    setFromHost (frequency, 51.73f, f.host);
    setFromHost (fadeInParameter, 250.0f, f.host);
    EXPECT_EQ (f.hoveredText (rate, rateCaption), "51.73 Hz");
    EXPECT_EQ (f.hoveredText (fadeIn, fadeInCaption), "250.00 ms");
    f.tick();
    // With nothing hovered, the tick brings back the Frequency caption.
    EXPECT_EQ (f.label (rateCaption).getText(), "Frequency");
    // Host sets, ticks and hover changes together write nothing back to the host.
    EXPECT_EQ (f.host.changes(), 0);
}

// Every note name typed into a note label sets the value of the panel's table for it, which
// lands in the name's own band after the slider's grid and the float storage, and stays there
// through a host's normalised round trip: the label names it again and the engine plays that
// note length.
template <class Panel, class Holder>
void checkTypedNoteNames (Holder P::*holder)
{
    // Each note name is typed into the rate and fade-in labels of one panel. The test then checks
    // the stored value, its band, the note length the engine uses, and the name shown before and
    // after a normalised round trip.
    LFOFixture<Panel> f { holder };
    auto& frequency = *f.controls.frequency;
    auto& fadeInParameter = *f.controls.fadeIn;

    // Names in table order, longest first; "1/2t" on the rate scale sits 0.01 inside its band.
    constexpr double typedRate[] = { 0.0,   3.46,  6.91,  10.35, 13.8,  17.24, 20.7,  24.14, 27.6,  31.04,
                                     34.49, 37.94, 41.39, 44.84, 48.29, 51.73, 55.18, 58.63, 62.08, 65.53,
                                     68.98, 72.42, 75.87, 79.32, 82.77, 86.22, 89.67, 93.11, 96.56 };
    // The fade-in table runs from long to short across the same note rows that the rate table
    // covers in ascending values.
    constexpr double typedFadeIn[] = { 10000.0, 9655.16, 9310.34, 8965.52, 8620.68, 8275.85, 7931.02, 7586.21,
                                       7241.38, 6896.55, 6551.71, 6206.89, 5862.07, 5517.23, 5172.41, 4827.59,
                                       4482.75, 4137.93, 3793.1,  3448.27, 3103.44, 2758.62, 2413.78, 2068.97,
                                       1724.13, 1379.31, 1034.48, 689.66,  344.83 };
    // Both tables must have one value per note row, or the row loop would read past their ends.
    static_assert (std::size (typedRate) == NoteValues::count && std::size (typedFadeIn) == NoteValues::count);

    struct Scale
    {
        juce::AudioParameterFloat& parameter;
        juce::Point<int> caption, knob;
        const double* typed;
        std::function<int (double)> bandOf;
        std::function<float (float)> noteLength;
        float inFirstBand, inLastBand;
    };

    // The starting points sit in the first and last bands of each scale. The fade-in values are
    // reversed relative to the rate because its table descends.
    const Scale scales[] = {
        { frequency, rateCaption, rate, typedRate, NoteValues::rateBandOf, noteLengthForSyncRate, 1.0f, 98.0f },
        { fadeInParameter, fadeInCaption, fadeIn, typedFadeIn, NoteValues::fadeInBandOf, noteLengthForFadeIn, 9800.0f, 100.0f },
    };

    for (const auto& scale : scales)
    {
        for (int row = 0; row < NoteValues::count; ++row)
        {
            const juce::String name = NoteValues::notes[row].name;
            SCOPED_TRACE (scale.parameter.getName (64) + " " + name);

            // Start from another band, so every name moves the value.
            setFromHost (scale.parameter, row == 0 ? scale.inLastBand : scale.inFirstBand, f.host);
            // The tick settles the starting value, so typing the name is the only edit that
            // follows.
            f.tick();
            f.type (scale.caption, name);

            // At once: a tick right after the edit finds the new value already written.
            EXPECT_EQ (f.host.eventsOf (scale.parameter), "bce");
            // This tick lets the panel poll after the edit, before the stored value is read back.
            f.tick();

            // The table's value, within a float's precision; the rate's 0 is raised to its range's bottom.
            const float held = scale.parameter.get();
            // The expected value is clamped to the parameter's range, so the rate's first entry of
            // 0 becomes the range start.
            const auto expected = juce::jlimit ((double) scale.parameter.range.start, (double) scale.parameter.range.end,
                                                scale.typed[row]);
            // The tolerance is four float epsilons scaled by the value. At 10000 ms this allows
            // about 4.8e-3, enough for the float storage yet far inside any band.
            EXPECT_NEAR (held, expected, 4.0 * std::numeric_limits<float>::epsilon() * juce::jmax (1.0, expected));
            // The stored value must fall in its own row's band, whatever rounding the slider grid
            // and the float introduced.
            EXPECT_EQ (scale.bandOf (held), row) << "held " << held;
            EXPECT_EQ (scale.noteLength (held), NoteValues::notes[row].length);
            EXPECT_EQ (f.hoveredText (scale.knob, scale.caption), name);

            // A host keeps the normalised value and hands it back.
            const float roundTrip = scale.parameter.convertFrom0to1 (scale.parameter.convertTo0to1 (held));
            // Converting to a normalised value and back can shift the value slightly; the band
            // must survive that shift.
            EXPECT_EQ (scale.bandOf (roundTrip), row) << "after the round trip " << roundTrip;
            // Writing the normalised value as a host would do proves that the label then names the
            // note again.
            scale.parameter.setValueNotifyingHost (scale.parameter.convertTo0to1 (held));
            EXPECT_EQ (f.hoveredText (scale.knob, scale.caption), name);
        }
    }
}

TEST (LFOPanels, EveryTypedNoteNameSetsItsTableValueAndShowsItself)
{
    checkTypedNoteNames<LFO1Component> (&P::lfo1Parameters);
    checkTypedNoteNames<LFO2Component> (&P::lfo2Parameters);
}

// Typed texts that either change their parameter once or change nothing at all. Note names must
// match exactly. Plain numeric labels parse leniently and clamp, and no text may leave a
// non-finite value.
TEST (LFOPanels, TypedTextEdgeCases)
{
    LFO2Fixture f { &P::lfo2Parameters };
    auto& lfo = f.controls;

    struct Case
    {
        juce::Point<int> caption;
        juce::AudioParameterFloat& parameter;
        const char* text;
        float before;
        std::optional<float> after; // nothing: the text changes nothing
    };

    // While synced, rate and fade-in accept only exact note names, plus "Off" for fade-in. Spaces,
    // units, case changes and bare numbers are rejected. Level and pulsewidth read numbers: a
    // non-number or "inf" gives 0, and " 5" clamps to 1.
    const Case synced[] = {
        { rateCaption, *lfo.frequency, "1/4", 20.0f, 51.73f },       { rateCaption, *lfo.frequency, "12 bars", 20.0f, 3.46f },
        { rateCaption, *lfo.frequency, "16 bars", 20.0f, 0.01f },    { rateCaption, *lfo.frequency, "1/4t", 20.0f, 58.63f },
        { rateCaption, *lfo.frequency, " 1/4", 20.0f, {} },          { rateCaption, *lfo.frequency, "1/4 ", 20.0f, {} },
        { rateCaption, *lfo.frequency, "1/4 Hz", 20.0f, {} },        { rateCaption, *lfo.frequency, "1/4T", 20.0f, {} },
        { rateCaption, *lfo.frequency, "Off", 20.0f, {} },           { rateCaption, *lfo.frequency, "1 Bar", 20.0f, {} },
        { rateCaption, *lfo.frequency, "40", 20.0f, {} },
        { fadeInCaption, *lfo.fadeIn, "Off", 3000.0f, 0.0f },        { fadeInCaption, *lfo.fadeIn, "16 bars", 3000.0f, 10000.0f },
        { fadeInCaption, *lfo.fadeIn, "off", 3000.0f, {} },          { fadeInCaption, *lfo.fadeIn, " Off", 3000.0f, {} },
        { fadeInCaption, *lfo.fadeIn, "1/8d!", 3000.0f, {} },        { fadeInCaption, *lfo.fadeIn, "", 3000.0f, {} },
        { levelCaption, *lfo.level, "abc", 0.7f, 0.0f },             { levelCaption, *lfo.level, "0.25 units", 0.7f, 0.25f },
        { levelCaption, *lfo.level, " 5", 0.7f, 1.0f },              { levelCaption, *lfo.level, "nan", 0.7f, 0.0f },
        { pulsewidthCaption, *lfo.pulsewidth, "inf", 0.7f, 0.0f },   { pulsewidthCaption, *lfo.pulsewidth, ".4", 0.7f, 0.4f },
    };

    // Free-running, the rate reads a number: non-numbers and overflow give 0.01, and "1/4" reads
    // as 1. The fade-in reads milliseconds, and "nan" gives 0.
    const Case freeRunning[] = {
        { rateCaption, *lfo.frequency, "abc", 20.0f, 0.01f },        { rateCaption, *lfo.frequency, "2.5 Hz", 20.0f, 2.5f },
        { rateCaption, *lfo.frequency, "nan", 20.0f, 0.01f },        { rateCaption, *lfo.frequency, "1e999", 20.0f, 0.01f },
        { rateCaption, *lfo.frequency, "-NaN Hz", 20.0f, 0.01f },    { rateCaption, *lfo.frequency, "1/4", 20.0f, 1.0f },
        { fadeInCaption, *lfo.fadeIn, "1000 ms", 30.0f, 1000.0f },   { fadeInCaption, *lfo.fadeIn, "nan", 30.0f, 0.0f },
    };

    // Each case starts from its own host value after a tick. The held value then shows whether a
    // rejected text left the parameter untouched.
    const auto run = [&f] (const Case& c)
    {
        SCOPED_TRACE (juce::String ("\"") + c.text + "\"");
        setFromHost (c.parameter, c.before, f.host);
        f.tick();
        const float held = c.parameter.get();
        f.type (c.caption, c.text);

        // No typed text may leave a non-finite value, including "nan", "inf" and "1e999".
        EXPECT_TRUE (std::isfinite (c.parameter.get()));

        if (c.after.has_value())
        {
            EXPECT_NEAR (c.parameter.get(), *c.after, 1e-3);
            EXPECT_EQ (f.host.changes(), 1);
        }
        else
        {
            EXPECT_EQ (c.parameter.get(), held);
            EXPECT_EQ (f.host.changes(), 0);
        }

        // An accepted text records the same three events as a single edit; a rejected one records
        // none.
        EXPECT_EQ (f.host.eventsOf (c.parameter), c.after.has_value() ? "bce" : "");

        // The typed text stays until the next tick puts the caption back.
        EXPECT_EQ (f.label (c.caption).getText(), c.text);
        f.tick();
        EXPECT_NE (f.label (c.caption).getText(), c.text);
    };

    for (const auto& c : synced)
        run (c);

    // The tick applies the mode switch before the free-running cases type into the other knobs.
    setFromHost (*lfo.synchronize, 0.0f, f.host);
    f.tick();

    for (const auto& c : freeRunning)
        run (c);
}

// The depth rows in each LFO's destinations call-out, and the button that opens it.
TEST (LFOPanels, DepthRowsAndDestinationsButton)
{
    LFO1Fixture one { &P::lfo1Parameters };
    LFO2Fixture two { &P::lfo2Parameters };
    auto& callOut1 = one.panel->destinationsCallOut();
    auto& callOut2 = two.panel->destinationsCallOut();

    // LFO 1 lacks its own three targets (26 to 28), LFO 2 its own (29 to 31); row by row the
    // identifiers of LFO 2 are LFO 1's plus 39.
    int row = 0;

    // Walks every destination index to find the rows both LFOs have in common, and checks that
    // those get consecutive identifiers.
    for (int k = 0; k < numDestinations; ++k)
    {
        SCOPED_TRACE (k);
        auto* depth1 = callOut1.depthParameter (k);
        auto* depth2 = callOut2.depthParameter (k);
        // LFO 1 has no depth at indices 26 to 28, and LFO 2 has none at index 29 or above.
        EXPECT_EQ (depth1 == nullptr, k >= 26 && k <= 28);
        EXPECT_EQ (depth2 == nullptr, k >= 29);

        if (depth1 != nullptr && depth2 != nullptr)
        {
            EXPECT_EQ (depth1->getParameterID(), juce::String (131 + row));
            EXPECT_EQ (depth2->getParameterID(), juce::String (170 + row));
            ++row;
        }
    }

    // 26 shared rows: LFO 1 runs from 131 to 156 and LFO 2 from 170 to 195, so the rows checked
    // next continue each run at 157 and 196.
    EXPECT_EQ (row, 26);
    EXPECT_EQ (callOut1.depthParameter (29)->getParameterID(), "157");
    EXPECT_EQ (callOut1.depthParameter (31)->getParameterID(), "159");
    EXPECT_EQ (callOut2.depthParameter (26)->getParameterID(), "196");
    EXPECT_EQ (callOut2.depthParameter (28)->getParameterID(), "198");

    // Filter gain, "153" and "192": shown and edited like every other depth.
    constexpr int filterGain = 22;

    // The filter-gain depth is edited through its slider and then set by the host, once for each
    // LFO.
    for (auto [callOut, host, identifier] : { std::tuple { &callOut1, &one.host, "153" }, std::tuple { &callOut2, &two.host, "192" } })
    {
        SCOPED_TRACE (identifier);
        auto& depth = *callOut->depthParameter (filterGain);
        EXPECT_EQ (depth.getParameterID(), identifier);

        // Moving the slider writes its depth with exactly one change; the reset then clears the
        // record for the host-side check.
        callOut->depthSlider (filterGain)->setValue (-12.5, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (depth.get(), -12.5f);
        EXPECT_EQ (host->changesOf (depth), 1);
        host->reset();

        setFromHost (depth, 40.0f, *host);
        // The call-out's own poll is enough to pull the host value into the slider, and it writes
        // nothing back.
        callOut->poll();
        EXPECT_DOUBLE_EQ (callOut->depthSlider (filterGain)->getValue(), 40.0);
        EXPECT_EQ (host->changes(), 0);
    }

    // The panel's tick refreshes the depths and the button; the button opens, never toggles.
    auto& button = one.at<juce::DrawableButton> (destinations.x, destinations.y);
    EXPECT_EQ (&button, &callOut1.button());
    EXPECT_FALSE (button.getClickingTogglesState());
    EXPECT_EQ (button.getTooltip(), "Specifies the destination for LFO 1 modulation.");
    EXPECT_EQ (callOut2.button().getTooltip(), "Specifies the destination for LFO 2 modulation.");

    // This depth is the one shown at index 31 of LFO 1's call-out.
    auto& lfo2Level = *one.processor->lfo1Parameters.lfo2Level;
    // With filter gain at zero, this depth alone decides the button overlay in the steps below:
    // bright at -30, dim at 0.
    setFromHost (*one.processor->lfo1Parameters.filterGain, 0.0f, one.host);
    setFromHost (lfo2Level, -30.0f, one.host);
    one.tick();
    EXPECT_DOUBLE_EQ (callOut1.depthSlider (31)->getValue(), -30.0);
    EXPECT_EQ (shownImage (button)->getOverlayColour(), juce::Colour (0xccffffffu));
    setFromHost (lfo2Level, 0.0f, one.host);
    one.tick();
    EXPECT_EQ (shownImage (button)->getOverlayColour(), juce::Colour (0x66ffffffu));
    EXPECT_EQ (one.host.changes(), 0);
}

// The reset-options call-out content is built once, filled only when a viewport is prepared, and
// reused when the call-out is opened again.
TEST (LFOPanels, ResetOptionsCallOutContent)
{
    LFO1Fixture f { &P::lfo1Parameters };
    auto& panel = *f.panel;
    auto& content = panel.resetOptionsCallOutContent();
    auto& button = f.at<juce::DrawableButton> (resetOptions.x, resetOptions.y);

    EXPECT_FALSE (button.getClickingTogglesState());
    EXPECT_EQ (button.getTooltip(), "Specify the reset position and amplitude type.");
    // Before the first opening the content has no parent and no children.
    EXPECT_EQ (content.getParentComponent(), nullptr);
    EXPECT_EQ (content.getNumChildComponents(), 0);
    EXPECT_EQ (panel.getNumChildComponents(), 22);

    // The caller owns the returned viewport; destroying it closes the call-out.
    auto viewport = panel.prepareResetOptionsViewport();
    ASSERT_NE (viewport, nullptr);
    EXPECT_EQ (viewport->getBounds(), juce::Rectangle<int> (0, 0, 184, 88));
    EXPECT_EQ (viewport->getViewedComponent(), &content);
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 184, 88));
    EXPECT_FALSE (viewport->getHorizontalScrollBar().isVisible());
    EXPECT_FALSE (viewport->getVerticalScrollBar().isVisible());

    // The two captions moved out of the panel; the two controls joined them.
    EXPECT_EQ (panel.getNumChildComponents(), 20);
    ASSERT_EQ (content.getNumChildComponents(), 4);
    const juce::Rectangle<int> bounds[] = { { 8, 8, 56, 16 }, { 8, 24, 56, 56 }, { 64, 8, 112, 16 }, { 68, 24, 104, 20 } };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (content.getChildComponent (i)->getBounds(), bounds[i]) << i;
        EXPECT_TRUE (content.getChildComponent (i)->isVisible()) << i;
    }

    EXPECT_EQ (dynamic_cast<juce::Label&> (*content.getChildComponent (0)).getText(), "Reset Point");
    EXPECT_EQ (dynamic_cast<juce::Label&> (*content.getChildComponent (2)).getText(), "Amplitude");

    auto& point = dynamic_cast<juce::Slider&> (*content.getChildComponent (1));
    auto& amplitude = dynamic_cast<juce::ComboBox&> (*content.getChildComponent (3));
    EXPECT_EQ (point.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (point.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_EQ (point.getTextBoxWidth(), 56);
    EXPECT_EQ (point.getDoubleClickReturnValue(), 0.0);
    EXPECT_EQ (point.getTextValueSuffix(), "");
    // The reset-point knob shares the level knob's look-and-feel, and the amplitude box shares the
    // waveform box's.
    EXPECT_EQ (&point.getLookAndFeel(), &f.at<CustomSlider> (level.x, level.y).getLookAndFeel());
    EXPECT_EQ (&amplitude.getLookAndFeel(), &f.at<juce::ComboBox> (waveform.x, waveform.y).getLookAndFeel());
    EXPECT_EQ (amplitude.getNumItems(), 2);
    EXPECT_EQ (amplitude.getItemText (1), "0 to 1");

    // Both follow the host at each tick, open or not, and write their own parameter.
    auto& resetPoint = *f.controls.resetPoint;
    auto& amplitudeType = *f.controls.amplitudeType;
    setFromHost (resetPoint, 0.4f, f.host);
    setFromHost (amplitudeType, 1.0f, f.host);
    f.tick();
    // Both controls follow the host at each tick even while the call-out is not shown.
    EXPECT_DOUBLE_EQ (point.getValue(), 0.4);
    EXPECT_EQ (textBoxOf (point).getText(), "0.40");
    EXPECT_EQ (amplitude.getSelectedItemIndex(), 1);
    EXPECT_EQ (f.host.changes(), 0);

    // Typed values through the one parser: a text that is no finite number gives 0.
    for (const auto& [text, value] : { std::pair { "0.65", 0.65f }, { "1e999", 0.0f }, { "0.5", 0.5f }, { "nan", 0.0f } })
    {
        // The typed values go 0.4 to 0.65 to 0 to 0.5 to 0, so each of the four texts changes the
        // value once.
        typeInto (point, text);
        EXPECT_FLOAT_EQ (resetPoint.get(), value) << text;
    }

    amplitude.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (amplitudeType.getIndex(), 0);
    // The total is five changes: the four typed values plus the one amplitude selection.
    EXPECT_EQ (f.host.changes(), 5);
    EXPECT_EQ (f.host.eventsOf (resetPoint), "bcebcebcebce");
    EXPECT_EQ (f.host.eventsOf (amplitudeType), "bce");

    // Closing the box deletes the viewport, never the content; the next opening is identical.
    juce::Array<juce::Component*> children (content.getChildren().begin(), content.getNumChildComponents());
    // Destroying the viewport detaches the content but keeps its four children.
    viewport.reset();
    EXPECT_EQ (content.getParentComponent(), nullptr);
    EXPECT_EQ (content.getNumChildComponents(), 4);

    // Reopening reuses the same content, with the same child objects in the same order and at the
    // same bounds.
    viewport = panel.prepareResetOptionsViewport();
    EXPECT_EQ (viewport->getBounds(), juce::Rectangle<int> (0, 0, 184, 88));
    EXPECT_EQ (viewport->getViewedComponent(), &content);
    EXPECT_EQ (juce::Array<juce::Component*> (content.getChildren().begin(), content.getNumChildComponents()), children);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (content.getChildComponent (i)->getBounds(), bounds[i]) << i;

    // The captions stay in the content after closing, so the panel still has 20 children.
    EXPECT_EQ (panel.getNumChildComponents(), 20);
}
