/*
 * Picks the game's texts for a language and hands them out by reference.
 */
#include "text/catalogue.h"

#include "text/catalogue_en.h"
#include "text/catalogue_fi.h"

namespace kurpalotti {

// No value is refused: a stored 7 or -1 gets the Finnish texts just as 0 does.
const Texts& TextsFor(std::int16_t language) {
    return language == kLanguageEnglish ? kEnglishTexts : kFinnishTexts;
}

}  // namespace kurpalotti
