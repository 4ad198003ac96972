/*
 * Parses JSON by recursive descent: the next character picks the branch, and arrays and objects
 * call back into the value parser for their contents. The parsing methods share one cursor and one
 * error text; each returns false on failure, and the outermost call turns that into an empty
 * result and a message. ParseJson builds a new reader for each call, so nothing carries over
 * between texts. The reader only views its text, while the values it returns own their strings.
 */
#include "json_reader.h"

#include <cctype>
#include <charconv>

namespace kurpalotti::sim::testing {

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    std::optional<JsonValue> Whole(std::string* error) {
        JsonValue value;
        if (Value(value, 0)) {
            SkipSpace();
            if (pos_ == text_.size()) return value;
            Fail("unexpected text after the value");
        }
        if (error) *error = error_ + " at offset " + std::to_string(pos_);
        return std::nullopt;
    }

private:
    // The outermost value has depth 0, so a number inside 16 nested arrays, at depth 16, is read
    // and one inside 17 is refused. The limit also bounds the recursion.
    static constexpr int kMaxDepth = 16;

    // Returns false in every case, so that a caller can report and give up in one return
    // statement.
    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }
    void SkipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    }
    // A miss still skips the space before it, so the offset in an error message points at the
    // unexpected character itself.
    bool Take(char c) {
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool Word(std::string_view word) {
        // Near the end of the text substr gives a shorter piece, so a cut "tru" compares unequal
        // instead of being read past its end.
        if (text_.substr(pos_, word.size()) != word) return Fail("unknown word");
        pos_ += word.size();
        return true;
    }

    bool Value(JsonValue& out, int depth) {
        if (depth > kMaxDepth) return Fail("nested too deep");
        SkipSpace();
        if (pos_ >= text_.size()) return Fail("value missing");
        const char c = text_[pos_];
        if (c == '{') return Object(out, depth);
        if (c == '[') return Array(out, depth);
        if (c == '"') {
            out.kind = JsonValue::Kind::String;
            return String(out.text);
        }
        if (c == 't' || c == 'f') {
            out.kind = JsonValue::Kind::Bool;
            out.boolean = c == 't';
            return Word(out.boolean ? "true" : "false");
        }
        if (c == 'n') {
            out.kind = JsonValue::Kind::Null;
            return Word("null");
        }
        // Any other character lands here too, and is refused for having no digits.
        return Number(out);
    }

    bool Number(JsonValue& out) {
        const std::size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        const std::size_t digits = pos_;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        if (pos_ == digits) return Fail("not a number");
        out.integral = true;
        if (pos_ < text_.size() &&
            (text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E')) {
            out.integral = false;
            // Gathers whatever could belong to a number and leaves the grammar to from_chars:
            // "1.2.3" is taken whole, the conversion stops after "1.2", and the leftover makes it
            // a bad number.
            while (pos_ < text_.size() &&
                   std::string_view("0123456789.eE+-").find(text_[pos_]) != std::string_view::npos)
                ++pos_;
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        auto [ptr, ec] = std::from_chars(first, last, out.number);
        if (ec != std::errc() || ptr != last) return Fail("bad number");
        out.kind = JsonValue::Kind::Number;
        return true;
    }

    bool String(std::string& out) {
        ++pos_;  // the opening quote
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') return true;
            // The cast keeps bytes of UTF-8 text, negative where char is signed, from passing for
            // control characters.
            if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
            if (c == '\\') {
                if (pos_ >= text_.size()) break;
                const char e = text_[pos_++];
                if (e == 'n')
                    out += '\n';
                else if (e == 't')
                    out += '\t';
                else if (e == '"' || e == '\\' || e == '/')
                    out += e;
                else
                    return Fail("unsupported escape");
                continue;
            }
            out += c;
        }
        return Fail("unterminated string");
    }

    bool Array(JsonValue& out, int depth) {
        ++pos_;
        out.kind = JsonValue::Kind::Array;
        // The empty array is settled here because the loop wants a value after every comma, which
        // is also why "[1,]" fails.
        if (Take(']')) return true;
        do {
            JsonValue item;
            if (!Value(item, depth + 1)) return false;
            out.items.push_back(std::move(item));
        } while (Take(','));
        return Take(']') || Fail("']' expected");
    }

    bool Object(JsonValue& out, int depth) {
        ++pos_;
        out.kind = JsonValue::Kind::Object;
        if (Take('}')) return true;
        do {
            SkipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '"') return Fail("key expected");
            std::string key;
            if (!String(key)) return false;
            // Only the members read so far are searched, so the second of two equal keys is the
            // one refused, before its value is read.
            if (out.Find(key)) return Fail("duplicate key " + key);
            if (!Take(':')) return Fail("':' expected");
            JsonValue value;
            if (!Value(value, depth + 1)) return false;
            out.members.emplace_back(std::move(key), std::move(value));
        } while (Take(','));
        return Take('}') || Fail("'}' expected");
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

// The pointer leads into this value's own members and holds only while they are unchanged. A value
// that is no object has no members and gives null.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const auto& [name, value] : members)
        if (name == key) return &value;
    return nullptr;
}

std::optional<JsonValue> ParseJson(std::string_view text, std::string* error) {
    return Reader(text).Whole(error);
}

}  // namespace kurpalotti::sim::testing
