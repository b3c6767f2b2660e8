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

SIZE WindowSizeFor(DWORD style, DWORD exStyle, UINT dpi, int clientWidth, int clientHeight) {
    static const auto adjustForDpi =
        User32<BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    RECT rect{0, 0, clientWidth, clientHeight};
    if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, exStyle, dpi))
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

SIZE WindowSizeFor(HWND hwnd, int clientWidth, int clientHeight) {
    return WindowSizeFor(DWORD(GetWindowLongW(hwnd, GWL_STYLE)),
                         DWORD(GetWindowLongW(hwnd, GWL_EXSTYLE)), DpiOf(hwnd), clientWidth,
                         clientHeight);
}

// The form's client size in screen pixels.
SIZE ScaledClientSize(const TForm& form) {
    const TFormState& state = *form.Native().form;
    return {static_cast<LONG>(std::lround(state.clientWidth * form.LayoutScale())),
            static_cast<LONG>(std::lround(state.clientHeight * form.LayoutScale()))};
}

// In the middle of the primary monitor, as the Qt backend puts it.
POINT CentredPosition(SIZE window) {
    return {(GetSystemMetrics(SM_CXSCREEN) - window.cx) / 2,
            (GetSystemMetrics(SM_CYSCREEN) - window.cy) / 2};
}

void Centre(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    const POINT at = CentredPosition({rect.right - rect.left, rect.bottom - rect.top});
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
    if (msg == WM_GETOBJECT)
        GivePendingNames();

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

std::unique_ptr<TNative> NewForm() {
    auto native = std::make_unique<TNative>();
    native->windowClass = kFormClass;
    native->style = kSizeableStyle;
    native->exStyle = WS_EX_CONTROLPARENT;
    native->form = std::make_unique<TFormState>();
    native->form->dpi = DpiOf(nullptr);
    return native;
}

} // namespace

// The dialog manager walks the tab order in the windows' Z-order: each container's controls in
// their TabOrder (unordered ones after, in creation order), each right after the labels that name
// it (where screen readers look for an edit's name), and the other labels last. Every control
// starts a group of its own except the radio buttons after the first among siblings, which
// share its group; labels start none. Of those radio buttons the checked one (or the first) is
// the tab stop. Windows made in this order are already in it: a new child goes to the bottom.
void CreateChildren(const TWinControl& container) {
    if (!Handle(container))
        return;
    const std::vector<const TWinControl*> stops = container.TabStops();
    std::vector<const TControl*> labels, order;
    for (const auto& child : container.Controls())
        if (!dynamic_cast<const TWinControl*>(child.get()))
            labels.push_back(child.get());
    const TControl* radioStop = nullptr;
    for (const TControl* stop : stops) {
        for (const TControl*& label : labels)
            if (label && label->Native().named == stop) {
                order.push_back(label);
                label = nullptr;
            }
        order.push_back(stop);
        if (dynamic_cast<const TRadioButton*>(stop) &&
            (!radioStop || (!CheckedOf(radioStop->Native()) && CheckedOf(stop->Native()))))
            radioStop = stop;
    }
    for (const TControl* label : labels)
        if (label)
            order.push_back(label);

    HWND after = nullptr;
    bool firstRadio = true;
    for (const TControl* control : order) {
        TNative& native = control->Native();
        bool group = !dynamic_cast<const TLabel*>(control);
        if (dynamic_cast<const TRadioButton*>(control)) {
            group = firstRadio;
            firstRadio = false;
            SetStyleBit(native, WS_TABSTOP, control == radioStop);
        }
        SetStyleBit(native, WS_GROUP, group);
        const bool madeEarlier = native.hwnd;
        const HWND hwnd = Handle(*control);
        if (madeEarlier && GetWindow(hwnd, GW_HWNDPREV) != after) // out of its place
            SetWindowPos(hwnd, after ? after : HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = hwnd;
    }
    for (const TControl* stop : stops)
        if (const auto* win = static_cast<const TWinControl*>(stop); !win->Controls().empty())
            CreateChildren(*win);
}

// The form's window, in its final frame, size, caption and place, owned by the application's.
void CreateFormWindow(TForm& form) {
    TNative& native = form.Native();
    TFormState& state = *native.form;
    if (!RegisterFormClass())
        return;
    const SIZE client = ScaledClientSize(form);
    const SIZE size = WindowSizeFor(native.style, native.exStyle, state.dpi, client.cx, client.cy);
    const POINT at = state.centred ? CentredPosition(size) : POINT{CW_USEDEFAULT, CW_USEDEFAULT};
    native.hwnd = CreateWindowExW(native.exStyle, kFormClass, native.text.c_str(), native.style,
                                  at.x, at.y, size.cx, size.cy, ApplicationWindow(), nullptr,
                                  GetModuleHandleW(nullptr), &native);
    if (!native.hwnd)
        return;
    if (!(native.style & WS_THICKFRAME))
        TrimSystemMenu(native.hwnd);
    if (DpiOf(native.hwnd) != state.dpi) { // on a monitor of another density than the system's
        form.SetFont(state.family, state.pixelHeight);
        if (state.centred)
            Centre(native.hwnd);
    } else {
        FitClientSize(native.hwnd, size, client, state.centred);
    }
}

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
    SetTextOf(Native(), caption);
}

