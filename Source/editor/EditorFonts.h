#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's sans-serif family: "Arial" where installed, else its first installed stand-in
// among "Liberation Sans", "Arimo", "Nimbus Sans" and "DejaVu Sans"; resolved once per process.
const juce::String& sansSerifTypefaceName();

// The first of the preferred families found in the installed ones ("Arial" first, then the
// stand-ins in order); an empty string when none is installed.
juce::String pickSansSerifTypefaceName (const juce::StringArray& installedFamilies);

// Every font of the editor: the editor's family at the given height, plain style.
juce::Font editorFont (float height);

// The settings every panel's paint refreshes on the process-wide default look-and-feel: the
// sans-serif typeface name, the label text colour and the drawable buttons' on-background.
void applyDefaultLookAndFeelSettings();
