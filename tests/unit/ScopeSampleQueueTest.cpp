#include <gtest/gtest.h>
#include "Oscilloscope/ScopeSampleQueue.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

namespace
{
constexpr size_t blockSize = (size_t) ScopeSampleQueue::blockSize;

std::vector<float> blockOf (float value, size_t n = blockSize) { return std::vector<float> (n, value); }

bool allEqual (const std::vector<float>& v, float value)
{
    return std::all_of (v.begin(), v.end(), [value] (float s) { return s == value; });
}
} // namespace

TEST (ScopeSampleQueue, HoldsFourBlocksInOrderAndDropsTheFifth)
{
    ScopeSampleQueue q;
    for (int i = 1; i <= 5; ++i)
        q.push (blockOf ((float) i).data(), blockSize);

    std::vector<float> out (blockSize, -1.0f);
    for (int i = 1; i <= 4; ++i)
    {
        EXPECT_TRUE (q.pop (out.data()));
        EXPECT_TRUE (allEqual (out, (float) i)) << "pop " << i;
    }

    EXPECT_FALSE (q.pop (out.data())); // the fifth block was dropped: the buffer keeps the fourth
    EXPECT_TRUE (allEqual (out, 4.0f));

    // Dropping left the queue usable.
    q.push (blockOf (6.0f).data(), blockSize);
    q.pop (out.data());
    EXPECT_TRUE (allEqual (out, 6.0f));
}

TEST (ScopeSampleQueue, PopOnEmptyLeavesBufferUnchanged)
{
    ScopeSampleQueue q;
    std::vector<float> out (blockSize, 0.25f);
    q.pop (out.data());
    EXPECT_TRUE (allEqual (out, 0.25f));
}

TEST (ScopeSampleQueue, ShortPushIntoAFreshQueueHandsOverZerosBeyondIt)
{
    // Built over leftover bytes, so storage that the queue failed to clear would show.
    alignas (ScopeSampleQueue) unsigned char storage[sizeof (ScopeSampleQueue)];
    std::memset (storage, 0x7f, sizeof (storage));
    auto* q = new (storage) ScopeSampleQueue;

    q->push (blockOf (1.0f, 10).data(), 10);

    std::vector<float> out (blockSize, -1.0f);
    q->pop (out.data());
    q->~ScopeSampleQueue();

    EXPECT_TRUE (std::all_of (out.begin(), out.begin() + 10, [] (float s) { return s == 1.0f; }));
    EXPECT_TRUE (std::all_of (out.begin() + 10, out.end(), [] (float s) { return s == 0.0f; }));
}

TEST (ScopeSampleQueue, ShortPushKeepsTheRestOfAReusedSlot)
{
    ScopeSampleQueue q;
    std::vector<float> out (blockSize);

    // Cycle through all five slots so the next write reuses the first one.
    for (int i = 0; i < 5; ++i)
    {
        q.push (blockOf (7.0f).data(), blockSize);
        q.pop (out.data());
    }

    q.push (blockOf (1.0f, 10).data(), 10);
    q.pop (out.data());
    EXPECT_EQ (out[9], 1.0f);
    EXPECT_EQ (out[10], 7.0f);
}

// The producer never lets more than four blocks wait, so none is dropped and the consumer
// must see every block whole and in order, however the two threads interleave.
TEST (ScopeSampleQueue, ProducerAndConsumerThreadsHandOverWholeBlocksInOrder)
{
    constexpr int numBlocks = 2000;
    ScopeSampleQueue q;
    std::atomic<int> consumed { 0 };

    auto sampleOf = [] (int block, size_t i) { return (float) ((size_t) block * blockSize + i); };

    std::thread producer ([&]
    {
        std::vector<float> block (blockSize);

        for (int k = 1; k <= numBlocks; ++k)
        {
            while (k - consumed.load() > 4)
                std::this_thread::yield();

            for (size_t i = 0; i < blockSize; ++i)
                block[i] = sampleOf (k, i);

            q.push (block.data(), blockSize);
        }
    });

    std::vector<float> out (blockSize);
    int wrongBlocks = 0;

    while (consumed.load() < numBlocks)
    {
        out[0] = -1.0f;
        q.pop (out.data());

        if (out[0] < 0.0f)
        {
            std::this_thread::yield();
            continue;
        }

        const int expected = consumed.load() + 1;

        for (size_t i = 0; i < blockSize; ++i)
        {
            if (out[i] != sampleOf (expected, i))
            {
                ++wrongBlocks;
                break;
            }
        }

        consumed.store (expected);
    }

    producer.join();
    EXPECT_EQ (wrongBlocks, 0);
}
