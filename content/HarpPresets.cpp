/*
 * Turns compact spec lines into complete harp presets. On first use harpPresets has
 * buildHarpPresets put INIT first and then hand each source line to applyHarpSpec, which cleans
 * the text, cuts it at spaces and passes the tokens to applyToken. That function writes into the
 * preset's flat values array and, for a lane key, goes through parseLaneString to fill the
 * preset's lanes as well. A token that can't be read is counted and the ones after it still apply,
 * so one mistake does not cost the rest of a spec.
 */
#include "content/HarpPresets.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <limits>

HarpPreset::HarpPreset (const char* presetName, const char* presetCategory)
    : name (presetName), category (presetCategory)
{
    // Tokens write only the values they name, so these defaults decide everything a spec leaves
    // out. They have to be in place before the first token is applied.
    harpDefaults (values);
}

//==============================================================================
// The factory harp presets, one spec line each. Keys: m mode, r rate, o octaves, d octave
// direction, g gate, sw swing, vf fixed velocity, ch chord change, st strum, rub/rc rubber time,
// rs/rf ratchet shape and fade, key, sc scale, arc bars:shape:depth with aoct/avel/agate/ao,
// hands split:channel:octave, canon delay:interval[:inv] with canonvel, open source:depth, and
// the lanes N O V G R C A, one character per step.
const HarpPresetSource harpPresetSources[kHarpFactoryCount] = {
    // Strings: one mode each, light lanes.
    { "CUERDAS", "Snow on Wire", "m=up r=1/16 o=2 g=0.22 V=8363 G=4424 O=000+ C=88868" },
    { "CUERDAS", "Glass Stairs", "m=ud r=1/16 o=3 g=0.3 V=8565 G=4434 O=00+" },
    { "CUERDAS", "Dry Creek", "m=down r=1/8 o=1 g=0.6 sw=0.4 V=7464 G=4420 O=0-0PP C=88878" },
    { "CUERDAS", "Night Bus", "m=order r=1/8 o=1 g=0.8 sw=0.15 ch=bar V=6575 C=88878" },
    { "CUERDAS", "Hielo Negro", "m=walk r=1/16 o=3 g=0.18 d=both V=7464 G=44404 C=8886" },
    { "CUERDAS", "Ceniza", "m=div r=1/8 o=2 g=0.95 d=both V=6474 G=8402 rub=0.3 rc=2bar O=00-" },
    { "CUERDAS", "Pulgar", "m=thumb r=1/16 o=2 g=0.5 V=84 G=54" },
    { "CUERDAS", "Last Finger", "m=pinky r=1/16 o=2 g=0.4 V=58 G=36" },
    { "CUERDAS", "Llovizna", "m=rnd r=1/32T o=3 g=0.3 V=5473 C=4625" },
    { "CUERDAS", "Muelle de Noche", "m=du r=1/8. o=2 g=0.9 d=down sw=0.2 V=7565 O=0-" },
    { "CUERDAS", "Slow Ferry", "m=chord r=1/2 o=1 g=1.7 st=0.85 V=846 O=0-0+ arc=8:swell:0.6" },
    { "CUERDAS", "Madrugada", "m=uad r=1/4T o=2 g=1.3 V=4567 G=4446" },
    { "CUERDAS", "Lantern Moths", "m=conv r=1/16T o=3 g=0.25 V=7485 C=88886 O=00+" },

    // Fingers: the NOTE lane picks strings by their role in the chord.
    { "DEDOS", "Sala de Espera", "m=order r=bar o=1 g=1.6 ch=bar V=5646" },
    { "DEDOS", "Porche de Madera", "r=1/8 o=2 g=0.5 sw=0.3 N=bmFmbm3m V=8575 G=5434" },
    { "DEDOS", "Rueda de Carreta", "r=1/8T o=2 g=0.45 ch=beat N=RHFtFH V=856565" },
    { "DEDOS", "Escalera de Caracol", "m=up r=1/16 o=3 g=0.4 N=m= O=0+ V=75 G=444204" },
    { "DEDOS", "Cascada Seca", "m=down r=1/32 o=3 g=0.2 N=t5432b V=876543 C=888886" },
    { "DEDOS", "Pedal de Hierro", "m=up r=1/16 o=2 g=0.35 N=bm O=-0 V=86 G=64" },
    { "DEDOS", "Dos Velas", "m=up r=1/8 o=2 g=0.7 N=HF V=5645 C=87" },
    { "DEDOS", "Recien Llegada", "m=up r=1/16 o=2 g=0.4 ch=restart N=nmmnmm V=846464" },
    { "DEDOS", "Gotera", "m=rnd r=1/8 o=2 g=0.15 N=m=== V=7543 C=8664" },
    { "DEDOS", "Puerta Entreabierta", "r=1/16. o=2 g=0.5 N=bmSm V=6475 G=4044 C=8868" },
    { "DEDOS", "Copper Rain", "m=rnd r=1/16 o=3 g=0.3 N=tm5m V=8464 C=8686" },
    { "DEDOS", "Faro", "m=ud r=1/16 o=3 g=0.3 N=tmmm V=8444 O=+000" },

    // Grooves: velocity, gate, ratchet and chance lanes of their own lengths.
    { "SURCOS", "Cerca de Alambre", "m=up r=1/16 o=2 g=0.3 V=84648464 G=44440444" },
    { "SURCOS", "Surco Largo",
      "m=uad r=1/16 o=2 g=0.4 V=86646466864646648664646686464668 G=44444440444404444444444044404448" },
    { "SURCOS", "Marea Baja", "m=du r=1/8 o=2 g=0.8 d=down V=4567654 G=4445554" },
    { "SURCOS", "Siete Contra Cinco", "m=up r=1/16 o=2 g=0.35 V=8464646 G=44404" },
    { "SURCOS", "Tren de Carga", "m=ud r=1/16 o=1 g=0.3 d=down vf=110 R=1112 V=8464 O=-000" },
    { "SURCOS", "Hilo de Cobre", "m=order r=1/16 o=3 g=0.2 V=576 G=3435" },
    { "SURCOS", "Antena", "m=pinky r=1/16 o=3 g=0.25 V=848 O=00+ C=8848" },
    { "SURCOS", "Static Between Stations", "m=rnd r=1/64 o=4 g=0.5 V=4637 C=2314 R=1121" },
    { "SURCOS", "Canal de Riego", "m=ud r=1/8 o=2 g=0.6 sw=0.1 V=6576 G=5454 C=8888887" },
    { "SURCOS", "Compuerta", "m=up r=1/16 o=3 g=0.4 V=666677888888 G=000444484444" },
    { "SURCOS", "Long Way Home", "m=walk r=1/8 o=3 g=0.8 V=6576 G=44454445 C=8886" },
    { "SURCOS", "Granizo", "m=rnd r=1/32. o=3 g=0.15 R=1213 V=8685 C=7585" },

    // Ornaments: graces, mordents, trills, turns and passing notes in a scale.
    { "ADORNOS", "Ventana", "m=up r=1/8 o=2 g=0.6 sc=major A=g... V=7565" },
    { "ADORNOS", "Mordente de Plata", "m=ud r=1/8 o=2 g=0.5 sc=harm A=m..m.. V=8565" },
    { "ADORNOS", "Trino Lejano", "m=up r=1/4 o=2 g=0.8 sc=dorian A=t... V=4344" },
    { "ADORNOS", "Vuelta al Patio", "m=du r=1/8 o=2 g=0.6 sc=mixo A=u..u.. V=6565" },
    { "ADORNOS", "Paso Entre Piedras", "m=walk r=1/8 o=2 g=0.5 sc=Mpent A=p.p. V=6575" },
    { "ADORNOS", "Hojas de Cal", "m=thumb r=1/8T o=1 g=0.6 A=g.m. sc=phryg V=8565 G=4480" },
    { "ADORNOS", "Sereno", "m=uad r=1/4. o=1 g=1.1 sc=lydian A=...m...u V=5565" },
    { "ADORNOS", "Polvo de Vidrio", "m=rnd r=1/16 o=3 g=0.2 sc=whole A=t.g.t... V=6475" },
    { "ADORNOS", "Salt Road", "m=order r=1/8 o=2 g=0.6 sc=mpent A=p..gp..u V=7565" },
    { "ADORNOS", "Cuerda Floja", "m=walk r=1/16 o=2 g=0.45 sc=mel A=u.g.m.t. V=7564" },
    { "ADORNOS", "Rezo Bajo", "m=down r=1/4 o=1 g=1 d=down sc=minor A=m...g... V=4545 O=-" },
    { "ADORNOS", "Kiln", "m=ud r=1/8 o=2 g=0.5 sc=chrom A=tgtg.... V=8676" },

    // Time: swing, rubber time, and shaped, fading ratchets.
    { "TIEMPO", "Ball on Concrete", "m=up r=1/8 o=2 g=0.3 rs=0.75 rf=0.7 R=4111 V=8555" },
    { "TIEMPO", "Fierro Cansado", "m=down r=1/8 o=2 g=0.7 rub=-0.45 rc=bar rs=-0.5 rf=0.3 R=1112 V=7565" },
    { "TIEMPO", "Prisa", "m=up r=1/16 o=3 g=0.35 rub=0.5 rc=bar V=5678" },
    { "TIEMPO", "Columpio", "m=ud r=1/8 o=2 g=0.6 sw=0.65 V=8565" },
    { "TIEMPO", "Lamina", "m=order r=1/16 o=2 g=0.25 vf=96 rs=0.2 rf=0.1 R=1311 V=8666" },
    { "TIEMPO", "Moto en la Lluvia", "m=down r=1/8 o=2 g=0.4 R=4141 rs=0.9 rf=0.6 O=0-" },
    { "TIEMPO", "Slow Clock", "m=up r=1/4 o=1 g=0.4 rub=-0.3 rc=2bar V=6565" },
    { "TIEMPO", "Last Train Out", "m=ud r=1/8T o=2 g=0.5 sw=0.3 rs=0.5 rf=0.4 R=1112 V=8565" },
    { "TIEMPO", "Cinta Vieja", "m=du r=1/8 o=2 g=0.8 rub=0.25 rc=2beat V=6576 C=8887" },
    { "TIEMPO", "Respiro Corto", "m=uad r=1/16 o=2 g=0.4 rub=-0.6 rc=beat G=4440" },
    { "TIEMPO", "Telegrama", "m=order r=1/16 o=1 g=0.3 vf=100 rs=0 rf=0 G=280820088020 R=1121" },
    { "TIEMPO", "Night Shift", "m=thumb r=1/16 o=2 g=0.4 sw=0.35 V=8565 C=8886" },

    // Arc: the phrase opens and closes over 1 to 8 bars.
    { "ARCO", "Primera Luz", "m=up r=1/8 o=2 g=0.5 arc=8:rise:0.8 V=5566" },
    { "ARCO", "Ola de Frio", "m=down r=1/16 o=3 g=0.3 arc=2:fall:0.6 agate=0 V=7565" },
    { "ARCO", "Rising Water", "m=uad r=1/16 o=2 g=0.4 arc=4:rise:0.9 O=00+" },
    { "ARCO", "Last Light", "m=du r=1/8 o=2 g=0.8 arc=8:fall:0.7 aoct=0" },
    { "ARCO", "Pulmon", "m=ud r=1/8 o=2 g=0.6 arc=2:breath:0.8" },
    { "ARCO", "Cerro Arriba", "m=up r=1/16 o=1 g=0.4 arc=4:rise:1 ao=1" },
    { "ARCO", "Neblina", "m=rnd r=1/16 o=2 g=0.25 arc=4:swell:0.7 aoct=0 C=8868 O=00+0- R=1113" },
    { "ARCO", "Marea", "m=ud r=1/8 o=2 g=0.7 sw=0.1 arc=8:swell:0.8" },
    { "ARCO", "Lamp Flicker", "m=rnd r=1/16 o=2 g=0.25 arc=1:breath:0.5 agate=0 C=8788" },
    { "ARCO", "Vigilia", "m=order r=1/2. o=2 g=0.9 arc=4:swell:0.5 ao=1 agate=0 sc=dorian" },
    { "ARCO", "Tide Table", "m=uad r=1/8 o=3 g=0.5 arc=8:breath:0.6 canon=bar:-6 canonvel=0.45" },
    { "ARCO", "Brasas", "m=rnd r=1/8 o=2 g=0.6 arc=1:fall:0.9 ao=1 V=7565" },

    // Two hands: split low / high or interlocked, the left hand on its own channel and octave.
    { "DOS MANOS", "Two Hands at Dawn", "m=up r=1/8 o=2 g=0.7 ch=beat hands=lh:2:0 V=5667" },
    { "DOS MANOS", "Mano Izquierda", "m=up r=1/8 o=2 g=0.5 hands=lh:2:-1 V=846 G=4480" },
    { "DOS MANOS", "Trenza", "m=ud r=1/16 o=2 g=0.4 hands=il:2:0 V=8575" },
    { "DOS MANOS", "Bajo y Campana", "m=thumb r=1/8 o=2 g=0.8 hands=lh:2:-2 O=000P V=8565" },
    { "DOS MANOS", "Two Rooms", "m=order r=1/8 o=2 g=0.6 hands=lh:3:1 canon=4s:+4 canonvel=0.5 V=7564" },
    { "DOS MANOS", "Hermanos", "m=up r=1/16 o=2 g=0.4 hands=il:2:-1 V=7676" },
    { "DOS MANOS", "Cruce de Vias", "m=conv r=1/16 o=3 g=0.3 hands=il:3:1 R=1112" },
    { "DOS MANOS", "Hand Over Hand", "m=up r=1/16T o=3 g=0.35 hands=il:2:2 V=8565" },
    { "DOS MANOS", "Duelo Lento", "m=pinky r=1/2T o=2 g=1 hands=il:2:-2 V=8575" },
    { "DOS MANOS", "Interurbano", "m=ud r=1/8 o=2 g=0.5 sw=0.2 hands=lh:4:-1 R=1112" },
    { "DOS MANOS", "Pared Delgada", "m=ud r=1/16 o=2 g=0.45 hands=lh:2:0 V=7454" },
    { "DOS MANOS", "Dawn Freight", "m=down r=1/8 o=2 g=0.6 hands=lh:2:-2 arc=8:rise:0.6 R=2111 V=8565" },

    // Canon: a second voice follows at a delay and an interval, maybe upside down.
    { "CANON", "Ronda de Invierno", "m=up r=1/8 o=2 g=0.6 sc=minor canon=2b:+o canonvel=0.6" },
    { "CANON", "Espejo de Agua", "m=up r=1/16 o=2 g=0.35 canon=2s:0:inv R=11121 G=8440482" },
    { "CANON", "Sombra", "m=ud r=1/16 o=2 g=0.3 canon=1s:-o canonvel=0.5 G=84404 R=11121 rub=0.4 rc=bar" },
    { "CANON", "Eco de Patio", "m=ud r=1/8 o=2 g=0.5 canon=3s:-3 canonvel=0.4 V=7565" },
    { "CANON", "Cuarta Lejana", "m=up r=1/8 o=2 g=0.7 canon=2b:-4 canonvel=0.4" },
    { "CANON", "Glass Round", "m=uad r=1/16 o=2 g=0.2 canon=bar:+2o canonvel=0.5 V=8565" },
    { "CANON", "Nieve Tardia", "m=down r=1/4 o=2 g=0.9 sc=Mpent canon=8s:+6 canonvel=0.35" },
    { "CANON", "Rio al Reves", "m=du r=1/16 o=2 g=0.4 sc=locrian canon=4s:-2:inv canonvel=0.6" },
    { "CANON", "Second Shift", "m=order r=1/16 o=2 g=0.35 sc=major canon=6s:+2 canonvel=0.55" },
    { "CANON", "Cuerda y Sombra", "m=up r=1/16 o=2 g=0.4 canon=1s:-5 canonvel=0.5 G=4443" },
    { "CANON", "Hall of Doors", "m=conv r=1/8 o=3 g=0.5 sc=harm canon=1b:+5 canonvel=0.6" },
    { "CANON", "Vias Paralelas", "m=up r=1/16 o=2 g=0.45 canon=1s:+3 canonvel=0.8" },

    // Pulse: velocity, aftertouch or the mod wheel open octaves and ratchets.
    { "PULSO", "Mano Pesada", "m=chord r=1/4 o=2 g=0.8 st=0.2 open=vel:1 V=8676" },
    { "PULSO", "Presion de Fondo", "m=up r=1/16 o=1 g=0.5 open=at:0.8 canon=2b:-2o canonvel=0.5" },
    { "PULSO", "Rueda de Mano", "m=ud r=1/16 o=2 g=0.4 open=mw:1" },
    { "PULSO", "Golpe Suave", "m=up r=1/8 o=2 g=0.6 open=vel:0.4 V=6565" },
    { "PULSO", "Breathing Glass", "m=uad r=1/16T o=2 g=0.3 open=mw:0.7 arc=2:breath:0.5" },
    { "PULSO", "Cuerda Tensa", "m=pinky r=1/16 o=2 g=0.25 open=at:1 R=1112" },
    { "PULSO", "Tormenta en Mano", "m=rnd r=1/32 o=3 g=0.3 open=mw:1 R=1213 C=8786" },
    { "PULSO", "Volante", "m=conv r=1/16 o=2 g=0.4 open=mw:0.6 rub=0.3 rc=bar" },
    { "PULSO", "Pressure Front", "m=du r=1/8 o=2 g=0.7 d=both open=at:0.9" },
    { "PULSO", "Wind on the Mast", "m=walk r=1/8T o=3 g=0.5 sw=0.2 open=mw:0.8" },
    { "PULSO", "Under the Ice", "m=down r=1/16 o=1 g=0.4 open=vel:0.8 d=down O=-0" },
    { "PULSO", "Sodium Light", "m=order r=1/4 o=2 g=0.9 open=at:0.5 C=88888887 G=4445" },
};

