/*
 * Tests the destinations call-out of the two envelope panels, and of call-outs built directly. The
 * call-out has a drawable button whose overlay colour shows whether any depth is set. It also has
 * content, shown in a viewport: a title, group headers, and one caption and rotary knob per
 * modulation target, each knob bound to one depth parameter. The cells and headers tables describe
 * the full 32-target grid in ten groups. Each envelope leaves out its own target, and
 * checkCallOutLayout walks the content's children against the tables in that order. The fixture's
 * tick polls parameters into the widgets, and its host records every change and gesture, which
 * separates a shown host change from a written-back edit.
 */
#include "ControlTable.h"

#include "editor/envelopes/Envelope1Component.h"
#include "editor/envelopes/Envelope2Component.h"

#include "BinaryData.h"

#include <cmath>
#include <limits>

using namespace lumetra::testing;

namespace
{
using P = LumetraAudioProcessor;
using Callout = DestinationsCallOut;

// Bounds each envelope panel is laid out in for these tests.
const juce::Rectangle<int> panelBounds { 0, 0, 352, 168 };
// Button overlay colours: dim when no depth is set, bright when some depth is; both are white and
// differ only in alpha.
const juce::Colour dim { 0x66ffffffu }, bright { 0xccffffffu };

// The grid as the layout gives it: caption text, column x and row (0: y 64/80, 1: y 176/192).
struct Cell
{
    const char* caption;
    int x, row;
    // Whether the knob's text carries a " %" suffix; only the Transpose targets read a bare
    // number.
    bool percent;
};

// Indexed by target number 0..31, which is also the order of the children; x is the left edge of
// both the 56-wide caption and the 56-wide knob, and row 1 sits 112 below row 0.
const Cell cells[32] = {
    { "Transpose", 8, 0, false }, { "Phase", 64, 0, true }, { "Shape", 120, 0, true }, { "Modulation", 176, 0, true },
    { "Pan", 232, 0, true }, { "Level", 288, 0, true },
    { "Transpose", 360, 0, false }, { "Phase", 416, 0, true }, { "Shape", 472, 0, true }, { "Modulation", 528, 0, true },
    { "Pan", 584, 0, true }, { "Level", 640, 0, true },
    { "Transpose", 712, 0, false }, { "Phase", 768, 0, true }, { "Pan", 824, 0, true }, { "Level", 880, 0, true },
    { "Cutoff", 952, 0, true }, { "Pan", 1008, 0, true }, { "Level", 1064, 0, true },
    { "Gain", 8, 1, true },
    { "Cutoff", 80, 1, true }, { "Resonance", 136, 1, true }, { "Gain", 192, 1, true }, { "Mix", 248, 1, true },
    { "Level", 320, 1, true },
    { "Level", 392, 1, true },
    { "Pulsewidth", 464, 1, true }, { "Frequency", 520, 1, true }, { "Level", 576, 1, true },
    { "Pulsewidth", 648, 1, true }, { "Frequency", 704, 1, true }, { "Level", 760, 1, true },
};

struct Header
{
    const char* text;
    juce::Rectangle<int> bounds;
    // Inclusive range of cells indices that the header spans; the two envelope headers each span a
    // single target.
    int firstTarget, lastTarget;
};

// Ten groups that cover targets 0..31 without gaps; g below 2 picks the two Oscillator headers,
// whose font height differs by envelope.
const Header headers[10] = {
    { "Oscillator 1", { 8, 40, 336, 16 }, 0, 5 },    { "Oscillator 2", { 360, 40, 336, 16 }, 6, 11 },
    { "Oscillator 3", { 712, 40, 224, 16 }, 12, 15 }, { "Oscillator 4", { 952, 40, 168, 16 }, 16, 18 },
    { "Drive", { 8, 152, 56, 16 }, 19, 19 },          { "Filter", { 80, 152, 224, 16 }, 20, 23 },
    { "Envelope 1", { 312, 152, 72, 16 }, 24, 24 },   { "Envelope 2", { 384, 152, 72, 16 }, 25, 25 },
    { "LFO 1", { 464, 152, 168, 16 }, 26, 28 },       { "LFO 2", { 648, 152, 168, 16 }, 29, 31 },
};

// One envelope panel's call-out: which target it lacks, its first depth identifier and its
// header font heights.
struct EnvelopeCase
{
    const char* name;
    // The cells index the envelope leaves out.
    int ownTarget;
    // Parameter ID of the depth for target 0; later targets count up from it with the own target
    // skipped.
    int firstIdentifier;
    float oscillatorHeaderHeight;
};

// Envelope 1 is target 24 with depth IDs 52..82; envelope 2 is target 25 with IDs 90..120; each
// has 31 depths.
const EnvelopeCase envelope1 { "envelope 1", 24, 52, 13.0f }, envelope2 { "envelope 2", 25, 90, 14.0f };

template <class Panel>
struct EnvelopeFixture : PanelFixture<Panel>
{
    template <class Holder>
    explicit EnvelopeFixture (Holder P::*holder) : PanelFixture<Panel> (holder, panelBounds) {}

