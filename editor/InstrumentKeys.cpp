#include "editor/InstrumentKeys.h"

#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"

namespace talv::oska::ui
{
    juce::String instrumentName (int instrument)
    {
        switch (instrument)
        {
            case 0: return "THE TOWER";
            case 1: return "THE HARP";
            case 2: return "TOWER INTO HARP";
            default: return {};
        }
    }

    InstrumentClick instrumentClick (int key, int current, bool harpShown)
    {
        InstrumentClick click;
        if (key < 0 || key > 2)
            return click;

        if (key == current)
        {
            // The lit TOWER INTO HARP key flips the page; the lit TOWER or HARP key does nothing.
            if (key == 2)
            {
                click.kind = InstrumentClick::Kind::flipView;
                click.harpView = ! harpShown;
            }
            return click;
        }

        const auto name = instrumentName (key);
        click.kind = InstrumentClick::Kind::choose;
        click.harpView = key == 1 ? true : (key == 2 ? harpShown : false);
        click.label = "INSTRUMENT  " + name;
        click.status = "INSTRUMENT  |  " + name
                       + (key == 2 ? "  |  THE TOWER RINGS, THE HARP'S HAND PLAYS ITS BELLS" : "")
                       + "  |  UNDO TAKES IT BACK";
        return click;
    }

    void chooseInstrument (TalvOskaProcessor& processor, int instrument, const juce::String& label)
    {
        if (instrument < 0 || instrument > 2)
            return;

        // Earlier changes go into the step before; this change goes into its own step now,
        // however soon the next click comes.
        processor.flushParameterState();
        processor.undoManager.beginNewTransaction (stepName (label));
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
        return {};
    }
}
