/*
 * Implements the recorder of parameter changes and the fixture's set-up, input and screen helpers.
 * HostParameterChanges maps each hosted parameter's index to the plug-in's identifier by matching
 * hashed IDs. It listens to every parameter and appends begin, change and end events to a log
 * under a mutex, which all its queries read. SetUp loads the bundle, fills byIdentifier with the
 * same hashing, starts watching, prepares the renderer, opens the editor before audio starts and
 * waits for a first block; TearDown undoes these in reverse. Input helpers turn editor points into
 * screen points through the window's bounds and pump the message loop between steps, and the image
 * helpers compare and measure screen grabs.
 */
#include "HostedEditorFixture.h"

namespace lumetra::testing
{
namespace
{
juce::String bundlePath()
{
    // An empty or unset variable falls back to the compiled-in bundle path.
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("LUMETRA_TEST_BUNDLE", {});
    return fromEnvironment.isNotEmpty() ? fromEnvironment : juce::String (LUMETRA_BUNDLE);
}

// JUCE's VST3 client numbers a parameter by the hash of its string ID.
juce::String hostedIdFor (int identifier)
{
    // Masking the sign bit keeps the number non-negative, so a negative hash becomes itself plus
    // 2^31.
    return juce::String (juce::String (identifier).hashCode() & 0x7fffffff);
}
} // namespace

//==============================================================================
void HostParameterChanges::watch (juce::AudioPluginInstance& i)
{
    // Dropping the listeners first means watching again never leaves them on an earlier instance
    // or adds them twice.
    unwatch();
    instance = &i;
    // A reverse table of all 355 identifiers turns each parameter's lookup into one map find,
    // rather than 355 hash comparisons per parameter.
    std::map<juce::String, int> identifierOfHostedId;
    for (int n = 0; n < 355; ++n)
        identifierOfHostedId[hostedIdFor (n)] = n;

    for (auto* p : i.getParameters())
    {
        // Parameters whose ID matches no identifier's hash, or that aren't hosted parameters, are
        // recorded as -1.
        int identifier = -1;
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (auto found = identifierOfHostedId.find (hosted->getParameterID()); found != identifierOfHostedId.end())
                identifier = found->second;
        // Keyed by index because the listener callbacks receive only the parameter's index.
        identifierOfIndex[p->getParameterIndex()] = identifier;
        p->addListener (this);
    }
}

void HostParameterChanges::unwatch()
{
    // With no instance watched this only clears the pointer, so calling it twice or before watch
    // changes nothing else.
    if (instance != nullptr)
        for (auto* p : instance->getParameters())
            p->removeListener (this);
    instance = nullptr;
}

void HostParameterChanges::parameterValueChanged (int parameterIndex, float newValue)
{
    record (Event::Kind::change, parameterIndex, newValue);
}

void HostParameterChanges::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    record (gestureIsStarting ? Event::Kind::begin : Event::Kind::end, parameterIndex, 0.0f);
}

void HostParameterChanges::record (Event::Kind kind, int parameterIndex, float value)
{
    // The index map is read without the lock: watch fills it before adding the listeners, and only
    // the log is shared with the readers.
    const auto found = identifierOfIndex.find (parameterIndex);
    std::lock_guard<std::mutex> guard (lock);
    // An index missing from the map is logged as -1, like a parameter that isn't the plug-in's.
    log.push_back ({ kind, found != identifierOfIndex.end() ? found->second : -1, value });
}

std::vector<HostParameterChanges::Change> HostParameterChanges::all() const
{
    std::lock_guard<std::mutex> guard (lock);
    std::vector<Change> changes;
    for (const auto& e : log)
        if (e.kind == Event::Kind::change)
            changes.push_back ({ e.identifier, e.value });
    return changes;
}

std::vector<HostParameterChanges::Event> HostParameterChanges::events() const
{
    std::lock_guard<std::mutex> guard (lock);
    // Returns a copy taken under the lock, so the caller can walk it while new events keep
    // arriving.
    return log;
}

int HostParameterChanges::count (Event::Kind kind, int identifier) const
{
    std::lock_guard<std::mutex> guard (lock);
    return (int) std::count_if (log.begin(), log.end(), [&] (auto& e) { return e.kind == kind && e.identifier == identifier; });
}

