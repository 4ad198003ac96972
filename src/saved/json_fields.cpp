/*
 * Turns JSON text into checked values and back. OpenDocument parses the bytes and checks kind and
 * version; the typed readers then fetch through Field, which settles whether the field exists, and
 * test type and range themselves. A failure leaves as a thrown Malformed, so a caller that gets a
 * value back need not test it again. Identities travel as text, written by IdentityText and read
 * by Identity.
 */
#include "saved/json_fields.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

namespace kurpalotti::saved {

namespace {

std::string Named(const char* prefix, const char* name) {
    return std::string(prefix) + name;
}

}  // namespace

QJsonObject OpenDocument(const QByteArray& bytes, const char* kind, int version) {
    return OpenDocument(bytes, kind, version, version);
}

QJsonObject OpenDocument(const QByteArray& bytes, const char* kind, int oldest, int newest) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw Malformed{"not JSON: " + error.errorString().toStdString() + " at byte " +
                        std::to_string(error.offset)};
    if (!document.isObject()) throw Malformed{"not a JSON object"};
    const QJsonObject top = document.object();
    // An absent kind, or one that is no string, reads as empty text here. Kind is checked before
    // version, so a file of another kind is reported as that and not as an unknown version.
    if (top.value(QStringLiteral("kind")).toString() != QLatin1String(kind))
        throw Malformed{Named("not a file of ", kind)};
    const std::int64_t found = IntegerField(top, "version", 0, 1'000'000);
    if (found < oldest || found > newest)
        throw Malformed{"unknown version " + std::to_string(found)};
    return top;
}

QByteArray WriteDocument(QJsonObject object, const char* kind, int version) {
    // insert replaces an entry of the same key, so the kind and version given here win over any
    // already in the object.
    object.insert(QStringLiteral("kind"), QLatin1String(kind));
    object.insert(QStringLiteral("version"), version);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QJsonValue Field(const QJsonObject& object, const char* name) {
    const QJsonValue value = object.value(QLatin1String(name));
    // Only an absent field is undefined: a JSON null passes here and is refused by the typed
    // readers.
    if (value.isUndefined()) throw Malformed{Named("no field ", name)};
    return value;
}

QJsonObject ObjectField(const QJsonObject& object, const char* name) {
    const QJsonValue value = Field(object, name);
    if (!value.isObject()) throw Malformed{Named("not an object: ", name)};
    return value.toObject();
}

QJsonArray ArrayField(const QJsonObject& object, const char* name, qsizetype minSize,
                      qsizetype maxSize) {
    const QJsonValue value = Field(object, name);
    if (!value.isArray()) throw Malformed{Named("not a list: ", name)};
    const QJsonArray array = value.toArray();
    if (array.size() < minSize || array.size() > maxSize)
        throw Malformed{Named("a list of the wrong length: ", name)};
    return array;
}

bool FlagField(const QJsonObject& object, const char* name) {
    const QJsonValue value = Field(object, name);
    if (!value.isBool()) throw Malformed{Named("not true or false: ", name)};
    return value.toBool();
}

std::int64_t IntegerField(const QJsonObject& object, const char* name, std::int64_t low,
                          std::int64_t high) {
    return Integer(Field(object, name), low, high, name);
}

std::int64_t Integer(const QJsonValue& value, std::int64_t low, std::int64_t high,
                     const char* what) {
    // A value that is no number becomes NaN, and the comparisons below are written negated so that
    // NaN fails them too. 3.5 fails because its floor is 3.
    const double number = value.toDouble(std::nan(""));
    // Whole numbers of the range only; the range's ends are far below 2^53, where doubles are
    // still exact.
    if (!value.isDouble() || !(number >= static_cast<double>(low)) ||
        !(number <= static_cast<double>(high)) || number != std::floor(number))
        throw Malformed{Named("not a number in its range: ", what)};
    return static_cast<std::int64_t>(number);
}

std::uint64_t IdentityField(const QJsonObject& object, const char* name) {
    return Identity(Field(object, name), name);
}

std::uint64_t Identity(const QJsonValue& value, const char* what) {
    const QString text = value.toString();
    bool ok = false;
    const std::uint64_t id = text.toULongLong(&ok, 16);
    // Writing the number back and comparing admits one spelling for each identity:
    // 00000000000000AB parses as 171 but is written with a small ab, so it is refused, as is a 0x
    // prefix.
    if (!value.isString() || text.size() != 16 || !ok || id == 0 || text != IdentityText(id))
        throw Malformed{Named("not a game's identity: ", what)};
    return id;
}

QString IdentityText(std::uint64_t id) {
    // Padded with zeros to 16 digits in base 16: 255 gives 00000000000000ff.
    return QStringLiteral("%1").arg(id, 16, 16, QLatin1Char('0'));
}

}  // namespace kurpalotti::saved
