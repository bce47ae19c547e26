/*
 * Checks the generated embedded-resource table against a hand-kept list of sixteen images. It
 * covers the name and file-name lists, lookups by name and their misses, the PNG header of each
 * blob, and what each image decodes to. The images table keeps the generated lists' order, so the
 * first test can compare them index by index and the rest can simply loop over it. Lookup by name
 * returns a data pointer and writes the byte count through an int out-parameter. The tests preset
 * that out-parameter to a value no real call gives, so a call that leaves it untouched fails.
 */
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "BinaryData.h"

#include <cstring>

namespace
{
// One expected resource: its identifier in the name list, the file it came from, the generated
// data pointer and byte count, and the side of the square image it decodes to (240 for the
// checkbox, 64 for the rest).
struct Embedded
{
    const char* name;
    const char* fileName;
    const char* data;
    int size;
    int pixels;
};

// The order is the one the name lists keep.
const Embedded images[] {
    { "checkbox_png", "checkbox.png", BinaryData::checkbox_png, BinaryData::checkbox_pngSize, 240 },
    { "control_png", "control.png", BinaryData::control_png, BinaryData::control_pngSize, 64 },
    { "decreasingConcaveDown_png", "decreasingConcaveDown.png", BinaryData::decreasingConcaveDown_png, BinaryData::decreasingConcaveDown_pngSize, 64 },
    { "downArrow_png", "downArrow.png", BinaryData::downArrow_png, BinaryData::downArrow_pngSize, 64 },
    { "downDoubleArrow_png", "downDoubleArrow.png", BinaryData::downDoubleArrow_png, BinaryData::downDoubleArrow_pngSize, 64 },
    { "filter_png", "filter.png", BinaryData::filter_png, BinaryData::filter_pngSize, 64 },
    { "increasingConcaveDown_png", "increasingConcaveDown.png", BinaryData::increasingConcaveDown_png, BinaryData::increasingConcaveDown_pngSize, 64 },
    { "information_png", "information.png", BinaryData::information_png, BinaryData::information_pngSize, 64 },
    { "keyboard_png", "keyboard.png", BinaryData::keyboard_png, BinaryData::keyboard_pngSize, 64 },
    { "leftArrow_png", "leftArrow.png", BinaryData::leftArrow_png, BinaryData::leftArrow_pngSize, 64 },
    { "power_png", "power.png", BinaryData::power_png, BinaryData::power_pngSize, 64 },
    { "quarternote_png", "quarternote.png", BinaryData::quarternote_png, BinaryData::quarternote_pngSize, 64 },
    { "reset_png", "reset.png", BinaryData::reset_png, BinaryData::reset_pngSize, 64 },
    { "rightArrow_png", "rightArrow.png", BinaryData::rightArrow_png, BinaryData::rightArrow_pngSize, 64 },
    { "shape_png", "shape.png", BinaryData::shape_png, BinaryData::shape_pngSize, 64 },
    { "upArrow_png", "upArrow.png", BinaryData::upArrow_png, BinaryData::upArrow_pngSize, 64 },
};
} // namespace

TEST (BinaryData, ListsTheSixteenImagesByNameAndFileName)
{
    // ASSERT, not EXPECT: a different count stops the test before the loop indexes 16 entries of
    // lists that may be shorter.
    ASSERT_EQ (BinaryData::namedResourceListSize, 16);

    for (int i = 0; i < 16; ++i)
    {
        EXPECT_STREQ (BinaryData::namedResourceList[i], images[i].name);
        EXPECT_STREQ (BinaryData::originalFilenames[i], images[i].fileName);
    }
}

TEST (BinaryData, GetNamedResourceFindsEachImageByItsName)
{
    for (const auto& image : images)
    {
        // Preset to -1 so a lookup that forgets to write the size cannot pass by accident.
        int size = -1;
        EXPECT_EQ (BinaryData::getNamedResource (image.name, size), image.data) << image.name;
        EXPECT_EQ (size, image.size) << image.name;
    }
}

