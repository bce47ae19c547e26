/*
 * Draws the editor's custom combo-box menus and knobs. Both slider looks route their knob through
 * drawKnob and differ only in where the value arc starts: at the start of the range or at its
 * middle. Both build their text boxes through createTextBox, which applies the editor font. The
 * combo-box look paints its menus and picks its font, leaving everything else to LookAndFeel_V4.
 */
#include "editor/LookAndFeels.h"

#include "editor/EditorColours.h"
#include "editor/EditorFonts.h"

namespace
{
// The knob of both slider looks: a track over the whole rotary range, a value arc from
// arcStartAngle to the value, and a dot at the value. Fills the given area without margin.
void drawKnob (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle,
               float rotaryEndAngle, float arcStartAngle, juce::Slider& slider)
{
    const auto outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);

    // Negative sizes clamp to 0, which gives a zero radius and a zero line width. For a 56-by-40
    // knob the radius is 20, the line width min(4.8, 8) = 4.8 and the arc radius 17.6, so the
    // stroke stays inside the box.
    const auto w = (float) juce::jmax (width, 0);
    const auto h = (float) juce::jmax (height, 0);
    const auto radius = juce::jmin (w, h) / 2.0f;
    const auto lineWidth = juce::jmin (radius * 0.24f, 8.0f);
    const auto arcRadius = radius - lineWidth / 2.0f;
    const auto centreX = (float) x + w / 2.0f;
    const auto centreY = (float) y + h / 2.0f;
    const juce::PathStrokeType stroke (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path track;
    track.addCentredArc (centreX, centreY, arcRadius, arcRadius, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (outline);
    g.strokePath (track, stroke);

    // sliderPos runs from 0 to 1 across the rotary range; 0.5 lands halfway between the start and
    // end angles.
    const auto toAngle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    // A disabled knob keeps its track and dot but shows no value arc.
    if (slider.isEnabled())
    {
        juce::Path valueArc;
        valueArc.addCentredArc (centreX, centreY, arcRadius, arcRadius, 0.0f, arcStartAngle, toAngle, true);
        g.setColour (fill);
        g.strokePath (valueArc, stroke);
    }

    // The dot is twice the line width: 9.6 for the 56-by-40 knob.
    const auto thumbWidth = lineWidth * 2.0f;
    // Angles count clockwise from twelve o'clock, so subtracting half pi turns them into the angle
    // cos and sin expect, with y growing downward on screen.
    const juce::Point<float> thumb (centreX + arcRadius * std::cos (toAngle - juce::MathConstants<float>::halfPi),
                                    centreY + arcRadius * std::sin (toAngle - juce::MathConstants<float>::halfPi));
    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillEllipse (juce::Rectangle<float> (thumbWidth, thumbWidth).withCentre (thumb));
}

juce::Label* createTextBox (juce::LookAndFeel_V4& lookAndFeel, juce::Slider& slider)
{
    // Calling the V2 base explicitly skips the V4 override. The grey-scheme rule below repeats
    // what V4 adds for bar sliders, and the editor font is set on top. The slider takes ownership
    // of the returned label.
    auto* label = lookAndFeel.juce::LookAndFeel_V2::createSliderTextBox (slider);
    label->setFont (editorFont (10.5f));

    const auto style = slider.getSliderStyle();
    if (lookAndFeel.getCurrentColourScheme() == juce::LookAndFeel_V4::getGreyColourScheme()
        && (style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical))
        label->setColour (juce::Label::textColourId, juce::Colours::black.withAlpha (0.7f));

    return label;
}
} // namespace

CustomComboBoxUI::~CustomComboBoxUI() {}

void CustomComboBoxUI::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (EditorColours::menuBackground);
}

void CustomComboBoxUI::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                          bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                          const juce::String& text, const juce::String& shortcutKeyText,
                                          const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    // The base draws everything; only its highlight background and default item text change.
    // A highlighted active item's text is always the highlighted-text colour, which the base
    // also uses for a plain active item given that colour.
    if (! isSeparator && isHighlighted && isActive)
    {
        g.setColour (EditorColours::menuHighlight);
        // The fill is inset by 1 pixel on each side. The base is then told the item is not
        // highlighted, so it paints no highlight of its own over this one.
        g.fillRect (area.reduced (1));

        const auto highlightedText = findColour (juce::PopupMenu::highlightedTextColourId);
        juce::LookAndFeel_V4::drawPopupMenuItem (g, area, false, true, false, isTicked, hasSubMenu, text,
                                                 shortcutKeyText, icon, &highlightedText);
        return;
    }

    const auto itemText = EditorColours::menuItemText;
    // Items given no colour draw in menuItemText; a colour passed by the caller still wins.
    juce::LookAndFeel_V4::drawPopupMenuItem (g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu,
                                             text, shortcutKeyText, icon,
                                             textColourToUse != nullptr ? textColourToUse : &itemText);
}

juce::Font CustomComboBoxUI::getComboBoxFont (juce::ComboBox& box)
{
    // The font follows the box height, capped at 12: a 20-high box gives min(12, 17) = 12, and a
    // 10-high box gives 8.5.
    return editorFont (juce::jmin (12.0f, (float) box.getHeight() * 0.85f));
}

CustomSliderUI::~CustomSliderUI() {}

void CustomSliderUI::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& textEditor)
{
    juce::LookAndFeel_V4::drawTextEditorOutline (g, width, height, textEditor);
}

void CustomSliderUI::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The value arc starts where the range starts, so it grows from the minimum.
    drawKnob (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, rotaryStartAngle, slider);
}

juce::Label* CustomSliderUI::createSliderTextBox (juce::Slider& slider)
{
    return createTextBox (*this, slider);
}

AnotherCustomSliderUI::~AnotherCustomSliderUI() {}

void AnotherCustomSliderUI::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                              float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                              juce::Slider& slider)
{
    // For a range from 1.2 pi to 2.8 pi the middle is 2 pi, straight up, so the arc grows to the
    // left or right of twelve o'clock.
    const auto middle = rotaryStartAngle + (rotaryEndAngle - rotaryStartAngle) / 2.0f;
    drawKnob (g, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, middle, slider);
}

juce::Label* AnotherCustomSliderUI::createSliderTextBox (juce::Slider& slider)
{
    return createTextBox (*this, slider);
}
