#pragma once

#include "editor/look/Drawing.h"
#include "editor/look/LookAndFeel.h"
#include "editor/look/Skin.h"
#include "processor/StepNames.h"
#include "processor/TalvOskaProcessor.h"
#include "support/TempHome.h"
#include "views/LaneMenu.h"
#include "views/LanesGeometry.h"
#include "views/LanesView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// A real processor and a lanes view on its own at its design size (952 x 214), the skin's
// look in place, status texts and shown menus caught, mouse events built by hand.
struct LanesRig
{
    TempHome home;
    juce::SharedResourcePointer<talv::oska::SharedLookAndFeel> look;
    TalvOskaProcessor processor;
    std::vector<juce::String> statuses;
    std::unique_ptr<talv::morvatek::ui::LanesView> view;

    // The menus the view asked to show, newest last, with their callbacks.
    struct ShownMenu
    {
        juce::PopupMenu menu;
        std::function<void (int)> done;
    };
    std::vector<ShownMenu> menus;

    static constexpr int width = 952;
    static constexpr int height = 214;

    LanesRig()
    {
        processor.stopTimer();
        view = std::make_unique<talv::morvatek::ui::LanesView> (processor, [this] (const juce::String& s) { statuses.push_back (s); });
        view->showMenu = [this] (juce::PopupMenu m, std::function<void (int)> done) { menus.push_back ({ std::move (m), std::move (done) }); };
        view->setSize (width, height);
    }

    ~LanesRig() { view.reset(); }

    float harp (int i) const { return processor.harpParams[i]->convertFrom0to1 (processor.harpParams[i]->getValue()); }

    void setHarp (int i, float v)
    {
        auto* p = processor.harpParams[i];
        p->setValueNotifyingHost (p->convertTo0to1 (v));
    }

    // Parameter changes so far written into the history, which then starts empty.
    void clearHistory()
    {
        processor.flushParameterState();
        processor.undoManager.clearUndoHistory();
    }

    juce::StringArray undoLabels()
    {
        processor.flushParameterState();
        juce::StringArray labels;
        for (const auto& name : processor.undoManager.getUndoDescriptions())
            labels.add (stepLabel (name));
        return labels;
    }

    float& step (int lane, int i) { return processor.held.lanes.lane[lane][i]; }

    // The centre of a step's cell, and a point at a given height in a lane's row.
    static juce::Point<int> cellCentre (int lane, int i, int w = width)
    {
        const auto c = talv::morvatek::ui::laneCell (w, lane, i).getCentre();
        return { (int) c.x, (int) c.y };
    }

    static juce::Point<int> at (int lane, int i, int y) { return { cellCentre (lane, i).x, y }; }

    static juce::ModifierKeys left (int extra = 0) { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extra); }
    static juce::ModifierKeys right() { return juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier); }

    juce::MouseEvent event (juce::Point<int> pos, juce::ModifierKeys mods, juce::Point<int> down, int clicks = 1, bool dragged = false)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return juce::MouseEvent (source, pos.toFloat(), mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, view.get(), view.get(),
                                 juce::Time::getCurrentTime(), down.toFloat(), juce::Time::getCurrentTime(), clicks, dragged);
    }

    void press (juce::Point<int> pos, juce::ModifierKeys mods = left()) { downAt = pos; view->mouseDown (event (pos, mods, pos)); }
    void drag (juce::Point<int> pos, juce::ModifierKeys mods = left()) { view->mouseDrag (event (pos, mods, downAt, 1, true)); }
    void release (juce::Point<int> pos, juce::ModifierKeys mods = left()) { view->mouseUp (event (pos, mods.withoutMouseButtons(), downAt)); }

    void click (juce::Point<int> pos, juce::ModifierKeys mods = left())
    {
        press (pos, mods);
        release (pos, mods);
    }

    juce::Point<int> downAt;
};