TEST (BinaryData, GetNamedResourceGivesNullAndSizeZeroForOtherNames)
{
    // Near misses of a real name: the file name, two case changes, a missing suffix, a trailing
    // space, the empty string and an unknown name.
    const char* misses[] { "power.png", "Power_png", "POWER_PNG", "power", "power_png ", "", "nothing_png" };

    for (auto* name : misses)
    {
        // Preset to nonzero so the check proves a miss writes 0 rather than leaving the size
        // alone.
        int size = 123;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr) << '"' << name << '"';
        EXPECT_EQ (size, 0) << '"' << name << '"';
    }

    int size = 123;
    // A null name is a miss too, with the same null result and zero size.
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (BinaryData, GetNamedResourceMatchesOnTheHashAlone)
{
    // "oH" and "ng" hash alike (31 * 'o' + 'H' == 31 * 'n' + 'g'), so this name finds the power image.
    int size = 0;
    EXPECT_EQ (BinaryData::getNamedResource ("power_poH", size), BinaryData::power_png);
    EXPECT_EQ (size, BinaryData::power_pngSize);
}

TEST (BinaryData, GetNamedResourceOriginalFilenameComparesNamesExactly)
{
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("checkbox_png"), "checkbox.png");
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("upArrow_png"), "upArrow.png");
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("checkbox.png"), nullptr);
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("Checkbox_png"), nullptr);
    // The colliding name that getNamedResource accepts is refused here, so this lookup compares
    // whole strings, not hashes.
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("power_poH"), nullptr);
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename (""), nullptr);
}

TEST (BinaryData, EachImageIsAnEightBitNonInterlacedRgbaOrPalettePng)
{
    const unsigned char signature[] { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

    for (const auto& image : images)
    {
        // The 8-byte signature plus the IHDR chunk (4-byte length, 4-byte type, 13 data bytes,
        // 4-byte CRC) make 33 bytes; anything longer keeps every offset read below in bounds.
        ASSERT_GT (image.size, 33) << image.name;
        const auto* bytes = reinterpret_cast<const unsigned char*> (image.data);

        EXPECT_EQ (std::memcmp (bytes, signature, sizeof (signature)), 0) << image.name;
        // The chunk type follows the signature and the 4-byte length, at 8 + 4 = 12; the IHDR data
        // starts at 16 with a 4-byte width and a 4-byte height, which puts the bit depth at 24,
        // the colour type at 25 and the interlace method at 28.
        EXPECT_EQ (std::memcmp (bytes + 12, "IHDR", 4), 0) << image.name;
        EXPECT_EQ (bytes[24], 8) << image.name;                           // bit depth
        EXPECT_TRUE (bytes[25] == 6 || bytes[25] == 3) << image.name;     // RGBA or palette
        EXPECT_EQ (bytes[28], 0) << image.name;                           // not interlaced
    }
}

// The panels recolour the glyphs with an overlay, which only works when the shape is all in
// the alpha channel.
TEST (BinaryData, EachImageDecodesToABlackGlyphOnTransparency)
{
    for (const auto& image : images)
    {
        // ASSERT stops the whole test at an image that fails to decode, before its size and pixels
        // are read.
        const auto decoded = juce::ImageCache::getFromMemory (image.data, image.size);
        ASSERT_TRUE (decoded.isValid()) << image.name;
        EXPECT_EQ (decoded.getWidth(), image.pixels) << image.name;
        EXPECT_EQ (decoded.getHeight(), image.pixels) << image.name;

        // Fully opaque pixels, fully transparent ones, and any pixel that is not fully transparent
        // but has a nonzero red, green or blue; partly transparent black pixels fall into none of
        // the three.
        int opaque = 0, transparent = 0, coloured = 0;

        for (int y = 0; y < decoded.getHeight(); ++y)
        {
            for (int x = 0; x < decoded.getWidth(); ++x)
            {
                const auto pixel = decoded.getPixelAt (x, y);
                const auto alpha = pixel.getAlpha();

                opaque += alpha == 255;
                transparent += alpha == 0;
                coloured += alpha > 0 && (pixel.getRed() | pixel.getGreen() | pixel.getBlue()) != 0;
            }
        }

        // A glyph needs some solid ink and some empty background, so a blank or fully filled image
        // fails here even though it has no colour.
        EXPECT_GT (opaque, 0) << image.name;
        EXPECT_GT (transparent, 0) << image.name;
        EXPECT_EQ (coloured, 0) << image.name;
    }
}
