#pragma once

#include "processor/TalvOskaProcessor.h"
#include "editor/controls/TakeChip.h"
#include "editor/EditorSettings.h"
#include "editor/Gestures.h"
#include "editor/StepNaming.h"
#include "editor/controls/IconKey.h"
#include "editor/controls/Learnable.h"
#include "editor/controls/SkinButton.h"
#include "editor/controls/TowerControls.h"
#include "editor/look/LookAndFeel.h"
#include "editor/look/PaintedLayer.h"
#include "editor/look/Skin.h"
#include "editor/menus/MenuModel.h"
#include "editor/MouseOverEditor.h"
#include "editor/RefreshRest.h"
#include "editor/TowerModules.h"
#include "editor/VBlankFallback.h"
#include "engine/TowerDisplay.h"
#include "panels/HistoryPanel.h"
#include "panels/RandomDock.h"
#include "panels/ThanksPage.h"
#include "views/HarpPage.h"
#include "views/TowerPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

// The editor window of one instance: a design surface of 1000 x 640 units scaled to the window
// (70 to 175 %), drawn in the process's current skin. It polls the processor every 33 ms, or every
// 100 ms through the processor's timer while nothing moves (RefreshRest); the processor holds only
// its status callback and that refresh, which the destructor empties first.
class TalvOskaEditor : public juce::AudioProcessorEditor,
                       public juce::FileDragAndDropTarget,
                       public juce::Timer
{
public:
    // The design surface: every child but the tooltip window lives on it; it paints and clicks
    // as the tower page.
    class Content : public juce::Component
    {
    public:
        explicit Content (TalvOskaEditor& e) : editor (e) {}
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void paintOverChildren (juce::Graphics&) override;
        void resized() override;
        TalvOskaEditor& editor;
        // The backdrop and the module frames, kept as one picture.
        talv::oska::PaintedLayer layer;
        talv::oska::PaintedLayer townLayer { false };   // the town's bars and the day curve
    };

    // The controls of one ringer.
    struct RingerStrip
    {
        talv::oska::ui::Learnable<juce::TextButton> onKey;
        juce::ComboBox methodBox, cardBox, rateBox;
        talv::oska::ui::Learnable<juce::Slider> octaveKnob, gateKnob, velocityKnob, channelKnob, shiftKnob,
                                                pulsesKnob, stepsKnob, rotateKnob, strumKnob;
        talv::oska::ui::Learnable<juce::TextButton> reverseKey { "REV" }, rekeyKey { "KEY" };
        juce::Rectangle<int> cardArea;

        // Every control but the ON key, in the order the timer dims them.
        std::array<juce::Component*, 14> dimmed();
        std::array<juce::Slider*, 8> knobs();
    };

    explicit TalvOskaEditor (TalvOskaProcessor&);
    ~TalvOskaEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;
    // The refresh (every 33 ms, or at rest every 100 ms from the processor's timer), and then
    // whether it rests.
    void timerCallback() override;

    // Every press on the editor or any child of it: a right press on a control with a MIDI
    // target opens its MIDI menu; every other press (but a right press in a module zone of the
    // tower page) begins an undo step, which holds every change until the release names it.
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // Undo (Ctrl+Z), redo (Ctrl+Shift+Z, Ctrl+Y) and Escape; true when the key was used.
    bool keyPressed (const juce::KeyPress&) override;

    // Carries out a chosen item of the MIDI links menu (0: dismissed).
    void handleMidiLinksMenuResult (int id);

    // Stores a touch typed into the touch writer as one undo step and shows its status.
    void touchWritten (const juce::String& typed);

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // Places every child of the content and stores the zones, card areas and the day strip.
    void layoutContent();

    // Shows the tower or the harp page as INSTRUMENT and harpView ask.
    void updateView();

    // Switches the skin of the process, recolours, stores it and lays out again (the title's
    // width changes with the skin font).
    void applySkin (talv::oska::Skin skin);

    // Carries out a chosen view-menu item (0: dismissed).
    void handleViewMenuResult (int id);

    // Shows a status text, stamped with the time; cleared 5 seconds later unless a MIDI learn
    // is armed.
    void showStatus (const juce::String& text);
    juce::String currentStatus() const { return statusText; }

    // The width of the title "TALV OSKA" in the skin font at 24, as the layout measures it.
    static int titleWidth();

    // Draws the status line into the tower page (palette accent, default face 14 px).
    void paintStatus (juce::Graphics&) const;
    // Where it is drawn now: clear of the view key while that shows.
    juce::Rectangle<int> statusTextArea() const;

    // The tower page's menus (town, card, module): what a chosen id does, as one undo step each
    // with its status text. The menus call these; tests call them by id.
    using ModuleZone = talv::oska::ui::ModuleZone;
    void handleTownMenuResult (int id);
    void handleLoomMenuResult (int ringer, int id);
    void handleModuleMenuResult (const juce::String& zoneName, const talv::oska::ui::ModuleParams& module, int id);
    // A clip chosen for the tower: imported as the use asks, its status shown; nothing for a
    // cancelled chooser, a folder or a missing file.
    void handleChosenClip (const juce::File& file, TalvOskaProcessor::ClipUse use, int ringer);

    // Shows the editor's popup menus; tests take them in here instead.
    talv::oska::ui::MenuShow menuShow;

    // The one asynchronous file chooser that is open.
    std::unique_ptr<juce::FileChooser> chooser;

    //==============================================================================
    // Members in the order they are built; public so the pages and tests reach the children.
    TalvOskaProcessor& audioProcessor;
    juce::SharedResourcePointer<talv::oska::SharedLookAndFeel> sharedLook;
    talv::oska::LookAndFeel& lookAndFeel;
    Content content { *this };
    // Keys without a MIDI target are Learnable too: the right button never clicks a key.
    talv::oska::ui::Learnable<juce::TextButton> previousKey { "<" }, nextKey { ">" };
    talv::oska::ui::Learnable<juce::TextButton> presetKey, saveKey { "SAVE" };
    talv::oska::ui::Learnable<talv::oska::ui::IconKey> midiKey { "MIDI", 5 };
    talv::oska::ui::Learnable<SkinButton> viewKey { "skin" };
    talv::oska::ui::Learnable<talv::oska::ui::IconKey> randomKey { TowerControls::headerTooltip ("randomKey"), 0 },
                                                        undoKey { TowerControls::headerTooltip ("undoKey"), 1 },
                                                        redoKey { TowerControls::headerTooltip ("redoKey"), 2 },
                                                        historyKey { TowerControls::headerTooltip ("historyKey"), 3 },
                                                        resetKey { TowerControls::headerTooltip ("resetKey"), 4 };
    talv::oska::ui::TowerPanel towerPanel { audioProcessor };
    std::array<talv::oska::ui::Learnable<juce::TextButton>, 3> instrumentKeys;
    talv::oska::ui::Learnable<juce::TextButton> viewToggle;
    bool harpShown = false;
    bool harpView = false;
    // Opaque, right under the harp page below the header, shown with it: the tower page's paint and
    // its controls are clipped away there instead of being drawn beneath the harp page's backdrop.
    // It paints nothing itself (the harp page covers every pixel of it) and takes no clicks.
    juce::Component harpCover;
    std::unique_ptr<talv::morvatek::ui::HarpPage> harpPage;
    talv::oska::ui::Learnable<juce::TextButton> bobKey { "BOB" }, singleKey { "SINGLE" };
    juce::ComboBox touchBox;
    talv::oska::ui::Learnable<juce::TextButton> writeKey { "WRITE" };
    juce::ComboBox inputBox, keyBox, scaleBox, tuningBox;
    talv::oska::ui::Learnable<juce::TextButton> mpeKey { "MPE OUT" }, latchKey { "LATCH" }, gapKey { "GAP" },
                                                thruKey { "THRU" }, callKeysKey { "CALL KEYS" }, townKey { "TOWN" };
    talv::oska::ui::Learnable<juce::Slider> colourKnob, bellsKnob, spreadKnob, lowKnob, swingKnob, humanKnob,
                                            weightKnob, tempoKnob;
    talv::oska::ui::Learnable<juce::TextButton> dayKey { "DAY" };
    juce::ComboBox dayLengthBox;
    talv::oska::ui::Learnable<juce::Slider> dayDepthKnob;
    talv::oska::ui::Learnable<juce::TextButton> takeKey { "TAKE" };
    TakeChip takeChip;
    juce::Rectangle<int> dayArea;
    std::array<RingerStrip, 4> strips;
    // Bound without the undo manager: a gesture of its own does not cut the history (a run of
    // wheel notches is one step); the parameter steps place every change.
    std::vector<std::unique_ptr<juce::SliderParameterAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::ButtonParameterAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<juce::ComboBoxParameterAttachment>> comboAttachments;
    std::vector<std::pair<juce::Slider*, juce::String>> knobCaptions;
    std::unique_ptr<talv::oska::ui::RandomDock> randomDock;
    std::unique_ptr<talv::oska::ui::RandomDock> resetPanel;
    std::unique_ptr<talv::oska::ui::HistoryPanel> historyPanel;
    // The mouse over the editor: the tooltip window exists, and the refresh does not rest.
    talv::oska::ui::MouseOverEditor mouseOver { *this, [this] { wakeRefresh(); } };
    RefreshRest refreshRest;
    talv::thanks::NameSpot thanksSpot;
    talv::thanks::Page thanksPage { "TALV OSKA" };
    juce::SharedResourcePointer<EditorSettings> settings;
    // The presses that began an undo step.
    int gestureCount = 0;
    juce::String statusText;
    juce::uint32 statusTime = 0;
    TowerDisplay towerDisplayCopy;
    // What the tower page's live areas were last repainted from: the refresh repaints them only
    // when one of these has changed.
    float shownTowerRaw[kTowerParamCount] {};
    Card shownCards[4];
    std::vector<std::vector<int>> shownTown;
    bool shownRecording = false;
    bool towerLiveShown = false;
    std::array<juce::Rectangle<int>, 4> zones;

    // The tower control of a catalogue name ("inputBox", "colourKnob", ...); null for none.
    juce::Component* towerControl (const juce::String& name);
    juce::Component* stripControl (int ringer, const juce::String& name);

private:
    // What every refresh shows: the steps in timerCallback's order.
    void refresh();
    // The processor's timer, while the refresh rests: one refresh, and the 33 ms timer again
    // when something changed.
    void refreshWhileResting();
    // The mouse came over the editor: the refresh runs every 33 ms again.
    void wakeRefresh();

    // Bindings of tower controls to tower parameter k.
    void addTowerCombo (juce::ComboBox& box, int k, const juce::String& tooltip);
    void addTowerToggle (juce::Button& button, int k, const juce::String& tooltip);
    void addTowerKnob (juce::Slider& slider, int k, const juce::String& caption, const juce::String& tooltip);
    void configureTowerControls (bool beforeHarpPage);
    void configureStrips();
    void makeHarpPage();

    void showViewMenu();

    // The tower page's menus and its clip chooser.
    void showTownMenu();
    void showLoomMenu (int ringer);
    void chooseClip (TalvOskaProcessor::ClipUse use, int ringer);
    bool openModuleMenuAt (const juce::MouseEvent& e);
    void showModuleMenu (const ModuleZone& zone);
    talv::oska::ui::ModuleParams collectModule (const ModuleZone& zone) const;
    void repaintEverything();
    void repaintStatus();

    // Header and tower keys.
    void savePreset();
    void showPresetMenu();
    void stepPreset (int step);
    void chooseMorvatekPreset();
    void showClipMenu (const juce::File& file, juce::Point<int> position);
    void chooseHarpClip();
    void toggleTake();
    void callBell (int call);
    void chooseInstrument (int instrument);
    // Open or close the RANDOM dock, the RESET panel (at most one of the two) and the HISTORY
    // panel.
    void toggleRandomDock();
    void toggleResetPanel();
    void toggleHistory();
    // Brings a shown thank-you page back in front of everything else on the content (with the
    // keyboard focus); false when it is not shown.
    bool keepThanksPageOnTop();

    // A panel's close request: runs `toggle` after the click that asked has returned, when the
    // editor and the panel are both still there.
    template <typename Panel>
    std::function<void()> closeLater (std::unique_ptr<Panel> TalvOskaEditor::* panel, void (TalvOskaEditor::* toggle)());

    // Keeps the windows repainting where Windows reports no vertical blank (Wine).
    juce::SharedResourcePointer<VBlankFallback> vBlankFallback;

    void pressEscape();

    void showMidiLinks();
    void writeMyTouch();

    // Declared last: it stops watching before the members it reaches go.
    std::unique_ptr<talv::oska::ui::GestureWatch> gestureWatch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TalvOskaEditor)
};
