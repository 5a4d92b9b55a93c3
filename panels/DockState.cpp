/*
 * Converts a panel's choice to one line of settings text and back. Reading is lenient once a "|"
 * is found: the amount is clamped, and names are matched against the panel's own chips.
 */
#include "panels/DockState.h"

namespace talv::oska
{
    namespace
    {
        // The leading integer of a text (after spaces, with an optional sign), 0 when there is
        // none. Read without overflow: any run of digits beyond the range ends clamped anyway.
        int readAmount (const juce::String& text)
        {
            auto p = text.getCharPointer();
            while (! p.isEmpty() && p.isWhitespace())
                ++p;

            bool negative = false;
            if (*p == '-' || *p == '+')
            {
                negative = *p == '-';
                ++p;
            }

            juce::int64 value = 0;
            while (! p.isEmpty() && *p >= '0' && *p <= '9')
            {
                // Capping at every digit keeps the product at 10009 or less, so no length of
                // digits overflows. "99999" goes 9, 99, 999, 1000, 1000, and the caller clamps
                // that to 100.
                value = juce::jmin ((juce::int64) 1000, value * 10 + (int) (*p - '0'));
                ++p;
            }
            return (int) (negative ? -value : value);
        }
    }

    juce::String dockStateText (const DockChoice& choice)
    {
        return juce::String (juce::jlimit (0, 100, choice.amount)) + "|" + choice.ticked.joinIntoString (" ");
    }

    bool readDockState (const juce::String& text, const juce::StringArray& chips, DockChoice& choice)
    {
        const int bar = text.indexOfChar ('|');
        if (bar < 0)
            return false;

        choice.amount = juce::jlimit (0, 100, readAmount (text.substring (0, bar)));

        juce::StringArray names;
        names.addTokens (text.substring (bar + 1), " ", "");

        choice.ticked.clear();
        // Walking the chips, not the stored names, gives chip order and drops repeats.
        for (const auto& chip : chips)
            if (names.contains (chip))
                choice.ticked.add (chip);
        return true;
    }
}
