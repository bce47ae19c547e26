// Draws the editor's button glyphs and writes them as PNG files. The panels tint each glyph
// with an overlay colour, so every glyph is black and its shape lives in the alpha channel.
// The glyphs are shown at about 18 x 18 pixels, hence the bold strokes.
//
// Usage: lumetra_glyphs OUTPUT_DIRECTORY

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <iostream>

namespace
{
using juce::Path;
using juce::PathStrokeType;

constexpr float degrees (float d) { return juce::degreesToRadians (d); }

void stroke (juce::Graphics& g, const Path& p, float width,
             PathStrokeType::JointStyle joint = PathStrokeType::curved,
             PathStrokeType::EndCapStyle cap = PathStrokeType::rounded)
{
    g.strokePath (p, PathStrokeType (width, joint, cap));
}

Path polyline (std::initializer_list<juce::Point<float>> points, bool closed = false)
{
    Path p;
    bool first = true;

    for (auto pt : points)
    {
        if (first) p.startNewSubPath (pt);
        else       p.lineTo (pt);
        first = false;
    }

    if (closed)
        p.closeSubPath();

    return p;
}

void chevron (juce::Graphics& g, juce::Point<float> a, juce::Point<float> tip, juce::Point<float> b, float width)
{
    stroke (g, polyline ({ a, tip, b }), width);
}

// A point on a circle, the angle measured clockwise from twelve o'clock as Path's arcs do.
juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return centre.getPointOnCircumference (radius, angle);
}

void drawCheckbox (juce::Graphics& g)
{
    Path frame;
    frame.addRectangle (24.0f, 24.0f, 192.0f, 192.0f);
    stroke (g, frame, 28.0f, PathStrokeType::mitered, PathStrokeType::square);

    // The cross ends under the frame, so its ends need no caps of their own.
    stroke (g, polyline ({ { 24.0f, 24.0f }, { 216.0f, 216.0f } }), 12.0f, PathStrokeType::mitered, PathStrokeType::butt);
    stroke (g, polyline ({ { 216.0f, 24.0f }, { 24.0f, 216.0f } }), 12.0f, PathStrokeType::mitered, PathStrokeType::butt);
}

void drawControl (juce::Graphics& g)
{
    const juce::Point<float> c (32.0f, 32.0f);

    Path ring;
    ring.addEllipse (c.x - 16.0f, c.y - 16.0f, 32.0f, 32.0f);
    stroke (g, ring, 5.0f);

    const auto pointerAngle = degrees (-45.0f);
    stroke (g, polyline ({ onCircle (c, 4.0f, pointerAngle), onCircle (c, 14.0f, pointerAngle) }), 5.0f);

    // Eleven ticks from seven to five o'clock over the top, leaving the bottom open.
    for (int i = 0; i < 11; ++i)
    {
        const auto angle = degrees (-135.0f + 27.0f * (float) i);
        stroke (g, polyline ({ onCircle (c, 24.5f, angle), onCircle (c, 29.0f, angle) }), 3.5f);
    }
}

void drawQuarterCurve (juce::Graphics& g, juce::Point<float> centre, float fromAngle, float toAngle)
{
    Path arc;
    arc.addCentredArc (centre.x, centre.y, 46.0f, 46.0f, 0.0f, fromAngle, toAngle, true);
    stroke (g, arc, 7.0f);
}

void drawDecreasingConcaveDown (juce::Graphics& g)
{
    // Level at the top left, steepest at the bottom right: a low-pass slope.
    drawQuarterCurve (g, { 8.0f, 56.0f }, 0.0f, degrees (90.0f));
}

void drawIncreasingConcaveDown (juce::Graphics& g)
{
    // Steepest at the bottom left, level at the top right: a high-pass slope.
    drawQuarterCurve (g, { 56.0f, 56.0f }, degrees (-90.0f), 0.0f);
}

void drawDownArrow (juce::Graphics& g)  { chevron (g, { 10.0f, 21.0f }, { 32.0f, 43.0f }, { 54.0f, 21.0f }, 8.0f); }
void drawUpArrow (juce::Graphics& g)    { chevron (g, { 10.0f, 43.0f }, { 32.0f, 21.0f }, { 54.0f, 43.0f }, 8.0f); }
void drawLeftArrow (juce::Graphics& g)  { chevron (g, { 43.0f, 10.0f }, { 21.0f, 32.0f }, { 43.0f, 54.0f }, 8.0f); }
void drawRightArrow (juce::Graphics& g) { chevron (g, { 21.0f, 10.0f }, { 43.0f, 32.0f }, { 21.0f, 54.0f }, 8.0f); }

void drawDownDoubleArrow (juce::Graphics& g)
{
    chevron (g, { 12.0f, 12.0f }, { 32.0f, 30.0f }, { 52.0f, 12.0f }, 7.0f);
    chevron (g, { 12.0f, 33.0f }, { 32.0f, 51.0f }, { 52.0f, 33.0f }, 7.0f);
}

void drawFilter (juce::Graphics& g)
{
    stroke (g, polyline ({ { 6.0f, 10.0f }, { 58.0f, 10.0f }, { 37.0f, 35.0f }, { 37.0f, 55.0f },
                           { 27.0f, 55.0f }, { 27.0f, 35.0f } }, true),
            5.0f);
}

