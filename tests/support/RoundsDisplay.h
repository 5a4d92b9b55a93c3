#pragma once

#include "engine/TowerDisplay.h"

#include <cstdint>

// A tower display block with four bells (from 60, `bellStep` apart, from the held keys) and
// ringer A on and awake, having rung `rows` rows of rounds.
inline TowerDisplay roundsOnFourBells (int rows, int bellStep = 3)
{
    TowerDisplay d;
    d.written = 1;
    d.bellCount = 4;
    for (int i = 0; i < 4; ++i)
        d.bell[i] = 60 + bellStep * i;
    d.bellSource = 1;
    auto& a = d.ringers[0];
    a.on = a.awake = 1;
    a.rowLength = 4;
    for (int row = 0; row < rows; ++row)
    {
        for (int p = 0; p < 4; ++p)
            a.rows[row][p] = (uint8_t) p;
        a.rowLengths[row] = 4;
    }
    a.rowCount = rows;
    return d;
}
