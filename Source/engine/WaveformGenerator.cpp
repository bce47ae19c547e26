/*
 * Defines the process-wide held sample-and-hold value, which starts at zero.
 */
#include "engine/WaveformGenerator.h"

std::atomic<float> WaveformGenerator::heldRandomValue { 0.0f };

static_assert (std::atomic<float>::is_always_lock_free, "the held random value is read on the audio thread");
