#pragma once

#include "processor/Held.h"
#include "editor/menus/MenuModel.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>
#include <vector>

// What a press on the tower page means and what the card and town menus do, as plain data:
// which card or strip a point hits, which step of a card, the card a drawing or a menu choice
// makes with its undo label, and the two menus' entries and choices. The page shows the menus
// and hands the results to the processor (see TowerEdits.h).
namespace talv::oska::ui
{
    //==============================================================================
    // Presses on the page.

    enum class PageAction { none, drawOnCard, cardMenu, townMenu };

    struct PagePress
    {
        PageAction action = PageAction::none;
        int ringer = -1;   // the card's ringer for drawOnCard and cardMenu
    };

    // The cards of A..D are tried in order, then the town strip (any button opens its menu).
    // A right press on a card opens its menu; any other button draws on it.
    PagePress pagePressAt (const std::array<juce::Rectangle<int>, 4>& cardAreas,
                           juce::Rectangle<int> dayArea, juce::Point<int> position, bool rightButton) noexcept;

    // True when the page handles a press at this point itself (a card or the town strip), so
    // the editor's own right-press path opens no module menu over it: one press, one menu.
    bool pageTakesPress (const std::array<juce::Rectangle<int>, 4>& cardAreas,
                         juce::Rectangle<int> dayArea, juce::Point<int> position) noexcept;

    // The step of a card of the given length under x: trunc((x - area x) / cell width); -1 left
    // of the area or right of the last step.
    int cardStepAt (juce::Rectangle<int> cardArea, int length, int x) noexcept;

    //==============================================================================
    // Card edits.

    // UNDER (0) -> OVER (1) -> KNOT (2) -> UNDER; any other value counts as UNDER.
    int nextCardValue (int value) noexcept;

    // "UNDER", "OVER", "KNOT".
    juce::String cardValueName (int value);

    // A new own card for a ringer and the label of its undo step.
    struct CardEdit
    {
        int ringer = 0;
        Card card;
        juce::String label;
    };

    // The played card with one step cycled, labelled like "CARD B  STEP 3  OVER"; none for a
    // step outside the card.
    std::optional<CardEdit> drawnCardEdit (const Card& played, int ringer, int step);

    // The status after drawing: the label and the hint about the card menu.
    juce::String drawnCardStatus (const juce::String& label);

    // The lengths the card menu offers (ids 100 + n).
    const std::array<int, 13>& cardMenuLengths();

    namespace CardMenuIds
    {
        constexpr int clear = 1, allOver = 2, allKnots = 3, lengthBase = 100;
    }

    MenuModel cardMenuModel (int ringer, int playedLength);

    // The card a card-menu choice makes of the played card; none for a dismissed menu or an
    // unknown id. The ringer is clamped to 0..3, a length to 1..32.
    std::optional<CardEdit> cardMenuEdit (const Card& played, int ringer, int id);

    //==============================================================================
    // The town menu.

    namespace TownMenuIds
    {
        constexpr int town = 1, bells = 2, letGoOfBells = 3, cardBase = 10, ringerBase = 20;
    }

    MenuModel townMenuModel (bool hasClipBells);

    // What a town-menu choice asks for: a clip chooser for a use (the processor's clip uses:
    // 0 town, 1 bells, 2 a ringer's card, 3 a ringer's rhythm) and ringer, or letting go of
    // the clip's bells. Only the menu's own ids act.
    struct TownMenuChoice
    {
        enum class Kind { nothing, chooseClip, letGoOfBells };

        Kind kind = Kind::nothing;
        int use = 0;
        int ringer = 0;
    };
    TownMenuChoice townMenuChoice (int id) noexcept;

    // Letting go of the clip's bells: the undo label and the status shown whether or not there
    // were bells to let go.
    juce::String letGoOfBellsLabel();
    juce::String letGoOfBellsStatus();

    // The clip chooser's title and file patterns.
    juce::String clipChooserTitle();
    juce::String clipChooserPatterns();
}
