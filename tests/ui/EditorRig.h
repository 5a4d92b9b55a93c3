#pragma once

#include "editor/TalvOskaEditor.h"
#include "editor/EditorSettings.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

// A real processor and its editor in a fresh HOME, with the timers stopped so each tick is
// driven by hand.
struct EditorRig
{
    TempHome home;
    TalvOskaProcessor processor;
    std::unique_ptr<TalvOskaEditor> editor;

    EditorRig() { processor.stopTimer(); }
    ~EditorRig() { editor.reset(); }

    TalvOskaEditor& open()
    {
        editor.reset();
        editor = std::make_unique<TalvOskaEditor> (processor);
        editor->stopTimer();
        return *editor;
    }

    void setTower (int k, float plain)
    {
        auto* p = processor.towerParams[k];
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    void setHarp (int k, float plain)
    {
        auto* p = processor.harpParams[k];
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    static juce::File settingsFile() { return EditorSettings::settingsFile(); }

    // Writes a settings file the way JUCE's PropertiesFile stores one.
    static void writeSettings (const std::map<juce::String, juce::String>& values)
    {
        juce::XmlElement doc ("PROPERTIES");
        for (const auto& [k, v] : values)
        {
            auto* e = doc.createNewChildElement ("VALUE");
            e->setAttribute ("name", k);
            e->setAttribute ("val", v);
        }
        settingsFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (doc.writeTo (settingsFile()));
    }

    // The values in the settings file on disk now.
    static std::map<juce::String, juce::String> storedSettings()
    {
        std::map<juce::String, juce::String> out;
        if (auto xml = juce::parseXML (settingsFile()))
            for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
                out[e->getStringAttribute ("name")] = e->getStringAttribute ("val");
        return out;
    }
};
