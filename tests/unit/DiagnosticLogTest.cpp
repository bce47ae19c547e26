/*
 * Exercises DiagnosticLog's post path, with Capture collecting the posted lines for takeLines. The
 * first test checks that formatting matches juce::String concatenation of the same integers and
 * floats. The second checks that a full queue keeps the first capacity lines and counts the rest
 * as dropped. The third checks that the lines from four concurrent producers, received plus
 * dropped, add up exactly, and the last covers the DrainUser path that writes to std::cerr.
 * droppedCount is always compared with its value at the start of a test, so only that test's drops
 * count.
 */
#include <gtest/gtest.h>

#include "engine/DiagnosticLog.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <climits>
#include <iostream>
#include <limits>
#include <sstream>
#include <thread>

using namespace DiagnosticLog;

TEST (DiagnosticLog, FormatsLikeJuceStringConcatenation)
{
    // 100/127 has no short decimal form, so the expected text comes from juce::String's own
    // rendering rather than a literal.
    const float velocity = 100.0f / 127.0f;
    const struct
    {
        std::vector<Piece> pieces;
        juce::String expected;
    } cases[] {
        { { { "[stopNote] allowTailOff: ", integer (1) } }, "[stopNote] allowTailOff: 1" },
        { { { "[StartNote] midiNoteNumber: ", integer (60) }, { ", velocity: ", real (velocity) },
            { ", currentPitchWheelPosition: ", integer (8192) }, { ", currentControllerNumber: ", integer (0) },
            { ", currentControllerValue: ", integer (0) }, { ", numberOfPressedKeys: ", integer (1) },
            { ", previousNote: ", integer (-1) } },
          juce::String ("[StartNote] midiNoteNumber: ") + juce::String (60) + juce::String (", velocity: ") + juce::String (velocity)
              + ", currentPitchWheelPosition: 8192, currentControllerNumber: 0, currentControllerValue: 0"
                ", numberOfPressedKeys: 1, previousNote: -1" },
        { { { "i ", integer (INT_MIN) }, { " ", integer (INT_MAX) } },
          juce::String ("i ") + juce::String (INT_MIN) + " " + juce::String (INT_MAX) },
        { { { "f ", real (1.0e-7f) }, { " ", real (-0.0f) }, { " ", real (123456789.0f) },
            { " ", real (std::numeric_limits<float>::infinity()) }, { " ", real (0.9921875f) } },
          juce::String ("f ") + juce::String (1.0e-7f) + " " + juce::String (-0.0f) + " " + juce::String (123456789.0f)
              + " " + juce::String (std::numeric_limits<float>::infinity()) + " " + juce::String (0.9921875f) },
        { { { "text only", none() }, { nullptr, integer (5) } }, "text only5" },
    };

    Capture capture;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);

        // post takes a braced list, so each piece count used by the cases needs its own call. A
        // case with any other count reaches FAIL.
        switch (c.pieces.size())
        {
            case 1: post ({ c.pieces[0] }); break;
            case 2: post ({ c.pieces[0], c.pieces[1] }); break;
            case 5: post ({ c.pieces[0], c.pieces[1], c.pieces[2], c.pieces[3], c.pieces[4] }); break;
            case 7: post ({ c.pieces[0], c.pieces[1], c.pieces[2], c.pieces[3], c.pieces[4], c.pieces[5], c.pieces[6] }); break;
            default: FAIL();
        }

        EXPECT_EQ (capture.takeLines(), std::vector<std::string> { c.expected.toStdString() });
    }
}

TEST (DiagnosticLog, AFullQueueDropsAndCountsLines)
{
    Capture capture;
    const auto droppedBefore = droppedCount();

    // No lines are taken while posting, so the queue fills and the last 7 posts are the dropped
    // ones. That leaves n0 through n(capacity-1).
    for (int i = 0; i < capacity + 7; ++i)
        post ({ { "n", integer (i) } });

    const auto lines = capture.takeLines();
    ASSERT_EQ (lines.size(), (size_t) capacity);
    EXPECT_EQ (lines.front(), "n0");
    EXPECT_EQ (lines.back(), "n" + std::to_string (capacity - 1));
    EXPECT_EQ (droppedCount() - droppedBefore, 7u);

    // After a take empties the queue, posting succeeds again.
    post ({ { "again", none() } });
    EXPECT_EQ (capture.takeLines(), std::vector<std::string> { "again" });
}

TEST (DiagnosticLog, ConcurrentProducersLoseNoLineUncounted)
{
    static const char* const names[] { "p0 ", "p1 ", "p2 ", "p3 " };
    constexpr int perProducer = 20000;

    Capture capture;
    const auto droppedBefore = droppedCount();
    // Counts the producers still posting. The reader keeps taking lines while any remain, instead
    // of only once at the end.
    std::atomic<int> running { 4 };
    std::vector<std::thread> producers;

    for (int p = 0; p < 4; ++p)
        producers.emplace_back ([p, &running]
        {
            for (int k = 0; k < perProducer; ++k)
                post ({ { names[p], integer (k) }, { " ", real ((float) k * 0.5f) } });

            --running;
        });

    std::vector<std::string> received;

    while (running > 0)
        for (auto& line : capture.takeLines())
            received.push_back (std::move (line));

    for (auto& t : producers)
        t.join();

    // A final take collects lines posted after the reader's last check of running.
    for (auto& line : capture.takeLines())
        received.push_back (std::move (line));

    // No post may vanish: each of the 4 * 20000 posts is either received or counted as dropped.
    EXPECT_EQ ((std::uint64_t) received.size() + droppedCount() - droppedBefore, (std::uint64_t) 4 * perProducer);

    // Every line whole, and each producer's lines in the order it posted them.
    int lastSeen[4] { -1, -1, -1, -1 };

    for (const auto& line : received)
    {
        int p = -1, k = -1;
        float half = -1.0f;
        // A line torn or mixed between producers either fails to yield three fields or gives a
        // half that does not match its own k.
        ASSERT_EQ (std::sscanf (line.c_str(), "p%d %d %f", &p, &k, &half), 3) << line;
        ASSERT_TRUE (p >= 0 && p < 4) << line;
        EXPECT_EQ (half, (float) k * 0.5f) << line;
        // k must rise strictly for each producer, so its lines arrive in posting order, although
        // drops may leave gaps.
        EXPECT_GT (k, lastSeen[p]) << line;
        lastSeen[p] = k;
    }
}

TEST (DiagnosticLog, TheDrainWritesToTheDebugOutputAndFlushesWhenTheLastUserGoes)
{
    // Empties the queue so the redirected output holds only this test's line.
    flush(); // whatever earlier tests left behind

    std::ostringstream output;
    // Routes std::cerr into a string so the drain's writes can be read back. The previous buffer
    // is restored before checking.
    auto* previous = std::cerr.rdbuf (output.rdbuf());

    {
        // The line is posted while a DrainUser exists, and the block's end removes it. The
        // expected text shows 8192.0f written as 8192 and ending in a newline.
        DrainUser user;
        post ({ { "[pitchWheelMoved] pitchWheelValue: ", real (8192.0f) } });
    }

    std::cerr.rdbuf (previous);
    EXPECT_EQ (output.str(), "[pitchWheelMoved] pitchWheelValue: 8192\n");
}