//==============================================================================
namespace
{
    namespace H = HarpIndex;

    // A keyword's position in its list is the number a preset stores, so reordering one of these
    // lists changes what existing specs mean.
    constexpr const auto& modeWords = HarpModeChoice::words;
    constexpr const auto& rateWords = HarpRateChoice::names;
    constexpr const auto& directionWords = OctaveDirectionChoice::words;
    constexpr const auto& changeWords = ChangeChoice::words;
    constexpr const auto& cycleWords = RubberCycleChoice::words;
    constexpr const auto& keyWords = HarpKeyChoice::names;
    constexpr const auto& scaleWords = HarpScaleChoice::words;
    constexpr const auto& arcBarWords = ArcBarsChoice::words;
    constexpr const auto& arcShapeWords = ArcShapeChoice::words;
    constexpr const auto& splitWords = HandsSplitChoice::words;
    constexpr const auto& delayWords = CanonDelayChoice::words;
    constexpr const auto& intervalWords = CanonIntervalChoice::words;
    constexpr const auto& openWords = OpenSourceChoice::words;

    // The keyword's position in its list, or -1. An exact match wins over one that differs
    // only in case; otherwise the first match ignoring case.
    template <typename Words>
    int findKeyword (const juce::String& text, const Words& words)
    {
        // Two passes are needed because the specs use words that differ only in case: sc=Mpent and
        // sc=mpent are separate scales. A single pass ignoring case would give both the one listed
        // first.
        const size_t n = std::size (words);
        for (size_t i = 0; i < n; ++i)
            if (text == words[i])
                return (int) i;
        for (size_t i = 0; i < n; ++i)
            if (text.equalsIgnoreCase (words[i]))
                return (int) i;
        return -1;
    }

