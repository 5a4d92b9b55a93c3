/*
 * Turns the undo manager's two lists of step names into numbered rows, and a row number back into
 * a count of undos or redos. The readHistory calls take a snapshot, writing waiting parameter
 * changes first when they are given the processor. The row functions then work on that snapshot
 * alone, all with the same numbering: redo names reversed, then the undo names, then OPENED. A
 * snapshot can be older than the history by the time a row is used; sameRowIn carries the row over
 * to a newer one before historyClick counts the steps and applyHistoryMove walks them.
 */
#include "panels/HistoryRows.h"

#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"

namespace talv::oska::ui
{
    namespace
    {
        constexpr juce::juce_wchar unitSeparator = 0x1f;

        // The last millisecond of the year 9999: later times are no step's time.
        constexpr juce::int64 latestMillis = 253402300799999;

        juce::String steps (int n)
        {
            return juce::String (n) + (n == 1 ? " STEP" : " STEPS");
        }
    }

    bool ParameterWrites::waiting (TalvOskaProcessor& processor)
    {
        static const juce::Identifier idKey ("id"), valueKey ("value");
        auto& tree = processor.parameters.state;

        // Each entry's parameter, found by its id once for the state tree the entries are in
        // (a restored state brings a new tree).
        if (state != tree || entryCount != tree.getNumChildren())
        {
            // Comparing trees asks whether both refer to the same shared tree, not whether their
            // contents match. Keeping a reference here also keeps the old tree alive, so a new one
            // cannot be mistaken for it.
            state = tree;
            entryCount = tree.getNumChildren();
            entries.clear();
            for (const auto& entry : tree)
                if (const auto* id = entry.getPropertyPointer (idKey))
                    if (const auto* raw = processor.parameters.getRawParameterValue (id->toString()))
                        entries.emplace_back (entry, raw);
        }

        for (const auto& [entry, raw] : entries)
        {
            // An entry without a stored value counts as waiting. The comparison is exact, with no
            // tolerance, so the smallest difference counts too.
            const auto* stored = entry.getPropertyPointer (valueKey);
            if (stored == nullptr || (float) *stored != raw->load())
                return true;
        }
        return false;
    }

    HistoryNames readHistory (const juce::UndoManager& undoManager)
    {
        return { undoManager.getUndoDescriptions(), undoManager.getRedoDescriptions() };
    }

    HistoryNames readHistory (TalvOskaProcessor& processor, ParameterWrites& writes)
    {
        // The write copies the whole parameter state: only when there is something to write.
        if (writes.waiting (processor))
            processor.flushParameterState();
        return readHistory (processor.undoManager);
    }

    HistoryNames readHistory (TalvOskaProcessor& processor)
    {
        ParameterWrites writes;
        return readHistory (processor, writes);
    }

    int historyRowCount (const HistoryNames& names)
    {
        return names.undo.size() + names.redo.size() + 1;
    }

    int historyNowRow (const HistoryNames& names)
    {
        return names.redo.size();
    }

    // With 2 redo and 3 undo names the rows are 0 to 5: row 0 shows redo[1], row 1 redo[0], row 2
    // is now and shows undo[0], row 5 is OPENED. With no undo names the now row is also the last
    // one and reads "NOW   OPENED".
    HistoryRow historyRow (const HistoryNames& names, int row)
    {
        HistoryRow r;
        const int redoCount = names.redo.size();
        const int undoCount = names.undo.size();
        if (row < 0 || row > redoCount + undoCount)
            return r;

        r.now = row == redoCount;
        r.redo = row < redoCount;
        r.opened = row == redoCount + undoCount;

        if (r.opened)
        {
            r.label = "OPENED";
        }
        else
        {
            const auto& name = r.redo ? names.redo[redoCount - 1 - row] : names.undo[row - redoCount];
            r.label = stepLabel (name).toUpperCase();
            r.time = stepTimeText (name);
        }
        if (r.now)
            r.label = "NOW   " + r.label;
        return r;
    }

    // Digits are read up to the first other character, so "1500x" after the separator gives 1500.
    // Eighteen digits stay below 10^18, which fits in 64 bits, so the sum cannot overflow before
    // the range check; leading zeros count as digits too.
    juce::int64 stepMillis (const juce::String& name)
    {
        const int sep = name.indexOfChar (unitSeparator);
        if (sep < 0)
            return 0;

        juce::int64 ms = 0;
        int digits = 0;
        for (auto p = name.getCharPointer() + (sep + 1); ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (c < '0' || c > '9')
                break;
            if (++digits > 18)   // past any real time, and past what 64 bits hold
                return 0;
            ms = ms * 10 + (c - '0');
        }
        return ms > 0 && ms <= latestMillis ? ms : 0;
    }

    juce::String stepTimeText (const juce::String& name)
    {
        const auto ms = stepMillis (name);
        return ms > 0 ? juce::Time (ms).formatted ("%H:%M:%S") : juce::String();
    }

    // With 2 redo and 3 undo names, row 0 gives 2 redos and row 5 gives 3 undos, back to OPENED.
    // An unknown row gives the same empty move as the now row.
    HistoryMove historyClick (const HistoryNames& names, int row)
    {
        HistoryMove move;
        const int now = historyNowRow (names);
        if (row < 0 || row >= historyRowCount (names) || row == now)
            return move;

        if (row < now)
        {
            move.redos = now - row;
            move.status = "REDO  |  FORWARD " + steps (move.redos);
        }
        else
        {
            move.undos = row - now;
            move.status = "UNDO  |  BACK " + steps (move.undos);
        }
        return move;
    }

    int sameRowIn (const HistoryNames& shown, int row, const HistoryNames& now)
    {
        const int shownRedo = shown.redo.size();
        if (row < 0 || row >= historyRowCount (shown))
            return -1;
        // Settled before the name lookups: OPENED has no name, and its index would lie one past
        // the end of the undo list.
        if (row == historyRowCount (shown) - 1)
            return historyRowCount (now) - 1;   // OPENED

        if (row < shownRedo)
        {
            const int j = now.redo.indexOf (shown.redo[shownRedo - 1 - row]);
            return j < 0 ? -1 : now.redo.size() - 1 - j;
        }
        // Example without redo steps: row 1 of undo names B, A is A. Once C is written the list is
        // C, B, A, so A is found at 2 and the row becomes 2.
        const int j = now.undo.indexOf (shown.undo[row - shownRedo]);
        return j < 0 ? -1 : now.redo.size() + j;
    }

    // The counts are taken as given, so a row from older lists must go through sameRowIn first.
    // The history is asked again before each step, so a count that is too large ends the loop
    // early.
    void applyHistoryMove (TalvOskaProcessor& processor, const HistoryMove& move)
    {
        processor.flushParameterState();   // so the history it asks about is complete
        for (int i = 0; i < move.undos && processor.undoManager.canUndo(); ++i)
            processor.undoStep();
        for (int i = 0; i < move.redos && processor.undoManager.canRedo(); ++i)
            processor.redoStep();
    }

    bool closesHistory (const juce::KeyPress& key)
    {
        const auto m = key.getModifiers();
        return key.getKeyCode() == juce::KeyPress::escapeKey
               && ! m.isShiftDown() && ! m.isCtrlDown() && ! m.isAltDown();
    }
}
