/*
 * Decides what the header's instrument and call keys do, and carries it out on the processor.
 * instrumentClick() only works out the result, changing nothing; when its kind is choose,
 * chooseInstrument() is the function that sets the parameter, using the label made here.
 * requestCall() passes a call on and returns the text to show.
 */
#include "editor/InstrumentKeys.h"

#include "processor/ChoiceLists.h"
#include "processor/TalvOskaProcessor.h"

namespace talv::oska::ui
{
    juce::String instrumentName (int instrument)
    {
        if (instrument < 0 || instrument >= InstrumentChoice::count)
            return {};
        return InstrumentChoice::names[instrument];
    }

    InstrumentClick instrumentClick (int key, int current, bool harpShown)
    {
        InstrumentClick click;
        using I = InstrumentChoice;
        // A key out of range returns the default click, whose kind is nothing.
        if (key < 0 || key >= I::count)
            return click;

        if (key == current)
        {
            // The lit TOWER INTO HARP key flips the page; the lit TOWER or HARP key does nothing.
            if (key == I::towerIntoHarp)
            {
                click.kind = InstrumentClick::Kind::flipView;
                click.harpView = ! harpShown;
            }
            return click;
        }

        const auto name = instrumentName (key);
        click.kind = InstrumentClick::Kind::choose;
        // THE HARP asks for the harp page and THE TOWER for the tower page, while TOWER INTO HARP
        // keeps whichever page is showing.
        click.harpView = key == I::harp ? true : (key == I::towerIntoHarp ? harpShown : false);
        click.label = "INSTRUMENT  " + name;
        click.status = "INSTRUMENT  |  " + name
                       + (key == I::towerIntoHarp ? "  |  THE TOWER RINGS, THE HARP'S HAND PLAYS ITS BELLS" : "")
                       + "  |  UNDO TAKES IT BACK";
        return click;
    }

    void chooseInstrument (TalvOskaProcessor& processor, int instrument, const juce::String& label)
    {
        if (instrument < 0 || instrument >= InstrumentChoice::count)
            return;

        // Earlier changes go into the step before; this change goes into its own step now,
        // however soon the next click comes.
        processor.beginUndoStep (label);
        // The host takes parameter values from 0 to 1, so the parameter's own range converts the
        // instrument number.
        auto* p = processor.towerParams[TowerIndex::instrument];
        p->beginChangeGesture();
        p->setValueNotifyingHost (p->convertTo0to1 ((float) instrument));
        p->endChangeGesture();
        processor.flushParameterState();
    }

    juce::String requestCall (TalvOskaProcessor& processor, int call)
    {
        if (call == 1)
        {
            processor.requestCall (1);
            return "BOB  |  AT THE NEXT LEAD END";
        }
        if (call == 2)
        {
            processor.requestCall (2);
            return "SINGLE  |  AT THE NEXT LEAD END";
        }
        // The empty text tells the caller that no call was requested.
        return {};
    }
}
