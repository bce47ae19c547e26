#include "engine/Voice.h"
#include "engine/Sound.h"

Voice::Voice (Oscillator1Parameters* o1, Oscillator2Parameters* o2, Oscillator3Parameters* o3, Oscillator4Parameters* o4,
              DriveParameters* d, FilterParameters* f, Envelope1Parameters* e1, Envelope2Parameters* e2,
              LFO1Parameters* l1, LFO2Parameters* l2, GlideParameters* g, VoicingParameters* v, UnisonParameters* u,
              PitchwheelParameters* p, VelocityParameters* vel, AftertouchParameters* at,
              Controller1Parameters* c1, Controller2Parameters* c2)
    : oscillator1Parameters (o1), oscillator2Parameters (o2), oscillator3Parameters (o3), oscillator4Parameters (o4),
      driveParameters (d), filterParameters (f), envelope1Parameters (e1), envelope2Parameters (e2),
      lfo1Parameters (l1), lfo2Parameters (l2), glideParameters (g), voicingParameters (v), unisonParameters (u),
      pitchwheelParameters (p), velocityParameters (vel), aftertouchParameters (at),
      controller1Parameters (c1), controller2Parameters (c2)
{
}

bool Voice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<Sound*> (sound) != nullptr;
}
