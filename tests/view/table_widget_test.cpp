// The table on screen, offscreen: the pictures' places, tooltips and images after DrawPile,
// the seat labels, and which pictures take the human's input.
#include "view/table_widget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

#include "view/card_drawer.h"
#include "view/pile_picture.h"

// Printed in failure messages as (x, y).
void PrintTo(const QPoint& p, std::ostream* os) {
    *os << "(" << p.x() << ", " << p.y() << ")";
}

namespace kurpalotti {
namespace {

const QColor kTableGreen(0, 128, 0);

struct ExpectedCell {
    int x, y, card, mode;
};

class TableTest : public ::testing::Test {
protected:
    TableTest() {
        std::int32_t w = 0, h = 0;
        initialised = cards.Prepare(w, h);
        state.pileTitles = {"Pelaaja 1", "Ville", "Äijä-Pekka", "Pelaaja 4",
                            "Pakka",     "Tikki", "Kaatopakka"};
        table = std::make_unique<TableWidget>(state, cards);
    }
    void SetUp() override { ASSERT_TRUE(initialised); }

    void Lay(int index, std::initializer_list<Card> list,
             std::initializer_list<CardMark> marks = {}) {
        Pile& pile = state.piles[index];
        pile = PileHolding(list);
        int i = 0;
        for (CardMark m : marks)
            pile.marks[i++] = m;
    }
    void LayCount(int index, int n) {
        Pile& pile = state.piles[index];
        pile = Pile{};
        for (int i = 0; i < n; ++i)
            PutOnTop(pile, static_cast<Card>(i));
    }

    // What the picture shows, as the window would repaint it.
    QImage Shown(int index) {
        return table->picture(index)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A picture of the given size, cleared to the table's green, with the cells drawn in order.
    QImage Reference(QSize size, const std::vector<ExpectedCell>& cells) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(kTableGreen);
        QPainter painter(&image);
        for (const ExpectedCell& c : cells)
            cards.Draw(painter, c.x, c.y, c.card, static_cast<CellMode>(c.mode));
        painter.end();
        return image;
    }

