#include "panels/HistoryPanel.h"
#include "processor/TalvOskaProcessor.h"
#include "editor/look/Drawing.h"
#include "editor/look/Skin.h"

namespace talv::oska::ui
{
    HistoryPanel::HistoryPanel (TalvOskaProcessor& p)
        : processor (p)
    {
        setWantsKeyboardFocus (true);

        list.setName ({});
        list.setModel (this);
        list.setRowHeight (24);
        list.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
        list.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
        list.setWantsKeyboardFocus (false);
        addAndMakeVisible (list);

        closeKey.getProperties().set ("style", "pill");
        closeKey.setTooltip ("Close HISTORY (ESC)");
        closeKey.setWantsKeyboardFocus (false);
        closeKey.onClick = [this]
        {
            if (onClose)
                onClose();
        };
        addAndMakeVisible (closeKey);

        processor.undoManager.addChangeListener (this);

        // The first fill always draws: the stored lists start out unlike any real history.
        names.undo.add ({});
        rebuild();
        startTimer (200);
    }

    HistoryPanel::~HistoryPanel()
    {
        stopTimer();
        processor.undoManager.removeChangeListener (this);
        list.setModel (nullptr);
    }

    //==============================================================================
    void HistoryPanel::changeListenerCallback (juce::ChangeBroadcaster*)
    {
        announced = true;
    }

    void HistoryPanel::timerCallback()
    {
        if (mayHaveChanged())
            rebuild();
    }

    bool HistoryPanel::mayHaveChanged()
    {
        // Written changes reach the manager at once, its announcement only later.
        if (parameterWrites.waiting (processor))
        {
            processor.flushParameterState();
            return true;
        }
        if (announced)
            return true;

        // The manager renames its newest step without a word; every other change is announced
        // (an undo or redo in the same message-loop turn is also seen here at once). The names
        // are compared in place: nothing is copied.
        // (An empty list's first name is the empty string.)
        const auto& undo = processor.undoManager;
        return undo.getUndoDescription() != names.undo[0] || undo.getRedoDescription() != names.redo[0];
    }

    void HistoryPanel::rebuild()
    {
        announced = false;
        auto now = readHistory (processor, parameterWrites);
        if (now == names)
            return;

        names = std::move (now);
        list.updateContent();
        showNowRow();
        list.repaint();
    }

    void HistoryPanel::showNowRow()
    {
        // A list with no height yet would scroll the now row past its top.
        if (list.getViewport() == nullptr || list.getViewport()->getMaximumVisibleHeight() < list.getRowHeight())
            return;
        list.scrollToEnsureRowIsOnscreen (historyNowRow (names));
    }

    //==============================================================================
    int HistoryPanel::getNumRows()
    {
        return historyRowCount (names);
    }

    void HistoryPanel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
    {
        const auto r = historyRow (names, row);
        if (r.label.isEmpty())
            return;

        const auto& p = currentPalette();
        const float w = (float) juce::jmax (0, width - 4);
        const float h = (float) juce::jmax (0, height - 2);

        // 1. The now row: a wash of the accent and a bar at its left end.
        if (r.now)
        {
            g.setColour (p[Colours::accent].withAlpha ((juce::uint8) (p.style == 0 ? 0x38 : 0x29)));
            g.fillRoundedRectangle (2.0f, 1.0f, w, h, 3.0f);
            g.setColour (p[Colours::accent]);
            g.fillRect (2.0f, 5.0f, 2.0f, juce::jmax (0.0f, h - 8.0f));
        }

        // 2. Colours: steps that can be redone are dim.
        auto dim = p[Colours::dimText].interpolatedWith (p[Colours::panel], 0.35f);
        if (contrastRatio (dim, p[Colours::panel]) < 3.0)
            dim = contrastColour (dim, p[Colours::panel], 3.0f);
        const auto label = r.now ? p[Colours::text] : r.redo ? dim : p[Colours::text].withAlpha ((juce::uint8) 0xcc);
        const auto time = r.redo ? dim : secondaryTextColour();

        g.setFont (plainFont (14.0f));
        g.setColour (label);
        g.drawText (r.label, juce::Rectangle<float> (12.0f, 1.0f, juce::jmax (0.0f, juce::jmax (0.0f, w - 20.0f) - 64.0f), h),
                    juce::Justification::centredLeft, true);

        if (r.time.isNotEmpty())
        {
            g.setColour (time);
            g.drawText (r.time, juce::Rectangle<float> (10.0f, 1.0f, juce::jmax (0.0f, w - 16.0f), h),
                        juce::Justification::centredRight, false);
        }
    }

    void HistoryPanel::listBoxItemClicked (int row, const juce::MouseEvent&)
    {
        clickRow (row);
    }

    void HistoryPanel::clickRow (int row)
    {
        // A step written since the list was drawn moves the rows: go where the clicked row
        // pointed, not to the row now at that place.
        const auto now = readHistory (processor);
        const int target = sameRowIn (names, row, now);
        const auto move = target < 0 ? HistoryMove() : historyClick (now, target);
        applyHistoryMove (processor, move);
        rebuild();
        if (move.status.isNotEmpty() && onStatus)
            onStatus (move.status);
    }

    //==============================================================================
    void HistoryPanel::paint (juce::Graphics& g)
    {
        const auto& p = currentPalette();
        const auto bounds = getLocalBounds().toFloat();

        g.setColour (p[Colours::background].withAlpha ((juce::uint8) 0xf5));
        g.fillRoundedRectangle (bounds, 3.0f);
        drawPanel (g, bounds, 3.0f, "HISTORY");

        g.setFont (plainFont (14.0f));
        g.setColour (secondaryTextColour());
        g.drawText ("CLICK A STEP TO GO THERE", juce::Rectangle<int> (16, getHeight() - 36, juce::jmax (0, getWidth() - 120), 24),
                    juce::Justification::centredLeft, true);
    }

    bool HistoryPanel::keyPressed (const juce::KeyPress& key)
    {
        if (! closesHistory (key))
            return false;
        if (onClose)
            onClose();
        return true;
    }

    void HistoryPanel::resized()
    {
        const int w = getWidth(), h = getHeight();
        list.setBounds (12, 40, juce::jmax (0, w - 24), juce::jmax (0, h - 84));
        closeKey.setBounds (w - 92, h - 36, 76, 24);
        showNowRow();
    }

    void HistoryPanel::visibilityChanged()
    {
        if (isVisible())
            showNowRow();
    }
}
