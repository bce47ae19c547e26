/*
 * Tests the four modulation-source panels (velocity, aftertouch and two controllers), which share
 * one layout: a title, a button that opens a call-out of 32 depth knobs, and, on the controller
 * panels, a CC-number bar. A SourceCase row holds what differs between the panels. SourceFixture
 * adds that row to a PanelFixture and gives access to the call-out, its button, the icon's overlay
 * colour and each depth parameter. forAllFourPanels hands one generic check to runOn once per
 * panel, and each run builds a fresh fixture. Most tests set a value from the host, call tick() to
 * run the panel's poll, and then read the widgets and the host's change record.
 */
#include "ControlTable.h"
#include "EditorFixture.h"

#include "editor/PluginEditor.h"
#include "editor/controllers/AftertouchComponent.h"
#include "editor/controllers/Controller1Component.h"
#include "editor/controllers/Controller2Component.h"
#include "editor/controllers/VelocityComponent.h"

#include "BinaryData.h"

#include <cmath>

using namespace lumetra::testing;

namespace
{
using P = LumetraAudioProcessor;
// The two overlay colours the button icon may show: dim from construction and while every depth is
// zero, bright once a tick sees a nonzero depth, and always bright in the button's over image.
const juce::Colour dim { 0x66ffffffu }, bright { 0xccffffffu };

// What tells the four panels apart.
struct SourceCase
{
    const char* title;
    juce::Rectangle<int> bounds; // as the editor gives them
    const char* icon;
    int iconSize;
    const char* tooltip;
    // Parameter identifier of depth 0. Depth k has the identifier firstDepthIdentifier + k, so
    // velocity covers 225 to 256.
    int firstDepthIdentifier;
    // Set only on the controller panels. Their CC-number bar is a third child, and it pushes the
    // button down from y 67 to y 75.
    bool hasCcNumber;
    // Whether the panel draws the hairline on its right edge. Only controller2 sets it.
    bool rightSeparator;
};

// Velocity, aftertouch and controller 1 are 56 wide. Controller 2 is 64 wide, so the four panels
// span 232 pixels.
const SourceCase velocity { "Velocity", { 0, 0, 56, 112 }, BinaryData::downArrow_png, BinaryData::downArrow_pngSize,
                            "Specifies the destination for Velocity modulation.", 225, false, false };
const SourceCase aftertouch { "Aftertouch", { 0, 0, 56, 112 }, BinaryData::downDoubleArrow_png,
                              BinaryData::downDoubleArrow_pngSize, "Specifies the destination for Aftertouch modulation.",
                              257, false, false };
// Both controller panels carry the title "CC#". Only their depth identifiers (290 and 323) tell
// them apart in traces.
const SourceCase controller1 { "CC#", { 0, 0, 56, 112 }, BinaryData::control_png, BinaryData::control_pngSize,
                               "Specifies the destination for CC modulation.", 290, true, false };
const SourceCase controller2 { "CC#", { 0, 0, 64, 112 }, BinaryData::control_png, BinaryData::control_pngSize,
                               "Specifies the destination for CC modulation.", 323, true, true };

// Panel is the component under test. Holder is the processor's parameter-holder type, reached
// through a pointer to member of the processor.
template <class Panel, class Holder>
struct SourceFixture : PanelFixture<Panel>
{
    // Keeps a reference to c. The four SourceCase constants live at namespace scope, so they
    // outlive every fixture.
    SourceFixture (Holder P::*holder, const SourceCase& c) : PanelFixture<Panel> (holder, c.bounds), source (c) {}

    DestinationsCallOut& callOut() { return this->panel->destinationsCallOut(); }
    juce::DrawableButton& button() { return callOut().button(); }

    // Returns the overlay of the image the button is showing now. When no image is shown it
    // returns a default Colour, so a comparison with dim or bright fails instead of dereferencing
    // null.
    juce::Colour overlay()
    {
        auto* image = shownImage (button());
        return image != nullptr ? image->getOverlayColour() : juce::Colour();
    }

