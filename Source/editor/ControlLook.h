#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// What the section panels' controls and the call-outs' contents are made of alike.

// One embedded PNG under an overlay colour, for a button to copy.
std::unique_ptr<juce::DrawableImage> tintedImage (const char* png, int pngSize, juce::Colour overlay);

// Text in the editor's font, centred, without notification.
void setCentredText (juce::Label&, const juce::String& text, float fontHeight);

// A knob's thumb, value arc and track, and those of its text box when it has one.
void setKnobColours (juce::Slider&, bool textBoxBelow);
