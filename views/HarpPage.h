#pragma once

#include "editor/controls/TakeChip.h"
#include "editor/controls/HoldKey.h"
#include "editor/controls/Learnable.h"
#include "editor/look/PaintedLayer.h"
#include "views/HarpArcPreview.h"
#include "views/HarpCatalogue.h"
#include "views/HarpLayout.h"
#include "views/HarpModules.h"
#include "views/HarpPanel.h"
#include "views/LanesView.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TalvOskaProcessor;

namespace talv::morvatek::ui
{
    // The harp's page over the whole design surface (1000 x 640, its top 58 px left to the
    // editor's header): the strings at the top left, THE HAND at the top right, four tabs that
    // switch the band below between LANES, TIME + ARC, HANDS + CANON and MIDI, and the PERFORM
    // strip with the eight hold pads, STEPS, TAKE and its drag chip.
    //
    // Its children are built from the harp catalogue, in its order, and placed from the harp
    // layout. Knobs, combo boxes and toggles are bound to their parameters by attachments; the
    // pads write theirs through the processor; a right click on a module's free space offers
    // turning it on or off and resetting it, each one undo step.
    class HarpPage : public juce::Component
    {
    public:
        using Module = HarpModule;

        HarpPage (TalvOskaProcessor&, std::function<void (const juce::String&)> status);
        ~HarpPage() override;

        // Set by the editor right after construction; each is skipped while empty.
        std::function<void()> onTake;               // TAKE clicked
        std::function<void()> onChooseClip;         // "LOAD A CLIP..." clicked
        std::function<juce::File()> takeFile;       // the file the chip drags out
        std::function<bool()> isRecording;          // paint marks TAKE while true

        TalvOskaProcessor& processor;
        std::function<void (const juce::String&)> status;
        std::function<void (int)> onPageChanged;    // every setPage, with the clamped sub-page

        HarpPanel harpPanel;

        // Shows sub-page n (clamped to 0..3): the page-group controls of that sub-page show,
        // those of the others hide; the tabs light accordingly; onPageChanged is told.
        void setPage (int n);
        int getPage() const { return subPage; }

        // The child built for a catalogue row; null for none.
        juce::Component* control (HarpChild child) const;

        // The editor's refresh while the harp page is shown: dims the controls whose setting has
        // no effect now, lights the pads from their parameters and TAKE while recording,
        // repaints the chip and, on TIME + ARC, what changed of the ARC preview.
        void refresh();

        // The refresh's part on TIME + ARC: repaints the ARC preview whole when its settings
        // changed (or at the first refresh of the sub-page), else the play head's old and new
        // column. Returns the areas it repainted.
        juce::RectangleList<int> refreshArcPreview();

        // The modules of the sub-page shown, and the one under a point of the page (-1 none).
        std::vector<Module> modules() const;

        // The module menu as shown, and what a chosen item does (one undo step with its label
        // and a status text); 0 or an id not offered changes nothing.
        juce::PopupMenu moduleMenu (const Module&) const;
        void applyModuleChoice (const Module&, int itemId);

        void mouseDown (const juce::MouseEvent&) override;
        bool hitTest (int x, int y) override;
        void paint (juce::Graphics&) override;
        void paintOverChildren (juce::Graphics&) override;
        void resized() override;

        std::array<talv::oska::ui::Learnable<juce::TextButton>, kHarpSubPages> tabs;
        int subPage = 0;

        // The seven step lanes with their keys and length sliders (sub-page 0).
        LanesView lanes;

        talv::oska::ui::Learnable<juce::TextButton> loadClipKey;
        std::array<HoldKey, 8> pads { HoldKey ("FREEZE"), HoldKey ("OCT +"), HoldKey ("OCT -"), HoldKey ("HALF"),
                                      HoldKey ("DOUBLE"), HoldKey ("REVERSE"), HoldKey ("FILL"), HoldKey ("REST") };
        talv::oska::ui::Learnable<juce::TextButton> takeKey;
        TakeChip takeChip;

        // The module areas, rewritten by every layout.
        HarpAreas areas;

        struct Caption
        {
            juce::Component* control;
            juce::String caption;
            int subPage;
        };

        struct PageGroup
        {
            juce::Component* control;
            int subPage;
        };

    private:
        void build (const HarpControl&);
        void addHarpCombo (juce::ComboBox&, const HarpControl&);
        void addHarpKnob (juce::Slider&, const HarpControl&);
        void addHarpToggle (juce::Button&, const HarpControl&);
        void showStandaloneClock();
        void showModuleMenu (const Module&);
        bool standalone() const;

        // The bounds of the visible panels in front of the page, in page coordinates.
        std::vector<juce::Rectangle<int>> coversInFront() const;
        std::vector<juce::Rectangle<int>> shownCovers;

        // The backdrop and the frames of THE HAND, the sub-page's modules and PERFORM.
        void paintFrames (juce::Graphics&);
        void paintTimeAndArc (juce::Graphics&);
        void paintHandsAndCanon (juce::Graphics&);
        void paintMidi (juce::Graphics&);

        // The ARC preview from the parameters and the strings' copy of the display block, and
        // as the last refresh on TIME + ARC saw it.
        ArcPreviewShown arcPreviewNow() const;
        ArcPreviewShown arcShown;
        bool arcShownValid = false;

        // The controls the catalogue asks for, owned here; `children` finds each by its row.
        std::vector<std::unique_ptr<juce::ComboBox>> combos;
        std::vector<std::unique_ptr<talv::oska::ui::Learnable<juce::Slider>>> knobs;
        std::vector<std::unique_ptr<talv::oska::ui::Learnable<juce::TextButton>>> toggles;
        std::array<juce::Component*, kHarpChildCount> children {};

        // Bound without the undo manager, as the editor's: the parameter steps place every change.
        std::vector<std::unique_ptr<juce::SliderParameterAttachment>> sliderAttachments;
        std::vector<std::unique_ptr<juce::ButtonParameterAttachment>> buttonAttachments;
        std::vector<std::unique_ptr<juce::ComboBoxParameterAttachment>> comboAttachments;

    public:
        std::vector<Caption> captions;
        std::vector<PageGroup> pageGroups;

    private:
        talv::oska::PaintedLayer layer;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarpPage)
    };
}
