// The four link labels of the real window (TForm1), in this process, on the Wine virtual desktop.
//
// The mouse is simulated by sending its messages straight to the labels' windows, as the system
// delivers them (Wine 8 delivers mouse input that another process synthesises unreliably), and
// this test runs the window's message loop itself. The real cursor is kept off the labels, so that
// the system's own tracking of the mouse (TrackMouseEvent, which watches the real cursor) never
// sends a label anything the test did not: what the system would post as the mouse leaves a
// label, the test sends.
//
// An open goes through the real ShellExecuteW to Wine's winebrowser, which this test points at
// record-open.sh (HKCU\Software\Wine\WineBrowser, "Browsers") in place of a web browser.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <tlhelp32.h>

#include "Cases.h"
#include "ShopAddress.h"
#include "Texts.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Link {
    std::u16string name;
    std::u16string path; // after the shop's address
};

// The link labels of the window's cases.
const std::vector<Link> kLinks = [] {
    std::vector<Link> links;
    for (const cases::Row& row : cases::For("link", "win32"))
        links.push_back({row.Text(0), row.Text(1)});
    return links;
}();

struct Button {
    UINT down, up;
    WPARAM keys;
    const char* name;
};

const std::vector<Button> kButtons = {{WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON, "left"},
                                      {WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON, "right"},
                                      {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON, "middle"}};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A Windows path of this Wine for a path of the machine beneath it.
std::wstring DosPath(const char* unixPath) {
    using Convert = WCHAR*(CDECL*)(LPCSTR);
    const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_dos_file_name")));
    if (!convert)
        return {};
    WCHAR* dos = convert(unixPath);
    if (!dos)
        return {};
    std::wstring path(dos);
    HeapFree(GetProcessHeap(), 0, dos);
    return path;
}

// What a label looks like now: its window's font, and the text colour its form gives it.
struct Look {
    LOGFONTW font{};
    COLORREF colour = CLR_INVALID;
};

Look LookOf(HWND label) {
    Look look;
    const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
    EXPECT_TRUE(font) << "the label has no font of its own";
    EXPECT_EQ(GetObjectW(font, sizeof look.font, &look.font), int(sizeof look.font));
    // The colour the label paints its text in: what its parent sets on the label's DC.
    const HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(1, 2, 3));
    SendMessageW(GetParent(label), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(label));
    look.colour = GetTextColor(dc);
    DeleteDC(dc);
    return look;
}

// Everything but the underline is the resting font's.
void ExpectSameFontBesidesUnderline(const LOGFONTW& font, const LOGFONTW& resting,
                                    const std::string& what) {
    EXPECT_EQ(std::wstring(font.lfFaceName), std::wstring(resting.lfFaceName)) << what;
    EXPECT_EQ(font.lfHeight, resting.lfHeight) << what;
    EXPECT_EQ(font.lfWeight, resting.lfWeight) << what;
    EXPECT_EQ(font.lfItalic, resting.lfItalic) << what;
    EXPECT_EQ(font.lfStrikeOut, resting.lfStrikeOut) << what;
    EXPECT_EQ(font.lfCharSet, resting.lfCharSet) << what;
}

void ExpectLink(HWND label, const std::string& what) {
    const Look look = LookOf(label);
    EXPECT_TRUE(look.font.lfUnderline) << what << ": not underlined";
    EXPECT_EQ(look.colour, kBlue) << what << ": not blue";
}

void ExpectPlain(HWND label, const std::string& what) {
    const Look look = LookOf(label);
    EXPECT_FALSE(look.font.lfUnderline) << what << ": underlined";
    EXPECT_EQ(look.colour, kBlack) << what << ": not black";
}

// A point inside the label, in its client coordinates.
LPARAM Inside(HWND label) {
    RECT rect;
    GetClientRect(label, &rect);
    return MAKELPARAM(rect.right / 2, rect.bottom / 2);
}

