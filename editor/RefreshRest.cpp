#include "editor/RefreshRest.h"

#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace
{
    // Every field of a display block, bound by name: a field added to a block and not named here
    // does not compile, so each one is compared. Bytes between fields (padding) are no field:
    // nobody writes them, a copy need not keep them, and they never count as a change.
    auto fields (const RingerDisplay& d) noexcept
    {
        const auto& [on, awake, method, place, rowLength, changes, rowsToHome, leadLength, home, cover, pendingCall,
                     rows, rowLengths, rowCount, cardStep, currentBell, touchIndex, touchLength] = d;
        return std::tie (on, awake, method, place, rowLength, changes, rowsToHome, leadLength, home, cover, pendingCall,
                         rows, rowLengths, rowCount, cardStep, currentBell, touchIndex, touchLength);
    }

    auto fields (const TowerDisplay& d) noexcept
    {
        const auto& [bellCount, bell, townChord, bellSource, dayPosition, dayLight, dayBar, dayLength, ringers,
                     callsTaken, written] = d;
        return std::tie (bellCount, bell, townChord, bellSource, dayPosition, dayLight, dayBar, dayLength, ringers,
                         callsTaken, written);
    }

    auto fields (const HarpDisplay& d) noexcept
    {
        const auto& [stringCount, note, inPlayedOctave, hits, current, lanePos, stepsPlayed, cycle, stepsToCycle,
                     arcPhase, arcAmount, openAmount, running, holding, frozen, resting, keyCount, passedChannel,
                     passedOutside, mode] = d;
        return std::tie (stringCount, note, inPlayedOctave, hits, current, lanePos, stepsPlayed, cycle, stepsToCycle,
                         arcPhase, arcAmount, openAmount, running, holding, frozen, resting, keyCount, passedChannel,
                         passedOutside, mode);
    }

    template <typename T>
    bool same (const T& a, const T& b) noexcept;

    template <typename Fields, std::size_t... I>
    bool sameFields (const Fields& a, const Fields& b, std::index_sequence<I...>) noexcept
    {
        return (same (std::get<I> (a), std::get<I> (b)) && ...);
    }

    // Numbers by their bytes, as the blocks were always compared (a NaN that stays is no change);
    // arrays of numbers whole; blocks and arrays of blocks field by field.
    template <typename T>
    bool same (const T& a, const T& b) noexcept
    {
        if constexpr (std::is_scalar_v<T> || std::has_unique_object_representations_v<T>)
        {
            return std::memcmp (&a, &b, sizeof (T)) == 0;
        }
        else if constexpr (std::is_array_v<T>)
        {
            for (std::size_t i = 0; i < std::extent_v<T>; ++i)
                if (! same (a[i], b[i]))
                    return false;
            return true;
        }
        else
        {
            const auto x = fields (a), y = fields (b);
            return sameFields (x, y, std::make_index_sequence<std::tuple_size_v<decltype (x)>> {});
        }
    }

    // Copies `now` over `kept` when a field differs; true when one did.
    template <typename Block>
    bool keep (Block& kept, const Block& now) noexcept
    {
        if (same (kept, now))
            return false;
        kept = now;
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
        any = keep (towerBlock, p.tower.towerDisplay) || any;
    }
    {
        const juce::SpinLock::ScopedLockType lock (p.harp.harpDisplayLock);
        any = keep (harpBlock, p.harp.harpDisplay) || any;
    }
    return any;
}

bool RefreshRest::mayRest (bool changedNow, bool mouseOver) noexcept
{
    quiet = changedNow || mouseOver ? 0 : quiet + 1;
    return quiet >= refreshesBeforeRest;
}
