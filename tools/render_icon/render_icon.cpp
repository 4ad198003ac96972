// Renders the scalable icon to a square PNG at build time:
//   kurpalotti-render-icon ICON.svg SIZE OUT.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Loads the SVG, paints it over a transparent square and saves that, returning 2 for a wrong
// argument count and 1 for any later failure.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: kurpalotti-render-icon ICON.svg SIZE OUT.png\n", stderr);
        return 2;
    }
    // Set before the application object, which picks its platform plugin on construction;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    // Text that is no number gives 0, which the range check below refuses.
    const int size = QByteArray(argv[2]).toInt();
    if (!svg.isValid() || size <= 0 || size > 4096) {
        std::fprintf(stderr, "kurpalotti-render-icon: cannot render %s at %s\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    // Finishes the painting before the image is read for saving.
    painter.end();
    return image.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
}
