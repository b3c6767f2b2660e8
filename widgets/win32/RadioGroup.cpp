#include "ControlId.h"
#include "Native.h"

#include <commctrl.h>

namespace {

// The items share the box's height evenly in one column below the caption line, as the classic
// form library arranges them (its margins, in layout pixels, scaled with the font).
RECT ItemBounds(SIZE box, HFONT font, int index, int count) {
    TEXTMETRICW metrics{};
    const HDC dc = MeasuringDC();
    const HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);

    const int line = metrics.tmHeight > 0 ? int(metrics.tmHeight) : 13;
    auto px = [line](int v) { return MulDiv(v, line, 13); };
    const int free = box.cy - line - px(5);
    const int rowHeight = free / count;
    const int top = line + px(1) + (free % count) / 2 + index * rowHeight;
    return {px(8), top, px(8) + box.cx - px(10), top + rowHeight};
}

SIZE BoxSize(HWND box) {
    RECT rect;
    GetClientRect(box, &rect);
    return {rect.right, rect.bottom};
}

// After a change of the box's size or font.
void Arrange(const TNative& native) {
    const int count = static_cast<int>(native.parts.size());
    if (count == 0)
        return;
    const auto font = reinterpret_cast<HFONT>(SendMessageW(native.hwnd, WM_GETFONT, 0, 0));
    const SIZE box = BoxSize(native.hwnd);
    for (int i = 0; i < count; ++i) {
        const RECT r = ItemBounds(box, font, i, count);
        SetWindowPos(native.parts[std::size_t(i)], nullptr, r.left, r.top, r.right - r.left,
                     r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The items' buttons, each made once in its place with its caption, font and check; the chosen
// one (or the first) is the group's tab stop.
void CreateItems(TNative& native) {
    const HFONT font = FontOf(*native.control);
    const SIZE box = BoxSize(native.hwnd);
    const int count = static_cast<int>(native.items.size());
    const int stop = native.chosen >= 0 ? native.chosen : 0;
    for (int i = 0; i < count; ++i) {
        const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0) |
                            (i == stop ? WS_TABSTOP : 0) | (native.style & WS_DISABLED);
        const HWND part =
            NewChildWindow(native.hwnd, WC_BUTTONW, native.items[std::size_t(i)], style, 0,
                           ItemBounds(box, font, i, count), kUnnamedControlId);
        if (!part)
            continue;
        AdoptPart(native, part);
        native.parts.push_back(part);
        if (font)
            SendMessageW(part, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (i == native.chosen)
            SendMessageW(part, BM_SETCHECK, BST_CHECKED, 0);
    }
}

} // namespace

TRadioGroup::TRadioGroup(TWinControl* parent)
    : TWinControl(parent, NewNative(WC_BUTTONW, BS_GROUPBOX, WS_EX_CONTROLPARENT)) {
    TNative& native = Native();
    native.OnMessage = [&native](HWND to, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (to != native.hwnd)
            return RadioKeys(to, msg, wParam, lParam, result);
        if (msg == WM_SIZE || msg == WM_SETFONT) {
            result = ClassProc(to, msg, wParam, lParam);
            Arrange(native);
            return true;
        }
        return EraseGroupBox(to, msg, wParam, result) ||
               RouteChildMessage(to, msg, wParam, lParam, result);
    };
    native.OnCreated = CreateItems;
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
    SetTextOf(Native(), caption);
}

void TRadioGroup::SetItems(const std::vector<std::u16string>& items) {
    TNative& native = Native();
    native.items.clear();
    for (const std::u16string& item : items)
        native.items.push_back(ToWide(item));
    native.chosen = -1;
    if (!native.hwnd)
        return;
    for (HWND part : std::vector<HWND>(native.parts))
        DestroyWindow(part); // its WM_NCDESTROY takes it out of parts
    native.parts.clear();
    CreateItems(native);
}

int TRadioGroup::ItemIndex() const {
    const TNative& native = Native();
    if (!native.hwnd)
        return native.chosen;
    for (std::size_t i = 0; i < native.parts.size(); ++i)
        if (SendMessageW(native.parts[i], BM_GETCHECK, 0, 0) == BST_CHECKED)
            return static_cast<int>(i);
    return -1;
}

void TRadioGroup::SetItemIndex(int index) {
    TNative& native = Native();
    if (!native.hwnd) {
        native.chosen = index >= 0 && index < std::ssize(native.items) ? index : -1;
        return;
    }
    for (std::size_t i = 0; i < native.parts.size(); ++i)
        SendMessageW(native.parts[i], BM_SETCHECK,
                     static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
    native.chosen = ItemIndex();
    UpdateRadioTabStops(native.hwnd);
}
