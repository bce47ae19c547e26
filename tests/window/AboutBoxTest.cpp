#include "editor/InformationPanelMaker.h"
#include "editor/PanelFixture.h"

using namespace lumetra::testing;

namespace
{
std::vector<juce::AlertWindow*> openAlertWindows()
{
    std::vector<juce::AlertWindow*> windows;

    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            windows.push_back (alert);

    return windows;
}

// Runs the message loop until the condition holds; the bound only keeps a broken run from hanging.
bool runMessagesUntil (const std::function<bool()>& condition)
{
    for (int i = 0; i < 500 && ! condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    return condition();
}
} // namespace

TEST (AboutBox, OpensAnAlertWindowWithOneCloseButtonAndCloses)
{
    PanelFixture<InformationComponent> f { makeInformationPanel, informationBounds };
    auto& about = f.at<juce::DrawableButton> (183, 175);
    ASSERT_TRUE (openAlertWindows().empty());

    about.triggerClick();
    ASSERT_TRUE (runMessagesUntil ([] { return openAlertWindows().size() == 1; }));
    EXPECT_TRUE (about.getToggleState()) << "each click flips the state";

    auto* alert = openAlertWindows().front();
    EXPECT_EQ (alert->getName(), "Lumetra 0.9.2");
    EXPECT_TRUE (alert->isCurrentlyModal());
    ASSERT_EQ (alert->getNumButtons(), 1);

    juce::TextButton* close = nullptr;
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            close = button;

    ASSERT_NE (close, nullptr);
    EXPECT_EQ (close->getButtonText(), "Close");

    close->triggerClick();
    EXPECT_TRUE (runMessagesUntil ([] { return openAlertWindows().empty(); })) << "the box closes with its button";
}

// The host may close the editor while the box is open: the box goes with its panel, rather than
// staying on the desktop to outlive the editor and, with the instance, the module it runs from.
TEST (AboutBox, ClosesWithItsPanel)
{
    PanelFixture<InformationComponent> f { makeInformationPanel, informationBounds };
    f.at<juce::DrawableButton> (183, 175).triggerClick();
    ASSERT_TRUE (runMessagesUntil ([] { return openAlertWindows().size() == 1; }));

    f.panel.reset();
    EXPECT_TRUE (openAlertWindows().empty());
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    // The box's late modal callback finds nothing left to do.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (openAlertWindows().empty());
}
