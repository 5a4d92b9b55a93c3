/*
 * Reduces typed text to a touch and stores it in the processor as one undo step, with the undo
 * label, the stored touch, the parameter value and the status all built from that one reduced
 * string so that they agree.
 */
#include "editor/TouchText.h"

#include "processor/ChoiceLists.h"
#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"

namespace talv::oska::ui
{
    juce::String touchText (const juce::String& typed)
    {
        juce::String kept;
        int letters = 0;
        for (auto c : typed.toUpperCase())
        {
            // The limit counts kept letters, not typed ones: 70 typed characters of which 10 are
            // spaces and the rest P still keep 60.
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

        // applyTowerValues takes the whole array, so it is filled with the current values first
        // and only the touch entry changes.
        float values[kTowerParamCount];
        processor.currentTowerValues (values);
        values[TowerIndex::touch] = (float) (touch.isEmpty() ? TouchChoice::off : TouchChoice::mine);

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
