// The card drawer over the installed SVG deck: its start, and what each mode puts on screen,
// checked in pixels.
#include "view/card_drawer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>

namespace kurpalotti {
namespace {

// One cell drawn at (0, 0) into a transparent image of the cell's size.
QImage DrawCell(CardDrawer& cards, int card, int mode, qreal dpr = 1) {
    QImage image(qRound(71 * dpr), qRound(96 * dpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    cards.Draw(painter, 0, 0, card, static_cast<CellMode>(mode));
    painter.end();
    return image;
}

int OpaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

// The pixels' bytes, to tell images apart in a set.
QByteArray Bytes(const QImage& image) {
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

// Sum of the channel differences of two images of one size and format, counted until it
// reaches `limit`.
std::int64_t Difference(const QImage& a, const QImage& b, std::int64_t limit) {
    std::int64_t sum = 0;
    const uchar* p = a.constBits();
    const uchar* q = b.constBits();
    for (qsizetype i = 0; i < a.sizeInBytes() && sum < limit; ++i)
        sum += std::abs(int(p[i]) - int(q[i]));
    return sum;
}

class CardDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::int32_t w = 0, h = 0;
        ASSERT_TRUE(cards.Prepare(w, h))
            << "the deck " << CardDrawer::InstalledDeckPath().toStdString();
    }
    CardDrawer cards{CardDrawer::InstalledDeckPath()};
};

TEST(CardDrawerInit, ReportsTheCardSizeWithTheRealDeck) {
    CardDrawer cards(CardDrawer::InstalledDeckPath());
    std::int32_t w = 0, h = 0;
    ASSERT_TRUE(cards.Prepare(w, h));
    EXPECT_EQ(w, 71);
    EXPECT_EQ(h, 96);
    cards.Release();
}

TEST(CardDrawerInit, FailsWhenTheDeckCannotBeRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile empty(dir.filePath("empty.svgz"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.svgz"));
    for (const QString& path : {dir.filePath("missing.svgz"), dir.filePath("empty.svgz"),
                                dir.filePath("folder.svgz"), QString()}) {
        CardDrawer cards(path);
        std::int32_t w = 0, h = 0;
        EXPECT_FALSE(cards.Prepare(w, h)) << "deck path '" << path.toStdString() << "'";
    }
}

// A deck path can come from the environment: what stands there must never block the start or
// be read whole. A FIFO nobody writes to, a device that never ends and a huge file are refused
// at once.
TEST(CardDrawerInit, RefusesWhatIsNoDeckFileWithoutReadingIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("fifo.svgz");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = dir.filePath("huge.svgz");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x1f\x8b");
        ASSERT_TRUE(file.resize(qint64{1} << 32));  // 4 GB, sparse: costs no disk
    }
    for (const QString& path :
         {fifo, QStringLiteral("/dev/zero"), QStringLiteral("/dev/urandom"), huge}) {
        SCOPED_TRACE(path.toStdString());
        QElapsedTimer clock;
        clock.start();
        CardDrawer cards(path);
        std::int32_t w = 0, h = 0;
        EXPECT_FALSE(cards.Prepare(w, h));
        EXPECT_LT(clock.elapsed(), 1000);
    }
}

// A file that is there but holds no usable deck must not pass for a working drawer: either the
// start fails, or the 52 faces still come out distinct.
TEST(CardDrawerInit, AFileWithoutTheCardsIsNoWorkingDeck) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        QByteArray content;
        bool accepted;  // an SVG without the cards is taken, and drawn with plain faces
    };
    const Case cases[] = {
        {"text.svgz", "this is not a card deck\n", false},
        {"blank.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"71\" height=\"96\"/>",
         true},
    };
    for (const Case& c : cases) {
        QFile file(dir.filePath(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        CardDrawer cards(file.fileName());
        std::int32_t w = 0, h = 0;
        EXPECT_EQ(cards.Prepare(w, h), c.accepted) << c.name;
        if (!c.accepted) continue;
        std::set<QByteArray> faces;
        for (int card = 0; card < 52; ++card)
            faces.insert(Bytes(DrawCell(cards, card, 0)));
        EXPECT_EQ(faces.size(), 52u) << c.name << ": cdtInit succeeded, but only " << faces.size()
                                     << " different faces are drawn";
    }
}

TEST_F(CardDrawerTest, TheFiftyTwoFacesAreDistinctAndFilled) {
    std::set<QByteArray> faces;
    for (int card = 0; card < 52; ++card) {
        const QImage face = DrawCell(cards, card, 0);
        EXPECT_GT(OpaquePixels(face), 71 * 96 * 9 / 10) << "card " << card;
        faces.insert(Bytes(face));
    }
    EXPECT_EQ(faces.size(), 52u);
}

// Each face is the deck's picture of a card of its rank (card / 4 + 1): the best match among
// the deck's 52 card pictures, rendered here on our own, has that rank, and no two cards share
// a picture.
TEST_F(CardDrawerTest, FacesShowTheDecksCardOfTheirRank) {
    QSvgRenderer deck(CardDrawer::InstalledDeckPath());
    ASSERT_TRUE(deck.isValid());
    const char* const suits[] = {"club", "diamond", "heart", "spade"};
    const char* const ranks[] = {"1", "2", "3",  "4",    "5",     "6",   "7",
                                 "8", "9", "10", "jack", "queen", "king"};
    struct Picture {
        int rank;
        QImage image;
    };
    std::vector<Picture> pictures;
    for (int r = 0; r < 13; ++r) {
        for (const char* suit : suits) {
            const QString id = QStringLiteral("%1_%2").arg(suit, ranks[r]);
            ASSERT_TRUE(deck.elementExists(id)) << id.toStdString();
            QImage image(71, 96, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            deck.render(&painter, id, QRectF(0, 0, 71, 96));
            painter.end();
            pictures.push_back({r + 1, image});
        }
    }
    std::set<int> used;
    for (int card = 0; card < 52; ++card) {
        const QImage face = DrawCell(cards, card, 0);
        int best = -1;
        std::int64_t bestDifference = std::numeric_limits<std::int64_t>::max();
        for (int p = 0; p < 52 && bestDifference > 0; ++p) {
            const std::int64_t d = Difference(face, pictures[p].image, bestDifference);
            if (d < bestDifference) best = p, bestDifference = d;
        }
        EXPECT_EQ(pictures[best].rank, card / 4 + 1) << "card " << card;
        // Close to the deck's own art: on average under one step per channel.
        EXPECT_LT(bestDifference, face.sizeInBytes()) << "card " << card;
        used.insert(best);
    }
    EXPECT_EQ(used.size(), 52u);
}

TEST(CardDrawerElements, RankPartOfTheElementId) {
    struct Case {
        int first;
        const char* rank;
    };
    for (Case c : {Case{0, "_1"},
                   {4, "_2"},
                   {32, "_9"},
                   {36, "_10"},
                   {40, "_jack"},
                   {44, "_queen"},
                   {48, "_king"}}) {
        std::set<QString> ids;
        for (int card = c.first; card < c.first + 4; ++card) {
            const QString id = CardDrawer::ElementId(card);
            EXPECT_TRUE(id.endsWith(c.rank)) << "card " << card << ": " << id.toStdString();
            ids.insert(id);
        }
        EXPECT_EQ(ids.size(), 4u) << "the four cards from " << c.first;
    }
}

// The five modes look different: face, back, highlighted face and the two markers.
TEST_F(CardDrawerTest, TheFiveModesAreApart) {
    for (int card : {0, 25, 51}) {
        EXPECT_TRUE(DrawCell(cards, card, 2) != DrawCell(cards, card, 0)) << "card " << card;
        EXPECT_GT(OpaquePixels(DrawCell(cards, card, 2)), 71 * 96 * 9 / 10) << "card " << card;
    }
    const QImage marker6 = DrawCell(cards, 0, 6);
    const QImage marker7 = DrawCell(cards, 0, 7);
    EXPECT_GT(OpaquePixels(marker6), 0);
    EXPECT_GT(OpaquePixels(marker7), 0);
    const std::array<QImage, 5> modes = {DrawCell(cards, 0, 0), DrawCell(cards, 54, 1),
                                         DrawCell(cards, 0, 2), marker6, marker7};
    for (std::size_t a = 0; a < modes.size(); ++a)
        for (std::size_t b = a + 1; b < modes.size(); ++b)
            EXPECT_TRUE(modes[a] != modes[b]) << "modes #" << a << " and #" << b;
}

// Any stored back design shows a card back, including numbers no deck has.
TEST_F(CardDrawerTest, EveryBackDesignDrawsABack) {
    for (int design : {0, 1, 53, 54, 55, 1000, -1, 32767, -32768}) {
        const QImage back = DrawCell(cards, design, 1);
        EXPECT_GT(OpaquePixels(back), 71 * 96 * 9 / 10) << "design " << design;
        // Not a single flat colour either.
        std::set<QRgb> colours;
        for (int y = 0; y < 96; y += 3)
            for (int x = 0; x < 71; x += 3)
                colours.insert(back.pixel(x, y));
        EXPECT_GT(colours.size(), 2u) << "design " << design;
    }
}

// Cells are drawn over what is there, at their (x, y) in the picture's own pixels.
TEST_F(CardDrawerTest, DrawsOverTheBackgroundAtTheGivenPlace) {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0));
    QPainter painter(&image);
    cards.Draw(painter, 30, 40, 7, CellMode::Face);
    painter.end();
    const QRgb green = qRgb(0, 128, 0);
    EXPECT_EQ(image.pixel(29, 80), green);
    EXPECT_EQ(image.pixel(30 + 71, 80), green);
    EXPECT_EQ(image.pixel(60, 39), green);
    EXPECT_EQ(image.pixel(60, 40 + 96), green);
    EXPECT_NE(image.pixel(65, 88), green);
    EXPECT_NE(image.pixel(31, 88), green);
    EXPECT_NE(image.pixel(65, 134), green);
}

// On a display of device pixel ratio 2 a cell covers 142 × 192 physical pixels and is rendered
// at that size, not a 71 × 96 image blown up.
TEST_F(CardDrawerTest, SharpCellsAtDevicePixelRatioTwo) {
    for (int card : {12, 47}) {
        const QImage sharp = DrawCell(cards, card, 0, 2);
        ASSERT_EQ(sharp.size(), QSize(142, 192));
        const QImage blownUp = DrawCell(cards, card, 0, 1).scaled(142, 192);
        // What a 1× cell drawn at ratio 2 would give is exactly that blow-up.
        QImage control(142, 192, QImage::Format_ARGB32_Premultiplied);
        control.setDevicePixelRatio(2);
        control.fill(Qt::transparent);
        QPainter painter(&control);
        painter.drawImage(0, 0, DrawCell(cards, card, 0, 1));
        painter.end();
        ASSERT_TRUE(control.convertToFormat(QImage::Format_ARGB32) ==
                    blownUp.convertToFormat(QImage::Format_ARGB32));
        EXPECT_TRUE(sharp.convertToFormat(QImage::Format_ARGB32) !=
                    blownUp.convertToFormat(QImage::Format_ARGB32))
            << "card " << card;
    }
    for (auto [card, mode] : {std::pair{12, 0}, {54, 1}, {3, 2}, {0, 6}}) {
        // Drawn at (10, 20) into a larger image: physical (20, 40) to (161, 231) at most.
        QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        cards.Draw(painter, 10, 20, card, static_cast<CellMode>(mode));
        painter.end();
        int left = 300, top = 300, right = -1, bottom = -1;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
                if (qAlpha(image.pixel(x, y)) > 0) {
                    left = std::min(left, x), top = std::min(top, y);
                    right = std::max(right, x), bottom = std::max(bottom, y);
                }
        SCOPED_TRACE("mode " + std::to_string(mode));
        EXPECT_GE(left, 20);
        EXPECT_LE(left, 22);
        EXPECT_GE(top, 40);
        EXPECT_LE(top, 42);
        EXPECT_LE(right, 161);
        EXPECT_GE(right, 159);
        EXPECT_LE(bottom, 231);
        EXPECT_GE(bottom, 229);
    }
}

}  // namespace
}  // namespace kurpalotti
