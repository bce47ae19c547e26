#include "editor/EditorFonts.h"

#include "editor/EditorColours.h"

juce::String pickSansSerifTypefaceName (const juce::StringArray& installedFamilies)
{
    // Arial, then families drawn to its metrics, then a common sans-serif.
    for (const char* family : { "Arial", "Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans" })
        if (installedFamilies.contains (family))
            return family;

    return {};
}

const juce::String& sansSerifTypefaceName()
{
    // Listing the installed families is slow; the answer cannot change while the editor runs.
    static const juce::String name = pickSansSerifTypefaceName (juce::Font::findAllTypefaceNames());
    return name;
}

juce::Font editorFont (float height)
{
    // A font naming no family would fall back to whatever the default look-and-feel names,
    // which may be a family that is not installed and then draws nothing.
    const auto& name = sansSerifTypefaceName();
    return name.isEmpty() ? juce::Font (height) : juce::Font (name, height, juce::Font::plain);
}

void applyDefaultLookAndFeelSettings()
{
    auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();

    if (sansSerifTypefaceName().isNotEmpty())
        lookAndFeel.setDefaultSansSerifTypefaceName (sansSerifTypefaceName());

    lookAndFeel.setColour (juce::Label::textColourId, EditorColours::labelText);
    lookAndFeel.setColour (juce::DrawableButton::backgroundOnColourId, EditorColours::buttonOnBackground);
}
