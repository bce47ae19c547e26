/*
 * Drives the unison panel through the test fixture: it opens on a processor that may already hold
 * a page, is read and clicked at points within its 480×112 bounds, and is polled with tick as its
 * timer would poll it. A page chosen with the arrows goes to the processor at once, into its saved
 * state and into any editor opened later, while the open panel only shows it after the next poll.
 * Each of eight places shows one parameter per page, and expectPage checks headers, arrows and
 * bindings by giving every parameter a distinct value and comparing what each widget shows.
 */
#include "PanelFixture.h"

#include "editor/UnisonComponent.h"

#include <iostream>
#include <sstream>

using namespace lumetra::testing;

namespace
{
const juce::Rectangle<int> unisonBounds { 0, 0, 480, 112 };

// The panel as a newly opened editor builds it, on a processor that may already hold a page.
std::unique_ptr<PanelFixture<UnisonComponent>> openPanel (int storedPage = 0)
{
    // Uses the fixture's maker constructor, so the page is stored on the processor before the
    // panel is built from it.
    return std::make_unique<PanelFixture<UnisonComponent>> (
        [storedPage] (LumetraAudioProcessor& p)
        {
            p.setUnisonPage (0, storedPage);
            return std::make_unique<UnisonComponent> (p, p.unisonParameters);
        },
        unisonBounds);
}

// The "unison" attribute of the state the processor would save now. JUCE flags every attribute
// name that is a parameter identifier while the state is written; those lines, and only those,
// are kept out of the log, which fails the test on any other.
int savedUnisonAttribute (LumetraAudioProcessor& processor)
{
    std::ostringstream log;
    // The assertion messages go to std::cerr, so its buffer is swapped for a string stream while
    // the state is written and restored right after.
    auto* const previous = std::cerr.rdbuf (log.rdbuf());
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    std::cerr.rdbuf (previous);

    juce::StringArray lines;
    lines.addLines (log.str());
    lines.removeEmptyStrings();
    // Any captured line other than the XmlElement assertion fails here; an empty log passes.
    for (const auto& line : lines)
        EXPECT_EQ (line, "JUCE Assertion failure in juce_XmlElement.cpp:66");

    // Read as text, since parsing it would raise the same flags again.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
    // Nine is the length of ` unison="`, so the substring starts at the value and getIntValue
    // reads its leading integer, stopping at the closing quote: ` unison="-1"` gives −1.
    const auto start = text.indexOf (" unison=\"");
    EXPECT_GE (start, 0);
    return text.substring (start + 9).getIntValue();
}

// Opens the plug-in's editor on the processor, as a host does, and reads the unison panel's
// left header there.
juce::String leftHeaderInANewEditor (LumetraAudioProcessor& processor)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setVisible (true);
    // The left header's point in the panel, (120, 32), offset by 424, 336 to reach it in the
    // editor.
    auto* label = dynamic_cast<juce::Label*> (editor->getComponentAt (424 + 120, 336 + 32));
    return label != nullptr ? label->getText() : juce::String ("(no label)");
}

bool buttonAt (PanelFixture<UnisonComponent>& f, int x, int y)
{
    // getComponentAt skips hidden components, so this is true only when a visible arrow is the
    // topmost component at the point.
    return dynamic_cast<juce::DrawableButton*> (f.panel->getComponentAt (x, y)) != nullptr;
}

juce::DrawableButton& leftButton (PanelFixture<UnisonComponent>& f) { return f.at<juce::DrawableButton> (17, 19); }
juce::DrawableButton& rightButton (PanelFixture<UnisonComponent>& f) { return f.at<juce::DrawableButton> (463, 19); }

// The fourteen places of the two pages, with the parameter each shows on its page.
struct Place
{
    const char* name;
    juce::Point<int> at;
    juce::RangedAudioParameter* (*onPage0) (UnisonParameters&);
    juce::RangedAudioParameter* (*onPage1) (UnisonParameters&); // nullptr: an empty place
};

