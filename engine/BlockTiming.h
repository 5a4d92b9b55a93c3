#pragma once

// What the audio callback reads from the host's playhead for one block.
struct BlockTiming
{
    double bpm = 120.0;        // tempo from the host (120 when absent)
    int numerator = 4;         // beats to the bar, at least 1
    double ppq = 0.0;          // position in quarter notes at the block's first sample
    bool playing = false;      // the host's transport runs
    bool standalone = false;   // the processor runs in the standalone program
    int numSamples = 0;        // samples in this block
};
