#include "ui/EditorRig.h"
#include "editor/EditorLayout.h"
#include "editor/look/Drawing.h"
#include "views/HarpLayout.h"
#include "views/TowerPageGeometry.h"

#include <typeinfo>

// No two controls that a page shows overlap, and no caption the page draws (under a knob, over
// a column of ringer strips) runs into a control or another caption: on the tower page, on each
// of the harp page's four sub-pages, among the lanes' keys and sliders and inside the RANDOM,
// RESET and HISTORY panels, in both skins at 70, 100 and 175 %. Everything is measured in the
// editor's pixels, where the window draws it. The few overlaps that are meant are listed, each
// with its reason.

namespace
{
    using RF = juce::Rectangle<float>;

    // One thing drawn on a page: a control, or a caption's text.
    struct Piece
    {
        const juce::Component* control = nullptr;   // null for a caption
        juce::String name;
        RF area;
    };

    // Overlaps that are meant: a control drawn inside a frame that is itself a component.
    struct Intended
    {
        const juce::Component* frame;
        const juce::Component* inside;
        const char* why;
    };

    juce::String describe (const juce::Component& c)
    {
        if (c.getName().isNotEmpty())
            return c.getName();
        if (auto* b = dynamic_cast<const juce::Button*> (&c); b != nullptr && b->getButtonText().isNotEmpty())
            return "\"" + b->getButtonText() + "\"";
        if (auto* t = dynamic_cast<juce::SettableTooltipClient*> (const_cast<juce::Component*> (&c)); t != nullptr && t->getTooltip().isNotEmpty())
            return t->getTooltip().upToFirstOccurrenceOf (":", false, false);
        return typeid (c).name();
    }

    // Visible here means visible itself and in every parent up to the editor.
    bool shown (const juce::Component& c, const juce::Component& editor)
    {
        for (auto* p = &c; p != nullptr && p != &editor; p = p->getParentComponent())
            if (! p->isVisible())
                return false;
        return true;
    }

    // The text of a caption drawn in its box (in the parent's units), centred or from the box's
    // left: as wide as the text measures in the caption face, or the box when the text is cut,
    // and as tall as the box.
    RF captionArea (juce::Rectangle<int> box, const juce::String& text, bool centred)
    {
        const float w = std::min ((float) box.getWidth(), talv::oska::plainFont (14.0f).getStringWidthFloat (text));
        const auto b = box.toFloat();
        return centred ? RF (w, b.getHeight()).withCentre (b.getCentre()) : b.withWidth (w);
    }

    struct ControlOverlapTest : ::testing::Test, EditorRig
    {
        std::vector<Piece> pieces;

        void addChildren (const juce::Component& parent, std::initializer_list<const juce::Component*> skip = {})
        {
            for (auto* child : parent.getChildren())
                if (std::find (skip.begin(), skip.end(), child) == skip.end() && shown (*child, *editor))
                    pieces.push_back ({ child, describe (*child), editor->getLocalArea (&parent, child->getBounds().toFloat()) });
        }

        void addCaption (const juce::Component& parent, juce::Rectangle<int> box, const juce::String& text, bool centred = true)
        {
            pieces.push_back ({ nullptr, "caption \"" + text + "\"", editor->getLocalArea (&parent, captionArea (box, text, centred)) });
        }

        // The editor's header: the content's children above the harp page's cover.
        void addHeader()
        {
            auto& e = *editor;
            for (auto* child : e.content.getChildren())
                if (child != e.harpPage.get() && child != &e.harpCover && shown (*child, e)
                    && ! child->getBounds().intersects (e.harpCover.getBounds()))
                    pieces.push_back ({ child, describe (*child), e.getLocalArea (&e.content, child->getBounds().toFloat()) });
        }

