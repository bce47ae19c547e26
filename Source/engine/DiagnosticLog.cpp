#include "engine/DiagnosticLog.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace DiagnosticLog
{
namespace
{
static_assert (capacity > 0 && (capacity & (capacity - 1)) == 0, "the ring is indexed by masking");

constexpr std::uint64_t indexMask = (std::uint64_t) capacity - 1;

// A bounded multi-producer ring (every plug-in instance's audio thread may post). A slot's turn
// is the lap start of the position it is free for, that plus one once its line is written, and
// the next lap's start once the line has been read. All zero means "every slot free for lap 0",
// so the ring is constant-initialised and usable by the first post, whenever that comes.
struct Slot
{
    std::atomic<std::uint64_t> turn { 0 };
    int count = 0;
    Piece pieces[maxPieces] {};
};

struct Ring
{
    std::atomic<std::uint64_t> writePosition { 0 };
    std::atomic<std::uint64_t> dropped { 0 };
    Slot slots[capacity] {};
};

Ring ring;

// Everything on the reading side; only threads that may block get here.
struct Consumer
{
    std::mutex mutex;
    std::uint64_t readPosition = 0;
    int captures = 0;
    std::vector<std::string> captured;
};

Consumer& consumer()
{
    static Consumer c;
    return c;
}

juce::String format (const Slot& slot)
{
    juce::String line;

    for (int i = 0; i < slot.count; ++i)
    {
        const auto& piece = slot.pieces[i];
        line += juce::String (piece.text != nullptr ? piece.text : "");

        switch (piece.value.kind)
        {
            case Value::Kind::integer: line += juce::String (piece.value.i); break;
            case Value::Kind::real:    line += juce::String (piece.value.f); break;
            case Value::Kind::none:    break;
        }
    }

    return line;
}

// The caller holds the consumer's mutex, which also keeps the lines of two drainers in order.
void drainLocked (Consumer& c)
{
    for (;;)
    {
        auto& slot = ring.slots[c.readPosition & indexMask];
        const auto lapStart = c.readPosition & ~indexMask;

        if (slot.turn.load (std::memory_order_acquire) != lapStart + 1)
            return;

        const auto line = format (slot);
        slot.turn.store (lapStart + (std::uint64_t) capacity, std::memory_order_release);
        ++c.readPosition;

        if (c.captures > 0)
            c.captured.push_back (line.toStdString());
        else
            juce::Logger::outputDebugString (line);
    }
}

struct Drainer
{
    std::mutex lifecycle;
    int users = 0;
    std::thread thread;

    std::mutex wakeMutex;
    std::condition_variable wake;
    bool stopRequested = false;

    ~Drainer()
    {
        // Only reached with a user still alive at exit; a running std::thread would terminate.
        stop();
    }

    void run()
    {
        for (;;)
        {
            {
                std::unique_lock<std::mutex> wait (wakeMutex);

                if (wake.wait_for (wait, std::chrono::milliseconds (10), [this] { return stopRequested; }))
                    break;
            }

            drainInBackground();
        }

        drainInBackground();
    }

    void stop()
    {
        if (! thread.joinable())
            return;

        {
            const std::lock_guard<std::mutex> l (wakeMutex);
            stopRequested = true;
        }

        wake.notify_all();
        thread.join();
    }

    static void drainInBackground()
    {
        auto& c = consumer();
        const std::lock_guard<std::mutex> l (c.mutex);

        if (c.captures == 0)
            drainLocked (c);
    }
};

Drainer& drainer()
{
    static Drainer d;
    return d;
}
} // namespace

void post (std::initializer_list<Piece> pieces) noexcept
{
    jassert (pieces.size() <= (size_t) maxPieces);

    auto position = ring.writePosition.load (std::memory_order_relaxed);
    Slot* slot = nullptr;
    std::uint64_t lapStart = 0;

    for (;;)
    {
        slot = &ring.slots[position & indexMask];
        lapStart = position & ~indexMask;
        const auto turn = slot->turn.load (std::memory_order_acquire);

        if (turn == lapStart)
        {
            if (ring.writePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                break;
        }
        else if (turn < lapStart)
        {
            // The slot still holds last lap's line: the queue is full.
            ring.dropped.fetch_add (1, std::memory_order_relaxed);
            return;
        }
        else
        {
            position = ring.writePosition.load (std::memory_order_relaxed);
        }
    }

    int count = 0;

    for (const auto& piece : pieces)
    {
        if (count == maxPieces)
            break;

        slot->pieces[count++] = piece;
    }

    slot->count = count;
    slot->turn.store (lapStart + 1, std::memory_order_release);
}

std::uint64_t droppedCount() noexcept
{
    return ring.dropped.load (std::memory_order_relaxed);
}

void flush()
{
    auto& c = consumer();
    const std::lock_guard<std::mutex> l (c.mutex);
    drainLocked (c);
}

DrainUser::DrainUser()
{
    auto& d = drainer();
    const std::lock_guard<std::mutex> l (d.lifecycle);

    if (d.users++ == 0)
    {
        d.stopRequested = false;
        d.thread = std::thread ([&d] { d.run(); });
    }
}

DrainUser::~DrainUser()
{
    auto& d = drainer();
    const std::lock_guard<std::mutex> l (d.lifecycle);

    if (--d.users == 0)
        d.stop();
}

Capture::Capture()
{
    auto& c = consumer();
    const std::lock_guard<std::mutex> l (c.mutex);
    drainLocked (c);
    ++c.captures;
}

Capture::~Capture()
{
    auto& c = consumer();
    const std::lock_guard<std::mutex> l (c.mutex);
    drainLocked (c);

    if (--c.captures == 0)
        c.captured.clear();
}

std::vector<std::string> Capture::takeLines()
{
    auto& c = consumer();
    const std::lock_guard<std::mutex> l (c.mutex);
    drainLocked (c);
    return std::exchange (c.captured, {});
}
} // namespace DiagnosticLog
