#pragma once

#include "processor/ParameterTables.h"

#include <initializer_list>
#include <set>

// The tower parameter indices of the given per-ringer offsets, for all four ringers.
inline std::set<int> ringerOffsets (std::initializer_list<int> ks)
{
    std::set<int> s;
    for (int r = 0; r < 4; ++r)
        for (int k : ks)
            s.insert (TowerIndex::ringer (r, k));
    return s;
}
