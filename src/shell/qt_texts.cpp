/*
 * Installs or removes one translator as the language changes, with flags remembering whether its
 * file is loaded and whether it is installed.
 */
#include "shell/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include "text/catalogue.h"

namespace kurpalotti {

QString QtTexts::FinnishFile() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_fi.qm");
}

QtTexts::~QtTexts() {
    if (installed_) QCoreApplication::removeTranslator(&finnish_);
}

bool QtTexts::Follow(std::int16_t language) {
    const bool finnish = language != kLanguageEnglish;
    // A failed load is tried again at the next call for Finnish.
    if (finnish && !loaded_) loaded_ = finnish_.load(finnishFile_);
    const bool install = finnish && loaded_;
    if (install != installed_) {
        if (install)
            QCoreApplication::installTranslator(&finnish_);
        else
            QCoreApplication::removeTranslator(&finnish_);
        installed_ = install;
    }
    // English gives false == false, hence true; Finnish without its file gives false == true,
    // hence false.
    return install == finnish;
}

}  // namespace kurpalotti
