#include "Native.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

constexpr DWORD kSizeableStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kDialogStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN; // only a close box
constexpr DWORD kFrameStyles =
    WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;

// Functions of newer Windows versions, looked up so that the program starts on older ones.
template <class F> F User32(const char* name) {
    return std::bit_cast<F>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name));
}

UINT DpiOf(HWND hwnd) {
    static const auto getDpiForWindow = User32<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    if (getDpiForWindow && hwnd)
        if (const UINT dpi = getDpiForWindow(hwnd))
            return dpi;
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? UINT(dpi) : 96;
}

SIZE WindowSizeFor(HWND hwnd, int clientWidth, int clientHeight) {
    static const auto adjustForDpi =
        User32<BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    RECT rect{0, 0, clientWidth, clientHeight};
    const auto style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
    const auto exStyle = DWORD(GetWindowLongW(hwnd, GWL_EXSTYLE));
    if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, exStyle, DpiOf(hwnd)))
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

void ForEachControl(const TWinControl& container, const std::function<void(TControl&)>& f) {
    for (const auto& child : container.Controls()) {
        f(*child);
        if (const auto* win = dynamic_cast<const TWinControl*>(child.get()))
            ForEachControl(*win, f);
    }
}

void PlaceAll(TWinControl& container) {
    for (const auto& child : container.Controls()) {
        child->SetBounds(child->Left(), child->Top(), child->Width(), child->Height());
        if (auto* win = dynamic_cast<TWinControl*>(child.get()))
            PlaceAll(*win);
    }
}

void SetStyleBit(HWND hwnd, LONG bit, bool on) {
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    SetWindowLongW(hwnd, GWL_STYLE, on ? style | bit : style & ~bit);
}

// The dialog manager walks the tab order in the windows' Z-order: each container's controls in
// their TabOrder (unordered ones after, in creation order), each right after the labels that name
// it (where screen readers look for an edit's name), and the other labels last. Every control
// starts a group of its own except the radio buttons after the first among siblings, which
// share its group; labels start none.
void ArrangeTabOrder(const TWinControl& container) {
    std::vector<const TControl*> stops, labels, order;
    for (const auto& child : container.Controls())
        (dynamic_cast<const TWinControl*>(child.get()) ? stops : labels).push_back(child.get());
    std::stable_sort(stops.begin(), stops.end(), [](const TControl* a, const TControl* b) {
        const auto ka = static_cast<unsigned>(static_cast<const TWinControl*>(a)->TabOrder());
        const auto kb = static_cast<unsigned>(static_cast<const TWinControl*>(b)->TabOrder());
        return ka < kb; // unordered ones (-1) go last
    });
    for (const TControl* stop : stops) {
        for (const TControl*& label : labels)
            if (label && label->Native().named == stop) {
                order.push_back(label);
                label = nullptr;
            }
        order.push_back(stop);
    }
    for (const TControl* label : labels)
        if (label)
            order.push_back(label);

    HWND after = HWND_TOP;
    bool firstRadio = true;
    for (const TControl* control : order) {
        const HWND hwnd = control->Native().hwnd;
        SetWindowPos(hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = hwnd;
        bool group = !dynamic_cast<const TLabel*>(control);
        if (IsRadio(hwnd)) {
            group = firstRadio;
            firstRadio = false;
        }
        SetStyleBit(hwnd, WS_GROUP, group);
    }
    UpdateRadioTabStops(container.Native().hwnd);
    for (const TControl* stop : stops)
        if (const auto* win = static_cast<const TWinControl*>(stop); !win->Controls().empty())
            ArrangeTabOrder(*win);
}

HWND FirstTabStop(HWND form) {
    return GetNextDlgTabItem(form, nullptr, FALSE);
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
    if (msg == WM_NCDESTROY)
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    auto* form = native ? Owner<TForm>(*native) : nullptr;
    if (!form)
        return DefWindowProcW(hwnd, msg, wParam, lParam);

    LRESULT result = 0;
    if (RouteChildMessage(hwnd, msg, wParam, lParam, result))
        return result;
    TFormState& state = *native->form;
    switch (msg) {
    case WM_CLOSE:
        form->Close();
        return 0;
    case WM_ACTIVATE: // a plain window forgets its focused control when it is left
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            state.focus = focus && IsChild(hwnd, focus) ? focus : nullptr;
            return 0;
        }
        if (!HIWORD(wParam) && state.focus && IsChild(hwnd, state.focus)) {
            SetFocus(state.focus);
            return 0;
        }
        break;
    case WM_SETFOCUS: // to the control that had it, or the first in the tab order
        if (state.focus && IsChild(hwnd, state.focus))
            SetFocus(state.focus);
        else if (const HWND first = FirstTabStop(hwnd))
            Focus(first);
        return 0;
    case WM_DPICHANGED: { // new fonts and layout for the new monitor, where the system puts us
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        form->SetFont(state.family, state.pixelHeight);
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

std::unique_ptr<TNative> NewForm() {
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
    auto native = std::make_unique<TNative>();
    native->form = std::make_unique<TFormState>();
    if (registered)
        native->hwnd =
            CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, L"", kSizeableStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, ApplicationWindow(),
                            nullptr, GetModuleHandleW(nullptr), native.get());
    native->form->dpi = DpiOf(native->hwnd);
    return native;
}

} // namespace

TForm::TForm() : TWinControl(nullptr, NewForm()) {}

// Its controls hear nothing more, and its window goes, with theirs, before they do.
TForm::~TForm() {
    ForEachControl(*this, [](TControl& control) { control.Native().control = nullptr; });
    Native().control = nullptr;
    if (Native().hwnd)
        DestroyWindow(Native().hwnd);
    Native().hwnd = nullptr;
}

void TForm::SetCaption(std::u16string_view caption) {
    SetWindowTextW(Native().hwnd, ToWide(caption).c_str());
}

void TForm::SetBorderStyle(TBorderStyle style) {
    const HWND hwnd = Native().hwnd;
    const bool dialog = style == TBorderStyle::bsDialog;
    const LONG frame = GetWindowLongW(hwnd, GWL_STYLE) & ~LONG(kFrameStyles);
    SetWindowLongW(hwnd, GWL_STYLE, frame | LONG(dialog ? kDialogStyle : kSizeableStyle));
    const LONG exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
    SetWindowLongW(hwnd, GWL_EXSTYLE,
                   dialog ? exStyle | WS_EX_DLGMODALFRAME : exStyle & ~WS_EX_DLGMODALFRAME);
    GetSystemMenu(hwnd, TRUE); // the standard menu again
    if (dialog)                // a dialog's system menu: Move and Close
        if (const HMENU menu = GetSystemMenu(hwnd, FALSE))
            for (UINT item : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE})
                DeleteMenu(menu, item, MF_BYCOMMAND);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetClientSize(clientWidth_, clientHeight_);
}

