// The stored state a host hands back: any bytes into setStateInformation of a fresh instance.
// Afterwards every parameter is finite and in range, the held snapshot is sane and compiles
// within its caps, the MIDI settings and links are in range, and the state written back
// restores to itself.

#include "FuzzSupport.h"
#include "tests/support/ProcessorProbe.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;

    auto& p = fuzz::freshProcessor();
    p.setStateInformation (data, (int) size);

    fuzz::checkParameters (p);
    fuzz::checkHeld (p.held);
    FUZZ_CHECK (p.inputChannel() >= 0 && p.inputChannel() <= 16);
    FUZZ_CHECK (ProcessorProbe::outChannel (p).load() >= 1 && ProcessorProbe::outChannel (p).load() <= 16);
    FUZZ_CHECK (p.held.factory >= 0 && p.held.factory < juce::jmax (1, p.getNumPrograms()));
    fuzz::checkMidiMap (*p.midiMap);

    // What was restored is written out and read back unchanged.
    juce::MemoryBlock first;
    p.getStateInformation (first);
    FUZZ_CHECK (first.getSize() > 8);

    static auto* other = new TalvOskaProcessor();
    auto& q = *other;
    q.setStateInformation (first.getData(), (int) first.getSize());
    juce::MemoryBlock second;
    q.getStateInformation (second);
    if (first != second)
    {
        std::fprintf (stderr, "first:\n%s\nsecond:\n%s\n",
                      juce::String::fromUTF8 ((const char*) first.getData() + 8, (int) first.getSize() - 9).toRawUTF8(),
                      juce::String::fromUTF8 ((const char*) second.getData() + 8, (int) second.getSize() - 9).toRawUTF8());
        FUZZ_CHECK (first == second);
    }
    FUZZ_CHECK (q.held == p.held);
    return 0;
}