    // A number in a preset spec: only the characters "-0123456789." (the empty text reads as 0).
    bool readNumber (const juce::String& text, double& result)
    {
        // getDoubleValue stops quietly at the first character it can't use, so without this test
        // 0.5x would pass as 0.5. The test also turns away exponents and a leading plus sign.
        if (! text.containsOnly ("-0123456789."))
            return false;
        result = text.getDoubleValue();
        return std::isfinite (result);
    }

    // A number inside a compound value, read without the character test; never nan or inf.
    bool readLooseNumber (const juce::String& text, double& result)
    {
        // A nan must be stopped here, because it compares false with both ends of a range and
        // would pass straight through the jlimit in clampTo.
        result = text.getDoubleValue();
        return std::isfinite (result);
    }

    // Leading spaces, an optional sign, then digits up to the first other character; no digits
    // read as 0. Saturates instead of overflowing.
    int readInteger (const juce::String& text)
    {
        auto p = text.getCharPointer();
        while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace (*p))
            ++p;

        bool negative = false;
        // Either sign is consumed, so the digits start at p afterwards; -2 in hands=lh:2:-2
        // reaches the loop as 2 with negative set.
        if (*p == '-' || *p == '+')
            negative = (p.getAndAdvance() == '-');

        long long n = 0;
        while (*p >= '0' && *p <= '9')
        {
            // Capping n at every digit keeps n * 10 + 9 near ten billion at the most, well inside
            // long long, and the result inside int. The text 99999999999 therefore reads as
            // 1000000000.
            n = juce::jmin (n * 10 + (long long) (p.getAndAdvance() - '0'), (long long) 1000000000);
        }
        return (int) (negative ? -n : n);
    }

    float clampTo (int index, double value)
    {
        // The index is not checked, so callers must pass a valid HarpIndex position. Clamping
        // happens in double, before the value is narrowed to float.
        const auto& spec = harpSpecs()[(size_t) index];
        return (float) juce::jlimit ((double) spec.min, (double) spec.max, value);
    }

    // The numeric setter: an accepted number clamped to the parameter's range.
    bool setNumber (float* values, int index, const juce::String& text)
    {
        // On failure the stored value stays as it was. Empty text counts as 0, so a bare g acts
        // like g=0 and is then clamped to the parameter's range.
        double v = 0.0;
        if (! readNumber (text, v))
            return false;
        values[index] = clampTo (index, v);
        return true;
    }

    template <typename Words>
    bool setKeyword (float* values, int index, const juce::String& text, const Words& words)
    {
        const int k = findKeyword (text, words);
        if (k < 0)
            return false;
        values[index] = (float) k;
        return true;
    }

    // The pieces of a value between ":" characters; an empty value has none.
    juce::StringArray splitParts (const juce::String& value)
    {
        // Empty pieces between colons are kept, which lets callers check the shape by count alone:
        // 8:rise:0.8 gives three pieces, 8::0.8 also gives three with an empty middle one, and an
        // empty value gives zero.
        juce::StringArray parts;
        if (value.isEmpty())
            return parts;

        // getAndAdvance never steps past the terminator, also on a truncated UTF-8 sequence
        // (operator++ trusts the lead byte and can).
        auto start = value.getCharPointer();
        for (auto p = start;;)
        {
            // The position is saved before the character is consumed, so a piece ends in front of
            // its colon while p already stands behind it, ready to start the next one.
            const auto here = p;
            const auto c = p.getAndAdvance();
            if (c == 0 || c == ':')
            {
                parts.add (juce::String (start, here));
                if (c == 0)
                    return parts;
                start = p;
            }
        }
    }

    int laneOfKey (const juce::String& key)
    {
        // The match keeps case, which is what separates the lane keys from the number keys: G=4424
        // is a gate lane, g=0.22 the single gate value.
        if (key.length() != 1)
            return -1;
        for (int i = 0; i < LaneName::count; ++i)
            if (key[0] == (juce::juce_wchar) LaneName::letters[i])
                return i;
        return -1;
    }

    // One token; false when it fails. A failed token sets nothing, except that `vf` always
    // selects the fixed velocity and a lane string keeps the steps it wrote before a bad character.
    bool applyToken (HarpPreset& preset, const juce::String& token)
    {
        float* v = preset.values;

        // Only the first = splits the token. Later ones belong to the value, since = is itself a
        // step in the NOTE lane: N=m=== has the key N and the four-step value m===.
        const int eq = token.indexOfChar ('=');
        const auto key = eq < 0 ? token : token.substring (0, eq);
        const auto value = eq < 0 ? juce::String() : token.substring (eq + 1);

        if (key == "m")      return setKeyword (v, H::mode, value, modeWords);
        if (key == "d")      return setKeyword (v, H::octDir, value, directionWords);
        if (key == "ch")     return setKeyword (v, H::change, value, changeWords);
        if (key == "rc")     return setKeyword (v, H::rubberCycle, value, cycleWords);
        if (key == "key")    return setKeyword (v, H::key, value, keyWords);
        if (key == "sc")     return setKeyword (v, H::scale, value, scaleWords);
        if (key == "o")      return setNumber (v, H::octaves, value);
        if (key == "g")      return setNumber (v, H::gate, value);
        if (key == "sw")     return setNumber (v, H::swing, value);
        if (key == "st")     return setNumber (v, H::strum, value);
        if (key == "rub")    return setNumber (v, H::rubber, value);
        if (key == "rs")     return setNumber (v, H::ratchetShape, value);
        if (key == "rf")     return setNumber (v, H::ratchetFade, value);
        if (key == "canonvel") return setNumber (v, H::canonVelocity, value);

        if (key == "r")
        {
            // The word bar is not looked up in rateWords but takes its position from
            // HarpRateChoice::bar. This test comes first so that the lookup never sees it.
            if (value == "bar")
            {
                v[H::rate] = (float) HarpRateChoice::bar;
                return true;
            }
            return setKeyword (v, H::rate, value, rateWords);
        }

        if (key == "vf")
        {
            // A fixed velocity needs two values, the mode and the number, so vf=110 selects the
            // mode and then stores 110 within the parameter's range.
            v[H::velMode] = 1.0f;
            return setNumber (v, H::velocity, value);
        }

        if (key == "aoct" || key == "avel" || key == "agate" || key == "ao")
        {
            const int index = key == "aoct" ? H::arcOctaves
                            : key == "avel" ? H::arcVelocity
                            : key == "agate" ? H::arcGate
                                             : H::arcOrnaments;
            // These are switches, so the number is reduced to on or off: agate=0 turns the arc's
            // gate part off, and a nonzero integer turns it on.
            v[index] = readInteger (value) != 0 ? 1.0f : 0.0f;
            return true;
        }

        if (key == "arc")
        {
            const auto parts = splitParts (value);
            // All three pieces are read into locals and checked before the first write. That order
            // is what lets a failed token leave the arc settings untouched; keep it when adding a
            // piece.
            if (parts.size() != 3)
                return false;
            const int bars = findKeyword (parts[0], arcBarWords);
            const int shape = findKeyword (parts[1], arcShapeWords);
            double depth = 0.0;
            if (bars < 0 || shape < 0 || ! readLooseNumber (parts[2], depth))
                return false;
            // Naming an arc also switches it on, so specs need no separate key for that. For
            // arc=8:rise:0.8 the bars value stored is the position of the word 8 in arcBarWords,
            // not the number 8; the depth is stored as a number.
            v[H::arcOn] = 1.0f;
            v[H::arcBars] = (float) bars;
            v[H::arcShape] = (float) shape;
            v[H::arcDepth] = clampTo (H::arcDepth, depth);
            return true;
        }

        if (key == "hands")
        {
            const auto parts = splitParts (value);
            if (parts.size() != 3)
                return false;
            const int split = findKeyword (parts[0], splitWords);
            if (split < 0)
                return false;
            // Past this point the token can't fail, because the channel and octave are read as
            // integers and forced into range. hands=lh:2:-1 reads channel 2 and octave -1 before
            // clamping.
            v[H::handsOn] = 1.0f;
            v[H::handsSplit] = (float) split;
            v[H::leftChannel] = clampTo (H::leftChannel, readInteger (parts[1]));
            v[H::leftOctave] = clampTo (H::leftOctave, readInteger (parts[2]));
            return true;
        }

        if (key == "canon")
        {
            const auto parts = splitParts (value);
            if (parts.size() != 2 && parts.size() != 3)
                return false;
            const int delay = findKeyword (parts[0], delayWords);
            const int interval = findKeyword (parts[1], intervalWords);
            // The third piece is optional, but when present it must be exactly inv. Other text
            // there rejects the whole token rather than giving an uninverted canon.
            if (delay < 0 || interval < 0 || (parts.size() == 3 && parts[2] != "inv"))
                return false;
            v[H::canonOn] = 1.0f;
            v[H::canonDelay] = (float) delay;
            v[H::canonInterval] = (float) interval;
            // Written in both cases, so a later canon token without inv clears the inversion set
            // by an earlier one. The canon velocity has its own key and is not touched here.
            v[H::canonInvert] = parts.size() == 3 ? 1.0f : 0.0f;
            return true;
        }

        if (key == "open")
        {
            const auto parts = splitParts (value);
            if (parts.size() != 2)
                return false;
            const int source = findKeyword (parts[0], openWords);
            double depth = 0.0;
            if (source < 0 || ! readLooseNumber (parts[1], depth))
                return false;
            // Unlike arc, hands and canon, this token sets no separate on value; it writes just
            // the source choice and its depth.
            v[H::openSource] = (float) source;
            v[H::openDepth] = clampTo (H::openDepth, depth);
            return true;
        }

        // Lanes come last, once the named keys have been ruled out. parseLaneString needs both
        // targets: the steps go into preset.lanes, their length and switches into v.
        const int lane = laneOfKey (key);
        if (lane >= 0)
            return parseLaneString (lane, value, preset.lanes, v);

        return false;
    }

    // The text unchanged when it is well-formed UTF-8; otherwise a copy in which every byte that is
    // not part of a complete, well-formed sequence is replaced by '?'.
    juce::String withValidUtf8 (const juce::String& text)
    {
        const auto* b = reinterpret_cast<const unsigned char*> (text.toRawUTF8());
        const auto size = std::strlen (text.toRawUTF8());   // the bytes as stored, valid or not
        std::string clean;
        clean.reserve (size);
        bool changed = false;
        for (size_t i = 0; i < size;)
        {
            const unsigned char c = b[i];
            // The lead byte tells how many continuation bytes must follow. 99 marks a byte that
            // can't start a sequence: a stray continuation byte, 0xc0 or 0xc1, which could only
            // begin overlong forms, or anything above 0xf4.
            size_t extra = c < 0x80 ? 0 : (c >= 0xc2 && c <= 0xdf) ? 1 : (c >= 0xe0 && c <= 0xef) ? 2
                         : (c >= 0xf0 && c <= 0xf4) ? 3 : 99;
            bool ok = extra != 99;
            for (size_t k = 1; ok && k <= extra; ++k)
                ok = i + k < size && (b[i + k] & 0xc0) == 0x80;
            // With three bytes, 0xe0 followed by less than 0xa0 is an overlong form, and 0xed
            // followed by 0xa0 or more is a surrogate: ED A0 80 would be U+D800.
            if (ok && extra == 2)
                ok = ! (c == 0xe0 && b[i + 1] < 0xa0) && ! (c == 0xed && b[i + 1] >= 0xa0);
            // With four bytes, 0xf0 followed by less than 0x90 is overlong, and 0xf4 followed by
            // 0x90 or more lies beyond U+10FFFF.
            if (ok && extra == 3)
                ok = ! (c == 0xf0 && b[i + 1] < 0x90) && ! (c == 0xf4 && b[i + 1] >= 0x90);
            if (! ok)
            {
                // Just one byte is replaced and the scan resumes at the next, so good text after a
                // broken lead byte survives: C3 41 becomes ?A, while a cut-off E2 82 at the end
                // becomes two question marks.
                clean.push_back ('?');
                changed = true;
                ++i;
                continue;
            }
            clean.append (reinterpret_cast<const char*> (b + i), extra + 1);
            i += extra + 1;
        }
        return changed ? juce::String::fromUTF8 (clean.data(), (int) clean.size()) : text;
    }

    // The value of one lane character, or false when it is not in the lane's alphabet.
    bool laneCharValue (int lane, juce::juce_wchar c, float& value)
    {
        auto indexIn = [c] (const char* alphabet) -> int
        {
            // The loop stops before the alphabet's terminator, so a zero character is never found.
            // Case matters, as in the NOTE lane, where S is a step and s is not.
            for (int i = 0; alphabet[i] != 0; ++i)
                if (c == (juce::juce_wchar) alphabet[i])
                    return i;
            return -1;
        };

        int i = -1;
        switch (lane)
        {
            // The position is the stored value, so the order of this alphabet is part of the data
            // format: m is 0, b is 1, t is 6 and = is 12. harpLanesFromNotes writes the same
            // numbers directly, 1 for the lowest pitch and 6 for the top one, so the two must
            // change together.
            case LaneName::note:     i = indexIn ("mb2345tRHFSn="); value = (float) i; break;
            // The middle character stands for no shift: M is -2, 0 is 0 and P is 2.
            case LaneName::octave:   i = indexIn ("M-0+P"); value = (float) (i - 2); break;
            case LaneName::velocity:
            case LaneName::gate:
            // Eighths of full scale, so 4 stores 0.5 and 8 stores 1.
            case LaneName::chance:   i = indexIn ("012345678"); value = (float) i / 8.0f; break;
            case LaneName::ratchet:  i = indexIn ("1234"); value = (float) (i + 1); break;
            case LaneName::ornament: i = indexIn (".gmtup"); value = (float) i; break;
            default: break;
        }
        // On a miss, value may already hold a number worked out from -1, so callers must test the
        // result before using it.
        return i >= 0;
    }

    std::vector<HarpPreset> buildHarpPresets()
    {
        std::vector<HarpPreset> presets;
        presets.reserve (kHarpFactoryCount + 1);
        // INIT takes index 0, which puts source line k at index k + 1. Factory list entries refer
        // to harp presets by this index, so inserting or moving a source line shifts the numbers
        // after it.
        presets.emplace_back ("INIT", "");

        for (const auto& source : harpPresetSources)
        {
            HarpPreset preset (source.name, source.category);
            // The call stands outside the assertion because jassert drops its expression in
            // release builds, and the spec would then not be applied. There the count goes unused,
            // which ignoreUnused keeps from raising a warning.
            const int failed = applyHarpSpec (preset, source.spec);
            jassert (failed == 0);   // every factory spec parses cleanly
            juce::ignoreUnused (failed);
            presets.push_back (std::move (preset));
        }
        return presets;
    }
}

