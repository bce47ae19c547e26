/*
 * Lays out and runs a modulation source's destinations call-out. Two constant tables give each
 * target's caption, column, row, group and percent flag, and each group's header, and static
 * helpers turn them into fixed rectangles. The constructor builds a header for each used group,
 * and a caption and knob for each target whose depth slot is non-null. forEachChild visits these
 * in one order for both layout and stacking. The panel's tick calls poll, which copies moved
 * depths into knobs and re-tints the button, while knob edits go straight to the parameters inside
 * edit gestures.
 */
#include "editor/envelopes/DestinationsCallOut.h"

#include "editor/ControlLook.h"
#include "editor/EditorColours.h"
#include "editor/TypedText.h"

namespace
{
using G = DestinationsCallOut;

struct TargetCell
{
    const char* caption;
    int x;
    // A row adds rowHeight to every y in the grid.
    int row; // 0: the oscillators, 1: everything else
    // Index into groupGrid and headers.
    int group;
    // Chooses the " %" suffix; only the Transpose targets go without it.
    bool percent;
};

// The 32 targets in destination order. Columns are 56 wide with no gap inside a group and 16
// between groups; a missing group keeps its place.
constexpr TargetCell targetGrid[numDestinations] = {
    { "Transpose", 8, 0, G::oscillator1, false },   { "Phase", 64, 0, G::oscillator1, true },
    { "Shape", 120, 0, G::oscillator1, true },      { "Modulation", 176, 0, G::oscillator1, true },
    { "Pan", 232, 0, G::oscillator1, true },        { "Level", 288, 0, G::oscillator1, true },
    { "Transpose", 360, 0, G::oscillator2, false }, { "Phase", 416, 0, G::oscillator2, true },
    { "Shape", 472, 0, G::oscillator2, true },      { "Modulation", 528, 0, G::oscillator2, true },
    { "Pan", 584, 0, G::oscillator2, true },        { "Level", 640, 0, G::oscillator2, true },
    { "Transpose", 712, 0, G::oscillator3, false }, { "Phase", 768, 0, G::oscillator3, true },
    { "Pan", 824, 0, G::oscillator3, true },        { "Level", 880, 0, G::oscillator3, true },
    { "Cutoff", 952, 0, G::oscillator4, true },     { "Pan", 1008, 0, G::oscillator4, true },
    { "Level", 1064, 0, G::oscillator4, true },
    { "Gain", 8, 1, G::drive, true },
    { "Cutoff", 80, 1, G::filter, true },           { "Resonance", 136, 1, G::filter, true },
    { "Gain", 192, 1, G::filter, true },            { "Mix", 248, 1, G::filter, true },
    { "Level", 320, 1, G::envelope1, true },
    { "Level", 392, 1, G::envelope2, true },
    { "Pulsewidth", 464, 1, G::lfo1, true },        { "Frequency", 520, 1, G::lfo1, true },
    { "Level", 576, 1, G::lfo1, true },
    { "Pulsewidth", 648, 1, G::lfo2, true },        { "Frequency", 704, 1, G::lfo2, true },
    { "Level", 760, 1, G::lfo2, true },
};

struct GroupCell
{
    const char* text;
    // Header left edge, grid row and width in pixels.
    int x, row, width;
};

// A header spans its group's columns; the one-column envelope headers are 72 wide, 8 to the left.
constexpr GroupCell groupGrid[G::numGroups] = {
    { "Oscillator 1", 8, 0, 336 }, { "Oscillator 2", 360, 0, 336 }, { "Oscillator 3", 712, 0, 224 },
    { "Oscillator 4", 952, 0, 168 }, { "Drive", 8, 1, 56 }, { "Filter", 80, 1, 224 },
    { "Envelope 1", 312, 1, 72 }, { "Envelope 2", 384, 1, 72 }, { "LFO 1", 464, 1, 168 },
    { "LFO 2", 648, 1, 168 },
};

// Row 1 lies 112 pixels below row 0; for example, a row-0 knob spans y 80..136 and a row-1 knob
// spans y 192..248, inside the 256 content height.
constexpr int rowHeight = 112;
constexpr int headerY = 40, captionY = 64, sliderY = 80;

// Guards every per-target lookup, so out-of-range indices give empty results instead of reading
// past the tables.
bool validTarget (int target) noexcept { return target >= 0 && target < numDestinations; }
bool validGroup (int group) noexcept { return group >= 0 && group < G::numGroups; }
} // namespace