const Place places[] {
    { "left voices", { 36, 76 }, [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator1Voices; },
      [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator3Voices; } },
    { "left randomize", { 92, 76 }, [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator1Randomize; },
      [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator3Randomize; } },
    { "left width", { 148, 76 }, [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator1Width; },
      [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator3Width; } },
    { "left detune", { 204, 76 }, [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator1Detune; },
      [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator3Detune; } },
    { "right voices", { 276, 76 }, [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator2Voices; },
      [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator4Voices; } },
    { "right randomize", { 332, 76 }, [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator2Randomize; },
      nullptr },
    { "right width", { 388, 76 }, [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator2Width; },
      [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator4Width; } },
    { "right detune", { 444, 76 }, [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator2Detune; },
      nullptr },
};

// Gives all fourteen parameters distinct values, so a place shows which one it is bound to.
void setDistinctValues (PanelFixture<UnisonComponent>& f)
{
    auto& u = f.processor->unisonParameters;
    // Whole numbers go to the voices parameters and distinct fractions to the rest; each goes
    // through setFromHost, so the host log is empty afterwards.
    const std::pair<juce::RangedAudioParameter*, float> values[] {
        { u.oscillator1Voices, 2 }, { u.oscillator1Randomize, 0.11f }, { u.oscillator1Width, 0.21f }, { u.oscillator1Detune, 0.31f },
        { u.oscillator2Voices, 3 }, { u.oscillator2Randomize, 0.12f }, { u.oscillator2Width, 0.22f }, { u.oscillator2Detune, 0.32f },
        { u.oscillator3Voices, 4 }, { u.oscillator3Randomize, 0.13f }, { u.oscillator3Width, 0.23f }, { u.oscillator3Detune, 0.33f },
        { u.oscillator4Voices, 5 }, { u.oscillator4Width, 0.24f },
    };

    for (auto [parameter, value] : values)
        setFromHost (*parameter, value, f.host);
}

// The page the panel shows: headers, arrows and what each place is bound to.
void expectPage (PanelFixture<UnisonComponent>& f, int page)
{
    SCOPED_TRACE ("page " + std::to_string (page));
    auto& left = f.at<juce::Label> (120, 32);
    auto& right = f.at<juce::Label> (360, 32);

    EXPECT_EQ (left.getText(), page == 0 ? "- Oscillator 1 -" : "- Oscillator 3 -");
    EXPECT_EQ (right.getText(), page == 0 ? "- Oscillator 2 -" : "- Oscillator 4 -");
    // Each header takes its column's colour on page 0 and grey on page 1.
    EXPECT_EQ (left.findColour (juce::Label::textColourId), juce::Colour (page == 0 ? 0xffcf3883 : 0xff9f9f9f));
    EXPECT_EQ (right.findColour (juce::Label::textColourId), juce::Colour (page == 0 ? 0xff8039c7 : 0xff9f9f9f));
    // Only one arrow shows per page: the left one on page 1, the right one on page 0.
    EXPECT_EQ (buttonAt (f, 17, 19), page == 1) << "left arrow";
    EXPECT_EQ (buttonAt (f, 463, 19), page == 0) << "right arrow";

    setDistinctValues (f);
    // The values set from the host are compared only after a poll.
    f.tick();

    for (const auto& place : places)
    {
        SCOPED_TRACE (place.name);
        const auto bound = page == 0 ? place.onPage0 : place.onPage1;

        if (bound == nullptr)
        {
            // An empty place holds no widget, so the hit lands on the panel itself.
            EXPECT_EQ (f.panel->getComponentAt (place.at), f.panel.get()) << "an empty place";
            continue;
        }

        // shownBy throws if the place holds no toggle, combo box or slider, which fails the test.
        EXPECT_NEAR (shownBy (f.widgetAt (place.at.x, place.at.y)), valueOf (*bound (f.processor->unisonParameters)), 1e-6);
    }

    // Loading values into the widgets must write nothing back, since every earlier change was
    // cleared by setFromHost.
    EXPECT_EQ (f.host.changes(), 0);
}
} // namespace

