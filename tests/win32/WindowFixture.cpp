/*
 * Runs one program process per test: SetUp starts it and polls for its titled window, the test
 * then works through the helpers, and TearDown asks it to close and checks its exit code. The
 * process handles and the form's handle, both filled in SetUp, are the state the members share.
 * Messages to controls pass through Send, which bounds the wait, while key presses go through
 * SendInput to whatever window is in front, so BringToFront has to come before them. Since the
 * program reacts in its own time, changes of focus, windows and boxes are awaited by polling in
 * WaitFor.
 */
#include "WindowFixture.h"

#include "Cases.h"
#include "ControlId.h"

#include <cmath>
#include <cstdio>
#include <thread>

namespace {

using namespace std::chrono_literals;

// SetUp takes only a window whose whole title equals this text.
constexpr wchar_t kCaption[] = L"Калькулятор щитов";

// The program beside this one (the build puts both in one folder).
std::wstring ProgramPath() {
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), DWORD(self.size())));
    return self.substr(0, self.find_last_of(L"\\/") + 1) + SIGNCALC_PROGRAM;
}

// The question and answer of one EnumWindows pass, handed to the callback through its LPARAM. A
// null windowClass matches every class.
struct Search {
    DWORD process;
    const wchar_t* windowClass;
    const wchar_t* caption;
    HWND found = nullptr;
};

BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    wchar_t name[64]{}, caption[128]{};
    GetClassNameW(hwnd, name, 64);
    GetWindowTextW(hwnd, caption, 128);
    if (process == search.process && IsWindowVisible(hwnd) &&
        (!search.windowClass || lstrcmpW(name, search.windowClass) == 0) &&
        lstrcmpW(caption, search.caption) == 0) {
        // Returning FALSE ends the enumeration, so the first match is kept. EnumWindows then
        // reports failure too, which is why its result is not used and `found` alone tells the
        // outcome.
        search.found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindTopLevelWindow(DWORD process, const wchar_t* windowClass, const wchar_t* caption) {
    Search search{process, windowClass, caption};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

INPUT KeyEvent(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = WORD(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

} // namespace

void WindowTest::SetUp() {
    const std::wstring program = ProgramPath();
    // CreateProcessW may write into the command line, so it needs a buffer of its own that is not
    // const. The quotes keep a path with spaces as one argument.
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, &startup, &process_))
        << "cannot start " << Utf8(U16(program)) << ", error " << GetLastError();
    // Idle input does not yet prove that the window is visible and titled, so the polling below
    // decides.
    WaitForInputIdle(process_.hProcess, 30000);
    WaitFor(
        [this] { return (form_ = FindTopLevelWindow(process_.dwProcessId, nullptr, kCaption)); },
        30s);
    ASSERT_TRUE(form_) << "no window titled \"Калькулятор щитов\" within 30 s";
}

void WindowTest::TearDown() {
    // A failed start leaves the handle null, and there is nothing to close or wait for.
    if (!process_.hProcess)
        return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        // The box goes first, as it keeps the form disabled while it is open. Both messages are
        // posted, so a program that no longer answers cannot block the test here.
        if (HWND box = WaitForMessageBox(0ms)) // a test that failed with the box open
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        if (form_)
            PostMessageW(form_, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(process_.hProcess, 15000) == WAIT_TIMEOUT) {
        ADD_FAILURE() << "the program did not end within 15 s of WM_CLOSE";
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, 5000);
    } else {
        // Starting from 1 makes the check below fail if the exit code cannot be read.
        DWORD code = 1;
        GetExitCodeProcess(process_.hProcess, &code);
        EXPECT_EQ(code, 0u) << "the program's exit code";
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND WindowTest::Control(std::u16string_view name) const {
    const std::vector<HWND> found = ControlsNamed(form_, name);
    EXPECT_EQ(found.size(), 1u) << "controls named " << Utf8(name);
    // The check above does not stop the test: callers get null for a missing control and the last
    // one found for duplicates.
    return found.empty() ? nullptr : found.back();
}

std::vector<HWND> WindowTest::Items(HWND group) const {
    std::vector<HWND> items;
    // Walks direct children only, in their Z order, which tests use as the index of an item.
    for (HWND child = GetWindow(group, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        items.push_back(child);
    return items;
}

LRESULT WindowTest::Send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Stays 0 when the call times out or fails, so callers such as Text go on with an empty result
    // after the recorded failure.
    DWORD_PTR result = 0;
    EXPECT_TRUE(SendMessageTimeoutW(hwnd, msg, wParam, lParam, SMTO_ABORTIFHUNG, 10000, &result))
        << "message " << msg << " to a control went unanswered";
    return LRESULT(result);
}

std::u16string WindowTest::Text(HWND hwnd) {
    // The extra character is room for the terminating null. For "8800" the length is 4 and the
    // buffer 5; WM_GETTEXT returns 4, and the resize drops the null. Windows carries the buffers
    // of these text messages across processes itself.
    std::wstring text(std::size_t(Send(hwnd, WM_GETTEXTLENGTH)) + 1, L'\0');
    text.resize(
        std::size_t(Send(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return U16(text);
}

void WindowTest::SetText(HWND hwnd, std::u16string_view text) {
    // The copy supplies the terminating null that WM_SETTEXT needs and a view need not have.
    const std::wstring wide = Wide(text);
    Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
}

RECT WindowTest::PlaceInParent(HWND hwnd) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    // Treats the rectangle as its two corner points and maps both from screen to the parent's
    // client coordinates: a corner at 110, 220 under a client origin of 100, 200 becomes 10, 20.
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void WindowTest::BringToFront() const {
    SetForegroundWindow(form_);
    EXPECT_TRUE(WaitFor([this] { return GetForegroundWindow() == form_; }))
        << "the window did not come to the front";
}

// The whole chord in one SendInput, which queues its events together: between separate calls,
// Wine may put in a release of Shift of its own (when its X11 driver takes the X server's
// keyboard state on a focus change, in which Shift is up), and Shift+Tab arrives as Tab.
void WindowTest::Press(WORD key, bool shift) {
    std::vector<INPUT> events;
    if (shift)
        events.push_back(KeyEvent(VK_SHIFT, false));
    events.push_back(KeyEvent(key, false));
    events.push_back(KeyEvent(key, true));
    if (shift)
        events.push_back(KeyEvent(VK_SHIFT, true));
    EXPECT_EQ(SendInput(UINT(events.size()), events.data(), sizeof(INPUT)), events.size())
        << "the keys were not sent";
}

void WindowTest::Type(std::string_view keys) {
    std::vector<INPUT> events;
    for (const cases::Key& key : cases::Keys(keys)) {
        if (key.name.empty()) {
            // Unicode input carries the character in wScan with no virtual key, so the result does
            // not depend on the keyboard layout. Each character needs its press and its release.
            for (const bool up : {false, true}) {
                INPUT input{};
                input.type = INPUT_KEYBOARD;
                input.ki.wScan = key.character;
                input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
                events.push_back(input);
            }
            continue;
        }
        const WORD vk = key.name == "Backspace" ? VK_BACK
                        : key.name == "Delete"  ? VK_DELETE
                        : key.name == "Home"    ? VK_HOME
                        : key.name == "End"     ? VK_END
                                                : 0;
        EXPECT_NE(vk, 0) << "no key named " << key.name;
        events.push_back(KeyEvent(vk, false));
        events.push_back(KeyEvent(vk, true));
    }
    EXPECT_EQ(SendInput(UINT(events.size()), events.data(), sizeof(INPUT)), events.size())
        << "the keys were not sent";
}

void WindowTest::Paste(std::u16string_view text) {
    ASSERT_TRUE(OpenClipboard(nullptr)) << "the clipboard is taken";
    EmptyClipboard();
    // The size counts the terminating null: two characters take 6 bytes. The clipboard requires
    // movable memory, and once SetClipboardData succeeds the system owns the block, so it is not
    // freed here.
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    auto* to = static_cast<char16_t*>(GlobalLock(memory));
    std::copy(text.begin(), text.end(), to);
    to[text.size()] = u'\0';
    GlobalUnlock(memory);
    EXPECT_TRUE(SetClipboardData(CF_UNICODETEXT, memory));
    // Closed before Ctrl+V is sent, because the program cannot open the clipboard while this
    // process holds it.
    CloseClipboard();
    const std::vector<INPUT> events = {KeyEvent(VK_CONTROL, false), KeyEvent('V', false),
                                       KeyEvent('V', true), KeyEvent(VK_CONTROL, true)};
    EXPECT_EQ(SendInput(UINT(events.size()), const_cast<INPUT*>(events.data()), sizeof(INPUT)),
              events.size())
        << "the keys were not sent";
}

::testing::AssertionResult WindowTest::TabTo(HWND hwnd) const {
    // Sixteen Tabs at most keep an unreachable control from looping forever; FocusComesTo then
    // reports where the focus ended. If the focus is already on `hwnd`, no key is sent.
    for (int tabs = 0; tabs < 16 && FocusedWindow() != hwnd; ++tabs) {
        const HWND before = FocusedWindow();
        Press(VK_TAB);
        if (!WaitFor([&] { return FocusedWindow() != before; }))
            return ::testing::AssertionFailure() << "Tab left the focus on " << Describe(before);
    }
    return FocusComesTo(hwnd);
}

HWND WindowTest::WaitForMessageBox(std::chrono::milliseconds timeout) const {
    HWND box = nullptr;
    // #32770 is the system's dialog class, which tells the box from other windows titled alike. A
    // timeout of 0 looks exactly once.
    WaitFor(
        [&] { return (box = FindTopLevelWindow(process_.dwProcessId, L"#32770", L"Signcalc")); },
        timeout);
    return box;
}

HWND WindowTest::FocusedWindow() const {
    // GetFocus would see only this thread's focus, so the program's first thread is asked instead.
    // The zeroed structure yields null if the query fails.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(process_.dwThreadId, &info);
    return info.hwndFocus;
}

::testing::AssertionResult WindowTest::FocusComesTo(HWND hwnd) const {
    if (WaitFor([&] { return FocusedWindow() == hwnd; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the focus is on " << Describe(FocusedWindow()) << " in the window in front, "
           << Describe(GetForegroundWindow()) << ", not on " << Describe(hwnd);
}

std::string WindowTest::Describe(HWND hwnd) {
    if (!hwnd)
        return "nothing";
    wchar_t name[64]{};
    GetClassNameW(hwnd, name, 64);
    char id[16];
    std::snprintf(id, sizeof id, "%#x", unsigned(GetWindowLongPtrW(hwnd, GWLP_ID)));
    return Utf8(U16(name)) + " " + id + " \"" + Utf8(Text(hwnd)) + "\"";
}

bool WindowTest::WaitFor(const std::function<bool()>& condition,
                         std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The condition is tested before the clock, so it runs at least once even with a timeout
        // of 0. A slow condition can overrun the timeout, as it is not interrupted.
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(20ms);
    }
}

namespace {

// The extent of `text` in the window's font: Tahoma, 11 × dpi / 96 pixels.
SIZE Extent(std::u16string_view text) {
    const HDC dc = GetDC(nullptr);
    LOGFONTW font{};
    // A negative height asks for the character height without internal leading: -11 at 96 dpi, -22
    // at 192.
    font.lfHeight = -MulDiv(11, GetDeviceCaps(dc, LOGPIXELSY), 96);
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpyW(font.lfFaceName, L"Tahoma");
    const HFONT tahoma = CreateFontIndirectW(&font);
    const HGDIOBJ old = SelectObject(dc, tahoma);
    const std::wstring wide = Wide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
    // A font cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteObject(tahoma);
    ReleaseDC(nullptr, dc);
    return size;
}

} // namespace

double WindowTest::ExpectedScale() {
    const LONG zero = Extent(u"0").cy;
    // A height of 26 pixels gives 2.0, for example.
    return zero == 13 ? 1.0 : zero / 13.0;
}

int WindowTest::TextWidth(std::u16string_view text) {
    return int(Extent(text).cx);
}
