/*
 * Translates a SavedGame to JSON and back. EncodeSavedGame writes the deal's start and the moves
 * since, not the position; DecodeGameFile reads them, has Replay work the position out and passes
 * the whole to FindImpossibleSave. Piles, moves, deals and rules each have an Encode and a Decode
 * function, which have to agree on their form. A problem found in reading is thrown as Malformed,
 * and DecodeSavedGame turns it into a result with a text, so a game is returned whole or not at
 * all.
 */
#include "saved/saved_game_format.h"

#include <QJsonArray>
#include <QJsonObject>
#include <array>
#include <limits>
#include <span>
#include <vector>

#include "saved/json_fields.h"

namespace kurpalotti::saved {

namespace {

constexpr std::int64_t kInt16Low = -32768, kInt16High = 32767;
// Scores and deals as the game counts them: 32 bits, and the game stops counting at the top.
constexpr std::int64_t kMostPoints = std::numeric_limits<std::int32_t>::max();
// A generator's state as text is some 7,000 characters.
constexpr qsizetype kLongestRandomText = 16'000;

template <std::size_t N, typename T>
QJsonArray Numbers(const std::array<T, N>& values) {
    QJsonArray array;
    for (T value : values)
        array.append(static_cast<qint64>(value));
    return array;
}

// A pile's cards bottom first. A selection is no part of the deal: no marks are kept.
QJsonObject EncodePile(const Pile& pile) {
    QJsonArray cards;
    const int n = CountCards(pile);
    for (int i = 0; i < n; ++i)
        cards.append(pile.cards[i]);
    return {{QStringLiteral("cards"), cards}};
}

// Version 1 kept the marks of the human's selection beside the cards: they are read for their
// form and dropped.
Pile DecodePile(const QJsonValue& value, int version) {
    if (!value.isObject()) throw Malformed{"a pile is not an object"};
    const QJsonObject object = value.toObject();
    // At most kDeckSize entries, so the copy below stays within the array; the unused rest is left
    // out by the span's length.
    const QJsonArray cards = ArrayField(object, "cards", 0, kDeckSize);
    std::array<Card, kDeckSize> read{};
    for (qsizetype i = 0; i < cards.size(); ++i)
        read[static_cast<std::size_t>(i)] =
            static_cast<Card>(Integer(cards[i], 0, kDeckSize - 1, "card"));
    const Pile pile =
        PileHolding(std::span<const Card>(read.data(), static_cast<std::size_t>(cards.size())));
    // A pile takes a card once: one listed twice would be left out and the file read short.
    if (CountCards(pile) != cards.size()) throw Malformed{"a pile holds a card twice"};
    if (version == 1) {
        const QJsonArray marks = ArrayField(object, "marks", 0, kPileSlots);
        for (const QJsonValue& mark : marks)
            Integer(mark, kUnmarked, kRefused, "mark");
    }
    return pile;
}

// A move: the cards laid (bottom of the set first: card numbers rising), or "try" or "pickUp".
QJsonValue EncodeMove(const Move& move) {
    switch (move.kind) {
        case MoveKind::TryFromDeck:
            return QStringLiteral("try");
        case MoveKind::PickUp:
            return QStringLiteral("pickUp");
        case MoveKind::Play:
            break;
    }
    QJsonArray cards;
    // Bit k stands for card k: move.cards = 41, which is 32 + 8 + 1, gives [0, 3, 5].
    for (int card = 0; card < kDeckSize; ++card)
        if ((move.cards >> card) & 1) cards.append(card);
    return cards;
}

Move DecodeMove(const QJsonValue& value) {
    if (value.isString()) {
        if (value.toString() == QLatin1String("try")) return {MoveKind::TryFromDeck, 0};
        if (value.toString() == QLatin1String("pickUp")) return {MoveKind::PickUp, 0};
        throw Malformed{"a move is neither cards, \"try\" nor \"pickUp\""};
    }
    if (!value.isArray()) throw Malformed{"a move is neither cards, \"try\" nor \"pickUp\""};
    const QJsonArray cards = value.toArray();
    if (cards.size() > kDeckSize) throw Malformed{"a move lays more cards than there are"};
    Move move{MoveKind::Play, 0};
    for (const QJsonValue& card : cards) {
        // Integer keeps the shift within 0 to kDeckSize - 1. For [3, 0, 3] the bits are 8, then 1,
        // then 8 again, which is already set and fails. The order of the list does not matter: [5,
        // 0] and [0, 5] make the same set.
        const std::uint64_t bit = std::uint64_t{1} << Integer(card, 0, kDeckSize - 1, "card");
        if (move.cards & bit) throw Malformed{"a move lays a card twice"};
        move.cards |= bit;
    }
    return move;
}

QJsonObject EncodeDeal(const DealPosition& deal) {
    QJsonArray piles, loop;
    for (const Pile& pile : deal.piles)
        piles.append(EncodePile(pile));
    // Digests go out as text: they can take all 64 bits, while a number read through Integer
    // passes through a double, exact just up to 2^53.
    for (std::uint64_t digest : deal.loopRecord.Entries())
        loop.append(IdentityText(digest));
    return {{QStringLiteral("piles"), piles},
            {QStringLiteral("currentSeat"), deal.currentSeat},
            {QStringLiteral("dealer"), deal.dealer},
            {QStringLiteral("openingPhase"), deal.openingPhase},
            {QStringLiteral("openingRank"), deal.openingRank},
            {QStringLiteral("nextPlace"), deal.nextPlace},
            {QStringLiteral("places"), Numbers(deal.places)},
            {QStringLiteral("stallCount"), deal.stallCount},
            {QStringLiteral("dealOver"), deal.dealOver},
            {QStringLiteral("loopRecord"), loop}};
}

std::int16_t Small(const QJsonObject& object, const char* name) {
    // The range is checked before the cast, so 40000 is refused where the cast alone would make it
    // -25536.
    return static_cast<std::int16_t>(IntegerField(object, name, kInt16Low, kInt16High));
}

// A digest of 0 is as good as any other, unlike a game's identity.
std::uint64_t Digest(const QJsonValue& value) {
    const QString text = value.toString();
    bool ok = false;
    const std::uint64_t digest = text.toULongLong(&ok, 16);
    // No length test is needed: IdentityText gives 16 digits, so a short text such as ff, read as
    // 255, differs from its padded form and is refused.
    if (!value.isString() || !ok || text != IdentityText(digest))
        throw Malformed{"a loop record entry is not 16 hexadecimal digits"};
    return digest;
}

DealPosition DecodeDeal(const QJsonObject& object, int version) {
    DealPosition deal;
    // Equal bounds demand the exact count, so the loop can index each entry. The version matters
    // to DecodePile alone; the deal's other fields are read alike for each version.
    const QJsonArray piles = ArrayField(object, "piles", kPileCount, kPileCount);
    for (int p = 0; p < kPileCount; ++p)
        deal.piles[p] = DecodePile(piles[p], version);
    deal.currentSeat = Small(object, "currentSeat");
    deal.dealer = Small(object, "dealer");
    deal.openingPhase = FlagField(object, "openingPhase");
    deal.openingRank = Small(object, "openingRank");
    deal.nextPlace = Small(object, "nextPlace");
    const QJsonArray places = ArrayField(object, "places", kSeats, kSeats);
    for (int seat = 0; seat < kSeats; ++seat)
        deal.places[seat] = static_cast<std::int16_t>(Integer(places[seat], 0, 4, "place"));
    deal.stallCount = Small(object, "stallCount");
    deal.dealOver = FlagField(object, "dealOver");
    // Capped at kCapacity, so Restore is not handed more digests than that; they keep the order of
    // the file.
    const QJsonArray loop = ArrayField(object, "loopRecord", 0, LoopRecord::kCapacity);
    std::vector<std::uint64_t> digests;
    digests.reserve(static_cast<std::size_t>(loop.size()));
    for (const QJsonValue& entry : loop)
        digests.push_back(Digest(entry));
    deal.loopRecord.Restore(digests);
    return deal;
}

QJsonObject EncodeRules(const RuleSettings& rules) {
    // DecodeRules looks these keys up by the same spelling; one changed here alone would make each
    // new save fail to load for a missing field.
    return {{QStringLiteral("GameType"), rules.GameType},
            {QStringLiteral("DeucesWild"), rules.DeucesWild},
            {QStringLiteral("Only10s"), rules.Only10s},
            {QStringLiteral("RoyalsAfter"), rules.RoyalsAfter},
            {QStringLiteral("RoyalsCanOpen"), rules.RoyalsCanOpen}};
}

RuleSettings DecodeRules(const QJsonObject& object) {
    RuleSettings rules;
    rules.GameType = Small(object, "GameType");
    rules.DeucesWild = FlagField(object, "DeucesWild");
    rules.Only10s = FlagField(object, "Only10s");
    rules.RoyalsAfter = Small(object, "RoyalsAfter");
    rules.RoyalsCanOpen = FlagField(object, "RoyalsCanOpen");
    return rules;
}

// The most moves a deal's log holds: far beyond any deal, which ends in at most a few thousand.
constexpr qsizetype kMostMoves = 100'000;

SavedGame DecodeGameFile(const QByteArray& bytes) {
    const QJsonObject top =
        OpenDocument(bytes, kSavedGameKind, kOldestSavedGameVersion, kSavedGameVersion);
    // Read again because OpenDocument returns the object and not the version; by now it is known
    // to lie between the oldest and the newest.
    const int version = static_cast<int>(IntegerField(top, "version", 0, kSavedGameVersion));
    SavedGame game;
    game.gameId = IdentityField(top, "game");
    game.dealsEnded = static_cast<std::int32_t>(IntegerField(top, "dealsEnded", 0, kMostPoints));
    const QJsonArray scores = ArrayField(top, "scores", kSeats, kSeats);
    for (int seat = 0; seat < kSeats; ++seat)
        game.scores[seat] =
            static_cast<std::int32_t>(Integer(scores[seat], 0, kMostPoints, "score"));
    game.rules = DecodeRules(ObjectField(top, "rules"));
    const QJsonArray levels = ArrayField(top, "levels", 3, 3);
    for (int i = 0; i < 3; ++i)
        game.levels[i] =
            static_cast<std::int16_t>(Integer(levels[i], kLevelClassic, kHighestLevel, "level"));
    game.newDealPending = FlagField(top, "newDealPending");
    game.log.start = DecodeDeal(ObjectField(top, "deal"), version);
    // A version 1 file brings no moves: its deal becomes the log's start, the move list stays
    // empty and the two flags keep their defaults.
    if (version >= 2) {
        game.log.startsAtDeal = FlagField(top, "startsAtDeal");
        game.undone = FlagField(top, "undone");
        const QJsonArray moves = ArrayField(top, "moves", 0, kMostMoves);
        game.log.moves.reserve(static_cast<std::size_t>(moves.size()));
        for (const QJsonValue& move : moves)
            game.log.moves.push_back(DecodeMove(move));
    }
    // Type and length are checked here; the text itself is kept as it stands.
    const QJsonValue random = Field(top, "random");
    if (!random.isString() || random.toString().size() > kLongestRandomText)
        throw Malformed{"the random generator's state is not a text of its length"};
    game.random = random.toString().toStdString();
    // The position is where the moves lead; a move the seat could not have made ends the reading.
    std::string fault;
    // Needs both the rules and the log, so it comes after they are read. What it reports in fault
    // becomes the text of the Malformed.
    const std::optional<ReplayedDeal> replayed = Replay(game.log, game.rules, nullptr, &fault);
    if (!replayed) throw Malformed{fault};
    game.position = replayed->position;
    // Last, because it is given the whole game, and the position has only just been filled in.
    if (const auto impossible = FindImpossibleSave(game)) throw Malformed{*impossible};
    return game;
}

}  // namespace

QByteArray EncodeSavedGame(const SavedGame& game) {
    QJsonArray moves;
    for (const Move& move : game.log.moves)
        moves.append(EncodeMove(move));
    const QJsonObject top{{QStringLiteral("game"), IdentityText(game.gameId)},
                          {QStringLiteral("dealsEnded"), game.dealsEnded},
                          {QStringLiteral("scores"), Numbers(game.scores)},
                          {QStringLiteral("rules"), EncodeRules(game.rules)},
                          {QStringLiteral("levels"), Numbers(game.levels)},
                          {QStringLiteral("newDealPending"), game.newDealPending},
                          {QStringLiteral("deal"), EncodeDeal(game.log.start)},
                          {QStringLiteral("startsAtDeal"), game.log.startsAtDeal},
                          {QStringLiteral("moves"), moves},
                          {QStringLiteral("undone"), game.undone},
                          {QStringLiteral("random"), QString::fromStdString(game.random)}};
    // Written in the newest version whatever the game was read from, so an older file is brought
    // up to date by the next save.
    return WriteDocument(top, kSavedGameKind, kSavedGameVersion);
}

DecodedGame DecodeSavedGame(const QByteArray& bytes) {
    try {
        // Nothing but Malformed is caught, so other exceptions, such as a failed allocation, go on
        // to the caller.
        return {DecodeGameFile(bytes), {}};
    } catch (const Malformed& malformed) {
        return {std::nullopt, malformed.what};
    }
}

}  // namespace kurpalotti::saved
