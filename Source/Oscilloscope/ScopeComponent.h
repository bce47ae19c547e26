#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <type_traits>

#include "Oscilloscope/ScopeSampleQueue.h"
#include "editor/EditorColours.h"

// Shows the latest block of one output channel as a trace across the component, +1 at the
// top edge and -1 at the bottom. The left and right scopes share everything but how they paint.
template <typename SampleType>
class ScopeComponent : public juce::Component,
                       public juce::Timer
{
public:
    static_assert (std::is_same_v<SampleType, float>, "the queues carry float samples");

    static constexpr int numSamples = ScopeSampleQueue::blockSize;

    ~ScopeComponent() override = default;

    void resized() override {}

    // Repaints even when no block came, so the last trace simply stays.
    void timerCallback() override
    {
        // Without a new block the trace would be drawn again unchanged.
        if (scopeQueue.pop (sampleBuffer.data()))
            repaint();
    }

protected:
    explicit ScopeComponent (ScopeSampleQueue& queue) : scopeQueue (queue)
    {
        startTimerHz (30);
    }

    void paintTrace (juce::Graphics& g, juce::Colour colour)
    {
        const auto b = getLocalBounds().toFloat();
        const auto h = b.getHeight();
        const auto centre = (b.getY() + h) - h / 2.0f;
        const auto left = b.getX();
        const auto width = (b.getX() + b.getWidth()) - left;

        // One path of 1-pixel segments filled once costs a fraction of 511 separate lines;
        // all segments run left to right, so their overlaps join rather than cancel.
        trace.clear();

        auto pointAt = [&] (int i)
        {
            return juce::Point<float> (left + width * (float) i / (float) (numSamples - 1),
                                       centre - h / 2.0f * sampleBuffer[(size_t) i]);
        };

        auto from = pointAt (0);

        for (int i = 0; i < numSamples - 1; ++i)
        {
            const auto to = pointAt (i + 1);
            trace.addLineSegment ({ from, to }, 1.0f);
            from = to;
        }

        g.setColour (colour);
        g.fillPath (trace);
    }

private:
    ScopeSampleQueue& scopeQueue;
    std::array<SampleType, numSamples> sampleBuffer {};
    juce::Path trace; // kept between paints so its storage is reused

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScopeComponent)
};

// The left channel: a cyan trace on the scope's own dark background.
template <typename SampleType>
class ScopeComponentL : public ScopeComponent<SampleType>
{
public:
    explicit ScopeComponentL (ScopeSampleQueue& queue) : ScopeComponent<SampleType> (queue)
    {
        // It fills its whole area, so nothing behind it needs repainting.
        this->setOpaque (true);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (EditorColours::scopeBackground);
        this->paintTrace (g, EditorColours::leftTrace);
    }
};

// The right channel: a grey trace on transparency, laid over the left scope.
template <typename SampleType>
class ScopeComponentR : public ScopeComponent<SampleType>
{
public:
    explicit ScopeComponentR (ScopeSampleQueue& queue) : ScopeComponent<SampleType> (queue) {}

    void paint (juce::Graphics& g) override
    {
        this->paintTrace (g, EditorColours::rightTrace);
    }
};
