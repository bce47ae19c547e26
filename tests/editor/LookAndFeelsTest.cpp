/*
 * Checks the editor's slider and combo box look-and-feels by drawing them into transparent images
 * and reading single pixels back. KnobPicture draws one rotary knob with a separate colour for the
 * track, the value arc and the thumb, so a pixel read at some angle and radius shows which part
 * covers it. angle() turns a proportion of the slider's rotary range into the angle that at()
 * probes. inkOf and textBoxOf serve the text tests: one finds the colour the text was drawn in,
 * the other finds the Label a slider makes for its text box. Each test builds its own
 * look-and-feel objects, so the tests share no state.
 */
#include <gtest/gtest.h>

#include "editor/EditorColours.h"
#include "editor/EditorFonts.h"
#include "editor/LookAndFeels.h"

#include <cmath>

namespace
{
// These are opaque and differ from one another, so an exact pixel match can come from only one
// knob part; anti-aliased edges blend and match none of them.
const juce::Colour track { 0xffff0000u }, valueArc { 0xff00ff00u }, thumb { 0xff0000ffu };

// A knob drawn over the whole of a transparent image, in pure colours so each pixel tells
// which part of the knob covers it.
struct KnobPicture
{
    // width and height go to drawRotarySlider unclamped, even when zero or negative; only the
    // image is held to at least 1 x 1 so it can be created and read.
    KnobPicture (juce::LookAndFeel& lookAndFeel, int width, int height, float sliderPos, bool enabled = true)
        : image (juce::Image::ARGB, juce::jmax (width, 1), juce::jmax (height, 1), true)
    {
        // The slider only supplies the colours, the enabled state and the rotary angles; it is
        // never shown or resized.
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, track);
        slider.setColour (juce::Slider::rotarySliderFillColourId, valueArc);
        slider.setColour (juce::Slider::thumbColourId, thumb);
        slider.setEnabled (enabled);
        // The angles are read from the same slider that is drawn, so the angles the tests probe
        // match the knob on the image.
        const auto angles = slider.getRotaryParameters();
        start = angles.startAngleRadians;
        end = angles.endAngleRadians;

        juce::Graphics g (image);
        lookAndFeel.drawRotarySlider (g, 0, 0, width, height, sliderPos, start, end, slider);
        // This uses the requested size, not the clamped image size, so at() measures from the
        // centre the look-and-feel drew around.
        centre = { width / 2.0f, height / 2.0f };
    }

    // The pixel at `radius` from the centre in the direction `angle` (clockwise from 12 o'clock).
    juce::Colour at (float angle, float radius) const
    {
        // floor picks the pixel whose square contains the point. For example, a 56 x 56 knob at
        // angle 0 and radius 24.64 reads pixel (28, 3), because 28 - 24.64 = 3.36.
        return image.getPixelAt ((int) std::floor (centre.x + radius * std::sin (angle)),
                                 (int) std::floor (centre.y - radius * std::cos (angle)));
    }

    // The angle a proportion of the way round the rotary range.
    float angle (float proportion) const { return start + proportion * (end - start); }

    // The match is exact, so blended edge pixels are never counted; a zero count means no pixel is
    // fully that colour.
    int count (juce::Colour colour) const
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y) == colour ? 1 : 0;
        return n;
    }

    juce::Image image;
    juce::Point<float> centre;
    float start = 0, end = 0;
};

// The most opaque pixel of a picture: the colour its text is drawn in.
juce::Colour inkOf (const juce::Image& image)
{
    // ink starts fully transparent and is replaced only on strictly higher alpha. Ties therefore
    // keep the first pixel in row order, and a blank picture yields transparent black.
    juce::Colour ink;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > ink.getAlpha())
                ink = image.getPixelAt (x, y);
    return ink;
}

// This returns the first Label child, which is the text box on a slider that has one; it throws
// when there is none rather than returning a reference to nothing.
juce::Label& textBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;
    throw std::logic_error ("slider without text box");
}
} // namespace

