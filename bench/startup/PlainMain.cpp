// The start-up yardstick without the form library: the calculator's window made of plain Qt
// widgets, shown, and the event loop.

#include "PlainWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::unique_ptr<QWidget> window = MakePlainWindow();
    window->show();
    return app.exec();
}
