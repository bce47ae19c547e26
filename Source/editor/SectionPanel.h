#pragma once

/*
    Section panel kit: what every panel of the editor shares, written once.

    A panel is its members, a table of set-up calls (which also binds each control to its
    parameter) and its layout. It derives from ValueLabelPanel (knobs whose caption shows the
    value while hovered, typed values; CustomLabel everywhere) or from SectionPanel (plain
    juce::Label, no label listener), and:

      - declares its widgets as members in its own order; the look-and-feels live in the kit's
        base, so they are built before and destroyed after every widget of the panel;
      - in its constructor calls the set-up functions in the order its children are to stack
        (each adds the widget, sets fonts, colours, look-and-feel, listener and binding), then
        startPolling() as the last step;
      - in resized() calls place ({ { widget, { x, y, w, h } }, ... });
      - in its destructor calls stopTimer() first.

    The kit then polls every bound control every 50 ms, setting it without notification only when
    its parameter moved since the last look (so a pick still on its way to the parameter is never
    put back), writes every user edit into the parameter through its assignment operator inside a
    change gesture (a drag is one gesture from press to release, any other edit one of its own),
    and paints the separators given to its constructor plus the default look-and-feel settings.

    DriveComponent is the smallest complete panel.

    Sliders bind to float or int parameters (ints written truncated), toggles to bools or to a
    two-choice parameter (on = index 1), combo boxes to choices (item index = choice index).
    Only the set-up functions bind; a destinations call-out owns, polls and writes its own depth
    knobs and their look-and-feel (the panel refreshes it from pollSection()).

    Departures from the common pattern go through hooks rather than copies:
      - pollSection(): runs every tick after the bound controls and before the value labels
        (control swaps, call-out depth refresh, button images);
      - unboundButtonClicked: clicks of the kit's icon buttons, which have no binding (page
        buttons, Init, the LFO's reset options);
      - setValueLabelCaption: a caption that changes (the LFO's "Glide");
      - a value label's own typed-text parser (note names), ValueText formatters for units and
        the zero rule, SliderOptions for skew, suffix, text-box width, snapping and a parent
        other than the panel (nullptr: not added anywhere, as for call-out contents).

    Tests drive a panel through timerCallback() (one poll) and its widgets' own setters with
    juce::sendNotificationSync; typed text reaches the knob synchronously.
*/

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/EditGestures.h"
#include "editor/EditorColours.h"
#include "editor/LookAndFeels.h"
#include "editor/Widgets.h"

// Value texts of hovered knobs: the parameter's value, widened to double, as text.
namespace ValueText
{
using Formatter = std::function<juce::String (double)>;

// Two decimals, no exponent, then the unit: 0.50, 2.50 Hz.
Formatter twoDecimals (const juce::String& unit = {});

// As twoDecimals, but anything within +-0.0049 of zero reads 0.00, so no "-0.00" shows.
Formatter zeroRule (const juce::String& unit = {});
} // namespace ValueText

// The two images of an image button, each one embedded PNG under a white (or section) overlay.
struct ButtonImages
{
    const char* offImage = nullptr;
    int offImageSize = 0;
    juce::Colour offOverlay;
    const char* onImage = nullptr;
    int onImageSize = 0;
    juce::Colour onOverlay;

    // One PNG, dim when off, the given overlay when on.
    static ButtonImages of (const char* image, int imageSize, juce::Colour onOverlay = EditorColours::imageOn,
                            juce::Colour offOverlay = EditorColours::imageOff);

    // The power toggle of every section that has one.
    static ButtonImages power();
};

// Settings of one slider beyond the kind's defaults.
class SliderOptions
{
public:
    SliderOptions withSkewMidPoint (double midPoint) const;
    SliderOptions withSuffix (const juce::String& suffix) const;
    SliderOptions withTextBoxWidth (int width) const;
    SliderOptions withTextBoxBelow() const;           // knobs: a text box under the knob
    SliderOptions jumpingToClicks() const;            // number sliders: keep JUCE's snapping to the mouse
    SliderOptions addedTo (juce::Component* parent) const; // nullptr: added nowhere

    std::optional<double> skewMidPoint;
    std::optional<juce::String> suffix;
    int textBoxWidth = 56;
    bool textBoxBelow = false;
    bool snapsToMouse = false;
    bool added = true;                 // false: added to no parent
    juce::Component* parent = nullptr; // nullptr: the panel
};

