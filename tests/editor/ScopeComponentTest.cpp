/*
 * Renders the left and right oscilloscope components into a 120×80 image and checks which pixel
 * rows the trace covers, column by column. Samples reach a scope only through its queue: a test
 * pushes a whole block, calls timerCallback as the timer would, then paints. The left scope paints
 * its own background under a cyan trace and the right one a grey trace on transparency, so
 * traceRows compares against the background or against zero.
 */
#include <gtest/gtest.h>

#include "Oscilloscope/ScopeComponent.h"

#include <vector>

namespace
{
constexpr int width = 120, height = 80;
constexpr juce::uint32 background = 0xff242424, cyan = 0xff00c3e3, grey = 0xff9f9f9f;

// A sample that puts the 1-pixel trace exactly over pixel row 40, so that row is fully covered.
constexpr float onRow40 = -0.5f / 40.0f;

juce::Image render (juce::Component& scope)
{
    // The image starts cleared to transparent, so any pixel the right scope leaves alone reads as
    // zero.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    scope.paintEntireComponent (g, false);
    return image;
}

void pushBlock (ScopeSampleQueue& queue, std::vector<float> block)
{
    // Pads the block to the queue's block size with its last sample, or with zeros when it is
    // empty, so a one-sample block {s} becomes a whole block at s and draws a flat line.
    block.resize ((size_t) ScopeSampleQueue::blockSize, block.empty() ? 0.0f : block.back());
    queue.push (block.data(), block.size());
}

// Rows in column x that the trace touches: where the pixel differs from what lies behind it.
std::vector<int> traceRows (const juce::Image& image, int x, juce::uint32 behind)
{
    std::vector<int> rows;
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt (x, y).getARGB() != behind)
            rows.push_back (y);
    return rows;
}

template <typename Scope>
struct ScopeFixture
{
    // Declared before the scope because members are built in order and the scope is constructed
    // from the queue.
    ScopeSampleQueue queue;
    Scope scope { queue };

    // The bounds match the image size, so the painted component fills the image exactly.
    ScopeFixture() { scope.setBounds (0, 0, width, height); }
};
} // namespace

TEST (ScopeComponent, TicksThirtyTimesASecond)
{
    ScopeFixture<ScopeComponentL<float>> l;
    ScopeFixture<ScopeComponentR<float>> r;
    EXPECT_TRUE (l.scope.isTimerRunning());
    // Integer division: 1000 / 30 is 33 milliseconds.
    EXPECT_EQ (l.scope.getTimerInterval(), 1000 / 30);
    EXPECT_EQ (r.scope.getTimerInterval(), 1000 / 30);
}

TEST (ScopeComponent, LeftDrawsACyanFlatLineAcrossItsBackgroundBeforeAnyBlock)
{
    ScopeFixture<ScopeComponentL<float>> f;
    const auto image = render (f.scope);

    // A flat line through the centre: the 1-pixel stroke straddles rows 39 and 40.
    for (int x : { 0, 1, 60, 118, 119 })
        EXPECT_EQ (traceRows (image, x, background), (std::vector<int> { 39, 40 })) << "column " << x;

    EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), background);
    EXPECT_EQ (image.getPixelAt (119, 79).getARGB(), background);

    // The centred stroke only partly covers row 40, so this pixel blends trace and background and
    // still leans to blue.
    const auto blended = image.getPixelAt (60, 40);
    EXPECT_GT (blended.getBlue(), blended.getRed());
}

TEST (ScopeComponent, RightDrawsOnlyAGreyTraceOnTransparency)
{
    ScopeFixture<ScopeComponentR<float>> f;
    EXPECT_EQ (traceRows (render (f.scope), 60, 0), (std::vector<int> { 39, 40 }));

    pushBlock (f.queue, { onRow40 });
    f.scope.timerCallback();
    const auto image = render (f.scope);

    for (int x : { 0, 60, 119 })
        EXPECT_EQ (traceRows (image, x, 0), (std::vector<int> { 40 })) << "column " << x;

    EXPECT_EQ (image.getPixelAt (60, 40).getARGB(), grey);
}

TEST (ScopeComponent, APushedBlockShowsAfterOneTickAndStaysUntilTheNext)
{
    ScopeFixture<ScopeComponentL<float>> f;

    pushBlock (f.queue, { onRow40 });
    // The block waits in the queue until a tick takes it, so the trace is still the centre line.
    EXPECT_EQ (traceRows (render (f.scope), 60, background), (std::vector<int> { 39, 40 })) << "not yet taken";

    f.scope.timerCallback();
    auto image = render (f.scope);
    for (int x : { 0, 60, 119 })
        EXPECT_EQ (traceRows (image, x, background), (std::vector<int> { 40 })) << "column " << x;

    EXPECT_EQ (image.getPixelAt (60, 40).getARGB(), cyan);

    f.scope.timerCallback(); // nothing new waiting: the trace stays
    EXPECT_EQ (traceRows (render (f.scope), 60, background), (std::vector<int> { 40 }));

    pushBlock (f.queue, { 0.0f });
    f.scope.timerCallback();
    EXPECT_EQ (traceRows (render (f.scope), 60, background), (std::vector<int> { 39, 40 }));
}

TEST (ScopeComponent, FullScaleReachesTheEdgesAndTheFirstAndLastSamplesLieOnTheSides)
{
    ScopeFixture<ScopeComponentR<float>> f;

    struct Case { float sample; std::vector<int> rows; };
    // The expected rows fit y = 40 − 40 × sample: 1 gives y 0, −1 gives y 80 and so the last row,
    // 79, 0.5 gives y 20, straddling rows 19 and 20, and 2 gives y −40, off the image, so no row
    // is touched.
    const Case cases[] { { 1.0f, { 0 } }, { -1.0f, { 79 } }, { 0.5f, { 19, 20 } }, { 2.0f, {} } };

    for (const auto& c : cases)
    {
        pushBlock (f.queue, { c.sample });
        f.scope.timerCallback();
        EXPECT_EQ (traceRows (render (f.scope), 60, 0), c.rows) << "sample " << c.sample;
    }

    // Sample 0 at +1 and sample 511 at -1: the trace climbs at the left edge and falls at the right.
    std::vector<float> block ((size_t) ScopeSampleQueue::blockSize, 0.0f);
    block.front() = 1.0f;
    block.back() = -1.0f;
    f.queue.push (block.data(), block.size());
    f.scope.timerCallback();
    const auto image = render (f.scope);

    // At the left edge the trace starts at the top, so row 10 is reached there and row 70 is not;
    // the right edge is the mirror image.
    EXPECT_GT (image.getPixelAt (0, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (0, 70).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (119, 10).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (119, 70).getAlpha(), 0);
    EXPECT_EQ (traceRows (image, 60, 0), (std::vector<int> { 39, 40 }));
}
