#include "processor/TalvOskaProcessor.h"

void TalvOskaProcessor::timerCallback()
{
}