// The common part of both panel kinds; a panel derives from SectionPanel or ValueLabelPanel.
class SectionPanelBase : public juce::Component,
                         public juce::Slider::Listener,
                         public juce::ComboBox::Listener,
                         public juce::Button::Listener
{
public:
    enum class Edge { bottom, right, left };

    static constexpr int pollIntervalMs = 50;

    ~SectionPanelBase() override;

    // The separators, then the default look-and-feel settings. The panel fills no background.
    void paint (juce::Graphics&) override;

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void buttonClicked (juce::Button*) override;

    // One tick of the poll: bound controls, pollSection(), value labels.
    void poll();

protected:
    explicit SectionPanelBase (std::initializer_list<Edge> separatorsToDraw = {});

    // ---- Set-up, in the order the children are to stack ----------------------------------
    void setUpTitle (juce::Label&, const juce::String& text, std::optional<juce::Colour> colour = {});
    void setUpCaption (juce::Label&, const juce::String& text, float fontHeight = 10.5f);

    // Toggle buttons: off image normal, on image normal-on, clicking toggles the state.
    void setUpToggle (juce::DrawableButton&, juce::AudioParameterBool&, const ButtonImages&, const juce::String& tooltip);
    // A two-choice parameter as a toggle: off is index 0, on is index 1.
    void setUpToggle (juce::DrawableButton&, juce::AudioParameterChoice&, const ButtonImages&, const juce::String& tooltip);

    // An unbound image button: normal and mouse-over images of one PNG; its clicks reach
    // unboundButtonClicked.
    void setUpIconButton (juce::DrawableButton&, const char* image, int imageSize, juce::Colour normalOverlay,
                          juce::Colour overOverlay, bool clickingTogglesState, const juce::String& tooltip);

    // Number sliders: vertical bars whose text box is the whole control.
    void setUpNumberSlider (juce::Slider&, juce::AudioParameterFloat&, double returnValue, const SliderOptions& = {});
    void setUpNumberSlider (juce::Slider&, juce::AudioParameterInt&, double returnValue, const SliderOptions& = {});

    // Knobs (rotary, no text box) and the envelopes' vertical sliders.
    void setUpKnob (juce::Slider&, juce::AudioParameterFloat&, double returnValue, const SliderOptions& = {});
    void setUpVerticalSlider (juce::Slider&, juce::AudioParameterFloat&, double returnValue, const SliderOptions& = {});

    // A combo box listing the parameter's choice texts, item index = choice index.
    void setUpComboBox (juce::ComboBox&, juce::AudioParameterChoice&, juce::Component* parent);
    void setUpComboBox (juce::ComboBox& box, juce::AudioParameterChoice& parameter) { setUpComboBox (box, parameter, this); }

    // ---- Layout ------------------------------------------------------------------------
    struct Placement
    {
        juce::Component& component;
        juce::Rectangle<int> bounds;
    };

    static void place (std::initializer_list<Placement>);

    // ---- Hooks -------------------------------------------------------------------------
    virtual void pollSection() {}
    virtual void unboundButtonClicked (juce::Button&) {}

    // ---- Value labels (filled by ValueLabelPanel only) ---------------------------------------
    using TypedTextParser = std::function<std::optional<double> (const juce::String&)>;

    struct ValueLabel
    {
        CustomLabel* label;
        Hoverable<juce::Slider>* knob;
        juce::AudioParameterFloat* parameter;
        juce::String caption;
        ValueText::Formatter format;
        TypedTextParser parse;
    };

    void addValueLabel (ValueLabel);
    void setValueLabelCaption (CustomLabel&, const juce::String& caption);
    // The typed text of a value label, parsed and given to its knob; a label that is no value
    // label is ignored.
    void applyTypedText (juce::Label&);

private:
    struct Binding
    {
        enum class Kind { boolToggle, choiceToggle, comboBox, floatSlider, intSlider };

        Kind kind;
        juce::Component* widget;
        juce::RangedAudioParameter* parameter;
        PolledValue shown {};
    };

    void bind (juce::Slider&, juce::AudioParameterFloat&);
    void bind (juce::Slider&, juce::AudioParameterInt&);
    void bind (juce::Button&, juce::AudioParameterBool&);
    void bind (juce::Button&, juce::AudioParameterChoice&); // two-choice toggle
    void bind (juce::ComboBox&, juce::AudioParameterChoice&);

    void addToggle (juce::DrawableButton&, const ButtonImages&, const juce::String& tooltip);
    void setUpSlider (juce::Slider&, juce::Slider::SliderStyle, double minimum, double maximum, double interval,
                      double value, double returnValue, const SliderOptions&);
    void setUpSlider (juce::Slider&, juce::Slider::SliderStyle, juce::AudioParameterFloat&, double returnValue,
                      const SliderOptions&);
    void addTo (juce::Component& widget, const SliderOptions&);
    Binding* findBinding (const juce::Component*);
    // Shows the parameter's value when it moved since the last look, or always.
    static void refresh (Binding&, bool evenIfUnchanged);
    void write (Binding&);

    // The panel's one look-and-feel of each kind, made on first use.
    CustomSliderUI& sliderLookAndFeel();
    CustomComboBoxUI& comboBoxLookAndFeel();

    // Built before the panel's own members and destroyed after them: they outlive the widgets.
    std::unique_ptr<CustomSliderUI> sliderUI;
    std::unique_ptr<CustomComboBoxUI> comboBoxUI;
    // Likewise: a slider destroyed mid-drag (the editor closing) still ends its gesture here.
    EditGestures gestures;

    std::vector<Edge> paintedSeparators;
    std::vector<Binding> controlBindings;
    std::vector<ValueLabel> valueLabelBindings;

    JUCE_DECLARE_NON_COPYABLE (SectionPanelBase)
};

// The nine panels without value labels: plain juce::Label captions.
class SectionPanel : public SectionPanelBase, public juce::Timer
{
public:
    void timerCallback() override { poll(); }

protected:
    using SectionPanelBase::SectionPanelBase;

    void startPolling() { startTimer (pollIntervalMs); }
};

// The eleven panels whose knob captions show the value while hovered and take typed values.
class ValueLabelPanel : public SectionPanelBase, public juce::Label::Listener, public juce::Timer
{
public:
    void timerCallback() override { poll(); }
    void labelTextChanged (juce::Label* label) override;

protected:
    using SectionPanelBase::SectionPanelBase;

    void startPolling() { startTimer (pollIntervalMs); }

    // The caption of a knob: editable on a single click, showing the knob's value text while
    // the knob or the label is hovered. Typed text goes through the NaN-safe parser unless the
    // label has a parser of its own (which returns nothing for text that changes nothing).
    void setUpValueLabel (CustomLabel&, const juce::String& caption, Hoverable<juce::Slider>& knob,
                          juce::AudioParameterFloat&, ValueText::Formatter = ValueText::twoDecimals(),
                          TypedTextParser = {});
};