void TForm::SetBorderStyle(TBorderStyle style) {
    TNative& native = Native();
    const bool dialog = style == TBorderStyle::bsDialog;
    const DWORD frame =
        (native.hwnd ? DWORD(GetWindowLongW(native.hwnd, GWL_STYLE)) : native.style) &
        ~kFrameStyles;
    const DWORD exStyle =
        native.hwnd ? DWORD(GetWindowLongW(native.hwnd, GWL_EXSTYLE)) : native.exStyle;
    native.style = frame | (dialog ? kDialogStyle : kSizeableStyle);
    native.exStyle = dialog ? exStyle | WS_EX_DLGMODALFRAME : exStyle & ~DWORD(WS_EX_DLGMODALFRAME);
    const HWND hwnd = native.hwnd;
    if (!hwnd)
        return;
    SetWindowLongW(hwnd, GWL_STYLE, LONG(native.style));
    SetWindowLongW(hwnd, GWL_EXSTYLE, LONG(native.exStyle));
    GetSystemMenu(hwnd, TRUE); // the standard menu again
    if (dialog)
        TrimSystemMenu(hwnd);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetClientSize(native.form->clientWidth, native.form->clientHeight);
}

void TForm::SetFormStyle(TFormStyle style) {
    TNative& native = Native();
    const bool onTop = style == TFormStyle::fsStayOnTop;
    if (!native.hwnd)
        native.exStyle =
            onTop ? native.exStyle | WS_EX_TOPMOST : native.exStyle & ~DWORD(WS_EX_TOPMOST);
    else
        SetWindowPos(native.hwnd, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm::SetPosition(TPosition position) {
    Native().form->centred = position == TPosition::poDesktopCenter;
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
    const SIZE zero = TextExtent(FormFont(*this, 0), L"0");
    scale_ = zero.cy == 13 || zero.cy <= 0 ? 1.0 : zero.cy / 13.0;
    ForEachControl(*this, [](TControl& control) { ApplyFont(control); });
    PlaceAll(*this);
    SetClientSize(state.clientWidth, state.clientHeight);
}

void TForm::SetClientSize(int width, int height) {
    TFormState& state = *Native().form;
    state.clientWidth = width;
    state.clientHeight = height;
    const HWND hwnd = Native().hwnd;
    if (!hwnd)
        return; // the window is made in this size
    const SIZE client = ScaledClientSize(*this);
    const SIZE size = WindowSizeFor(hwnd, client.cx, client.cy);
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    FitClientSize(hwnd, size, client, false);
}

void TForm::Show() {
    TNative& native = Native();
    TFormState& state = *native.form;
    const bool made = !native.hwnd; // made now, in its place
    CreateChildren(*this);
    const HWND hwnd = native.hwnd;
    if (!hwnd)
        return;
    if (!state.shown) {
        state.shown = true;
        if (!made && state.centred) // made earlier: centred on its first showing
            Centre(hwnd);
    }
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
}

void TForm::Close() {
    if (Native().hwnd)
        ShowWindow(Native().hwnd, SW_HIDE);
    if (IsMainForm(*this))
        PostQuitMessage(0);
}
