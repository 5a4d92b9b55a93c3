/*
 * Builds the dock's keys, keeps their state and reports presses through the callbacks. The ticks
 * live in the chip keys' own toggle states: clicks change them directly, while quick picks, a
 * restored state and the constructor go through setTicked. Both routes end in updateRollKey, so
 * the action key is enabled exactly while something is ticked. Positions come from layoutDock, fed
 * by shape(), in resized and again in paint, so whatever changes the shape must lay the dock out
 * again.
 */
#include "panels/RandomDock.h"
#include "panels/DockState.h"
#include "editor/look/Drawing.h"
#include "editor/look/Skin.h"

namespace talv::oska::ui
{
    namespace
    {
        // Keys of the dock never hold the keyboard focus: a click on one leaves (or puts) the
        // focus on the dock, so Return and Escape always reach the dock's own keys.
        void keepFocusOnDock (juce::Component& c)
        {
            c.setWantsKeyboardFocus (false);
        }

        // With Shift, Ctrl or Alt held this is false, so keyPressed leaves the combination
        // unhandled and it can travel on to the parent component.
        bool plainKey (const juce::KeyPress& key, int code)
        {
            const auto m = key.getModifiers();
            return key.getKeyCode() == code && ! m.isShiftDown() && ! m.isCtrlDown() && ! m.isAltDown();
        }
    }

    // The order matters: the chips come first because the quick picks' tooltips compare against
    // their count, and the calls that set the third key and the ticks come last because they work
    // on the finished keys.
    RandomDock::RandomDock (std::vector<Chip> chips, std::vector<Quick> quicks, const juce::StringArray& ticks, Words w)
    {
        // The AMOUNT: 0 .. 100, 60 to start with and on a double click (or Alt-click).
        amount.setSliderStyle (juce::Slider::LinearHorizontal);
        amount.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        // The step of 1 keeps the value whole, so the casts to int elsewhere lose nothing.
        amount.setRange (0.0, 100.0, 1.0);
        amount.setValue (60.0, juce::dontSendNotification);
        amount.setDoubleClickReturnValue (true, 60.0);
        amount.setTooltip ("AMOUNT: subtle (a nudge from where it is) .. wild (anything goes). Double-click = 60%");
        keepFocusOnDock (amount);

        words = std::move (w);
        wide = true;
        // No pair of flags gives -1 in setOriginalKey (its codes are 0 to 3), so the first call
        // there gets past the check for unchanged flags.
        thirdShown = -1;
        setWantsKeyboardFocus (true);

        for (const auto& chip : chips)
        {
            auto* key = chipKeys.add (new juce::TextButton (chip.name));
            chipNames.add (chip.name);
            key->setTooltip (chip.tip);
            // The key flips its state before onClick runs, so updateRollKey already sees the new
            // tick.
            key->setClickingTogglesState (true);
            key->getProperties().set ("style", "pill");
            key->onClick = [this]
            {
                updateRollKey();
                repaint();
            };
            keepFocusOnDock (*key);
            addAndMakeVisible (key);
        }

        for (const auto& quick : quicks)
        {
            auto* key = quickKeys.add (new juce::TextButton (quick.name));
            quickNames.push_back (quick.names);
            key->getProperties().set ("style", "pill");
            // The tooltip goes by the number of names alone: a pick with as many names as there
            // are chips reads "Tick everything".
            key->setTooltip ("Tick " + (quick.names.size() == chipNames.size() ? juce::String ("everything")
                                                                                : quick.names.joinIntoString (", ")));
            const auto names = quick.names;
            // The names are captured by value, since the local copy is gone by the time the key is
            // clicked.
            key->onClick = [this, names] { setTicked (names); };
            keepFocusOnDock (*key);
            addAndMakeVisible (key);
        }

        amount.onValueChange = [this] { repaint(); };
        // Without an AMOUNT the slider is no child and cannot be moved, but it keeps its value and
        // roll still passes it on: 0.6 unless setState has changed it.
        if (words.showAmount)
            addAndMakeVisible (amount);

        rollKey.getProperties().set ("style", "pill");
        rollKey.setToggleState (true, juce::dontSendNotification);   // drawn lit
        rollKey.setButtonText (words.rollText);
        rollKey.setTooltip (words.rollTip);
        rollKey.onClick = [this] { roll(); };

        closeKey.getProperties().set ("style", "pill");
        closeKey.setButtonText (words.closeText);
        closeKey.setTooltip (words.closeTip);
        closeKey.onClick = [this]
        {
            // Calling an empty std::function throws, so each callback is tested before it is
            // called.
            if (onClose)
                onClose();
        };

        thirdKey.getProperties().set ("style", "pill");
        thirdKey.onClick = [this]
        {
            if (onBack)
                onBack();
        };

        for (auto* key : { &rollKey, &closeKey, &thirdKey })
            keepFocusOnDock (*key);
        addAndMakeVisible (rollKey);
        addAndMakeVisible (closeKey);
        // Added without being made visible: setOriginalKey decides when it shows.
        addChildComponent (thirdKey);

        setOriginalKey (false, false);
        setTicked (ticks);
    }

    RandomDock::~RandomDock() = default;

    //==============================================================================
    void RandomDock::roll()
    {
        // Return comes here without passing through the action key, so the check for an empty list
        // is needed even though that key is disabled then. An AMOUNT of 60 is reported as 0.6.
        const auto names = ticked();
        if (! names.isEmpty() && onRoll)
            onRoll (names, (float) amount.getValue() / 100.0f);
    }

    juce::StringArray RandomDock::ticked() const
    {
        juce::StringArray names;
        for (int i = 0; i < chipKeys.size(); ++i)
            if (chipKeys[i]->getToggleState())
                names.add (chipNames[i]);
        return names;
    }