//==============================================================================
bool parseLaneString (int lane, const juce::String& text, talv::morvatek::Material& lanes, float* values)
{
    if (lane < 0 || lane >= talv::morvatek::kLaneCount || values == nullptr)
        return false;

    // Length is counted in characters, matching the one character per step taken below. Empty and
    // overlong text is refused here, before a step is written, so the loop can't run past the
    // lane's array.
    const int length = text.length();
    if (length < 1 || length > talv::morvatek::kLaneSteps)
        return false;

    auto p = text.getCharPointer();
    for (int step = 0; step < length; ++step)
    {
        float value = 0.0f;
        if (! laneCharValue (lane, p.getAndAdvance(), value))
            return false;
        lanes.lane[lane][step] = value;
    }

    // Reached only when every character was valid, so a bad string neither switches its lane on
    // nor changes its length. Each lane keeps its own length: V=8464646 G=44404 stores 7 and 5.
    // Adding the lane number to a base works only while these values lie side by side in lane
    // order.
    values[HarpIndex::laneLengthBase + lane] = (float) length;
    values[HarpIndex::laneOnBase + lane] = 1.0f;
    // One valid lane is enough to turn on the switch shared by the lanes, next to the lane's own
    // switch above.
    values[HarpIndex::lanesOn] = 1.0f;
    return true;
}

