#include "editor/Widgets.h"

#include "editor/TypedText.h"
#include "engine/NoteValues.h"

namespace
{
using NoteValues::count;
using NoteValues::notes;

// What typing a note name sets, rows as in NoteValues::notes. Each value sits inside its band
// by at least 0.01 (or is the top or bottom of the scale), so that it stays there through the
// slider's 0.01 grid, single-precision storage and a parameter's skewed normalisation: a value
// right on a lower edge would drop into the band below as soon as one of them rounds down.
constexpr double typedRate[count] = { 0.0,   3.46,  6.91,  10.35, 13.8,  17.25, 20.7,  24.15, 27.6,  31.04,
                                      34.49, 37.94, 41.39, 44.84, 48.29, 51.73, 55.18, 58.63, 62.08, 65.53,
                                      68.98, 72.42, 75.87, 79.32, 82.77, 86.22, 89.67, 93.11, 96.56 };

constexpr double typedFadeIn[count] = { 10000.0, 9310.35, 8965.53, 8620.7,  8275.87, 7931.04, 7586.22, 7241.39,
                                        6896.56, 6551.73, 6206.91, 5862.08, 5517.25, 5172.42, 4827.6,  4482.77,
                                        4137.94, 3793.11, 3448.29, 3103.46, 2758.63, 2413.8,  2068.98, 1724.15,
                                        1379.32, 1034.49, 689.67,  344.84,  0.02 };

// The text before any "Hz", without surrounding white space.
juce::String typedName (const juce::String& text)
{
    return text.upToFirstOccurrenceOf ("Hz", false, false).trim();
}

int rowNamed (const juce::String& name)
{
    for (int i = 0; i < count; ++i)
        if (name == notes[i].name)
            return i;

    return -1;
}
} // namespace

CustomLabel::~CustomLabel() {}
CustomSlider::~CustomSlider() {}
StringToValueSlider::~StringToValueSlider() {}

double StringToValueSlider::getValueFromText (const juce::String& text)
{
    const auto name = typedName (text);
    const int row = rowNamed (name);
    return row >= 0 ? typedRate[row] : parseTypedNumber (name);
}

juce::String StringToValueSlider::getTextFromValue (double value)
{
    const int row = NoteValues::rateBandOf (value);
    return row >= 0 ? juce::String (notes[row].name) : juce::String (value, 2);
}

StringToValueSliderForFadeIn::~StringToValueSliderForFadeIn() {}

double StringToValueSliderForFadeIn::getValueFromText (const juce::String& text)
{
    const auto name = typedName (text);

    if (name == "Off")
        return 0.0;

    const int row = rowNamed (name);
    return row >= 0 ? typedFadeIn[row] : parseTypedNumber (name);
}

juce::String StringToValueSliderForFadeIn::getTextFromValue (double value)
{
    if (value == 0.0)
        return "Off";

    const int row = NoteValues::fadeInBandOf (value);
    if (row >= 0)
        return notes[row].name;

    return (value >= 0.0 ? "+" : "") + juce::String (value, 2);
}