int HostParameterChanges::countFor (int identifier) const { return count (Event::Kind::change, identifier); }
int HostParameterChanges::beginsOf (int identifier) const { return count (Event::Kind::begin, identifier); }
int HostParameterChanges::endsOf (int identifier) const { return count (Event::Kind::end, identifier); }

std::string HostParameterChanges::gesturesOf (int identifier) const
{
    std::lock_guard<std::mutex> guard (lock);
    std::string letters;
    for (const auto& e : log)
        if (e.identifier == identifier)
            letters += e.kind == Event::Kind::begin ? 'b' : e.kind == Event::Kind::end ? 'e' : 'c';
    return letters;
}

::testing::AssertionResult HostParameterChanges::changesInsideGestures (int identifier) const
{
    const auto letters = gesturesOf (identifier);
    bool open = false;
    for (size_t i = 0; i < letters.size(); ++i)
    {
        const auto c = letters[i];
        // A 'b' while a gesture is open is a nested begin, and a 'c' or 'e' while none is open
        // lies outside a gesture. For example, "bcec" fails at index 3, the change after the end.
        if (c == 'b' ? open : ! open)
            return ::testing::AssertionFailure() << "parameter " << identifier << ": '" << c << "' at " << i << " of \""
                                                 << letters << "\" (b begin, c change, e end)";
        // Changes leave the state alone; a begin opens it and an end closes it.
        if (c != 'c')
            open = c == 'b';
    }
    // A trailing begin with no end, e.g. "bc", fails here after the loop.
    if (open)
        return ::testing::AssertionFailure() << "parameter " << identifier << ": a gesture left open in \"" << letters << "\"";
    return ::testing::AssertionSuccess();
}

float HostParameterChanges::lastValueOf (int identifier) const
{
    std::lock_guard<std::mutex> guard (lock);
    // Walks back from the newest event, so the latest change wins.
    for (auto e = log.rbegin(); e != log.rend(); ++e)
        if (e->kind == Event::Kind::change && e->identifier == identifier)
            return e->value;
    // NaN compares unequal to every value, so an EXPECT_EQ against a value that was never reported
    // fails.
    return std::numeric_limits<float>::quiet_NaN();
}

void HostParameterChanges::clear()
{
    std::lock_guard<std::mutex> guard (lock);
    log.clear();
}

