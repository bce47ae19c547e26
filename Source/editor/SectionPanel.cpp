/*
 * Implements the machinery shared by every section panel. Helpers set up labels, toggles, sliders
 * and combo boxes with the panels' colours and look-and-feel, and a table of bindings ties each
 * widget to one audio parameter. Edits flow from the widget to its listener callback, then through
 * findBinding to write, which assigns the parameter through the gesture helper. The other
 * direction runs in poll, which copies changed parameter values into their widgets without
 * notification, so nothing is written back. Value labels show a caption, or the formatted value
 * while hovered, and turn typed text into a knob value.
 */
#include "editor/SectionPanel.h"

#include "editor/ControlLook.h"
#include "editor/EditorFonts.h"
#include "editor/TypedText.h"

#include "BinaryData.h"

//==============================================================================
ValueText::Formatter ValueText::twoDecimals (const juce::String& unit)
{
    // The unit is copied into the formatter, so 1234.5 with " Hz" gives "1234.50 Hz".
    return [unit] (double value) { return juce::String (value, 2) + unit; };
}

ValueText::Formatter ValueText::zeroRule (const juce::String& unit)
{
    // For example, -0.003 is clamped to 0 and reads "0.00", while 0.5 reads "0.50" followed by the
    // unit.
    return [unit] (double value)
    {
        // A value a hair below zero would otherwise read -0.00.
        if (value >= -0.0049 && value <= 0.0049)
            value = 0.0;

        auto text = juce::String (value, 2);

        // Just below -0.0049 a value still rounds to zero (parameters without steps reach it).
        if (text == "-0.00")
            text = "0.00";

        return text + unit;
    };
}

//==============================================================================
ButtonImages ButtonImages::of (const char* image, int imageSize, juce::Colour onOverlay, juce::Colour offOverlay)
{
    // Both states use the same image, told apart only by tint. The off state comes first in the
    // returned struct, even though onOverlay is the earlier parameter.
    return { image, imageSize, offOverlay, image, imageSize, onOverlay };
}

ButtonImages ButtonImages::power()
{
    // Uses the default overlays that of declares.
    return of (BinaryData::power_png, BinaryData::power_pngSize);
}

//==============================================================================
SliderOptions SliderOptions::withSkewMidPoint (double midPoint) const
{
    // Each builder returns an altered copy and leaves the original alone, so options chain, as in
    // SliderOptions().withSkewMidPoint (0.0).withSuffix (" dB").
    auto copy = *this;
    copy.skewMidPoint = midPoint;
    return copy;
}

SliderOptions SliderOptions::withSuffix (const juce::String& newSuffix) const
{
    auto copy = *this;
    copy.suffix = newSuffix;
    return copy;
}

SliderOptions SliderOptions::withTextBoxWidth (int width) const
{
    auto copy = *this;
    copy.textBoxWidth = width;
    return copy;
}

SliderOptions SliderOptions::withTextBoxBelow() const
{
    auto copy = *this;
    copy.textBoxBelow = true;
    return copy;
}

SliderOptions SliderOptions::jumpingToClicks() const
{
    auto copy = *this;
    copy.snapsToMouse = true;
    return copy;
}

SliderOptions SliderOptions::addedTo (juce::Component* newParent) const
{
    auto copy = *this;
    // A null parent turns adding off, and addTo then attaches the widget nowhere. A non-null
    // parent takes the widget in place of the panel.
    copy.added = newParent != nullptr;
    copy.parent = newParent;
    return copy;
}

//==============================================================================
SectionPanelBase::SectionPanelBase (std::initializer_list<Edge> separatorsToDraw)
    : paintedSeparators (separatorsToDraw)
{
}

SectionPanelBase::~SectionPanelBase() = default;

CustomSliderUI& SectionPanelBase::sliderLookAndFeel()
{
    // Created on first use and owned by the panel, so all sliders of one panel share a single
    // instance.
    if (sliderUI == nullptr)
        sliderUI = std::make_unique<CustomSliderUI>();

    return *sliderUI;
}

CustomComboBoxUI& SectionPanelBase::comboBoxLookAndFeel()
{
    // Same lazy creation for combo boxes, shared by all boxes of the panel.
    if (comboBoxUI == nullptr)
        comboBoxUI = std::make_unique<CustomComboBoxUI>();

    return *comboBoxUI;
}

