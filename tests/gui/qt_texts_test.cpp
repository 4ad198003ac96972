// Qt's own texts follow the game's language: the standard buttons of a question box and a text
// field's menu are Finnish while the game is, English once the player picks English, and Finnish
// again after. Without the translation file Qt stays English and the game goes on.
#include <QAbstractButton>
#include <QMessageBox>

#include "game/game_state.h"
#include "window_rig.h"

namespace kurpalotti::gui {
namespace {

class QtTextsTest : public WindowTest {
protected:
    // What Qt itself puts on a question box's Cancel button.
    static QString CancelButton() {
        QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Ok | QMessageBox::Cancel);
        return box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&'));
    }
    // The buttons of the game's own question box, OK first.
    QStringList GamesQuestionButtons() {
        QStringList texts;
        modals.onBox = [&](QMessageBox* box) {
            for (auto which : {QMessageBox::Ok, QMessageBox::Cancel})
                texts << box->button(which)->text();
            return false;
        };
        w().ShowMessage(MessageIcon::Question, MessageButtons::OkCancel, "?", "?");
        modals.onBox = nullptr;
        return texts;
    }
    static QString CopyInATextFieldsMenu() {
        return QCoreApplication::translate("QLineEdit", "&Copy").remove(QLatin1Char('&'));
    }
    void Speak(std::int16_t language) {
        Settings settings = SettingsOf(state());
        settings.frame.Language = language;
        game().ApplySettings(settings);
    }
};

TEST_F(QtTextsTest, QtSpeaksTheGamesLanguage) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(CancelButton(), QStringLiteral("Peru")) << "Qt's own Finnish";
    EXPECT_EQ(CopyInATextFieldsMenu(), QStringLiteral("Kopioi"));
    EXPECT_EQ(GamesQuestionButtons(), (QStringList{"OK", "Peruuta"}));
    Speak(kLanguageEnglish);
    EXPECT_EQ(CancelButton(), QStringLiteral("Cancel"));
    EXPECT_EQ(CopyInATextFieldsMenu(), QStringLiteral("Copy"));
    EXPECT_EQ(GamesQuestionButtons(), (QStringList{"OK", "Cancel"}));
    Speak(kLanguageFinnish);
    EXPECT_EQ(CancelButton(), QStringLiteral("Peru"));
    window.reset();
    EXPECT_EQ(CancelButton(), QStringLiteral("Cancel")) << "the window took its translation along";
}

TEST_F(QtTextsTest, AMissingTranslationLeavesQtEnglishAndTheGamePlaying) {
    qtFinnishFile = QStringLiteral("/nonexistent/qtbase_fi.qm");
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(CancelButton(), QStringLiteral("Cancel"));
    EXPECT_TRUE(WaitsForHuman(w()));
}

}  // namespace
}  // namespace kurpalotti::gui
