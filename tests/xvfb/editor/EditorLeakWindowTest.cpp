#include "editor/TalvOskaEditor.h"
#include "support/AllocationCounter.h"
#include "support/TempHome.h"
#include "../WindowPump.h"

#include <gtest/gtest.h>

#include <malloc.h>

// Fifty editors of one processor opened in a window and closed leave nothing behind: no window,
// and after the first ten (the look and its fonts made) no more heap in use than JUCE's bounded
// text caches take. A leaked editor keeps its components and its backdrop image (megabytes).
// Under AddressSanitizer the heap count is the sanitizer's own, and its leak check at exit
// reports what was lost.
TEST (EditorLeaks, FiftyOpensAndClosesInAWindowLeaveNothingBehind)
{
    TempHome home;
    TalvOskaProcessor processor;
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    std::size_t heapInUse = 0;
    auto heapNow = [] { return (std::size_t) mallinfo2().uordblks; };

    for (int round = 0; round < 50; ++round)
    {
        SCOPED_TRACE (round);
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            ShownWindow window (*editor);
            ASSERT_TRUE (pumpUntil ([&editor] { return editor->isShowing(); }));
            editor->setSize (round % 3 == 0 ? 1000 : 1250, round % 3 == 0 ? 640 : 800);
            pump (40);
            window.clearContentComponent();
        }
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
        if (round == 9)
        {
            pump (400);   // the editor's delayed timers run out
            heapInUse = heapNow();
        }
    }
    pump (400);

    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
#if ! TALV_OSKA_ASAN
    const auto grown = (long long) heapNow() - (long long) heapInUse;
    EXPECT_LT (grown, 1024 * 1024) << "forty opens and closes kept " << grown << " bytes";
#endif
}
