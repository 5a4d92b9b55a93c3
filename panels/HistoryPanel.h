#pragma once

#include "panels/HistoryRows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class TalvOskaProcessor;

namespace talv::oska::ui
{
    // The HISTORY panel: the processor's undo history as a list, the newest step at the top and
    // the present marked "NOW   "; a click on a row undoes or redoes as many steps as it is away.
    // It follows the history by polling it every 200 ms while it exists, and never deletes
    // itself: CLOSE and Escape only call onClose. The now row is kept whole in view, scrolling as
    // little as needed, whenever the rows change and whenever the list gets its size.
    //
    // A poll reads the lists of step names only when the history may have changed: the undo
    // manager announced a change, a waiting parameter change was written, or the newest step
    // was renamed (which the manager does not announce). A poll at rest allocates nothing.
    //
    // It is handed the processor rather than the bare undo manager because parameter changes
    // reach the history late (the parameter state writes them from its own timer): the panel
    // has them written before it reads the history or walks it.
    class HistoryPanel : public juce::Component,
                         public juce::ListBoxModel,
                         public juce::Timer,
                         private juce::ChangeListener
    {
    public:
        explicit HistoryPanel (TalvOskaProcessor& processor);
        ~HistoryPanel() override;

        std::function<void()> onClose;
        std::function<void (const juce::String&)> onStatus;

        int getNumRows() override;
        void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
        void listBoxItemClicked (int row, const juce::MouseEvent&) override;

        void paint (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress&) override;
        void resized() override;
        void visibilityChanged() override;
        void timerCallback() override;

        // Reads the history and redraws the list when it changed.
        void rebuild();

        // A click on a row, as the list gives it.
        void clickRow (int row);

        const HistoryNames& shownNames() const { return names; }

        juce::ListBox list;
        juce::TextButton closeKey { "CLOSE" };

    private:
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

        // Whether the history may differ from the lists shown (the waiting parameter changes
        // are written first).
        bool mayHaveChanged();

        // Scrolls the list as little as needed to show the now row whole; nothing while the list
        // has no height yet.
        void showNowRow();

        TalvOskaProcessor& processor;
        HistoryNames names;
        ParameterWrites parameterWrites;
        bool announced = false;   // the undo manager announced a change since the last read

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HistoryPanel)
    };
}