    // Chips that are not named lose their tick, so a quick pick replaces the selection instead of
    // adding to it. The toggles send no notification, so the chips' onClick does not run and the
    // action key has to be updated here.
    void RandomDock::setTicked (const juce::StringArray& names)
    {
        for (int i = 0; i < chipKeys.size(); ++i)
            chipKeys[i]->setToggleState (names.contains (chipNames[i]), juce::dontSendNotification);
        updateRollKey();
        repaint();
    }

    void RandomDock::updateRollKey()
    {
        rollKey.setEnabled (! ticked().isEmpty());
    }

    void RandomDock::setOriginalKey (bool hasOriginal, bool onOriginal)
    {
        // Packs both flags into one number to compare with the last call: an ORIGINAL not in use
        // gives 2, one in use gives 3. Repeated calls with the same flags then cost no layout or
        // repaint.
        const int code = 2 * (hasOriginal ? 1 : 0) + (onOriginal ? 1 : 0);
        if (code == thirdShown)
            return;
        thirdShown = code;

        thirdKey.setVisible (hasOriginal);
        thirdKey.setButtonText (onOriginal ? "BACK TO RANDOM" : "ORIGINAL");
        thirdKey.setToggleState (onOriginal, juce::dontSendNotification);
        thirdKey.setTooltip (onOriginal ? "BACK TO RANDOM: the last roll again (one undo step)"
                                        : "ORIGINAL: the sound you had before you rolled (one undo step). Click again: back to the roll");
        // The dock's own size has not changed, so nothing else would trigger a layout, yet shape()
        // depends on whether the third key is visible and on.
        resized();
        repaint();
    }

    juce::String RandomDock::getState() const
    {
        DockChoice choice;
        choice.amount = (int) amount.getValue();
        choice.ticked = ticked();
        return dockStateText (choice);
    }

    void RandomDock::setState (const juce::String& state)
    {
        DockChoice choice;
        // The text is read into a local choice first, so one that cannot be read leaves the slider
        // and ticks as they were.
        if (! readDockState (state, chipNames, choice))
            return;
        // The slider clamps the number to 0 .. 100. Its onValueChange is not called; the repaint
        // in setTicked redraws the amount's word as well.
        amount.setValue ((double) choice.amount, juce::dontSendNotification);
        setTicked (choice.ticked);
    }

    //==============================================================================
    bool RandomDock::keyPressed (const juce::KeyPress& key)
    {
        if (plainKey (key, juce::KeyPress::returnKey))
        {
            // The key counts as handled even when nothing is ticked and roll does nothing.
            roll();
            return true;
        }
        if (plainKey (key, juce::KeyPress::escapeKey))
        {
            if (onClose)
                onClose();
            return true;
        }
        return false;
    }

    //==============================================================================
    DockShape RandomDock::shape() const
    {
        // The widths are listed in the order of quickKeys, so that rectangle i of the layout
        // belongs to key i. They are measured from the text the keys carry now.
        DockShape s;
        s.chips = chipKeys.size();
        for (auto* key : quickKeys)
            s.quickTextWidths.push_back (plainFont (14.0f).getStringWidth (key->getButtonText()));
        s.showAmount = words.showAmount;
        s.thirdVisible = thirdKey.isVisible();
        s.thirdOn = thirdKey.getToggleState();
        return s;
    }

    int RandomDock::extraHeight (int width) const
    {
        return dockExtraHeight (width, shape());
    }

    void RandomDock::resized()
    {
        // The layout must hold a rectangle for every chip and quick pick, as the loops index it by
        // key number. Keys that are hidden get their bounds too.
        const auto g = layoutDock (getWidth(), getHeight(), shape());
        wide = g.wide;
        for (int i = 0; i < chipKeys.size(); ++i)
            chipKeys[i]->setBounds (g.chips[(size_t) i]);
        for (int i = 0; i < quickKeys.size(); ++i)
            quickKeys[i]->setBounds (g.quicks[(size_t) i]);
        amount.setBounds (g.slider);
        rollKey.setBounds (g.rollKey);
        closeKey.setBounds (g.closeKey);
        thirdKey.setBounds (g.thirdKey);
    }

    //==============================================================================
    void RandomDock::paint (juce::Graphics& g)
    {
        const auto& p = currentPalette();
        const auto bounds = getLocalBounds().toFloat();
        const auto geometry = layoutDock (getWidth(), getHeight(), shape());

        // 1. The frame and its title.
        g.setColour (p[Colours::background].withAlpha ((juce::uint8) 0xf0));
        g.fillRoundedRectangle (bounds, 3.0f);
        drawPanel (g, bounds, 3.0f, words.title);

        // 2. The AMOUNT's caption and its word.
        const auto secondary = secondaryTextColour();
        g.setFont (plainFont (14.0f));
        if (words.showAmount)
        {
            // The caption is drawn only in the wide layout; the amount's word is drawn in both.
            if (wide)
            {
                g.setColour (secondary);
                g.drawText ("AMOUNT", geometry.caption, juce::Justification::centredRight, true);
            }
            g.setColour (p[Colours::text]);
            g.drawText (amountText ((int) amount.getValue()), geometry.amountWord, juce::Justification::centredLeft, true);
        }

        // 3. The bottom line: the hint until there is a note.
        if (note.isNotEmpty())
            g.setColour (p[Colours::text].withAlpha ((juce::uint8) 0xcc));
        else
            g.setColour (secondary);
        // A long hint wraps onto a second, smaller line rather than losing its end to an ellipsis.
        g.drawFittedText (note.isNotEmpty() ? note : words.hint, geometry.bottomLine, juce::Justification::centredLeft, 2, 0.9f);
    }
}
