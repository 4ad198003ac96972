// Access keys picked for a window's captions: word starts first, then any free letter or digit,
// unique without case, an "&" of the text kept as text.
#include "view/access_keys.h"

#include <gtest/gtest.h>

namespace kurpalotti {
namespace {

TEST(AccessKeys, EachCaptionGetsAKeyNoOtherHas) {
    struct Case {
        QStringList captions;
        QStringList keyed;
    };
    const Case cases[] = {
        {{"Pelitapa:", "Pelin nopeus:", "Pelaaja 1:", "Pelaaja 2:"},
         {"&Pelitapa:", "Pelin &nopeus:", "Pelaaja &1:", "Pelaaja &2:"}},
        // A caption whose word starts are all taken gets a letter of its own after the others.
        {{"Sound", "Speed", "OK", "Other"}, {"&Sound", "S&peed", "&OK", "O&ther"}},
        {{"Kortin selkä:", "Kieli / Language:", "Äänet", "ääni"},
         {"&Kortin selkä:", "Kieli / &Language:", "&Äänet", "ää&ni"}},
        {{"Rock & Roll", "R"}, {"&Rock && Roll", "R"}},
        {{"", "--", "A"}, {"", "--", "&A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.captions.join(QStringLiteral(" | ")).toStdString());
        EXPECT_EQ(WithAccessKeys(c.captions), c.keyed);
    }
}

}  // namespace
}  // namespace kurpalotti