// The message boxes of this thread, which the program's ShowMessage would make.
std::vector<HWND> MessageBoxes() {
    std::vector<HWND> boxes;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lParam) {
            wchar_t name[16]{};
            GetClassNameW(hwnd, name, 16);
            if (lstrcmpW(name, L"#32770") == 0 && IsWindowVisible(hwnd))
                reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

// A message box shown in the middle of a message would hold this test in its modal loop: the
// thread's watch timer, which that loop runs too, closes any and counts them.
int boxesSeen = 0;

void CALLBACK CloseMessageBoxes(HWND, UINT, UINT_PTR, DWORD) {
    for (HWND box : MessageBoxes()) {
        ++boxesSeen;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
}

bool WinebrowserRunning() {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool running = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !running;
         more = Process32NextW(snapshot, &entry))
        running = lstrcmpiW(entry.szExeFile, L"winebrowser.exe") == 0;
    CloseHandle(snapshot);
    return running;
}

class LabelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        int argc = 0;
        Application->Initialize(argc, nullptr);
    }

    void SetUp() override {
        opened_ = DosPath(SIGNCALC_OPENED);
        ASSERT_FALSE(opened_.empty()) << "not under Wine: no wine_get_dos_file_name";
        DeleteFileW(opened_.c_str());
        UseBrowser(SIGNCALC_RECORDER);

        SetCursorPos(0, 0); // off the window: see the top of the file
        Application->CreateForm(Form1);
        Form1->Show();
        Pump();
        form_ = FindWindowW(nullptr, L"Калькулятор щитов");
        ASSERT_TRUE(form_) << "no window titled \"Калькулятор щитов\"";
        DWORD process = 0;
        GetWindowThreadProcessId(form_, &process);
        ASSERT_EQ(process, GetCurrentProcessId()) << "the window is another program's";
        for (const Link& link : kLinks)
            labels_.push_back(Control(link.name));
        ExpectRealCursorOffTheLabels();
        watch_ = SetTimer(nullptr, 0, 100, CloseMessageBoxes);
        boxesSeen = 0;
    }

    void TearDown() override {
        ExpectRealCursorOffTheLabels();
        EXPECT_EQ(boxesSeen, 0) << "a message box was shown";
        EXPECT_TRUE(MessageBoxes().empty()) << "a message box is open";
        KillTimer(nullptr, watch_);
        WaitFor([] { return !WinebrowserRunning(); }, 20s);
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\WineBrowser", 0, KEY_SET_VALUE,
                          &key) == ERROR_SUCCESS) {
            RegDeleteValueW(key, L"Browsers");
            RegCloseKey(key);
        }
        if (form_)
            Form1->Close();
        Pump();
    }

    // The named control of the window (TControl::SetName), found as from outside: by its ID.
    HWND Control(std::u16string_view name) const {
        const std::vector<HWND> found = ControlsNamed(form_, name);
        EXPECT_EQ(found.size(), 1u) << "controls named " << Utf8(name);
        return found.empty() ? nullptr : found.back();
    }

    // The real cursor was put in the corner; Wine may still take the display's first pointer
    // position, the middle of the screen, after that, which is over the window but on none of the
    // labels.
    void ExpectRealCursorOffTheLabels() const {
        POINT cursor{};
        GetCursorPos(&cursor);
        const HWND under = WindowFromPoint(cursor);
        for (std::size_t i = 0; i < labels_.size(); ++i)
            EXPECT_NE(under, labels_[i]) << "the real cursor is over " << Utf8(kLinks[i].name)
                                         << ", at " << cursor.x << ", " << cursor.y;
    }

    // Winebrowser runs `command` (a program of the machine beneath Wine, with its arguments) with
    // the address to open appended.
    static void UseBrowser(const std::string& command) {
        const std::wstring quoted = L"\"" + std::wstring(command.begin(), command.end()) + L"\"";
        ASSERT_LT(quoted.size(), 250u) << "too long for winebrowser's list of browsers";
        const std::wstring list = quoted + L'\0'; // REG_MULTI_SZ: one entry, then an empty one
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\WineBrowser", 0, nullptr, 0,
                                  KEY_SET_VALUE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        EXPECT_EQ(RegSetValueExW(key, L"Browsers", 0, REG_MULTI_SZ,
                                 reinterpret_cast<const BYTE*>(list.c_str()),
                                 DWORD((list.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // Runs every message waiting for this thread, as the program's message loop would.
    static void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message != WM_QUIT) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
    }

    static bool WaitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds timeout = 20s) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            Pump();
            if (condition())
                return true;
            if (std::chrono::steady_clock::now() >= until)
                return false;
            std::this_thread::sleep_for(20ms);
        }
    }

    static void MoveOnto(HWND label) {
        SendMessageW(label, WM_MOUSEMOVE, 0, Inside(label));
        Pump();
    }

    static void Leave(HWND label) {
        SendMessageW(label, WM_MOUSELEAVE, 0, 0);
        Pump();
    }

    static void Press(HWND label, const Button& button) {
        SendMessageW(label, button.down, button.keys, Inside(label));
        SendMessageW(label, button.up, 0, Inside(label));
    }

    // The addresses the recorder was given so far, in order, in UTF-8 as it wrote them.
    std::vector<std::string> Opened() const {
        std::vector<std::string> lines;
        std::ifstream file(opened_.c_str(), std::ios::binary); // mingw's wide-path overload
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    // Waits for the opens under way to end: every winebrowser gone, and so every recorder started.
    static void WaitForOpens() {
        EXPECT_TRUE(WaitFor([] { return !WinebrowserRunning(); }))
            << "winebrowser still runs after 20 s";
    }

    void ExpectWindowAsBefore() const {
        EXPECT_TRUE(IsWindow(form_) && IsWindowVisible(form_)) << "the window went";
        EXPECT_EQ(SendMessageW(Control(u"RadioButton1"), BM_GETCHECK, 0, 0), BST_CHECKED)
            << "the kind of board changed";
        for (const char16_t* other : {u"RadioButton2", u"RadioButton3"})
            EXPECT_EQ(SendMessageW(Control(other), BM_GETCHECK, 0, 0), BST_UNCHECKED)
                << Utf8(other);
        EXPECT_TRUE(MessageBoxes().empty()) << "a message box is open";
        EXPECT_EQ(boxesSeen, 0) << "a message box was shown";
    }

    HWND form_ = nullptr;
    std::vector<HWND> labels_;
    std::wstring opened_;
    UINT_PTR watch_ = 0;
};

