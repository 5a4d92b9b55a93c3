#include "editor/RefreshRest.h"

#include <cstring>

namespace
{
    // Copies `source` over `kept` when their bytes differ; true when they did.
    bool keepBytes (unsigned char* kept, const void* source, std::size_t size) noexcept
    {
        if (std::memcmp (kept, source, size) == 0)
            return false;
        std::memcpy (kept, source, size);
        return true;
    }
}

bool RefreshRest::changed (TalvOskaProcessor& p) noexcept
{
    bool any = ! looked;
    looked = true;

    for (int i = 0; i < kTowerParamCount; ++i)
    {
        const float v = p.towerRaw[i]->load();
        if (v != tower[i])
        {
            tower[i] = v;
            any = true;
        }
    }
    for (int i = 0; i < kHarpParamCount; ++i)
    {
        const float v = p.harpRaw[i]->load();
        if (v != harp[i])
        {
            harp[i] = v;
            any = true;
        }
    }

    {
        const juce::SpinLock::ScopedLockType lock (p.tower.towerDisplayLock);
        any = keepBytes (towerBlock, &p.tower.towerDisplay, sizeof (TowerDisplay)) || any;
    }
    {
        const juce::SpinLock::ScopedLockType lock (p.harp.harpDisplayLock);
        any = keepBytes (harpBlock, &p.harp.harpDisplay, sizeof (HarpDisplay)) || any;
    }
    return any;
}

bool RefreshRest::mayRest (bool changedNow, bool mouseOver) noexcept
{
    quiet = changedNow || mouseOver ? 0 : quiet + 1;
    return quiet >= refreshesBeforeRest;
}
