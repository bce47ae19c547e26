#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <utility>

// The fixed table of the plug-in's parameters: one row per parameter, indexed by its
// identifier ("0" to "354"). The processor walks it to create the parameter objects.
namespace lumetra
{
enum class ParameterKind
{
    boolean,          // on at 0.5 or more
    choice,           // index into one of the choice lists
    integer,
    steppedFloat,     // steps of 0.01 from the minimum, skew 1
    continuousFloat   // explicit interval and skew
};

enum class ChoiceListId
{
    none,
    oscillatorWaveforms,
    lfoWaveforms,
    waveshaperTypes,
    oscillator1Modulators,
    oscillator2Modulators,
    oscillator4FilterTypes,
    filterTypes,
    glideModes,
    lfoAmplitudeTypes
};

struct ParameterRow
{
    const char* name = "";
    ParameterKind kind = ParameterKind::steppedFloat;
    float minimum = 0.0f, maximum = 1.0f;
    float interval = 0.01f, skew = 1.0f;
    float defaultValue = 0.0f;             // a bool's 0 or 1, a choice's index
    ChoiceListId choices = ChoiceListId::none;
    float restoreFallback = 0.0f;          // what a restore assigns when the attribute is missing

    constexpr ParameterRow restoringTo (float fallback) const
    {
        auto copy = *this;
        copy.restoreFallback = fallback;
        return copy;
    }
};

inline constexpr int numParameters = 355;

const ParameterRow& parameterRow (int identifier);

// The texts of a choice list, index 0 first; empty for ChoiceListId::none.
juce::StringArray choiceTexts (ChoiceListId list);

// Creates the parameter object of one row with identifier `identifier` (version hint 0).
// `choices` is used by choice rows only. The caller owns the result.
juce::RangedAudioParameter* createParameter (int identifier, const juce::StringArray& choices);

// The identifier of a parameter object of this plug-in, or -1 when its ID is not one.
int identifierOf (const juce::AudioProcessorParameter& parameter);

// Readers for the texts of a state block's attributes, which come from outside. They read
// what JUCE's String::getIntValue and getDoubleValue read, but can neither overflow nor wrap:
// an integer saturates at the ends of int's range, and a number that is "nan", an infinity or
// beyond a double's range comes back as NaN. Text that does not begin with a number gives 0.
int readIntegerAttribute (const juce::String& text);
double readNumberAttribute (const juce::String& text);

// Where each section's parameters start and how many it has, in identifier order.
struct SectionRange
{
    int first, count;
};

namespace sections
{
    inline constexpr SectionRange oscillator1 { 0, 10 };
    inline constexpr SectionRange oscillator2 { 10, 10 };
    inline constexpr SectionRange oscillator3 { 20, 6 };
    inline constexpr SectionRange oscillator4 { 26, 5 };
    inline constexpr SectionRange drive { 31, 2 };
    inline constexpr SectionRange filter { 33, 11 };
    inline constexpr SectionRange output { 44, 1 };
    inline constexpr SectionRange envelope1 { 45, 38 };
    inline constexpr SectionRange envelope2 { 83, 38 };
    inline constexpr SectionRange lfo1 { 121, 39 };
    inline constexpr SectionRange lfo2 { 160, 39 };
    inline constexpr SectionRange glide { 199, 5 };
    inline constexpr SectionRange voicing { 204, 5 };
    inline constexpr SectionRange unison { 209, 14 };
    inline constexpr SectionRange pitchwheel { 223, 2 };
    inline constexpr SectionRange velocity { 225, 32 };
    inline constexpr SectionRange aftertouch { 257, 32 };
    inline constexpr SectionRange controller1 { 289, 33 };
    inline constexpr SectionRange controller2 { 322, 33 };
} // namespace sections

namespace detail
{
    // Converts to whichever parameter class the holder's constructor asks for at that place;
    // a mismatch between the table and a holder's field types is a programming error.
    struct CreatedParameter
    {
        juce::RangedAudioParameter* parameter;

        template <typename ParameterType>
        operator ParameterType*() const
        {
            auto* typed = dynamic_cast<ParameterType*> (parameter);
            jassert (typed != nullptr);
            return typed;
        }
    };

    template <typename Holder, typename ChoicesFor, std::size_t... index>
    Holder createSection (int first, ChoicesFor& choicesFor, std::index_sequence<index...>)
    {
        // A braced list evaluates its elements in order, so the objects are created in identifier order.
        return Holder { CreatedParameter { createParameter (first + (int) index,
                                                            choicesFor (parameterRow (first + (int) index).choices)) }... };
    }
} // namespace detail

// Creates a section's parameters in identifier order and constructs its holder from them.
// `choicesFor` maps a ChoiceListId to the list that a choice parameter copies.
template <typename Holder, const SectionRange& section, typename ChoicesFor>
Holder createSection (ChoicesFor&& choicesFor)
{
    return detail::createSection<Holder> (section.first, choicesFor, std::make_index_sequence<(std::size_t) section.count>());
}
} // namespace lumetra