    // Throws, naming the index, when the call-out has no depth parameter for target. A bad index
    // then fails the test with a message instead of crashing.
    juce::RangedAudioParameter& depth (int target)
    {
        auto* parameter = callOut().depthParameter (target);

        if (parameter == nullptr)
            throw std::runtime_error ("no depth " + std::to_string (target));

        return *parameter;
    }

    const SourceCase& source;
};

// The trace names the panel and its first depth identifier, so a failure from either "CC#" panel
// can be told apart.
template <class Panel, class Holder, class Check>
void runOn (Holder P::*holder, const SourceCase& c, Check& check)
{
    SCOPED_TRACE (juce::String (c.title) + ", depths from " + juce::String (c.firstDepthIdentifier));
    // A fresh fixture, and so a processor of its own, for each panel. Values set for one panel
    // therefore never reach the next.
    SourceFixture<Panel, Holder> f { holder, c };
    check (f);
}

// Runs one check on each of the four panels, each on a processor of its own.
template <class Check>
void forAllFourPanels (Check check)
{
    runOn<VelocityComponent> (&P::velocityParameters, velocity, check);
    runOn<AftertouchComponent> (&P::aftertouchParameters, aftertouch, check);
    runOn<Controller1Component> (&P::controller1Parameters, controller1, check);
    runOn<Controller2Component> (&P::controller2Parameters, controller2, check);
}

// Child 2 is the CC-number slider. The dynamic_cast to a reference throws std::bad_cast if that
// child is not a slider. Call this only for panels with hasCcNumber.
juce::Slider& ccNumberBar (juce::Component& panel)
{
    return dynamic_cast<juce::Slider&> (*panel.getChildComponent (2));
}
} // namespace

