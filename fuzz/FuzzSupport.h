#pragma once

// Shared pieces of the fuzz targets: JUCE brought up once, HOME pointed at a private temporary
// folder (the MIDI map file and the Music folder hang off it), a byte reader for scripted inputs,
// and the invariants every restored processor must hold.

#include "FuzzHome.h"
#include "processor/TalvOskaProcessor.h"
#include "engine/MaterialSnapshot.h"
#include "processor/MidiMap.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz
{
    // Reports a broken invariant and ends the run as a crash, so libFuzzer saves the input.
    [[noreturn]] inline void fail (const char* what, const char* file, int line)
    {
        std::fprintf (stderr, "\n*** invariant broken at %s:%d: %s\n", file, line, what);
        std::abort();
    }

    inline void setUp()
    {
        // Never destroyed: JUCE's shutdown from a static destructor at exit frees its
        // DeletedAtShutdown list twice.
        static juce::ScopedJuceInitialiser_GUI* juce = nullptr;
        if (juce != nullptr)
            return;
        useFreshHome();
        juce = new juce::ScopedJuceInitialiser_GUI();
    }

    // One processor for the whole run (building one costs more than most inputs), brought back to
    // the state of a fresh instance before each input, so a run does not depend on the ones before.
    inline TalvOskaProcessor& freshProcessor()
    {
        static TalvOskaProcessor* processor = nullptr;
        static juce::MemoryBlock initial;
        if (processor == nullptr)
        {
            processor = new TalvOskaProcessor();
            processor->getStateInformation (initial);
        }
        processor->setStateInformation (initial.getData(), (int) initial.getSize());
        for (auto& l : processor->midiMap->link)
            l.store (0);
        processor->midiMap->learnTarget.store (-1);
        processor->midiMap->pendingAction.store (-1);
        processor->midiMap->pendingProgram.store (-1);
        for (auto& v : processor->midiMap->lastValue)
            v = 0;
        return *processor;
    }

    // Reads a scripted input front to back; past its end every read gives 0.
    struct Reader
    {
        const uint8_t* data;
        size_t size;
        size_t pos = 0;

        bool empty() const noexcept { return pos >= size; }
        uint8_t byte() noexcept { return pos < size ? data[pos++] : 0; }
        uint16_t u16() noexcept { const uint16_t hi = byte(); return (uint16_t) ((hi << 8) | byte()); }
        uint32_t u32() noexcept { const uint32_t hi = u16(); return (hi << 16) | u16(); }
        double unit() noexcept { return u16() / 65535.0; }
        template <typename T, size_t N> T pick (const T (&table)[N]) noexcept { return table[byte() % N]; }
    };
}

