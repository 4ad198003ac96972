// The settings dialog opened from the table with F3: what it shows of the stored settings, what
// OK writes into the game, the labels and the store, and that cancelling changes nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <map>
#include <set>

#include "shell/settings_dialog.h"
#include "view/pile_picture.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

class SettingsDialogTest : public WindowTest {
protected:
    // Opens the dialog with F3 at the human's move and runs `script` on it while it is open.
    // A script that leaves the dialog open gets it cancelled, so a failure never holds the test.
    // With `selection`, cards may be selected in the hand when it opens.
    void Open(const std::function<void(SettingsDialog&)>& script, bool selection = false) {
        if (!selection) {
            ASSERT_TRUE(WaitsForHuman(w()));
        }
        // Offscreen no window manager hands the activation back after an earlier dialog.
        w().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        modals.onDialog = [&](QWidget* modal) {
            auto* dialog = qobject_cast<SettingsDialog*>(modal);
            if (!dialog) ADD_FAILURE() << "another modal window opened";
            // As a player waits for it to appear. (A window counts as active for QWindow while
            // its owner is, so ask the dialog itself.)
            else if (!QTest::qWaitFor([dialog] { return dialog->isActiveWindow(); }, 5000))
                ADD_FAILURE() << "the dialog never became active";
            else
                script(*dialog);
            if (modal->isVisible()) {
                if (dialog) ADD_FAILURE() << "the dialog was left open";
                if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
            }
        };
        const int dialogs = modals.dialogs;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        modals.onDialog = nullptr;
        ASSERT_EQ(modals.dialogs, dialogs + 1) << "F3 opened no dialog";
    }
    static QPushButton* Button(SettingsDialog& dialog, const QString& text) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (QString(button->text()).remove(QLatin1Char('&')) == text) return button;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    std::vector<Card> Hand() {
        const Pile& hand = state().piles[0];
        return {hand.cards.begin(), hand.cards.begin() + CountCards(hand)};
    }
};

TEST_F(SettingsDialogTest, OkTakesTheNamesAsTypedAnEmptyOneAsPelaajaNAndSavesEverySetting) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::vector<Card> hand = Hand();
    const int deals = events.deals;
    ASSERT_FALSE(settings.Exists());
    Open([&](SettingsDialog& d) {
        d.nameBox(2)->clear();
        // Tabbing into a name selects it whole, so typing replaces the old name.
        d.nameBox(0)->setFocus();
        QTest::keyClick(d.nameBox(0), Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), d.nameBox(1));
        EXPECT_EQ(d.nameBox(1)->selectedText(), QStringLiteral("Pelaaja 2"));
        QTest::keyClicks(d.nameBox(1), QStringLiteral("Ville"));
        EXPECT_EQ(d.nameBox(1)->text(), QStringLiteral("Ville"));
        d.nameBox(3)->setText(QStringLiteral("   "));
        // The slider at its left end: the slowest pace.
        d.speedSlider()->setFocus();
        QTest::keyClick(d.speedSlider(), Qt::Key_Home);
        EXPECT_EQ(d.speedSlider()->value(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // OK
    });

    const char* names[] = {"Pelaaja 1", "Ville", "Pelaaja 3", "   "};
    for (int seat = 0; seat < kSeats; ++seat) {
        EXPECT_EQ(state().pileTitles[seat], names[seat]) << "seat " << seat;
        EXPECT_EQ(w().table()->label(seat)->text(), QString::fromUtf8(names[seat]))
            << "seat " << seat;
    }
    EXPECT_EQ(state().frame.Speed, 1);
    auto expected = DefaultSettings();
    expected["Players/Name1"] = "Ville";
    expected["Players/Name2"] = "Pelaaja 3";
    expected["Players/Name3"] = "   ";
    expected["Settings/Speed"] = "1";
    EXPECT_EQ(settings.Stored(), expected);

    // The rules are as they were: no question, no new deal, the human still to move.
    EXPECT_TRUE(modals.boxes.empty());
    EXPECT_FALSE(state().newDealPending);
    EXPECT_EQ(events.deals, deals);
    EXPECT_EQ(Hand(), hand);
    EXPECT_TRUE(WaitsForHuman(w()));
}

