#include <gtest/gtest.h>
#include "Oscilloscope/ScopeSampleQueue.h"

namespace
{
std::vector<float> blockOf (float value, size_t n = 512) { return std::vector<float> (n, value); }
}

TEST (ScopeSampleQueue, HoldsFourBlocksInOrderAndDropsTheFifth)
{
    ScopeSampleQueue q;
    for (int i = 1; i <= 5; ++i)
        q.push (blockOf ((float) i).data(), 512);

    std::vector<float> out (512, -1.0f);
    for (int i = 1; i <= 4; ++i)
    {
        q.pop (out.data());
        EXPECT_EQ (out.front(), (float) i);
        EXPECT_EQ (out.back(), (float) i);
    }

    q.pop (out.data()); // empty: leaves the buffer as it was
    EXPECT_EQ (out.front(), 4.0f);
}

TEST (ScopeSampleQueue, ShortPushKeepsTheRestOfTheSlot)
{
    ScopeSampleQueue q;
    std::vector<float> out (512);

    // Cycle through all five slots so the next write reuses the first one.
    for (int i = 0; i < 5; ++i)
    {
        q.push (blockOf (7.0f).data(), 512);
        q.pop (out.data());
    }

    q.push (blockOf (1.0f, 10).data(), 10);
    q.pop (out.data());
    EXPECT_EQ (out[9], 1.0f);
    EXPECT_EQ (out[10], 7.0f);
}

TEST (ScopeSampleQueue, PopOnEmptyLeavesBufferUnchanged)
{
    ScopeSampleQueue q;
    std::vector<float> out (512, 0.25f);
    q.pop (out.data());
    EXPECT_EQ (out[0], 0.25f);
    EXPECT_EQ (out[511], 0.25f);
}
