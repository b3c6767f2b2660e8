#include "WindowFixture.h"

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

void WindowTest::TearDown() {
    form_.reset();
    Form1 = nullptr;
}

QWidget* WindowTest::Window() const {
    return form_->Native().widget;
}

void WindowTest::WithModalBox(const std::function<void()>& open,
                              const std::function<void(QWidget* box)>& whileOpen) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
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

int main(int argc, char** argv) {
    // The window tests run offscreen unless told otherwise, test discovery at build time included.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    Application->Initialize(argc, argv);
    return RUN_ALL_TESTS();
}
