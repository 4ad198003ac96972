// One frame of cards gliding across the table (offscreen): TableWidget::GlideFrame, which moves
// the cards a step along their way and repaints the layer above the pictures at once, where the
// card was and where it is now. The table is a deal in progress shown in a widget of range(0) x
// range(1) pixels (569 x 485, scale 1; 1920 x 1080, a maximised window on a full HD screen);
// range(2) is the journey: 0 one card from the Deck to seat 1 (a back all the way), 1 one card
// from the Deck to the human's hand (turned over half way), 2 four cards from the human's hand
// to the trick. Each iteration is one frame, the next moment of a glide of 15 frames, started
// afresh when it lands; CPU time per frame is the figure to read.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/game_state.h"
#include "view/card_drawer.h"
#include "view/table_widget.h"
#include "qt_bench_main.h"

namespace kurpalotti {
namespace {

struct Journey {
    const char* name;
    int from;
    int to;
    int n;
    bool sorted;
};
constexpr Journey kJourneys[] = {
    {"Deck to seat 1", kDeck, 1, 1, true},
    {"Deck to the human, turned over", kDeck, 0, 1, true},
    {"four cards, the human's hand to the trick", 0, kTablePile, 4, false}};

void BM_GlideFrame(benchmark::State& st) {
    const int width = static_cast<int>(st.range(0)), height = static_cast<int>(st.range(1));
    const Journey& journey = kJourneys[st.range(2)];
    GameState state;
    CardDrawer cards;
    std::int32_t w = 0, h = 0;
    if (!cards.Prepare(w, h)) {
        std::fprintf(stderr, "glide_bench: the card deck cannot be read\n");
        std::exit(1);
    }
    state.pileTitles = {"Pelaaja 1", "Pelaaja 2", "Pelaaja 3", "Pelaaja 4",
                        "Pakka",     "Tikki",     "Kaatopakka"};
    TableWidget table(state, cards);
    // Eight cards in the human's hand, five in each other hand, three on the trick, the rest in
    // the Deck.
    const int counts[kPileCount] = {8, 5, 5, 5, 26, 3, 0};
    int next = 0;
    for (int pile = 0; pile < kPileCount; ++pile)
        for (int i = 0; i < counts[pile]; ++i)
            PutOnTop(state.piles[pile], static_cast<Card>(next++));
    table.resize(width, height);
    table.show();
    for (int pile = 0; pile < kPileCount; ++pile)
        table.DrawPile(pile);
    QCoreApplication::processEvents();

    // The cards leave as the game moves them: the source drawn with them, then without them.
    if (journey.from == 0)
        for (int i = 0; i < journey.n; ++i)
            state.piles[0].marks[i] = kSelected;
    table.DrawPile(journey.from);
    if (journey.from == 0)
        MoveSelection(state.piles[0], state.piles[journey.to], 2);
    else
        MoveTop(state.piles[journey.from], state.piles[journey.to], journey.n);
    table.DrawPile(journey.from);
    table.CardsLeave(journey.from, journey.to, journey.n, journey.sorted);
    constexpr int kFrames = 15;
    int frame = 0;
    table.GlideFrame(0);  // the layer shown, every cell rendered: from here on frames only
    QCoreApplication::processEvents();
    for (auto _ : st) {
        frame = frame % kFrames + 1;
        table.GlideFrame(frame / double(kFrames));
    }
    st.SetLabel(std::to_string(width) + "x" + std::to_string(height) + ", " + journey.name +
                ", scale " + std::to_string(table.scale()).substr(0, 4));
}
BENCHMARK(BM_GlideFrame)
    ->ArgsProduct({{569}, {485}, {0, 1, 2}})
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kurpalotti

int main(int argc, char** argv) {
    return kurpalotti::RunDrawingBenchmarks(argc, argv);
}