#define FUZZ_CHECK(condition) \
    do { if (! (condition)) ::fuzz::fail (#condition, __FILE__, __LINE__); } while (false)

namespace fuzz
{
    inline bool finiteIn (double v, double lo, double hi) { return std::isfinite (v) && v >= lo && v <= hi; }

    // Every parameter finite and inside its range, as the host and the audio thread see it.
    inline void checkParameters (TalvOskaProcessor& p)
    {
        const auto& ts = towerSpecs();
        for (int i = 0; i < kTowerParamCount; ++i)
        {
            const float norm = p.towerParams[i]->getValue();
            FUZZ_CHECK (finiteIn (norm, 0.0, 1.0));
            const float raw = p.towerRaw[i]->load();
            FUZZ_CHECK (finiteIn (raw, ts[(size_t) i].min, ts[(size_t) i].max));
        }
        const auto& hs = harpSpecs();
        for (int i = 0; i < kHarpParamCount; ++i)
        {
            const float norm = p.harpParams[i]->getValue();
            FUZZ_CHECK (finiteIn (norm, 0.0, 1.0));
            const float raw = p.harpRaw[i]->load();
            FUZZ_CHECK (finiteIn (raw, hs[(size_t) i].min, hs[(size_t) i].max));
        }
    }

    inline void checkLanes (const talv::morvatek::Material& lanes)
    {
        for (int k = 0; k < talv::morvatek::kLaneCount; ++k)
        {
            const auto& r = talv::morvatek::laneRange (k);
            for (int s = 0; s < talv::morvatek::kLaneSteps; ++s)
                FUZZ_CHECK (finiteIn (lanes.lane[k][s], r.min, r.max));
        }
    }

    // The held snapshot is sane and compiles into the audio thread's fixed form within its caps.
    inline void checkHeld (const Held& held)
    {
        const auto& m = held.material;
        for (const auto& chord : m.town)
            for (int n : chord)
                FUZZ_CHECK (n >= 0 && n <= 127);
        for (int n : m.bells)
            FUZZ_CHECK (n >= 0 && n <= 127);
        for (const auto& card : m.cards)
        {
            FUZZ_CHECK (card.length >= 1 && card.length <= 32);
            for (auto s : card.step)
                FUZZ_CHECK (s <= 2);
        }
        for (const auto& clip : m.ringerClips)
        {
            FUZZ_CHECK (clip.notes.size() <= 512);
            FUZZ_CHECK (std::isfinite (clip.beats));
            for (const auto& n : clip.notes)
            {
                FUZZ_CHECK (finiteIn (n.start, 0.0, 4096.0));
                FUZZ_CHECK (n.length > 0.0 && finiteIn (n.length, 0.0, 4096.0));
                FUZZ_CHECK (n.note >= 0 && n.note <= 127);
                FUZZ_CHECK (n.velocity >= 1 && n.velocity <= 127);
            }
        }
        for (char c : m.myTouch)
            FUZZ_CHECK (c == 'P' || c == 'B' || c == 'S');
        checkLanes (held.lanes);

        auto snapshot = std::make_unique<MaterialSnapshot>();
        compileMaterial (*snapshot, m);
        FUZZ_CHECK (snapshot->chordCount >= 0 && snapshot->chordCount <= 16);
        for (int c = 0; c < snapshot->chordCount; ++c)
            FUZZ_CHECK (snapshot->chords[c].count >= 0 && snapshot->chords[c].count <= 8);
        for (const auto& clip : snapshot->clips)
        {
            FUZZ_CHECK (clip.count >= 0 && clip.count <= 512);
            FUZZ_CHECK (clip.count == 0 ? clip.beats == 0.0 : finiteIn (clip.beats, 1.0, 4096.0));
        }
        FUZZ_CHECK (snapshot->touchCount >= 0 && snapshot->touchCount <= 64);
    }

    inline void checkMidiMap (const MidiMap& map)
    {
        for (const auto& l : map.currentLinks())
        {
            FUZZ_CHECK (l.channel >= 1 && l.channel <= 16);
            FUZZ_CHECK (l.cc >= 0 && l.cc <= 127);
            FUZZ_CHECK (l.target >= 0);
        }
    }

    // What an input that is refused must leave as it was: the held snapshot, the plain value of
    // every parameter and the undo history.
    struct Before
    {
        explicit Before (TalvOskaProcessor& p)
            : held (p.held), undo (p.undoManager.getUndoDescriptions())
        {
            p.currentTowerValues (tower);
            p.currentHarpValues (harp);
        }

        bool sameHeld (const TalvOskaProcessor& p) const { return p.held == held; }

        // The parameters equal those taken, within rounding through the normalised value.
        bool sameValues (const TalvOskaProcessor& p, double tolerance) const
        {
            float t[kTowerParamCount], h[kHarpParamCount];
            p.currentTowerValues (t);
            p.currentHarpValues (h);
            for (int i = 0; i < kTowerParamCount; ++i)
                if (! (std::abs (t[i] - tower[i]) <= tolerance * (towerSpecs()[(size_t) i].max - towerSpecs()[(size_t) i].min)))
                    return false;
            for (int i = 0; i < kHarpParamCount; ++i)
                if (! (std::abs (h[i] - harp[i]) <= tolerance * (harpSpecs()[(size_t) i].max - harpSpecs()[(size_t) i].min)))
                    return false;
            return true;
        }

        bool unchanged (TalvOskaProcessor& p) const
        {
            return sameHeld (p) && sameValues (p, 0.0) && p.undoManager.getUndoDescriptions() == undo;
        }

        Held held;
        juce::StringArray undo;
        float tower[kTowerParamCount] = {};
        float harp[kHarpParamCount] = {};
    };

    // Any bytes written into a file (created with its folder), for the readers that take a file.
    inline juce::File writeInput (const juce::File& file, const uint8_t* data, size_t size)
    {
        file.getParentDirectory().createDirectory();
        FUZZ_CHECK (file.replaceWithData (data, size));
        return file;
    }
}
