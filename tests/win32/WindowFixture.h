#pragma once

// The real Signcalc.exe, started afresh for each test and driven from outside its process, as a
// user or an automation tool would: messages to its real controls (found by the control IDs the
// Win32 backend gives named controls), real keys through SendInput, and the real message box.
// (Wine 8 delivers another process's SendInput mouse clicks and the mouse's leaving a window
// unreliably, so the mouse is not used.)

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "Texts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND Form() const { return form_; }
    // The control named so in the window (TControl::SetName); fails the test when missing.
    HWND Control(std::u16string_view name) const;
    // The radio buttons of a radio group, in order.
    std::vector<HWND> Items(HWND group) const;

    // Messages to another process's controls, each bounded: a hung program fails the test.
    static std::u16string Text(HWND hwnd);
    static void SetText(HWND hwnd, std::u16string_view text);
    static LRESULT Send(HWND hwnd, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    static bool Checked(HWND hwnd) { return Send(hwnd, BM_GETCHECK) == BST_CHECKED; }

    // The position of a control in its parent's client area.
    static RECT PlaceInParent(HWND hwnd);

    // Real input, to the window in front.
    void BringToFront() const;
    static void Press(WORD key, bool shift = false);

    // Types `keys` as the window's cases write them (characters, and keys named in braces) into
    // the window in front, each character as the Unicode input a keyboard layout would give.
    static void Type(std::string_view keys);
    // Puts `text` on the clipboard and presses Ctrl+V.
    static void Paste(std::u16string_view text);
    // Tabs round the window until the focus is on `hwnd`, each Tab once the one before is seen.
    ::testing::AssertionResult TabTo(HWND hwnd) const;

    // The message box the program shows now, or null after `timeout`.
    HWND WaitForMessageBox(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // The window that has the keyboard focus in the program.
    HWND FocusedWindow() const;
    // Waits for the focus to be on `hwnd`; when it does not come, says where it is.
    ::testing::AssertionResult FocusComesTo(HWND hwnd) const;
    // A window for a failure's message: its class, control ID and text.
    static std::string Describe(HWND hwnd);

    // Waits up to `timeout` for `condition`; true if it came true.
    static bool WaitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // The layout's scale for this system: the height of "0" in the window's font over 13.
    static double ExpectedScale();
    // How wide a text is in the window's font.
    static int TextWidth(std::u16string_view text);

private:
    PROCESS_INFORMATION process_{};
    HWND form_ = nullptr;
};