// Esc, Peruuta and the close box all leave the names, the labels, the speed and the store alone.
TEST_F(SettingsDialogTest, CancelChangesNothing) {
    settings.Store("[Players]\nName0=Anna\n[Settings]\nSpeed=3\n");
    const QByteArray stored = settings.Bytes();
    ASSERT_NO_FATAL_FAILURE(Start());
    struct Way {
        const char* name;
        std::function<void(SettingsDialog&)> cancel;
    };
    const Way ways[] = {
        {"Esc",
         [](SettingsDialog&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Peruuta", [](SettingsDialog& d) { Button(d, QStringLiteral("Peruuta"))->click(); }},
        {"close box", [](SettingsDialog& d) { d.close(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        Open([&](SettingsDialog& d) {
            EXPECT_EQ(d.nameBox(0)->text(), QStringLiteral("Anna"));
            EXPECT_EQ(d.speedSlider()->value(), 3);
            d.nameBox(0)->setText(QStringLiteral("Bertta"));
            d.nameBox(1)->clear();
            d.speedSlider()->setFocus();
            QTest::keyClick(d.speedSlider(), Qt::Key_PageUp);
            EXPECT_EQ(d.speedSlider()->value(), 8);
            d.levelList(2)->setCurrentIndex(2);
            way.cancel(d);
        });
        EXPECT_EQ(state().pileTitles[0], "Anna");
        EXPECT_EQ(state().pileTitles[1], "Pelaaja 2");
        EXPECT_EQ(w().table()->label(0)->text(), QStringLiteral("Anna"));
        EXPECT_EQ(w().table()->label(1)->text(), QStringLiteral("Pelaaja 2"));
        EXPECT_EQ(state().frame.Speed, 3);
        EXPECT_EQ(state().frame.AI[2], 0);
        EXPECT_EQ(settings.Bytes(), stored);
        EXPECT_TRUE(WaitsForHuman(w()));
    }
}

// The dialog shows the rules held in memory, not the presets of the game type; OK with the list
// left at the stored type never asks about a new game, and the deal goes on.
TEST_F(SettingsDialogTest, ShowsTheStoredRulesOverThePresetsAndOkKeepsTheGameGoing) {
    struct Case {
        const char* stored;
        int type;
        std::array<bool, 3> boxes;  // royals can open, only tens, deuces wild
    };
    const Case cases[] = {
        {"[Rules]\nGameType=0\nDeucesWild=False\n", 0, {true, false, false}},
        {"[Rules]\nGameType=1\nRoyalsCanOpen=True\nDeucesWild=True\n", 1, {true, false, true}},
        {"[Rules]\nGameType=2\nOnly10s=False\nRoyalsCanOpen=False\n", 2, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SettingsFolder folder;
        folder.Store(c.stored);
        ASSERT_NO_FATAL_FAILURE(Start());
        state().scores = {2, 3, 0, 1};
        const std::vector<Card> hand = Hand();
        const int deals = events.deals;
        const RuleSettings rules = state().rules;
        Open([&](SettingsDialog& d) {
            EXPECT_TRUE(d.gameTypeList()->isEnabled());
            EXPECT_EQ(d.gameTypeList()->count(), 3);
            EXPECT_EQ(d.gameTypeList()->currentIndex(), c.type);
            EXPECT_EQ(d.royalsCanOpenBox()->isChecked(), c.boxes[0]);
            EXPECT_EQ(d.only10sBox()->isChecked(), c.boxes[1]);
            EXPECT_EQ(d.deucesWildBox()->isChecked(), c.boxes[2]);
            for (QCheckBox* box : {d.royalsCanOpenBox(), d.only10sBox(), d.deucesWildBox()})
                EXPECT_TRUE(box->isEnabled()) << box->text().toStdString();
            QSlider* speed = d.speedSlider();
            EXPECT_EQ(speed->minimum(), 1);
            EXPECT_EQ(speed->maximum(), 10);
            EXPECT_EQ(speed->singleStep(), 1);
            EXPECT_EQ(speed->pageStep(), 5);
            EXPECT_EQ(speed->value(), 5);
            Button(d, QStringLiteral("OK"))->click();
        });
        EXPECT_TRUE(modals.boxes.empty()) << "OK asked about a new game";
        EXPECT_FALSE(state().newDealPending);
        EXPECT_EQ(state().rules.GameType, rules.GameType);
        EXPECT_EQ(state().rules.RoyalsCanOpen, rules.RoyalsCanOpen);
        EXPECT_EQ(state().rules.Only10s, rules.Only10s);
        EXPECT_EQ(state().rules.DeucesWild, rules.DeucesWild);
        EXPECT_EQ(events.deals, deals);
        EXPECT_EQ(Hand(), hand);
        EXPECT_EQ((std::array<std::int32_t, 4>{2, 3, 0, 1}), state().scores);
        EXPECT_TRUE(WaitsForHuman(w()));
        // OK without a change still writes all 19 keys.
        auto expected = DefaultSettings();
        expected["Rules/GameType"] = std::to_string(c.type);
        expected["Rules/RoyalsCanOpen"] = c.boxes[0] ? "True" : "False";
        expected["Rules/Only10s"] = c.boxes[1] ? "True" : "False";
        expected["Rules/DeucesWild"] = c.boxes[2] ? "True" : "False";
        EXPECT_EQ(folder.Stored(), expected);
        window.reset();
    }
}

// Beside the names of seats 2..4 a list of the computer's level, weakest first, showing the
// stored level (a number it has no entry for shows as the classic level it plays at). The
// entries are not in the stored order (easy 2, classic 0, strong 1). OK saves what is chosen; a
// list left as it opened keeps the stored number, whatever it was; seat 1's level has no list
// and keeps its number too.
TEST_F(SettingsDialogTest, TheLevelListsShowTheStoredLevelsAndOkSavesTheChosenOnes) {
    settings.Store("[Players]\nAI0=1\nAI1=1\nAI2=7\nAI3=2\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    Open([&](SettingsDialog& d) {
        for (int seat = 1; seat < 4; ++seat) {
            QComboBox* list = d.levelList(seat);
            ASSERT_EQ(list->count(), 3);
            EXPECT_EQ(list->itemText(0), QStringLiteral("Helppo"));
            EXPECT_EQ(list->itemText(1), QStringLiteral("Tavallinen"));
            EXPECT_EQ(list->itemText(2), QStringLiteral("Vahva"));
            // On the row of the seat's name, to its right.
            const QRect name = d.nameBox(seat)->geometry();
            EXPECT_EQ(list->parentWidget(), d.nameBox(seat)->parentWidget());
            EXPECT_GT(list->geometry().left(), name.right());
            EXPECT_TRUE(
                list->geometry().intersects(QRect(list->x(), name.top(), 1, name.height())));
        }
        EXPECT_EQ(d.levelList(1)->currentIndex(), 2);
        EXPECT_EQ(d.levelList(2)->currentIndex(), 1);
        EXPECT_EQ(d.levelList(3)->currentIndex(), 0);
        // Seat 2 made easy with the keyboard, two steps up; seat 4 strong; seat 3 left as it is.
        d.levelList(1)->setFocus();
        QTest::keyClick(d.levelList(1), Qt::Key_Up);
        QTest::keyClick(d.levelList(1), Qt::Key_Up);
        d.levelList(3)->setCurrentIndex(2);
        Button(d, QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(state().frame.AI, (std::array<std::int16_t, 4>{1, 2, 7, 1}));
    auto expected = DefaultSettings();
    expected["Players/AI0"] = "1";
    expected["Players/AI1"] = "2";
    expected["Players/AI2"] = "7";
    expected["Players/AI3"] = "1";
    EXPECT_EQ(settings.Stored(), expected);
    EXPECT_TRUE(WaitsForHuman(w()));

    // Opened again: the lists show what was saved.
    Open([&](SettingsDialog& d) {
        EXPECT_EQ(d.levelList(1)->currentIndex(), 0);
        EXPECT_EQ(d.levelList(2)->currentIndex(), 1);
        EXPECT_EQ(d.levelList(3)->currentIndex(), 2);
        d.reject();
    });

    // And after the program starts again.
    window.reset();
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(state().frame.AI, (std::array<std::int16_t, 4>{1, 2, 7, 1}));
}

// A save that cannot be made (here a folder stands in the settings file's place) is told in a
// message box naming the file and the reason; the new values stay in the game.
TEST_F(SettingsDialogTest, OkTellsOfAFailedSaveAndKeepsTheValues) {
    QDir().mkpath(settings.file());
    ASSERT_NO_FATAL_FAILURE(Start());
    // The box opens inside the dialog's OK, where the answerer that runs this script is busy:
    // a timer of its own closes it.
    ModalAnswerer inner;
    inner.onDialog = [](QWidget*) {};  // the dialog is the script's
    Open([&](SettingsDialog& d) {
        d.nameBox(0)->setText(QStringLiteral("Tallentamaton"));
        Button(d, QStringLiteral("OK"))->click();
    });
    ASSERT_EQ(inner.boxes.size(), 1u);
    const ModalAnswerer::Box& box = inner.boxes.front();
    EXPECT_EQ(box.title, QStringLiteral("Kurpalotti"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.text, QStringLiteral("Asetuksia ei voitu tallentaa tiedostoon %1. Tiedoston "
                                       "paikalla on jotain muuta kuin tiedosto.")
                            .arg(settings.file()));
    EXPECT_EQ(state().pileTitles[0], "Tallentamaton");
    EXPECT_EQ(w().table()->label(0)->text(), QStringLiteral("Tallentamaton"));
    EXPECT_TRUE(QFileInfo(settings.file()).isDir());
    EXPECT_TRUE(WaitsForHuman(w()));
}

// ---------------------------------------------------------------- the choices

// Answers the question box that OK raises inside the dialog (where the answerer running the
// script is busy) with OK or Cancel.
struct QuestionAnswerer : ModalAnswerer {
    explicit QuestionAnswerer(QMessageBox::StandardButton answer) {
        onDialog = [](QWidget*) {};  // the dialog is the script's
        onBox = [answer](QMessageBox* box) {
            box->button(answer)->click();
            return true;
        };
    }
};

// The game type's presets, the boxes over them, and OK's question: Cancel keeps the dialog open
// with nothing applied; OK deals anew under the new rules and the scores stay.
TEST_F(SettingsDialogTest, AGameTypeSetsItsPresetsTheBoxesOverrideAndOkAsksFirst) {
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree ? "OK in the question box" : "Cancel in the question box");
        SettingsFolder folder;
        ASSERT_NO_FATAL_FAILURE(Start());
        state().scores = {2, 3, 0, 1};
        const std::vector<Card> hand = Hand();
        const int deals = events.deals;
        QuestionAnswerer inner(agree ? QMessageBox::Ok : QMessageBox::Cancel);
        Open([&](SettingsDialog& d) {
            ASSERT_TRUE(d.gameTypeList()->isEnabled());
            // Espanjalainen kurpalotti, two steps down the list by the keyboard: its presets.
            d.gameTypeList()->setFocus();
            QTest::keyClick(d.gameTypeList(), Qt::Key_Down);
            QTest::keyClick(d.gameTypeList(), Qt::Key_Down);
            ASSERT_EQ(d.gameTypeList()->currentIndex(), 2);
            EXPECT_TRUE(d.royalsCanOpenBox()->isChecked());
            EXPECT_TRUE(d.only10sBox()->isChecked());
            EXPECT_TRUE(d.deucesWildBox()->isChecked());
            // A box over the presets, by a click.
            QTest::mouseClick(d.deucesWildBox(), Qt::LeftButton, {},
                              d.deucesWildBox()->rect().center());
            EXPECT_FALSE(d.deucesWildBox()->isChecked());
            Button(d, QStringLiteral("OK"))->click();
            ASSERT_EQ(inner.boxes.size(), 1u);
            // The deal under way would be left: the question says how it counts.
            EXPECT_EQ(inner.boxes[0].text,
                      QStringLiteral("Haluatko varmasti aloittaa uuden pelin? Peli täytyy "
                                     "aloittaa alusta, jos muutat sääntöjä. Kesken oleva jako "
                                     "lasketaan tilastoihin viimeiseksi sijaksesi."));
            EXPECT_EQ(inner.boxes[0].icon, QMessageBox::Question);
            EXPECT_EQ(d.isVisible(), !agree) << "Cancel keeps the dialog open";
            if (!agree) {
                EXPECT_EQ(d.gameTypeList()->currentIndex(), 2) << "its entries as they were";
                EXPECT_FALSE(d.deucesWildBox()->isChecked());
                d.reject();
            }
        });
        if (agree) {
            EXPECT_EQ(state().rules.GameType, 2);
            EXPECT_TRUE(state().rules.RoyalsCanOpen);
            EXPECT_TRUE(state().rules.Only10s);
            EXPECT_FALSE(state().rules.DeucesWild);
            EXPECT_EQ(events.deals, deals + 1) << "a new deal";
            EXPECT_EQ(folder.Stored().at("Rules/GameType"), "2");
            EXPECT_EQ(folder.Stored().at("Rules/DeucesWild"), "False");
        } else {
            EXPECT_EQ(state().rules.GameType, 0);
            EXPECT_TRUE(state().rules.DeucesWild);
            EXPECT_FALSE(state().rules.Only10s);
            EXPECT_EQ(events.deals, deals);
            EXPECT_EQ(Hand(), hand);
            EXPECT_FALSE(folder.Exists()) << "nothing saved";
        }
        EXPECT_EQ((std::array<std::int32_t, 4>{2, 3, 0, 1}), state().scores) << "scores stay";
        EXPECT_TRUE(WaitsForHuman(w()));
        window.reset();
    }
}

// The boxes alone change the rules from the next decision: no question, no new deal.
TEST_F(SettingsDialogTest, TheRuleBoxesAloneChangeTheRulesWithoutANewDeal) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::vector<Card> hand = Hand();
    const int deals = events.deals;
    QuestionAnswerer inner(QMessageBox::Ok);
    Open([&](SettingsDialog& d) {
        d.royalsCanOpenBox()->click();
        d.only10sBox()->click();
        Button(d, QStringLiteral("OK"))->click();
    });
    EXPECT_TRUE(inner.boxes.empty()) << "OK asked about a new game";
    EXPECT_FALSE(state().rules.RoyalsCanOpen);
    EXPECT_TRUE(state().rules.Only10s);
    EXPECT_EQ(state().rules.GameType, 0);
    EXPECT_EQ(events.deals, deals);
    EXPECT_EQ(Hand(), hand);
    EXPECT_EQ(settings.Stored().at("Rules/RoyalsCanOpen"), "False");
    EXPECT_EQ(settings.Stored().at("Rules/Only10s"), "True");
    EXPECT_TRUE(WaitsForHuman(w()));
}

// Any key pressed in the list applies the presets of its entry again, even one that moves
// nothing.
TEST_F(SettingsDialogTest, AKeyInTheGameTypeListAppliesItsPresetsAgain) {
    settings.Store("[Rules]\nGameType=0\nDeucesWild=False\nRoyalsCanOpen=False\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    Open([&](SettingsDialog& d) {
        EXPECT_FALSE(d.deucesWildBox()->isChecked());
        d.gameTypeList()->setFocus();
        QTest::keyClick(d.gameTypeList(), Qt::Key_Up);  // already the first entry
        EXPECT_EQ(d.gameTypeList()->currentIndex(), 0);
        EXPECT_TRUE(d.deucesWildBox()->isChecked());
        EXPECT_TRUE(d.royalsCanOpenBox()->isChecked());
        EXPECT_FALSE(d.only10sBox()->isChecked());
        d.reject();
    });
}

// The card back and the sound: saved by OK, shown on the table and in the menu at once, and
// there again after a restart; the menu's sound switch and the dialog's box agree both ways.
TEST_F(SettingsDialogTest, CardBackSoundAndAnimationAreSavedAndComeBackAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(w().menu().sound->isChecked());
    const QImage deckBefore = w().table()->picture(kDeck)->image().toImage();
    Open([&](SettingsDialog& d) {
        EXPECT_EQ(d.cardBackList()->count(), static_cast<int>(std::size(kCardBacks)));
        EXPECT_EQ(d.cardBackList()->currentIndex(), 0) << "the deck's own back, 54";
        EXPECT_TRUE(d.soundBox()->isChecked());
        EXPECT_TRUE(d.animatedCardsBox()->isChecked()) << "cards glide unless asked not to";
        EXPECT_EQ(d.animatedCardsBox()->text().remove(QLatin1Char('&')),
                  QStringLiteral("Liikkuvat kortit"));
        for (int i = 0; i < d.cardBackList()->count(); ++i)
            EXPECT_FALSE(d.cardBackList()->itemIcon(i).isNull()) << "entry " << i;
        d.cardBackList()->setCurrentIndex(3);
        d.soundBox()->click();
        d.animatedCardsBox()->click();
        Button(d, QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(state().frame.CardBack, kCardBacks[3]);
    EXPECT_FALSE(state().frame.Sound);
    EXPECT_FALSE(w().menu().sound->isChecked());
    EXPECT_NE(w().table()->picture(kDeck)->image().toImage(), deckBefore) << "the Deck redrawn";
    EXPECT_EQ(settings.Stored().at("Settings/CardBack"), std::to_string(kCardBacks[3]));
    EXPECT_EQ(settings.Stored().at("Settings/Sound"), "False");
    EXPECT_FALSE(state().frame.AnimatedCards);
    EXPECT_EQ(settings.Stored().at("Settings/AnimatedCards"), "False");

    window.reset();
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_FALSE(w().menu().sound->isChecked());
    Open([&](SettingsDialog& d) {
        EXPECT_EQ(d.cardBackList()->currentIndex(), 3);
        EXPECT_FALSE(d.soundBox()->isChecked());
        EXPECT_FALSE(d.animatedCardsBox()->isChecked());
        d.reject();
    });
    // The menu's switch, then the dialog shows it.
    w().menu().sound->trigger();
    EXPECT_TRUE(state().frame.Sound);
    Open([&](SettingsDialog& d) {
        EXPECT_TRUE(d.soundBox()->isChecked());
        d.reject();
    });
}

// Values out of range in the file: the game behaves as before, the dialog shows the nearest
// choice, and OK with those choices untouched keeps the stored values.
TEST_F(SettingsDialogTest, ValuesOutOfRangeShowTheNearestChoiceAndAreKept) {
    struct Case {
        const char* file;
        int backShown, languageShown, typeShown;
        const char* backStored;
        const char* languageStored;
        const char* typeStored;
    };
    const Case cases[] = {
        {"[Settings]\nCardBack=99\nLanguage=7\n[Rules]\nGameType=9\n", 7, 0, 0, "99", "7", "0"},
        {"[Settings]\nCardBack=-5\nLanguage=-1\n[Rules]\nGameType=-3\n", 1, 0, 0, "-5", "-1", "0"},
        {"[Settings]\nCardBack=abc\nLanguage=zz\n", 0, 0, 0, "54", "0", "0"},
        {"[Settings]\nCardBack=57\nLanguage=1\n[Rules]\nGameType=1\n", 4, 1, 1, "57", "1", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SettingsFolder folder;
        folder.Store(c.file);
        ASSERT_NO_FATAL_FAILURE(Start());
        Open([&](SettingsDialog& d) {
            EXPECT_EQ(d.cardBackList()->currentIndex(), c.backShown);
            EXPECT_EQ(d.languageList()->currentIndex(), c.languageShown);
            EXPECT_EQ(d.gameTypeList()->currentIndex(), c.typeShown);
            Button(d, TextOf(w(), &Texts::ok))->click();
        });
        EXPECT_EQ(folder.Stored().at("Settings/CardBack"), c.backStored);
        EXPECT_EQ(folder.Stored().at("Settings/Language"), c.languageStored);
        EXPECT_EQ(folder.Stored().at("Rules/GameType"), c.typeStored);
        window.reset();
    }
}

// English chosen in the dialog shows at once: menus, captions, the status line, the action
// button and the default names, with no new deal; a refused card is told in English; Suomi
// brings every text back as it was.
TEST_F(SettingsDialogTest, EnglishShowsAtOnceWithNoNewDealAndSuomiBringsFinnishBack) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Arrange(w(), {C(5), C(6, 1), C(7), C(8), C(9)}, {C(4, 3)});
    ASSERT_TRUE(WaitsForHuman(w()));
    ClickCard(w(), 0);
    ASSERT_EQ(ActionCaption(w()), kPlayCard);
    const std::vector<Card> hand = Hand();
    const int deals = events.deals;
    auto choose = [&](int language) {
        Open(
            [&](SettingsDialog& d) {
                EXPECT_EQ(d.languageList()->itemText(0), QStringLiteral("Suomi"));
                EXPECT_EQ(d.languageList()->itemText(1), QStringLiteral("English"));
                d.languageList()->setCurrentIndex(language);
                Button(d, QStringLiteral("OK"))->click();
            },
            /*selection=*/true);
    };

    choose(1);
    EXPECT_EQ(state().frame.Language, kLanguageEnglish);
    EXPECT_EQ(w().menu().newGame->text(), QStringLiteral("&New Game"));
    EXPECT_EQ(w().statusLine()->text(), QStringLiteral("Choose cards."));
    EXPECT_EQ(ActionCaption(w()), TextOf(w(), &Texts::playCard));
    EXPECT_NE(ActionCaption(w()), kPlayCard);
    for (int seat = 0; seat < kSeats; ++seat)
        EXPECT_EQ(w().table()->label(seat)->text(), QStringLiteral("Player %1").arg(seat + 1));
    EXPECT_EQ(w().table()->picture(kDeck)->toolTip().left(5), QStringLiteral("Deck:"));
    EXPECT_EQ(events.deals, deals) << "no new deal";
    EXPECT_EQ(Hand(), hand);
    EXPECT_EQ(settings.Stored().at("Settings/Language"), "1");
    EXPECT_EQ(settings.Stored().at("Players/Name0"), "Player 1");
    // The dialog itself, opened again, in English.
    Open(
        [&](SettingsDialog& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Settings"));
            EXPECT_NE(Button(d, QStringLiteral("Cancel")), nullptr);
            d.reject();
        },
        /*selection=*/true);
    // A refusal: the nine on the trick takes nothing lower.
    ClickCard(w(), 0);  // the five withdrawn
    Arrange(w(), {C(5), C(6, 1), C(7), C(8), C(9)}, {C(9, 3)});
    ClickCard(w(), 0);
    EXPECT_EQ(w().statusLine()->text(), QStringLiteral("Choose nine or a larger card."));

    choose(0);
    EXPECT_EQ(w().menu().newGame->text(), QStringLiteral("&Uusi peli"));
    EXPECT_EQ(w().statusLine()->text(), QStringLiteral("Valitse ysi tai isompi kortti."));
    EXPECT_EQ(w().table()->label(0)->text(), QStringLiteral("Pelaaja 1"));
    EXPECT_EQ(settings.Stored().at("Settings/Language"), "0");
    EXPECT_EQ(events.deals, deals);
}

// English and another game type in one OK: the question is asked in English, its buttons too,
// since English is what the game speaks from that OK on.
TEST_F(SettingsDialogTest, ALanguageAndAGameTypeInOneOkAskInTheNewLanguage) {
    ASSERT_NO_FATAL_FAILURE(Start());
    QStringList buttons;
    QString question;
    QuestionAnswerer inner(QMessageBox::Cancel);
    inner.onBox = [&](QMessageBox* box) {
        question = box->text();
        for (auto which : {QMessageBox::Ok, QMessageBox::Cancel})
            buttons << box->button(which)->text();
        box->button(QMessageBox::Cancel)->click();
        return true;
    };
    Open([&](SettingsDialog& d) {
        d.languageList()->setCurrentIndex(1);
        d.gameTypeList()->setCurrentIndex(1);
        Button(d, QStringLiteral("OK"))->click();
        EXPECT_TRUE(d.isVisible()) << "Cancel keeps the dialog open";
        d.reject();
    });
    EXPECT_EQ(question, QStringLiteral("Are you sure you want to start a new game? You must "
                                       "restart the game after changing the rules. The deal in "
                                       "progress counts as your last place in the statistics."));
    EXPECT_EQ(buttons, (QStringList{"OK", "Cancel"}));
    EXPECT_EQ(state().frame.Language, kLanguageFinnish) << "nothing applied";
}

// The dialog by keyboard, in both languages: Tab goes through it as it reads (each level list
// right after its seat's name), every caption has an access key no other caption has, Alt and a
// label's key reach the control it names, the level lists are named for their seats and the
// card backs by their looks.
class SettingsDialogKeys : public SettingsDialogTest, public ::testing::WithParamInterface<int> {};

TEST_P(SettingsDialogKeys, TabFollowsTheDialogAndEveryCaptionHasItsOwnKey) {
    settings.Store(("[Settings]\nLanguage=" + std::to_string(GetParam()) +
                    "\n[Players]\nName2=Äijä-Pekka\n")
                       .c_str());
    ASSERT_NO_FATAL_FAILURE(Start());
    const bool english = GetParam() == kLanguageEnglish;
    Open([&](SettingsDialog& d) {
        QPushButton* ok = Button(d, QStringLiteral("OK"));
        QPushButton* cancel = Button(d, english ? QStringLiteral("Cancel") : QStringLiteral("Peruuta"));
        const std::vector<QWidget*> expected = {
            d.gameTypeList(), d.royalsCanOpenBox(), d.only10sBox(), d.deucesWildBox(),
            d.speedSlider(),  d.nameBox(0),         d.nameBox(1),   d.levelList(1),
            d.nameBox(2),     d.levelList(2),       d.nameBox(3),   d.levelList(3),
            d.cardBackList(), d.soundBox(),         d.languageList(), d.animatedCardsBox(),
            ok,               cancel};
        d.gameTypeList()->setFocus();
        std::vector<QWidget*> walked = {QApplication::focusWidget()};
        for (std::size_t i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked.push_back(QApplication::focusWidget());
        }
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(walked[i], expected[i]) << "stop " << i;

        // Every caption: one key, none shared.
        std::map<QChar, QString> keys;
        int captions = 0;
        const auto keyOf = [&](const QString& caption) {
            ++captions;
            const QKeySequence key = QKeySequence::mnemonic(caption);
            EXPECT_FALSE(key.isEmpty()) << caption.toStdString() << " has no access key";
            if (key.isEmpty()) return;
            const QChar c = key.toString().back().toCaseFolded();
            EXPECT_TRUE(keys.emplace(c, caption).second)
                << caption.toStdString() << " and " << keys[c].toStdString() << " share a key";
        };
        for (QLabel* label : d.findChildren<QLabel*>())
            if (label->buddy()) keyOf(label->text());
        for (QAbstractButton* button : d.findChildren<QAbstractButton*>())
            if (!button->text().isEmpty()) keyOf(button->text());
        EXPECT_EQ(captions, 15);

        // Alt and a label's key take the keyboard to the control the label names.
        for (QLabel* label : d.findChildren<QLabel*>()) {
            if (!label->buddy()) continue;
            QTest::keySequence(&d, QKeySequence::mnemonic(label->text()));
            EXPECT_EQ(QApplication::focusWidget(), label->buddy()) << label->text().toStdString();
        }

        EXPECT_EQ(d.levelList(1)->accessibleName(),
                  english ? QStringLiteral("Player 2: level") : QStringLiteral("Pelaaja 2: taso"));
        EXPECT_EQ(d.levelList(2)->accessibleName(),
                  english ? QStringLiteral("Äijä-Pekka: level") : QStringLiteral("Äijä-Pekka: taso"));
        QComboBox* backs = d.cardBackList();
        ASSERT_EQ(backs->count(), 8);
        std::set<QString> names;
        for (int i = 0; i < backs->count(); ++i)
            names.insert(backs->itemData(i, Qt::AccessibleTextRole).toString());
        EXPECT_EQ(names.size(), 8u) << "each back its own name";
        EXPECT_EQ(backs->itemData(0, Qt::AccessibleTextRole).toString(),
                  english ? QStringLiteral("Red") : QStringLiteral("Punainen"));
        d.reject();
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsDialogKeys, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Finnish" : "English"; });

}  // namespace
}  // namespace kurpalotti::gui
