#pragma once

#include <initializer_list>
#include <functional>
#include <cstdint>

// Diagnostic lines from the audio thread. A line is a run of static text pieces, each
// followed by an optional number; it is queued as data (no formatting, no allocation,
// no lock) and turned into text on a background thread, where JUCE's debug logger gets it.
namespace DiagnosticLog
{
struct Value
{
    enum class Kind : std::uint8_t { none, integer, real } kind = Kind::none;
    int i = 0;
    float f = 0.0f;
};

inline Value integer (int v) noexcept { Value x; x.kind = Value::Kind::integer; x.i = v; return x; }
inline Value real (float v) noexcept { Value x; x.kind = Value::Kind::real; x.f = v; return x; }
inline Value none() noexcept { return {}; }

struct Piece
{
    const char* text; // must have static storage duration
    Value value;
};

// Queues one line; drops it (and counts the drop) when the queue is full. Never blocks.
void post (std::initializer_list<Piece> pieces) noexcept;
} // namespace DiagnosticLog

#include <string>
#include <vector>

namespace DiagnosticLog
{
constexpr int capacity = 1024;   // lines that can wait at once
constexpr int maxPieces = 16;    // pieces kept per line; more are cut off

// Lines lost because the queue was full, since the program started.
std::uint64_t droppedCount() noexcept;

// Writes every waiting line to the debug output now. Not for the audio thread.
void flush();

// Keeps the background drain running while any instance exists: the synthesiser holds one, so the
// thread starts where the processor is built and is joined, after a last flush, when the last goes.
// Create and destroy only away from the audio thread.
class DrainUser
{
public:
    DrainUser();
    ~DrainUser();
    DrainUser (const DrainUser&) = delete;
    DrainUser& operator= (const DrainUser&) = delete;
};

// For tests: while one exists the background drain leaves the queue alone and lines go to the
// capture instead of the debug output. Lines already waiting when it starts are flushed first.
class Capture
{
public:
    Capture();
    ~Capture();
    Capture (const Capture&) = delete;
    Capture& operator= (const Capture&) = delete;

    // Drains the queue now and hands over every line captured so far.
    std::vector<std::string> takeLines();
};
} // namespace DiagnosticLog
