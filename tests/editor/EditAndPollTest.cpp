#include "ControlTable.h"

#include "editor/FilterComponent.h"
#include "editor/envelopes/Envelope1Component.h"

using namespace lumetra::testing;

namespace
{
using P = LumetraAudioProcessor;

constexpr juce::Point<int> filterType { 64, 68 }, cutoff { 36, 148 };
constexpr int filterCutoffDepth = 20; // envelope 1's call-out: the knob on the filter's cutoff

struct Panels
{
    PanelFixture<FilterComponent> filter { &P::filterParameters, { 0, 0, 128, 336 } };
    PanelFixture<Envelope1Component> envelope { &P::envelope1Parameters, { 0, 0, 352, 168 } };

    juce::Slider& depthKnob()
    {
        // The call-out builds its content when it opens; its knobs exist from the start.
        return *envelope.panel->destinationsCallOut().depthSlider (filterCutoffDepth);
    }
    juce::AudioParameterFloat& depth() { return *envelope.panel->destinationsCallOut().depthParameter (filterCutoffDepth); }
};

// A widget the user moves, the parameter it writes, where it starts and where the user takes it.
struct Edit
{
    const char* name;
    std::function<juce::Component& (Panels&)> widget;
    std::function<juce::RangedAudioParameter& (Panels&)> parameter;
    std::function<HostNotifications& (Panels&)> host;
    std::function<void()> tick;
    float from, to;
};

std::vector<Edit> edits (Panels& p)
{
    const auto filterTick = [&p] { p.filter.tick(); };
    const auto envelopeTick = [&p] { p.envelope.tick(); };
    auto filterHost = [] (Panels& q) -> HostNotifications& { return q.filter.host; };

    return {
        { "filter type (menu pick)", [] (Panels& q) -> juce::Component& { return q.filter.widgetAt (filterType.x, filterType.y); },
          [] (Panels& q) -> juce::RangedAudioParameter& { return *q.filter.processor->filterParameters.type; }, filterHost,
          filterTick, 1.0f, 4.0f },
        { "cutoff knob", [] (Panels& q) -> juce::Component& { return q.filter.widgetAt (cutoff.x, cutoff.y); },
          [] (Panels& q) -> juce::RangedAudioParameter& { return *q.filter.processor->filterParameters.cutoff; }, filterHost,
          filterTick, 800.0f, 2500.0f },
        { "call-out depth knob", [] (Panels& q) -> juce::Component& { return q.depthKnob(); },
          [] (Panels& q) -> juce::RangedAudioParameter& { return q.depth(); },
          [] (Panels& q) -> HostNotifications& { return q.envelope.host; }, envelopeTick, 10.0f, -35.5f },
    };
}

void setAsync (juce::Component& widget, double value)
{
    if (auto* box = dynamic_cast<juce::ComboBox*> (&widget))
        box->setSelectedItemIndex ((int) value, juce::sendNotificationAsync);
    else if (auto* slider = dynamic_cast<juce::Slider*> (&widget))
        slider->setValue (value, juce::sendNotificationAsync);
}

void deliverPendingMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
} // namespace

// A menu pick reaches its parameter a message after the box changed; a poll in between must
// neither put the old value back nor lose the pick. The same holds for any control whose change
// arrives late, and for a call-out's depth knobs.
TEST (EditsAndPolls, AnEditOnItsWayIsWrittenOnceAndNeverPutBack)
{
    Panels p;

    for (const auto& e : edits (p))
    {
        SCOPED_TRACE (e.name);
        auto& widget = e.widget (p);
        auto& parameter = e.parameter (p);
        auto& host = e.host (p);

        setFromHost (parameter, e.from, host);
        e.tick();
        ASSERT_NEAR (shownBy (widget), e.from, 1e-4);

        setAsync (widget, e.to);
        e.tick(); // the poll runs before the notification
        EXPECT_NEAR (shownBy (widget), e.to, 1e-4) << "the poll put the old value back";
        EXPECT_EQ (host.changes(), 0);

        deliverPendingMessages();
        EXPECT_NEAR (valueOf (parameter), e.to, 1e-5 * std::abs (e.to)) << "the edit was lost";
        EXPECT_EQ (host.eventsOf (parameter), "bce");

        e.tick();
        EXPECT_NEAR (shownBy (widget), e.to, 1e-4);
        EXPECT_EQ (host.changes(), 1) << "nothing written back";

        // The host taking the edit back before the next poll still shows.
        setFromHost (parameter, e.from, host);
        e.tick();
        EXPECT_NEAR (shownBy (widget), e.from, 1e-4);
        EXPECT_EQ (host.changes(), 0);
    }
}

