// The hosting floor: the smallest JUCE MIDI plug-in that plays what the harp's plain arpeggio
// plays (UP at 1/16 over the held keys, at the host's tempo, half-step gate), built and hosted
// the same way as TALV OSKA. Its cost per block is what JUCE's VST3 hosting and wrapper cost with
// next to no work inside.
//
// TALV_FLOOR_PARAMETERS (read when an instance is made) gives it that many plain float parameters
// that nothing reads, to measure the part of JUCE's own cost that grows with a plug-in's
// parameter count.

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cstdlib>

class FloorPlugin : public juce::AudioProcessor
{
public:
    FloorPlugin()
        : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        const char* text = std::getenv ("TALV_FLOOR_PARAMETERS");
        const int count = text != nullptr ? juce::jlimit (0, 1000, std::atoi (text)) : 0;
        for (int i = 0; i < count; ++i)
            addParameter (new juce::AudioParameterFloat (juce::ParameterID { "p" + juce::String (i), 1 },
                                                         "P" + juce::String (i), 0.0f, 1.0f, 0.5f));
    }

    const juce::String getName() const override { return "TALV OSKA FLOOR"; }
    void prepareToPlay (double rate, int) override { sampleRate = rate; position = 0.0; sounding = -1; keyCount = 0; }
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& l) const override
    {
        return l.getMainInputChannelSet().isDisabled() && l.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
    }

    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override
    {
        audio.clear();
        const int n = audio.getNumSamples();

        for (const auto m : midi)
        {
            const auto msg = m.getMessage();
            if (msg.isNoteOn())
            {
                if (keyCount < 16)
                    keys[keyCount++] = msg.getNoteNumber();
                std::sort (keys, keys + keyCount);
            }
            else if (msg.isNoteOff())
            {
                const auto end = std::remove (keys, keys + keyCount, msg.getNoteNumber());
                keyCount = (int) (end - keys);
            }
        }
        midi.clear();

        double bpm = 120.0;
        if (auto* head = getPlayHead())
            if (const auto pos = head->getPosition())
                if (const auto b = pos->getBpm())
                    bpm = *b;
        const double step = sampleRate * 60.0 / bpm / 4.0;

        // Step starts and half-step note-offs that fall inside this block.
        while (position < n)
        {
            const int at = std::max (0, (int) position);
            if (noteOffDue && sounding >= 0)
            {
                midi.addEvent (juce::MidiMessage::noteOff (1, sounding), at);
                sounding = -1;
                noteOffDue = false;
                position += step / 2.0;
                continue;
            }
            if (keyCount > 0)
            {
                index = (index + 1) % keyCount;
                sounding = keys[index];
                midi.addEvent (juce::MidiMessage::noteOn (1, sounding, (juce::uint8) 100), at);
            }
            noteOffDue = true;
            position += step / 2.0;
        }
        position -= n;
    }

    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "FLOOR"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    double sampleRate = 48000.0;
    double position = 0.0;
    int keys[16] = {};
    int keyCount = 0;
    int index = -1;
    int sounding = -1;
    bool noteOffDue = false;
};

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new FloorPlugin();
}
