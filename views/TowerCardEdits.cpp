/*
 * Turns presses and menu ids from the tower page into plain values and applies none of them
 * itself. A press is matched against the card and day areas, an x inside a card becomes a step
 * index, and that step or a chosen menu id yields a changed copy of the played card with its
 * ringer and undo label. The menu models and the functions that read their choices share the same
 * id constants, so both sides have to stay in agreement. Nothing is kept between calls, and the
 * played card passed in stays untouched.
 */
#include "views/TowerCardEdits.h"

#include "views/TowerPageGeometry.h"
#include "views/TowerPanelText.h"

#include <algorithm>

namespace talv::oska::ui
{
    PagePress pagePressAt (const std::array<juce::Rectangle<int>, 4>& cardAreas,
                           juce::Rectangle<int> dayArea, juce::Point<int> position, bool rightButton) noexcept
    {
        // Cards are tested before the day area, so a card wins where the two overlap. The right
        // and bottom edges of a juce::Rectangle lie outside it, so touching areas do not both
        // claim a point.
        for (int r = 0; r < 4; ++r)
            if (cardAreas[(size_t) r].contains (position))
                return { rightButton ? PageAction::cardMenu : PageAction::drawOnCard, r };

        if (dayArea.contains (position))
            return { PageAction::townMenu, -1 };

        return {};
    }

    bool pageTakesPress (const std::array<juce::Rectangle<int>, 4>& cardAreas,
                         juce::Rectangle<int> dayArea, juce::Point<int> position) noexcept
    {
        // The button only chooses between two actions that are both not none, so asking with the
        // right button answers for either one.
        return pagePressAt (cardAreas, dayArea, position, true).action != PageAction::none;
    }

    int cardStepAt (juce::Rectangle<int> cardArea, int length, int x) noexcept
    {
        // Tested before the division because the cast truncates towards zero: a point just left of
        // the area would otherwise land on step 0.
        if (x < cardArea.getX())
            return -1;
        // Cells are sized for at least 16 steps. In an area 320 wide, a card of 8 steps has cells
        // of 20, so x = 165 from the left gives step 8 and therefore -1: the right half is empty.
        const float cell = cardCellWidth ((float) cardArea.getWidth(), length);
        // Written as a negation so that a NaN width is turned away along with zero and negative
        // ones, before it becomes a divisor.
        if (! (cell > 0.0f))
            return -1;
        const int step = (int) ((float) (x - cardArea.getX()) / cell);
        return step < cardCellCount (length) ? step : -1;
    }

    int nextCardValue (int value) noexcept
    {
        if (value == 1) return 2;
        if (value == 2) return 0;
        return 1;
    }

    juce::String cardValueName (int value)
    {
        if (value == 1) return "OVER";
        if (value == 2) return "KNOT";
        return "UNDER";
    }

    std::optional<CardEdit> drawnCardEdit (const Card& played, int ringer, int step)
    {
        // The limit of 32 guards the array index even if the card claims a greater length. A card
        // of length 0 still counts as one cell, so step 0 can be drawn on it.
        if (step < 0 || step >= cardCellCount (played.length) || step >= 32)
            return std::nullopt;

        CardEdit edit;
        edit.ringer = std::clamp (ringer, 0, 3);
        edit.card = played;
        // The other steps keep what is playing now, so drawing on a generated pattern carries that
        // pattern into the new card.
        edit.card.step[step] = (uint8_t) nextCardValue (played.step[step]);
        // Built after the step has changed, so it names the new value. Steps count from 1 in the
        // text: index 2 going from 0 to 1 reads "STEP 3  OVER".
        edit.label = "CARD " + ringerLetter (edit.ringer) + "  STEP " + juce::String (step + 1)
                   + "  " + cardValueName (edit.card.step[step]);
        return edit;
    }

    juce::String drawnCardStatus (const juce::String& label)
    {
        return label + "  |  RIGHT-CLICK THE CARD FOR ITS LENGTH";
    }

    const std::array<int, 13>& cardMenuLengths()
    {
        static const std::array<int, 13> lengths { 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 16, 24, 32 };
        return lengths;
    }

    MenuModel cardMenuModel (int ringer, int playedLength)
    {
        MenuModel lengths;
        // Length ids run from 103 to 132, clear of the fixed ids 1 to 3. A played length that is
        // not in the list, such as 11, leaves every entry without a tick.
        for (int n : cardMenuLengths())
            lengths.push_back (MenuEntry::item (CardMenuIds::lengthBase + n, juce::String (n) + " STEPS",
                                                     true, n == playedLength));

        return {
            MenuEntry::sectionHeader ("CARD " + ringerLetter (std::clamp (ringer, 0, 3)) + "  (DRAWING ON IT MAKES IT MINE)"),
            MenuEntry::subMenuOf ("LENGTH", std::move (lengths)),
            MenuEntry::item (CardMenuIds::clear, "CLEAR  (every step UNDER)"),
            MenuEntry::item (CardMenuIds::allOver, "ALL OVER"),
            MenuEntry::item (CardMenuIds::allKnots, "ALL KNOTS"),
        };
    }

