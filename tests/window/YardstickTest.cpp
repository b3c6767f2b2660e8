// The start-up benchmark weighs the calculator against its window written straight against Qt; that
// figure means something only while the two windows look the same and start alike.

#include "WindowFixture.h"

#include "PlainWindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QStyleHints>
#include <QTest>

#include <string>
#include <vector>

namespace {

// The window as it looks while it is the active one.
QImage Picture(QWidget* window) {
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    return window->grab().toImage();
}

// Where the Tab stops are ("left,top width x height" in the window), in the window's tab order.
std::vector<std::string> TabStops(QWidget* window) {
    std::vector<std::string> stops;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus) {
            const QPoint at = w->mapTo(window, QPoint(0, 0));
            stops.push_back(QStringLiteral("%1,%2 %3x%4")
                                .arg(at.x())
                                .arg(at.y())
                                .arg(w->width())
                                .arg(w->height())
                                .toStdString());
        }
    return stops;
}

} // namespace

TEST_F(WindowTest, TheStartupYardstickLooksLikeTheCalculator) {
    QStyleHints* hints = QGuiApplication::styleHints();
    const int flashTime = hints->cursorFlashTime();
    hints->setCursorFlashTime(0); // the focused edit's cursor stays on rather than blinking

    const std::unique_ptr<QWidget> plain = MakePlainWindow();
    plain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plain.get()));
    EXPECT_EQ(plain->windowTitle(), Window()->windowTitle());
    EXPECT_EQ(plain->windowFlags(), Window()->windowFlags());
    EXPECT_EQ(plain->pos(), Window()->pos());
    EXPECT_EQ(TabStops(plain.get()), TabStops(Window()));
    const QImage yardstick = Picture(plain.get());
    const QImage calculator = Picture(Window());
    ASSERT_EQ(yardstick.size(), calculator.size());
    EXPECT_TRUE(yardstick == calculator) << "the yardstick draws a different window";

    hints->setCursorFlashTime(flashTime);
}