//==============================================================================
void SectionPanelBase::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (EditorColours::separator);

    // Each listed edge gets a 1-pixel line over the middle half of that edge. On a 576 × 112 panel
    // a bottom line runs from x = 144 to 432; on a 352 × 112 panel a right line runs from y = 28
    // to 84. A corner size of 0 makes these plain rectangles.
    for (auto edge : paintedSeparators)
    {
        switch (edge)
        {
            case Edge::bottom: g.fillRoundedRectangle (w * 0.25f, h - 1.0f, w * 0.5f, 1.0f, 0.0f); break;
            case Edge::right:  g.fillRoundedRectangle (w - 1.0f, h * 0.25f, 1.0f, h * 0.5f, 0.0f); break;
            case Edge::left:   g.fillRoundedRectangle (0.0f, h * 0.25f, 1.0f, h * 0.5f, 0.0f); break;
        }
    }

    applyDefaultLookAndFeelSettings();
}

void SectionPanelBase::place (std::initializer_list<Placement> placements)
{
    // Bounds are applied in the listed order. The list sets geometry only; stacking follows the
    // order in which widgets were added.
    for (const auto& placement : placements)
        placement.component.setBounds (placement.bounds);
}

//==============================================================================
void SectionPanelBase::setUpTitle (juce::Label& label, const juce::String& text, std::optional<juce::Colour> colour)
{
    // Without a colour the label keeps the text colour it already has. Titles are captions with an
    // 18-point font height.
    if (colour.has_value())
        label.setColour (juce::Label::textColourId, *colour);

    setUpCaption (label, text, 18.0f);
}

void SectionPanelBase::setUpCaption (juce::Label& label, const juce::String& text, float fontHeight)
{
    setCentredText (label, text, fontHeight);
    addAndMakeVisible (label);
}

namespace
{
// The button copies the images; no toggle state is set, so it shows the off image until the
// first poll.
void setToggleImages (juce::DrawableButton& button, const ButtonImages& images)
{
    const auto off = tintedImage (images.offImage, images.offImageSize, images.offOverlay);
    const auto on = tintedImage (images.onImage, images.onImageSize, images.onOverlay);
    // The fifth slot of setImages is the normal image shown while the button is toggled on. Only
    // the off image and this on image are given.
    button.setImages (off.get(), nullptr, nullptr, nullptr, on.get());
    // Clicking flips the state before buttonClicked runs, and write relies on this by reading the
    // new state.
    button.setClickingTogglesState (true);
}
} // namespace

// The two overloads differ only in the binding kind they record. A bool parameter follows the
// toggle state directly, while a choice parameter maps off to index 0 and on to index 1.
void SectionPanelBase::setUpToggle (juce::DrawableButton& button, juce::AudioParameterBool& parameter,
                                    const ButtonImages& images, const juce::String& tooltip)
{
    addToggle (button, images, tooltip);
    bind (button, parameter);
}

void SectionPanelBase::setUpToggle (juce::DrawableButton& button, juce::AudioParameterChoice& parameter,
                                    const ButtonImages& images, const juce::String& tooltip)
{
    addToggle (button, images, tooltip);
    bind (button, parameter);
}

void SectionPanelBase::addToggle (juce::DrawableButton& button, const ButtonImages& images, const juce::String& tooltip)
{
    setToggleImages (button, images);
    button.setTooltip (tooltip);
    // The panel listens to its own toggles, and buttonClicked routes each click through the
    // binding recorded afterwards.
    button.addListener (this);
    addAndMakeVisible (button);
}

void SectionPanelBase::setUpIconButton (juce::DrawableButton& button, const char* image, int imageSize,
                                        juce::Colour normalOverlay, juce::Colour overOverlay,
                                        bool clickingTogglesState, const juce::String& tooltip)
{
    // Icon buttons are never bound, so their clicks reach unboundButtonClicked. The one image is
    // tinted twice, once for rest and once for hover.
    const auto normal = tintedImage (image, imageSize, normalOverlay);
    const auto over = tintedImage (image, imageSize, overOverlay);
    button.setImages (normal.get(), over.get());
    button.setClickingTogglesState (clickingTogglesState);
    button.setTooltip (tooltip);
    button.addListener (this);
    addAndMakeVisible (button);
}

