// The writing side of the stored state and the preset files: names from file names, whose bytes can
// be anything a folder holds (no UTF-8 at all, surrogates, past U+10FFFF, control characters).
// The input is split at its first two NUL bytes into the names of a preset, a tower clip and a harp
// clip file, each taken as the program takes them (content/XmlText's nameOfFile); the state written
// then restores whole into a fresh instance and is written back byte for byte, and the preset
// saved under the file's name loads with the same names. Then a preset file named with the first
// part's bytes is listed, loaded and saved over as the SAVE dialog suggests: the save writes that
// file, nothing beside it, and the file loads what was saved.

#include "FuzzSupport.h"
#include "content/PresetFiles.h"
#include "content/XmlText.h"
#include "processor/PresetLoading.h"
#include "tests/support/StateOf.h"

#include <algorithm>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::setUp();
    return 0;
}

namespace
{
    // A file in folder whose name is these bytes with the extension, as JUCE's folder listing
    // makes it (no parsing of the path), at most the 255 bytes a file name may hold and with no
    // '/', which no file name holds.
    juce::File fileNamed (const juce::File& folder, const std::string& bytes, const char* extension)
    {
        auto name = bytes.substr (0, 250);
        std::replace (name.begin(), name.end(), '/', '_');
        return juce::File::createFileWithoutCheckingPath (
            folder.getFullPathName() + "/"
            + juce::String (juce::CharPointer_UTF8 (name.data()), juce::CharPointer_UTF8 (name.data() + name.size()))
            + extension);
    }

    void setTempo (TalvOskaProcessor& p, float bpm)
    {
        auto* tempo = p.towerParams[TowerIndex::tempo];
        tempo->setValueNotifyingHost (tempo->convertTo0to1 (bpm));
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;

    std::string parts[3];
    {
        const std::string input (reinterpret_cast<const char*> (data), size);
        size_t at = 0;
        for (int i = 0; i < 3 && at <= input.size(); ++i)
        {
            const auto end = i < 2 ? std::min (input.find ('\0', at), input.size()) : input.size();
            parts[i] = input.substr (at, end - at);
            at = end + 1;
        }
    }

    const auto folder = userPresetFolder();
    auto& p = fuzz::freshProcessor();
    p.held.presetName = nameOfFile (fileNamed (folder, parts[0], ".oska"));
    p.held.clip = nameOfFile (fileNamed (folder, parts[1], ".mid"));
    p.held.harpClip = nameOfFile (fileNamed (folder, parts[2], ".mid"));
    for (const auto* name : { &p.held.presetName, &p.held.clip, &p.held.harpClip })
        FUZZ_CHECK (xmlCarriedText (*name) == *name);

    // The state as a host or the standalone program saves it.
    const auto first = stateOf (p);
    static auto* other = new TalvOskaProcessor();
    auto& q = *other;
    q.stopTimer();
    q.setStateInformation (first.getData(), (int) first.getSize());
    FUZZ_CHECK (q.held == p.held);
    FUZZ_CHECK (stateOf (q) == first);

    // Saved as a user preset in a file of its own name, then loaded.
    const auto file = folder.getChildFile ("names.oska");
    if (saveUserPreset (q, file).startsWith ("SAVED"))
    {
        static auto* third = new TalvOskaProcessor();
        auto& r = *third;
        r.stopTimer();
        r.undoManager.clearUndoHistory();
        FUZZ_CHECK (loadUserPreset (r, file));
        FUZZ_CHECK (r.held.presetName == "names");
        FUZZ_CHECK (r.held.clip == q.held.clip);
        FUZZ_CHECK (r.held.harpClip == q.held.harpClip);
    }

    // The folder holds the one file, written by the C library with the name's bytes as they are.
    folder.deleteRecursively();
    FUZZ_CHECK (folder.createDirectory());
    {
        auto name = parts[0].substr (0, 250);
        std::replace (name.begin(), name.end(), '/', '_');
        std::ofstream out (folder.getFullPathName().toStdString() + "/" + name + ".oska", std::ios::binary);
        out << "<TALV_OSKA><PARAM id=\"tempo\" value=\"88\"/></TALV_OSKA>";
        FUZZ_CHECK (out.good());
    }
    const auto listed = listPresetFiles (folder, ".oska");
    if (listed.size() == 1)   // unlisted when nothing of the name is left to show
    {
        static auto* fourth = new TalvOskaProcessor();
        auto& s = *fourth;
        s.stopTimer();
        s.undoManager.clearUndoHistory();
        FUZZ_CHECK (loadUserPreset (s, listed[0]));
        FUZZ_CHECK (s.towerRaw[TowerIndex::tempo]->load() == 88.0f);
        const auto suggested = suggestedPresetFile (folder, s.held.presetName);
        FUZZ_CHECK (suggested == listed[0]);
        setTempo (s, 140.0f);
        FUZZ_CHECK (saveUserPreset (s, suggested).startsWith ("SAVED"));
        FUZZ_CHECK (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 1);
        setTempo (s, 100.0f);
        FUZZ_CHECK (loadUserPreset (s, listed[0]));
        FUZZ_CHECK (std::abs (s.towerRaw[TowerIndex::tempo]->load() - 140.0f) < 0.01f);
    }
    return 0;
}
