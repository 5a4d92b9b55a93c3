#pragma once

#include <cstdint>

// What the tower view shows of one ringer. Written by the audio thread under the display lock.
struct RingerDisplay
{
    uint8_t on = 0;            // RINGER is on
    uint8_t awake = 0;         // on, and (B, C, D) the day has light enough for it
    int32_t method = 0;        // 8 for CLIP, else the stepper's effective type
    int32_t place = 0;
    int32_t rowLength = 0;
    int32_t changes = 0;       // changes rung since the last restart
    int32_t rowsToHome = 0;    // with the touch when one is in use; -1 when not within 4096
    int32_t leadLength = 1;
    uint8_t home = 1;
    uint8_t cover = 0;
    int32_t pendingCall = 0;   // 0, 1 BOB, 2 SINGLE
    uint8_t rows[64][8] = {};  // ring of the last 64 rows, 255 past a row's length
    uint8_t rowLengths[64] = {};  // the length of each row in the ring
    int32_t rowCount = 0;      // rows published since construction
    int64_t cardStep = 0;
    int32_t currentBell = -1;
    int32_t touchIndex = 0;
    int32_t touchLength = 0;   // letters of the touch in use; 0 with TOUCH OFF
};

// The tower's display block: bells, town, day, the four ringers and the calls taken.
struct TowerDisplay
{
    int32_t bellCount = 0;
    int32_t bell[8] = { -1, -1, -1, -1, -1, -1, -1, -1 };
    int32_t townChord = -1;
    int32_t bellSource = 0;     // 0 none, 1 keys, 2 clip bells, 3 town, 4 the key's own chord
    float dayPosition = -1.0f;  // 0 <= f < 1; -1 with the day off
    float dayLight = 0.0f;
    int32_t dayBar = 0;
    int32_t dayLength = 0;
    RingerDisplay ringers[4];
    int32_t callsTaken = 0;
    uint8_t written = 0;        // 1 once an audio block has written the block; until then it
                                // says nothing about the tower
};
