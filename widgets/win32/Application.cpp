#include "Application.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <bit>

namespace {

char16_t separator = u'.';
HWND applicationWindow = nullptr;

constexpr wchar_t kApplicationClass[] = L"TSignCalcApplication";
constexpr UINT kActivatePopup = WM_APP + 1;

void ReadDecimalSeparator() {
    wchar_t point[8]{};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, point, 8);
    separator = length == 2 ? char16_t(point[0]) : u'.'; // one character and its terminator
}

// The system broadcasts WM_SETTINGCHANGE to every top-level window, the hidden application window
// included, which exists as long as the application: it alone re-reads the regional settings.
void SettingChanged(LPARAM lParam) {
    if (lParam && lstrcmpiW(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0)
        ReadDecimalSeparator();
}

std::u16string ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return FromWide(path);
        }
        path.resize(path.size() * 2);
    }
}

// The application's window carries the program's taskbar button, titled with its title and
// showing its icon, and hands activation on to the form in front.
LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_SETFOCUS:
        PostMessageW(hwnd, kActivatePopup, 0, 0);
        return 0;
    case kActivatePopup:
        if (GetActiveWindow() == hwnd) {
            HWND popup = GetLastActivePopup(hwnd);
            if (popup == hwnd)
                popup = MainFormWindow();
            if (popup && popup != hwnd && IsWindowVisible(popup) && IsWindowEnabled(popup))
                SetActiveWindow(popup);
        }
        return 0;
    case WM_CLOSE: // "Close window" on the taskbar button
        if (const HWND form = MainFormWindow(); form && IsWindowEnabled(form))
            PostMessageW(form, WM_CLOSE, 0, 0);
        return 0;
    case WM_SETTINGCHANGE:
        SettingChanged(lParam);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HWND NewApplicationWindow(const std::u16string& title) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    auto icon = [instance](int metric) {
        return static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                             GetSystemMetrics(metric), GetSystemMetrics(metric),
                                             LR_DEFAULTCOLOR));
    };
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ApplicationProc;
    wc.hInstance = instance;
    wc.hIcon = icon(SM_CXICON);
    wc.hIconSm = icon(SM_CXSMICON);
    wc.lpszClassName = kApplicationClass;
    RegisterClassExW(&wc);
    // Zero-sized: seen only as the taskbar button. A popup is not grown to a caption's size.
    return CreateWindowExW(0, kApplicationClass, ToWide(title).c_str(),
                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS,
                           GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0,
                           0, nullptr, nullptr, instance, nullptr);
}

// Tab, Shift+Tab, the arrows, Enter and Esc in our forms, as in a dialog.
bool DispatchFormKey(MSG& msg) {
    const HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    wchar_t name[32];
    return root && GetClassNameW(root, name, 32) && lstrcmpW(name, kFormClass) == 0 &&
           IsDialogMessageW(root, &msg);
}

} // namespace

HWND ApplicationWindow() {
    return applicationWindow;
}

HWND MainFormWindow() {
    const TForm* form = Application->MainForm();
    return form && HasNative(*form) ? Native(*form).hwnd : nullptr;
}

void TApplication::Initialize(int&, char**) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    ReadDecimalSeparator();
    title_ = TitleFromProgramPath(ProgramPath());
    if (!applicationWindow)
        applicationWindow = NewApplicationWindow(title_);
}

std::optional<int> PeerRunLoop() {
    MSG msg{};
    int code = 0;
    for (;;) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            code = static_cast<int>(msg.wParam);
            break;
        }
        if (got == -1)
            break;
        if (!DispatchFormKey(msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // Hidden, not destroyed: it owns the main form's window, which the library destroys after
    // this; the next Initialize takes it again.
    if (applicationWindow)
        ShowWindow(applicationWindow, SW_HIDE);
    return code;
}

char16_t DecimalSeparator() {
    return separator;
}

FARPROC ComFunction(const char* name) {
    static const HMODULE ole32 = [] {
        const HMODULE module = LoadLibraryW(L"ole32.dll");
        const auto initialize =
            module
                ? std::bit_cast<decltype(&CoInitializeEx)>(GetProcAddress(module, "CoInitializeEx"))
                : nullptr;
        if (!initialize)
            return HMODULE{};
        initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        return module;
    }();
    return ole32 ? GetProcAddress(ole32, name) : nullptr;
}

// The shell is loaded when a link is first opened: it is a large library that most runs never
// use, and loading it with the program would delay the window.
void ShellOpen(std::u16string_view address) {
    static const auto shellExecute = [] {
        ComFunction("CoInitializeEx"); // COM started: the shell's handlers may need it
        const HMODULE shell = LoadLibraryW(L"shell32.dll");
        return shell
                   ? std::bit_cast<decltype(&ShellExecuteW)>(GetProcAddress(shell, "ShellExecuteW"))
                   : nullptr;
    }();
    if (shellExecute)
        shellExecute(nullptr, L"open", ToWide(address).c_str(), nullptr, nullptr, SW_SHOW);
}