//==============================================================================
void SectionPanelBase::addTo (juce::Component& widget, const SliderOptions& options)
{
    // Nothing is added when options.added is false. Otherwise the widget goes to options.parent
    // when one is set, else to this panel.
    if (options.added)
        (options.parent != nullptr ? *options.parent : static_cast<juce::Component&> (*this)).addAndMakeVisible (widget);
}

namespace
{
void setNumberSliderColours (juce::Slider& slider)
{
    slider.setColour (juce::Slider::trackColourId, EditorColours::numberSliderTrack);
    slider.setColour (juce::Slider::textBoxTextColourId, EditorColours::numberSliderText);
    slider.setColour (juce::Slider::textBoxBackgroundColourId, EditorColours::numberSliderBackground);
    slider.setColour (juce::Slider::textBoxOutlineColourId, EditorColours::numberSliderOutline);
}

// The envelopes' vertical sliders: an invisible thumb on a dim track, filled in grey.
void setVerticalSliderColours (juce::Slider& slider)
{
    slider.setColour (juce::Slider::thumbColourId, EditorColours::knobThumb);
    slider.setColour (juce::Slider::backgroundColourId, EditorColours::knobOutline);
    slider.setColour (juce::Slider::trackColourId, EditorColours::knobFill);
}

// Each style is one kind of slider: bars are number sliders, rotaries knobs.
void setColours (juce::Slider& slider, juce::Slider::SliderStyle style, bool textBoxBelow)
{
    // Any style other than the two linear ones takes knob colours, and textBoxBelow is passed on
    // for the text box.
    if (style == juce::Slider::LinearBarVertical)
        setNumberSliderColours (slider);
    else if (style == juce::Slider::LinearVertical)
        setVerticalSliderColours (slider);
    else
        setKnobColours (slider, textBoxBelow);
}
} // namespace

// What every slider kind shares, in this order: look-and-feel, style, range, value, double-click
// value, the kind's colours, options, then listener and parent.
void SectionPanelBase::setUpSlider (juce::Slider& slider, juce::Slider::SliderStyle style, double minimum, double maximum,
                                    double interval, double value, double returnValue, const SliderOptions& options)
{
    slider.setLookAndFeel (&sliderLookAndFeel());
    slider.setSliderStyle (style);
    // The range comes before the value, so setValue is not clamped to the slider's earlier range.
    slider.setRange (minimum, maximum, interval);
    // Set without notification and before the listener is added, so setup never writes the
    // parameter.
    slider.setValue (value, juce::dontSendNotification);
    // A double-click, or a click with alt held, puts the slider back at returnValue.
    slider.setDoubleClickReturnValue (true, returnValue, juce::ModifierKeys::altModifier);
    setColours (slider, style, options.textBoxBelow);

    // setSkewFactorFromMidPoint works from the current range, so it must follow setRange. The gain
    // knob's midpoint of 0.0 puts 0 dB at half travel.
    if (options.skewMidPoint.has_value())
        slider.setSkewFactorFromMidPoint (*options.skewMidPoint);

    if (options.suffix.has_value())
        slider.setTextValueSuffix (*options.suffix);

    // Bars always get a 16-pixel-high text box, options.textBoxWidth wide; other styles get one
    // only with textBoxBelow. This overrides any text-box style the slider was constructed with.
    const auto hasTextBox = style == juce::Slider::LinearBarVertical || options.textBoxBelow;
    slider.setTextBoxStyle (hasTextBox ? juce::Slider::TextBoxBelow : juce::Slider::NoTextBox, false,
                            options.textBoxWidth, 16);

    // Snapping to the click applies only to bar sliders; for other styles the option is ignored.
    if (style == juce::Slider::LinearBarVertical)
        slider.setSliderSnapsToMousePosition (options.snapsToMouse);

    // The panel listens from now on, but sliderValueChanged ignores a slider until bind has
    // recorded it.
    slider.addListener (this);
    addTo (slider, options);
}

