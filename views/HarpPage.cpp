#include "views/HarpPage.h"
#include "editor/look/Drawing.h"

namespace talv::morvatek::ui
{
    HarpPage::HarpPage (TalvOskaProcessor& p, std::function<void (const juce::String&)> statusCallback)
        : processor (p), status (std::move (statusCallback))
    {
    }

    HarpPage::~HarpPage() = default;

    void HarpPage::setPage (int newPage)
    {
        newPage = juce::jlimit (0, 3, newPage);
        if (newPage == page)
            return;
        page = newPage;
        repaint();
        if (onPageChanged)
            onPageChanged (page);
    }

    void HarpPage::paint (juce::Graphics& g)
    {
        talv::oska::drawBackdrop (g, getLocalBounds());
        talv::oska::drawPanel (g, juce::Rectangle<float> (24, 64, 952, 552), 10.0f, "THE HARP");
    }

    bool HarpPage::hitTest (int, int y)
    {
        return y >= 57;
    }
}
