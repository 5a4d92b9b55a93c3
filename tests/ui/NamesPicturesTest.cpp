#include "ui/EditorRig.h"
#include "ui/Pictures.h"
#include "editor/EditorLayout.h"
#include "editor/look/Drawing.h"
#include "editor/look/EmbeddedTypeface.h"
#include "editor/look/FallbackTypeface.h"
#include "editor/look/Skin.h"
#include "editor/menus/ClipMenu.h"
#include "editor/menus/PresetMenu.h"
#include "content/PresetFiles.h"
#include "processor/StepNames.h"

// Preset, clip and step names in the user's own language where the editor draws them: the preset
// box, the status line, HISTORY's steps, the preset menu's rows and the clip menu's header,
// rendered into PNG files in the build folder for a person to look at, each compared with the
// same place showing a name of characters no face has (a row of missing-glyph boxes).

using namespace pictures;

namespace
{
    juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

    // 中文 日本語 한국어
    const char* const cjkName = "\xe4\xb8\xad\xe6\x96\x87 \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xed\x95\x9c\xea\xb5\xad\xec\x96\xb4";

    // The same number of characters, each one no face has (a supplementary private use code point).
    juce::String boxesLike (const juce::String& name)
    {
        juce::String out;
        for (auto t = name.getCharPointer(); ! t.isEmpty();)
            out += t.getAndAdvance() == ' ' ? juce::String (" ") : juce::String::charToString ((juce::juce_wchar) 0x10fffd);
        return out;
    }

    bool drawsWithFallback (const juce::Font& font)
    {
        auto* typeface = font.getTypefacePtr().get();
       #if JUCE_LINUX || JUCE_BSD
        return dynamic_cast<talv::oska::EmbeddedTypeface*> (typeface) != nullptr;
       #else
        return dynamic_cast<talv::oska::FallbackTypeface*> (typeface) != nullptr;
       #endif
    }