// Float parameters get the panels' 0.01 steps, whatever the parameter's own interval.
void SectionPanelBase::setUpSlider (juce::Slider& slider, juce::Slider::SliderStyle style,
                                    juce::AudioParameterFloat& parameter, double returnValue, const SliderOptions& options)
{
    // The slider starts at the parameter's current value. A range of 0 to 1 gives 101 positions:
    // 0.00, 0.01 and so on up to 1.00.
    setUpSlider (slider, style, parameter.range.start, parameter.range.end, 0.01, parameter.get(), returnValue, options);
    bind (slider, parameter);
}

void SectionPanelBase::setUpNumberSlider (juce::Slider& slider, juce::AudioParameterFloat& parameter,
                                          double returnValue, const SliderOptions& options)
{
    setUpSlider (slider, juce::Slider::LinearBarVertical, parameter, returnValue, options);
}

void SectionPanelBase::setUpNumberSlider (juce::Slider& slider, juce::AudioParameterInt& parameter,
                                          double returnValue, const SliderOptions& options)
{
    // Integer parameters step by 1 over their full range, so slider values stay whole and the cast
    // in write drops no fraction.
    setUpSlider (slider, juce::Slider::LinearBarVertical, parameter.getRange().getStart(),
                 parameter.getRange().getEnd(), 1.0, parameter.get(), returnValue, options);
    bind (slider, parameter);
}

void SectionPanelBase::setUpKnob (juce::Slider& slider, juce::AudioParameterFloat& parameter, double returnValue,
                                  const SliderOptions& options)
{
    setUpSlider (slider, juce::Slider::RotaryHorizontalVerticalDrag, parameter, returnValue, options);
}

void SectionPanelBase::setUpVerticalSlider (juce::Slider& slider, juce::AudioParameterFloat& parameter,
                                            double returnValue, const SliderOptions& options)
{
    setUpSlider (slider, juce::Slider::LinearVertical, parameter, returnValue, options);
}

void SectionPanelBase::setUpComboBox (juce::ComboBox& box, juce::AudioParameterChoice& parameter, juce::Component* parent)
{
    box.setLookAndFeel (&comboBoxLookAndFeel());
    // Item IDs from 1, so that item index = choice index.
    box.addItemList (parameter.getAllValueStrings(), 1);
    // The selection is set without notification, so comboBoxChanged does not fire during setup.
    box.setSelectedItemIndex (parameter.getIndex(), juce::dontSendNotification);
    box.setJustificationType (juce::Justification::centred);
    box.setColour (juce::ComboBox::backgroundColourId, EditorColours::comboBackground);
    box.setColour (juce::ComboBox::textColourId, EditorColours::comboText);
    box.setColour (juce::ComboBox::arrowColourId, EditorColours::comboArrow);
    box.addListener (this);
    bind (box, parameter);

    // A box is added and made visible here only through a non-null parent. With none, it is bound
    // but left unattached by this call.
    if (parent != nullptr)
        parent->addAndMakeVisible (box);
}

//==============================================================================
void SectionPanelBase::bind (juce::Slider& slider, juce::AudioParameterFloat& parameter)
{
    // Each bind appends an entry. findBinding returns the first entry for a widget, so a widget
    // bound twice writes through its first entry only, while poll refreshes both.
    controlBindings.push_back ({ Binding::Kind::floatSlider, &slider, &parameter });
}

void SectionPanelBase::bind (juce::Slider& slider, juce::AudioParameterInt& parameter)
{
    controlBindings.push_back ({ Binding::Kind::intSlider, &slider, &parameter });
}

void SectionPanelBase::bind (juce::Button& button, juce::AudioParameterBool& parameter)
{
    controlBindings.push_back ({ Binding::Kind::boolToggle, &button, &parameter });
}

void SectionPanelBase::bind (juce::Button& button, juce::AudioParameterChoice& parameter)
{
    controlBindings.push_back ({ Binding::Kind::choiceToggle, &button, &parameter });
}

void SectionPanelBase::bind (juce::ComboBox& box, juce::AudioParameterChoice& parameter)
{
    controlBindings.push_back ({ Binding::Kind::comboBox, &box, &parameter });
}

SectionPanelBase::Binding* SectionPanelBase::findBinding (const juce::Component* widget)
{
    // A linear scan. It returns null for widgets never bound, such as icon buttons.
    for (auto& binding : controlBindings)
        if (binding.widget == widget)
            return &binding;

    return nullptr;
}

