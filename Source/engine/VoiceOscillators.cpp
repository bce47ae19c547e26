#include "engine/Voice.h"

// Oscillators 1 to 4: unison, waveshaping, phase and ring modulation, pitch and glide, noise.
//
// STAND-IN: each stage so far only takes its modulation targets while its oscillator is on
// (stepping the smoothers in the stage's order) and yields silence. The full stages replace
// these bodies; they keep taking their sums through takeModulatedValue.

void Voice::renderOscillator1Stage (float& left, float& right) noexcept
{
    left = right = 0.0f;

    if (! oscillator1Parameters->power->get())
        return;

    namespace T = ModulationTarget;
    takeModulatedValue (T::oscillator1Transpose, smoothedOscillator1Transpose.getNextValue());
    takeModulatedValue (T::oscillator1Phase, smoothedOscillator1Phase.getNextValue());
    takeModulatedValue (T::oscillator1Shape, smoothedOscillator1Shape.getNextValue());
    takeModulatedValue (T::oscillator1Modulation, smoothedOscillator1Modulation.getNextValue());
    takeModulatedValue (T::oscillator1Pan, smoothedOscillator1Pan.getNextValue());
    takeModulatedValue (T::oscillator1Level, smoothedOscillator1Level.getNextValue());
}

void Voice::renderOscillator2Stage (float& left, float& right) noexcept
{
    left = right = 0.0f;

    if (! oscillator2Parameters->power->get())
        return;

    namespace T = ModulationTarget;
    takeModulatedValue (T::oscillator2Transpose, smoothedOscillator2Transpose.getNextValue());
    takeModulatedValue (T::oscillator2Phase, smoothedOscillator2Phase.getNextValue());
    takeModulatedValue (T::oscillator2Shape, smoothedOscillator2Shape.getNextValue());
    takeModulatedValue (T::oscillator2Modulation, smoothedOscillator2Modulation.getNextValue());
    takeModulatedValue (T::oscillator2Pan, smoothedOscillator2Pan.getNextValue());
    takeModulatedValue (T::oscillator2Level, smoothedOscillator2Level.getNextValue());
}

void Voice::renderOscillator3Stage (float& left, float& right) noexcept
{
    left = right = 0.0f;

    if (! oscillator3Parameters->power->get())
        return;

    namespace T = ModulationTarget;
    takeModulatedValue (T::oscillator3Transpose, smoothedOscillator3Transpose.getNextValue());
    takeModulatedValue (T::oscillator3Phase, smoothedOscillator3Phase.getNextValue());
    takeModulatedValue (T::oscillator3Pan, smoothedOscillator3Pan.getNextValue());
    takeModulatedValue (T::oscillator3Level, smoothedOscillator3Level.getNextValue());
}

void Voice::renderOscillator4Stage (float& left, float& right) noexcept
{
    left = right = 0.0f;

    if (! oscillator4Parameters->power->get())
        return;

    namespace T = ModulationTarget;
    takeModulatedValue (T::oscillator4Cutoff, smoothedOscillator4Cutoff.getNextValue());
    takeModulatedValue (T::oscillator4Pan, smoothedOscillator4Pan.getNextValue());
    takeModulatedValue (T::oscillator4Level, smoothedOscillator4Level.getNextValue());
}
