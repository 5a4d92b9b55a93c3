/*
 * Offers the uses of a dropped MIDI clip as a menu and carries out the chosen one through the
 * processor, whose answer becomes the status text. The item ids are the contract between building
 * the menu and handling its result, so change them on both sides together. The harp's file chooser
 * takes the same import route as the menu's harp item.
 */
#include "editor/menus/ClipMenu.h"
#include "processor/TalvOskaProcessor.h"

bool isMidiClipPath (const juce::String& path)
{
    return path.endsWithIgnoreCase (".mid") || path.endsWithIgnoreCase (".midi") || path.endsWithIgnoreCase (".smf");
}

juce::PopupMenu createClipMenu (const juce::String& clipName)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("CLIP  " + clipName + "  (THE FILE IS NEVER CHANGED)");
    menu.addItem (1, "AS TOWN  -  its chords bar by bar, and its key");
    menu.addItem (2, "AS BELLS  -  its notes, held as the bells");
    // The offset in the id carries the ringer: j = 2 shows C with id 12, and the handler's 12 - 10
    // gives 2 again.
    for (int j = 0; j < 4; ++j)
    {
        const auto x = juce::String::charToString ((juce::juce_wchar) ('A' + j));
        menu.addItem (10 + j, "AS CARD  " + x + "  -  its rhythm on ringer " + x + "'s rope");
    }
    for (int j = 0; j < 4; ++j)
    {
        const auto x = juce::String::charToString ((juce::juce_wchar) ('A' + j));
        menu.addItem (20 + j, "AS RINGER  " + x + "  -  ringer " + x + " plays it, through its card (REVERSE, RE-KEY bend it)");
    }
    menu.addSeparator();
    menu.addItem (30, "AS THE HARP'S LANES  -  its shape, accents and lengths; hold any chord and the harp plays that riff");
    return menu;
}

ClipMenuOutcome handleClipMenuResult (TalvOskaProcessor& processor, const juce::File& file, int id)
{
    using Use = TalvOskaProcessor::ClipUse;
    ClipMenuOutcome outcome;

    // The harp's 30 must be tested before the open range from 20, or it would be taken for ringer
    // 10. A dismissed menu's 0 matches no branch and leaves the outcome empty.
    if (id == 1)
        outcome.status = processor.importClip (file, Use::town, 0);
    else if (id == 2)
        outcome.status = processor.importClip (file, Use::bells, 0);
    else if (id == 30)
    {
        outcome.status = processor.importClipToHarp (file);
        outcome.showHarpFirstPage = true;
    }
    else if (id >= 10 && id <= 19)
        outcome.status = processor.importClip (file, Use::card, id - 10);
    else if (id >= 20)
        outcome.status = processor.importClip (file, Use::ringer, id - 20);

    return outcome;
}

ClipMenuOutcome importChosenHarpClip (TalvOskaProcessor& processor, const juce::File& result)
{
    ClipMenuOutcome outcome;
    if (! result.existsAsFile())
        return outcome;
    outcome.status = processor.importClipToHarp (result);
    outcome.showHarpFirstPage = true;
    return outcome;
}