    Callout& callOut() { return this->panel->destinationsCallOut(); }
    juce::DrawableButton& button() { return callOut().button(); }
};

using Envelope1Fixture = EnvelopeFixture<Envelope1Component>;
using Envelope2Fixture = EnvelopeFixture<Envelope2Component>;

// Linear search over the processor's parameters for the one whose ID is the decimal text of the
// number; it throws when none matches, since it has no reference to return.
juce::RangedAudioParameter& parameterWithIdentifier (P& processor, int identifier)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr
                                                                                && ranged->getParameterID() == juce::String (identifier))
            return *ranged;

    throw std::runtime_error ("no parameter " + std::to_string (identifier));
}

// Through the seam: the children in order, each where the grid puts it, with its text, font,
// suffix and parameter; nothing for the envelope's own target.
template <class Fixture>
void checkCallOutLayout (Fixture& f, const EnvelopeCase& c)
{
    SCOPED_TRACE (c.name);
    auto& callOut = f.callOut();
    // The call-out builds its viewport on demand; the test holds it, then resets it further down
    // to check who owns the content.
    auto viewport = callOut.prepareViewport();

    ASSERT_NE (viewport, nullptr);
    // Viewport and content are both 1128 by 256, so neither scrollbar is needed.
    EXPECT_EQ (viewport->getBounds(), juce::Rectangle<int> (0, 0, 1128, 256));
    EXPECT_EQ (viewport->getViewedComponent(), &callOut.content());
    EXPECT_EQ (callOut.content().getBounds(), juce::Rectangle<int> (0, 0, 1128, 256));
    EXPECT_FALSE (viewport->getHorizontalScrollBar().isVisible());
    EXPECT_FALSE (viewport->getVerticalScrollBar().isVisible());

    const auto& children = callOut.content().getChildren();
    ASSERT_EQ (children.size(), 72); // title, 9 headers, 31 captions, 31 knobs
    // Walks the children in order; expectLabel and the knob checks each consume the next child.
    int index = 0;

    // Checks that the next child is a centred, visible label with this text, bounds and font
    // height, and advances index. An ASSERT failure in here only leaves the lambda, so the caller
    // carries on with the following child.
    const auto expectLabel = [&] (const juce::String& text, juce::Rectangle<int> bounds, float fontHeight)
    {
        auto* label = dynamic_cast<juce::Label*> (children[index++]);
        ASSERT_NE (label, nullptr) << text;
        EXPECT_EQ (label->getText(), text);
        EXPECT_EQ (label->getBounds(), bounds) << text;
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), fontHeight) << text;
        EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
        EXPECT_TRUE (label->isVisible());
    };

    expectLabel ("Destinations", { 0, 8, 1128, 24 }, 18.0f);

    for (int g = 0; g < 10; ++g)
    {
        const auto& header = headers[g];

        // The header whose first target is the envelope's own is the envelope's single-target
        // group; it, its caption and its knob are all absent, so no child is consumed.
        if (header.firstTarget == c.ownTarget)
        {
            EXPECT_EQ (callOut.header (g), nullptr);
            continue;
        }

        // The two oscillator headers use 13 for envelope 1 and 14 for envelope 2; every other
        // header uses 14.
        expectLabel (header.text, header.bounds, g < 2 ? c.oscillatorHeaderHeight : 14.0f);

        for (int k = header.firstTarget; k <= header.lastTarget; ++k)
        {
            SCOPED_TRACE (k);
            const auto& cell = cells[k];
            // Caption at y 64 and knob at y 80 in row 0; row 1 adds 112, giving 176 and 192.
            expectLabel (cell.caption, { cell.x, 64 + 112 * cell.row, 56, 16 }, 10.5f);

            auto* slider = dynamic_cast<juce::Slider*> (children[index++]);
            ASSERT_NE (slider, nullptr);
            EXPECT_EQ (slider->getBounds(), juce::Rectangle<int> (cell.x, 80 + 112 * cell.row, 56, 56));
            EXPECT_EQ (slider->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
            EXPECT_EQ (slider->getTextBoxPosition(), juce::Slider::TextBoxBelow);
            EXPECT_EQ (slider->getTextBoxWidth(), 64);
            EXPECT_EQ (slider->getTextBoxHeight(), 16);
            EXPECT_TRUE (slider->isTextBoxEditable());
            EXPECT_EQ (slider->getMinimum(), -100.0);
            EXPECT_EQ (slider->getMaximum(), 100.0);
            EXPECT_EQ (slider->getInterval(), 0.01);
            EXPECT_TRUE (slider->isDoubleClickReturnEnabled());
            EXPECT_EQ (slider->getDoubleClickReturnValue(), 0.0);
            EXPECT_EQ (slider->getTextValueSuffix(), cell.percent ? " %" : "");
            EXPECT_NE (dynamic_cast<AnotherCustomSliderUI*> (&slider->getLookAndFeel()), nullptr);
            EXPECT_EQ (slider->findColour (juce::Slider::thumbColourId), juce::Colour (0x01001300u));
            EXPECT_EQ (slider->findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0x01001700u));

            // The knob edits its own depth, and only that one.
            const auto identifier = c.firstIdentifier + (k < c.ownTarget ? k : k - 1);
            // The identifier skips the own target: for envelope 1, target 23 gives 52 + 23 = 75
            // and target 25 gives 52 + 24 = 76.
            auto& depth = parameterWithIdentifier (*f.processor, identifier);
            // Clears earlier records so the counts below belong to this knob move alone.
            f.host.reset();
            // A synchronous notification makes the write land before the checks, with no tick
            // needed.
            slider->setValue (12.5, juce::sendNotificationSync);
            EXPECT_FLOAT_EQ (valueOf (depth), 12.5f) << identifier;
            EXPECT_EQ (f.host.changesOf (depth), 1);
            EXPECT_EQ (f.host.changes(), 1);
            // One gesture's event record for this parameter, as a user edit produces.
            EXPECT_EQ (f.host.eventsOf (depth), "bce");
            // Two decimals, with the suffix only on percent cells.
            EXPECT_EQ (textBoxOf (*slider).getText(), cell.percent ? "12.50 %" : "12.50");
        }
    }

    // Every child was consumed: 1 title + 9 headers + 31 captions + 31 knobs = 72.
    EXPECT_EQ (index, 72);
    // The lookups by target index return null for the left-out target.
    EXPECT_EQ (callOut.caption (c.ownTarget), nullptr);
    EXPECT_EQ (callOut.depthSlider (c.ownTarget), nullptr);

    // The own target's place stays empty: nothing moved into it.
    const juce::Rectangle<int> ownColumn { cells[c.ownTarget].x - 8, 152, 72, 96 };
    // For envelope 1, own target 24 at x 320 gives (312, 152, 72, 96): the Envelope 1 header's
    // column down to the bottom of the knob row. No child may overlap it, which shows the later
    // targets were not shifted left.
    for (auto* child : children)
        EXPECT_FALSE (child->getBounds().intersects (ownColumn)) << child->getBounds().toString();

    // The viewport does not own the content, and a second opening finds the same children.
    viewport.reset();
    // Once the viewport is destroyed the content is detached but still alive, and its children are
    // read again below.
    EXPECT_EQ (callOut.content().getParentComponent(), nullptr);
    // A pointer snapshot taken before reopening, so the comparison shows the children are reused
    // rather than rebuilt.
    juce::Array<juce::Component*> first (children.begin(), children.size());
    viewport = callOut.prepareViewport();
    EXPECT_EQ (viewport->getViewedComponent(), &callOut.content());
    EXPECT_EQ (juce::Array<juce::Component*> (children.begin(), children.size()), first);
}
} // namespace