        void addTowerPage()
        {
            auto& e = *editor;
            addChildren (e.content, { e.harpPage.get(), &e.harpCover });
            for (const auto& [slider, caption] : e.knobCaptions)
                if (slider != nullptr && shown (*slider, e) && caption.isNotEmpty())
                    addCaption (e.content, talv::oska::ui::knobCaptionBox (slider->getBounds()), caption);

            using talv::oska::ui::RingerColumn;
            auto& a = e.strips[0];
            const int ringersY = e.zones[EditorLayout::ringersZone].getY();
            for (const auto& head : talv::oska::ui::ringerColumnHeads())
            {
                const juce::Component* column = nullptr;
                switch (head.column)
                {
                    case RingerColumn::method:   column = &a.methodBox; break;
                    case RingerColumn::card:     column = &a.cardBox; break;
                    case RingerColumn::rate:     column = &a.rateBox; break;
                    case RingerColumn::octave:   column = &a.octaveKnob; break;
                    case RingerColumn::gate:     column = &a.gateKnob; break;
                    case RingerColumn::velocity: column = &a.velocityKnob; break;
                    case RingerColumn::channel:  column = &a.channelKnob; break;
                    case RingerColumn::shift:    column = &a.shiftKnob; break;
                }
                addCaption (e.content, talv::oska::ui::columnHeadBox (column->getBounds(), ringersY), head.text);
            }
            addCaption (e.content, talv::oska::ui::euclidCaptionBox (a.pulsesKnob.getX(), ringersY), talv::oska::ui::euclidCaption(), false);
            addCaption (e.content, talv::oska::ui::loomCaptionBox (a.cardArea, ringersY), talv::oska::ui::loomCaption(), false);
        }

        void addHarpPage()
        {
            auto& page = *editor->harpPage;
            addHeader();
            addChildren (page);
            for (const auto& c : page.captions)
                if (shown (*c.control, *editor))
                    addCaption (page, talv::morvatek::ui::harpCaptionBox (c.control->getBounds()), c.caption);
        }

        // Every pair of pieces that overlaps by more than a rounding error and is not meant to.
        std::vector<juce::String> overlaps (const std::vector<Intended>& intended) const
        {
            std::vector<juce::String> found;
            for (size_t i = 0; i < pieces.size(); ++i)
                for (size_t j = i + 1; j < pieces.size(); ++j)
                {
                    const auto& a = pieces[i];
                    const auto& b = pieces[j];
                    const auto common = a.area.getIntersection (b.area);
                    if (common.getWidth() <= 0.01f || common.getHeight() <= 0.01f)
                        continue;
                    const bool meant = std::any_of (intended.begin(), intended.end(), [&] (const Intended& x)
                    {
                        return (x.frame == a.control && x.inside == b.control) || (x.frame == b.control && x.inside == a.control);
                    });
                    if (! meant)
                        found.push_back (a.name + " " + a.area.toString() + "  and  " + b.name + " " + b.area.toString());
                }
            return found;
        }

        // Each scale in turn, for the pieces that `collect` gathers.
        template <typename Collect>
        void expectNoOverlaps (const juce::String& scene, Collect&& collect, const std::vector<Intended>& intended = {})
        {
            for (const float scale : { 0.7f, 1.0f, 1.75f })
            {
                editor->setSize (juce::roundToInt (1000 * scale), juce::roundToInt (640 * scale));
                pieces.clear();
                collect();
                SCOPED_TRACE (scene + " at " + juce::String (juce::roundToInt (scale * 100)) + " %");
                EXPECT_GE (pieces.size(), 2u);
                for (const auto& o : overlaps (intended))
                    ADD_FAILURE() << o;
            }
        }
    };
}

