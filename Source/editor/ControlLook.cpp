/*
 * Helpers that style images, labels and knobs the same way wherever the editor builds them,
 * drawing on the editor's shared colours and font.
 */
#include "editor/ControlLook.h"

#include "editor/EditorColours.h"
#include "editor/EditorFonts.h"

std::unique_ptr<juce::DrawableImage> tintedImage (const char* png, int pngSize, juce::Colour overlay)
{
    // ImageCache keeps the decoded image, so buttons made from the same PNG share it; the overlay
    // colour applies to this drawable only.
    auto image = std::make_unique<juce::DrawableImage> (juce::ImageCache::getFromMemory (png, pngSize));
    image->setOverlayColour (overlay);
    return image;
}

void setCentredText (juce::Label& label, const juce::String& text, float fontHeight)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (editorFont (fontHeight));
    label.setJustificationType (juce::Justification::centred);
}

void setKnobColours (juce::Slider& slider, bool textBoxBelow)
{
    slider.setColour (juce::Slider::thumbColourId, EditorColours::knobThumb);
    slider.setColour (juce::Slider::rotarySliderFillColourId, EditorColours::knobFill);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, EditorColours::knobOutline);

    // Without a text box below, the text-box colours are left as they were.
    if (textBoxBelow)
    {
        slider.setColour (juce::Slider::textBoxTextColourId, EditorColours::knobTextBoxText);
        slider.setColour (juce::Slider::textBoxBackgroundColourId, EditorColours::knobTextBoxBackground);
        slider.setColour (juce::Slider::textBoxOutlineColourId, EditorColours::knobTextBoxOutline);
    }
}