// Each fixture lives in its own block, so one panel and its processor are gone before the next are
// built.
TEST (DestinationsCallOut, EnvelopeCallOutsThroughTheSeam)
{
    {
        Envelope1Fixture f { &P::envelope1Parameters };
        checkCallOutLayout (f, envelope1);
    }
    {
        Envelope2Fixture f { &P::envelope2Parameters };
        checkCallOutLayout (f, envelope2);
    }
}

TEST (DestinationsCallOut, DepthSetRule)
{
    struct Case
    {
        float depth;
        bool set;
    };

    // Not symmetric: the float nearest -0.01 lies above the double -0.01.
    const Case cases[] = {
        { 0.0f, false }, { -0.0f, false }, { 0.01f, true }, { -0.01f, false }, { -0.02f, true }, { 1e-30f, true },
        { -100.0f, true }, { 100.0f, true }, { std::numeric_limits<float>::quiet_NaN(), false },
    };

    // In these cases any positive depth counts, even 1e-30, while a negative one must reach -0.02;
    // both zeros and NaN count as unset.
    for (const auto& c : cases)
        EXPECT_EQ (Callout::depthIsSet (c.depth), c.set) << c.depth;
}

TEST (DestinationsCallOut, ButtonImagesFollowTheDepthsAfterOneTick)
{
    Envelope2Fixture f { &P::envelope2Parameters };
    auto& filterMix = *f.processor->envelope2Parameters.filterMix;
    auto& lfo2Level = *f.processor->envelope2Parameters.lfo2Level;

    // Overlay of the image shown now, or a default transparent colour when the button shows
    // anything but exactly one drawable image; that default then fails the comparisons.
    const auto overlay = [&f]
    {
        auto* image = shownImage (f.button());
        return image != nullptr ? image->getOverlayColour() : juce::Colour();
    };

    // Dim from construction, whatever the depths, until the first tick.
    setFromHost (lfo2Level, 50.0f, f.host);
    // Still dim although the host has set a depth, because nothing polls before the first tick.
    EXPECT_EQ (overlay(), dim);
    f.tick();
    EXPECT_EQ (overlay(), bright);
    // Setting the only nonzero depth back to 0 makes the button dim again at the next tick.
    setFromHost (lfo2Level, 0.0f, f.host);
    f.tick();
    EXPECT_EQ (overlay(), dim);

    struct Case
    {
        float depth;
        bool bright;
    };

    // What the parameter holds after snapping to its 0.01 steps decides (1e-30 snaps to 0; -0.01
    // is left to the predicate's table, since the parameter holds it a hair below -0.01).
    for (const auto& c : { Case { 0.01f, true }, Case { -0.02f, true }, Case { 0.0f, false }, Case { 1e-30f, false } })
    {
        SCOPED_TRACE (c.depth);
        // The depth is written through the parameter, so what it holds can differ from c.depth;
        // the failure message prints the held value.
        filterMix = c.depth;
        f.tick();
        EXPECT_EQ (overlay(), c.bright ? bright : dim) << "held " << filterMix.get();
        // The button and the predicate must agree on the held value, not on c.depth.
        EXPECT_EQ (Callout::depthIsSet (filterMix.get()), c.bright);
    }

    // The mouse-over image is always the bright one.
    filterMix = 0.0f;
    f.tick();

    // An unchanged state keeps the button's images, so an idle tick repaints nothing.
    const auto* normal = f.button().getNormalImage();
    f.tick();
    // Pointer identity: the idle tick did not replace the normal image.
    EXPECT_EQ (f.button().getNormalImage(), normal);

    auto* over = dynamic_cast<const juce::DrawableImage*> (f.button().getOverImage());
    ASSERT_NE (over, nullptr);
    EXPECT_EQ (over->getOverlayColour(), bright);
}

