/*
 * A press on the page is first sorted by pagePressAt into drawing on a card, a menu or nothing.
 * Each show method builds its menu from the processor's present state and returns, and the chosen
 * id comes back later through a callback to the matching handle method, which changes the
 * processor and then repaints or shows a status. The town menu can lead on to a file chooser,
 * whose result arrives by a second callback. Module menus enter through openModuleMenuAt, which
 * gives way to the cards and the town strip.
 */
#include "editor/TalvOskaEditor.h"
#include "editor/EditorLayout.h"
#include "processor/TalvOskaProcessor.h"
#include "views/TowerCardEdits.h"
#include "views/TowerEdits.h"

// The tower page's mouse handling and what it opens: drawing on a ringer's card, the card
// menu, the town menu with its clip chooser, and the module menus of the bare page. Each menu
// is a model plus a handler of the chosen id; each choice is one undo step on the processor.

using namespace talv::oska::ui;

namespace
{
    // Gathers the card rectangles in ringer order, so that mouseDown and openModuleMenuAt test a
    // press against the same areas.
    std::array<juce::Rectangle<int>, 4> cardAreasOf (const TalvOskaEditor& e)
    {
        std::array<juce::Rectangle<int>, 4> areas;
        for (size_t r = 0; r < 4; ++r)
            areas[r] = e.strips[r].cardArea;
        return areas;
    }
}

void TalvOskaEditor::Content::mouseDown (const juce::MouseEvent& e)
{
    const auto position = e.getPosition();
    const auto press = pagePressAt (cardAreasOf (editor), editor.dayArea, position, e.mods.isRightButtonDown());

    switch (press.action)
    {
        case PageAction::cardMenu:
            editor.showLoomMenu (press.ringer);
            break;

        case PageAction::drawOnCard:
        {
            auto& processor = editor.audioProcessor;
            // The step is found with the played length, since the drawn cells depend on it: a card
            // of 8 steps has cells a sixteenth of the area wide and fills only half of it.
            const auto played = playedCardOf (processor, press.ringer);
            const int step = cardStepAt (editor.strips[(size_t) press.ringer].cardArea, played.length, position.x);
            const auto status = drawOnCard (processor, press.ringer, step);
            if (status.isNotEmpty())
            {
                editor.showStatus (status);
                repaint (editor.zones[EditorLayout::ringersZone]);
            }
            break;
        }

        case PageAction::townMenu:
            editor.showTownMenu();
            break;

        case PageAction::none:
            break;
    }
}

//==============================================================================
void TalvOskaEditor::showLoomMenu (int ringer)
{
    // Clamped before use as an index, so -1 becomes 0 and 7 becomes 3; the callback keeps this
    // clamped value.
    const int r = juce::jlimit (0, 3, ringer);
    const auto model = cardMenuModel (r, playedCardOf (audioProcessor, r).length);
    menuShow.show (*this, model, juce::PopupMenu::Options(), [this, r] (int id) { handleLoomMenuResult (r, id); });
}

void TalvOskaEditor::handleLoomMenuResult (int ringer, int id)
{
    if (applyCardMenuChoice (audioProcessor, juce::jlimit (0, 3, ringer), id))
        content.repaint (zones[EditorLayout::ringersZone]);
}

void TalvOskaEditor::showTownMenu()
{
    const auto model = townMenuModel (! audioProcessor.held.material.bells.empty());
    menuShow.show (*this, model, juce::PopupMenu::Options(), [this] (int id) { handleTownMenuResult (id); });
}

void TalvOskaEditor::handleTownMenuResult (int id)
{
    const auto choice = townMenuChoice (id);
    switch (choice.kind)
    {
        case TownMenuChoice::Kind::chooseClip:
            // The cast keeps the number as it is, so the values of choice.use must agree with
            // those of ClipUse.
            chooseClip ((TalvOskaProcessor::ClipUse) choice.use, choice.ringer);
            break;
        case TownMenuChoice::Kind::letGoOfBells:
            showStatus (letGoOfClipBells (audioProcessor));
            break;
        case TownMenuChoice::Kind::nothing:
            break;
    }
}

void TalvOskaEditor::chooseClip (TalvOskaProcessor::ClipUse use, int ringer)
{
    // Held in a member because launchAsync returns at once and the chooser must outlive this call.
    chooser = std::make_unique<juce::FileChooser> (clipChooserTitle(),
                                                   juce::File::getSpecialLocation (juce::File::userMusicDirectory),
                                                   clipChooserPatterns());
    const auto chooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    // The editor may be closed while the chooser is open; the pointer then turns null and the
    // result is dropped.
    juce::Component::SafePointer<TalvOskaEditor> editor (this);
    chooser->launchAsync (chooserFlags, [editor, use, ringer] (const juce::FileChooser& fc)
    {
        if (editor != nullptr)
            editor->handleChosenClip (fc.getResult(), use, ringer);
    });
}

void TalvOskaEditor::handleChosenClip (const juce::File& file, TalvOskaProcessor::ClipUse use, int ringer)
{
    // A cancelled chooser gives an empty File, which ends here without a status.
    if (file == juce::File() || ! file.existsAsFile())
        return;
    showStatus (audioProcessor.importClip (file, use, juce::jlimit (0, 3, ringer)));
    content.repaint();
}

//==============================================================================
bool TalvOskaEditor::openModuleMenuAt (const juce::MouseEvent& e)
{
    // Presses on child controls are turned down here; true tells the caller that the press is
    // taken, even when no menu opens.
    if (e.eventComponent != &content)
        return false;

    const auto position = e.getEventRelativeTo (&content).getPosition();

    // A card or the town strip opens its own menu from the page: one press, one menu.
    if (pageTakesPress (cardAreasOf (*this), dayArea, position))
        return true;

    const auto moduleZones = towerModuleZones (zones);
    const int z = moduleZoneAt (moduleZones, position);
    // Tested before the cast to size_t below, which would turn -1 into a huge index.
    if (z < 0)
        return false;

    showModuleMenu (moduleZones[(size_t) z]);
    return true;
}

talv::oska::ui::ModuleParams TalvOskaEditor::collectModule (const ModuleZone& zone) const
{
    return talv::oska::ui::collectModule (zone, moduleControlsOf (content));
}

void TalvOskaEditor::showModuleMenu (const ModuleZone& zone)
{
    const auto module = collectModule (zone);
    float values[kTowerParamCount];
    audioProcessor.currentTowerValues (values);
    const auto model = moduleMenuModel (zone, module, values);
    if (model.empty())
        return;

    // The name and module are captured by copy: zone refers to an element of openModuleMenuAt's
    // local list, gone by the time a choice arrives.
    menuShow.show (*this, model, juce::PopupMenu::Options(), [this, name = zone.name, module] (int id)
    {
        handleModuleMenuResult (name, module, id);
    });
}

void TalvOskaEditor::handleModuleMenuResult (const juce::String& zoneName, const talv::oska::ui::ModuleParams& module, int id)
{
    // Read afresh, as the values may have moved while the menu was open.
    float values[kTowerParamCount];
    audioProcessor.currentTowerValues (values);
    if (const auto action = moduleMenuAction (zoneName, module, values, id))
        showStatus (applyModuleAction (audioProcessor, *action));
}
