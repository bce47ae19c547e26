#pragma once

#include "core/Parameters.h"

#include <array>
#include <type_traits>
#include <utility>

// The thirty-two modulation targets, in destination order, named as every source's holder names
// its depth fields. This list is the only place that spells out the destination order for the
// holders; the voice's depth tables and the destinations call-outs both read it through
// depthParameters().
#define LUMETRA_DESTINATION_FIELDS(X) \
    X (oscillator1Transpose) X (oscillator1Phase) X (oscillator1Shape) X (oscillator1Modulation) X (oscillator1Pan) X (oscillator1Level) \
    X (oscillator2Transpose) X (oscillator2Phase) X (oscillator2Shape) X (oscillator2Modulation) X (oscillator2Pan) X (oscillator2Level) \
    X (oscillator3Transpose) X (oscillator3Phase) X (oscillator3Pan) X (oscillator3Level) \
    X (oscillator4Cutoff) X (oscillator4Pan) X (oscillator4Level) \
    X (driveGain) \
    X (filterCutoff) X (filterResonance) X (filterGain) X (filterMix) \
    X (envelope1Level) \
    X (envelope2Level) \
    X (lfo1Pulsewidth) X (lfo1Frequency) X (lfo1Level) \
    X (lfo2Pulsewidth) X (lfo2Frequency) X (lfo2Level)

constexpr int numDestinations = 32;

// One source's depth parameters, slot k for target k of the destination order; nullptr where
// the source has no depth (its own targets).
using DepthSlots = std::array<juce::AudioParameterFloat*, numDestinations>;

namespace depth_detail
{
// A holder that lacks a target's field leaves that slot empty; which fields a holder has is
// decided by its class, so a missing one is never a run-time surprise.
#define LUMETRA_DEPTH_FIELD_READER(field)                                                                      \
    template <typename Holder, typename = void>                                                               \
    struct field##Slot { static juce::AudioParameterFloat* of (const Holder&) noexcept { return nullptr; } }; \
    template <typename Holder>                                                                                \
    struct field##Slot<Holder, std::void_t<decltype (std::declval<const Holder&>().field)>>                   \
    {                                                                                                         \
        static juce::AudioParameterFloat* of (const Holder& h) noexcept { return h.field; }                   \
    };

LUMETRA_DESTINATION_FIELDS (LUMETRA_DEPTH_FIELD_READER)
#undef LUMETRA_DEPTH_FIELD_READER
} // namespace depth_detail

// The depths of any of the eight source holders (envelopes, LFOs, velocity, aftertouch,
// controllers) in destination order. No allocation or lock: safe on the audio thread.
template <typename Holder>
DepthSlots depthParameters (const Holder& holder) noexcept
{
#define LUMETRA_DEPTH_SLOT(field) depth_detail::field##Slot<Holder>::of (holder),
    return { { LUMETRA_DESTINATION_FIELDS (LUMETRA_DEPTH_SLOT) } };
#undef LUMETRA_DEPTH_SLOT
}