TEST (DestinationsCallOut, DepthsFollowTheHostAndEditsWriteTheirParameter)
{
    Envelope1Fixture f { &P::envelope1Parameters };
    auto& callOut = f.callOut();
    auto& shape = *f.processor->envelope1Parameters.oscillator2Shape;
    // In the cells table, target 8 is Oscillator 2's Shape and target 12 is Oscillator 3's
    // Transpose, matching the two parameters used here.
    auto* shapeSlider = callOut.depthSlider (8);
    auto* transposeSlider = callOut.depthSlider (12);
    ASSERT_NE (shapeSlider, nullptr);
    ASSERT_NE (transposeSlider, nullptr);

    // A host change shows after one tick (the call-out need not be open) and is not echoed.
    setFromHost (shape, -42.5f, f.host);
    // Not yet moved: the call-out only reads parameters when polled.
    EXPECT_EQ (shapeSlider->getValue(), 0.0);
    f.tick();
    EXPECT_NEAR (shapeSlider->getValue(), -42.5, 1e-4);
    EXPECT_EQ (f.host.changes(), 0);
    // A percent cell, so the text carries the suffix.
    EXPECT_EQ (textBoxOf (*shapeSlider).getText(), "-42.50 %");

    // Typed values are limited to the range and go through the one typed-number parser.
    struct Typed
    {
        const char* text;
        float value;
    };

    // Out-of-range numbers clamp to ±100, the suffix is accepted, "nan" lands on 0, and 33.333
    // lands on the 0.01 step 33.33; each entry must be one gesture.
    for (const auto& t : { Typed { "150", 100.0f }, Typed { "-25.5 %", -25.5f }, Typed { "-1000", -100.0f },
                           Typed { "nan", 0.0f }, Typed { "33.333", 33.33f } })
    {
        SCOPED_TRACE (t.text);
        f.host.reset();
        typeInto (*shapeSlider, t.text);
        EXPECT_NEAR (shape.get(), t.value, 1e-4);
        EXPECT_EQ (f.host.eventsOf (shape), "bce");
    }

    // Transpose depths read a bare number.
    auto& transpose = *f.processor->envelope1Parameters.oscillator3Transpose;
    // The transpose cell has no suffix, so it reads a bare two-decimal number, and typing "-7"
    // sets exactly -7.
    setFromHost (transpose, 12.5f, f.host);
    f.tick();
    EXPECT_EQ (textBoxOf (*transposeSlider).getText(), "12.50");
    typeInto (*transposeSlider, "-7");
    EXPECT_FLOAT_EQ (transpose.get(), -7.0f);
}

