#include "Native.h"

#include <commctrl.h>

namespace {

// A multi-line edit without scroll bars; it wraps words unless ES_AUTOHSCROLL.
constexpr DWORD kMemoStyle = ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | WS_TABSTOP;

// Tab and Esc belong to the window, as in a dialog: Tab moves on, Esc does not close anything.
bool MemoKeys(HWND memo, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg != WM_GETDLGCODE)
        return false;
    result = ClassProc(memo, msg, wParam, lParam);
    if (const auto* key = reinterpret_cast<const MSG*>(lParam);
        key && (key->message == WM_KEYDOWN || key->message == WM_CHAR) &&
        (key->wParam == VK_TAB || key->wParam == VK_ESCAPE))
        result &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    return true;
}

} // namespace

TMemo::TMemo(TWinControl* parent)
    : TWinControl(parent, NewNative(WC_EDITW, kMemoStyle, WS_EX_CLIENTEDGE)) {
    Native().OnMessage = MemoKeys;
}

std::u16string TMemo::Text() const {
    return TextOf(Native());
}

void TMemo::SetText(std::u16string_view text) {
    std::u16string lines; // the edit breaks lines only at CR LF
    lines.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines += u"\r\n";
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            lines += c;
        }
    }
    SetTextOf(Native(), lines);
}

void TMemo::SetReadOnly(bool readOnly) {
    SetReadOnlyOf(Native(), readOnly);
}

// An edit takes its wrapping only when created: a change once the window exists makes a new
// window in the old one's place, with its text, state, position, font and place in the tab order.
void TMemo::SetWordWrap(bool wrap) {
    TNative& native = Native();
    const HWND old = native.hwnd;
    if (!old) {
        SetStyleBit(native, ES_AUTOHSCROLL, !wrap);
        return;
    }
    const LONG style = GetWindowLongW(old, GWL_STYLE);
    if (bool(style & ES_AUTOHSCROLL) != wrap)
        return;
    RECT rect;
    GetWindowRect(old, &rect);
    MapWindowPoints(nullptr, GetParent(old), reinterpret_cast<POINT*>(&rect), 2);
    const std::wstring text = ToWide(WindowText(old));
    const HWND memo =
        CreateWindowExW(GetWindowLongW(old, GWL_EXSTYLE), WC_EDITW, text.c_str(),
                        wrap ? style & ~ES_AUTOHSCROLL : style | ES_AUTOHSCROLL, rect.left,
                        rect.top, rect.right - rect.left, rect.bottom - rect.top, GetParent(old),
                        reinterpret_cast<HMENU>(GetWindowLongPtrW(old, GWLP_ID)),
                        GetModuleHandleW(nullptr), nullptr);
    if (!memo)
        return;
    SetWindowPos(memo, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    native.hwnd = memo;
    AdoptPart(native, memo);
    DestroyWindow(old);
    ApplyFont(*this);
}
