#include "engine/TimingHelpers.h"

#include "engine/NoteValues.h"

float noteLengthForSyncRate (float rate) noexcept
{
    // Below the scale or not a number: the shortest note.
    const int band = NoteValues::rateBandOf (rate);
    return NoteValues::notes[band < 0 ? NoteValues::count - 1 : band].length;
}

float noteLengthForFadeIn (float fadeIn) noexcept
{
    if (fadeIn == 0.0f)
        return 0.0f;

    // Values in no band (between 0 and 0.01, negative, not a number) take the longest note.
    const int band = NoteValues::fadeInBandOf (fadeIn);
    return NoteValues::notes[band < 0 ? 0 : band].length;
}
