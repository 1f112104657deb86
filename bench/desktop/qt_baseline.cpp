// The bare Qt program that the whole-program benchmark measures the game
// against: a fixed 732 x 620 black window, as large as the game's play area,
// with one label. With --move N it shows N labels, side by side, and moves
// each one pixel down every 10 ms (one precise QTimer), so that every tick
// puts a frame on the screen, as the game does for the words of a level;
// without it the window only shows itself and waits. --at X,Y places the
// window, so that it can run beside the game on one screen; --caption TEXT
// gives the labels another caption than the Japanese word; --size WxH gives
// the window another size (the game's whole window, menu bar included);
// --menu puts a menu bar with the game's two captions at the window's top,
// kept in the window as the game keeps its own.
//   usage: velmo_qt_baseline [--move N] [--at X,Y] [--caption TEXT] [--size WxH] [--menu]

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// The value that follows `name` on the command line, or an empty text.
QString optionValue(const QStringList& arguments, const QString& name) {
    const auto at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool menu = std::find(argv + 1, argv + argc, std::string_view("--menu")) != argv + argc;
    if (menu) {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    }
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    const int movers = optionValue(arguments, QStringLiteral("--move")).toInt();
    const QStringList at = optionValue(arguments, QStringLiteral("--at")).split(QLatin1Char(','));
    const QStringList size =
        optionValue(arguments, QStringLiteral("--size")).split(QLatin1Char('x'));
    QString caption = optionValue(arguments, QStringLiteral("--caption"));
    if (caption.isEmpty()) {
        caption = QStringLiteral("うさぎ");
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Qt baseline"));
    window.setFixedSize(size.size() == 2 ? size.at(0).toInt() : 732,
                        size.size() == 2 ? size.at(1).toInt() : 620);
    if (at.size() == 2) {
        window.move(at.at(0).toInt(), at.at(1).toInt());
    }
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    window.setPalette(palette);
    window.setAutoFillBackground(true);

    if (menu) {
        auto* bar = new QMenuBar(&window);
        bar->addMenu(QStringLiteral("メニュー"));
        bar->addMenu(QStringLiteral("ヘルプ"));
        bar->setGeometry(0, 0, window.width(), bar->sizeHint().height());
    }

    // Words of the game's own length and size, one column each, started at
    // different heights as the game's words are.
    std::vector<std::unique_ptr<QLabel>> labels;
    const int count = movers > 0 ? movers : 1;
    for (int i = 0; i < count; ++i) {
        auto label = std::make_unique<QLabel>(caption, &window);
        QFont font = label->font();
        font.setPointSize(count > 1 ? 20 : 36);
        font.setBold(true);
        label->setFont(font);
        label->adjustSize();
        label->move(count > 1 ? 8 + i * (716 / count) : 300, (i * 73) % 540);
        labels.push_back(std::move(label));
    }

    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &window, [&labels] {
        for (const auto& label : labels) {
            const int y = label->y() + 1;
            label->move(label->x(), y > 540 ? 0 : y);
        }
    });
    if (movers > 0) {
        timer.start(10);
    }
    window.show();
    return QApplication::exec();
}
