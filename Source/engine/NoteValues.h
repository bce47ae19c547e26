#pragma once

// The twenty-nine tempo-sync note values, longest first, with the lower edges of their bands on
// both synced scales. The engine turns a band into a note length, the editor into a name; both
// read this one table.
//
// Rate scale 0..100: a note's band runs from its rateLow up to the next row's rateLow ("1/64t"
// has no upper edge). Fade-in scale 0..10000, shortest first: a note's band runs from its
// fadeInLow up to the previous row's fadeInLow ("16 bars" has no upper edge); 0 is "Off" and
// values between 0 and 0.01 fall in no band. The edges are the multiples of 100/29 and 10000/29
// rounded to two decimals, compared in double precision: a band includes its lower edge.

namespace NoteValues
{
struct Note
{
    const char* name;
    float length;    // 60 per quarter note
    double rateLow;
    double fadeInLow;
};

inline constexpr int count = 29;

inline constexpr Note notes[count] = {
    { "16 bars", 3840.0f, 0.0, 9655.17 },   { "12 bars", 2880.0f, 3.45, 9310.34 },
    { "10 bars", 2400.0f, 6.9, 8965.52 },   { "8 bars", 1920.0f, 10.34, 8620.69 },
    { "6 bars", 1440.0f, 13.79, 8275.86 },  { "5 bars", 1200.0f, 17.24, 7931.03 },
    { "4 bars", 960.0f, 20.69, 7586.21 },   { "3 bars", 720.0f, 24.14, 7241.38 },
    { "2 bars", 480.0f, 27.59, 6896.55 },   { "1.5 bars", 360.0f, 31.03, 6551.72 },
    { "1 bar", 240.0f, 34.48, 6206.9 },     { "1/2d", 180.0f, 37.93, 5862.07 },
    { "1/2", 120.0f, 41.38, 5517.24 },      { "1/4d", 90.0f, 44.83, 5172.41 },
    { "1/2t", 80.0f, 48.28, 4827.59 },      { "1/4", 60.0f, 51.72, 4482.76 },
    { "1/8d", 45.0f, 55.17, 4137.93 },      { "1/4t", 40.0f, 58.62, 3793.1 },
    { "1/8", 30.0f, 62.07, 3448.28 },       { "1/16d", 22.5f, 65.52, 3103.45 },
    { "1/8t", 20.0f, 68.97, 2758.62 },      { "1/16", 15.0f, 72.41, 2413.79 },
    { "1/32d", 11.25f, 75.86, 2068.97 },    { "1/16t", 10.0f, 79.31, 1724.14 },
    { "1/32", 7.5f, 82.76, 1379.31 },       { "1/64d", 5.625f, 86.21, 1034.48 },
    { "1/32t", 5.0f, 89.66, 689.66 },       { "1/64", 3.75f, 93.1, 344.83 },
    { "1/64t", 2.5f, 96.55, 0.01 },
};

// The row whose rate band holds value, or -1 below 0 or for a value that is not a number.
constexpr int rateBandOf (double value) noexcept
{
    if (! (value >= 0.0))
        return -1;

    for (int i = 0; i < count - 1; ++i)
        if (value < notes[i + 1].rateLow)
            return i;

    return count - 1;
}

// The row whose fade-in band holds value, or -1 for 0 ("Off"), between 0 and 0.01, below 0 or
// not a number.
constexpr int fadeInBandOf (double value) noexcept
{
    if (! (value >= notes[count - 1].fadeInLow))
        return -1;

    for (int i = count - 1; i > 0; --i)
        if (value < notes[i - 1].fadeInLow)
            return i;

    return 0;
}
} // namespace NoteValues