    // A popup menu as JUCE's menu window paints it with the look: its background, then each
    // item (section headers and separators included) at its ideal height, the menu's width.
    juce::Image paintMenu (const juce::PopupMenu& menu, juce::LookAndFeel& look, int width, std::vector<juce::Rectangle<int>>& rows)
    {
        const int border = look.getPopupMenuBorderSize();
        int y = border;
        std::vector<const juce::PopupMenu::Item*> items;
        for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
        {
            const auto& item = i.getItem();
            int w = 0, h = 0;
            look.getIdealPopupMenuItemSize (item.text, item.isSeparator, -1, w, h);
            rows.push_back ({ border, y, width - 2 * border, h });
            items.push_back (&item);
            y += h;
        }

        juce::Image image (juce::Image::ARGB, width, y + border, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        look.drawPopupMenuBackgroundWithOptions (g, image.getWidth(), image.getHeight(), juce::PopupMenu::Options());
        for (size_t k = 0; k < items.size(); ++k)
        {
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (rows[k]);
            if (items[k]->isSectionHeader)
                look.drawPopupMenuSectionHeaderWithOptions (g, rows[k], items[k]->text, juce::PopupMenu::Options());
            else
                look.drawPopupMenuItemWithOptions (g, rows[k], false, *items[k], juce::PopupMenu::Options());
        }
        return image;
    }

    juce::Image crop (const juce::Image& image, juce::Rectangle<int> area)
    {
        return image.getClippedImage (area).createCopy();
    }

    struct NamesPictures : ::testing::Test, EditorRig {};
}

// Every font that draws a name or a status resolves to an embedded face, which draws the
// characters it lacks from the system's faces; a font named after some other face, or JUCE's
// own default face, would not.
TEST_F (NamesPictures, EveryPlaceANameIsDrawnUsesAnEmbeddedFace)
{
    auto& e = open();
    auto& look = e.lookAndFeel;
    juce::TextEditor typed;
    juce::Label label;
    juce::ComboBox box;
    juce::Slider slider;
    auto header = look.getPopupMenuFont();
    header.setBold (true);

    for (const int skin : { 0, 1 })
    {
        talv::oska::setCurrentSkin (skin);
        const std::pair<const char*, juce::Font> places[] {
            { "keys and the preset box", talv::oska::plainFont (16.5f) },
            { "the status line, HISTORY, captions", talv::oska::plainFont (14.0f) },
            { "the skin's titles", talv::oska::skinFont (15.0f) },
            { "menu rows", look.getPopupMenuFont() },
            { "menu section headers", header },
            { "combo boxes", look.getComboBoxFont (box) },
            { "a knob's value bubble", look.getSliderPopupFont (slider) },
            { "typed-value boxes", typed.getFont() },
            { "labels", look.getLabelFont (label) },
            { "dialog texts", look.getAlertWindowMessageFont() },
            { "dialog titles", look.getAlertWindowTitleFont() },
            { "a font of JUCE's default face (file lists)", juce::Font (14.0f) },
        };
        for (const auto& [what, font] : places)
            EXPECT_TRUE (drawsWithFallback (font)) << what << ", skin " << skin << ": " << font.getTypefaceName();
    }
    talv::oska::setCurrentSkin (0);
}

// The preset box, the status line and HISTORY's steps with a name in Chinese, Japanese and
// Korean, in both skins at 100 % and 175 %: each place differs from the same place showing a name
// of missing-glyph boxes.
TEST_F (NamesPictures, ThePresetBoxStatusLineAndHistoryShowTheName)
{
    const auto name = utf8 (cjkName);
    for (const int skin : { 0, 1 })
    {
        writeSettings ({ { "skin", juce::String (skin) } });
        std::map<float, juce::Image> shown[2];
        for (const int pass : { 0, 1 })
        {
            // A step of its own each time (a new value of BELLS), named after the preset.
            const auto drawnName = pass == 0 ? name : boxesLike (name);
            processor.undoManager.clearUndoHistory();
            processor.undoManager.beginNewTransaction (stepName ("PRESET  " + drawnName));
            setTower (TowerIndex::bells, (float) (3 + 2 * skin + pass));
            processor.flushParameterState();
            processor.renamePreset (drawnName);

            auto& e = open();
            e.timerCallback();
            e.showStatus ("PRESET  |  " + drawnName.toUpperCase() + "  |  MY PRESETS");
            e.historyKey.onClick();
            ASSERT_EQ (e.presetKey.getButtonText(), drawnName);
            for (const float scale : { 1.0f, 1.75f })
            {
                shown[pass][scale] = render (*editor, scale);
                if (pass == 0)
                    save (shown[pass][scale], juce::String ("names-") + (skin == 0 ? "talv-" : "space-") + juce::String (juce::roundToInt (scale * 100)));
            }
            editor.reset();
        }

        for (const float scale : { 1.0f, 1.75f })
        {
            SCOPED_TRACE (juce::String (skin == 0 ? "TALV " : "SPACE ") + juce::String (scale));
            const auto pixels = [scale] (juce::Rectangle<int> design) { return (design.toFloat() * scale).getSmallestIntegerContainer(); };
            auto& e = open();
            e.historyKey.onClick();
            const auto historyRow = e.historyPanel->list.getRowPosition (0, true) + e.historyPanel->list.getPosition()
                                    + e.historyPanel->getPosition();
            const std::pair<const char*, juce::Rectangle<int>> places[] {
                { "the preset box", e.presetKey.getBounds() },
                { "the status line", EditorLayout::statusText },
                { "HISTORY's step", historyRow },
            };
            for (const auto& [what, area] : places)
                EXPECT_GT (differingPixels (crop (shown[0][scale], pixels (area)), crop (shown[1][scale], pixels (area)), 40), 30 * scale) << what;
            editor.reset();
        }
    }
}

// The preset menu's MY PRESETS rows named in each script, and the clip menu's header with a
// Chinese clip name, painted with the look as the menu window paints them: each row differs
// from the row of a name of missing-glyph boxes, and has text.
TEST_F (NamesPictures, MenuRowsAndTheClipMenuHeaderShowTheNames)
{
    const char* const names[] { "\xe4\xb8\xad\xe6\x96\x87", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4",
                                "\xce\x95\xce\xbb\xce\xbb\xce\xb7\xce\xbd\xce\xb9\xce\xba\xce\xac",
                                "\xd0\x9a\xd0\xb8\xd1\x80\xd0\xb8\xd0\xbb\xd0\xbb\xd0\xb8\xd1\x86\xd0\xb0",
                                "\xf0\x9f\x98\x80 \xef\xbf\xbd", "plain" };
    auto& e = open();
    for (const int skin : { 0, 1 })
    {
        talv::oska::setCurrentSkin (skin);
        e.lookAndFeel.refreshColours();
        std::vector<juce::Image> menus;
        std::vector<std::vector<juce::Rectangle<int>>> rows;
        for (const int pass : { 0, 1 })
        {
            juce::Array<juce::File> files;
            for (const auto* n : names)
                files.add (juce::File ("/presets").getChildFile ((pass == 0 || juce::String (n) == "plain" ? utf8 (n) : boxesLike (utf8 (n))) + ".oska"));
            const auto model = buildPresetMenuModel (0, "x", files, {});
            juce::PopupMenu mine;
            for (const auto& item : model.user)
                mine.addItem (item.id, item.name);

            juce::PopupMenu both;
            both.addSectionHeader ("MY PRESETS");
            for (juce::PopupMenu::MenuItemIterator i (mine); i.next();)
                both.addItem (i.getItem());
            const auto clipName = pass == 0 ? utf8 ("\xe4\xb8\xad\xe6\x96\x87") : boxesLike (utf8 ("\xe4\xb8\xad\xe6\x96\x87"));
            const auto clipMenu = createClipMenu (clipName + ".mid");
            for (juce::PopupMenu::MenuItemIterator i (clipMenu); i.next();)
                if (i.getItem().isSectionHeader)
                    both.addSectionHeader (i.getItem().text);

            rows.emplace_back();
            menus.push_back (paintMenu (both, e.lookAndFeel, 420, rows.back()));
        }
        if (skin == 0)
            save (menus[0], "names-menu-talv");
        else
            save (menus[0], "names-menu-space");

        // Rows 1.. are the presets, the last row the clip menu's header.
        ASSERT_EQ (rows[0].size(), std::size (names) + 2);
        for (size_t r = 1; r < rows[0].size(); ++r)
        {
            const bool plain = r == std::size (names);
            SCOPED_TRACE ("row " + std::to_string (r) + ", skin " + std::to_string (skin));
            const auto row = crop (menus[0], rows[0][r]), boxes = crop (menus[1], rows[1][r]);
            if (plain)
                EXPECT_EQ (differingPixels (row, boxes), 0);
            else
                EXPECT_GT (differingPixels (row, boxes, 40), 20);
        }
    }
    talv::oska::setCurrentSkin (0);
}

// The SAVE dialog's suggested file name where the program draws the dialog itself (JUCE's own
// file browser, shown where no native dialog is installed): the name box with the preset's name
// in Chinese, Japanese and Korean differs from the box with a name of missing-glyph boxes.
TEST_F (NamesPictures, TheSaveDialogsSuggestedNameShowsTheName)
{
    open();
    const auto name = utf8 (cjkName);
    juce::Image box[2];
    for (const int pass : { 0, 1 })
    {
        const auto file = suggestedPresetFile (userPresetFolder(), pass == 0 ? name : boxesLike (name));
        juce::FileBrowserComponent browser (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                                            file, nullptr, nullptr);
        browser.setSize (600, 400);
        juce::TextEditor* nameBox = nullptr;
        for (auto* child : browser.getChildren())
            if (auto* t = dynamic_cast<juce::TextEditor*> (child); t != nullptr && t->getText() == file.getFileName())
                nameBox = t;
        ASSERT_NE (nameBox, nullptr);
        box[pass] = crop (paintWhole (browser, 1.0f), nameBox->getBounds());
        if (pass == 0)
            save (box[pass], "names-save-dialog");
    }
    EXPECT_GT (differingPixels (box[0], box[1], 40), 30);
}

// A tooltip and a typed-value box (a label being edited) with the name in Chinese, Japanese and
// Korean differ from the same with a name of missing-glyph boxes.
TEST_F (NamesPictures, TooltipsAndTypedValueBoxesShowTheName)
{
    auto& e = open();
    const auto name = utf8 (cjkName);
    juce::Image tip[2], typed[2];
    for (const int pass : { 0, 1 })
    {
        const auto text = "PRESET  " + (pass == 0 ? name : boxesLike (name));
        const auto bounds = e.lookAndFeel.getTooltipBounds (text, { 0, 0 }, { 0, 0, 1000, 640 });
        tip[pass] = juce::Image (juce::Image::ARGB, bounds.getWidth(), bounds.getHeight(), true, juce::SoftwareImageType());
        {
            juce::Graphics g (tip[pass]);
            e.lookAndFeel.drawTooltip (g, text, bounds.getWidth(), bounds.getHeight());
        }

        juce::Label label;
        label.setSize (300, 24);
        label.setEditable (true);
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (text, false);
        typed[pass] = paintWhole (label, 1.0f);
    }
    save (tip[0], "names-tooltip");
    save (typed[0], "names-typed-value");
    EXPECT_GT (differingPixels (tip[0], tip[1], 40), 30);
    EXPECT_GT (differingPixels (typed[0], typed[1], 40), 30);
}