TEST (ModulationSourcePanels, ChildrenInOrderAtTheirPlaces)
{
    forAllFourPanels ([] (auto& f)
    {
        auto& panel = *f.panel;
        const auto& c = f.source;
        // The CC bar covers y 59 to 75, so on controller panels the 18-pixel button starts at 75.
        // Otherwise it starts at 67.
        const auto buttonY = c.hasCcNumber ? 75 : 67;

        // ASSERT ends this panel's check on a wrong count, before any child index is used.
        ASSERT_EQ (panel.getNumChildComponents(), c.hasCcNumber ? 3 : 2);

        auto& title = dynamic_cast<juce::Label&> (*panel.getChildComponent (0));
        EXPECT_EQ (title.getText(), c.title);
        EXPECT_EQ (title.getBounds(), juce::Rectangle<int> (0, 40, 56, 16));
        EXPECT_FLOAT_EQ (title.getFont().getHeight(), 10.5f);
        EXPECT_EQ (title.getJustificationType(), juce::Justification (juce::Justification::centred));
        EXPECT_FALSE (title.isEditable());

        // The button: the call-out's, with this source's icon and tooltip, toggling on clicks.
        EXPECT_EQ (panel.getChildComponent (1), &f.button());
        // The button is 18 wide at x 19, so its centre x is 28, the middle of a 56-wide panel.
        EXPECT_EQ (f.button().getBounds(), juce::Rectangle<int> (19, buttonY, 18, 18));
        // (28, buttonY + 9) is the button's centre, so the hit test confirms that the button and
        // not the panel gets clicks there.
        EXPECT_EQ (&f.template at<juce::DrawableButton> (28, buttonY + 9), &f.button());
        EXPECT_EQ (f.button().getStyle(), juce::DrawableButton::ImageFitted);
        EXPECT_EQ (f.button().getTooltip(), c.tooltip);
        EXPECT_TRUE (f.button().getClickingTogglesState());
        ASSERT_NE (shownImage (f.button()), nullptr);
        EXPECT_EQ (shownImage (f.button())->getImage(), juce::ImageCache::getFromMemory (c.icon, c.iconSize));
        // No tick has run yet, so the icon must still be dim.
        EXPECT_EQ (f.overlay(), dim);

        // The content is shown only in a call-out, never inside the panel.
        EXPECT_EQ (f.callOut().content().getParentComponent(), nullptr);

        // Nothing in the title row: clicks there reach the panel itself.
        EXPECT_EQ (panel.getComponentAt (28, 20), &panel);

        if (c.hasCcNumber)
        {
            auto& bar = ccNumberBar (panel);
            // The bar is inset by one pixel on each side of the 56-wide panel and sits directly
            // above the button.
            EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (1, 59, 54, 16));
            EXPECT_EQ (&f.widgetAt (28, 67), &bar);
            EXPECT_EQ (bar.getSliderStyle(), juce::Slider::LinearBarVertical);
            EXPECT_EQ (bar.getTextBoxPosition(), juce::Slider::TextBoxBelow);
            EXPECT_EQ (bar.getTextBoxWidth(), 64);
            EXPECT_EQ (bar.getTextBoxHeight(), 16);
            EXPECT_TRUE (bar.isTextBoxEditable());
            EXPECT_FALSE (bar.getSliderSnapsToMousePosition());
            EXPECT_EQ (bar.getTextValueSuffix(), "");
            EXPECT_NE (dynamic_cast<CustomSliderUI*> (&bar.getLookAndFeel()), nullptr);
            // Alpha 0, so the bar's track is never drawn and only its text shows.
            EXPECT_EQ (bar.findColour (juce::Slider::trackColourId), juce::Colour (0x00ffffffu));
            EXPECT_EQ (bar.findColour (juce::Slider::textBoxTextColourId), juce::Colour (0xff9f9f9fu));
            EXPECT_EQ (bar.findColour (juce::Slider::textBoxBackgroundColourId), juce::Colour (0x10292929u));
            EXPECT_EQ (bar.findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0x109f9f9fu));
            // A new processor's CC number reads as "0", with no suffix.
            EXPECT_EQ (textBoxOf (bar).getText(), "0");
        }

        // Only controller 2 draws: its hairline along the middle half of the right edge.
        EXPECT_EQ (separatorsOf (panel), (std::array<bool, 3> { false, c.rightSeparator, false }));
    });
}

TEST (ModulationSourcePanels, CcNumberBarFollowsTheHostAndWritesWholeNumbers)
{
    // Only controller 1 is checked here. Both controller panels are expected to build the bar the
    // same way.
    SourceFixture<Controller1Component, Controller1Parameters> f { &P::controller1Parameters, controller1 };
    // One control row for the generic host-and-typing check. The bar is found at its centre point
    // (28, 67).
    checkControls (f, { { "CC number", { 28, 67 }, field (&P::controller1Parameters, &ControllerParameters::ccNumber), 74.0f,
                          7.0f, 0.0, 1.0 } });

    auto& bar = ccNumberBar (*f.panel);
    auto& ccNumber = *f.processor->controller1Parameters.ccNumber;

    // One typed text and the whole number the parameter must end with.
    struct Typed
    {
        const char* text;
        int value; // -1: any whole number in range
    };

    // Typed text is limited to 0..127 and rounded to whole numbers by the bar; text that is no
    // number never reaches the parameter as anything but a whole number in range.
    for (const auto& t : { Typed { "7", 7 }, Typed { "200", 127 }, Typed { "-3", 0 }, Typed { "12.7", 13 },
                           Typed { "64 ", 64 }, Typed { "nan", -1 }, Typed { "inf", -1 }, Typed { "1e999", -1 },
                           Typed { "-nan", -1 }, Typed { "", -1 } })
    {
        SCOPED_TRACE (t.text);
        // Each case starts from 50, set by the host and shown after a tick. That way a typed value
        // that lands back on the start still proves nothing was written.
        setFromHost (ccNumber, 50.0f, f.host);
        f.tick();
        typeInto (bar, t.text);

        const auto stored = valueOf (ccNumber);
        EXPECT_TRUE (std::isfinite (bar.getValue()));
        // The bar's value must be a whole number: 12.7 becomes 13, not 12.7.
        EXPECT_EQ (bar.getValue(), std::floor (bar.getValue()));
        EXPECT_TRUE (stored >= 0.0f && stored <= 127.0f) << stored;
        // The bar and the parameter must agree after typing. The cast compares in double, as
        // getValue returns.
        EXPECT_EQ ((double) ccNumber.get(), bar.getValue());

        // Rows with -1, the non-numbers and the empty text, check only the range and wholeness
        // above.
        if (t.value >= 0)
        {
            EXPECT_EQ (ccNumber.get(), t.value);
        }

        // If the host saw no change, it saw no events. If it saw one, it saw a full begin, change,
        // end gesture ("bce"), never a bare change.
        EXPECT_EQ (f.host.eventsOf (ccNumber), f.host.changesOf (ccNumber) == 0 ? "" : "bce");
    }

    // The double-click value.
    bar.setValue (bar.getDoubleClickReturnValue(), juce::sendNotificationSync);
    // The bar's double-click value writes CC number 0.
    EXPECT_EQ (ccNumber.get(), 0);
}