TEST (SliderLookAndFeels, KnobFillsItsAreaWithoutMargin)
{
    // 56 x 40: radius 20, line 4.8, arc radius 17.6; 56 x 56: 28, 6.72, 24.64; 100 x 100: line 8.
    struct Case { int width, height; float arcRadius, line; };
    CustomSliderUI lookAndFeel;

    // The cases fit a line of 0.24 of half the smaller side, capped at 8, and an arc radius of
    // that half minus half the line. For example, 100 x 100 gives 50 x 0.24 = 12, capped to 8, and
    // an arc radius of 50 - 4 = 46.
    for (const auto& c : { Case { 56, 40, 17.6f, 4.8f }, Case { 56, 56, 24.64f, 6.72f }, Case { 100, 100, 46.0f, 8.0f } })
    {
        // This puts the size into one number for failure messages; 56 x 40 gives 56040.
        SCOPED_TRACE (c.width * 1000 + c.height);
        // At position 0 this style's value arc has no length, so the middle of the range shows
        // bare track.
        const KnobPicture knob (lookAndFeel, c.width, c.height, 0.0f);
        // Half a turn from the middle of the rotary range points into the gap the range leaves.
        const auto opposite = knob.angle (0.5f) + juce::MathConstants<float>::pi;

        EXPECT_EQ (knob.at (knob.angle (0.5f), c.arcRadius), track);
        // One pixel inside the stroke's outer edge is still solid track, and one pixel past either
        // edge is empty. The stroke is therefore line wide and centred on arcRadius.
        EXPECT_EQ (knob.at (knob.angle (0.5f), c.arcRadius + c.line / 2.0f - 1.0f), track);
        EXPECT_EQ (knob.at (knob.angle (0.5f), c.arcRadius + c.line / 2.0f + 1.0f).getAlpha(), 0);
        EXPECT_EQ (knob.at (knob.angle (0.5f), c.arcRadius - c.line / 2.0f - 1.0f).getAlpha(), 0);
        EXPECT_EQ (knob.at (opposite, c.arcRadius).getAlpha(), 0) << "the gap at the bottom";
        // The dot sits on the arc at the current position, which here is the start.
        EXPECT_EQ (knob.at (knob.angle (0.0f), c.arcRadius), thumb);
    }
}

TEST (SliderLookAndFeels, CustomValueArcRunsFromTheStart)
{
    CustomSliderUI lookAndFeel;

    // At position 0, even 0.95 of the way round is still track, because the arc starts at the
    // range's start and has no length yet.
    const KnobPicture atZero (lookAndFeel, 56, 56, 0.0f);
    for (float p : { 0.25f, 0.5f, 0.75f, 0.95f })
        EXPECT_EQ (atZero.at (atZero.angle (p), 24.64f), track) << p;

    const KnobPicture atFull (lookAndFeel, 56, 56, 1.0f);
    for (float p : { 0.1f, 0.25f, 0.5f, 0.75f, 0.9f })
        EXPECT_EQ (atFull.at (atFull.angle (p), 24.64f), valueArc) << p;
    EXPECT_EQ (atFull.at (atFull.angle (1.0f), 24.64f), thumb);
    // At the full position the value arc covers the whole track, leaving no exact track pixel
    // anywhere.
    EXPECT_EQ (atFull.count (track), 0);

    const KnobPicture atQuarter (lookAndFeel, 56, 56, 0.25f);
    EXPECT_EQ (atQuarter.at (atQuarter.angle (0.1f), 24.64f), valueArc);
    // At position 0.25 the arc ends somewhere between 0.1 and 0.6.
    EXPECT_EQ (atQuarter.at (atQuarter.angle (0.6f), 24.64f), track);
}

