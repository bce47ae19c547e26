#pragma once

// Reads tests/fixtures/parameters.csv: the parameter table written down independently of the
// plug-in's own table, so that the two can be compared.
#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <vector>

namespace lumetra::testing
{
struct FixtureRow
{
    int id = -1;
    juce::String name, kind;     // kind: bool, choice, int or float
    double minimum = 0, maximum = 0, interval = 0, skew = 1, defaultValue = 0;
    juce::StringArray choices;
};

inline std::vector<FixtureRow> readParameterFixture()
{
    const auto file = juce::File (LUMETRA_TEST_FIXTURES).getChildFile ("parameters.csv");
    juce::StringArray lines;
    file.readLines (lines);

    std::vector<FixtureRow> rows;

    for (const auto& rawLine : lines)
    {
        const auto line = rawLine.trimEnd();

        if (line.isEmpty() || line.startsWithChar ('#') || line.startsWith ("id,"))
            continue;

        // Names and choice texts hold no commas, so a plain split is exact; empty fields count.
        juce::StringArray fields;
        int start = 0;

        for (;;)
        {
            const auto comma = line.indexOfChar (start, ',');
            fields.add (line.substring (start, comma < 0 ? line.length() : comma));

            if (comma < 0)
                break;

            start = comma + 1;
        }

        if (fields.size() != 9)
        {
            ADD_FAILURE() << "malformed fixture line: " << line;
            continue;
        }

        FixtureRow row;
        row.id = fields[0].getIntValue();
        row.name = fields[1];
        row.kind = fields[2];
        row.minimum = fields[3].getDoubleValue();
        row.maximum = fields[4].getDoubleValue();
        row.interval = fields[5].getDoubleValue();
        row.skew = fields[6].getDoubleValue();
        row.defaultValue = fields[7].getDoubleValue();

        if (fields[8].isNotEmpty())
            row.choices = juce::StringArray::fromTokens (fields[8], ";", "");

        rows.push_back (row);
    }

    return rows;
}
} // namespace lumetra::testing
