// The bare Qt program that the whole-program benchmark measures the game
// against: a fixed 732 x 620 black window, as large as the game's play area,
// with one label. With --move the label moves one pixel down every 10 ms
// (a precise QTimer), so that every tick puts a frame on the screen; without
// it the window only shows itself and waits.
//   usage: velmo_qt_baseline [--move]

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const bool move = QApplication::arguments().contains(QStringLiteral("--move"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Qt baseline"));
    window.setFixedSize(732, 620);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    QLabel label(QStringLiteral("うさぎ"), &window);
    QFont font = label.font();
    font.setPointSize(36);
    font.setBold(true);
    label.setFont(font);
    label.adjustSize();
    label.move(300, 0);

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &label, [&label] {
        const int y = label.y() + 1;
        label.move(label.x(), y > 540 ? 0 : y);
    });
    if (move) {
        timer.start(10);
    }
    window.show();
    return QApplication::exec();
}
