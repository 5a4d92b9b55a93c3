#include "HostedRig.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
 #define TALV_OSKA_HOST_ASAN 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define TALV_OSKA_HOST_ASAN 1
 #endif
#endif

// Fifty opens and closes of a playing instance's editor leave nothing behind. After ten rounds
// the look and its fonts exist; the forty after them may leave no window on the display and no
// more heap in use than JUCE's bounded text caches take (128 laid-out texts, some 300 KB at
// most): a leaked editor keeps its components and its 3 MB backdrop, and a typeface made anew
// for each editor kept 55 KB each time.
// Under AddressSanitizer its leak check at exit takes the place of the heap count.
TEST (HostedEditorLeaks, FiftyOpensAndClosesLeaveNothingBehind)
{
    PluginHome home;
    auto instance = loadTalvOska();
    ASSERT_NE (instance, nullptr);
    PlayingInstance playing (*instance);
    const int ourWindows = juce::Desktop::getInstance().getNumComponents();

    int displayWindows = -1;
    std::size_t heapInUse = 0;
    auto heapNow = [] { return (std::size_t) mallinfo2().uordblks; };

    for (int round = 0; round < 50; ++round)
    {
        SCOPED_TRACE (round);
        {
            HostedWindow window (*instance, { 40, 40 }, round % 3 == 0 ? 1.0f : 1.25f, 60);
            ASSERT_TRUE (window.open());
            pump (40);
        }
        pump (20);
        if (round == 9)
        {
            pump (400);   // the editor's delayed timers run out
            displayWindows = DisplayInput::windowCount();
            heapInUse = heapNow();
        }
    }
    pump (400);

    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), ourWindows);
    EXPECT_EQ (DisplayInput::windowCount(), displayWindows) << "windows left on the display";
#if ! defined(TALV_OSKA_HOST_ASAN)
    const auto grown = (long long) heapNow() - (long long) heapInUse;
    EXPECT_LT (grown, 1024 * 1024) << "forty opens and closes kept " << grown << " bytes";
#endif
}
