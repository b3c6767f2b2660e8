// The form's window in Win32: its frame, size and place, its focus.
#include "Form.h"

#include "Application.h"
#include "Controls.h"
#include "Fonts.h"
#include "Names.h"

namespace {

constexpr DWORD kSizeableStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kDialogStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN; // only a close box
constexpr DWORD kFrameStyles =
    WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;

SIZE WindowSizeFor(DWORD style, DWORD exStyle, UINT dpi, SIZE client) {
    static const auto adjustForDpi =
        User32<BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    RECT rect{0, 0, client.cx, client.cy};
    if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, exStyle, dpi))
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

SIZE WindowSizeFor(HWND hwnd, SIZE client) {
    return WindowSizeFor(DWORD(GetWindowLongW(hwnd, GWL_STYLE)),
                         DWORD(GetWindowLongW(hwnd, GWL_EXSTYLE)), DpiOf(hwnd), client);
}

SIZE ScaledClientSize(const TForm& form) {
    const TPixelBounds client = PixelBounds(ScaledBounds(form));
    return {client.width, client.height};
}

DWORD FrameStyle(const TForm& form) {
    return form.BorderStyle() == TBorderStyle::bsDialog ? kDialogStyle : kSizeableStyle;
}

DWORD FrameExStyle(const TForm& form) {
    return WS_EX_CONTROLPARENT |
           (form.BorderStyle() == TBorderStyle::bsDialog ? WS_EX_DLGMODALFRAME : 0) |
           (form.FormStyle() == TFormStyle::fsStayOnTop ? WS_EX_TOPMOST : 0);
}

// In the middle of the primary monitor, as the Qt backend puts it.
POINT CentredPosition(SIZE window) {
    const TPixelBounds at = CentredOn(
        {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}, window.cx, window.cy);
    return {at.left, at.top};
}

