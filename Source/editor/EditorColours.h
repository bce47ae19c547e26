#pragma once

#include <juce_graphics/juce_graphics.h>

// Every colour of the editor, as 32-bit ARGB. Several are deliberately alpha 1 of 255 rather
// than 0: they hide a face or background without counting as transparent to JUCE.
namespace EditorColours
{
// Editor-wide.
inline const juce::Colour text { 0xff9f9f9fu };            // default label text, menu items, right trace
inline const juce::Colour upperBand { 0xff272727u };       // the editor's upper band
inline const juce::Colour background { 0xff292929u };      // the editor's background
inline const juce::Colour leftTrace { 0xff00c3e3u };
inline const juce::Colour rightTrace { 0xff9f9f9fu };
inline const juce::Colour scopeBackground { 0xff242424u };

// Sections.
inline const juce::Colour oscillator1 { 0xffcf3883u };
inline const juce::Colour oscillator2 { 0xff8039c7u };

// Pop-up menus of the combo boxes.
inline const juce::Colour menuBackground { 0xff272727u };
inline const juce::Colour menuItemText { 0xff9f9f9fu };
inline const juce::Colour menuHighlight { 0xff34373fu };

// Panel painting and the default look-and-feel.
inline const juce::Colour separator { 0x10f9f9f9u };
inline const juce::Colour labelText { 0xff9f9f9fu };
inline const juce::Colour buttonOnBackground { 0x01004012u };

// Number sliders (vertical bars whose text box is the whole control).
inline const juce::Colour numberSliderTrack { 0x00000000u };
inline const juce::Colour numberSliderText { 0xff9f9f9fu };
inline const juce::Colour numberSliderBackground { 0x10292929u };
inline const juce::Colour numberSliderOutline { 0x109f9f9fu };
// The controllers' CC-number bars hide their fill with transparent white instead.
inline const juce::Colour ccNumberSliderTrack { 0x00ffffffu };

// Knobs, the destination depth knobs included.
inline const juce::Colour knobThumb { 0x01001300u };
inline const juce::Colour knobFill { 0xff9f9f9fu };
inline const juce::Colour knobOutline { 0x109f9f9fu };

// Text boxes below knobs (depth sliders, reset point).
inline const juce::Colour knobTextBoxText { 0xff9f9f9fu };
inline const juce::Colour knobTextBoxBackground { 0x10292929u };
inline const juce::Colour knobTextBoxOutline { 0x01001700u };

// Combo boxes.
inline const juce::Colour comboBackground { 0x01000b00u };
inline const juce::Colour comboText { 0xff9f9f9fu };
inline const juce::Colour comboArrow { 0xff9f9f9fu };

// Image buttons: white overlays, dim when off, bright when on or under the mouse.
inline const juce::Colour imageOff { 0x66ffffffu };
inline const juce::Colour imageOn { 0xccffffffu };

// Information panel.
inline const juce::Colour initButtonFace { 0x01000100u };
inline const juce::Colour swatchGrey { 0xffc4c4c4u };
inline const juce::Colour swatchSlate { 0xff292f37u };
} // namespace EditorColours
