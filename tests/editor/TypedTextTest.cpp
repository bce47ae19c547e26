/*
 * Checks that parseTypedNumber reads a leading number after spaces and before units, and gives 0
 * for text with no leading number and for NaN, infinite or out-of-range results.
 */
#include <gtest/gtest.h>

#include "editor/TypedText.h"

TEST (TypedText, ReadsALeadingNumberAndTreatsNonFiniteResultsAsNoNumber)
{
    struct Case { const char* text; double value; };
    const Case cases[] {
        { "0.75", 0.75 },  { "  12.5 Hz", 12.5 }, { "-3dB", -3.0 }, { "1000 ms", 1000.0 }, { "1e3", 1000.0 },
        { "", 0.0 },       { "abc", 0.0 },        { "Hz 5", 0.0 },  { "nan", 0.0 },        { "NaN Hz", 0.0 },
        { "-nan", 0.0 },   { "inf", 0.0 },        { "-Inf", 0.0 },  { "1e999", 0.0 },      { "-1e999", 0.0 },
        { "1e-999", 0.0 }, { "  +7", 7.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (parseTypedNumber (c.text), c.value) << '"' << c.text << '"';
}