TEST (ModulationSourcePanels, ControllerButtonIsToggledOnWhileACcNumberIsChosen)
{
    SourceFixture<Controller1Component, Controller1Parameters> f { &P::controller1Parameters, controller1 };
    // Controller 2 on the same processor must not follow controller 1.
    Controller2Component other (*f.processor, f.processor->controller2Parameters);
    // The second panel sits on the same processor but has no fixture, so its timerCallback is
    // called directly as its tick.
    other.setBounds (controller2.bounds);
    auto& otherButton = other.destinationsCallOut().button();
    auto& ccNumber = *f.processor->controller1Parameters.ccNumber;
    auto& bar = ccNumberBar (*f.panel);

    f.tick();
    other.timerCallback();
    // With CC number 0 at construction, both buttons are off after their first poll.
    EXPECT_FALSE (f.button().getToggleState());
    EXPECT_FALSE (otherButton.getToggleState());

    setFromHost (ccNumber, 74.0f, f.host);
    // The toggle follows the parameter only on a tick, not when the host writes it.
    EXPECT_FALSE (f.button().getToggleState()) << "before the tick";
    f.tick();
    other.timerCallback();
    EXPECT_TRUE (f.button().getToggleState());
    EXPECT_EQ (bar.getValue(), 74.0);
    // The tick updates the bar and the toggle but writes nothing back to the host.
    EXPECT_EQ (f.host.changes(), 0);
    EXPECT_FALSE (otherButton.getToggleState());
    // Controller 2's own CC number is untouched, so its bar stays at 0 and its button stays off.
    EXPECT_EQ (ccNumberBar (other).getValue(), 0.0);

    // A click's flip lasts until the next tick, in either direction.
    f.button().setToggleState (false, juce::dontSendNotification);
    // CC number is still 74, so the tick turns the clicked-off toggle back on.
    f.tick();
    EXPECT_TRUE (f.button().getToggleState());

    // Moving the bar writes the parameter at once. The toggle changes only at the next tick.
    bar.setValue (0.0, juce::sendNotificationSync);
    EXPECT_EQ (ccNumber.get(), 0);
    f.tick();
    EXPECT_FALSE (f.button().getToggleState());
    f.button().setToggleState (true, juce::dontSendNotification);
    f.tick();
    EXPECT_FALSE (f.button().getToggleState());
    // Of everything in this test, only the bar's write to 0 counts as a host change. Toggles and
    // ticks add none.
    EXPECT_EQ (f.host.changesOf (ccNumber), 1);

    // The toggle is not the icon: with no depth set the icon stays dim whatever the number.
    *f.processor->controller1Parameters.ccNumber = 5;
    // CC number 5 turns the toggle on. With every depth still 0, the icon overlay stays dim.
    f.tick();
    EXPECT_TRUE (f.button().getToggleState());
    EXPECT_EQ (f.overlay(), dim);
}

