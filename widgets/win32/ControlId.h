#pragma once

// The control ID (GWLP_ID) of a named control: a hash of TControl::SetName's name, so that
// automation tools, which know Win32 controls by their IDs, and this backend's tests find a
// control by its name from outside the process. It is never 1 to 9 (IDOK, IDCANCEL, …, which the
// dialog manager sends for Enter and Esc) nor 0xFFFF (IDC_STATIC, the ID of unnamed controls).

#include <cstdint>
#include <string_view>

constexpr int kUnnamedControlId = 0xFFFF;

constexpr int ControlIdOfName(std::u16string_view name) {
    std::uint32_t hash = 2166136261u; // FNV-1a over the UTF-16 units
    for (char16_t unit : name) {
        hash ^= unit;
        hash *= 16777619u;
    }
    return 0x100 + static_cast<int>(hash % (0xFF00u - 0x100u));
}
