#pragma once

#include <optional>

/*
    The destinations call-out of a modulation source: a small icon button that opens, in a
    juce::CallOutBox beside it, a fixed 1128 x 256 grid with the title "Destinations", one
    header per target group and, for every target the source has, a caption and a bipolar depth
    knob (-100..100) bound to the source's depth parameter.

    One class serves all eight sources. What differs between them is data, given as a Source:

      - depths: the source's 32 depth slots in destination order, nullptr at its own targets
        (depthParameters (holder)); a target without a slot gets no caption and no knob, and a
        group without any target gets no header. Places are fixed: nothing moves into a gap;
      - icon and iconSize: the embedded PNG of the button (dim when no depth is set, bright
        when one is or under the mouse);
      - tooltip, and whether a click toggles the button's state (nothing here reads the state;
        the controller panels set it from their CC number);
      - headerFontHeights / headerTexts: per group, from the grid table unless overridden.

    The panel that owns it (as a member; the call-out owns its button, its content, the
    content's children and their look-and-feel):

        class VelocityComponent : public SectionPanel
        {
        public:
            VelocityComponent (LumetraAudioProcessor& p, VelocityParameters& params)
                : processor (p), parameters (params),
                  destinations (DestinationsCallOut::Source {
                      depthParameters (params),
                      BinaryData::downArrow_png, BinaryData::downArrow_pngSize,
                      "Specifies the destination for Velocity modulation.",
                      true })                                   // clicks toggle the button
            {
                setUpTitle (titleLabel, "Velocity");
                addAndMakeVisible (destinations.button());      // where it stacks among the children
                startPolling();
            }
            ~VelocityComponent() override { stopTimer(); }
            void resized() override { place ({ { titleLabel, ... }, { destinations.button(), { 19, 67, 18, 18 } } }); }
        protected:
            void pollSection() override { destinations.poll(); }  // depth refresh, then button images
        private:
            LumetraAudioProcessor& processor;
            VelocityParameters& parameters;
            juce::Label titleLabel;
            DestinationsCallOut destinations;
        };

    An LFO passes `false` for the toggle; envelope 1 sets headerFontHeights[oscillator1] and
    [oscillator2] to 13. Clicks on the button open the box by themselves (the call-out listens
    to its button and to its knobs); a depth edit writes its parameter at once inside a change
    gesture (a drag is one gesture), and poll(), called from the panel's 50 ms tick, copies every
    depth that moved since the last tick into its knob without notification and re-applies the
    button images by the "depth set" rule.

    prepareViewport() lays out and fills the content and wraps it in a viewport that does not
    own it, without launching anything: show() launches exactly that viewport, and tests use it
    to check the layout without a display. A box still open when the call-out is destroyed (the
    host closes the editor) is dismissed and emptied by the destructor.
*/

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "core/DepthParameters.h"
#include "editor/ContentCallOut.h"
#include "editor/EditGestures.h"
#include "editor/LookAndFeels.h"

class DestinationsCallOut : private juce::Button::Listener,
                            private juce::Slider::Listener
{
public:
    // The target groups, in destination order.
    enum Group { oscillator1, oscillator2, oscillator3, oscillator4, drive, filter, envelope1, envelope2, lfo1, lfo2, numGroups };

    static constexpr int contentWidth = 1128;
    static constexpr int contentHeight = 256;

    struct Source
    {
        DepthSlots depths {};
        const char* icon = nullptr;
        int iconSize = 0;
        juce::String tooltip;
        bool clickingTogglesButton = true;
        std::array<float, numGroups> headerFontHeights = defaultHeaderFontHeights();
        std::array<juce::String, numGroups> headerTexts = defaultHeaderTexts();
    };

    explicit DestinationsCallOut (Source);
    ~DestinationsCallOut() override;

    // The panel adds, places and may set the toggle state of this button.
    juce::DrawableButton& button() noexcept { return destinationsButton; }

    // One tick: every knob takes its depth without notification, then the button images.
    void poll();
    void refreshDepths();
    void updateButtonImages();

    // Opens the box beside the button (a click on the button does this). While a box is open
    // it only dismisses it.
    void show();

    // Lays out the content, adds its children and wraps it in a new viewport that shows it
    // without owning it. show() launches this viewport.
    std::unique_ptr<juce::Viewport> prepareViewport();

    // The box opened by the last show(), while it exists.
    juce::CallOutBox* openBox() const noexcept { return callOut.openBox(); }

    // The "depth set" rule: below -0.01 (taken as double) or above 0.
    static bool depthIsSet (float depth) noexcept;
    static bool anyDepthSet (const DepthSlots&) noexcept;

    // The grid, the same for every source.
    static juce::Rectangle<int> titleBounds() noexcept;
    static juce::Rectangle<int> headerBounds (int group) noexcept;
    static juce::Rectangle<int> captionBounds (int target) noexcept;
    static juce::Rectangle<int> depthSliderBounds (int target) noexcept;
    static int groupOf (int target) noexcept;
    static juce::String captionText (int target);
    static juce::String suffixOf (int target);
    static std::array<float, numGroups> defaultHeaderFontHeights() noexcept;
    static std::array<juce::String, numGroups> defaultHeaderTexts();

    // The content and its children (nullptr for what the source lacks).
    juce::Component& content() noexcept { return destinationsContent; }
    juce::Label& title() noexcept { return destinationsTitleLabel; }
    juce::Label* header (int group) const noexcept;
    juce::Label* caption (int target) const noexcept;
    juce::Slider* depthSlider (int target) const noexcept;
    juce::AudioParameterFloat* depthParameter (int target) const noexcept;

private:
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    // The target whose knob the slider is, or -1.
    int targetOf (const juce::Slider*) const noexcept;

    void setButtonImages (bool bright);
    std::optional<bool> shownBright;
    template <typename Visit>
    void forEachChild (Visit&&);

    const Source source;

    // Declared before the knobs that use them, so they outlive them: a knob destroyed mid-drag
    // still ends its gesture.
    AnotherCustomSliderUI depthSliderLookAndFeel;
    EditGestures gestures;
    std::array<PolledValue, numDestinations> shownDepths;

    juce::DrawableButton destinationsButton { "", juce::DrawableButton::ImageFitted };
    juce::Component destinationsContent;
    juce::Label destinationsTitleLabel;
    std::array<std::unique_ptr<juce::Label>, numGroups> headers;
    std::array<std::unique_ptr<juce::Label>, numDestinations> captions;
    std::array<std::unique_ptr<juce::Slider>, numDestinations> depthSliders;

    // Last, so that it lets go of the content and closes an open box first.
    ContentCallOut callOut;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DestinationsCallOut)
};
