/*
 * Checks that a JUCE-hosted instance of the built bundle shows every parameter exactly as the
 * fixture file describes it. Hosted loads the bundle and maps each hosted parameter's string ID to
 * its index. byIdentifier turns a fixture's numeric identifier into that string the way the client
 * does. mismatches gathers every disagreement for one row into a single string, which is empty
 * when nothing differs. The first test walks the rows in fixture order and requires rising
 * indices. The second test alters copies of rows to show that each kind of error is caught.
 */
#include <gtest/gtest.h>
#include "HostCore.h"
#include "ParameterFixture.h"

using lumetra::testing::FixtureRow;

namespace
{
// JUCE's VST3 client numbers a parameter by the hash of its string ID (no legacy IDs are forced).
juce::String hostedIdFor (int identifier)
{
    // The decimal text of the identifier is hashed, and the sign bit is cleared so the result is
    // non-negative. The result is printed back as decimal, the form of the hosted parameter ID.
    return juce::String (juce::String (identifier).hashCode() & 0x7fffffff);
}

// Counts the characters after the last '.': "12.50" gives 2, "3" gives 0.
int decimalsOf (const juce::String& text)
{
    return text.containsChar ('.') ? text.fromLastOccurrenceOf (".", false, false).length() : 0;
}

// Everything the host can learn about one parameter, compared with its fixture row.
std::string mismatches (juce::AudioProcessorParameter& parameter, const FixtureRow& row)
{
    std::ostringstream out;
    // Records a description only on failure, so a single row can report several problems at once.
    auto expect = [&out] (bool ok, const juce::String& what)
    {
        if (! ok)
            out << " " << what;
    };

    expect (parameter.getName (1024) == row.name, "name '" + parameter.getName (1024) + "'");
    expect (parameter.isAutomatable(), "automatable");
    expect (parameter.getLabel().isEmpty(), "label");

    // The normalised default comes from the fixture's own bounds, interval and skew, so a wrong
    // bound or skew in the plug-in shows up here. Example: a range of 0 to 10 with skew 1 and
    // default 5 gives 0.5.
    const juce::NormalisableRange<float> range ((float) row.minimum, (float) row.maximum, (float) row.interval, (float) row.skew);
    const auto defaultNormalised = range.convertTo0to1 ((float) row.defaultValue);
    expect (std::abs (parameter.getDefaultValue() - defaultNormalised) < 1.0e-6f,
            "normalised default " + juce::String (parameter.getDefaultValue()));
    // Nothing has set the freshly loaded instance, so its current value must still be the default.
    expect (std::abs (parameter.getValue() - defaultNormalised) < 1.0e-6f, "current value " + juce::String (parameter.getValue()));

    const auto minText = parameter.getText (0.0f, 1024);
    const auto maxText = parameter.getText (1.0f, 1024);
    const auto defaultText = parameter.getText (parameter.getDefaultValue(), 1024);
    const auto steps = parameter.getNumSteps();

    if (row.kind == "bool")
    {
        expect (steps == 2, "steps " + juce::String (steps));
        expect (minText == "Off" && maxText == "On", "texts " + minText + "/" + maxText);
        expect (defaultText == (row.defaultValue >= 0.5 ? "On" : "Off"), "default text " + defaultText);
    }
    else if (row.kind == "choice")
    {
        // With n choices, choice i sits at i/(n-1). For three choices that is 0, 0.5 and 1.
        const auto n = row.choices.size();
        expect (steps == n, "steps " + juce::String (steps));
        for (int i = 0; i < n; ++i)
        {
            const auto text = parameter.getText ((float) i / (float) (n - 1), 1024);
            expect (text == row.choices[i], "choice " + juce::String (i) + " '" + text + "'");
        }
        // The fixture's default for a choice is an index into its choice list.
        expect (defaultText == row.choices[(int) row.defaultValue], "default text " + defaultText);
    }
    else if (row.kind == "int")
    {
        // JUCE's client publishes ints as continuous; the texts carry the range.
        expect (steps == juce::AudioProcessor::getDefaultNumParameterSteps(), "steps " + juce::String (steps));
        // Int texts are whole numbers with no decimal point.
        expect (minText == juce::String ((int) row.minimum), "minimum text " + minText);
        expect (maxText == juce::String ((int) row.maximum), "maximum text " + maxText);
        expect (defaultText == juce::String ((int) row.defaultValue), "default text " + defaultText);
    }
    else if (row.kind == "float")
    {
        // JUCE's default text shows as many decimals as the interval has, 7 without one.
        const int decimals = row.interval == 0.0 ? 7 : 2;
        const auto near = [] (const juce::String& text, double expected)
        {
            // The tolerance is relative above a magnitude of 1 and absolute below it. Expecting
            // 20000 allows 0.2; expecting 0.5 allows 1e-5.
            return std::abs (text.getDoubleValue() - expected) <= 1.0e-5 * std::max (1.0, std::abs (expected));
        };
        expect (steps == juce::AudioProcessor::getDefaultNumParameterSteps(), "steps " + juce::String (steps));
        expect (near (minText, row.minimum) && decimalsOf (minText) == decimals, "minimum text " + minText);
        expect (near (maxText, row.maximum) && decimalsOf (maxText) == decimals, "maximum text " + maxText);
        // The default text is checked only for closeness, not for its number of decimals.
        expect (near (defaultText, row.defaultValue), "default text " + defaultText);
    }
    else
    {
        expect (false, "fixture kind " + row.kind);
    }

    return out.str();
}

struct Hosted
{
    lumetra::host::LoadedPlugin plugin;
    // Keyed by the hosted parameter's string ID, with the value being its index in
    // getParameters().
    std::map<juce::String, int> indexById;

