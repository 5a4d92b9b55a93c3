/*
 * Checks a factory preset index against the bounds of the list.
 */
#include "processor/TalvOskaProcessor.h"
#include "content/FactoryList.h"

void TalvOskaProcessor::loadFactoryPreset (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) factoryList().size()))
        return;
}
