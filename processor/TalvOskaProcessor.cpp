#include "processor/TalvOskaProcessor.h"
#include "processor/MidiMap.h"
#include "content/SafeXml.h"
#include "content/FactoryList.h"
#include "editor/TalvOskaEditor.h"

#include <cmath>

namespace
{
    // A whole-number parameter that tells the host it moves in steps (JUCE's own integer
    // parameter reports itself continuous), so a host offers and stores only the values the
    // parameter can hold: a host that set 0.37 where the parameter holds 0.33 kept 0.37 in its
    // own view and session.
    struct SteppedInt : juce::AudioParameterInt
    {
        using juce::AudioParameterInt::AudioParameterInt;
        bool isDiscrete() const override { return true; }
    };

    juce::NormalisableRange<float> floatRange (const ParamSpec& s)
    {
        juce::NormalisableRange<float> range (s.min, s.max, 0.0001f, 1.0f, false);
        if (s.centre > s.min && s.centre < s.max)
            range.skew = std::log (0.5f) / std::log ((s.centre - s.min) / (s.max - s.min));
        return range;
    }

    std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParamSpec& s, const juce::String& id,
                                                               const juce::String& name, bool harpTexts)
    {
        const juce::ParameterID pid { id, 1 };

        switch (s.kind)
        {
            case ParamKind::integer:
                return std::make_unique<SteppedInt> (
                    pid, name, (int) s.min, (int) s.max, (int) s.defaultValue,
                    juce::AudioParameterIntAttributes().withLabel (s.unit));

            case ParamKind::boolean:
                return std::make_unique<juce::AudioParameterBool> (pid, name, s.defaultValue >= 0.5f);

            case ParamKind::choice:
                return std::make_unique<juce::AudioParameterChoice> (pid, name, s.choices, (int) s.defaultValue);

            default:
            {
                const ParamSpec* spec = &s;   // the tables are static and outlive every parameter
                auto text = harpTexts ? std::function<juce::String (float, int)> ([spec] (float v, int) { return harpValueText (*spec, v); })
                                      : std::function<juce::String (float, int)> ([spec] (float v, int) { return towerValueText (*spec, v); });
                auto read = [spec] (const juce::String& t) { return valueFromText (*spec, t); };
                return std::make_unique<juce::AudioParameterFloat> (
                    pid, name, floatRange (s), s.defaultValue,
                    juce::AudioParameterFloatAttributes().withLabel (s.unit)
                                                         .withStringFromValueFunction (std::move (text))
                                                         .withValueFromStringFunction (std::move (read)));
            }
        }
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout TalvOskaProcessor::createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto& s : towerSpecs())
        layout.add (makeParameter (s, s.id, s.name, false));
    for (const auto& s : harpSpecs())
        layout.add (makeParameter (s, kHarpIdPrefix + s.id, "HARP " + s.name, true));
    return layout;
}

TalvOskaProcessor::TalvOskaProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, &undoManager, "TALV_OSKA", createLayout())
{
    const auto& ts = towerSpecs();
    for (int i = 0; i < kTowerParamCount; ++i)
    {
        towerParams[i] = parameters.getParameter (ts[(size_t) i].id);
        towerRaw[i] = parameters.getRawParameterValue (ts[(size_t) i].id);
    }
    const auto& hs = harpSpecs();
    for (int i = 0; i < kHarpParamCount; ++i)
    {
        harpParams[i] = parameters.getParameter (kHarpIdPrefix + hs[(size_t) i].id);
        harpRaw[i] = parameters.getRawParameterValue (kHarpIdPrefix + hs[(size_t) i].id);
    }

    towerDefaults (towerValues);
    harpDefaults (harpValues);

    publishMaterial();
    publishLanes();

    std::vector<juce::RangedAudioParameter*> list (towerParams, towerParams + kTowerParamCount);
    list.insert (list.end(), harpParams, harpParams + kHarpParamCount);
    auto map = std::make_unique<MidiMap> (std::move (list), "TALV OSKA");
    if (auto xml = readXmlFileSafely (map->midiMapFile(), MidiMap::fileSchema()))
        map->readMidiMap (juce::ValueTree::fromXml (*xml), false);
    midiMap = std::move (map);

    parameterSteps = std::make_unique<ParameterSteps> (*this);

    startTimer (100);
}

TalvOskaProcessor::~TalvOskaProcessor()
{
    stopTimer();
}

juce::AudioProcessorEditor* TalvOskaProcessor::createEditor()
{
    return new TalvOskaEditor (*this);
}

