#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <limits>
#include <vector>

/*
    A host in touch or latch automation records the user's moves only between a parameter's
    beginChangeGesture and endChangeGesture, so every edit the editor makes goes inside one: a
    drag keeps its gesture open from press to release, and any other edit (a click, a menu pick,
    a typed value) gets one of its own around its single write.

    The gestures still open when the owner goes (the host closing the editor mid-drag) are ended
    then, so that begins and ends always pair. Declare it before the widgets whose callbacks use
    it: a slider destroyed mid-drag still reports the end of its drag.
*/
class EditGestures
{
public:
    EditGestures() = default;
    ~EditGestures() { endAll(); }

    void begin (juce::RangedAudioParameter& parameter)
    {
        if (! isOpen (parameter))
            parameter.beginChangeGesture();

        open.push_back (&parameter);
    }

    // Ends the parameter's gesture once every begin on it has ended; an end without a begin is
    // ignored.
    void end (juce::RangedAudioParameter& parameter)
    {
        const auto found = std::find (open.begin(), open.end(), &parameter);

        if (found == open.end())
            return;

        open.erase (found);

        if (! isOpen (parameter))
            parameter.endChangeGesture();
    }

    void endAll()
    {
        while (! open.empty())
            end (*open.back());
    }

    // Runs writeValue inside the parameter's open gesture, or inside one of its own.
    template <typename Write>
    void write (juce::RangedAudioParameter& parameter, Write&& writeValue)
    {
        const bool ownGesture = ! isOpen (parameter);

        if (ownGesture)
            parameter.beginChangeGesture();

        writeValue();

        if (ownGesture)
            parameter.endChangeGesture();
    }

    bool isOpen (const juce::RangedAudioParameter& parameter) const noexcept
    {
        return std::find (open.begin(), open.end(), &parameter) != open.end();
    }

private:
    std::vector<juce::RangedAudioParameter*> open; // one entry per begin not yet ended

    JUCE_DECLARE_NON_COPYABLE (EditGestures)
};

/*
    The value a poll last showed of a parameter. A poll sets a widget only when its parameter
    moved since it last looked: a widget the user is changing keeps the new value until its own
    (possibly later, asynchronous) notification has written it, where setting it from an
    unchanged parameter would put the old value back and lose the edit.
*/
class PolledValue
{
public:
    // True, and the value remembered, when it differs from the last one seen (always the first time).
    bool changed (float now) noexcept
    {
        if (now == last)
            return false;

        last = now;
        return true;
    }

    void forget() noexcept { last = std::numeric_limits<float>::quiet_NaN(); }

private:
    float last = std::numeric_limits<float>::quiet_NaN();
};
