#include "editor/TalvOskaEditor.h"

TalvOskaEditor::TalvOskaEditor (TalvOskaProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    processor.onStatus = [this] (const juce::String& text) { showStatus (text); };
    setSize (1000, 640);
    startTimer (33);
}

TalvOskaEditor::~TalvOskaEditor()
{
    // No status text may reach a destroyed editor.
    processor.onStatus = nullptr;
    stopTimer();
}

void TalvOskaEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff16161a));
    g.setColour (juce::Colour (0xffe8e4da));
    g.setFont (juce::Font (28.0f, juce::Font::bold));
    g.drawText ("TALV OSKA", getLocalBounds().withTrimmedBottom (40), juce::Justification::centred);
    g.setFont (juce::Font (14.0f));
    g.drawText (statusText, getLocalBounds().removeFromBottom (32).reduced (12, 0),
                juce::Justification::centredLeft);
}

void TalvOskaEditor::resized() {}

void TalvOskaEditor::showStatus (const juce::String& text)
{
    statusText = text;
    statusTime = juce::Time::getMillisecondCounter();
    repaint();
}

void TalvOskaEditor::timerCallback()
{
    // The MIDI action RANDOM waits here until an editor takes it; the RANDOM dock that rolls
    // on it is not part of this editor yet.
    processor.randomRequest = false;

    if (statusText.isNotEmpty() && juce::Time::getMillisecondCounter() - statusTime >= 5000)
    {
        statusText.clear();
        repaint();
    }
}

bool TalvOskaEditor::isInterestedInFileDrag (const juce::StringArray&) { return false; }
void TalvOskaEditor::filesDropped (const juce::StringArray&, int, int) {}
