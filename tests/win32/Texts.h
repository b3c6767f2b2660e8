#pragma once

// What the Windows test programs share: texts between UTF-16, the system's wide strings and UTF-8
// for gtest's messages (Utf8.h), and a window's controls found by name as from outside, by their
// IDs.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "ControlId.h"
#include "Utf8.h"

#include <string>
#include <string_view>
#include <vector>

inline std::u16string U16(std::wstring_view text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

inline std::wstring Wide(std::u16string_view text) {
    return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

inline std::string Utf8(std::wstring_view text) {
    return Utf8(U16(text));
}

// The window's text, read in this process.
inline std::wstring ReadWindowText(HWND hwnd) {
    std::wstring text(std::size_t(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
    return text;
}

// Every control below `parent` named `name` (TControl::SetName): one, in a sound window.
inline std::vector<HWND> ControlsNamed(HWND parent, std::u16string_view name) {
    struct Find {
        int id;
        std::vector<HWND> found;
    } find{ControlIdOfName(name), {}};
    EnumChildWindows(
        parent,
        [](HWND hwnd, LPARAM lParam) {
            auto& f = *reinterpret_cast<Find*>(lParam);
            if (GetDlgCtrlID(hwnd) == f.id)
                f.found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.found;
}
