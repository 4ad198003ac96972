#include "saved/saved_game_format.h"

#include <QJsonArray>
#include <QJsonObject>
#include <vector>

#include "saved/json_fields.h"

namespace kurpalotti::saved {

namespace {

constexpr std::int64_t kInt16Low = -32768, kInt16High = 32767;
// Points far beyond any game a person plays, yet with room to add a deal's.
constexpr std::int64_t kMostPoints = 1'000'000'000;
// A generator's state as text is some 7,000 characters.
constexpr qsizetype kLongestRandomText = 16'000;

template <std::size_t N, typename T>
QJsonArray Numbers(const std::array<T, N>& values) {
    QJsonArray array;
    for (T value : values)
        array.append(static_cast<qint64>(value));
    return array;
}

// A pile's cards bottom first, and the marks of its slots up to the last marked one: a mark
// belongs to its slot, and may outlive the card that lay there.
QJsonObject EncodePile(const Pile& pile) {
    QJsonArray cards, marks;
    const int n = CountCards(pile);
    for (int i = 0; i < n; ++i)
        cards.append(pile.cards[i]);
    int marked = kPileSlots;
    while (marked > 0 && pile.marks[marked - 1] == kUnmarked)
        --marked;
    for (int i = 0; i < marked; ++i)
        marks.append(pile.marks[i]);
    return {{QStringLiteral("cards"), cards}, {QStringLiteral("marks"), marks}};
}

Pile DecodePile(const QJsonValue& value) {
    if (!value.isObject()) throw Malformed{"a pile is not an object"};
    const QJsonObject object = value.toObject();
    Pile pile;
    const QJsonArray cards = ArrayField(object, "cards", 0, kDeckSize);
    for (qsizetype i = 0; i < cards.size(); ++i)
        pile.cards[i] = static_cast<Card>(Integer(cards[i], 0, kDeckSize - 1, "card"));
    const QJsonArray marks = ArrayField(object, "marks", 0, kPileSlots);
    for (qsizetype i = 0; i < marks.size(); ++i)
        pile.marks[i] = static_cast<CardMark>(Integer(marks[i], kUnmarked, kRefused, "mark"));
    return pile;
}

QJsonObject EncodeDeal(const DealPosition& deal) {
    QJsonArray piles, loop;
    for (const Pile& pile : deal.piles)
        piles.append(EncodePile(pile));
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
    return static_cast<std::int16_t>(IntegerField(object, name, kInt16Low, kInt16High));
}

// A digest of 0 is as good as any other, unlike a game's identity.
std::uint64_t Digest(const QJsonValue& value) {
    const QString text = value.toString();
    bool ok = false;
    const std::uint64_t digest = text.toULongLong(&ok, 16);
    if (!value.isString() || !ok || text != IdentityText(digest))
        throw Malformed{"a loop record entry is not 16 hexadecimal digits"};
    return digest;
}

DealPosition DecodeDeal(const QJsonObject& object) {
    DealPosition deal;
    const QJsonArray piles = ArrayField(object, "piles", kPileCount, kPileCount);
    for (int p = 0; p < kPileCount; ++p)
        deal.piles[p] = DecodePile(piles[p]);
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
    const QJsonArray loop = ArrayField(object, "loopRecord", 0, LoopRecord::kCapacity);
    std::vector<std::uint64_t> digests;
    digests.reserve(static_cast<std::size_t>(loop.size()));
    for (const QJsonValue& entry : loop)
        digests.push_back(Digest(entry));
    deal.loopRecord.Restore(digests);
    return deal;
}

QJsonObject EncodeRules(const RuleSettings& rules) {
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

SavedGame Decode(const QByteArray& bytes) {
    const QJsonObject top = OpenDocument(bytes, kSavedGameKind, kSavedGameVersion);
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
            static_cast<std::int16_t>(Integer(levels[i], kLevelClassic, kLevelStrong, "level"));
    game.newDealPending = FlagField(top, "newDealPending");
    game.position = DecodeDeal(ObjectField(top, "deal"));
    const QJsonValue random = Field(top, "random");
    if (!random.isString() || random.toString().size() > kLongestRandomText)
        throw Malformed{"the random generator's state is not a text of its length"};
    game.random = random.toString().toStdString();
    if (const auto impossible = FindImpossibleSave(game)) throw Malformed{*impossible};
    return game;
}

}  // namespace

QByteArray EncodeSavedGame(const SavedGame& game) {
    const QJsonObject top{{QStringLiteral("game"), IdentityText(game.gameId)},
                          {QStringLiteral("dealsEnded"), game.dealsEnded},
                          {QStringLiteral("scores"), Numbers(game.scores)},
                          {QStringLiteral("rules"), EncodeRules(game.rules)},
                          {QStringLiteral("levels"), Numbers(game.levels)},
                          {QStringLiteral("newDealPending"), game.newDealPending},
                          {QStringLiteral("deal"), EncodeDeal(game.position)},
                          {QStringLiteral("random"), QString::fromStdString(game.random)}};
    return WriteDocument(top, kSavedGameKind, kSavedGameVersion);
}

DecodedGame DecodeSavedGame(const QByteArray& bytes) {
    try {
        return {Decode(bytes), {}};
    } catch (const Malformed& malformed) {
        return {std::nullopt, malformed.what};
    }
}

}  // namespace kurpalotti::saved
