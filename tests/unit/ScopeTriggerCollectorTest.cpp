/*
 * Checks when ScopeTriggerCollector hands a block to its ScopeSampleQueue: a rising crossing arms
 * it, 512 samples are taken from the next sample on, even across blocks, and then a new crossing
 * is needed. Fixture joins the two and reports a pop by checking a -7 fill.
 */
#include <gtest/gtest.h>
#include "core/ScopeTriggerCollector.h"

namespace
{
struct Fixture
{
    ScopeSampleQueue queue;
    ScopeTriggerCollector collector { queue };

    void feed (std::vector<float> samples) { collector.process (samples.data(), samples.size()); }

    bool pop (std::vector<float>& out)
    {
        // An empty pop leaves the buffer untouched, so out[0] still at -7 means nothing was
        // pushed.
        out.assign (512, -7.0f);
        queue.pop (out.data());
        return out[0] != -7.0f;
    }
};

std::vector<float> ramp (int n, float start) // start, start+1, ...
{
    std::vector<float> v ((size_t) n);
    for (int i = 0; i < n; ++i)
        v[(size_t) i] = start + (float) i;
    return v;
}
} // namespace

TEST (ScopeTriggerCollector, NoRisingCrossingPushesNothing)
{
    Fixture f;
    f.feed (std::vector<float> (2000, 0.5f)); // above the level from the start: no crossing after 100
    f.feed (std::vector<float> (2000, -0.5f));
    // Rising from -0.5 to 0.0009 pushes nothing, while 0.01 triggers in a later test.
    f.feed (std::vector<float> (2000, 0.0009f));
    std::vector<float> out;
    EXPECT_FALSE (f.pop (out));
}

TEST (ScopeTriggerCollector, CollectsFromTheSampleAfterTheCrossing)
{
    Fixture f;
    auto block = std::vector<float> { 0.0f, 0.0f, 0.5f };
    auto rest = ramp (600, 1.0f);
    block.insert (block.end(), rest.begin(), rest.end());
    f.feed (block);

    std::vector<float> out;
    ASSERT_TRUE (f.pop (out));
    // The crossing is the 0.5 at index 2, so collection starts at 1.0 and its 512th sample is 512.
    EXPECT_EQ (out[0], 1.0f);
    EXPECT_EQ (out[511], 512.0f);
}

TEST (ScopeTriggerCollector, TriggerOnLastSampleCollectsFromTheNextBlock)
{
    Fixture f;
    // The 0.01 on the last sample crosses, and collection starts at the next block's first sample.
    f.feed ({ 0.0f, 0.0f, 0.01f });
    f.feed (ramp (512, 1.0f));
    std::vector<float> out;
    ASSERT_TRUE (f.pop (out));
    EXPECT_EQ (out[0], 1.0f);
    EXPECT_EQ (out[511], 512.0f);
}

TEST (ScopeTriggerCollector, RestOfBlockIsIgnoredAfterAPushAndANewCrossingIsNeeded)
{
    Fixture f;
    // crossing, 512 collected, then another crossing in the same block
    std::vector<float> block { 0.0f, 0.5f };
    auto body = ramp (512, 1.0f);
    block.insert (block.end(), body.begin(), body.end());
    block.insert (block.end(), { 0.0f, 0.5f, 9.0f, 9.0f });
    f.feed (block);

    std::vector<float> out;
    ASSERT_TRUE (f.pop (out));
    // The second crossing in the same block pushed nothing.
    EXPECT_FALSE (f.pop (out));

    // Previous sample restarts at 100, so a block that starts high is no crossing.
    f.feed (std::vector<float> (600, 0.5f));
    EXPECT_FALSE (f.pop (out));
}