//==============================================================================
void HostedEditorFixture::SetUp()
{
    lumetra::host::prepareX11();
    // A fatal assertion returns from SetUp, and gtest skips the test body but still runs TearDown,
    // which copes with the members left empty.
    ASSERT_TRUE (desktop.isOpen()) << "no X display: run under xvfb-run";

    // Parked before the editor appears, so nothing in it starts under the pointer.
    parkPointer();

    juce::String error;
    auto plugin = lumetra::host::loadBundle (bundlePath(), 44100.0, 512, error);
    ASSERT_NE (plugin.instance, nullptr) << error;
    instance = std::move (plugin.instance);

    // The same hash match as in watch, giving parameter(n) its lookup.
    for (auto* p : instance->getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            for (int n = 0; n < 355; ++n)
                if (hosted->getParameterID() == hostedIdFor (n))
                    byIdentifier[n] = p;
    changes.watch (*instance);

    renderer = std::make_unique<lumetra::host::RealtimeRenderer> (*instance, lumetra::host::RealtimeRenderer::Options {});
    // The hook runs after byIdentifier is filled, so an override may call parameter(); it runs
    // before prepare and start.
    beforeAudioStarts (*renderer);
    renderer->prepare();

    // Opened before the first block, the editor lends the plug-in the host's run loop, so that
    // the plug-in's latency report (on its first block, sent on asynchronously) reaches the
    // host on its message thread.
    ASSERT_TRUE (openEditor());
    renderer->start();
    // Waits for at least one rendered block, then pumps so messages that block sent are handled.
    ASSERT_TRUE (waitFor ([this] { return renderer->getBlocksRendered() > 0; }));
    pump (50);
}

void HostedEditorFixture::TearDown()
{
    // The grace wait applies only when an editor was opened, so a SetUp that stopped earlier skips
    // the long wait.
    const bool editorWasOpened = everOpened;
    closeEditor();
    if (editorWasOpened)
        pump (lumetra::host::editorCloseGraceMilliseconds);
    // The renderer is null when SetUp stopped before creating it.
    if (renderer != nullptr)
        renderer->stop();
    renderer.reset();
    // Listeners are removed while the instance and its parameters still exist, before it is reset.
    changes.unwatch();
    byIdentifier.clear();
    instance.reset();
}

bool HostedEditorFixture::openEditor (int settleMilliseconds)
{
    // An editor already open returns true at once, without waiting to settle.
    if (window != nullptr)
        return true;
    window = std::make_unique<lumetra::host::EditorWindow> (*instance, editorOrigin);
    // Set before waiting, so TearDown's grace wait applies even when the window never shows.
    everOpened = true;
    // Waits up to 10 s for the window to show.
    return window->getEditor() != nullptr && window->waitUntilShown (desktop, 10000, settleMilliseconds);
}

void HostedEditorFixture::closeEditor()
{
    window.reset();
    // Pumps so the plug-in can handle its window's destruction.
    pump (20);
}

juce::Rectangle<int> HostedEditorFixture::editorScreenBounds() const
{
    return window != nullptr ? window->getScreenBounds() : juce::Rectangle<int>();
}

unsigned long HostedEditorFixture::pluginWindow() const
{
    return window != nullptr ? window->findPluginWindow (desktop) : 0;
}

unsigned long HostedEditorFixture::topWindowAt (juce::Point<int> editorPoint) const
{
    const auto path = desktop.windowPathAt (desktop.getRootWindow(), toScreen (editorPoint));
    // The path starts at the root, so its second entry is the top-level window under the point; a
    // path holding only the root gives 0.
    return path.size() > 1 ? path[1] : 0;
}

juce::AudioProcessorParameter& HostedEditorFixture::parameter (int identifier)
{
    auto found = byIdentifier.find (identifier);
    if (found == byIdentifier.end())
        throw std::out_of_range ("no hosted parameter with identifier " + std::to_string (identifier));
    return *found->second;
}

void HostedEditorFixture::setFromHost (int identifier, float normalised)
{
    parameter (identifier).setValue (normalised);
}

void HostedEditorFixture::moveTo (juce::Point<int> p)
{
    desktop.moveTo (toScreen (p));
    settle();
}

void HostedEditorFixture::parkPointer()
{
    // One pixel in from the bottom-right corner, so the point stays on the screen.
    desktop.moveTo (desktop.getScreenArea().getBottomRight() - juce::Point<int> (1, 1));
    settle();
}

void HostedEditorFixture::click (juce::Point<int> p, int button)
{
    moveTo (p);
    desktop.button (button, true);
    settle();
    desktop.button (button, false);
    settle();
}

void HostedEditorFixture::doubleClick (juce::Point<int> p)
{
    moveTo (p);
    // The 10 ms pauses are shorter than settle's 30 ms, keeping the two presses close together.
    for (int i = 0; i < 2; ++i)
    {
        desktop.button (1, true);
        pump (10);
        desktop.button (1, false);
        pump (10);
    }
    settle();
}

void HostedEditorFixture::drag (juce::Point<int> from, juce::Point<int> to, int steps, int button)
{
    moveTo (from);
    desktop.button (button, true);
    settle();
    // Clamped to at least one step so the division below never divides by zero.
    steps = juce::jmax (1, steps);
    for (int i = 1; i <= steps; ++i)
    {
        // Integer steps, e.g. from (684, 148) to (684, 228) in 10 steps gives y = 156, 164, ...
        // 228, ending exactly on `to`.
        desktop.moveTo (toScreen (from + (to - from) * i / steps));
        pump (15);
    }
    settle();
    desktop.button (button, false);
    settle();
}

void HostedEditorFixture::scroll (juce::Point<int> p, int clicks)
{
    moveTo (p);
    for (int i = 0; i < std::abs (clicks); ++i)
    {
        // X reports the wheel as buttons: 4 for up, 5 for down.
        const int wheel = clicks > 0 ? 4 : 5;
        desktop.button (wheel, true);
        desktop.button (wheel, false);
        pump (15);
    }
    settle();
}

void HostedEditorFixture::type (const juce::String& text)
{
    for (auto c : text)
    {
        // EXPECT rather than ASSERT, so one missing key fails the test but the rest of the text is
        // still typed.
        EXPECT_TRUE (desktop.character (c, true)) << "no key for '" << juce::String::charToString (c) << "'";
        desktop.character (c, false);
        pump (10);
    }
    settle();
}

void HostedEditorFixture::pressKey (const juce::String& keysymName)
{
    EXPECT_TRUE (desktop.key (keysymName, true)) << "no key " << keysymName;
    desktop.key (keysymName, false);
    settle();
}

juce::Image HostedEditorFixture::screenshot (juce::Rectangle<int> editorArea) const
{
    return desktop.grab (editorArea + editorScreenBounds().getPosition());
}

namespace
{
template <typename Visit>
bool forEachDifferingPixel (const juce::Image& a, const juce::Image& b, int tolerance, Visit&& visit)
{
    // Images of different sizes visit nothing and return false, which the callers below treat as
    // wholly different.
    if (a.getBounds() != b.getBounds())
        return false;

    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly), pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = pa.getPixelColour (x, y), q = pb.getPixelColour (x, y);
            // Alpha is ignored; only the three colour channels are compared.
            if (std::abs (p.getRed() - q.getRed()) > tolerance || std::abs (p.getGreen() - q.getGreen()) > tolerance
                || std::abs (p.getBlue() - q.getBlue()) > tolerance)
                visit (x, y);
        }
    return true;
}

