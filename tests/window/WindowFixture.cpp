/*
 * Creates and shows the calculator form before a test and destroys it afterwards, and gives tests
 * the means to type into its widgets and to act on a modal box while that box blocks its caller.
 * main settles the platform plugin before Application->Initialize and runs the tests after it.
 * Window() goes through form_, so it may be called only between SetUp and TearDown.
 */
#include "WindowFixture.h"

#include "Cases.h"
#include "Native.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

void WindowTest::SetUp() {
    form_ = std::make_unique<TForm1>();
    Form1 = form_.get();
    form_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
}

// Form1 is a plain alias of what form_ owns. It still points at the form while the form is being
// destroyed and is cleared afterwards, so it does not dangle between tests.
void WindowTest::TearDown() {
    form_.reset();
    Form1 = nullptr;
}

QWidget* WindowTest::Window() const {
    return Native(*form_).widget;
}

void WindowTest::WithModalBox(const std::function<void()>& open,
                              const std::function<void(QWidget* box)>& whileOpen) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    // open() does not return while the box is up, so the callback has to come from a timer served
    // by the box's own event loop. seen is set before whileOpen runs, because whileOpen may
    // process events and let this timer fire again.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || seen)
            return;
        seen = true;
        whileOpen(box);
        if (box == QApplication::activeModalWidget())
            box->close(); // never leave the test hanging on a box left open
    });
    poll.start();
    QTimer limit; // a box that never comes must not hang the test either
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    limit.start(10000);
    open();
    poll.stop();
    EXPECT_TRUE(seen) << "no modal box appeared";
}

QString Qt16(std::u16string_view text) {
    return ToQt(text);
}

void TypeKeys(QWidget* target, std::string_view keys) {
    for (const cases::Key& key : cases::Keys(keys)) {
        if (key.name.empty() && key.character < 0x80)
            QTest::keyClicks(target, QString(QChar(key.character)));
        else if (key.name.empty()) // QTest maps only ASCII to keys; a Cyrillic letter comes as text
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown,
                                QString(QChar(key.character)), Qt::NoModifier);
        else if (key.name == "Backspace")
            QTest::keyClick(target, Qt::Key_Backspace);
        else if (key.name == "Delete")
            QTest::keyClick(target, Qt::Key_Delete);
        else if (key.name == "Home")
            QTest::keyClick(target, Qt::Key_Home);
        else if (key.name == "End")
            QTest::keyClick(target, Qt::Key_End);
        else
            ADD_FAILURE() << "no key named " << key.name;
    }
}

int main(int argc, char** argv) {
    // The window tests run offscreen unless told otherwise, test discovery at build time included.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    Application->Initialize(argc, argv);
    return RUN_ALL_TESTS();
}
