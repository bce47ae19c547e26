/*
 * Builds the whole editor through EditorFixture and checks what it lays out. It checks the fixed
 * window size, each panel's bounds, and each panel's place among the editor's children. It checks
 * the background that the editor paints itself, and which component getComponentAt returns where
 * panels overlap. It also checks that each editor reads only its own processor, and that two
 * editors of two processors close in either order. Panels are found with childOfType, which
 * returns the first child of a type or nullptr.
 */
#include <gtest/gtest.h>

#include "editor/EditorFixture.h"
#include "editor/PluginEditor.h"

#include <tuple>

using namespace lumetra::testing;

namespace
{
// True when hit is the component itself or any of its descendants, and false when either pointer
// is null, so a missing panel fails the check instead of crashing.
bool isWithin (juce::Component* hit, juce::Component* component)
{
    return hit != nullptr && component != nullptr && (hit == component || component->isParentOf (hit));
}
} // namespace

TEST (EditorLayout, WindowSizeAndEveryBoundsInStackingOrder)
{
    EditorFixture f;
    auto& e = *f.editor;

    EXPECT_EQ (e.getWidth(), 1456);
    EXPECT_EQ (e.getHeight(), 536);
    EXPECT_FALSE (e.isResizable());

    struct Row
    {
        const char* name;
        juce::Component* component;
        juce::Rectangle<int> bounds;
    };

    // In the order the editor adds them: later rows lie above earlier ones.
    const Row rows[] = {
        { "oscillator 1", childOfType<Oscillator1Component> (e), { 0, 0, 576, 112 } },
        { "oscillator 2", childOfType<Oscillator2Component> (e), { 0, 112, 576, 112 } },
        { "oscillator 3", childOfType<Oscillator3Component> (e), { 0, 224, 352, 112 } },
        { "oscillator 4", childOfType<Oscillator4Component> (e), { 352, 224, 224, 112 } },
        { "drive", childOfType<DriveComponent> (e), { 576, 0, 72, 336 } },
        { "filter", childOfType<FilterComponent> (e), { 648, 0, 128, 336 } },
        { "output", childOfType<OutputComponent> (e), { 776, 0, 72, 336 } },
        { "envelope 1", childOfType<Envelope1Component> (e), { 848, 0, 352, 168 } },
        { "envelope 2", childOfType<Envelope2Component> (e), { 848, 168, 352, 168 } },
        { "LFO 1", childOfType<LFO1Component> (e), { 1200, 0, 128, 336 } },
        { "LFO 2", childOfType<LFO2Component> (e), { 1328, 0, 128, 336 } },
        { "glide", childOfType<GlideComponent> (e), { 0, 336, 184, 112 } },
        { "voicing", childOfType<VoicingComponent> (e), { 184, 336, 240, 112 } },
        { "unison", childOfType<UnisonComponent> (e), { 424, 336, 480, 112 } },
        { "pitch wheel", childOfType<PitchwheelComponent> (e), { 904, 336, 352, 112 } },
        { "velocity", childOfType<VelocityComponent> (e), { 1024, 336, 56, 112 } },
        { "aftertouch", childOfType<AftertouchComponent> (e), { 1080, 336, 56, 112 } },
        { "controller 1", childOfType<Controller1Component> (e), { 1136, 336, 56, 112 } },
        { "controller 2", childOfType<Controller2Component> (e), { 1192, 336, 64, 112 } },
        { "information", childOfType<InformationComponent> (e), { 1256, 344, 200, 192 } },
        { "left scope", childOfType<ScopeComponentL<float>> (e), { 1264, 360, 120, 80 } },
        { "right scope", childOfType<ScopeComponentR<float>> (e), { 1264, 360, 120, 80 } },
        { "keyboard", childOfType<juce::MidiKeyboardComponent> (e), { 8, 448, 1240, 80 } },
    };

    // Starts at -1 so that the first child, at index 0, passes. Each later row must have a
    // strictly higher child index, so the table's order must match the editor's order. That order
    // decides which overlapping panel is on top: for example, the right scope has the same bounds
    // as the left one, and velocity lies within the pitch wheel's bounds.
    int previousIndex = -1;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Stops this test at the first missing panel, since the next lines dereference the
        // pointer.
        ASSERT_NE (row.component, nullptr);
        EXPECT_EQ (row.component->getBounds(), row.bounds);
        EXPECT_TRUE (row.component->isVisible());

        const auto index = e.getIndexOfChildComponent (row.component);
        EXPECT_GT (index, previousIndex);
        previousIndex = index;
    }

    EXPECT_FLOAT_EQ (childOfType<juce::MidiKeyboardComponent> (e)->getKeyWidth(), 24.0f);

    auto* tooltips = childOfType<juce::TooltipWindow> (e);
    ASSERT_NE (tooltips, nullptr);
    // The tooltip window must be a child of the editor yet not visible here.
    EXPECT_FALSE (tooltips->isVisible());
}