TEST_F(LabelTest, TheLabelUnderTheMouseLooksLikeALink) {
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const std::string name = Utf8(kLinks[i].name);
        const HWND label = labels_[i];
        const Look resting = LookOf(label);
        ExpectPlain(label, name + " at rest");

        MoveOnto(label);
        ExpectLink(label, name + " under the mouse");
        ExpectSameFontBesidesUnderline(LookOf(label).font, resting.font, name + " under the mouse");
        for (std::size_t j = 0; j < labels_.size(); ++j)
            if (j != i)
                ExpectPlain(labels_[j], Utf8(kLinks[j].name) + " while the mouse is on " + name);
        MoveOnto(label); // on within the label
        ExpectLink(label, name + " as the mouse moves on it");

        Leave(label);
        ExpectPlain(label, name + " after the mouse left");
        ExpectSameFontBesidesUnderline(LookOf(label).font, resting.font, name + " after leaving");

        MoveOnto(label); // and again
        ExpectLink(label, name + " when the mouse comes back");
        Leave(label);
        ExpectPlain(label, name + " when the mouse left again");
    }
}

// From one label straight onto another, the system posts the leave of the one and moves the mouse
// on the other in either order.
TEST_F(LabelTest, MovingStraightOntoAnotherLabelMovesTheLook) {
    for (const bool leaveFirst : {true, false})
        for (std::size_t from = 0; from < labels_.size(); ++from)
            for (std::size_t to = 0; to < labels_.size(); ++to) {
                if (from == to)
                    continue;
                const std::string what = Utf8(kLinks[from].name) + " to " + Utf8(kLinks[to].name) +
                                         (leaveFirst ? ", left first" : ", moved on first");
                MoveOnto(labels_[from]);
                if (leaveFirst) {
                    Leave(labels_[from]);
                    MoveOnto(labels_[to]);
                } else {
                    MoveOnto(labels_[to]);
                    Leave(labels_[from]);
                }
                for (std::size_t k = 0; k < labels_.size(); ++k)
                    if (k == to)
                        ExpectLink(labels_[k], what + ": the one under the mouse");
                    else
                        ExpectPlain(labels_[k], what + ": " + Utf8(kLinks[k].name));
                Leave(labels_[to]);
                for (std::size_t k = 0; k < labels_.size(); ++k)
                    ExpectPlain(labels_[k], what + ", then away: " + Utf8(kLinks[k].name));
            }
}

TEST_F(LabelTest, EachButtonOpensTheLabelsAddressOnce) {
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < labels_.size(); ++i)
        for (const Button& button : kButtons) {
            const std::string what = Utf8(kLinks[i].name) + ", " + button.name + " button";
            MoveOnto(labels_[i]);
            Press(labels_[i], button);
            expected.push_back(Utf8(std::u16string(kShopAddress) + kLinks[i].path));
            EXPECT_TRUE(WaitFor([&] { return Opened().size() >= expected.size(); }))
                << what << ": nothing opened within 20 s";
            WaitForOpens();
            EXPECT_EQ(Opened(), expected) << what;
            ExpectLink(labels_[i], what + ": still under the mouse");
            Leave(labels_[i]);
            ExpectWindowAsBefore();
            if (HasFailure())
                return;
        }
}

TEST_F(LabelTest, AFailingOpenChangesNothing) {
    UseBrowser(std::string(SIGNCALC_RECORDER) + ".missing");
    const std::wstring width = ReadWindowText(Control(u"EditWidth"));
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        MoveOnto(labels_[i]);
        Press(labels_[i], kButtons[0]);
        WaitForOpens();
        Leave(labels_[i]);
        ExpectWindowAsBefore();
        EXPECT_EQ(ReadWindowText(Control(u"EditWidth")), width);
    }
    EXPECT_TRUE(Opened().empty()) << "the recorder ran";

    // The labels still work, and an open now reaches the recorder.
    UseBrowser(SIGNCALC_RECORDER);
    MoveOnto(labels_[0]);
    ExpectLink(labels_[0], "Label1 after the failed opens");
    Press(labels_[0], kButtons[0]);
    EXPECT_TRUE(WaitFor([&] { return !Opened().empty(); })) << "nothing opened within 20 s";
    WaitForOpens();
    EXPECT_EQ(Opened(), std::vector{Utf8(std::u16string(kShopAddress) + kLinks[0].path)});
}

} // namespace