//==============================================================================
void SectionPanelBase::refresh (Binding& binding, bool evenIfUnchanged)
{
    // shown.changed is called on every refresh, forced or not, with the parameter's normalised
    // value. A forced refresh updates the widget whatever that call returns.
    if (! binding.shown.changed (binding.parameter->getValue()) && ! evenIfUnchanged)
        return;

    // Without notification, so nothing is written back.
    switch (binding.kind)
    {
        case Binding::Kind::boolToggle:
            static_cast<juce::Button*> (binding.widget)
                ->setToggleState (static_cast<juce::AudioParameterBool*> (binding.parameter)->get(), juce::dontSendNotification);
            break;

        case Binding::Kind::choiceToggle:
            static_cast<juce::Button*> (binding.widget)
                ->setToggleState (static_cast<juce::AudioParameterChoice*> (binding.parameter)->getIndex() != 0,
                                  juce::dontSendNotification);
            break;

        case Binding::Kind::comboBox:
            // Item index equals choice index, because the items were added with IDs starting at 1.
            static_cast<juce::ComboBox*> (binding.widget)
                ->setSelectedItemIndex (static_cast<juce::AudioParameterChoice*> (binding.parameter)->getIndex(),
                                        juce::dontSendNotification);
            break;

        case Binding::Kind::floatSlider:
            static_cast<juce::Slider*> (binding.widget)
                ->setValue (static_cast<juce::AudioParameterFloat*> (binding.parameter)->get(), juce::dontSendNotification);
            break;

        case Binding::Kind::intSlider:
            static_cast<juce::Slider*> (binding.widget)
                ->setValue (static_cast<juce::AudioParameterInt*> (binding.parameter)->get(), juce::dontSendNotification);
            break;
    }
}

void SectionPanelBase::poll()
{
    // Only what moved since the last look: an unchanged parameter would put back the old value
    // of a widget whose edit has not reached it yet (a menu pick notifies a message later).
    for (auto& binding : controlBindings)
        refresh (binding, false);

    // pollSection runs after every bound widget is refreshed and before the value labels are
    // updated.
    pollSection();

    for (const auto& valueLabel : valueLabelBindings)
    {
        auto& label = *valueLabel.label;

        // Typing is never overwritten.
        if (label.isBeingEdited())
            continue;

        // While the knob or the label is hovered, the label shows the parameter through its
        // formatter; otherwise it shows the caption. With the zero rule, a hovered transpose knob
        // at -0.001 reads 0.00.
        const auto text = (valueLabel.knob->hovered || label.hovered)
                              ? valueLabel.format ((double) valueLabel.parameter->get())
                              : valueLabel.caption;

        if (label.getText() != text)
            label.setText (text, juce::dontSendNotification);
    }
}

//==============================================================================
void SectionPanelBase::write (Binding& binding)
{
    // The next poll shows what the parameter made of the edit, even should the host have put the
    // old value back before it looks.
    binding.shown.forget();

    // gestures.write receives the parameter and the assignment to run. The binding kind picks the
    // casts, mirroring refresh.
    gestures.write (*binding.parameter, [&binding]
    {
        switch (binding.kind)
        {
            // A click has already toggled the button: write the state it took.
            case Binding::Kind::boolToggle:
                *static_cast<juce::AudioParameterBool*> (binding.parameter) =
                    static_cast<juce::Button*> (binding.widget)->getToggleState();
                break;

            // The button has two states, so it only ever writes index 0 or 1.
            case Binding::Kind::choiceToggle:
                *static_cast<juce::AudioParameterChoice*> (binding.parameter) =
                    static_cast<juce::Button*> (binding.widget)->getToggleState() ? 1 : 0;
                break;

            case Binding::Kind::comboBox:
                *static_cast<juce::AudioParameterChoice*> (binding.parameter) =
                    static_cast<juce::ComboBox*> (binding.widget)->getSelectedItemIndex();
                break;

            case Binding::Kind::floatSlider:
                *static_cast<juce::AudioParameterFloat*> (binding.parameter) =
                    (float) static_cast<juce::Slider*> (binding.widget)->getValue();
                break;

            case Binding::Kind::intSlider:
                *static_cast<juce::AudioParameterInt*> (binding.parameter) =
                    (int) static_cast<juce::Slider*> (binding.widget)->getValue(); // truncates
                break;
        }
    });
}