    Hosted()
    {
        juce::String error;
        plugin = lumetra::host::loadBundle (LUMETRA_BUNDLE, 44100.0, 512, error);
        EXPECT_NE (plugin.instance, nullptr) << error;

        // Parameters that are not HostedAudioProcessorParameter have no string ID and stay out of
        // the map.
        if (plugin.instance != nullptr)
            for (auto* parameter : plugin.instance->getParameters())
                if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
                    indexById[hosted->getParameterID()] = parameter->getParameterIndex();
    }

    juce::AudioProcessorParameter* byIdentifier (int identifier)
    {
        const auto found = indexById.find (hostedIdFor (identifier));
        // Returns nullptr when no hosted parameter carries the hashed ID; the first test asserts
        // on this.
        return found == indexById.end() ? nullptr : plugin.instance->getParameters()[found->second];
    }
};
} // namespace

TEST (ParameterHost, TheHostSeesEveryParameterAsTheFixtureDescribesIt)
{
    const auto rows = lumetra::testing::readParameterFixture();
    ASSERT_EQ (rows.size(), 355u);

    Hosted hosted;
    ASSERT_NE (hosted.plugin.instance, nullptr);

    int previousIndex = -1;

    for (const auto& row : rows)
    {
        auto* parameter = hosted.byIdentifier (row.id);
        ASSERT_NE (parameter, nullptr) << "the host does not see parameter " << row.id << " (" << row.name << ")";

        // Fixture rows are in identifier order, so the host indices must rise strictly along them.
        EXPECT_GT (parameter->getParameterIndex(), previousIndex) << row.id << " is out of identifier order";
        previousIndex = parameter->getParameterIndex();

        const auto problems = mismatches (*parameter, row);
        EXPECT_TRUE (problems.empty()) << "parameter " << row.id << " (" << row.name << "):" << problems;
    }

    // The client adds its own bypass beside them.
    bool bypassSeen = false;
    // The bypass parameter is found by its name, not through the map.
    for (auto* parameter : hosted.plugin.instance->getParameters())
        bypassSeen = bypassSeen || parameter->getName (100) == "Bypass";
    EXPECT_TRUE (bypassSeen);
}

TEST (ParameterHost, TheComparisonCatchesATypo)
{
    const auto rows = lumetra::testing::readParameterFixture();
    ASSERT_EQ (rows.size(), 355u);
    Hosted hosted;
    ASSERT_NE (hosted.plugin.instance, nullptr);

    // Each copy changes one field of a different row: the name, maximum, skew, a choice text and
    // the kind. Each altered row must then produce at least one mismatch.
    auto name = rows[151];
    name.name = "LFO 1 > Filter Cutoff";
    auto maximum = rows[44];
    maximum.maximum = 24;
    auto skew = rows[124];
    skew.skew = 0.3;
    auto choices = rows[16];
    choices.choices.set (1, "2 : PM");
    auto kind = rows[289];
    kind.kind = "choice";

    for (const auto* row : { &name, &maximum, &skew, &choices, &kind })
        EXPECT_FALSE (mismatches (*hosted.byIdentifier (row->id), *row).empty()) << row->id;
}