//==============================================================================
std::array<float, DestinationsCallOut::numGroups> DestinationsCallOut::defaultHeaderFontHeights() noexcept
{
    // Every header defaults to 14; a source may override single groups, as envelope 1 does.
    std::array<float, numGroups> heights {};
    heights.fill (14.0f);
    return heights;
}

std::array<juce::String, DestinationsCallOut::numGroups> DestinationsCallOut::defaultHeaderTexts()
{
    std::array<juce::String, numGroups> texts;

    // Copies each group's text from groupGrid, in the order of the Group enum.
    for (int g = 0; g < numGroups; ++g)
        texts[(size_t) g] = groupGrid[g].text;

    return texts;
}

juce::Rectangle<int> DestinationsCallOut::titleBounds() noexcept { return { 0, 8, contentWidth, 24 }; }

juce::Rectangle<int> DestinationsCallOut::headerBounds (int group) noexcept
{
    // An invalid group gets an empty rectangle.
    if (! validGroup (group))
        return {};

    const auto& cell = groupGrid[group];
    // For example, filter: { 80, 40 + 112, 224, 16 } gives { 80, 152, 224, 16 }.
    return { cell.x, headerY + cell.row * rowHeight, cell.width, 16 };
}

juce::Rectangle<int> DestinationsCallOut::captionBounds (int target) noexcept
{
    if (! validTarget (target))
        return {};

    const auto& cell = targetGrid[target];
    // For example, target 20, the filter's Cutoff, gives { 80, 176, 56, 16 }.
    return { cell.x, captionY + cell.row * rowHeight, 56, 16 };
}

juce::Rectangle<int> DestinationsCallOut::depthSliderBounds (int target) noexcept
{
    if (! validTarget (target))
        return {};

    const auto& cell = targetGrid[target];
    // Knobs are square and sit 16 below their captions; target 20 gives { 80, 192, 56, 56 }.
    return { cell.x, sliderY + cell.row * rowHeight, 56, 56 };
}

// Returns -1 for an out-of-range target.
int DestinationsCallOut::groupOf (int target) noexcept { return validTarget (target) ? targetGrid[target].group : -1; }

juce::String DestinationsCallOut::captionText (int target) { return validTarget (target) ? targetGrid[target].caption : ""; }

juce::String DestinationsCallOut::suffixOf (int target)
{
    // An out-of-range target gets no suffix.
    return validTarget (target) && targetGrid[target].percent ? " %" : "";
}

bool DestinationsCallOut::depthIsSet (float depth) noexcept
{
    // Not symmetric: the float nearest -0.01 lies just above the double -0.01 and counts as
    // unset, while the float nearest +0.01 counts as set.
    return static_cast<double> (depth) < -0.01 || depth > 0.0f;
}

bool DestinationsCallOut::anyDepthSet (const DepthSlots& depths) noexcept
{
    // Null slots, the source's own targets, are skipped; the first set depth ends the scan.
    for (auto* depth : depths)
        if (depth != nullptr && depthIsSet (depth->get()))
            return true;

    return false;
}