void Centre(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    const POINT at = CentredPosition({rect.right - rect.left, rect.bottom - rect.top});
    if (at.x != rect.left || at.y != rect.top) // a window made in the middle stays
        SetWindowPos(hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A frame other than the one computed (a caption that wraps, say): the window's size corrected
// once, so that its client area has the size asked for.
void FitClientSize(HWND hwnd, SIZE window, SIZE client, bool centred) {
    RECT real;
    GetClientRect(hwnd, &real);
    if (real.right == client.cx && real.bottom == client.cy)
        return;
    const SIZE fixed{window.cx + client.cx - real.right, window.cy + client.cy - real.bottom};
    const POINT at = CentredPosition(fixed);
    SetWindowPos(hwnd, nullptr, at.x, at.y, fixed.cx, fixed.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | (centred ? 0 : SWP_NOMOVE));
}

// A dialog's system menu: Move and Close.
void TrimSystemMenu(HWND hwnd) {
    if (const HMENU menu = GetSystemMenu(hwnd, FALSE))
        for (UINT item : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
            DeleteMenu(menu, item, MF_BYCOMMAND);
}

void Focus(HWND control) {
    SetFocus(control);
    if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageW(control, EM_SETSEL, 0, -1); // as the dialog manager does on Tab
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(
                              reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* native = reinterpret_cast<TNative*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (native)
            native->hwnd = nullptr;
    }
    auto* form = native ? ControlOf<TForm>(*native) : nullptr;
    if (!form || !native->hwnd)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    if (msg == WM_GETOBJECT)
        GivePendingNames();

    LRESULT result = 0;
    if (RouteChildMessage(hwnd, msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_CLOSE:
        form->Close();
        return 0;
    case WM_ACTIVATE: // a plain window forgets its focused control when it is left
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            native->focus = focus && IsChild(hwnd, focus) ? focus : nullptr;
            return 0;
        }
        if (!HIWORD(wParam) && native->focus && IsChild(hwnd, native->focus)) {
            SetFocus(native->focus);
            return 0;
        }
        break;
    case WM_SETFOCUS: // to the control that had it, or the first in the tab order
        if (native->focus && IsChild(hwnd, native->focus))
            SetFocus(native->focus);
        else if (const HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE))
            Focus(first);
        return 0;
    case WM_DPICHANGED: { // new fonts and layout for the new monitor, where the system puts us
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        native->dpi = HIWORD(wParam);
        Relayout(*form);
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool RegisterFormClass() {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = FormProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kFormClass; // no icon: a dialog frame shows none
        return RegisterClassExW(&wc) != 0;
    }();
    return registered;
}

void ApplyClientSize(const TForm& form) {
    const HWND hwnd = Native(form).hwnd;
    const SIZE client = ScaledClientSize(form);
    const SIZE size = WindowSizeFor(hwnd, client);
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    FitClientSize(hwnd, size, client, false);
}

void ApplyFrame(const TForm& form) {
    const HWND hwnd = Native(form).hwnd;
    const bool dialog = form.BorderStyle() == TBorderStyle::bsDialog;
    const DWORD style = (DWORD(GetWindowLongW(hwnd, GWL_STYLE)) & ~kFrameStyles) | FrameStyle(form);
    const DWORD exStyle = (DWORD(GetWindowLongW(hwnd, GWL_EXSTYLE)) & ~DWORD(WS_EX_DLGMODALFRAME)) |
                          (dialog ? WS_EX_DLGMODALFRAME : 0);
    if (style != DWORD(GetWindowLongW(hwnd, GWL_STYLE)) ||
        exStyle != DWORD(GetWindowLongW(hwnd, GWL_EXSTYLE))) {
        SetWindowLongW(hwnd, GWL_STYLE, LONG(style));
        SetWindowLongW(hwnd, GWL_EXSTYLE, LONG(exStyle));
        GetSystemMenu(hwnd, TRUE); // the standard menu again
        if (dialog)
            TrimSystemMenu(hwnd);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ApplyClientSize(form);
    }
    const bool onTop = form.FormStyle() == TFormStyle::fsStayOnTop;
    if (onTop != bool(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST))
        SetWindowPos(hwnd, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace

// The form's window, in its final frame, size, caption and place, owned by the application's.
void CreateFormWindow(const TForm& form, TNative& native) {
    if (!RegisterFormClass())
        return;
    const DWORD style = FrameStyle(form), exStyle = FrameExStyle(form);
    const UINT dpi = FormDpi(form);
    const SIZE client = ScaledClientSize(form);
    const SIZE size = WindowSizeFor(style, exStyle, dpi, client);
    const bool centred = form.Position() == TPosition::poDesktopCenter;
    const POINT at = centred ? CentredPosition(size) : POINT{CW_USEDEFAULT, CW_USEDEFAULT};
    const std::wstring caption = ToWide(form.Caption());
    const HWND hwnd =
        CreateWindowExW(exStyle, kFormClass, caption.c_str(), style, at.x, at.y, size.cx, size.cy,
                        ApplicationWindow(), nullptr, GetModuleHandleW(nullptr), &native);
    if (!hwnd)
        return;
    native.hwnd = hwnd;
    native.dpi = DpiOf(hwnd);
    if (form.BorderStyle() == TBorderStyle::bsDialog)
        TrimSystemMenu(hwnd);
    native.otherDpi = native.dpi != dpi; // on a monitor of another density than the system's:
    if (!native.otherDpi)                // laid out again when shown
        FitClientSize(hwnd, size, client, centred);
}

void ApplyToForm(const TForm& form, TProperty property) {
    switch (property) {
    case prBounds:
        ApplyClientSize(form);
        break;
    case prText:
        SetWindowTextW(Native(form).hwnd, ToWide(form.Caption()).c_str());
        break;
    case prEnabled:
        EnableWindow(Native(form).hwnd, form.Enabled());
        break;
    case prFont:
        ApplyToAll(form, prFont);
        break;
    case prFocusControl:
        NameWindow(Native(form));
        break;
    case prBorderStyle:
    case prFormStyle:
        ApplyFrame(form);
        break;
    default: // a window has a menu where a child has its ID
        break;
    }
}

void ShowForm(TForm& form) {
    TNative& native = Native(form);
    const HWND hwnd = native.hwnd;
    if (!hwnd)
        return;
    // The application's window, which the taskbar shows for the program, comes with the main form.
    if (&form == Application->MainForm() && ApplicationWindow())
        ShowWindow(ApplicationWindow(), SW_SHOWNOACTIVATE);
    ArrangeChildren(form);
    if (native.otherDpi) {
        native.otherDpi = false;
        Relayout(form);
        if (form.Position() == TPosition::poDesktopCenter) // in its new size
            Centre(hwnd);
    } else if (CentredNow(form)) {
        Centre(hwnd); // made earlier than now, or its size changed since
    }
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
}

void CloseForm(const TForm& form) {
    if (const HWND hwnd = Native(form).hwnd)
        ShowWindow(hwnd, SW_HIDE);
    if (&form == Application->MainForm())
        PostQuitMessage(0);
}