// On panels without a CC number, no tick may set the button's toggle. Only a click changes it.
TEST (ModulationSourcePanels, VelocityAndAftertouchTicksLeaveTheToggleAlone)
{
    forAllFourPanels ([] (auto& f)
    {
        if (f.source.hasCcNumber)
            return;

        for (const bool state : { true, false })
        {
            f.button().setToggleState (state, juce::dontSendNotification);
            // Depth 5 is set to 20 while the toggle is on and to 0 while it is off. Two ticks then
            // check that polling leaves the toggle as set.
            setFromHost (f.depth (5), state ? 20.0f : 0.0f, f.host);
            f.tick();
            f.tick();
            EXPECT_EQ (f.button().getToggleState(), state);
        }
    });
}

TEST (ModulationSourcePanels, CallOutHoldsAll32DepthsOfItsSource)
{
    forAllFourPanels ([] (auto& f)
    {
        auto& callOut = f.callOut();
        auto viewport = callOut.prepareViewport();

        ASSERT_NE (viewport, nullptr);
        EXPECT_EQ (viewport->getViewedComponent(), &callOut.content());
        // 1128 by 256 is the content size the call-out's viewport scrolls over.
        EXPECT_EQ (callOut.content().getBounds(), juce::Rectangle<int> (0, 0, 1128, 256));

        // The title, all ten headers, 32 captions and 32 knobs.
        const auto& children = callOut.content().getChildren();
        // 75 = 1 title + 10 headers + 32 captions + 32 knobs.
        ASSERT_EQ (children.size(), 75);
        EXPECT_EQ (dynamic_cast<juce::Label&> (*children[0]).getText(), "Destinations");

        for (int g = 0; g < DestinationsCallOut::numGroups; ++g)
            EXPECT_NE (callOut.header (g), nullptr) << g;

        for (int k = 0; k < 32; ++k)
        {
            SCOPED_TRACE (k);
            auto* slider = callOut.depthSlider (k);
            ASSERT_NE (slider, nullptr);
            EXPECT_EQ (slider->getParentComponent(), &callOut.content());

            // Knob k edits the source's depth k, and only that, in the source's range of identifiers.
            auto& depth = f.depth (k);
            EXPECT_EQ (depth.getParameterID(), juce::String (f.source.firstDepthIdentifier + k));
            // Clears the host record so the counts below cover this one knob alone.
            f.host.reset();
            // Each knob gets its own value: knob 0 gets -12.5 and knob 31 gets 18.5. A knob that
            // wrote a neighbour's depth would therefore show a wrong value.
            slider->setValue (-12.5 + k, juce::sendNotificationSync);
            EXPECT_FLOAT_EQ (valueOf (depth), (float) (-12.5 + k));
            EXPECT_EQ (f.host.changesOf (depth), 1);
            // Exactly one change in total proves that no other parameter was touched.
            EXPECT_EQ (f.host.changes(), 1);
            EXPECT_EQ (f.host.eventsOf (depth), "bce");
        }
    });
}