// Only bound sliders and combo boxes have the panel as listener.
void SectionPanelBase::sliderValueChanged (juce::Slider* slider)
{
    // Reached by user edits and by the synchronous setValue in applyTypedText. Setup and poll
    // change sliders without notification, so they never arrive here.
    if (auto* binding = findBinding (slider))
        write (*binding);
}

// JUCE reports a drag's start and end around mouse drags, double-click and alt-click resets,
// wheel moves and values typed into a slider's own text box.
void SectionPanelBase::sliderDragStarted (juce::Slider* slider)
{
    // Gestures are opened and closed only for bound sliders; any other slider is ignored.
    if (const auto* binding = findBinding (slider))
        gestures.begin (*binding->parameter);
}

void SectionPanelBase::sliderDragEnded (juce::Slider* slider)
{
    if (const auto* binding = findBinding (slider))
        gestures.end (*binding->parameter);
}

void SectionPanelBase::comboBoxChanged (juce::ComboBox* box)
{
    if (auto* binding = findBinding (box))
        write (*binding);
}

void SectionPanelBase::buttonClicked (juce::Button* button)
{
    // A null button is ignored.
    if (button == nullptr)
        return;

    // A bound toggle writes its parameter. Any other button, such as an icon button, goes to the
    // unboundButtonClicked hook.
    if (auto* binding = findBinding (button))
        write (*binding);
    else
        unboundButtonClicked (*button);
}

//==============================================================================
void SectionPanelBase::addValueLabel (ValueLabel valueLabel)
{
    // A value label without a formatter gets the two-decimal one with its default unit.
    if (! valueLabel.format)
        valueLabel.format = ValueText::twoDecimals();

    valueLabelBindings.push_back (std::move (valueLabel));
}

void SectionPanelBase::setValueLabelCaption (CustomLabel& label, const juce::String& caption)
{
    // Every entry for this label takes the new caption. It appears at the next poll unless the
    // label or its knob is hovered.
    for (auto& valueLabel : valueLabelBindings)
        if (valueLabel.label == &label)
            valueLabel.caption = caption;
}

void SectionPanelBase::applyTypedText (juce::Label& label)
{
    for (const auto& valueLabel : valueLabelBindings)
    {
        if (valueLabel.label != &label)
            continue;

        // The label's own text, not that of an editor that may still be open.
        const auto text = label.getText();
        // A label's own parser is used first; otherwise parseTypedNumber reads the text. An empty
        // result leaves the knob and parameter unchanged, and the next poll restores the caption
        // or value.
        const auto value = valueLabel.parse ? valueLabel.parse (text) : std::optional<double> (parseTypedNumber (text));

        if (! value.has_value())
            return;

        // A knob still showing a value from before the last poll would take a typed number equal
        // to that value as no change, and the edit would be lost: bring it up to date first.
        if (auto* binding = findBinding (valueLabel.knob))
            refresh (*binding, true);

        // The knob limits and snaps the number; its notification writes the parameter.
        valueLabel.knob->setValue (*value, juce::sendNotificationSync);

        // Only the first entry for the label is used.
        return;
    }
}

//==============================================================================
void ValueLabelPanel::labelTextChanged (juce::Label* label)
{
    // Called when a label's text changes, which includes a committed edit. Every value label is
    // registered with this listener in setUpValueLabel.
    if (label != nullptr)
        applyTypedText (*label);
}

void ValueLabelPanel::setUpValueLabel (CustomLabel& label, const juce::String& caption, Hoverable<juce::Slider>& knob,
                                       juce::AudioParameterFloat& parameter, ValueText::Formatter format,
                                       TypedTextParser parse)
{
    // A single click opens the editor; leaving it keeps the typed text.
    label.setEditable (true, false, false);
    // The panel receives the committed text and hands it to applyTypedText.
    label.addListener (this);
    setUpCaption (label, caption);

    // The entry keeps pointers to the label, knob and parameter. The format and parse functions
    // may be empty, and addValueLabel fills in a default formatter.
    addValueLabel ({ &label, &knob, &parameter, caption, std::move (format), std::move (parse) });
}
