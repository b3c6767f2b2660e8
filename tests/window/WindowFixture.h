#pragma once

#include "Unit1.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

// A fresh calculator window, shown on the test's platform, for each test.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QWidget* Window() const;
    template <class W> W* Find(const char* name) const {
        W* widget = Window()->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Runs `whileOpen` once a modal box is up, from inside its event loop, and returns once
    // the box has closed. Fails the test if no box appears.
    void WithModalBox(const std::function<void()>& open,
                      const std::function<void(QWidget* box)>& whileOpen);

    std::unique_ptr<TForm1> form_;
};

QString Qt16(std::u16string_view text);

// Types `keys` (as the window's cases write them: characters, and keys named in braces) into
// `target`, which has the focus, one key event after another.
void TypeKeys(QWidget* target, std::string_view keys);