TEST (UnisonPanel, OpensOnTheProcessorsPageAndKeepsItThere)
{
    auto f = openPanel (1);
    // Page 1 is the stored page, so the panel opens on it without a click.
    expectPage (*f, 1);

    // Both columns keep their captions on both pages.
    EXPECT_EQ (f->at<juce::Label> (276, 50).getText(), "Unison");
    EXPECT_EQ (f->at<juce::Label> (36, 50).getText(), "Voices");
    EXPECT_EQ (f->at<juce::Label> (332, 50).getText(), "Randomize");
    EXPECT_EQ (f->at<juce::Label> (240, 20).getText(), "Unison");

    // Left: stored at once, shown at the next poll.
    f->panel->buttonClicked (&leftButton (*f));
    EXPECT_EQ (f->processor->unisonPage.load(), 0);
    // The saved state carries the new page before any poll.
    EXPECT_EQ (savedUnisonAttribute (*f->processor), 0);
    EXPECT_EQ (f->at<juce::Label> (120, 32).getText(), "- Oscillator 3 -") << "the view waits for the poll";
    f->tick();
    expectPage (*f, 0);

    f->panel->buttonClicked (&rightButton (*f));
    EXPECT_EQ (f->processor->unisonPage.load(), 1);
    EXPECT_EQ (savedUnisonAttribute (*f->processor), 1);
    f->tick();
    expectPage (*f, 1);

    // A new editor reads the page from the processor, so it opens on page 1 with the page-1
    // header.
    EXPECT_EQ (leftHeaderInANewEditor (*f->processor), "- Oscillator 3 -");
    // No poll is needed: the click alone stores page 0, which the next editor shows.
    f->panel->buttonClicked (&leftButton (*f));
    EXPECT_EQ (leftHeaderInANewEditor (*f->processor), "- Oscillator 1 -");
}

TEST (UnisonPanel, APageTheProcessorReceivesLaterShowsInTheNextEditor)
{
    auto f = openPanel (0);
    f->tick();
    f->processor->setUnisonPage (0, 1); // as a restored state sets it
    f->tick();
    // Neither a poll nor a layout pass moves the open panel to the new page; only a new editor
    // shows it.
    f->panel->resized();
    expectPage (*f, 0);
    EXPECT_EQ (leftHeaderInANewEditor (*f->processor), "- Oscillator 3 -");
}

TEST (UnisonPanel, AStoredPageOutsideTheTwoShowsTheFirstAndStaysStored)
{
    // Values above, below and just past the two pages.
    for (int stored : { 7, -1, 2 })
    {
        SCOPED_TRACE (stored);
        auto f = openPanel (stored);
        f->tick();
        expectPage (*f, 0);
        // The value out of range is shown as page 0 but is clamped neither in the processor nor in
        // the saved state.
        EXPECT_EQ (f->processor->unisonPage.load(), stored) << "left as the state gave it";
        EXPECT_EQ (savedUnisonAttribute (*f->processor), stored);

        // A click replaces it with a page in range.
        f->panel->buttonClicked (&rightButton (*f));
        EXPECT_EQ (f->processor->unisonPage.load(), 1);
        f->tick();
        expectPage (*f, 1);
    }
}

