#!/usr/bin/env bash
# The layers of src/ in the direction they may be used: every #include "folder/..." in a folder
# must name the folder itself or a layer below it. A layer reaching up is a cycle in the making;
# this check names the file and the line.
#   check_layers.sh SRC_DIR
set -euo pipefail
src=${1:?usage: check_layers.sh SRC_DIR}

# The layers each folder may include, itself first.
declare -A allowed=(
  [files]="files"
  [piles]="piles"
  [text]="text piles"
  [settings]="settings files text piles"
  [game]="game piles text settings files"
  [ai]="ai game piles text settings files"
  [view]="view game piles text settings files"
  [saved]="saved game piles text settings files"
  [shell]="shell view saved game piles text settings files ai net"
  [net]="net ai game piles text settings files"
)

failures=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  if [ -z "${allowed[$folder]+x}" ]; then
    echo "FAIL: src/$folder is no known layer: add it to $(basename "$0") with what it may use"
    failures=$((failures + 1))
    continue
  fi
  while IFS=: read -r file line included; do
    layer=${included%%/*}
    case " ${allowed[$folder]} " in
      *" $layer "*) ;;
      *)
        echo "FAIL: ${file#"$src"/}:$line includes $included: $folder may use only ${allowed[$folder]}"
        failures=$((failures + 1))
        ;;
    esac
  done < <(grep -Hn '^#include "[a-z_]*/' "$dir"*.h "$dir"*.cpp 2>/dev/null |
           sed -E 's/^([^:]*):([0-9]*):#include "([^"]*)".*/\1:\2:\3/')
done
[ "$failures" -eq 0 ] && echo "layers: every include goes down"
exit "$failures"
