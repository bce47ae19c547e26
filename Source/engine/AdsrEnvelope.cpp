/*
 * Stores the four stage settings; state starts idle and output at zero.
 */
#include "engine/AdsrEnvelope.h"

AdsrEnvelope::AdsrEnvelope (float attackSeconds, float decaySeconds, float sustainLevel, float releaseSeconds) noexcept
    : attack (attackSeconds), decay (decaySeconds), sustain (sustainLevel), release (releaseSeconds)
{
}
