// Whether two pictures of the table show the same thing, pixel by pixel. A card's index letters
// are text in the deck's drawing, and the glyphs a window drew before (a seat's place by its
// name, say) may shade their edges a level or two apart from one window or process to another;
// no card, back, mark or place differs by so little.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <string>

namespace kurpalotti::gui {

inline ::testing::AssertionResult SamePicture(const QImage& a, const QImage& b) {
    constexpr int kShadeTolerance = 8;
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return ::testing::AssertionFailure()
               << "the pictures differ in size: " << a.width() << "x" << a.height() << " and "
               << b.width() << "x" << b.height();
    const QImage ia = a.convertToFormat(QImage::Format_RGB32);
    const QImage ib = b.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < ia.height(); ++y)
        for (int x = 0; x < ia.width(); ++x) {
            const QRgb pa = ia.pixel(x, y), pb = ib.pixel(x, y);
            if (std::abs(qRed(pa) - qRed(pb)) > kShadeTolerance ||
                std::abs(qGreen(pa) - qGreen(pb)) > kShadeTolerance ||
                std::abs(qBlue(pa) - qBlue(pb)) > kShadeTolerance)
                return ::testing::AssertionFailure()
                       << "the pictures differ at (" << x << ", " << y << ")";
        }
    return ::testing::AssertionSuccess();
}

}  // namespace kurpalotti::gui