    std::optional<CardEdit> cardMenuEdit (const Card& played, int ringer, int id)
    {
        CardEdit edit;
        edit.ringer = std::clamp (ringer, 0, 3);
        edit.card = played;
        const auto prefix = "CARD " + ringerLetter (edit.ringer) + "  ";
        // Bounds both loops below, whatever length the played card carries.
        const int oldLength = std::clamp ((int) played.length, 0, 32);

        if (id == CardMenuIds::clear || id == CardMenuIds::allOver || id == CardMenuIds::allKnots)
        {
            const uint8_t value = (uint8_t) (id == CardMenuIds::clear ? 0 : id == CardMenuIds::allOver ? 1 : 2);
            // Only the steps inside the current length are overwritten. The length and any steps
            // stored beyond it stay as they were.
            for (int k = 0; k < oldLength; ++k)
                edit.card.step[k] = value;
            edit.label = prefix + (id == CardMenuIds::clear ? "CLEAR" : id == CardMenuIds::allOver ? "ALL OVER" : "ALL KNOTS");
            return edit;
        }

        // Any id from 100 up is read as a length, not just those on offer: 111 gives 11 steps, 100
        // is raised to 1 and 500 is cut to 32.
        if (id >= CardMenuIds::lengthBase)
        {
            const int n = std::clamp (id - CardMenuIds::lengthBase, 1, 32);
            const int period = std::max (oldLength, 1);
            // A longer card repeats the old pattern: going from 3 steps to 8 fills steps 3 to 7
            // with old steps 0, 1, 2, 0, 1. A shorter one skips the loop and keeps the steps past
            // its end in the array. The period is at least 1 so that a length of 0 does not divide
            // by zero.
            for (int k = oldLength; k < n; ++k)
                edit.card.step[k] = played.step[k % period];
            edit.card.length = n;
            edit.label = prefix + juce::String (n) + " STEPS";
            return edit;
        }

        return std::nullopt;
    }

    //==============================================================================
    MenuModel townMenuModel (bool hasClipBells)
    {
        MenuModel entries {
            MenuEntry::sectionHeader ("MIDI CLIPS  (OR DROP ONE ANYWHERE)"),
            MenuEntry::item (TownMenuIds::town, "LOAD A CLIP AS TOWN..."),
            MenuEntry::item (TownMenuIds::bells, "LOAD A CLIP AS BELLS..."),
        };
        for (int r = 0; r < 4; ++r)
            entries.push_back (MenuEntry::item (TownMenuIds::cardBase + r, "LOAD A CLIP AS CARD " + ringerLetter (r) + "..."));
        for (int r = 0; r < 4; ++r)
            entries.push_back (MenuEntry::item (TownMenuIds::ringerBase + r, "LOAD A CLIP AS RINGER " + ringerLetter (r) + "..."));
        entries.push_back (MenuEntry::separatorLine());
        // Stays in the menu when there are no clip bells, but disabled, so the menu keeps its
        // layout.
        entries.push_back (MenuEntry::item (TownMenuIds::letGoOfBells, "LET GO OF THE CLIP'S BELLS", hasClipBells));
        return entries;
    }

    TownMenuChoice townMenuChoice (int id) noexcept
    {
        using Kind = TownMenuChoice::Kind;
        if (id == TownMenuIds::town)
            return { Kind::chooseClip, 0, 0 };
        if (id == TownMenuIds::bells)
            return { Kind::chooseClip, 1, 0 };
        if (id == TownMenuIds::letGoOfBells)
            return { Kind::letGoOfBells, 0, 0 };
        // The offset from the base is the ringer: id 12 means ringer 2. Ids 14 to 19 belong to
        // neither block and fall through to nothing, as does the 0 of a dismissed menu.
        if (id >= TownMenuIds::cardBase && id < TownMenuIds::cardBase + 4)
            return { Kind::chooseClip, 2, id - TownMenuIds::cardBase };
        if (id >= TownMenuIds::ringerBase && id < TownMenuIds::ringerBase + 4)
            return { Kind::chooseClip, 3, id - TownMenuIds::ringerBase };
        return {};
    }

    juce::String letGoOfBellsLabel()
    {
        return "CLEAR CLIP BELLS";
    }

    juce::String letGoOfBellsStatus()
    {
        return "BELLS  |  THE CLIP'S BELLS LET GO  |  THE KEYS AND THE TOWN RING AGAIN";
    }

    juce::String clipChooserTitle()
    {
        return "Load a MIDI clip";
    }

    juce::String clipChooserPatterns()
    {
        // Wildcards separated by semicolons, the form juce::FileChooser expects.
        return "*.mid;*.midi;*.smf";
    }
}
