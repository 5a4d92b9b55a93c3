#pragma once

#include "content/SafeXml.h"

// What the stored state and a user preset file are read with (content/SafeXml): the root
// "TALV_OSKA" with its three attributes, its PARAM entries (a child of any other tag that carries
// an "id" is read as one too, as the parameter state and the preset reader take them), MATERIAL,
// HARP, MIDI_MAP and MIDI_SETTINGS; of a root of any other type only MIDI_MAP and MIDI_SETTINGS.
// At most maxStateBytes, 8192 elements and 16384 attributes: the fullest state the program writes
// has 2205 elements and under 6500 attributes.
const XmlSchema& stateSchema();

// What a sibling product's preset is read with: the root "TALV_MORVATEK", its first "MATERIAL"
// child's lanes and clip, and every other child that carries an "id" as an entry. At most
// maxMorvatekPresetBytes, 16384 elements and 65536 attributes (its 69 entries and lanes need
// under a hundred of each).
const XmlSchema& morvatekPresetSchema();
