/*
 * Builds the two fixed palettes and holds the one skin number by which currentPalette picks
 * between them at each call.
 */
#include "editor/look/Skin.h"

namespace talv::oska
{
    namespace
    {
        // Colours fill the slots by position, so a list must follow the order of the Colours
        // indices and hold at most eleven entries; the tenth value, for example, lands in slot 9,
        // accent.
        Palette makePalette (std::initializer_list<juce::uint32> argb, uint8_t style)
        {
            Palette p;
            size_t i = 0;
            for (auto c : argb)
                p.colour[i++] = juce::Colour (c);
            p.style = style;
            return p;
        }

        int skinOfProcess = 1;
    }

    const Palette& talvPalette()
    {
        // Built once, on the first call, so references handed out stay valid across skin changes.
        static const Palette p = makePalette ({ 0xff1a1917, 0xff201f1c, 0xff2c2b27, 0xff131211, 0xff242320, 0xff504f49,
                                                0xff3a3934, 0xff77756b, 0xffefeee9, 0xffe55c2b, 0xffc8db45 }, 0);
        return p;
    }

    const Palette& spacePalette()
    {
        static const Palette p = makePalette ({ 0xff050908, 0xff0a1110, 0xff1d2d2a, 0xff020504, 0xff0e1715, 0xff2b3e3a,
                                                0xff1a2826, 0xff6f8a84, 0xffe8eee6, 0xff5fd8b4, 0xffe0a458 }, 1);
        return p;
    }

    int currentSkin() { return skinOfProcess; }
    // Only stores the number; a picture kept by PaintedLayer is repainted at its next draw, when
    // it compares skins.
    void setCurrentSkin (int skin) { skinOfProcess = skin; }

    const Palette& currentPalette()
    {
        return skinOfProcess == 0 ? talvPalette() : spacePalette();
    }
}
