// Redraws of the largest piles through the real pile pictures (offscreen): the full Deck of 52
// backs, a 52-card hand of the human (faces) and of seat 1 (backs), and a 52-card TablePile
// (its last four cards show). "DrawPile" is TableWidget::DrawPile alone: the drawing worked out
// and painted into the picture's image; "+paint" adds the window's repaint of the picture that
// follows it. BM_ColdDraw is the first draw of a session: a fresh card drawer, so the SVG deck
// is parsed and every cell rendered before it is drawn.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "game/game_state.h"
#include "view/card_drawer.h"
#include "view/table_widget.h"
#include "qt_bench_main.h"

namespace kurpalotti {
namespace {

// A table holding 52 cards in pile `index` and nothing elsewhere.
struct Table {
    GameState state;
    CardDrawer cards;
    std::unique_ptr<TableWidget> widget;

    explicit Table(int index) {
        std::int32_t w = 0, h = 0;
        if (!cards.Prepare(w, h)) {  // no deck: nothing worth measuring
            std::fprintf(stderr, "redraw_bench: the card deck cannot be read\n");
            std::exit(1);
        }
        state.pileTitles = {"Pelaaja 1", "Pelaaja 2", "Pelaaja 3", "Pelaaja 4",
                            "Pakka",     "Tikki",     "Kaatopakka"};
        ClearAllPiles(state.piles);
        for (int i = 0; i < 52; ++i)
            PutOnTop(state.piles[index], static_cast<Card>(i));
        widget = std::make_unique<TableWidget>(state, cards);
    }
};

const char* const kPileNames[] = {"Hand0", "Hand1", "", "", "Deck", "TablePile"};

// range(0): the pile; range(1): 1 to let the window repaint the picture after each draw.
void BM_Redraw(benchmark::State& st) {
    const int index = static_cast<int>(st.range(0));
    const bool paint = st.range(1) != 0;
    Table table(index);
    if (paint) table.widget->show();
    table.widget->DrawPile(index);  // render the cells once: the cache is warm from here on
    QCoreApplication::processEvents();
    for (auto _ : st) {
        table.widget->DrawPile(index);
        if (paint) QCoreApplication::processEvents();
    }
    st.SetLabel(std::string(kPileNames[index]) + (paint ? " DrawPile+paint" : " DrawPile"));
}
BENCHMARK(BM_Redraw)
    ->ArgsProduct({{kDeck, 0, 1, kTablePile}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The first draw of pile `index` in a session, with nothing parsed or rendered before it.
void BM_ColdDraw(benchmark::State& st) {
    const int index = static_cast<int>(st.range(0));
    for (auto _ : st) {
        st.PauseTiming();
        auto table = std::make_unique<Table>(index);
        st.ResumeTiming();
        table->widget->DrawPile(index);
        st.PauseTiming();
        table.reset();
        st.ResumeTiming();
    }
    st.SetLabel(std::string(kPileNames[index]) + " first draw");
}
BENCHMARK(BM_ColdDraw)
    ->Arg(kDeck)
    ->Arg(0)
    ->Arg(1)
    ->Arg(kTablePile)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// Twelve cards in the human's hand, six in each other hand, four on the trick, the rest in the
// Deck and eight in the Trash: a deal in progress.
void DealInProgress(PileTable& piles) {
    ClearAllPiles(piles);
    const int counts[kPileCount] = {12, 6, 6, 6, 10, 4, 8};
    int next = 0;
    for (int pile = 0; pile < kPileCount; ++pile)
        for (int i = 0; i < counts[pile]; ++i)
            PutOnTop(piles[pile], static_cast<Card>(next++));
}

// The whole table of a deal in progress redrawn, every pile and label, in a window of
// range(0) x range(1) pixels (569 x 485 is the table's own size, scale 1; 1920 x 1080 a maximised
// window on a full HD screen, scale 2.23), and shown. range(2) = 1 resizes the window by a pixel
// before each redraw, as the game's redraws during a drag of the window's edge: the piles are
// drawn at the scale the drag began at and shown stretched.
void BM_WholeTable(benchmark::State& st) {
    const int width = static_cast<int>(st.range(0)), height = static_cast<int>(st.range(1));
    const bool resized = st.range(2) != 0;
    Table table(kDeck);
    DealInProgress(table.state.piles);
    table.widget->resize(width, height);
    table.widget->show();
    for (int pile = 0; pile < kPileCount; ++pile)
        table.widget->DrawPile(pile);
    QCoreApplication::processEvents();
    int grow = 0;
    for (auto _ : st) {
        if (resized) {
            grow = 1 - grow;
            table.widget->resize(width - grow, height - grow);
        }
        for (int pile = 0; pile < kPileCount; ++pile)
            table.widget->DrawPile(pile);
        table.widget->UpdatePlayerLabels();
        QCoreApplication::processEvents();
    }
    st.SetLabel(std::to_string(width) + "x" + std::to_string(height) +
                (resized ? " redraw during a drag" : " redraw") + ", scale " +
                std::to_string(table.widget->scale()).substr(0, 4));
}
BENCHMARK(BM_WholeTable)
    ->Args({569, 485, 0})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMillisecond);

// A drag of the window's corner at full HD. "frame": one new size, a new scale each time, laid out
// and painted, the pictures stretching the images they have. "sharp": the table drawn afresh at
// the size the drag stopped at, every card rendered from the deck at the new scale, and painted
// (the drag's frame before it is not timed).
void BM_ResizeFrame(benchmark::State& st) {
    const bool sharp = st.range(0) != 0;
    Table table(kDeck);
    DealInProgress(table.state.piles);
    table.widget->resize(1920, 1080);
    table.widget->show();
    table.widget->DrawSharp();
    QCoreApplication::processEvents();
    // Twenty sizes a few pixels apart and back, as a hand drags an edge.
    int step = 0;
    for (auto _ : st) {
        step = (step + 1) % 40;
        const int k = step < 20 ? step : 40 - step;
        if (sharp) st.PauseTiming();
        table.widget->resize(1920 - 4 * k, 1080 - 3 * k);
        QCoreApplication::processEvents();
        if (!sharp) continue;
        st.ResumeTiming();
        table.widget->DrawSharp();
        QCoreApplication::processEvents();
    }
    st.SetLabel(sharp ? "full HD, drawn sharp after a drag" : "full HD, a frame of a drag");
}
BENCHMARK(BM_ResizeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kurpalotti

int main(int argc, char** argv) {
    return kurpalotti::RunDrawingBenchmarks(argc, argv);
}