bool TalvOskaProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (! layouts.inputBuses.isEmpty() && ! layouts.getMainInputChannelSet().isDisabled())
        return false;
    if (layouts.outputBuses.isEmpty())
        return false;
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::stereo() || out == juce::AudioChannelSet::mono();
}

//==============================================================================
int TalvOskaProcessor::getNumPrograms()
{
    return (int) factoryList().size();
}

int TalvOskaProcessor::getCurrentProgram()
{
    return held.factory;
}

void TalvOskaProcessor::setCurrentProgram (int index)
{
    if (index == held.factory && held.presetName == getProgramName (index))
        return;

    // Chosen off the message thread, the program's values reach the host through a VST3
    // wrapper's own store of changed values, which it reports after the next block; a value
    // the host sets before that block would be set back. The values it moves are marked here,
    // and the next block reports again those the host has moved since.
    const bool offMessageThread = ! juce::MessageManager::existsAndIsCurrentThread();
    float before[kParamCount];
    if (offMessageThread)
        for (int i = 0; i < kParamCount; ++i)
            before[i] = heldValue (i);

    loadFactoryPreset (index);

    if (offMessageThread)
        markProgramMoves (before);
}

juce::RangedAudioParameter* TalvOskaProcessor::parameterAt (int index) const noexcept
{
    return index < kTowerParamCount ? towerParams[index] : harpParams[index - kTowerParamCount];
}

// The value a parameter holds, read without converting it to its raw form (which snaps it
// through the range again): a whole number or choice holds its step, a switch its raw value,
// any other parameter its plain value. A host's move of the raw value shows in the reading.
float TalvOskaProcessor::heldValue (int index) const noexcept
{
    const auto& spec = index < kTowerParamCount ? towerSpecs()[(size_t) index]
                                                : harpSpecs()[(size_t) (index - kTowerParamCount)];
    auto* param = parameterAt (index);
    switch (spec.kind)
    {
        case ParamKind::integer: return (float) static_cast<juce::AudioParameterInt*> (param)->get();
        case ParamKind::choice:  return (float) static_cast<juce::AudioParameterChoice*> (param)->getIndex();
        case ParamKind::boolean: return param->getValue();
        default:                 return static_cast<juce::AudioParameterFloat*> (param)->get();
    }
}

void TalvOskaProcessor::markProgramMoves (const float* before) noexcept
{
    // The values first, then the marks: a block that sees a mark finds the value beside it.
    for (int i = 0; i < kParamCount; ++i)
        programLeft[(size_t) i].store (heldValue (i), std::memory_order_relaxed);
    for (int i = 0; i < kParamCount; ++i)
        if (programLeft[(size_t) i].load (std::memory_order_relaxed) != before[i])
            programMoved[(size_t) (i / 32)].fetch_or (1u << (i % 32), std::memory_order_release);
}

const juce::String TalvOskaProcessor::getProgramName (int index)
{
    const auto& list = factoryList();
    return juce::isPositiveAndBelow (index, (int) list.size()) ? juce::String (list[(size_t) index].name) : juce::String();
}

//==============================================================================
void TalvOskaProcessor::setInputChannel (int channel)
{
    inChannel.store (juce::jlimit (0, 16, channel));
}

void TalvOskaProcessor::setProgramChange (bool on)
{
    programChange.store (on);
}

void TalvOskaProcessor::requestCall (int call)
{
    if (call == 1 || call == 2)
        tower.callRequest.store (call);
}

//==============================================================================
void TalvOskaProcessor::publishMaterial()
{
    // The snapshot is large: compile it on the heap, never on the (message-thread) stack.
    auto compiled = std::make_unique<MaterialSnapshot>();
    compileMaterial (*compiled, held.material);
    const juce::SpinLock::ScopedLockType lock (tower.materialLock);
    tower.pendingMaterial = *compiled;
    tower.materialPending.store (true);
}

void TalvOskaProcessor::publishLanes()
{
    const juce::SpinLock::ScopedLockType lock (harp.lanesLock);
    harp.pendingLanes = held.lanes;
    harp.lanesPending.store (true);
}

void TalvOskaProcessor::currentTowerValues (float* values) const
{
    for (int i = 0; i < kTowerParamCount; ++i)
        values[i] = towerParams[i]->convertFrom0to1 (towerParams[i]->getValue());
}

void TalvOskaProcessor::currentHarpValues (float* values) const
{
    for (int i = 0; i < kHarpParamCount; ++i)
        values[i] = harpParams[i]->convertFrom0to1 (harpParams[i]->getValue());
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TalvOskaProcessor();
}
