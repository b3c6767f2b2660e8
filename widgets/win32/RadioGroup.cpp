#include "ControlId.h"
#include "Native.h"

#include <commctrl.h>

namespace {

// The items share the box's height evenly in one column below the caption line, as the classic
// form library arranges them (its margins, in layout pixels, scaled with the font).
void Arrange(const TNative& native) {
    if (native.parts.empty())
        return;
    RECT box;
    GetClientRect(native.hwnd, &box);
    const HDC dc = GetDC(native.hwnd);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(native.hwnd, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(native.hwnd, dc);

    const int line = metrics.tmHeight > 0 ? int(metrics.tmHeight) : 13;
    auto px = [line](int v) { return MulDiv(v, line, 13); };
    const int count = static_cast<int>(native.parts.size());
    const int free = box.bottom - line - px(5);
    const int rowHeight = free / count;
    const int top = line + px(1) + (free % count) / 2;
    for (int i = 0; i < count; ++i)
        SetWindowPos(native.parts[std::size_t(i)], nullptr, px(8), top + i * rowHeight,
                     box.right - px(10), rowHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

TRadioGroup::TRadioGroup(TWinControl* parent)
    : TWinControl(parent, NewNative(parent, WC_BUTTONW, BS_GROUPBOX, WS_EX_CONTROLPARENT)) {
    TNative& native = Native();
    native.OnMessage = [&native](HWND to, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (to != native.hwnd)
            return RadioKeys(to, msg, wParam, lParam, result);
        if (msg == WM_SIZE || msg == WM_SETFONT) {
            result = DefSubclassProc(to, msg, wParam, lParam);
            Arrange(native);
            return true;
        }
        return EraseGroupBox(to, msg, wParam, result) ||
               RouteChildMessage(to, msg, wParam, lParam, result);
    };
    // Every change of the choice by the user, and only a change: a click on the chosen item, or
    // an item's BN_CLICKED on merely getting the focus, raises nothing.
    native.OnCommand = [this](HWND from, WORD code) {
        if (code != BN_CLICKED)
            return;
        if (SendMessageW(from, BM_GETCHECK, 0, 0) == BST_CHECKED)
            for (HWND part : Native().parts)
                if (part != from)
                    SendMessageW(part, BM_SETCHECK, BST_UNCHECKED, 0);
        UpdateRadioTabStops(Native().hwnd);
        const int now = ItemIndex();
        if (now == Native().chosen)
            return;
        Native().chosen = now;
        Notify(OnClick, this);
    };
}

void TRadioGroup::SetCaption(std::u16string_view caption) {
    SetWindowTextW(Native().hwnd, ToWide(caption).c_str());
}

void TRadioGroup::SetItems(const std::vector<std::u16string>& items) {
    TNative& native = Native();
    for (HWND part : std::vector<HWND>(native.parts))
        DestroyWindow(part); // its WM_NCDESTROY takes it out of parts
    native.parts.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const HWND part = CreateWindowExW(
            0, WC_BUTTONW, ToWide(items[i]).c_str(),
            WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0), 0, 0, 0, 0,
            native.hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kUnnamedControlId)),
            GetModuleHandleW(nullptr), nullptr);
        AdoptPart(native, part);
        native.parts.push_back(part);
    }
    native.chosen = -1;
    ApplyFont(*this); // arranges the items too
    if (!IsWindowEnabled(native.hwnd))
        SetEnabled(false);
    UpdateRadioTabStops(native.hwnd);
}

int TRadioGroup::ItemIndex() const {
    const std::vector<HWND>& parts = Native().parts;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (SendMessageW(parts[i], BM_GETCHECK, 0, 0) == BST_CHECKED)
            return static_cast<int>(i);
    return -1;
}

void TRadioGroup::SetItemIndex(int index) {
    TNative& native = Native();
    for (std::size_t i = 0; i < native.parts.size(); ++i)
        SendMessageW(native.parts[i], BM_SETCHECK,
                     static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
    native.chosen = ItemIndex();
    UpdateRadioTabStops(native.hwnd);
}
