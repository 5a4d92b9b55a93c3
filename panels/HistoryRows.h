#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <utility>
#include <vector>

class TalvOskaProcessor;

// The history list: rows made from the undo manager's step names, and what a click on a row
// does. Rows from the top: the redo steps, farthest first; the newest done step, marked now;
// older steps; last "OPENED", the state before the oldest step kept.
namespace talv::oska::ui
{
    // The undo manager's step names: done steps newest first, redo steps next first.
    struct HistoryNames
    {
        juce::StringArray undo;
        juce::StringArray redo;

        bool operator== (const HistoryNames& o) const { return undo == o.undo && redo == o.redo; }
        bool operator!= (const HistoryNames& o) const { return ! operator== (o); }
    };

    HistoryNames readHistory (const juce::UndoManager& undoManager);

    // Whether a parameter's value differs from the one its entry in the parameter state holds:
    // a change the parameter state has yet to write into the history (it writes only such
    // differences). It keeps each entry beside its parameter, found once per state tree, and
    // reads them in place: nothing is copied.
    class ParameterWrites
    {
    public:
        bool waiting (TalvOskaProcessor& processor);

    private:
        juce::ValueTree state;
        int entryCount = -1;
        std::vector<std::pair<juce::ValueTree, const std::atomic<float>*>> entries;
    };

    // The processor's history, after its pending parameter changes are written into it. With
    // none pending it only reads the two lists (the write copies the whole parameter state).
    HistoryNames readHistory (TalvOskaProcessor& processor, ParameterWrites& writes);
    HistoryNames readHistory (TalvOskaProcessor& processor);

    // U + R + 1 rows; the now row is row R.
    int historyRowCount (const HistoryNames& names);
    int historyNowRow (const HistoryNames& names);

    struct HistoryRow
    {
        juce::String label;   // what the row shows: the step's label in capitals, or "OPENED"; "NOW   " in front on the now row
        juce::String time;    // the step's time "HH:MM:SS" (local), or "" when the name carries none
        bool now = false;
        bool redo = false;    // a step that was undone and can be redone (drawn dim)
        bool opened = false;  // the last row
    };

    // Row `row`; an empty row outside 0 .. U + R.
    HistoryRow historyRow (const HistoryNames& names, int row);

    // The time in a step name: the whole number after U+001F when it is above 0, else 0.
    juce::int64 stepMillis (const juce::String& name);

    // That time as local "HH:MM:SS", or "" when there is none.
    juce::String stepTimeText (const juce::String& name);

    // A click on a row: how many undos or redos take the history there, and the status text
    // ("UNDO  |  BACK n STEP(S)", "REDO  |  FORWARD n STEP(S)"; nothing on the now row).
    struct HistoryMove
    {
        int undos = 0;
        int redos = 0;
        juce::String status;
    };
    HistoryMove historyClick (const HistoryNames& names, int row);

    // The row of `now` that shows the same point of the history as row `row` of `shown` (the
    // lists as they were drawn; a step may have been written since). -1 when that step is gone.
    int sameRowIn (const HistoryNames& shown, int row, const HistoryNames& now);

    // Carries a move out with the processor's whole-step undo and redo; stops where the history
    // ends.
    void applyHistoryMove (TalvOskaProcessor& processor, const HistoryMove& move);

    // Escape without Shift, Ctrl or Alt closes the history panel.
    bool closesHistory (const juce::KeyPress& key);
}
