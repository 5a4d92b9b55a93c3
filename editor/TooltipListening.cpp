#include "editor/TooltipListening.h"

namespace talv::oska::ui
{
    TooltipListening::TooltipListening (juce::Component& e, juce::TooltipWindow& t)
        : editor (e), tooltips (t)
    {
        editor.addMouseListener (this, true);
        listen (editor.isMouseOver (true));
    }

    TooltipListening::~TooltipListening()
    {
        editor.removeMouseListener (this);
    }

    void TooltipListening::mouseEnter (const juce::MouseEvent&)
    {
        listen (true);
    }

    // Heard as the mouse leaves any child: it may have moved on to another child.
    void TooltipListening::mouseExit (const juce::MouseEvent&)
    {
        listen (editor.isMouseOver (true));
    }

    void TooltipListening::listen (bool shouldListen)
    {
        auto& desktop = juce::Desktop::getInstance();
        // The tooltip window itself listens only where the mouse can hover.
        shouldListen = shouldListen && desktop.getMainMouseSource().canHover();
        if (shouldListen == heard)
            return;
        heard = shouldListen;
        if (heard)
            desktop.addGlobalMouseListener (&tooltips);
        else
            desktop.removeGlobalMouseListener (&tooltips);
    }
}
