#include "InformationPanelMaker.h"
#include "PanelFixture.h"
#include "ParameterFixture.h"
#include "unit/ProcessorHarness.h"

#include "editor/SectionPanel.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace lumetra::testing;

namespace
{
juce::Label& tempoLabel (PanelFixture<InformationComponent>& f) { return f.at<juce::Label> (164, 70); }
juce::TextButton& initButton (PanelFixture<InformationComponent>& f) { return f.at<juce::TextButton> (164, 87); }

// All 355 parameter objects in identifier order, the two the host never sees included (and
// watched like the others).
std::vector<juce::RangedAudioParameter*> allParameters (LumetraAudioProcessor& p, HostNotifications& host)
{
    std::vector<juce::RangedAudioParameter*> all (355, nullptr);

    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            all.at ((size_t) ranged->paramID.getIntValue()) = ranged;

    for (auto* unseen : { p.lfo1Parameters.filterGain, p.lfo2Parameters.filterGain })
    {
        if (! p.getParameters().contains (unseen))
            host.watch (*unseen);

        all.at ((size_t) unseen->paramID.getIntValue()) = unseen;
    }

    return all;
}

// The order in which parameter values change.
class ChangeOrder
{
public:
    explicit ChangeOrder (const std::vector<juce::RangedAudioParameter*>& parameters)
    {
        for (size_t id = 0; id < parameters.size(); ++id)
            watches.push_back (std::make_unique<Watch> (*parameters[id], (int) id, ids));
    }

    std::vector<int> ids;

private:
    struct Watch : juce::AudioProcessorParameter::Listener
    {
        Watch (juce::AudioProcessorParameter& p, int i, std::vector<int>& o) : parameter (p), id (i), order (o) { parameter.addListener (this); }
        ~Watch() override { parameter.removeListener (this); }
        void parameterValueChanged (int, float) override { order.push_back (id); }
        void parameterGestureChanged (int, bool) override {}

        juce::AudioProcessorParameter& parameter;
        int id;
        std::vector<int>& order;
    };

    std::vector<std::unique_ptr<Watch>> watches;
};

// What every control of an editor shows after one poll of every panel, in child order.
std::vector<double> shownAfterOnePoll (juce::AudioProcessorEditor& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* panel = dynamic_cast<SectionPanelBase*> (child))
            panel->poll();
        else if (auto* timer = dynamic_cast<juce::Timer*> (child); timer != nullptr && dynamic_cast<juce::TooltipWindow*> (child) == nullptr)
            timer->timerCallback();

    std::vector<double> shown;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& component)
    {
        for (auto* child : component.getChildren())
        {
            if (dynamic_cast<juce::Button*> (child) || dynamic_cast<juce::ComboBox*> (child) || dynamic_cast<juce::Slider*> (child))
                shown.push_back (shownBy (*child));

            visit (*child);
        }
    };

    visit (editor);
    return shown;
}

// A float step or two around the default: a skewed range's value goes through its normalised form.
double tolerance (const FixtureRow& row) { return std::max (1.0, std::abs (row.defaultValue)) * 1e-6; }
} // namespace

// The tempo is one value for the whole process and any test may have had a block report one,
// so the untouched state is looked at in a fresh process, which exits with 0 when it holds.
[[noreturn]] static void showTempoInAFreshProcess()
{
    juce::String shown;
    {
        PanelFixture<InformationComponent> f { makeInformationPanel, informationBounds };
        shown = tempoLabel (f).getText();
        f.tick();
        shown += " / " + tempoLabel (f).getText();
    }
    std::fprintf (stderr, "shown: %s\n", shown.toRawUTF8());
    std::_Exit (shown == "120.00 BPM / 120.00 BPM" ? 0 : 1);
}

TEST (InformationPanelDeathTest, ShowsTheDefaultTempoBeforeAnyHostReportsOne)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (showTempoInAFreshProcess(), ::testing::ExitedWithCode (0), "shown: ");
}

TEST (InformationPanel, ShowsTheTempoTheLatestBlockReported)
{
    PanelFixture<InformationComponent> f { makeInformationPanel, informationBounds };
    ProcessorHarness host; // another instance: the tempo is shared by all of them

    for (auto [bpm, text] : { std::pair { 128.5, "128.50 BPM" }, { 97.25, "97.25 BPM" }, { 60.0, "60.00 BPM" } })
    {
        host.playHead.bpm = bpm;
        host.process (64);
        f.tick();
        EXPECT_EQ (tempoLabel (f).getText(), juce::String (text));
    }

    // A block without a tempo leaves the last one standing.
    host.playHead.bpm.reset();
    host.process (64);
    f.tick();
    EXPECT_EQ (tempoLabel (f).getText(), "60.00 BPM");
}

