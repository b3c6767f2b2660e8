#include "Application.h"

#include <algorithm>
#include <utility>

namespace {

// The system lays the box's text out at a width of its own choosing, well short of half the
// screen: once it has laid the box out, before the box shows, the text is laid out again at half
// the screen's width, and the box around it sized to match and centred on the screen.
void FitToHalfTheScreen(HWND box) {
    const HWND text = GetDlgItem(box, 0xFFFF);
    if (!text)
        return;
    const std::wstring shown = ToWide(WindowText(text));
    const LONG style = GetWindowLongW(text, GWL_STYLE);
    UINT flags = DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_LEFT;
    if (style & SS_NOPREFIX)
        flags |= DT_NOPREFIX;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    RECT wanted{0, 0, MessageTextWidth(screenWidth), 0};
    const HDC dc = GetDC(text);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)));
    DrawTextW(dc, shown.c_str(), int(shown.size()), &wanted, flags);
    SelectObject(dc, old);
    ReleaseDC(text, dc);

    RECT was;
    GetWindowRect(text, &was);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&was), 2);
    const int dx = wanted.right - (was.right - was.left);
    const int dy = wanted.bottom - (was.bottom - was.top);
    SetWindowPos(text, nullptr, 0, 0, wanted.right, wanted.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT frame;
    GetWindowRect(box, &frame);
    const int width = (frame.right - frame.left) + std::max(dx, 0);
    const int height = (frame.bottom - frame.top) + dy;
    // The others (the button) follow the text: down by its change of height, across by half its
    // widening, so that the button stays centred below it.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (child == text)
            continue;
        RECT place;
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(child, nullptr, place.left + std::max(dx, 0) / 2, place.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const TPixelBounds at =
        CentredOn({0, 0, screenWidth, GetSystemMetrics(SM_CYSCREEN)}, width, height);
    SetWindowPos(box, nullptr, at.left, at.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

HHOOK hook = nullptr;
WNDPROC systemBoxProc = nullptr;

// The box's own procedure, and once it has laid the box out, the text laid out again.
LRESULT CALLBACK BoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProcW(systemBoxProc, box, msg, wParam, lParam);
    if (msg == WM_INITDIALOG)
        FitToHalfTheScreen(box);
    return result;
}

LRESULT CALLBACK WhenTheBoxIsMade(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const HWND box = reinterpret_cast<HWND>(wParam);
        wchar_t name[8]{};
        GetClassNameW(box, name, 8);
        if (lstrcmpW(name, L"#32770") == 0) {
            systemBoxProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BoxProc)));
            UnhookWindowsHookEx(std::exchange(hook, nullptr)); // this box only
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// The system's message box, modal to the active window (or the main form): its text as given,
// no icon, one OK button that Enter and Esc press too.
void PeerMessageBox(std::u16string_view title, std::u16string_view text) {
    const std::wstring message = ToWide(text);
    const std::wstring caption = ToWide(title);
    HWND owner = GetActiveWindow();
    if (!owner || owner == ApplicationWindow())
        owner = MainFormWindow();
    hook = SetWindowsHookExW(WH_CBT, WhenTheBoxIsMade, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, message.c_str(), caption.c_str(), MB_OK);
    if (hook)
        UnhookWindowsHookEx(std::exchange(hook, nullptr));
}
