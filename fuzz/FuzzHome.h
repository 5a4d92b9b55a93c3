#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace fuzz
{
    // Points HOME (and with it the Music folder, the settings and the MIDI map file) at a private
    // temporary folder for the whole run, unique per process: targets fuzzed side by side must not
    // share their files.
    inline void useFreshHome()
    {
        const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getChildFile ("talv-oska-fuzz-" + juce::Uuid().toString());
        home.createDirectory();
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("XDG_MUSIC_DIR");
        ::unsetenv ("XDG_CONFIG_HOME");
    }
}