void TForm::SetFormStyle(TFormStyle style) {
    SetWindowPos(Native().hwnd, style == TFormStyle::fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0,
                 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm::SetPosition(TPosition position) {
    centred_ = position == TPosition::poDesktopCenter;
}

// The font, 11 × dpi / 96 pixels high for 11, and the layout scale from the height of its "0".
void TForm::SetFont(std::u16string_view family, int pixelHeight) {
    TNative& native = Native();
    TFormState& state = *native.form;
    state.family = family;
    state.pixelHeight = pixelHeight;
    state.dpi = DpiOf(native.hwnd);
    for (HFONT& font : state.fonts)
        if (font) {
            DeleteObject(font);
            font = nullptr;
        }
    const HDC dc = GetDC(native.hwnd);
    const HGDIOBJ old = SelectObject(dc, FormFont(*this, 0));
    SIZE zero{};
    GetTextExtentPoint32W(dc, L"0", 1, &zero);
    SelectObject(dc, old);
    ReleaseDC(native.hwnd, dc);
    scale_ = zero.cy == 13 || zero.cy <= 0 ? 1.0 : zero.cy / 13.0;
    ForEachControl(*this, [](TControl& control) { ApplyFont(control); });
    PlaceAll(*this);
    SetClientSize(clientWidth_, clientHeight_);
}

void TForm::SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    const HWND hwnd = Native().hwnd;
    const int w = static_cast<int>(std::lround(width * scale_));
    const int h = static_cast<int>(std::lround(height * scale_));
    const SIZE size = WindowSizeFor(hwnd, w, h);
    constexpr UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, flags);
    RECT client; // a frame other than the one computed (a caption that wraps, say): correct once
    GetClientRect(hwnd, &client);
    if (client.right != w || client.bottom != h)
        SetWindowPos(hwnd, nullptr, 0, 0, size.cx + w - client.right, size.cy + h - client.bottom,
                     flags);
}

void TForm::Show() {
    const HWND hwnd = Native().hwnd;
    TFormState& state = *Native().form;
    ArrangeTabOrder(*this);
    if (!state.shown) {
        state.shown = true;
        if (centred_) { // on the primary monitor, as the Qt backend does
            RECT rect;
            GetWindowRect(hwnd, &rect);
            const int w = rect.right - rect.left, h = rect.bottom - rect.top;
            SetWindowPos(hwnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                         (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
}

void TForm::Close() {
    ShowWindow(Native().hwnd, SW_HIDE);
    if (IsMainForm(*this))
        PostQuitMessage(0);
}