void drawInformation (juce::Graphics& g)
{
    Path ring;
    ring.addEllipse (5.0f, 5.0f, 54.0f, 54.0f);
    stroke (g, ring, 5.0f);

    Path letter;
    letter.addEllipse (27.5f, 14.0f, 9.0f, 9.0f);
    letter.addRoundedRectangle (27.5f, 27.0f, 9.0f, 22.0f, 2.0f);
    g.fillPath (letter);
}

void drawKeyboard (juce::Graphics& g)
{
    const juce::Rectangle<float> frame (6.0f, 8.0f, 52.0f, 48.0f);

    Path outline;
    outline.addRectangle (frame);
    stroke (g, outline, 4.0f, PathStrokeType::mitered, PathStrokeType::square);

    for (int i = 1; i <= 2; ++i)
    {
        const auto x = frame.getX() + frame.getWidth() * (float) i / 3.0f;
        stroke (g, polyline ({ { x, frame.getY() }, { x, frame.getBottom() } }), 3.0f,
                PathStrokeType::mitered, PathStrokeType::butt);
        g.fillRect (juce::Rectangle<float> (x - 5.5f, frame.getY(), 11.0f, 29.0f));
    }
}

void drawPower (juce::Graphics& g)
{
    Path arc;
    arc.addCentredArc (32.0f, 35.0f, 21.0f, 21.0f, 0.0f, degrees (40.0f), degrees (320.0f), true);
    stroke (g, arc, 7.0f);
    stroke (g, polyline ({ { 32.0f, 6.0f }, { 32.0f, 31.0f } }), 7.0f);
}

void drawQuarterNote (juce::Graphics& g)
{
    Path head;
    head.addEllipse (-12.0f, -8.5f, 24.0f, 17.0f);
    head.applyTransform (juce::AffineTransform::rotation (degrees (-25.0f)).translated (23.0f, 49.0f));
    g.fillPath (head);

    // The stem rises from the head's right edge.
    g.fillRect (juce::Rectangle<float> (30.5f, 6.0f, 5.0f, 43.0f));
}

void drawReset (juce::Graphics& g)
{
    const juce::Point<float> c (33.0f, 35.0f);
    const float radius = 20.0f;
    const auto headAngle = degrees (-20.0f);

    Path arc;
    arc.addCentredArc (c.x, c.y, radius, radius, 0.0f, headAngle, degrees (240.0f), true);
    stroke (g, arc, 8.0f, PathStrokeType::curved, PathStrokeType::butt);

    // The head continues the arc's anticlockwise travel at its upper-left end.
    const auto base = onCircle (c, radius, headAngle);
    const juce::Point<float> along (-std::cos (headAngle), -std::sin (headAngle));
    const juce::Point<float> across (-along.y, along.x);

    Path head;
    head.addTriangle (base + across * 12.0f, base - across * 12.0f, base + along * 14.0f);
    g.fillPath (head);
}

void drawShape (juce::Graphics& g)
{
    stroke (g, polyline ({ { 32.0f, 6.0f }, { 58.0f, 32.0f }, { 32.0f, 58.0f }, { 6.0f, 32.0f } }, true), 6.0f);
}

struct Glyph
{
    const char* fileName;
    int size;
    std::function<void (juce::Graphics&)> draw;
};

const Glyph glyphs[] = {
    { "checkbox.png", 240, drawCheckbox },
    { "control.png", 64, drawControl },
    { "decreasingConcaveDown.png", 64, drawDecreasingConcaveDown },
    { "downArrow.png", 64, drawDownArrow },
    { "downDoubleArrow.png", 64, drawDownDoubleArrow },
    { "filter.png", 64, drawFilter },
    { "increasingConcaveDown.png", 64, drawIncreasingConcaveDown },
    { "information.png", 64, drawInformation },
    { "keyboard.png", 64, drawKeyboard },
    { "leftArrow.png", 64, drawLeftArrow },
    { "power.png", 64, drawPower },
    { "quarternote.png", 64, drawQuarterNote },
    { "reset.png", 64, drawReset },
    { "rightArrow.png", 64, drawRightArrow },
    { "shape.png", 64, drawShape },
    { "upArrow.png", 64, drawUpArrow },
};

bool writeGlyph (const Glyph& glyph, const juce::File& directory)
{
    juce::Image image (juce::Image::ARGB, glyph.size, glyph.size, true);

    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        glyph.draw (g);
    }

    const auto file = directory.getChildFile (glyph.fileName);
    file.deleteFile(); // the stream would otherwise append to an older file

    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;
    return out.openedOk() && png.writeImageToStream (image, out);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: lumetra_glyphs OUTPUT_DIRECTORY\n";
        return 2;
    }

    // Drawing sets up shared caches that only the GUI shutdown releases.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    const juce::File directory (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (! directory.createDirectory())
    {
        std::cerr << "cannot create " << directory.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& glyph : glyphs)
    {
        if (! writeGlyph (glyph, directory))
        {
            std::cerr << "cannot write " << glyph.fileName << "\n";
            return 1;
        }
    }

    return 0;
}
