// The settings file's text read directly where its lines are plain must give exactly what
// QSettings gives, and text written directly must read back through QSettings as written. Both
// are checked against QSettings itself over files made of random lines, plain and not.
#include "settings/ini_codec.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace kurpalotti {
namespace {

using KeyTexts = std::map<QString, std::optional<std::string>>;

// The texts as they compare with QSettings': bytes that are not UTF-8, which the plain reading
// keeps, are left out, as are the U+FFFD (or nothing) that QSettings makes of them.
KeyTexts TextsOf(const std::optional<IniValues>& values) {
    EXPECT_TRUE(values.has_value()) << "the text could not be read at all";
    KeyTexts texts;
    for (const auto& [key, value] : values.value_or(IniValues{})) {
        std::optional<std::string> text = TextOf(value);
        if (text) text = QString::fromStdString(*text).remove(QChar(0xfffd)).toStdString();
        texts[key] = text;
    }
    return texts;
}

// Where QSettings may write its scratch files: a folder of the test's own.
std::string Scratch() {
    static const QTemporaryDir folder;
    return folder.path().toStdString() + "/Kurpalotti.conf.save-";
}

// A line of a settings file, plain or not, as a player's editor might leave it; with `plainOnly`
// only lines that may be plain (keys and sections of word characters, values of letters, blanks
// and the signs QSettings takes as they stand).
std::string RandomLine(std::mt19937& random, bool plainOnly) {
    static const std::vector<std::string> plainPieces = {
        "Pelaaja", " ", "ä", "😀", "=", "#", "a", "7", "-1", "True", "[", "]", "%"};
    if (plainOnly) {
        if (random() % 5 == 0) return random() % 2 ? "[Settings]" : "";
        std::string line = std::string(random() % 2 ? "Name0" : " Speed ") + "=";
        for (int n = random() % 5; n > 0; --n)
            line += plainPieces[random() % plainPieces.size()];
        return line;
    }
    static const std::vector<std::string> sections = {"[Players]", "[Settings]", "[Rules]",
                                                      "[Oma osa]", "[General]",  "[a%20b]",
                                                      "[]",        " [Rules] ",  "[Roska_1]"};
    static const std::vector<std::string> keys = {"Name0",   "Name1",   "Speed", "AI3", "a_b",
                                                  " Name2 ", "Nimi%41", "x/y",   "#k",  ""};
    static const std::vector<std::string> pieces = {
        "Pelaaja", " ",   "\t",  "ä",    "ö",    "😀", "=", "#", ",",  ";",    "\"", "\\", "@", "@@",
        "\\x41",   "\\n", "%20", "\xff", "\xc3", "é", "a", "7", "-1", "True", "\r", "[",  "]"};
    switch (random() % 6) {
        case 0:
            return sections[random() % sections.size()];
        case 1:
            return "";
        case 2: {
            std::string junk;
            for (int n = random() % 4; n > 0; --n)
                junk += pieces[random() % pieces.size()];
            return junk;
        }
        default: {
            std::string line = keys[random() % keys.size()] + "=";
            for (int n = random() % 6; n > 0; --n)
                line += pieces[random() % pieces.size()];
            return line;
        }
    }
}

TEST(IniCodecTest, ReadsEveryFileAsQSettingsDoes) {
    std::mt19937 random(4711);
    int plainFiles = 0;
    for (int file = 0; file < 3000; ++file) {
        std::string text = "[Players]\n";
        const bool plainOnly = file % 2 == 0;
        for (int n = random() % 8; n > 0; --n)
            text += RandomLine(random, plainOnly) + (random() % 5 == 0 ? "\r\n" : "\n");
        SCOPED_TRACE(text);
        const std::optional<IniValues> direct = DecodeIni(text);
        ASSERT_TRUE(direct);
        ASSERT_EQ(TextsOf(direct), TextsOf(DecodeIniThroughQSettings(text)));
        bool plain = true;
        for (const auto& [key, value] : *direct)
            plain = plain && !std::holds_alternative<QVariant>(value);
        if (plain && !direct->empty()) ++plainFiles;
    }
    EXPECT_GT(plainFiles, 1000) << "too few files read directly to tell anything";
}

TEST(IniCodecTest, WhatIsWrittenReadsBackThroughQSettings) {
    std::mt19937 random(1917);
    const std::vector<std::string> pieces = {"Pelaaja", " ",    "ä",  "😀",  "=", "#",
                                             ",",       ";",    "\"", "\\", "@", "\n",
                                             "\t",      "\x01", "a",  "%s", "["};
    for (int round = 0; round < 500; ++round) {
        IniValues values;
        for (const char* key : {"Players/Name0", "Players/Name1", "Settings/Speed", "Oma/Avain"}) {
            std::string text;
            for (int n = random() % 5; n > 0; --n)
                text += pieces[random() % pieces.size()];
            if (random() % 3 == 0) text = "Pelaaja " + std::to_string(round);
            values[QString::fromLatin1(key)] = text;
        }
        const std::optional<std::string> encoded = EncodeIni(values, Scratch());
        ASSERT_TRUE(encoded);
        SCOPED_TRACE(*encoded);
        EXPECT_EQ(TextsOf(DecodeIniThroughQSettings(*encoded)), TextsOf(values));
        EXPECT_EQ(TextsOf(DecodeIni(*encoded)), TextsOf(values));
    }
}

// A key with empty parts, written by hand, would shadow the real key once written back: it is
// dropped, and the real key reads the same before and after a save.
TEST(IniCodecTest, AKeyWithEmptyPartsNeverShadowsTheRealOne) {
    for (const char* text : {"[Rules]\nRoyalsCanOpen=False\nRoyalsCanOpen////=True\n",
                             "[Rules]\nRoyalsCanOpen////=True\nRoyalsCanOpen=False\n"}) {
        SCOPED_TRACE(text);
        IniValues values = DecodeIni(text).value_or(IniValues{});
        const KeyTexts expected{{QStringLiteral("Rules/RoyalsCanOpen"), "False"}};
        EXPECT_EQ(TextsOf(values), expected);
        values[QStringLiteral("Rules/RoyalsCanOpen")] = std::string("False");
        const std::optional<std::string> encoded = EncodeIni(values, Scratch());
        ASSERT_TRUE(encoded);
        EXPECT_EQ(TextsOf(DecodeIni(*encoded)), expected);
    }
}

// A name that is not UTF-8 is written as it stands after the lines QSettings writes, and must
// read back byte for byte whatever QSettings wrote before it: a value with an escaped quote, a
// backslash or a semicolon once hid every later line from the reading that puts the bytes back.
TEST(IniCodecTest, BytesNotUtf8SurviveASaveBesideAnyValueQSettingsWrites) {
    const std::string notUtf8 = "Yst\xc3\xef\xbb\xbf[Players]";
    for (const std::string other :
         {"*Matti, \"Ni\xef\xbf\xbdvyyse", "a\"b", "\"", "a\\", "x;y", "\"a;b\"\"", "@Kalle",
          "rivi\nrivi", "a,b"}) {
        SCOPED_TRACE(other);
        IniValues values;
        values[QStringLiteral("Players/Name0")] = other;
        values[QStringLiteral("Players/Name2")] = notUtf8;
        const std::optional<std::string> encoded = EncodeIni(values, Scratch());
        ASSERT_TRUE(encoded);
        SCOPED_TRACE(*encoded);
        const std::optional<IniValues> read = DecodeIni(*encoded);
        ASSERT_TRUE(read);
        EXPECT_EQ(TextOf(read->at(QStringLiteral("Players/Name2"))), notUtf8);
        EXPECT_EQ(TextOf(read->at(QStringLiteral("Players/Name0"))), other);
    }
}

// A line inside a quoted value that QSettings reads on over several lines is not a key of its
// own, even where it looks like one: its bytes are never put back in place of the real key's.
TEST(IniCodecTest, ALineInsideAQuotedValueIsNotAKey) {
    const std::string text = "[Players]\nName1=\xff\nName0=\"alku\nName1=\xfe\"\n";
    const std::optional<IniValues> read = DecodeIni(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(TextOf(read->at(QStringLiteral("Players/Name1"))), std::string("\xff"));
}

}  // namespace
}  // namespace kurpalotti