TEST (InformationPanel, TextsAndButtons)
{
    PanelFixture<InformationComponent> f { makeInformationPanel, informationBounds };

    EXPECT_EQ (f.at<juce::Label> (128, 154).getText(), "Lumetra");
    EXPECT_EQ (f.at<juce::Label> (112, 134).getText(), "Subtractive Digital Synthesizer");
    EXPECT_EQ (initButton (f).getButtonText(), ">> Init");
    EXPECT_EQ (initButton (f).getTooltip(), "Restore state to factory default.");
    EXPECT_FALSE (initButton (f).getClickingTogglesState());
    EXPECT_EQ (f.at<juce::DrawableButton> (183, 175).getTooltip(), "About Lumetra ...");

    for (auto* label : { &tempoLabel (f), &f.at<juce::Label> (128, 154), &f.at<juce::Label> (112, 134) })
        EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centredRight));

    // The four colour squares, left to right, with the About button as a fifth.
    juce::Image image (juce::Image::ARGB, 200, 192, true);
    {
        juce::Graphics g (image);
        f.panel->paint (g);
    }

    for (auto [x, colour] : { std::pair { 111, 0xff00c3e3u }, { 129, 0xffc4c4c4u }, { 147, 0xffcf3883u }, { 165, 0xff292f37u } })
        EXPECT_EQ (image.getPixelAt (x, 175).getARGB(), colour) << x;

    EXPECT_EQ (image.getPixelAt (100, 175).getAlpha(), 0) << "no background";
}

TEST (InformationPanel, InitSetsEveryParameterToItsDefaultAndEmptiesTheProgramName)
{
    PanelFixture<InformationComponent> f { makeInformationPanel, informationBounds };
    auto& p = *f.processor;
    const auto all = allParameters (p, f.host);
    const auto rows = readParameterFixture();
    ASSERT_EQ (rows.size(), 355u);

    // Four in five parameters away from their defaults, among them both unseen depths.
    std::vector<int> expectedChanges (355, 0);
    for (size_t id = 0; id < 355; ++id)
    {
        if (id % 5 == 0)
            continue;

        auto& parameter = *all[id];
        parameter.setValueNotifyingHost (std::fmod (parameter.getDefaultValue() + 0.37f + 0.001f * (float) id, 1.0f));
        expectedChanges[id] = std::abs (valueOf (parameter) - rows[id].defaultValue) > tolerance (rows[id]) ? 1 : 0;
    }

    ASSERT_EQ (expectedChanges[153] + expectedChanges[192], 2);
    p.changeProgramName (0, "Warm pad");
    ASSERT_EQ (p.programName, "Warm pad");
    f.host.reset();
    ChangeOrder order (all);

    f.panel->buttonClicked (&initButton (f));

    int changed = 0;
    for (size_t id = 0; id < 355; ++id)
    {
        SCOPED_TRACE (std::to_string (id) + " " + rows[id].name.toStdString());
        EXPECT_NEAR (valueOf (*all[id]), rows[id].defaultValue, tolerance (rows[id]));
        EXPECT_EQ (f.host.changesOf (*all[id]), expectedChanges[id]) << "only what differed is reported";
        EXPECT_EQ (f.host.eventsOf (*all[id]), expectedChanges[id] == 1 ? "bce" : "") << "each change in a gesture of its own";
        changed += expectedChanges[id];
    }

    EXPECT_EQ (f.host.changes(), changed);
    EXPECT_TRUE (std::is_sorted (order.ids.begin(), order.ids.end())) << "identifier order";
    EXPECT_EQ ((int) order.ids.size(), changed);
    EXPECT_TRUE (p.programName.isEmpty());

    // A second Init changes nothing. Where no normalised value reaches the default exactly (the
    // LFO frequencies and the unison detunes), the parameter sits a float step from it, and the
    // host hears of that parameter again.
    std::vector<float> once;
    for (auto* parameter : all)
        once.push_back (parameter->getValue());
    f.host.reset();
    f.panel->buttonClicked (&initButton (f));
    for (size_t id = 0; id < 355; ++id)
        EXPECT_EQ (all[id]->getValue(), once[id]) << id;
    EXPECT_LE (f.host.changes(), 4);
    std::printf ("[ measure  ] Init changed %d of 355 parameters\n", changed);
}

TEST (InformationPanel, AfterInitEveryPanelShowsTheDefaultsAtItsNextPoll)
{
    LumetraAudioProcessor reference;
    std::unique_ptr<juce::AudioProcessorEditor> referenceEditor (reference.createEditor());
    const auto defaults = shownAfterOnePoll (*referenceEditor);

    LumetraAudioProcessor processor;
    HostNotifications host { processor };
    const auto all = allParameters (processor, host);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    editor->setVisible (true);

    for (size_t id = 0; id < all.size(); ++id)
        all[id]->setValueNotifyingHost (std::fmod (all[id]->getDefaultValue() + 0.37f + 0.001f * (float) id, 1.0f));

    const auto before = shownAfterOnePoll (*editor);
    ASSERT_EQ (before.size(), defaults.size());
    int differing = 0;
    for (size_t i = 0; i < before.size(); ++i)
        differing += std::abs (before[i] - defaults[i]) > 1e-6 ? 1 : 0;
    EXPECT_GT (differing, 0);

    // The Init button of the editor's own information panel, at (1256, 344) in the editor.
    auto* init = dynamic_cast<juce::TextButton*> (editor->getComponentAt (1256 + 164, 344 + 87));
    ASSERT_NE (init, nullptr);
    dynamic_cast<juce::Button::Listener*> (init->getParentComponent())->buttonClicked (init);

    const auto after = shownAfterOnePoll (*editor);
    ASSERT_EQ (after.size(), defaults.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_NEAR (after[i], defaults[i], std::max (1.0, std::abs (defaults[i])) * 1e-6) << "control " << i;

    std::printf ("[ measure  ] %zu controls in the editor, %d showed non-defaults before Init\n", defaults.size(), differing);
}