//==============================================================================
DestinationsCallOut::DestinationsCallOut (Source sourceToUse)
    : source (std::move (sourceToUse))
{
    // shownBright starts empty, so this first call always applies the dim images.
    setButtonImages (false);
    destinationsButton.setClickingTogglesState (source.clickingTogglesButton);
    destinationsButton.setTooltip (source.tooltip);
    destinationsButton.addListener (this);

    setCentredText (destinationsTitleLabel, "Destinations", 18.0f);

    for (int k = 0; k < numDestinations; ++k)
    {
        auto* parameter = source.depths[(size_t) k];

        if (parameter == nullptr)
            continue;

        // k is in range here, so g is a valid group and never -1.
        const auto g = (size_t) groupOf (k);

        // A header is made only for the first target with a slot in its group, so a group with
        // none keeps a null header.
        if (headers[g] == nullptr)
        {
            headers[g] = std::make_unique<juce::Label>();
            setCentredText (*headers[g], source.headerTexts[g], source.headerFontHeights[g]);
        }

        captions[(size_t) k] = std::make_unique<juce::Label>();
        setCentredText (*captions[(size_t) k], captionText (k), 10.5f);

        auto& slider = *(depthSliders[(size_t) k] = std::make_unique<juce::Slider>());
        slider.setLookAndFeel (&depthSliderLookAndFeel);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        // The panels' 0.01 steps, whatever the parameter's own interval.
        slider.setRange (parameter->range.start, parameter->range.end, 0.01);
        // Without notification, so building the knob writes nothing back to the parameter.
        slider.setValue (parameter->get(), juce::dontSendNotification);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 64, 16);
        // A double-click, or a click with alt held, resets the depth to 0.
        slider.setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
        slider.setTextValueSuffix (suffixOf (k));
        slider.valueFromTextFunction = [] (const juce::String& text) { return parseTypedNumber (text); };
        setKnobColours (slider, true);
        // The call-out hears this knob's value changes and drag starts and ends.
        slider.addListener (this);
    }
}

DestinationsCallOut::~DestinationsCallOut()
{
    // A box still open when the panel goes (the host closing the editor) is closed by callOut.
    destinationsButton.removeListener (this);
}

//==============================================================================
juce::Label* DestinationsCallOut::header (int group) const noexcept
{
    // Returns null for an invalid group, and also for a valid one whose group has no targets.
    return validGroup (group) ? headers[(size_t) group].get() : nullptr;
}

juce::Label* DestinationsCallOut::caption (int target) const noexcept
{
    return validTarget (target) ? captions[(size_t) target].get() : nullptr;
}

juce::Slider* DestinationsCallOut::depthSlider (int target) const noexcept
{
    return validTarget (target) ? depthSliders[(size_t) target].get() : nullptr;
}

juce::AudioParameterFloat* DestinationsCallOut::depthParameter (int target) const noexcept
{
    // Returns null at the source's own targets as well as out of range.
    return validTarget (target) ? source.depths[(size_t) target] : nullptr;
}

// Title, then group by group the header and each target's caption and knob: the order in
// which they are laid out and stacked.
template <typename Visit>
void DestinationsCallOut::forEachChild (Visit&& visit)
{
    visit (static_cast<juce::Component&> (destinationsTitleLabel), titleBounds());
    // A header is visited once, when its group first appears; this holds because each group's
    // targets are contiguous in targetGrid.
    int lastGroup = -1;

    for (int k = 0; k < numDestinations; ++k)
    {
        // Knobs exist only for targets with a slot, so absent targets are skipped and the header
        // lookup below is never null.
        if (depthSliders[(size_t) k] == nullptr)
            continue;

        if (groupOf (k) != lastGroup)
        {
            lastGroup = groupOf (k);
            // The constructor made this header with its group's first knob, so the dereference is
            // valid.
            visit (static_cast<juce::Component&> (*headers[(size_t) lastGroup]), headerBounds (lastGroup));
        }

        visit (static_cast<juce::Component&> (*captions[(size_t) k]), captionBounds (k));
        visit (static_cast<juce::Component&> (*depthSliders[(size_t) k]), depthSliderBounds (k));
    }
}

//==============================================================================
void DestinationsCallOut::poll()
{
    // Refreshes the knobs first, then re-tints the button; the tint reads the parameters directly,
    // not the knobs.
    refreshDepths();
    updateButtonImages();
}

