#pragma once

#include "editor/menus/MenuModel.h"

#include <array>
#include <optional>

namespace talv::oska::ui
{
    // The window sizes the view menu offers; item id 10 + index.
    constexpr std::array<float, 7> viewMenuScales { 0.7f, 0.85f, 1.0f, 1.15f, 1.3f, 1.5f, 1.75f };

    namespace ViewMenuIds
    {
        enum : int { space = 1, talv = 2, firstSize = 10 };
    }

    // SKIN (SPACE ticked for skin 1, TALV for skin 0) and SIZE (an item ticked when the window's
    // width / 1000 lies within 0.02 of its scale).
    MenuModel buildViewMenu (int skin, int editorWidth);

    // What a chosen id asks for: a skin, or a scale already clamped to 0.7..1.75; nothing for a
    // dismissed menu or an unknown id.
    struct ViewMenuChoice
    {
        std::optional<int> skin;
        std::optional<float> scale;
    };

    ViewMenuChoice viewMenuChoice (int id);
}
