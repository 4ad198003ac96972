// Qt's own texts in the player's language: the standard buttons of a question box ("Peruuta"),
// a text field's menu, the dialogs Qt draws itself. Debian's Finnish translation of Qt
// (qt6-translations-l10n) while the game speaks Finnish, Qt's own English otherwise.
#pragma once

#include <QString>
#include <QTranslator>
#include <cstdint>

namespace kurpalotti {

class QtTexts {
public:
    // The translation file of Qt's own texts, where Qt's translations are installed.
    static QString FinnishFile();

    explicit QtTexts(QString finnishFile = FinnishFile()) : finnishFile_(std::move(finnishFile)) {}
    ~QtTexts();
    QtTexts(const QtTexts&) = delete;
    QtTexts& operator=(const QtTexts&) = delete;

    // Puts Qt's texts in the language of the Language value (1 English, any other Finnish).
    // False when Finnish is asked and its file cannot be read: Qt then stays English and the
    // game goes on.
    bool Follow(std::int16_t language);

private:
    QString finnishFile_;
    QTranslator finnish_;
    bool loaded_ = false;
    bool installed_ = false;
};

}  // namespace kurpalotti
