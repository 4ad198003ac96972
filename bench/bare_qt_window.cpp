// The yardstick for start-up time and memory: the least a Qt Widgets program can do to show a
// window of the game's client size (569 × 485), with the game's application font.
#include <QApplication>
#include <QFont>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.setFixedSize(569, 485);
    window.show();
    return QApplication::exec();
}
