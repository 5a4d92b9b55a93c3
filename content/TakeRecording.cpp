#include "processor/TalvOskaProcessor.h"

// TAKE is not recorded yet: nothing waits in the taps.
void TalvOskaProcessor::drainTakeFifos()
{
}