TEST (SliderLookAndFeels, AnotherValueArcRunsFromTheMiddleEitherWay)
{
    AnotherCustomSliderUI lookAndFeel;

    // At the middle the value arc has no length, and the dot sits at 0.5.
    const KnobPicture atMiddle (lookAndFeel, 56, 56, 0.5f);
    EXPECT_EQ (atMiddle.at (atMiddle.angle (0.5f), 24.64f), thumb);
    for (float p : { 0.1f, 0.35f, 0.65f, 0.9f })
        EXPECT_EQ (atMiddle.at (atMiddle.angle (p), 24.64f), track) << p;

    // Above the middle the arc runs from 0.5 up to the position, so 0.7 is covered and 0.3 is not;
    // the 0.1 case mirrors this below the middle.
    const KnobPicture above (lookAndFeel, 56, 56, 0.9f);
    EXPECT_EQ (above.at (above.angle (0.7f), 24.64f), valueArc);
    EXPECT_EQ (above.at (above.angle (0.3f), 24.64f), track);

    const KnobPicture below (lookAndFeel, 56, 56, 0.1f);
    EXPECT_EQ (below.at (below.angle (0.3f), 24.64f), valueArc);
    EXPECT_EQ (below.at (below.angle (0.7f), 24.64f), track);

    // Position 0 is the far end below the middle, so the arc spans from 0 to 0.5.
    const KnobPicture atZero (lookAndFeel, 56, 56, 0.0f);
    EXPECT_EQ (atZero.at (atZero.angle (0.25f), 24.64f), valueArc);
    EXPECT_EQ (atZero.at (atZero.angle (0.75f), 24.64f), track);
}

TEST (SliderLookAndFeels, DisabledKnobShowsTrackAndDotOnly)
{
    CustomSliderUI custom;
    AnotherCustomSliderUI another;

    for (auto* lookAndFeel : { static_cast<juce::LookAndFeel*> (&custom), static_cast<juce::LookAndFeel*> (&another) })
    {
        // The knob is disabled at the full position. No value arc pixel appears, but the track is
        // drawn, and the dot is still placed at the position.
        const KnobPicture knob (*lookAndFeel, 56, 56, 1.0f, false);
        EXPECT_EQ (knob.count (valueArc), 0);
        EXPECT_GT (knob.count (track), 0);
        EXPECT_EQ (knob.at (knob.angle (1.0f), 24.64f), thumb);
    }
}

TEST (SliderLookAndFeels, DegenerateKnobAreasDrawWithoutFailing)
{
    CustomSliderUI custom;
    AnotherCustomSliderUI another;
    for (auto* lookAndFeel : { static_cast<juce::LookAndFeel*> (&custom), static_cast<juce::LookAndFeel*> (&another) })
        for (auto size : { std::make_pair (0, 0), std::make_pair (0, 40), std::make_pair (56, 0), std::make_pair (-5, -5) })
        {
            // Zero or negative sizes still get an image at least one pixel wide and high. The draw
            // must not fail and must put down neither arc nor dot.
            const KnobPicture knob (*lookAndFeel, size.first, size.second, 0.5f);
            EXPECT_EQ (knob.count (valueArc) + knob.count (thumb), 0);
        }
}

TEST (SliderLookAndFeels, TextBoxesUseTheEditorFontAt10Point5)
{
    CustomSliderUI custom;
    AnotherCustomSliderUI another;

    for (auto* lookAndFeel : { static_cast<juce::LookAndFeel*> (&custom), static_cast<juce::LookAndFeel*> (&another) })
        for (auto style : { juce::Slider::LinearBarVertical, juce::Slider::RotaryHorizontalVerticalDrag })
        {
            // Both a bar and a rotary style get a text box below, which the slider creates as a
            // Label child.
            juce::Slider slider (style, juce::Slider::TextBoxBelow);
            // The colour is set before the look-and-feel, so the test shows whether the
            // look-and-feel overwrites it.
            slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff123456u));
            // Setting the look-and-feel after construction must still restyle the text box that
            // already exists.
            slider.setLookAndFeel (lookAndFeel);

            auto& box = textBoxOf (slider);
            EXPECT_FLOAT_EQ (box.getFont().getHeight(), 10.5f);
            EXPECT_EQ (box.getFont().getTypefaceName(), sansSerifTypefaceName());
            // The default colour scheme is not the grey one: the slider's own text colour stays.
            EXPECT_EQ (box.findColour (juce::Label::textColourId), juce::Colour (0xff123456u));

            slider.setLookAndFeel (nullptr);
        }
}

