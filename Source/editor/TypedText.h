#pragma once

#include <juce_core/juce_core.h>

// A typed number as juce::String::getDoubleValue reads it (leading white space skipped, a leading
// number, trailing text such as a unit ignored, 0 without a number), except that a result that
// is not finite ("nan", "inf", "1e999") also counts as no number and gives 0, so it never reaches
// a slider or a parameter.
double parseTypedNumber (const juce::String& text) noexcept;