namespace
{
juce::MouseEvent mouseEvent (juce::Component& on, juce::Point<float> at, juce::Point<float> down, bool dragged,
                             int buttons = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys (buttons), 1.0f,
                             0.0f, 0.0f, 0.0f, 0.0f, &on, &on, now, down, now, 1, dragged);
}

void press (juce::Slider& slider) { slider.mouseDown (mouseEvent (slider, { 28, 20 }, { 28, 20 }, false)); }

void dragBy (juce::Slider& slider, int pixels)
{
    for (int y = 1; y <= pixels; ++y)
        slider.mouseDrag (mouseEvent (slider, { 28.0f, 20.0f - (float) y }, { 28, 20 }, true));
}

void release (juce::Slider& slider) { slider.mouseUp (mouseEvent (slider, { 28, 10 }, { 28, 20 }, true)); }

bool paired (const std::string& events)
{
    return std::count (events.begin(), events.end(), 'b') == std::count (events.begin(), events.end(), 'e');
}
} // namespace

// A drag is one gesture from press to release, as are a double-click reset and a wheel move; a
// knob whose panel goes mid-drag (the host closing the editor) still ends its gesture.
TEST (EditsAndPolls, EverySliderEditIsOneGestureAlsoWhenThePanelGoesMidDrag)
{
    for (const auto& knobOf : { std::function<juce::Slider& (Panels&)> ([] (Panels& q) -> juce::Slider& {
                                    return q.filter.at<juce::Slider> (cutoff.x, cutoff.y); }),
                                std::function<juce::Slider& (Panels&)> ([] (Panels& q) -> juce::Slider& { return q.depthKnob(); }) })
    {
        auto p = std::make_unique<Panels>();
        auto& knob = knobOf (*p);
        const bool inCallOut = &knob == &p->depthKnob();
        SCOPED_TRACE (inCallOut ? "call-out depth knob" : "cutoff knob");
        auto& parameter = inCallOut ? static_cast<juce::RangedAudioParameter&> (p->depth())
                                    : *p->filter.processor->filterParameters.cutoff;
        auto& host = inCallOut ? p->envelope.host : p->filter.host;

        // Away from both ends and from the double-click value, so that every edit moves it.
        setFromHost (parameter, parameter.convertFrom0to1 (0.4f), host);
        inCallOut ? p->envelope.tick() : p->filter.tick();

        press (knob);
        EXPECT_EQ (host.eventsOf (parameter), "b") << "the gesture opens with the press";
        dragBy (knob, 12);
        release (knob);
        const auto dragged = host.eventsOf (parameter);
        EXPECT_TRUE (HostNotifications::isOneGesture (dragged)) << dragged;
        EXPECT_GT (dragged.size(), 3u) << "a drag moves in steps";

        host.reset();
        knob.mouseDoubleClick (mouseEvent (knob, { 28, 20 }, { 28, 20 }, false));
        EXPECT_EQ (host.eventsOf (parameter), "bce") << "double-click reset";

        host.reset();
        juce::MouseWheelDetails wheel { 0.0f, -0.5f, false, false, false }; // down: the reset left it at its top or middle
        knob.mouseWheelMove (mouseEvent (knob, { 28, 20 }, { 28, 20 }, false, 0), wheel);
        EXPECT_EQ (host.eventsOf (parameter), "bce") << "wheel";

        host.reset();
        press (knob);
        dragBy (knob, 5);
        // The panel goes with the button still down; the processor stays, as it does in a host.
        if (inCallOut)
            p->envelope.panel.reset();
        else
            p->filter.panel.reset();
        const auto cut = host.eventsOf (parameter);
        EXPECT_EQ (cut.back(), 'e') << cut;
        EXPECT_TRUE (paired (cut)) << cut;
    }
}
