# Sourced by the strength scripts: the simulator's options for each game type.
# Each game type with the rules its entry presets (royals from seven).
rules() {
  case $1 in
    0) echo "--game-type 0 --royals-can-open 1 --only10s 0 --deuces-wild 1 --royals-after 7" ;;
    1) echo "--game-type 1 --royals-can-open 0 --only10s 0 --deuces-wild 0 --royals-after 7" ;;
    2) echo "--game-type 2 --royals-can-open 1 --only10s 1 --deuces-wild 1 --royals-after 7" ;;
  esac
}
