// Feeds arbitrary bytes to setStateInformation as a host would and checks, after every input,
// that each parameter holds a finite value inside its range; for a share of the inputs also
// that restoring the block the processor then saves changes nothing.
#include "core/PluginProcessor.h"

#include <sanitizer/common_interface_defs.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{
[[noreturn]] void fail (const juce::String& what)
{
    // The sanitizers' report stream stays open when libFuzzer closes the target's stderr.
    __sanitizer_report_error_summary (("state fuzzer: " + what).toRawUTF8());
    std::abort();
}

void checkEveryParameter (LumetraAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            fail ("parameter without a range");

        const auto& range = ranged->getNormalisableRange();
        const auto normalised = ranged->getValue();
        const auto plain = ranged->convertFrom0to1 (normalised);
        const auto name = ranged->paramID + " (" + ranged->getName (100) + ")";

        if (! std::isfinite (normalised) || normalised < 0.0f || normalised > 1.0f)
            fail (name + " normalised value " + juce::String (normalised));

        if (! std::isfinite (plain) || plain < range.start || plain > range.end)
            fail (name + " value " + juce::String (plain));

        if (auto* floating = dynamic_cast<juce::AudioParameterFloat*> (ranged))
            if (! std::isfinite (floating->get()) || floating->get() < range.start || floating->get() > range.end)
                fail (name + " stored value " + juce::String (floating->get()));
    }
}

std::vector<float> valuesOf (LumetraAudioProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

juce::ScopedJuceInitialiser_GUI* juceRuntime = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juceRuntime = new juce::ScopedJuceInitialiser_GUI();
    std::atexit ([] { delete juceRuntime; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    LumetraAudioProcessor processor;
    processor.setStateInformation (data, (int) size);
    checkEveryParameter (processor);

    // A save and a restore pass over all 356 attributes, and JUCE asserts (slowly, in a debug
    // build) on every attribute name; a fixed share of the inputs keeps the fuzzer quick.
    std::uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;

    if (hash % 64 != 0)
        return 0;

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto before = valuesOf (processor);
    processor.setStateInformation (saved.getData(), (int) saved.getSize());

    if (valuesOf (processor) != before)
        fail ("restoring the processor's own block changed a value");

    return 0;
}
