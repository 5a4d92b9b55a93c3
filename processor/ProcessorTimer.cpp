#include "processor/TalvOskaProcessor.h"
#include "processor/MidiMap.h"
#include "content/FactoryList.h"

// Carries out on the message thread what MIDI asked for on the audio thread: a finished MIDI
// learn (saving the map file), a program change, the MIDI actions, and the TAKE drain.
void TalvOskaProcessor::timerCallback()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm == nullptr || ! mm->isThisTheMessageThread())
        return;

    auto status = [this] (const juce::String& text)
    {
        if (onStatus)
            onStatus (text);
    };

    if (midiMap != nullptr)
    {
        auto& map = *midiMap;

        const int learned = map.lastLearned.exchange (0);
        int channel = 0, cc = 0, target = -1;
        if (learned > 0)
        {
            const int slot = (learned - 1) % MidiMap::numSlots;
            channel = slot / 128 + 1;
            cc = slot % 128;
            target = map.link[slot].load() - 1;
            map.saveMidiMap();
        }

        const int action = map.pendingAction.exchange (-1);
        const int program = map.pendingProgram.exchange (-1);

        if (learned > 0)
        {
            // The links are part of the project's state: the host should know it changed.
            updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
        }

        if (learned > 0)
            status ("MIDI  |  " + midiTargetName (target) + "  <  CC " + juce::String (cc)
                    + ", CHANNEL " + juce::String (channel));

        const int count = (int) factoryList().size();

        if (program >= 0 && program < count)
        {
            loadFactoryPreset (program);
            status ("MIDI  |  PROGRAM " + juce::String (program) + "  |  " + held.presetName);
        }

        switch (action)
        {
            case 0:
                randomRequest = true;
                break;

            case 1:
            case 2:
                // With no factory list there is nothing to step through.
                if (count > 0)
                {
                    const int index = action == 1 ? (held.factory + 1) % count
                                                  : (held.factory + count - 1) % count;
                    loadFactoryPreset (index);
                    status ("MIDI  |  " + held.presetName);
                }
                break;

            case 3:
                tower.callRequest.store (1);
                status ("MIDI  |  BOB");
                break;

            case 4:
                tower.callRequest.store (2);
                status ("MIDI  |  SINGLE");
                break;

            default:
                break;
        }
    }

    drainTakeFifos();

    if (editorRestingRefresh)
        editorRestingRefresh();
}
