#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A playhead whose position the test scripts block by block.
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    bool present = true;       // false: getPosition returns nothing
    double bpm = 120.0;
    int numerator = 4;
    double ppq = 0.0;
    bool playing = false;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! present)
            return {};
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { numerator, 4 });
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        return info;
    }
};
