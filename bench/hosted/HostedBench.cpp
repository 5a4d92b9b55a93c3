// TALV OSKA and the hosting floor (bench/floor: a minimal JUCE MIDI plug-in of our own that plays
// the harp's plain arpeggio) loaded from their VST3 bundles through JUCE's VST3 hosting and run
// the same way: 48 kHz, 64-sample blocks, the host playing at 120 BPM, three keys held. Prints
// the mean and median time per block of each, and the floor again with 152 and 1000 parameters
// that nothing reads: the part of JUCE's own cost (host and wrapper) that grows with a plug-in's
// parameter count.
//
//   talv_oska_hosted_bench [blocks] [TALV OSKA bundle, e.g. an earlier build's]

#include "support/ScriptedPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int block = 64;

    struct Figures
    {
        double meanUs = 0.0;
        double medianUs = 0.0;
    };

    juce::AudioProcessorParameter* byName (juce::AudioPluginInstance& p, const juce::String& name)
    {
        for (auto* param : p.getParameters())
            if (param->getName (100) == name)
                return param;
        return nullptr;
    }

    // A discrete parameter set to a step (0-based) through the host.
    void setStep (juce::AudioPluginInstance& p, const char* name, int step)
    {
        if (auto* param = byName (p, name))
            param->setValue ((float) step / (float) std::max (1, param->getNumSteps() - 1));
        else
            std::printf ("no parameter %s\n", name);
    }

    std::unique_ptr<juce::AudioPluginInstance> load (juce::AudioPluginFormatManager& formats, const juce::String& bundle)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        formats.getFormat (0)->findAllTypesForFile (found, bundle);
        if (found.isEmpty())
            return nullptr;
        juce::String error;
        auto instance = formats.createPluginInstance (*found[0], rate, block, error);
        if (instance == nullptr)
            std::printf ("cannot load %s: %s\n", bundle.toRawUTF8(), error.toRawUTF8());
        return instance;
    }

    // Runs the instance for the given blocks after a warm-up; the first block carries the keys.
    Figures run (juce::AudioPluginInstance& p, int blocks, bool keys)
    {
        ScriptedPlayHead head;
        head.playing = true;
        head.bpm = 120.0;
        p.setPlayHead (&head);
        p.setRateAndBufferSizeDetails (rate, block);
        p.prepareToPlay (rate, block);

        juce::AudioBuffer<float> audio (2, block);
        juce::MidiBuffer midi;
        midi.ensureSize (65536);
        std::vector<double> times ((size_t) blocks);

        const int warmUp = 500;
        for (int b = 0; b < warmUp + blocks; ++b)
        {
            midi.clear();
            if (b == 0 && keys)
                for (int k : { 60, 64, 67 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, k, (juce::uint8) 100), 0);
            const auto started = std::chrono::steady_clock::now();
            p.processBlock (audio, midi);
            const auto finished = std::chrono::steady_clock::now();
            if (b >= warmUp)
                times[(size_t) (b - warmUp)] = std::chrono::duration<double, std::micro> (finished - started).count();
            head.ppq += block / rate * head.bpm / 60.0;
        }
        p.releaseResources();
        p.setPlayHead (nullptr);

        Figures f;
        for (double t : times)
            f.meanUs += t;
        f.meanUs /= (double) blocks;
        std::nth_element (times.begin(), times.begin() + blocks / 2, times.end());
        f.medianUs = times[(size_t) blocks / 2];
        return f;
    }

    void row (const char* name, const Figures& f)
    {
        std::printf ("%-34s %10.3f %10.3f\n", name, f.meanUs, f.medianUs);
    }
}

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int blocks = argc > 1 ? std::max (1000, std::atoi (argv[1])) : 40000;
    const juce::String oskaBundle = argc > 2 ? juce::String (argv[2]) : juce::String (TALV_OSKA_VST3_PATH);

    // A private HOME: the plug-in's settings and MIDI map file land there.
    const auto home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("talv-hosted", "");
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());

    std::printf ("Hosted through JUCE's VST3 hosting, 48 kHz, %d-sample blocks, %d blocks each\n", block, blocks);
    std::printf ("%-34s %10s %10s\n", "plug-in", "mean us", "median us");

    for (const int parameters : { 0, 152, 1000 })
    {
        ::setenv ("TALV_FLOOR_PARAMETERS", juce::String (parameters).toRawUTF8(), 1);
        if (auto floor = load (formats, TALV_OSKA_FLOOR_PATH))
        {
            const auto name = "floor, " + juce::String (parameters) + " parameters";
            row (name.toRawUTF8(), run (*floor, blocks, true));
        }
    }

    struct Case { const char* name; int instrument; };
    for (const auto& c : { Case { "TALV OSKA default town", 0 }, Case { "TALV OSKA harp plain arpeggio", 1 } })
    {
        auto oska = load (formats, oskaBundle);
        if (oska == nullptr)
            break;
        setStep (*oska, "INSTRUMENT", c.instrument);
        if (c.instrument == 1)
        {
            setStep (*oska, "HARP MODE", 0);
            setStep (*oska, "HARP RATE", 5);
        }
        row (c.name, run (*oska, blocks, c.instrument == 1));
    }

    home.deleteRecursively();
    return 0;
}
