/*
 * Declares the output panel, whose one knob sets the instrument's gain. It keeps a reference to
 * the output parameters, which must outlive it.
 */
#pragma once

#include "editor/SectionPanel.h"

class OutputParameters;

// The output gain of the whole instrument.
class OutputComponent : public ValueLabelPanel
{
public:
    explicit OutputComponent (OutputParameters&);
    ~OutputComponent() override;

    void resized() override;

private:
    OutputParameters& parameters;

    CustomLabel titleLabel, gainLabel;
    CustomSlider gainSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputComponent)
};