// Only targets with a knob are visited, and those always have a non-null slot to dereference.
void DestinationsCallOut::refreshDepths()
{
    // Without notification, so a host change is shown and never written back; only what moved,
    // so that an edit on its way to its parameter is never put back.
    for (int k = 0; k < numDestinations; ++k)
        if (auto* slider = depthSliders[(size_t) k].get())
            if (auto& depth = *source.depths[(size_t) k]; shownDepths[(size_t) k].changed (depth.get()))
                slider->setValue (depth.get(), juce::dontSendNotification);
}

void DestinationsCallOut::updateButtonImages()
{
    // Bright when at least one depth passes depthIsSet, so a single set depth is enough.
    setButtonImages (anyDepthSet (source.depths));
}

void DestinationsCallOut::setButtonImages (bool bright)
{
    // New images would repaint the button on every tick although it shows the same.
    if (shownBright == bright)
        return;

    // Recorded so the next call with the same brightness returns early.
    shownBright = bright;
    const auto dimImage = tintedImage (source.icon, source.iconSize, EditorColours::imageOff);
    // Both tints are made from the same embedded icon each time the brightness changes.
    const auto brightImage = tintedImage (source.icon, source.iconSize, EditorColours::imageOn);

    // The button keeps copies. Without a down image the over image shows while pressed.
    destinationsButton.setImages (bright ? brightImage.get() : dimImage.get(), brightImage.get());
}

//==============================================================================
std::unique_ptr<juce::Viewport> DestinationsCallOut::prepareViewport()
{
    // Each call wraps the content in a new viewport sized to the full 1128 x 256 grid.
    auto newViewport = callOut.wrap (destinationsContent, { 0, 0, contentWidth, contentHeight });

    // Children get their bounds before the content is sized and filled.
    forEachChild ([] (juce::Component& child, juce::Rectangle<int> bounds) { child.setBounds (bounds); });
    destinationsContent.setBounds (0, 0, contentWidth, contentHeight);
    // Children already added at an earlier opening keep their place.
    forEachChild ([this] (juce::Component& child, juce::Rectangle<int>) { destinationsContent.addAndMakeVisible (child); });

    return newViewport;
}

void DestinationsCallOut::show()
{
    // dismissIfOpen reports an open box; in that case the click only closes it and nothing new is
    // launched.
    if (! callOut.dismissIfOpen())
        callOut.launch (prepareViewport(), destinationsButton.getScreenBounds());
}

//==============================================================================
void DestinationsCallOut::buttonClicked (juce::Button* clicked)
{
    // The call-out listens only to its own button, but this check still ignores any other.
    if (clicked == &destinationsButton)
        show();
}

int DestinationsCallOut::targetOf (const juce::Slider* slider) const noexcept
{
    // A linear scan over the 32 knobs; a null slider matches none, even where a knob is absent.
    for (int k = 0; k < numDestinations; ++k)
        if (slider != nullptr && depthSliders[(size_t) k].get() == slider)
            return k;

    return -1;
}

void DestinationsCallOut::sliderValueChanged (juce::Slider* slider)
{
    const auto k = targetOf (slider);

    // Changes from sliders that are not this call-out's knobs are ignored.
    if (k < 0)
        return;

    // The next poll shows what the parameter made of the edit, even should the host have put the
    // old value back before it looks.
    shownDepths[(size_t) k].forget();
    // A found knob always has a non-null slot.
    auto& depth = *source.depths[(size_t) k];
    // The double from the knob is narrowed to float, and the write is wrapped as part of the
    // gesture on this parameter.
    gestures.write (depth, [&depth, slider] { depth = static_cast<float> (slider->getValue()); });
}

// Mouse drags, double-click and alt-click resets, wheel moves and typed depths.
void DestinationsCallOut::sliderDragStarted (juce::Slider* slider)
{
    // Opens the change gesture that the value writes of this drag belong to.
    if (const auto k = targetOf (slider); k >= 0)
        gestures.begin (*source.depths[(size_t) k]);
}

void DestinationsCallOut::sliderDragEnded (juce::Slider* slider)
{
    // Closes the gesture that sliderDragStarted opened on the same parameter.
    if (const auto k = targetOf (slider); k >= 0)
        gestures.end (*source.depths[(size_t) k]);
}
