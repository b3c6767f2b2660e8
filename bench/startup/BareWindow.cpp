// The yardstick for the calculator's start-up: an empty window of the same toolkit, with the same
// window flags and size as the calculator's, and nothing else.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint |
                                Qt::WindowStaysOnTopHint);
    window.setFixedSize(318, 311);
    window.show();
    return app.exec();
}
