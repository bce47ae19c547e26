#include "engine/Voice.h"

// Envelope 2 and the two LFOs.
//
// STAND-IN: each stage so far only takes its own modulation targets while it is on (stepping
// its smoothers in the stage's order) and gives the value 0, so it moves no target. The full
// stages replace these bodies; they keep taking their sums through takeModulatedValue and
// adding their values through addModulation.

void Voice::renderEnvelope2Stage() noexcept
{
    if (! envelope2Parameters->power->get())
    {
        envelope2.reset();
        return;
    }

    takeModulatedValue (ModulationTarget::envelope2Level, smoothedEnvelope2Level.getNextValue());
}

void Voice::renderLfo1Stage() noexcept
{
    if (! lfo1Parameters->power->get())
        return;

    namespace T = ModulationTarget;
    takeModulatedValue (T::lfo1Frequency, smoothedLfo1Frequency.getNextValue());
    takeModulatedValue (T::lfo1Pulsewidth, smoothedLfo1Pulsewidth.getNextValue());
    takeModulatedValue (T::lfo1Level, smoothedLfo1Level.getNextValue());
}

void Voice::renderLfo2Stage() noexcept
{
    if (! lfo2Parameters->power->get())
        return;

    namespace T = ModulationTarget;
    takeModulatedValue (T::lfo2Frequency, smoothedLfo2Frequency.getNextValue());
    takeModulatedValue (T::lfo2Pulsewidth, smoothedLfo2Pulsewidth.getNextValue());
    takeModulatedValue (T::lfo2Level, smoothedLfo2Level.getNextValue());
}
