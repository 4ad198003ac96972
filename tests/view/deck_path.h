// The card deck the view's tests draw with: Debian's generic artwork, which the game depends on.
#pragma once

#include <QString>

namespace kurpalotti::testing {

inline const QString kDeckPath = QStringLiteral("/usr/share/aisleriot/cards/tango.svgz");

}  // namespace kurpalotti::testing
