#include "editor/controls/TakeChip.h"
#include "editor/look/Drawing.h"
#include "editor/look/Skin.h"

#include <cmath>

juce::String externalDragPath (const juce::File& file)
{
   #if JUCE_LINUX || JUCE_BSD
    // Unreserved characters and the separators stay; every other byte of the UTF-8 path is
    // written as %XX.
    const auto path = file.getFullPathName().toUTF8();
    juce::String uri ("file://");
    for (auto* c = path.getAddress(); *c != 0; ++c)
    {
        const auto b = (unsigned char) *c;
        if (juce::CharacterFunctions::isLetterOrDigit ((char) b) && b < 0x80)
            uri += (char) b;
        else if (b == '/' || b == '-' || b == '_' || b == '.' || b == '~')
            uri += (char) b;
        else
            uri += "%" + juce::String::toHexString ((int) b).paddedLeft ('0', 2).toUpperCase();
    }
    return uri;
   #else
    return file.getFullPathName();
   #endif
}

TakeChip::~TakeChip() = default;

juce::File TakeChip::offeredFile() const
{
    if (! takeFile)
        return {};
    const auto file = takeFile();
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return {};
    return file;
}

bool TakeChip::refresh()
{
    const bool offer = offeredFile() != juce::File();
    if (offer == shownOffer)
        return false;
    shownOffer = offer;
    repaint();
    return true;
}

void TakeChip::mouseEnter (const juce::MouseEvent&) { repaint(); }
void TakeChip::mouseExit (const juce::MouseEvent&) { repaint(); }

void TakeChip::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        return;

    const auto distance = std::nearbyint (e.getMouseDownPosition().toDouble().getDistanceFrom (e.position.toDouble()));
    if (distance < 4.0)
        return;

    const auto file = offeredFile();
    if (file == juce::File())
        return;

    dragging = true;
    juce::Component::SafePointer<TakeChip> self (this);
    const bool started = startFileDrag (juce::StringArray (externalDragPath (file)), [self]
    {
        if (self != nullptr)
            self->dragging = false;
    });

    // A drag the system refused never calls back: the chip must not stay blocked.
    if (! started)
        dragging = false;
}

bool TakeChip::startFileDrag (const juce::StringArray& files, std::function<void()> finished)
{
    return juce::DragAndDropContainer::performExternalDragDropOfFiles (files, false, this, std::move (finished));
}

void TakeChip::paint (juce::Graphics& g)
{
    const auto& p = talv::oska::currentPalette();
    const bool exists = offeredFile() != juce::File();
    const auto area = juce::Rectangle<float> (0.5f, 0.5f, (float) juce::jmax (0, getWidth() - 1),
                                              (float) juce::jmax (0, getHeight() - 1));

    // A small box, lit while the mouse is over a chip that has a take to offer; the text is in
    // the accent while there is a take, dimmed while there is none.
    talv::oska::drawBox (g, area, isMouseOver() && exists);
    g.setColour (exists ? p[talv::oska::Colours::accent] : p[talv::oska::Colours::dimText].withAlpha ((juce::uint8) 0x80));
    g.setFont (talv::oska::plainFont (14.0f));
    g.drawText ("DRAG", area, juce::Justification::centred, true);
}