TEST (UnisonPanel, SlidersWriteTheirParametersAndReturnToTheirDoubleClickValues)
{
    struct Case
    {
        const char* name;
        int page;
        juce::Point<int> at;
        juce::RangedAudioParameter* (*parameter) (UnisonParameters&);
        double userValue, expected, returnValue, interval;
    };

    // Each user value is rounded to the slider's interval: 7.6 becomes 8 and 2.2 becomes 2 for
    // voices, and 0.456 becomes 0.46 for randomize.
    const Case cases[] {
        { "osc 1 voices", 0, { 36, 76 }, [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator1Voices; }, 7.6, 8, 1, 1 },
        { "osc 2 randomize", 0, { 332, 76 }, [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator2Randomize; }, 0.456, 0.46, 0, 0.01 },
        { "osc 1 width", 0, { 148, 76 }, [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator1Width; }, 0.3, 0.3, 1, 0.01 },
        { "osc 2 detune", 0, { 444, 76 }, [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator2Detune; }, 0.77, 0.77, 0.2, 0.01 },
        { "osc 3 voices", 1, { 36, 76 }, [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator3Voices; }, 16, 16, 1, 1 },
        { "osc 3 detune", 1, { 204, 76 }, [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator3Detune; }, 0, 0, 0.2, 0.01 },
        { "osc 4 voices", 1, { 276, 76 }, [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator4Voices; }, 2.2, 2, 1, 1 },
        { "osc 4 width", 1, { 388, 76 }, [] (UnisonParameters& u) -> juce::RangedAudioParameter* { return u.oscillator4Width; }, 0.05, 0.05, 1, 0.01 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh panel for each case, opened on that case's page, so the host counts start at
        // zero.
        auto f = openPanel (c.page);
        auto& slider = f->at<juce::Slider> (c.at.x, c.at.y);
        auto& parameter = *c.parameter (f->processor->unisonParameters);

        EXPECT_DOUBLE_EQ (slider.getInterval(), c.interval);
        EXPECT_DOUBLE_EQ (slider.getDoubleClickReturnValue(), c.returnValue);
        EXPECT_EQ (slider.getTextBoxWidth(), 64);

        editAsUser (slider, c.userValue);
        EXPECT_NEAR (valueOf (parameter), c.expected, 1e-6);
        EXPECT_EQ (f->host.changesOf (parameter), 1);
        EXPECT_EQ (f->host.changes(), 1);
        // One change inside one begin and end, and no other parameter touched.
        EXPECT_EQ (f->host.eventsOf (parameter), "bce");
    }
}

TEST (UnisonPanel, OnlyDetuneJumpsToTheClickedPlaceOnItsBar)
{
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();

    // Press in the middle of the bar, then drag a few pixels towards its top.
    auto pressAndDrag = [&mouse] (juce::Slider& slider)
    {
        const auto now = juce::Time::getCurrentTime();
        // Positions in the slider's own coordinates: the press is at y 8, then the mouse moves six
        // pixels up to y 2.
        const juce::Point<float> down { 27.0f, 8.0f }, to { 27.0f, 2.0f };
        auto event = [&] (juce::Point<float> at, bool dragged)
        {
            // Every event carries the same press time and press position, so the drag is measured
            // from the press.
            return juce::MouseEvent (mouse, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f,
                                     0.0f, 0.0f, 0.0f, &slider, &slider, now, down, now, 1, dragged);
        };

        slider.mouseDown (event (down, false));
        slider.mouseDrag (event (to, true));
        slider.mouseUp (event (to, true));
    };

    for (int page : { 0, 1 })
    {
        auto f = openPanel (page);

        for (const auto& place : places)
        {
            const auto bound = page == 0 ? place.onPage0 : place.onPage1;
            if (bound == nullptr)
                continue;

            SCOPED_TRACE (std::string (place.name) + " on page " + std::to_string (page));
            auto& slider = f->at<juce::Slider> (place.at.x, place.at.y);
            auto& parameter = *bound (f->processor->unisonParameters);
            const auto before = valueOf (parameter);
            // Detune places are picked by name: their sliders must jump to the clicked point, and
            // the others move only by the drag distance.
            const bool detune = juce::String (place.name).endsWith ("detune");

            pressAndDrag (slider);
            const auto after = valueOf (parameter);
            // The range sets the drag allowance below: for a range of 1 and an interval of 0.01, a
            // slider other than detune may move at most 1 × 6 / 250 + 0.01 = 0.034.
            const auto range = slider.getMaximum() - slider.getMinimum();

            if (detune)
            {
                // After the press and drag, the value sits at the mouse's last position, y 2,
                // within half a pixel.
                EXPECT_NEAR (slider.getPositionOfValue (after), 2.0, 0.5) << "the value sits under the mouse";
            }
            else
            {
                // Six pixels of the slider's 250-pixel drag extent at most, and one step of rounding.
                EXPECT_LE (std::abs (after - before), range * 6.0 / 250.0 + slider.getInterval()) << "moved by the drag only";
            }

            // Sliders with a whole-number interval must land on whole numbers.
            if (slider.getInterval() == 1.0)
            {
                EXPECT_EQ (after, std::round (after)) << "voices move in whole steps";
            }

            // Events are kept per parameter and each place's parameter is dragged once per panel,
            // so this log holds only this drag: one gesture, with or without changes.
            EXPECT_TRUE (HostNotifications::isOneGesture (f->host.eventsOf (parameter))) << f->host.eventsOf (parameter);
        }
    }
}
