// The Finnish and the English help page: the same sections, anchors and list of topics, each in
// the words the game shows in its language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "text/catalogue.h"

namespace kurpalotti {
namespace {

std::string ReadPage(const Texts& texts) {
    // Appended in place: GCC 12 warns falsely about a chain of + on strings at -O1 (its bug 105329).
    std::string path = KURPALOTTI_HELP_SOURCE_DIR;
    path += '/';
    path += texts.helpPage;
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The names of the opening tags in the page's order: its skeleton, without the words.
std::vector<std::string> Tags(std::string_view page) {
    std::vector<std::string> tags;
    for (auto at = page.find('<'); at != std::string_view::npos; at = page.find('<', at + 1)) {
        if (at + 1 >= page.size() || page[at + 1] == '/' || page[at + 1] == '!') continue;
        const auto end = page.find_first_of(" >", at);
        tags.emplace_back(page.substr(at + 1, end - at - 1));
    }
    return tags;
}

// The values of every `attribute="..."` in the page's order.
std::vector<std::string> Values(std::string_view page, std::string_view attribute) {
    std::vector<std::string> values;
    const std::string start = " " + std::string(attribute) + "=\"";
    for (auto at = page.find(start); at != std::string_view::npos; at = page.find(start, at + 1)) {
        const auto begin = at + start.size();
        values.emplace_back(page.substr(begin, page.find('"', begin) - begin));
    }
    return values;
}

// The caption as it reads in running text: no access-key mark, no closing dots.
std::string Plain(std::string_view caption) {
    std::string plain;
    for (const char c : caption)
        if (c != '&') plain += c;
    if (plain.ends_with("...")) plain.resize(plain.size() - 3);
    return plain;
}

TEST(HelpPages, EnglishHasTheFinnishSectionsAnchorsAndTopics) {
    const std::string finnish = ReadPage(TextsFor(kLanguageFinnish));
    const std::string english = ReadPage(TextsFor(kLanguageEnglish));
    ASSERT_FALSE(finnish.empty());
    ASSERT_FALSE(english.empty());
    EXPECT_EQ(Tags(english), Tags(finnish));
    EXPECT_EQ(Values(english, "name"), Values(finnish, "name"));
    EXPECT_EQ(Values(english, "href"), Values(finnish, "href"));
    EXPECT_EQ(Values(english, "lang"), std::vector<std::string>{"en"});

    // Every topic leads to an anchor of its own page; the window opens the page at "aiheet".
    const std::vector<std::string> anchors = Values(finnish, "name");
    EXPECT_EQ(anchors.front(), "aiheet");
    for (const std::string& href : Values(finnish, "href")) {
        ASSERT_TRUE(href.starts_with("#")) << href;
        EXPECT_NE(std::find(anchors.begin(), anchors.end(), href.substr(1)), anchors.end()) << href;
    }
}

// A page that names a button or a menu item other than the game shows leaves the player
// searching for it. The hint and the statistics are not described on the pages.
TEST(HelpPages, NameTheButtonsMenusAndGameTypesAsTheGameShowsThem) {
    for (const std::int16_t language : {kLanguageFinnish, kLanguageEnglish}) {
        const Texts& t = TextsFor(language);
        const std::string page = ReadPage(t);
        for (const std::string_view caption :
             {t.playCard, t.playCards, t.tryFromDeck, t.pickUpTrick, t.gameTypes[0], t.gameTypes[1],
              t.gameTypes[2], t.menuGame, t.menuGameNew, t.menuGameSettings, t.menuGameScore,
              t.menuGameSound, t.menuGameDemo, t.menuGameExit, t.menuHelp, t.menuHelpContents,
              t.menuHelpAbout, t.menuGameFullScreen, t.menuGameMoves}) {
            EXPECT_NE(page.find(Plain(caption)), std::string::npos)
                << t.helpPage << " does not name " << caption;
        }
        // The key left of "1" on the keyboards of both languages.
        EXPECT_NE(page.find("§"), std::string::npos) << t.helpPage;
        EXPECT_NE(page.find('`'), std::string::npos) << t.helpPage;
    }
}

}  // namespace
}  // namespace kurpalotti
