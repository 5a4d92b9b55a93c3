/*
 * Pure functions turn a panel size, glow strengths and times into positions, colours and alphas,
 * while harpPanelPoll carries the state between polls in a HarpPanelMemory that the caller owns. A
 * poll may rewrite the caller's display block to hold a released chord, then records strike times;
 * harpGlow turns those times into strengths that harpStringLook maps to drawing values. Poll
 * before reading glows for the same moment, since the start times change there.
 */
#include "HarpStrings.h"

#include <algorithm>
#include <cmath>

namespace talv::morvatek::ui
{
    HarpStringGeometry harpStringGeometry (int w, int h, int stringCount)
    {
        HarpStringGeometry g;
        const float h0 = (float) std::max (h, 86);
        const float usable = h0 - 86.0f;

        g.count = std::clamp (stringCount, 0, kHarpMaxStrings);
        // Each string sits in the middle of its own slot: w 524 with 24 strings gives spacing 20,
        // the first x 32 and the last 492. The inner max keeps zero strings from dividing by zero.
        g.spacing = (float) std::max (0, w - 44) / (float) std::max (g.count, 1);
        g.bottom = h0 - 60.0f;

        for (int i = 0; i < g.count; ++i)
        {
            const float t = g.count >= 2 ? (float) i / (float) (g.count - 1) : 0.0f;
            g.x[i] = 22.0f + ((float) i + 0.5f) * g.spacing;
            g.top[i] = 40.0f + 0.42f * usable * t;
        }

        return g;
    }

    float harpGlow (double nowMs, double startMs, double fadeMs)
    {
        if (startMs == 0.0)
            return 0.0f;

        // With a time constant of 220 ms the glow is down to 0.37 after 220 ms and passes below
        // 0.01 after about 1013 ms.
        return (float) std::exp (-(nowMs - startMs) / fadeMs);
    }

    HarpStringLook harpStringLook (float handGlow, float leftGlow, float canonGlow, float spacing, bool isKey)
    {
        HarpStringLook look;
        // The sway is bounded by the spacing, so neighbours stay apart: 10 px gives at most 3.5
        // px, and from about 14.3 px on the cap of 5 holds.
        look.sway = std::max (handGlow, leftGlow) * std::min (5.0f, 0.35f * spacing);
        look.width = isKey ? 1.6f : 1.0f;
        look.litLabel = handGlow > 0.3f;

        // Equal glows take the hand's colour, because the left has to be strictly brighter.
        if (leftGlow > handGlow)
        {
            look.glowColour = 10;
            look.glowMix = std::min (1.0f, 1.3f * leftGlow);
        }
        else if (handGlow > 0.01f)
        {
            look.glowColour = 9;
            look.glowMix = std::min (1.0f, 1.3f * handGlow);
        }

        if (canonGlow > 0.01f)
            look.haloAlpha = (int) std::lround (255.0f * std::min (1.0f, 0.35f * canonGlow));

        return look;
    }

    float harpSwayX (float x, float sway, int stringIndex, double tSeconds, float u)
    {
        constexpr double pi = 3.14159265358979323846;
        return x + sway * (float) (std::sin ((double) stringIndex + 52.0 * tSeconds) * std::sin (pi * (double) u));
    }

    bool harpStringLabelled (int stringCount, bool isKey)
    {
        return stringCount <= 24 || isKey;
    }

    float harpMarkerGlide (float markerX, float target)
    {
        if (markerX < 0.0f)
            return target;

        return markerX + 0.55f * (target - markerX);
    }

    float harpMarkerStep (float markerX, float target)
    {
        if (markerX < 0.0f || std::abs (target - markerX) <= 0.1f)
            return target;

        return harpMarkerGlide (markerX, target);
    }

    void harpPanelPoll (HarpPanelMemory& m, HarpDisplay& d, double nowMs)
    {
        const int count = std::clamp (d.stringCount, 0, kHarpMaxStrings);

        // Keep the last chord on screen a moment after the keys let go.
        if (count > 0)
        {
            m.keptCount = count;
            std::copy (d.note, d.note + count, m.keptNotes);
            std::copy (d.inPlayedOctave, d.inPlayedOctave + count, m.keptIsKey);
            m.keptAt = nowMs;
        }
        else if (m.keptCount > 0 && d.resting == 0 && d.passedChannel == 0 && nowMs - m.keptAt < kHarpKeepChordMs)
        {
            // Writing the kept chord back makes it equal to lastNotes below, so the release does
            // not count as a new chord and the glows fade on.
            d.stringCount = m.keptCount;
            std::copy (m.keptNotes, m.keptNotes + m.keptCount, d.note);
            std::copy (m.keptIsKey, m.keptIsKey + m.keptCount, d.inPlayedOctave);
        }
        else
        {
            m.keptCount = 0;
        }

        // A new chord starts without glows.
        const int shown = std::clamp (d.stringCount, 0, kHarpMaxStrings);
        const bool newChord = shown != m.lastCount || ! std::equal (d.note, d.note + shown, m.lastNotes);

        if (newChord)
        {
            for (auto& voice : m.glowStart)
                std::fill (std::begin (voice), std::end (voice), 0.0);

            m.lastCount = shown;
            std::copy (d.note, d.note + shown, m.lastNotes);
        }

        // This runs after the clearing above, so a strike that arrives together with its chord
        // still glows. Any difference counts, a counter going down included.
        for (int v = 0; v < 3; ++v)
            for (int i = 0; i < kHarpMaxStrings; ++i)
                if (d.hits[v][i] != m.lastStrikes[v][i])
                {
                    m.lastStrikes[v][i] = d.hits[v][i];
                    m.glowStart[v][i] = nowMs;
                }
    }

    bool harpStringGlowing (const HarpPanelMemory& memory, int i, double nowMs)
    {
        return i >= 0 && i < kHarpMaxStrings
            && (harpGlow (nowMs, memory.glowStart[0][i], kHandGlowMs) > 0.01f
                || harpGlow (nowMs, memory.glowStart[1][i], kHandGlowMs) > 0.01f
                || harpGlow (nowMs, memory.glowStart[2][i], kCanonGlowMs) > 0.01f);
    }
}
