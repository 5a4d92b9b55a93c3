#include "views/TowerPanel.h"
#include "editor/look/Drawing.h"

namespace talv::oska::ui
{
    TowerPanel::TowerPanel (TalvOskaProcessor& p) : processor (p)
    {
        setInterceptsMouseClicks (false, false);
        startTimer (33);
    }

    TowerPanel::~TowerPanel() { stopTimer(); }

    void TowerPanel::paint (juce::Graphics& g)
    {
        drawPanel (g, getLocalBounds().toFloat(), 10.0f, "THE TOWER");
    }
}