TEST (DestinationsCallOut, ButtonSettingsComeFromTheSource)
{
    Envelope1Fixture f1 { &P::envelope1Parameters };
    Envelope2Fixture f2 { &P::envelope2Parameters };

    EXPECT_EQ (f1.button().getTooltip(), "Specifies the destination for Output Envelope modulation.");
    EXPECT_EQ (f2.button().getTooltip(), "Specifies the destination for Envelope 2 modulation.");
    // Envelope 1's button toggles when clicked; the lfo call-out below is built with that flag
    // false and does not.
    EXPECT_TRUE (f1.button().getClickingTogglesState());
    EXPECT_EQ (f1.button().getStyle(), juce::DrawableButton::ImageFitted);
    EXPECT_EQ (f1.button().getParentComponent(), f1.panel.get());

    // A call-out of another source: the toggle, icon and tooltip are its own, its own targets absent.
    LumetraAudioProcessor processor;
    // Built directly from the depth set of the processor's LFO 1 holder, an image with its size,
    // the tooltip, and whether clicking toggles the button.
    Callout lfo ({ depthParameters (processor.lfo1Parameters), BinaryData::upArrow_png, BinaryData::upArrow_pngSize,
                   "Specifies the destination for LFO 1 modulation.", false });
    EXPECT_FALSE (lfo.button().getClickingTogglesState());
    auto viewport = lfo.prepareViewport();
    // LFO 1's group of three targets is left out: 1 + 9 + 29 + 29 = 68.
    EXPECT_EQ (lfo.content().getNumChildComponents(), 68);
    EXPECT_EQ (lfo.header (Callout::lfo1), nullptr);
    // Target 22 is the Filter group's Gain, which this holder binds to filterGain.
    ASSERT_NE (lfo.depthSlider (22), nullptr);
    lfo.depthSlider (22)->setValue (-3.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.lfo1Parameters.filterGain->get(), -3.0f); // held but not registered

    Callout velocity ({ depthParameters (processor.velocityParameters), BinaryData::downArrow_png,
                        BinaryData::downArrow_pngSize, "Specifies the destination for Velocity modulation.", true });
    viewport = velocity.prepareViewport();
    // No group is left out for velocity: 1 + 10 + 32 + 32 = 75.
    EXPECT_EQ (velocity.content().getNumChildComponents(), 75);
    // Target 31 is LFO 2's Level, the last cell.
    velocity.depthSlider (31)->setValue (5.0, juce::sendNotificationSync);
    EXPECT_EQ (processor.velocityParameters.lfo2Level->getParameterID(), "256");
    EXPECT_FLOAT_EQ (processor.velocityParameters.lfo2Level->get(), 5.0f);
}
