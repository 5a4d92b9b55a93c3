#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// Points HOME (and with it the Music folder, the settings and the MIDI map file) at a fresh
// temporary folder for the lifetime of the object, and restores the old HOME afterwards. No
// XDG_MUSIC_DIR or XDG_CONFIG_HOME is left to lead elsewhere. The folder's name ends with the
// given bytes (any bytes but '/': a Latin-1 letter, say).
class TempHome
{
public:
    explicit TempHome (const char* nameEnd = "")
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName()
                  + "/talv-oska-home-" + juce::Uuid().toString()   // unique across parallel test processes
                  + juce::String (juce::CharPointer_UTF8 (nameEnd)))
    {
        folder.createDirectory();
        if (const char* old = std::getenv ("HOME"))
            oldHome = old;
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("XDG_MUSIC_DIR");
        ::unsetenv ("XDG_CONFIG_HOME");
    }

    ~TempHome()
    {
        ::setenv ("HOME", oldHome.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    const juce::File& dir() const noexcept { return folder; }

private:
    juce::File folder;
    juce::String oldHome;
};
