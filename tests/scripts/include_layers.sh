#!/usr/bin/env bash
# Includes point one way: editor/, views/, panels/ -> processor/ -> content/ and engine/ -> the
# model headers (processor/ChoiceLists.h, Held.h, ParameterTables.h, TakeEvent.h). Lists every
# #include of a project folder that goes against that, and fails when there is one. The one
# arrow up is the processor's createEditor, in processor/TalvOskaProcessor.cpp.
set -euo pipefail
cd "${1:?usage: include_layers.sh <source folder>}"

model='processor/(ChoiceLists|Held|ParameterTables|TakeEvent)\.h'
found=0

# check <files> <allowed pattern>: every project include in the files must match the pattern.
check() {
    local files=$1 allowed=$2 file line
    for file in $files; do
        while IFS= read -r line; do
            echo "$file: $line"
            found=1
        done < <(grep -E '^\s*#\s*include\s+"(processor|engine|content|editor|views|panels)/' "$file" \
                 | grep -vE "\"($allowed)\"" || true)
    done
}

model_files=$(ls processor/ChoiceLists.h processor/Held.h processor/ParameterTables.h processor/TakeEvent.h)
check "$model_files" "$model"
check "$(find engine -name '*.h' -o -name '*.cpp' | sort)" "engine/[^\"]+|$model"
check "$(find content -name '*.h' -o -name '*.cpp' | sort)" "content/[^\"]+|$model"
check "$(find processor -name '*.h' -o -name '*.cpp' | grep -v 'processor/TalvOskaProcessor.cpp' | sort)" \
      "(processor|engine|content)/[^\"]+"
check processor/TalvOskaProcessor.cpp "(processor|engine|content)/[^\"]+|editor/TalvOskaEditor\.h"

[ "$found" -eq 0 ] && echo "includes point one way"
exit "$found"