TEST (EditorLayout, BackgroundIsDarkerBelowTheUpperRow)
{
    EditorFixture f;
    juce::Image image (juce::Image::ARGB, 1456, 536, true);
    {
        juce::Graphics g (image);
        // Paints only the editor into an image the size of the window, so the panels' drawing
        // can't cover the background. The inner scope ends the Graphics context before the pixels
        // are read.
        f.editor->paint (g); // the editor's own drawing, without the panels
    }

    // Points above y 336 and points from y 336 down must show different colours; y 336 is where
    // the glide, voicing and unison row starts.
    for (auto [x, y, colour] : { std::tuple { 0, 0, 0xff272727u }, { 728, 335, 0xff272727u }, { 1400, 300, 0xff272727u }, { 0, 336, 0xff292929u },
                                 { 1455, 535, 0xff292929u } })
        EXPECT_EQ (image.getPixelAt (x, y).getARGB(), colour) << x << ", " << y;
}

TEST (EditorLayout, ClicksReachThePanelOnTop)
{
    EditorFixture f;
    auto& e = *f.editor;
    auto* pitchwheel = childOfType<PitchwheelComponent> (e);

    struct Hit
    {
        juce::Point<int> at;
        juce::Component* expected;
    };

    // Most points fall where panels overlap. The velocity, aftertouch and controller points lie
    // inside the pitch wheel's bounds (x 904 to 1256, y 336 to 448). The point at 1300, 400 lies
    // in both scopes and in the information panel. The point at 1252, 500 lies past the keyboard's
    // right edge at 1248 but before the information panel at 1256.
    const Hit hits[] = {
        { { 950, 400 }, pitchwheel },
        { { 1050, 400 }, childOfType<VelocityComponent> (e) },
        { { 1100, 400 }, childOfType<AftertouchComponent> (e) },
        { { 1160, 345 }, childOfType<Controller1Component> (e) },
        { { 1250, 440 }, childOfType<Controller2Component> (e) },
        { { 1300, 400 }, childOfType<ScopeComponentR<float>> (e) },
        { { 1420, 500 }, childOfType<InformationComponent> (e) },
        { { 600, 500 }, childOfType<juce::MidiKeyboardComponent> (e) },
        { { 1252, 500 }, &e }, // between the keyboard and the information panel
        { { 300, 60 }, childOfType<Oscillator1Component> (e) },
    };

    for (const auto& hit : hits)
    {
        SCOPED_TRACE (hit.at.toString());
        auto* component = e.getComponentAt (hit.at);
        EXPECT_TRUE (isWithin (component, hit.expected));

        // A hit inside the pitch wheel for any other point would mean that the later panel is not
        // above it and can't take the click.
        if (hit.expected != pitchwheel)
        {
            EXPECT_FALSE (isWithin (component, pitchwheel));
        }
    }
}

TEST (EditorLayout, PanelsArePolledFromTheirOwnProcessor)
{
    // Each fixture owns its own processor. Only a's shape is changed, so b must still show 0.5.
    EditorFixture a, b;
    auto& shapeA = *a.processor.oscillator1Parameters.shape;

    shapeA = 0.9f;

    // Calls the poll directly instead of waiting for the panels' timers.
    for (auto* f : { &a, &b })
        childOfType<Oscillator1Component> (*f->editor)->timerCallback();

    // The shape knob of oscillator 1 has no text box: a click there hits the knob itself.
    auto knobValue = [] (EditorFixture& f)
    {
        // The point 260, 68 lies inside oscillator 1's bounds. -1 is returned when no slider is
        // hit, so the expectation fails instead of dereferencing null.
        auto* knob = dynamic_cast<juce::Slider*> (f.editor->getComponentAt (260, 68));
        return knob != nullptr ? knob->getValue() : -1.0;
    };

    EXPECT_DOUBLE_EQ (knobValue (a), 0.9);
    EXPECT_DOUBLE_EQ (knobValue (b), 0.5);
}

// Run under the guard, which fails the run on any assertion or leak report.
TEST (EditorLifetime, TwoEditorsOfTwoProcessorsCloseInEitherOrder)
{
    // Each pass makes fresh processors and editors, so the two close orders don't share state.
    for (const bool firstOpenedClosesFirst : { true, false })
    {
        LumetraAudioProcessor first, second;
        std::unique_ptr<juce::AudioProcessorEditor> firstEditor (first.createEditorIfNeeded());
        std::unique_ptr<juce::AudioProcessorEditor> secondEditor (second.createEditorIfNeeded());

        ASSERT_NE (firstEditor, nullptr);
        ASSERT_NE (secondEditor, nullptr);

        // Let the panels' polls and the scopes' timers run a few times.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

        if (firstOpenedClosesFirst)
        {
            closeEditor (first, firstEditor);
            closeEditor (second, secondEditor);
        }
        else
        {
            closeEditor (second, secondEditor);
            closeEditor (first, firstEditor);
        }

        // Closing through closeEditor, which calls editorBeingDeleted before the reset, must leave
        // neither processor pointing at a deleted editor.
        EXPECT_EQ (first.getActiveEditor(), nullptr);
        EXPECT_EQ (second.getActiveEditor(), nullptr);
    }
}