    GameState state;
    CardDrawer cards{CardDrawer::InstalledDeckPath()};
    bool initialised = false;
    std::unique_ptr<TableWidget> table;
};

// A centred start: (total - size) / 2, a half pixel going either way.
bool Centred(int start, int size, int total) {
    return std::abs(2 * start - (total - size)) <= 1;
}

TEST_F(TableTest, StartsWithTheLaidOutPlaces) {
    const QRect places[] = {{89, 345, 391, 112}, {8, 40, 71, 384},    {89, 8, 391, 96},
                            {488, 40, 71, 384},  {194, 181, 77, 103}, {288, 181, 98, 96},
                            {400, 181, 77, 103}};
    for (int i = 0; i < kPileCount; ++i)
        EXPECT_EQ(table->picture(i)->geometry(), places[i]) << "picture " << i;
    for (int i : {0, kDeck, kTablePile})
        EXPECT_FALSE(table->picture(i)->isEnabled()) << i;
    for (int i : {1, 2, 3})
        EXPECT_TRUE(table->picture(i)->isEnabled()) << i;
    EXPECT_TRUE(table->picture(kTrash)->isHidden());
    EXPECT_TRUE(table->actionButton()->isHidden());
    EXPECT_TRUE(table->actionButton()->isDefault());
    EXPECT_EQ(table->actionButton()->geometry(), QRect(220, 304, 129, 33));
    EXPECT_EQ(table->label(1)->pos(), QPoint(8, 24));
    EXPECT_EQ(table->label(2)->pos(), QPoint(488, 8));
}

TEST_F(TableTest, DrawPileSizesAndPlacesTheHandsAndTheirLabels) {
    struct Case {
        int seat, n;
        int size;  // width for seats 0 and 2, height for seats 1 and 3
    };
    for (Case c : {Case{0, 5, 143},
                   {0, 18, 377},
                   {0, 19, 233},
                   {2, 5, 143},
                   {2, 19, 233},
                   {1, 18, 368},
                   {1, 19, 240},
                   {3, 18, 368},
                   {3, 19, 240},
                   {0, 0, 53}}) {
        LayCount(c.seat, c.n);
        table->DrawPile(c.seat);
        const QRect p = table->picture(c.seat)->geometry();
        const QLabel* label = table->label(c.seat);
        SCOPED_TRACE("seat " + std::to_string(c.seat) + ", " + std::to_string(c.n) + " cards");
        switch (c.seat) {
            case 0:
                EXPECT_EQ(p.width(), c.size);
                EXPECT_TRUE(Centred(p.x(), p.width(), 569)) << p.x();
                EXPECT_EQ(p.y(), 345);
                EXPECT_EQ(p.height(), 112);
                EXPECT_EQ(label->x() + label->width(), p.x() - 5);
                EXPECT_EQ(label->y(), 440);
                break;
            case 2:
                EXPECT_EQ(p.width(), c.size);
                EXPECT_TRUE(Centred(p.x(), p.width(), 569)) << p.x();
                EXPECT_EQ(p.y(), 8);
                EXPECT_EQ(p.height(), 96);
                EXPECT_EQ(label->x(), p.x() + p.width() + 5);
                EXPECT_EQ(label->y(), 8);
                break;
            case 1:
            case 3:
                EXPECT_EQ(p.height(), c.size);
                EXPECT_TRUE(Centred(p.y(), p.height(), 485)) << p.y();
                EXPECT_EQ(p.x(), c.seat == 1 ? 8 : 488);
                EXPECT_EQ(p.width(), 71);
                if (c.seat == 1) {
                    EXPECT_EQ(label->pos(), QPoint(8, p.y() - 20));
                } else {
                    // Seat 3's label is right-aligned: it ends where seat 1's begins, 8 pixels
                    // in from the table's edge, so a long name never leaves the table.
                    EXPECT_EQ(label->x() + label->width(), 569 - 8);
                    EXPECT_EQ(label->y(), p.y() + p.height() + 5);
                }
                break;
        }
    }
    // The worked case: five cards of seat 0 start at 213, its label ends 5 pixels before.
    LayCount(0, 5);
    table->DrawPile(0);
    EXPECT_EQ(table->picture(0)->geometry(), QRect(213, 345, 143, 112));
    EXPECT_EQ(table->label(0)->geometry().right() + 1, 208);
}

// The tooltip names the pile and counts its cards; the accessible name reads the same and
// follows every change.
TEST_F(TableTest, TooltipAndAccessibleNameFollowThePile) {
    struct Step {
        int index, n;
        const char* text;
    };
    for (Step s : {Step{kDeck, 32, "Pakka: 32 korttia"},
                   {kDeck, 0, "Pakka: 0 korttia"},
                   {kTablePile, 1, "Tikki: 1 kortti"},
                   {kTablePile, 7, "Tikki: 7 korttia"},
                   {kTrash, 4, "Kaatopakka: 4 korttia"},
                   {2, 5, "Äijä-Pekka: 5 korttia"},
                   {2, 1, "Äijä-Pekka: 1 kortti"},
                   {0, 0, "Pelaaja 1: 0 korttia"}}) {
        LayCount(s.index, s.n);
        table->DrawPile(s.index);
        const PilePicture* picture = table->picture(s.index);
        EXPECT_EQ(picture->toolTip(), QString::fromUtf8(s.text));
        EXPECT_EQ(picture->accessibleName(), QString::fromUtf8(s.text));
    }
    // The Deck, the TablePile and the Trash keep their places whatever they hold.
    EXPECT_EQ(table->picture(kDeck)->geometry(), QRect(194, 181, 77, 103));
    EXPECT_EQ(table->picture(kTablePile)->geometry(), QRect(288, 181, 98, 96));
    EXPECT_EQ(table->picture(kTrash)->geometry(), QRect(400, 181, 77, 103));
}

// What each picture shows is exactly its cells, drawn in order over the table's green.
TEST_F(TableTest, DrawPilePaintsTheCellsInOrder) {
    struct Case {
        const char* what;
        std::function<void()> lay;
        int index;
        std::vector<ExpectedCell> cells;
    };
    std::vector<ExpectedCell> deck;
    for (int i = 0; i < 10; ++i) {
        const int offset = i < 5 ? 0 : 1;
        deck.push_back({offset, offset, 54, 1});
    }
    const Case cases[] = {
        {"seat 0: raised, refused and plain cards",
         [&] {
             Lay(0, {5, 17, 29, 40}, {0, 1, 2, 0});
         },
         0,
         {{0, 16, 5, 0}, {18, 0, 17, 0}, {36, 16, 29, 2}, {54, 16, 40, 0}}},
        {"seat 2 under Debug, slot 0 uppermost",
         [&] {
             state.frame.debugMode = true;
             Lay(2, {10, 20, 30}, {0, 1, 0});
         },
         2,
         {{36, 0, 30, 0}, {18, 0, 20, 2}, {0, 0, 10, 0}}},
        {"seat 1, the last slot uppermost",
         [&] {
             Lay(1, {10, 20, 30}, {0, 1, 0});
         },
         1,
         {{0, 0, 54, 1}, {0, 16, 20, 0}, {0, 32, 54, 1}}},
        {"seat 3, slot 0 uppermost, back design 7",
         [&] {
             state.frame.CardBack = 7;
             Lay(3, {10, 20, 30}, {1, 0, 0});
         },
         3,
         {{0, 32, 7, 1}, {0, 16, 7, 1}, {0, 0, 10, 0}}},
        {"the Deck with ten cards", [&] { LayCount(kDeck, 10); }, kDeck, deck},
        {"an empty Trash", [&] { LayCount(kTrash, 0); }, kTrash, {{0, 0, 0, 6}}},
        {"an empty TablePile", [&] { LayCount(kTablePile, 0); }, kTablePile, {{0, 0, 0, 7}}},
        {"a TablePile of six",
         [&] {
             Lay(kTablePile, {1, 2, 3, 4, 5, 6});
         },
         kTablePile,
         {{0, 0, 3, 0}, {9, 0, 4, 0}, {18, 0, 5, 0}, {27, 0, 6, 0}}},
        {"an empty hand", [&] { LayCount(0, 0); }, 0, {}},
    };
    for (const Case& c : cases) {
        state.frame = FrameSettings{};
        c.lay();
        table->DrawPile(c.index);
        const QImage shown = Shown(c.index);
        EXPECT_TRUE(shown == Reference(shown.size(), c.cells)) << c.what;
        // Something was drawn, unless the hand is empty.
        EXPECT_EQ(shown == Reference(shown.size(), {}), c.cells.empty()) << c.what;
    }
}

TEST_F(TableTest, UpdatePlayerLabelsNamesShowsAndEmphasises) {
    Lay(0, {1, 2});
    Lay(2, {3});
    Lay(3, {4, 5, 6});
    state.currentSeat = 2;
    state.pileTitles[3] = "Pitkän nimen pelaaja";
    for (int i = 0; i < kPileCount; ++i)
        table->DrawPile(i);
    table->UpdatePlayerLabels();
    auto check = [&](int current, std::initializer_list<bool> shown) {
        auto visible = shown.begin();
        for (int seat = 0; seat < kSeats; ++seat, ++visible) {
            const QLabel* label = table->label(seat);
            SCOPED_TRACE("seat " + std::to_string(seat));
            EXPECT_EQ(label->text(), QString::fromStdString(state.pileTitles[seat]));
            EXPECT_EQ(label->isVisibleTo(table.get()), *visible);
            EXPECT_TRUE(label->font().bold());
            EXPECT_EQ(label->font().pointSize(), seat == current ? 10 : 8);
            EXPECT_EQ(label->palette().color(QPalette::WindowText),
                      seat == current ? QColor(Qt::white) : QColor(Qt::black));
            // The label fits its caption.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
        }
    };
    check(2, {true, false, true, true});

    // The turn passes to seat 0, seat 2 plays out its last card, seat 1 picks up the trick.
    state.currentSeat = 0;
    Lay(2, {});
    Lay(1, {7, 8});
    state.pileTitles[1] = "V";
    for (int i = 0; i < kPileCount; ++i)
        table->DrawPile(i);
    table->UpdatePlayerLabels();
    check(0, {true, true, false, true});

    // At the start of a deal every hand is empty and every label hidden.
    for (int seat = 0; seat < kSeats; ++seat)
        Lay(seat, {});
    table->UpdatePlayerLabels();
    for (int seat = 0; seat < kSeats; ++seat)
        EXPECT_FALSE(table->label(seat)->isVisibleTo(table.get())) << "seat " << seat;
}

// A seat that has run out of cards keeps its label, its place before its name, until the deal's
// places are cleared; a long name is cut, never the place.
TEST_F(TableTest, ASeatOutOfCardsShowsItsPlace) {
    Lay(0, {1, 2});
    Lay(1, {3});
    Lay(3, {4, 5, 6});
    state.pileTitles[3] = std::string(200, 'W');
    state.places = {0, 0, 1, 0};
    state.currentSeat = 0;
    for (int i = 0; i < kPileCount; ++i)
        table->DrawPile(i);
    table->UpdatePlayerLabels();
    const QLabel* out = table->label(2);
    EXPECT_TRUE(out->isVisibleTo(table.get()));
    EXPECT_EQ(out->text(), QStringLiteral("1. Äijä-Pekka"));
    EXPECT_EQ(out->accessibleName(), QStringLiteral("1. Äijä-Pekka"));
    EXPECT_EQ(out->toolTip(), QStringLiteral("1. Äijä-Pekka"));

    // Seat 3 goes out second with a name far too long for its room: the place stays whole.
    Lay(3, {});
    state.places = {0, 0, 1, 2};
    for (int i = 0; i < kPileCount; ++i)
        table->DrawPile(i);
    table->UpdatePlayerLabels();
    const QLabel* second = table->label(3);
    EXPECT_TRUE(second->isVisibleTo(table.get()));
    EXPECT_TRUE(second->text().startsWith(QStringLiteral("2. W"))) << second->text().toStdString();
    EXPECT_TRUE(second->text().endsWith(QStringLiteral("…"))) << second->text().toStdString();
    EXPECT_LE(second->geometry().right(), table->width());
    for (int seat : {0, 1})
        EXPECT_EQ(table->label(seat)->text(), QString::fromStdString(state.pileTitles[seat]));

    // The deal ends: the places are cleared, and the empty hands' labels go.
    state.places = {};
    table->UpdatePlayerLabels();
    EXPECT_FALSE(table->label(2)->isVisibleTo(table.get()));
    EXPECT_FALSE(table->label(3)->isVisibleTo(table.get()));
    EXPECT_EQ(table->label(2)->text(), QStringLiteral("Äijä-Pekka"));
}

// While the pointer rests on the TablePile, a trick of more than four cards is shown whole
// above the table, following the trick as it grows; it goes when the pointer leaves.
TEST_F(TableTest, ThePointerOnTheTrickShowsItWhole) {
    auto pointer = [&](QEvent::Type type) {
        QEvent event(type);
        QCoreApplication::sendEvent(table->picture(kTablePile), &event);
    };
    auto layTrick = [&](int n) {
        LayCount(kTablePile, n);
        table->DrawPile(kTablePile);
    };
    const PilePicture* whole = table->wholeTrick();
    layTrick(4);
    pointer(QEvent::Enter);
    EXPECT_FALSE(whole->isVisibleTo(table.get())) << "four cards show on the trick itself";
    layTrick(9);  // a play while the pointer rests there
    ASSERT_TRUE(whole->isVisibleTo(table.get()));
    const PileDrawing expected = WholeTrickDrawing(state, kPicturePlaces[kTablePile]);
    EXPECT_EQ(whole->geometry(), QRect(expected.picture.left, expected.picture.top,
                                       expected.picture.width, expected.picture.height));
    // Every card of the trick, as the drawing lays them out.
    QImage reference(whole->size(), QImage::Format_RGB32);
    reference.fill(kTableGreen);
    QPainter painter(&reference);
    for (int i = 0; i < expected.cellCount; ++i)
        cards.Draw(painter, expected.cells[i].x, expected.cells[i].y, expected.cells[i].card,
                   expected.cells[i].mode);
    painter.end();
    QImage shown(whole->size(), QImage::Format_RGB32);
    shown.fill(kTableGreen);
    QPainter onto(&shown);
    onto.drawPixmap(0, 0, whole->image());
    onto.end();
    EXPECT_EQ(shown, reference);
    EXPECT_TRUE(whole->testAttribute(Qt::WA_TransparentForMouseEvents));

    pointer(QEvent::Leave);
    EXPECT_FALSE(whole->isVisibleTo(table.get()));
    layTrick(12);  // nothing shows while the pointer is elsewhere
    EXPECT_FALSE(whole->isVisibleTo(table.get()));
    pointer(QEvent::Enter);
    EXPECT_TRUE(whole->isVisibleTo(table.get()));
    layTrick(0);  // picked up
    EXPECT_FALSE(whole->isVisibleTo(table.get()));
    pointer(QEvent::Leave);
}

// A button held down on the trick shows it whole too, while the picture takes input and while it
// does not (the computer seats' turns), for as long as the button is held.
TEST_F(TableTest, APressHeldOnTheTrickShowsItWhole) {
    LayCount(kTablePile, 9);
    table->DrawPile(kTablePile);
    const PilePicture* whole = table->wholeTrick();
    PilePicture* trick = table->picture(kTablePile);
    const auto button = [](QWidget* target, QEvent::Type type, QPoint at) {
        const bool down = type == QEvent::MouseButtonPress;
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        trick->setEnabled(enabled);
        QWidget* target = enabled ? static_cast<QWidget*>(trick) : table.get();
        const QPoint at = enabled ? QPoint(10, 10) : trick->geometry().topLeft() + QPoint(10, 10);
        button(target, QEvent::MouseButtonPress, at);
        EXPECT_TRUE(whole->isVisibleTo(table.get()));
        button(target, QEvent::MouseButtonRelease, at);
        EXPECT_FALSE(whole->isVisibleTo(table.get()));
    }
    // A press elsewhere on the table shows nothing.
    button(table.get(), QEvent::MouseButtonPress, QPoint(2, 2));
    EXPECT_FALSE(whole->isVisibleTo(table.get()));
    button(table.get(), QEvent::MouseButtonRelease, QPoint(2, 2));
}

// A label is placed only by DrawPile; naming and emphasising it leaves it where it stands.
// A label grows and shrinks with its font; the left-aligned ones (seats 1 and 2) keep their
// place, the right-aligned ones (seats 0 and 3) keep their right edge, so seat 0's never runs
// into the hand and seat 3's never off the table.
TEST_F(TableTest, UpdatePlayerLabelsKeepsTheLabelsAnchored) {
    for (int seat = 0; seat < kSeats; ++seat) {
        LayCount(seat, 5);
        table->DrawPile(seat);
    }
    for (int current : {0, 3, 1}) {
        std::array<QRect, kSeats> before;
        for (int seat = 0; seat < kSeats; ++seat)
            before[seat] = table->label(seat)->geometry();
        state.currentSeat = static_cast<std::int16_t>(current);
        table->UpdatePlayerLabels();
        for (int seat = 0; seat < kSeats; ++seat) {
            const QRect now = table->label(seat)->geometry();
            SCOPED_TRACE("seat " + std::to_string(seat) + ", current seat " +
                         std::to_string(current));
            EXPECT_EQ(now.top(), before[seat].top());
            if (seat == 0 || seat == 3)
                EXPECT_EQ(now.right(), before[seat].right());
            else
                EXPECT_EQ(now.left(), before[seat].left());
        }
    }
}

// Input goes to the hand of the seat to move, the Deck and the TablePile; the Trash's picture
// is never touched.
TEST_F(TableTest, SetPicturesEnabledGatesTheSeatToMove) {
    for (int seat = 0; seat < kSeats; ++seat) {
        for (bool trashEnabled : {false, true}) {
            for (int i = 0; i < kPileCount; ++i)
                table->picture(i)->setEnabled(i % 2 == 0);
            table->picture(kTrash)->setEnabled(trashEnabled);
            state.currentSeat = static_cast<std::int16_t>(seat);
            for (bool on : {true, false, true}) {
                table->SetPicturesEnabled(on);
                SCOPED_TRACE("seat " + std::to_string(seat) + (on ? ", on" : ", off"));
                for (int i = 0; i < kSeats; ++i)
                    EXPECT_EQ(table->picture(i)->isEnabled(), i == seat ? on : i % 2 == 0)
                        << "hand " << i;
                EXPECT_EQ(table->picture(kDeck)->isEnabled(), on);
                EXPECT_EQ(table->picture(kTablePile)->isEnabled(), on);
                EXPECT_EQ(table->picture(kTrash)->isEnabled(), trashEnabled);
                EXPECT_TRUE(table->picture(kTrash)->isHidden());
            }
        }
    }
}

}  // namespace
}  // namespace kurpalotti