// Tokens apply from left to right on top of what the preset already holds, so a later token
// overrides an earlier one with the same key. Nothing is reset first and failures do not undo
// earlier tokens. failedTokens is added to, not cleared, and may be null when only the count is
// wanted.
int applyHarpSpec (HarpPreset& preset, const juce::String& textIn, juce::StringArray* failedTokens)
{
    int failed = 0;

    // JUCE's string functions step through UTF-8 by its lead bytes and can run past the end of a
    // damaged sequence: such bytes become '?' first, so their tokens fail like any other bad text.
    const auto spec = withValidUtf8 (textIn);

    // One pass over the text: tokens end at a space or the end; empty tokens are skipped.
    // getAndAdvance never steps past the terminator, also on a truncated UTF-8 sequence.
    auto start = spec.getCharPointer();
    for (auto p = start;;)
    {
        const auto here = p;
        const auto c = p.getAndAdvance();
        const bool end = c == 0;
        if (end || c == ' ')
        {
            if (here != start)
            {
                const juce::String token (start, here);
                if (! applyToken (preset, token))
                {
                    ++failed;
                    if (failedTokens != nullptr)
                        failedTokens->add (token);
                }
            }
            // Tested after the token has been handled, because the last token ends at the
            // terminator instead of a space and would otherwise be lost.
            if (end)
                return failed;
            start = p;
        }
    }
}

const std::vector<HarpPreset>& harpPresets()
{
    // Built once, on the first call, and constant from then on, so callers may hold on to
    // references and indices into it.
    static const std::vector<HarpPreset> presets = buildHarpPresets();
    return presets;
}
