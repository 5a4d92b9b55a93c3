#include "editor/TalvOskaEditor.h"
#include "content/PresetFiles.h"
#include "content/PresetMenu.h"
#include "content/ClipMenu.h"
#include "content/TakeRecording.h"

TalvOskaEditor::TalvOskaEditor (TalvOskaProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    processor.onStatus = [this] (const juce::String& text) { showStatus (text); };

    saveKey.onClick = [this] { savePreset(); };
    presetKey.onClick = [this] { showPresetMenu(); };
    nextKey.onClick = [this] { stepPreset (1); };
    prevKey.onClick = [this] { stepPreset (-1); };
    for (auto* key : { &saveKey, &presetKey, &prevKey, &nextKey })
        addAndMakeVisible (key);

    takeKey.setClickingTogglesState (false);
    takeKey.onClick = [this] { toggleTake(); };
    takeChip.takeFile = [this] { return processor.lastTake; };
    takeChip.setTooltip ("DRAG the last take into your DAW or the Finder");
    addAndMakeVisible (takeKey);
    addAndMakeVisible (takeChip);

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

void TalvOskaEditor::resized()
{
    // The preset keys in a row at the top right.
    auto row = getLocalBounds().removeFromTop (40).reduced (8).removeFromRight (4 * 76);
    for (auto* key : { &saveKey, &presetKey, &prevKey, &nextKey })
        key->setBounds (row.removeFromLeft (76).reduced (2, 0));

    // TAKE and its chip at the top left.
    auto takeRow = getLocalBounds().removeFromTop (40).reduced (8).removeFromLeft (76 + 60);
    takeKey.setBounds (takeRow.removeFromLeft (76).reduced (2, 0));
    takeChip.setBounds (takeRow.reduced (2, 0));
}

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

    if (takeKey.getToggleState() != processor.recording)
        takeKey.setToggleState (processor.recording, juce::dontSendNotification);

    if (statusText.isNotEmpty() && juce::Time::getMillisecondCounter() - statusTime >= 5000)
    {
        statusText.clear();
        repaint();
    }
}

bool TalvOskaEditor::isInterestedInFileDrag (const juce::StringArray& files)
{
    for (const auto& path : files)
        if (isMidiClipPath (path))
            return true;
    return false;
}

void TalvOskaEditor::filesDropped (const juce::StringArray& files, int x, int y)
{
    for (const auto& path : files)
    {
        if (isInterestedInFileDrag (juce::StringArray (path)))
        {
            showClipMenu (juce::File (path), { x, y });
            return;
        }
    }
}

void TalvOskaEditor::showClipMenu (const juce::File& file, juce::Point<int> position)
{
    const auto screenArea = juce::Rectangle<int> (localPointToGlobal (position), localPointToGlobal (position).translated (1, 1));

    juce::Component::SafePointer<TalvOskaEditor> editor (this);
    createClipMenu (file.getFileNameWithoutExtension())
        .showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (screenArea), [editor, file] (int id)
    {
        if (editor == nullptr)
            return;
        const auto outcome = handleClipMenuResult (editor->processor, file, id);
        if (outcome.status.isNotEmpty())
            editor->showStatus (outcome.status);
        // The harp page's first sub-page is shown here once the harp page is part of the editor.
    });
}

void TalvOskaEditor::chooseHarpClip()
{
    chooser = std::make_unique<juce::FileChooser> ("A MIDI clip as the harp's pattern",
                                                   juce::File::getSpecialLocation (juce::File::userMusicDirectory),
                                                   "*.mid;*.midi;*.smf");
    const auto chooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    juce::Component::SafePointer<TalvOskaEditor> editor (this);
    chooser->launchAsync (chooserFlags, [editor] (const juce::FileChooser& fc)
    {
        if (editor == nullptr)
            return;
        const auto outcome = importChosenHarpClip (editor->processor, fc.getResult());
        if (outcome.status.isNotEmpty())
            editor->showStatus (outcome.status);
    });
}

void TalvOskaEditor::toggleTake()
{
    showStatus (processor.recording ? stopTake (processor) : startTake (processor));
    takeKey.setToggleState (processor.recording, juce::dontSendNotification);
    takeChip.repaint();
}

//==============================================================================
void TalvOskaEditor::savePreset()
{
    const auto folder = userPresetFolder();
    folder.createDirectory();

    // Asks before replacing the file it returns; a changed extension is guarded when saving.
    chooser = std::make_unique<juce::FileChooser> ("Save this OSKA", suggestedPresetFile (folder, processor.held.presetName), "*.oska");
    const auto chooserFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                       | juce::FileBrowserComponent::warnAboutOverwriting;

    juce::Component::SafePointer<TalvOskaEditor> editor (this);
    chooser->launchAsync (chooserFlags, [editor] (const juce::FileChooser& fc)
    {
        if (editor == nullptr)
            return;
        const auto result = fc.getResult();
        if (result == juce::File())
            return;
        editor->showStatus (saveUserPreset (editor->processor, result));
    });
}

void TalvOskaEditor::showPresetMenu()
{
    const auto userFiles = listPresetFiles (userPresetFolder(), ".oska");
    const auto morvatekFiles = listPresetFiles (morvatekPresetFolder(), ".morvatek");
    const auto model = buildPresetMenuModel (processor.getCurrentProgram(), processor.held.presetName,
                                             userFiles, morvatekFiles);

    juce::Component::SafePointer<TalvOskaEditor> editor (this);
    createPresetMenu (model).showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&presetKey),
                                            [editor, userFiles, morvatekFiles] (int id)
    {
        if (editor == nullptr)
            return;
        const auto outcome = handlePresetMenuResult (editor->processor, id, userFiles, morvatekFiles);
        if (outcome.openMorvatekChooser)
            editor->chooseMorvatekPreset();
        else if (outcome.status.isNotEmpty())
            editor->showStatus (outcome.status);
    });
}

void TalvOskaEditor::stepPreset (int step)
{
    const auto status = stepFactoryPreset (processor, step);
    if (status.isNotEmpty())
        showStatus (status);
}

void TalvOskaEditor::chooseMorvatekPreset()
{
    chooser = std::make_unique<juce::FileChooser> ("A TALV MORVATEK preset, for the harp", morvatekPresetFolder(), "*.morvatek");
    const auto chooserFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    juce::Component::SafePointer<TalvOskaEditor> editor (this);
    chooser->launchAsync (chooserFlags, [editor] (const juce::FileChooser& fc)
    {
        if (editor == nullptr)
            return;
        const auto status = importChosenMorvatekPreset (editor->processor, fc.getResult());
        if (status.isNotEmpty())
            editor->showStatus (status);
    });
}
