#pragma once

#include "panels/DockLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace talv::oska::ui
{
    // One panel that serves as the RANDOM dock and as the RESET panel: a chip per group of
    // settings, quick picks that tick a set of chips, an AMOUNT slider, and at the bottom the
    // action key, the close key and (RANDOM only) ORIGINAL / BACK TO RANDOM. It knows nothing
    // of what the groups mean; it reports through its three callbacks and never deletes
    // itself. Its keys: Return rolls, Escape asks to close. None of its children takes the
    // keyboard focus, so Return rolls whatever was clicked last.
    class RandomDock : public juce::Component
    {
    public:
        struct Chip
        {
            juce::String name, tip;
        };

        struct Quick
        {
            juce::String name;
            juce::StringArray names;
        };

        struct Words
        {
            juce::String title, rollText, closeText, rollTip, closeTip, hint;
            bool showAmount = true;
        };

        RandomDock (std::vector<Chip> chips, std::vector<Quick> quicks, const juce::StringArray& ticks, Words words);
        ~RandomDock() override;

        void paint (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress&) override;
        void resized() override;

        // Calls onRoll with the ticked chips (in chip order) and the AMOUNT / 100; nothing when
        // no chip is ticked or onRoll is empty.
        void roll();

        // Ticks exactly the chips named (case matters) and enables the action key when any is.
        void setTicked (const juce::StringArray& names);
        juce::StringArray ticked() const;

        // Shows, names and lights the third key; nothing when the two flags are unchanged.
        void setOriginalKey (bool hasOriginal, bool onOriginal);

        // "60|METHODS CARDS": the AMOUNT, "|", the ticked chips. A text without "|" changes
        // nothing; a bad number reads 0; names that are no chip tick nothing.
        juce::String getState() const;
        void setState (const juce::String& state);

        // The height this dock needs beyond 116 + 30 per chip row at a width.
        int extraHeight (int width) const;
        int chipCount() const { return chipKeys.size(); }

        std::function<void (const juce::StringArray&, float)> onRoll;
        std::function<void()> onClose;
        std::function<void()> onBack;
        juce::String note;

        // The children, for the editor's tests and pictures.
        juce::TextButton& chipKey (int i) { return *chipKeys[i]; }
        juce::TextButton& quickKey (int i) { return *quickKeys[i]; }
        int quickCount() const { return quickKeys.size(); }
        juce::TextButton rollKey { "ROLL" }, closeKey { "CLOSE" }, thirdKey { "ORIGINAL" };
        juce::Slider amount;

    private:
        DockShape shape() const;
        void updateRollKey();

        juce::OwnedArray<juce::TextButton> chipKeys;
        juce::StringArray chipNames;
        juce::OwnedArray<juce::TextButton> quickKeys;
        std::vector<juce::StringArray> quickNames;
        Words words;
        bool wide = true;
        int thirdShown = -1;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RandomDock)
    };
}
