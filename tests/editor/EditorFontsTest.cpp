/*
 * Checks how the editor picks its sans-serif typeface and sets up the default look-and-feel.
 * pickSansSerifTypefaceName is first driven with fixed lists of installed fonts, then compared
 * with a pick over this machine's real fonts. Labels are then drawn into snapshots to prove that
 * the chosen fonts leave ink. Last, the default look-and-feel's colours are read back both
 * directly and from the most opaque pixel of a drawn label.
 */
#include <gtest/gtest.h>

#include "editor/EditorColours.h"
#include "editor/EditorFonts.h"

namespace
{
// Counts the pixels in the snapshot whose alpha is above 64 of 255, so only pixels at least about
// a quarter opaque count as ink.
int inkedPixels (juce::Component& component)
{
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > 64 ? 1 : 0;
    return n;
}
} // namespace

TEST (EditorFonts, TypefacePreferenceFollowsTheListedOrder)
{
    struct Case { juce::StringArray installed; const char* picked; };
    // The cases fix the order as Arial, Liberation Sans, Arimo, Nimbus Sans, DejaVu Sans. Names
    // must match exactly, so "Liberation Sans Narrow" and lowercase "arial" are passed over, and
    // no match gives an empty name.
    const Case cases[] {
        { { "DejaVu Sans", "Nimbus Sans", "Arimo", "Liberation Sans", "Arial" }, "Arial" },
        { { "DejaVu Sans", "Nimbus Sans", "Arimo", "Liberation Sans" }, "Liberation Sans" },
        { { "DejaVu Sans", "Nimbus Sans", "Arimo", "Liberation Sans Narrow" }, "Arimo" },
        { { "DejaVu Sans", "Nimbus Sans" }, "Nimbus Sans" },
        { { "DejaVu Serif", "DejaVu Sans" }, "DejaVu Sans" },
        { { "arial", "Helvetica" }, "" },
        { {}, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (pickSansSerifTypefaceName (c.installed), c.picked) << c.installed.joinIntoString (", ");

    // The stored name must equal a fresh pick over the real fonts, and it must also be installed.
    const auto installed = juce::Font::findAllTypefaceNames();
    EXPECT_EQ (sansSerifTypefaceName(), pickSansSerifTypefaceName (installed));
    EXPECT_TRUE (installed.contains (sansSerifTypefaceName())) << "no sans-serif family installed: run scripts/setup.sh";
}

TEST (EditorFonts, LabelsReallyDrawInkInTheEditorFontAndTheDefaultOne)
{
    // Installs the editor's settings into the default look-and-feel; the height-only font and the
    // last assertion depend on it.
    applyDefaultLookAndFeelSettings();

    // The plain height-only font goes through the default look-and-feel's sans-serif name.
    for (const auto& font : { editorFont (10.5f), editorFont (18.0f), juce::Font (12.0f) })
    {
        juce::Label label;
        label.setText ("Oscillator 1", juce::dontSendNotification);
        label.setFont (font);
        label.setSize (120, 24);
        // More than 20 inked pixels in a 120 by 24 label shows that real glyphs were drawn, not a
        // blank.
        EXPECT_GT (inkedPixels (label), 20) << font.getTypefaceName() << " " << font.getHeight();
    }

    EXPECT_EQ (editorFont (10.5f).getTypefaceName(), sansSerifTypefaceName());
    EXPECT_EQ (juce::LookAndFeel::getDefaultLookAndFeel().getTypefaceForFont (juce::Font (12.0f))->getName(),
               sansSerifTypefaceName());
}

TEST (EditorFonts, DefaultLookAndFeelGetsTheLabelAndButtonColours)
{
    applyDefaultLookAndFeelSettings();
    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
    EXPECT_EQ (lookAndFeel.findColour (juce::Label::textColourId), juce::Colour (0xff9f9f9fu));
    EXPECT_EQ (lookAndFeel.findColour (juce::DrawableButton::backgroundOnColourId), juce::Colour (0x01004012u));

    juce::Label label;
    label.setText ("Filter", juce::dontSendNotification);
    label.setFont (editorFont (14.0f));
    label.setSize (80, 20);
    // Keeps the first pixel found with the highest alpha, starting from a default Colour of alpha
    // 0, and takes it as the label's ink colour.
    const auto image = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f);
    juce::Colour ink;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > ink.getAlpha())
                ink = image.getPixelAt (x, y);
    EXPECT_EQ (ink, EditorColours::labelText);
}
