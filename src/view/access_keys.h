// Access keys for a window's captions: each caption gets an "&" before one character that no
// other caption of the window has, so Alt and that key reach its control in either language
// without a hand-kept list of letters.
#pragma once

#include <QString>
#include <QStringList>

namespace kurpalotti {

// The captions (plain text, in the order a reader meets them) with an access key each where one
// is free: first the start of a word not yet taken, caption by caption; then, for the captions
// left without, any letter or digit not yet taken. Keys are told apart without case. An "&" the
// text itself holds is doubled, so it shows as written. A caption with no free character keeps
// none.
QStringList WithAccessKeys(const QStringList& captions);

}  // namespace kurpalotti