TEST (ComboBoxLookAndFeel, FontIsAtMost12AndScalesWithLowBoxes)
{
    CustomComboBoxUI lookAndFeel;
    juce::ComboBox box;

    struct Case { int height; float font; };
    // The cases fit a font of 0.85 of the box height, capped at 12. So 14 gives 11.9 and 10 gives
    // 8.5, while 20 (17) and 40 (34) are both capped.
    for (const auto& c : { Case { 14, 11.9f }, Case { 10, 8.5f }, Case { 20, 12.0f }, Case { 40, 12.0f } })
    {
        // The box is never shown; the font is worked out from its height alone.
        box.setSize (104, c.height);
        EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), c.font) << c.height;
    }
}

TEST (ComboBoxLookAndFeel, MenuIsDarkWithGreyItemsAndItsOwnHighlight)
{
    CustomComboBoxUI lookAndFeel;

    juce::Image background (juce::Image::ARGB, 40, 30, true);
    {
        juce::Graphics g (background);
        // The background fills the whole area, so both opposite corners show the menu background.
        lookAndFeel.drawPopupMenuBackground (g, 40, 30);
    }
    EXPECT_EQ (background.getPixelAt (0, 0), EditorColours::menuBackground);
    EXPECT_EQ (background.getPixelAt (39, 29), EditorColours::menuBackground);

    const juce::Colour ownColour { 0xffff00ffu };

    // given is passed as the item's text colour, with null meaning none. fill is the highlight
    // expected near the corners, and it is transparent when no highlight is drawn.
    struct Case { const char* what; bool active, highlighted; const juce::Colour* given; juce::Colour ink; juce::Colour fill; };
    // A disabled item draws no highlight even when it is highlighted, and it dims the grey to half
    // alpha. A highlighted item ignores the given colour and uses the look-and-feel's highlighted
    // text colour.
    const Case cases[] {
        { "plain", true, false, nullptr, EditorColours::menuItemText, {} },
        { "disabled", false, false, nullptr, EditorColours::menuItemText.withMultipliedAlpha (0.5f), {} },
        { "disabled and highlighted", false, true, nullptr, EditorColours::menuItemText.withMultipliedAlpha (0.5f), {} },
        { "own colour", true, false, &ownColour, ownColour, {} },
        { "highlighted", true, true, nullptr, lookAndFeel.findColour (juce::PopupMenu::highlightedTextColourId), EditorColours::menuHighlight },
        { "highlighted, own colour", true, true, &ownColour, lookAndFeel.findColour (juce::PopupMenu::highlightedTextColourId), EditorColours::menuHighlight },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The text alone on one picture, the highlight at an empty corner of another.
        juce::Image text (juce::Image::ARGB, 200, 24, true);
        {
            juce::Graphics g (text);
            // The long run of wide letters leaves plenty of glyph pixels for inkOf to read.
            lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 24 }, false, c.active, c.highlighted, false, false,
                                           "MWMWMWMW", {}, nullptr, c.given);
        }

        // Pixels one step in from two opposite corners carry the highlight, while the corner pixel
        // stays empty, so the highlight stops short of the area's edge.
        EXPECT_EQ (text.getPixelAt (1, 1), c.fill);
        EXPECT_EQ (text.getPixelAt (198, 22), c.fill);
        EXPECT_EQ (text.getPixelAt (0, 0), juce::Colour());

        // Text is checked only when there is no highlight, because a highlight fill would be the
        // most opaque pixel and inkOf would return it.
        if (c.fill.isTransparent())
        {
            // Half alpha leaves the stored, premultiplied grey a step or two off.
            const auto ink = inkOf (text);
            EXPECT_NEAR (ink.getRed(), c.ink.getRed(), 3);
            EXPECT_NEAR (ink.getGreen(), c.ink.getGreen(), 3);
            EXPECT_NEAR (ink.getBlue(), c.ink.getBlue(), 3);
            EXPECT_NEAR (ink.getAlpha(), c.ink.getAlpha(), 1);
        }
    }
}