template <typename Visit>
void forEachPixel (const juce::Image& image, Visit&& visit)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            visit (pixels.getPixelColour (x, y));
}
} // namespace

int HostedEditorFixture::differingPixels (const juce::Image& a, const juce::Image& b, int tolerance)
{
    int count = 0;
    if (! forEachDifferingPixel (a, b, tolerance, [&count] (int, int) { ++count; }))
        return juce::jmax (a.getWidth() * a.getHeight(), b.getWidth() * b.getHeight());
    return count;
}

juce::Rectangle<int> HostedEditorFixture::differingArea (const juce::Image& a, const juce::Image& b, int tolerance)
{
    juce::Rectangle<int> area;
    // Grows the rectangle one pixel at a time, starting from the first differing pixel.
    if (! forEachDifferingPixel (a, b, tolerance, [&area] (int x, int y)
          { area = area.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : area.getUnion ({ x, y, 1, 1 }); }))
        return a.getBounds().getUnion (b.getBounds());
    return area;
}

double HostedEditorFixture::meanBrightness (const juce::Image& image)
{
    // An invalid image returns 0, which also avoids dividing by a zero pixel count.
    if (! image.isValid())
        return 0.0;
    double sum = 0.0;
    // Each pixel's brightness is the plain mean of its three channels.
    forEachPixel (image, [&sum] (juce::Colour p) { sum += (p.getRed() + p.getGreen() + p.getBlue()) / 3.0; });
    return sum / (image.getWidth() * image.getHeight());
}

double HostedEditorFixture::brightest (const juce::Image& image)
{
    // Starts at 0, so an empty image gives 0.
    double most = 0.0;
    forEachPixel (image, [&most] (juce::Colour p) { most = juce::jmax (most, (p.getRed() + p.getGreen() + p.getBlue()) / 3.0); });
    return most;
}

bool HostedEditorFixture::waitForScreenChange (juce::Rectangle<int> editorArea, const juce::Image& before, int minPixels,
                                               int timeoutMilliseconds) const
{
    // A fresh screenshot is taken at each check and compared at the default tolerance of 8.
    return lumetra::host::pumpUntil ([&] { return differingPixels (screenshot (editorArea), before) >= minPixels; },
                                     timeoutMilliseconds, 20);
}
} // namespace lumetra::testing

// The shared test main's child-process probes belong to the unit tests.
#include "TestProbes.h"
int runLeakProbe (const juce::String&) { return 2; }
