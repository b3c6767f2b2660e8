// The start-up benchmark weighs the calculator against its window written straight against Qt; that
// figure means something only while the two windows look the same.

#include "WindowFixture.h"

#include "PlainWindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QStyleHints>
#include <QTest>

namespace {

// The window as it looks while it is the active one.
QImage Picture(QWidget* window) {
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    return window->grab().toImage();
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
    const QImage yardstick = Picture(plain.get());
    const QImage calculator = Picture(Window());
    ASSERT_EQ(yardstick.size(), calculator.size());
    EXPECT_TRUE(yardstick == calculator) << "the yardstick draws a different window";

    hints->setCursorFlashTime(flashTime);
}
