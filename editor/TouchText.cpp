#include "editor/TouchText.h"

#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"

namespace talv::oska::ui
{
    namespace
    {
        constexpr float kTouchMine = 8.0f;
        constexpr float kTouchOff = 0.0f;
    }

    juce::String touchText (const juce::String& typed)
    {
        juce::String kept;
        int letters = 0;
        for (auto c : typed.toUpperCase())
        {
            if (letters >= kMaxTouchLetters)
                break;
            if (c == 'P' || c == 'B' || c == 'S')
            {
                kept += juce::String::charToString (c);
                ++letters;
            }
        }
        return kept;
    }

    juce::String touchLabel (const juce::String& touch)
    {
        return "TOUCH  " + (touch.isEmpty() ? juce::String ("OFF") : touch);
    }

    juce::String touchStatus (const juce::String& touch)
    {
        return touch.isEmpty() ? juce::String ("TOUCH  |  OFF") : "TOUCH  |  MINE  |  " + touch;
    }

    juce::String writeTouch (TalvOskaProcessor& processor, const juce::String& typed)
    {
        const auto touch = touchText (typed);

        float values[kTowerParamCount];
        processor.currentTowerValues (values);
        values[TowerIndex::touch] = touch.isEmpty() ? kTouchOff : kTouchMine;

        // Changes still held back by the parameter state go to the step before this one; the
        // touch and its parameter land in this one.
        processor.editHeld (touchLabel (touch), [&] (Held& held)
        {
            held.material.myTouch = touch.toStdString();
            processor.applyTowerValues (values);
        });
        return touchStatus (touch);
    }
}
