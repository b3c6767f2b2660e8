// The yardstick for the Windows program's start-up: the calculator's window written straight
// against Win32, without our form library: the same window frame, size and place, the same
// controls made once each with their final texts, bounds, font, styles, IDs and checks, in the
// same tab order, the same icon and manifest (linked in by the build), and the dialog manager's
// keyboard. It does nothing when used.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <commctrl.h>

namespace {

// Indexes the parents array in WinMain, so the values must stay 0 to 2 with kForm first, the one
// slot filled before any control is made.
enum Parent { kForm, kKinds, kMaterials };

// One row of the window. The bounds are pixels in the client area of the row's parent, so a radio
// button at 8, 14 is measured from its group box, not from the form.
struct Control {
    Parent parent;
    const wchar_t* windowClass;
    const wchar_t* text;
    DWORD style;
    DWORD exStyle;
    int left, top, width, height;
    bool checked = false;
    // 0 leaves the edit control's own text limit in place.
    int limit = 0;
};

constexpr DWORD kLabel = SS_LEFTNOWORDWRAP | SS_NOTIFY | SS_NOPREFIX;
constexpr DWORD kEdit = ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP;
// The automatic style clears the other radio buttons of the same group when one is clicked. A
// group runs until the next sibling with WS_GROUP, so only the first button of each box adds that
// flag.
constexpr DWORD kRadio = BS_AUTORADIOBUTTON;
constexpr DWORD kBox = BS_GROUPBOX | WS_GROUP;

// In the tab order.
const Control kControls[] = {
    {kForm, WC_STATICW, L"Ширина (см)", kLabel, 0, 8, 84, 62, 13},
    {kForm, WC_EDITW, L"300", kEdit, WS_EX_CLIENTEDGE, 8, 100, 67, 21, false, 4},
    {kForm, WC_STATICW, L"Высота (см)", kLabel, 0, 93, 84, 59, 13},
    {kForm, WC_EDITW, L"200", kEdit, WS_EX_CLIENTEDGE, 93, 100, 65, 21, false, 4},
    {kForm, WC_BUTTONW, L"", kBox, WS_EX_CONTROLPARENT, 164, 8, 149, 113},
    {kMaterials, WC_BUTTONW, L"Пленка (с ламинацией)", kRadio | WS_GROUP | WS_TABSTOP, 0, 8, 14,
     139, 19, true},
    {kMaterials, WC_BUTTONW, L"Банер (с люверсами)", kRadio, 0, 8, 33, 139, 19},
    {kMaterials, WC_BUTTONW, L"Пластик 2мм", kRadio, 0, 8, 52, 139, 19},
    {kMaterials, WC_BUTTONW, L"Пластик 4мм", kRadio, 0, 8, 71, 139, 19},
    {kMaterials, WC_BUTTONW, L"Металл 0,8 мм", kRadio, 0, 8, 90, 139, 19},
    {kForm, WC_BUTTONW, L"Светоотражающий", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, 164, 131,
     129, 17},
    {kForm, WC_STATICW, L"Цена", kLabel, 0, 8, 159, 26, 13},
    {kForm, WC_EDITW, L"", kEdit | ES_READONLY, WS_EX_CLIENTEDGE, 8, 175, 67, 21},
    {kForm, WC_BUTTONW, L"Рассчитать", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 8, 127, 150, 25},
    {kForm, WC_EDITW, L"",
     ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_TABSTOP | WS_GROUP,
     WS_EX_CLIENTEDGE, 8, 202, 305, 87},
    {kForm, WC_BUTTONW, L"", kBox, WS_EX_CONTROLPARENT, 8, 8, 150, 65},
    {kKinds, WC_STATICW, L"Информационный щит", kLabel, 0, 26, 44, 113, 13},
    {kKinds, WC_BUTTONW, L"", kRadio | WS_GROUP, 0, 5, 44, 17, 17},
    {kKinds, WC_STATICW, L"Паспорт стройки", kLabel, 0, 26, 25, 86, 13},
    {kKinds, WC_BUTTONW, L"", kRadio, 0, 5, 25, 17, 17},
    {kKinds, WC_STATICW, L"Схема движения", kLabel, 0, 26, 8, 85, 13},
    {kKinds, WC_BUTTONW, L"", kRadio | WS_TABSTOP, 0, 5, 8, 17, 17, true},
    {kForm, WC_STATICW, L"Металлические каркасы", kLabel, 0, 8, 295, 125, 13},
};

// Ends the message loop once the form is destroyed; everything else, the controls' notifications
// included, gets default handling.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"PlainWin32Window";
    RegisterClassExW(&wc);

    constexpr DWORD style = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    // WS_EX_CONTROLPARENT, here and on both group boxes, lets the dialog manager step into the
    // children when it looks for the next Tab stop.
    constexpr DWORD exStyle = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
    RECT frame{0, 0, 318, 311};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    const HWND form = CreateWindowExW(exStyle, wc.lpszClassName, L"Калькулятор щитов", style,
                                      (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                      (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                      nullptr, nullptr, instance, nullptr);

    LOGFONTW tahoma{};
    // A negative height asks for 11-pixel characters; a positive one would measure the whole cell,
    // internal leading included.
    tahoma.lfHeight = -11;
    tahoma.lfCharSet = DEFAULT_CHARSET;
    lstrcpyW(tahoma.lfFaceName, L"Tahoma");
    const HFONT font = CreateFontIndirectW(&tahoma);

    // The two box slots stay null until the loop creates the boxes. A box's row must therefore
    // come before the rows of its children, as a child window cannot be created without a parent.
    HWND parents[3] = {form, nullptr, nullptr};
    // Rows get consecutive IDs from 0x100, clear of IDOK (1) and IDCANCEL (2), which the dialog
    // manager sends for Enter and Esc.
    int id = 0x100;
    for (const Control& c : kControls) {
        const HWND hwnd =
            CreateWindowExW(c.exStyle, c.windowClass, c.text, c.style | WS_CHILD | WS_VISIBLE,
                            c.left, c.top, c.width, c.height, parents[c.parent],
                            reinterpret_cast<HMENU>(INT_PTR(id++)), instance, nullptr);
        // Controls do not inherit the form's font, so each is given it. The control does not take
        // ownership, and the one handle must outlive them all.
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // BM_SETCHECK does not clear the other buttons of a group, so the table marks just one row
        // in each.
        if (c.checked)
            SendMessageW(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        if (c.limit)
            SendMessageW(hwnd, EM_SETLIMITTEXT, WPARAM(c.limit), 0);
        // The first box finds parents[kMaterials] null and fills slot 2; the second finds it set
        // and fills slot 1. Swapping the two box rows would put the radio buttons in the wrong
        // box.
        if (c.exStyle & WS_EX_CONTROLPARENT) // the group boxes, kinds after materials
            parents[parents[kMaterials] ? kKinds : kMaterials] = hwnd;
    }

    ShowWindow(form, SW_SHOW);
    UpdateWindow(form);
    MSG msg;
    // IsDialogMessageW handles Tab, the arrow keys and the like, and dispatches what it takes
    // itself. Only messages it declines go on to the usual two calls, otherwise they would be
    // processed twice.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        if (!IsDialogMessageW(form, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    // By the time WM_QUIT arrives the form and its children are destroyed, so no control still
    // draws with the font.
    DeleteObject(font);
    return 0;
}