TEST (ModulationSourcePanels, DepthsAndIconFollowTheHostAfterOneTickWithoutEcho)
{
    forAllFourPanels ([] (auto& f)
    {
        // The last depth, 31, checks the far end of the source's identifier range.
        auto& lastDepth = f.depth (31);
        auto* lastSlider = f.callOut().depthSlider (31);
        ASSERT_NE (lastSlider, nullptr);

        // Dim from construction, whatever the depths, until the first tick.
        setFromHost (lastDepth, 40.0f, f.host);
        // Before any tick, the icon is dim and the knob reads 0, even though the host has already
        // set 40.
        EXPECT_EQ (f.overlay(), dim);
        EXPECT_EQ (lastSlider->getValue(), 0.0);
        f.tick();
        EXPECT_EQ (f.overlay(), bright);
        // EXPECT_NEAR because the float parameter is read into the double slider value.
        EXPECT_NEAR (lastSlider->getValue(), 40.0, 1e-4);
        // Polling the 40 into the knob must not echo it back to the host as a change.
        EXPECT_EQ (f.host.changes(), 0);

        // The rule on the values the parameters hold, each alone.
        struct Case
        {
            float depth;
            bool bright;
        };

        // Any nonzero depth of either sign, even 0.01 or -0.02, makes the icon bright. Only
        // exactly 0 leaves it dim.
        for (const auto& c : { Case { 0.0f, false }, Case { 0.01f, true }, Case { -0.02f, true }, Case { 100.0f, true } })
        {
            SCOPED_TRACE (c.depth);
            // Depth 31 goes back to 0 first, so depth 0 alone decides the icon.
            setFromHost (lastDepth, 0.0f, f.host);
            setFromHost (f.depth (0), c.depth, f.host);
            f.tick();
            EXPECT_EQ (f.overlay(), c.bright ? bright : dim);
            EXPECT_EQ (f.host.changes(), 0);
        }

        // Over the button the icon is always bright.
        auto* over = dynamic_cast<const juce::DrawableImage*> (f.button().getOverImage());
        // The over image is fixed at bright, not updated by ticks like the normal image.
        ASSERT_NE (over, nullptr);
        EXPECT_EQ (over->getOverlayColour(), bright);
    });
}

// The four panels lie above the right part of the pitch-wheel panel: every click in their row
// reaches one of them, and the one whose column it is.
TEST (ModulationSourcePanels, ClicksInTheirRowReachThemNotThePitchWheelPanel)
{
    // The full editor, so the panels are hit-tested at the places the editor really gives them.
    EditorFixture f;
    auto& e = *f.editor;
    juce::Component* const columns[] = { childOfType<VelocityComponent> (e), childOfType<AftertouchComponent> (e),
                                         childOfType<Controller1Component> (e), childOfType<Controller2Component> (e) };
    auto* pitchwheel = childOfType<PitchwheelComponent> (e);
    ASSERT_NE (pitchwheel, nullptr);

    int points = 0, misses = 0;

    // Rows 336 to 447 are the panels' 112-pixel height. Columns 1024 to 1255 are their 232-pixel
    // total width.
    for (int y = 336; y < 448; ++y)
    {
        for (int x = 1024; x < 1256; ++x)
        {
            // Boundaries at 1080, 1136 and 1192 follow the widths 56, 56, 56 and 64. For example,
            // x = 1100 falls in column 1, aftertouch.
            const auto column = x < 1080 ? 0 : x < 1136 ? 1 : x < 1192 ? 2 : 3;
            auto* expected = columns[column];
            auto* hit = e.getComponentAt (x, y);
            ++points;

            // A point misses if its panel was not found, if nothing was hit, if the hit lies
            // outside its panel, or if the hit is the pitch-wheel panel or one of its children.
            if (expected == nullptr || hit == nullptr || ! (hit == expected || expected->isParentOf (hit))
                || hit == pitchwheel || pitchwheel->isParentOf (hit))
                ++misses;
        }
    }

    // 232 × 112 = 25984 points, so both loops ran over the whole row.
    EXPECT_EQ (points, 232 * 112);
    EXPECT_EQ (misses, 0);

    // Left of them the pitch-wheel panel's own controls are still reached.
    auto* left = e.getComponentAt (950, 410);
    // (950, 410) lies left of x 1024, where the pitch-wheel panel must still get clicks.
    EXPECT_TRUE (left == pitchwheel || pitchwheel->isParentOf (left));
}
