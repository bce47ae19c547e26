/*
 * Reads a typed number, turning any non-finite result into 0.
 */
#include "editor/TypedText.h"

#include <cmath>

double parseTypedNumber (const juce::String& text) noexcept
{
    const auto value = text.getDoubleValue();
    return std::isfinite (value) ? value : 0.0;
}
