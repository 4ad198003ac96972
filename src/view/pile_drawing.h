// How each pile is drawn, worked out without drawing: the card cells with their places and
// modes, the picture's size and place, the seat label's place and the tooltip. The Qt pictures
// only carry it out, so every pixel rule of the table can be tested as plain numbers.
#pragma once

#include "text/catalogue.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "game/game_state.h"

namespace kurpalotti {

// What the card drawer is asked to draw in a cell.
enum class CellMode : std::int16_t {
    Face = 0,
    Back = 1,
    HighlightedFace = 2,
    LatestFace = 3,  // a card of the latest play, framed so that it stands out on the trick
    LatestBack = 4,  // the same on a trick that hides its cards
    EmptyPlace = 6,       // an empty Deck or Trash
    EmptyTablePlace = 7,  // an empty TablePile
};

struct Cell {
    int x = 0;
    int y = 0;
    int card = 0;  // a card 0..51 for faces, the back design for backs, 0 for markers
    CellMode mode = CellMode::Face;
    int stands = -1;  // the card 0..51 the cell stands for, face up or not; -1 for a marker
};

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// The table's client area and the places of its controls before any pile is drawn.
inline constexpr int kClientWidth = 569;
inline constexpr int kClientHeight = 485;
inline constexpr std::array<Rect, kPileCount> kPicturePlaces = {{
    {89, 345, 391, 112},  // seat 0, the human, at the bottom
    {8, 40, 71, 384},     // seat 1, at the left
    {89, 8, 391, 96},     // seat 2, at the top
    {488, 40, 71, 384},   // seat 3, at the right
    {194, 181, 77, 103},  // Deck
    {288, 181, 98, 96},   // TablePile
    {400, 181, 77, 103},  // Trash
}};
struct LabelPlace {
    int left, top;
};
inline constexpr std::array<LabelPlace, kSeats> kLabelPlaces = {
    {{12, 440}, {8, 24}, {488, 8}, {505, 424}}};

struct PileDrawing {
    std::array<Cell, kPileSlots> cells;  // in drawing order, later cells over earlier ones
    int cellCount = 0;
    Rect picture;
    LabelPlace label{};  // for seats 0..3: where the seat's label goes
    std::string tooltip;
};

// The offset between neighbouring cards of pile `index` holding n cards.
int PileStep(int index, int n, std::int32_t cardWidth, std::int32_t cardHeight);

// The drawing of pile `index`, from its place before this drawing and, for seat 0, the width of
// its label (the label stands left of the hand).
PileDrawing DrawingOf(const GameState& state, int index, const Rect& picture, int labelWidth);
// The same drawing had pile `index` held `pile` (how it will look once cards on their way land).
PileDrawing DrawingOf(const GameState& state, int index, const Rect& picture, int labelWidth,
                      const Pile& pile);

// The whole TablePile spread out for a look at every card, bottom card first: rows of cards a
// quarter card apart, as many as the table's width holds, each row a third of a card below the
// one before; faces, or backs where the game hides the trick. Its picture is centred on the
// TablePile's (`tablePile`) and kept on the table. Nothing to draw for an empty trick.
PileDrawing WholeTrickDrawing(const GameState& state, const Rect& tablePile);

// The cards the human drags from pile `from`: the hand's selected cards in a fan (a quarter card
// apart, as the hand lays them), or the Deck's top card as its back. The picture stands at the
// table's origin; the view moves it with the pointer. Nothing to draw when nothing is selected
// or the Deck is empty.
PileDrawing DraggedDrawing(const GameState& state, int from);

// Frames the cells of a drawing of the trick (its picture or the whole trick) that show the
// latest play's cards (`latest`, bottom first), while they still lie on top of `trick`: the
// cards a later move covered or took away are no longer the latest play.
void MarkLatestPlay(PileDrawing& drawing, const Pile& trick, std::span<const Card> latest);

// The hand slot under x in seat 0's fan of n cards, or -1 when none is: each card but the last
// shows the strip the next one leaves free, the last shows its face.
int HandSlotAt(int x, int n, std::int32_t cardWidth);

// "Pakka: 32 korttia", "Tikki: 1 kortti".
std::string PileTooltip(const std::string& title, int n, std::int16_t language = kLanguageFinnish);

}  // namespace kurpalotti