TEST_F (ControlOverlapTest, TheTowerPage)
{
    for (const int skin : { 0, 1 })
    {
        writeSettings ({ { "skin", juce::String (skin) } });
        // Every control the page has shows: TOWER INTO HARP's view key, WRITE (touch MINE), and
        // in the strips A the EUCLID knobs, B STRUM (FIRE), C REV and KEY (CLIP); D as it comes.
        setTower (TowerIndex::instrument, 2.0f);
        setTower (TowerIndex::touch, (float) TouchChoice::mine);
        setTower (TowerIndex::ringer (0, TowerIndex::rCard), 11.0f);
        setTower (TowerIndex::ringer (1, TowerIndex::rMethod), 7.0f);
        setTower (TowerIndex::ringer (2, TowerIndex::rMethod), 8.0f);
        auto& e = open();
        e.timerCallback();
        ASSERT_FALSE (e.harpPage->isVisible());
        ASSERT_TRUE (e.viewToggle.isVisible());
        ASSERT_TRUE (e.writeKey.isVisible());
        ASSERT_TRUE (e.strips[0].pulsesKnob.isVisible());
        ASSERT_TRUE (e.strips[1].strumKnob.isVisible());
        ASSERT_TRUE (e.strips[2].reverseKey.isVisible());

        // The call row sits in the foot of the tower panel, which leaves it free.
        std::vector<Intended> intended;
        for (const juce::Component* key : { (juce::Component*) &e.bobKey, (juce::Component*) &e.singleKey,
                                            (juce::Component*) &e.touchBox, (juce::Component*) &e.writeKey })
            intended.push_back ({ &e.towerPanel, key, "the call row lies in the tower panel's foot" });

        expectNoOverlaps ("tower page, skin " + juce::String (skin), [this] { addTowerPage(); }, intended);
        editor.reset();
    }
}

TEST_F (ControlOverlapTest, TheHarpPagesFourSubPages)
{
    for (const int skin : { 0, 1 })
    {
        // TOWER INTO HARP looking at the harp: the header shows the view key too.
        writeSettings ({ { "skin", juce::String (skin) } });
        setTower (TowerIndex::instrument, 2.0f);
        auto& e = open();
        e.timerCallback();
        e.viewToggle.onClick();
        e.timerCallback();
        ASSERT_TRUE (e.harpPage->isVisible());
        ASSERT_TRUE (e.viewToggle.isVisible());

        for (int sub = 0; sub < talv::morvatek::ui::kHarpSubPages; ++sub)
        {
            e.harpPage->setPage (sub);
            e.timerCallback();
            expectNoOverlaps ("harp sub-page " + juce::String (sub) + ", skin " + juce::String (skin), [this] { addHarpPage(); });
        }

        // The lanes' own keys and LENGTH sliders.
        e.harpPage->setPage (0);
        expectNoOverlaps ("lanes, skin " + juce::String (skin), [this] { addChildren (editor->harpPage->lanes); });
        editor.reset();
    }
}

TEST_F (ControlOverlapTest, ThePanels)
{
    for (const int skin : { 0, 1 })
    {
        writeSettings ({ { "skin", juce::String (skin) } });
        struct Scene { const char* name; int instrument; };
        for (const auto& scene : { Scene { "random", 0 }, Scene { "random", 2 }, Scene { "reset", 1 }, Scene { "history", 0 } })
        {
            setTower (TowerIndex::instrument, (float) scene.instrument);
            auto& e = open();
            e.timerCallback();
            const juce::String name (scene.name);
            juce::Component* panel = nullptr;
            if (name == "random")
            {
                e.randomKey.onClick();
                e.randomDock->rollKey.onClick();   // a note and the ORIGINAL key
                e.timerCallback();
                panel = e.randomDock.get();
            }
            else if (name == "reset")
            {
                e.resetKey.onClick();
                panel = e.resetPanel.get();
            }
            else
            {
                e.historyKey.onClick();
                panel = e.historyPanel.get();
            }
            ASSERT_NE (panel, nullptr) << name;
            ASSERT_TRUE (panel->isVisible()) << name;

            expectNoOverlaps (name + " panel, instrument " + juce::String (scene.instrument) + ", skin " + juce::String (skin),
                              [this, panel] { addChildren (*panel); });
            editor.reset();
        }
    }
}
