#include "engine/Voice.h"

// The filter and drive section between the oscillators and the output.
//
// STAND-IN: so far the section routes each oscillator to the filtered or the dry pair and
// passes both through unchanged, taking its modulation targets (the filter's only while the
// filter is on). The full section replaces this body; it keeps taking its sums through
// takeModulatedValue.

void Voice::renderFilterAndDriveStage (VoiceSample& sample, int) noexcept
{
    namespace T = ModulationTarget;
    takeModulatedValue (T::driveGain, smoothedDriveGain.getNextValue());

    const float lefts[4] = { sample.osc1Left, sample.osc2Left, sample.osc3Left, sample.osc4Left };
    const float rights[4] = { sample.osc1Right, sample.osc2Right, sample.osc3Right, sample.osc4Right };
    const juce::AudioParameterBool* routedToFilter[4] = { filterParameters->oscillator1, filterParameters->oscillator2,
                                                          filterParameters->oscillator3, filterParameters->oscillator4 };

    for (auto& value : sample.filteredPair)
        value = 0.0f;
    for (auto& value : sample.dryPair)
        value = 0.0f;

    for (int i = 0; i < 4; ++i)
    {
        auto* pair = routedToFilter[i]->get() ? sample.filteredPair : sample.dryPair;
        pair[0] += lefts[i];
        pair[1] += rights[i];
    }

    if (filterParameters->power->get())
    {
        takeModulatedValue (T::filterCutoff, smoothedFilterCutoff.getNextValue());
        takeModulatedValue (T::filterResonance, smoothedFilterResonance.getNextValue());
        takeModulatedValue (T::filterGain, smoothedFilterGain.getNextValue());
        takeModulatedValue (T::filterMix, smoothedFilterMix.getNextValue());
    }
}
