// Reading the fields of a JSON document that anyone may have written or damaged: every reader
// checks the kind and range of what it finds and throws Malformed, naming the field, when it is
// not what the format says.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <cstdint>
#include <string>

namespace kurpalotti::saved {

struct Malformed {
    std::string what;
};

// The document's top object, once its kind and version are the expected ones.
QJsonObject OpenDocument(const QByteArray& bytes, const char* kind, int version);
// The same for a format read in any of the versions oldest..newest.
QJsonObject OpenDocument(const QByteArray& bytes, const char* kind, int oldest, int newest);
// The document as indented JSON text, its kind and version added (Qt writes the keys of an
// object in alphabetical order).
QByteArray WriteDocument(QJsonObject object, const char* kind, int version);

QJsonValue Field(const QJsonObject& object, const char* name);
QJsonObject ObjectField(const QJsonObject& object, const char* name);
// An array of minSize..maxSize entries.
QJsonArray ArrayField(const QJsonObject& object, const char* name, qsizetype minSize,
                      qsizetype maxSize);
bool FlagField(const QJsonObject& object, const char* name);
std::int64_t IntegerField(const QJsonObject& object, const char* name, std::int64_t low,
                          std::int64_t high);
// A whole number low..high; `what` names it in the complaint.
std::int64_t Integer(const QJsonValue& value, std::int64_t low, std::int64_t high,
                     const char* what);
// A game's identity: 16 hexadecimal digits, not all zero.
std::uint64_t IdentityField(const QJsonObject& object, const char* name);
QString IdentityText(std::uint64_t id);
std::uint64_t Identity(const QJsonValue& value, const char* what);

}  // namespace kurpalotti::saved
