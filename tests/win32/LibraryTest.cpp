// What the form library promises and the window relies on without its other tests seeing it, in
// this process on the Wine virtual desktop, from the library's cases (tests/cases/library.tsv),
// which the Qt suite reads too: the links' black under a system whose window text is not black,
// the button's click on release, the message box above the stay-on-top window and its wrap at half
// the screen, the regional separator read again when the system announces a change, and the
// library's own rules on forms of its controls made here (tab order, repaint on a colour change,
// radio sets past a disabled button, which events raise, the label's buttons).
//
// As in the labels' tests, the mouse and the keys are the messages the system would deliver to the
// control under the mouse or with the focus (Wine 8 delivers synthesised mouse input unreliably),
// and the test runs the messages itself, through the dialog manager as the program's loop does.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "Calculate.h"
#include "Cases.h"
#include "LibraryForms.h"
#include "Peer.h"
#include "Texts.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The rows of one kind of the library's cases for this backend; a test with none is skipped.
#define LIBRARY_ROWS(rows, kind)                                                                   \
    const std::vector<cases::Row> rows = cases::For(kind, "win32", cases::kLibrary);               \
    if (rows.empty()) {                                                                            \
        GTEST_SKIP() << "no " kind " case of library.tsv is for this backend";                     \
    }

// A colour written #RRGGBB.
COLORREF Colour(const cases::Row& row, std::size_t i) {
    const std::string& field = row[i];
    EXPECT_TRUE(field.size() == 7 && field[0] == '#') << row.Where() << ": no colour " << field;
    const unsigned long rgb = std::stoul(field.substr(1), nullptr, 16);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

bool IsClass(HWND hwnd, const wchar_t* name) {
    wchar_t actual[64]{};
    GetClassNameW(hwnd, actual, 64);
    return lstrcmpW(actual, name) == 0;
}

// Runs every message waiting for this thread as the program's loop does: a form's keys through
// the dialog manager.
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        const HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (root && IsClass(root, L"TSignCalcForm") && IsDialogMessageW(root, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Pump();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(10ms);
    }
}

// A key as the system delivers it to the focused window, through the loop.
void PressKey(WORD key) {
    const HWND focus = GetFocus();
    ASSERT_TRUE(focus) << "nothing has the focus";
    PostMessageW(focus, WM_KEYDOWN, key, 1);
    PostMessageW(focus, WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
    Pump();
}

// The control of `parent`'s window named so (TControl::SetName), found by its ID.
HWND Named(HWND parent, std::u16string_view name) {
    const std::vector<HWND> found = ControlsNamed(parent, name);
    EXPECT_EQ(found.size(), 1u) << "controls named " << Utf8(name);
    return found.empty() ? nullptr : found.back();
}

// The message box this thread shows now, or null.
HWND MessageBoxOpen() {
    HWND box = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lParam) {
            if (IsClass(hwnd, L"#32770") && IsWindowVisible(hwnd))
                *reinterpret_cast<HWND*>(lParam) = hwnd;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&box));
    return box;
}

// Runs `open`, which shows a message box, and `whileOpen` once the box is up, from the box's own
// modal loop (which runs this thread's timers); closes the box after it. Fails if none came.
void WithMessageBox(const std::function<void()>& open,
                    const std::function<void(HWND box)>& whileOpen) {
    static std::function<void(HWND)> inspect;
    static bool seen;
    static int ticks;
    inspect = whileOpen;
    seen = false;
    ticks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
        const HWND box = MessageBoxOpen();
        if (box && !seen) {
            seen = true;
            inspect(box);
        }
        if (box && (seen || ++ticks > 500)) // never left open
            PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    open();
    KillTimer(nullptr, timer);
    EXPECT_TRUE(seen) << "no message box appeared";
}

// Pixels of smoothed text near `colour`: each channel within a quarter of the range.
int PixelsNear(HWND hwnd, COLORREF colour) {
    RECT rect;
    GetClientRect(hwnd, &rect);
    const int width = rect.right, height = rect.bottom;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HDC screen = GetDC(hwnd);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY); // what the window shows now
    int count = 0;
    const auto* pixel = static_cast<const std::uint8_t*>(bits); // blue, green, red, unused
    for (int i = 0; i < width * height; ++i, pixel += 4)
        count += std::abs(pixel[2] - GetRValue(colour)) < 64 &&
                 std::abs(pixel[1] - GetGValue(colour)) < 64 &&
                 std::abs(pixel[0] - GetBValue(colour)) < 64;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(hwnd, screen);
    return count;
}

// The text colour the form gives a label as it paints it.
COLORREF PaintedColour(HWND label) {
    const HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(1, 2, 3));
    SendMessageW(GetParent(label), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(label));
    const COLORREF colour = GetTextColor(dc);
    DeleteDC(dc);
    return colour;
}

LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

// The calculator's window, made in this process.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        int argc = 0;
        Application->Initialize(argc, nullptr);
    }
    void SetUp() override {
        SetCursorPos(0, 0); // the real cursor off the window: only the test's messages reach it
        Application->CreateForm(Form1);
        Form1->Show();
        Pump();
        form_ = FindWindowW(nullptr, L"Калькулятор щитов");
        ASSERT_TRUE(form_) << "no window titled \"Калькулятор щитов\"";
    }
    void TearDown() override {
        EXPECT_FALSE(MessageBoxOpen()) << "a message box is open";
        Form1->Close();
        Pump();
    }
    HWND Control(std::u16string_view name) const { return Named(form_, name); }

    HWND form_ = nullptr;
};

// The system's window text made green while the test runs.
class GreenTextWindowTest : public WindowTest {
protected:
    static constexpr COLORREF kGreen = RGB(0, 128, 0);
    void SetUp() override {
        saved_ = GetSysColor(COLOR_WINDOWTEXT);
        const INT element = COLOR_WINDOWTEXT;
        ASSERT_TRUE(SetSysColors(1, &element, &kGreen));
        WindowTest::SetUp();
    }
    void TearDown() override {
        WindowTest::TearDown();
        const INT element = COLOR_WINDOWTEXT;
        SetSysColors(1, &element, &saved_);
    }
    COLORREF saved_ = 0;
};

TEST_F(GreenTextWindowTest, ALinkTheMouseLeftIsBlackNotTheSystemsText) {
    LIBRARY_ROWS(steps, "hover");
    for (const cases::Row& link : cases::For("link", "win32")) {
        const HWND label = Control(link.Text(0));
        for (const cases::Row& step : steps) {
            SCOPED_TRACE(link[0] + ", " + step.Where());
            RECT rect;
            GetClientRect(label, &rect);
            if (step[0] == "over")
                SendMessageW(label, WM_MOUSEMOVE, 0, At(rect.right / 2, rect.bottom / 2));
            else if (step[0] == "left")
                SendMessageW(label, WM_MOUSELEAVE, 0, 0);
            else if (step[0] != "rest")
                FAIL() << "no place " << step[0];
            Pump();
            EXPECT_EQ(PaintedColour(label), step[1] == "theme" ? kGreen : Colour(step, 1));
        }
    }
}

// The button clicks when the press is released over it: not on the press, and not when the press
// is dragged off first. Each gesture starts with the price field empty.
TEST_F(WindowTest, TheButtonCalculatesOnReleaseOverIt) {
    LIBRARY_ROWS(gestures, "release");
    const HWND button = Control(u"ButtonOK");
    const HWND price = Control(u"EditPrice");
    RECT rect;
    GetClientRect(button, &rect);
    const POINT middle{rect.right / 2, rect.bottom / 2};
    const std::map<std::string, POINT> places = {
        {"middle", middle},
        {"within", {middle.x + 30, middle.y + 3}},
        {"off", {-20, middle.y}}, // on the window, left of the button
        {"below", {middle.x, rect.bottom + 15}},
    };
    for (const cases::Row& gesture : gestures) {
        SCOPED_TRACE(gesture.Where());
        SetWindowTextW(price, L"");
        SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, At(middle.x, middle.y));
        Pump();
        EXPECT_EQ(ReadWindowText(price), L"") << "calculated on the press";
        POINT at = middle;
        for (const std::string& place : cases::Words(gesture[0])) {
            ASSERT_TRUE(places.count(place)) << "no place " << place;
            at = places.at(place);
            SendMessageW(button, WM_MOUSEMOVE, MK_LBUTTON, At(at.x, at.y));
        }
        Pump();
        EXPECT_EQ(ReadWindowText(price), L"") << "calculated before the release";
        SendMessageW(button, WM_LBUTTONUP, 0, At(at.x, at.y));
        Pump();
        EXPECT_EQ(ReadWindowText(price), gesture.Yes(1) ? L"8800" : L"");
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

// Whether `upper` is above `lower` in the desktop's stacking order.
bool Above(HWND upper, HWND lower) {
    for (HWND w = GetWindow(upper, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
        if (w == lower)
            return true;
    return false;
}

// The complaint box stays above the window, which stays above the others: also when the window is
// brought forward, as a click on it would, and when it is put on top again.
TEST_F(WindowTest, TheMessageBoxStaysAboveTheStayOnTopWindow) {
    LIBRARY_ROWS(steps, "above");
    ASSERT_TRUE(GetWindowLongW(form_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetWindowTextW(Control(u"EditWidth"), L"");
    WithMessageBox([&] { SendMessageW(Control(u"ButtonOK"), BM_CLICK, 0, 0); },
                   [&](HWND box) {
                       for (const cases::Row& step : steps) {
                           SCOPED_TRACE(step.Where());
                           const std::map<std::string, HWND> moves = {{"forward", HWND_TOP},
                                                                      {"topmost", HWND_TOPMOST}};
                           if (moves.count(step[0]))
                               SetWindowPos(form_, moves.at(step[0]), 0, 0, 0, 0,
                                            SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                           else if (step[0] != "opened")
                               ADD_FAILURE() << "no step " << step[0];
                           EXPECT_TRUE(Above(box, form_)) << "the box is below the window";
                       }
                   });
    EXPECT_EQ(ReadWindowText(Control(u"EditPrice")), L"");
}

// The box's text is laid out at half the screen's width: a text that fits there is one line as
// wide as itself, and a longer one breaks only where the next word would go past that width.
TEST_F(WindowTest, TheMessageBoxWrapsAtExactlyHalfTheScreen) {
    LIBRARY_ROWS(texts, "wrap");
    const int half = GetSystemMetrics(SM_CXSCREEN) / 2;
    struct Shown {
        LOGFONTW font{};
        SIZE text{};
        POINT centre{};
    };
    auto show = [](const std::wstring& text) {
        Shown shown;
        WithMessageBox(
            [&] { ShowMessage(std::u16string(text.begin(), text.end())); },
            [&](HWND box) {
                const HWND label = GetDlgItem(box, 0xFFFF); // the box's text
                ASSERT_TRUE(label) << "no text in the box";
                EXPECT_EQ(ReadWindowText(label), text);
                const auto font = reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0));
                EXPECT_TRUE(GetObjectW(font, sizeof shown.font, &shown.font));
                RECT rect;
                GetClientRect(label, &rect);
                shown.text = {rect.right, rect.bottom};
                GetWindowRect(box, &rect);
                shown.centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
            });
        return shown;
    };
    const std::wstring word = L"слово";
    const LOGFONTW boxFont = show(word).font;
    const HFONT font = CreateFontIndirectW(&boxFont);
    const HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font);
    auto width = [dc](const std::wstring& text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
        return int(size.cx);
    };
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // As many words as fit on one line of that width: one word more would not.
    std::wstring line = word;
    while (width(line + L" " + word) <= half)
        line += L" " + word;
    ASSERT_GT(width(line + L" " + word), half);
    for (const cases::Row& row : texts) {
        SCOPED_TRACE(row.Where());
        std::wstring text, rest;
        for (int i = 0; i < row.Int(0); ++i)
            text += (text.empty() ? L"" : L" ") + line;
        for (int i = 0; i < row.Int(1); ++i)
            rest += (rest.empty() ? L"" : L" ") + word;
        text += (text.empty() || rest.empty() ? L"" : L" ") + rest;
        // Its widest line: a whole line where there is one, else the words that fit on one.
        const int widest = width(row.Int(0) > 0 ? line : rest);
        const Shown shown = show(text);
        EXPECT_EQ(shown.text.cy, row.Int(2) * metrics.tmHeight)
            << "lines shown; half the screen is " << half;
        EXPECT_GE(shown.text.cx, widest) << "a line is cut";
        EXPECT_LE(shown.text.cx, half) << "wider than half the screen";
        EXPECT_LE(std::abs(shown.centre.x - half), 1) << "centred across the screen";
        EXPECT_LE(std::abs(shown.centre.y - GetSystemMetrics(SM_CYSCREEN) / 2), 1)
            << "centred down the screen";
    }
    DeleteDC(dc);
    DeleteObject(font);
}

// The user's decimal separator set for the test, and the system's announcement of the change to
// every top-level window; put back as it was when the test ends.
class RegionalSeparator {
public:
    RegionalSeparator() {
        wchar_t saved[8]{};
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved, 8);
        saved_ = saved;
    }
    ~RegionalSeparator() { Set(saved_.c_str()); }
    static void Set(const wchar_t* separator) {
        EXPECT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator));
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                            SMTO_ABORTIFHUNG, 5000, nullptr);
        Pump();
    }

private:
    std::wstring saved_;
};

TEST_F(WindowTest, TheSeparatorIsReadAgainWhenTheSystemAnnouncesAChange) {
    LIBRARY_ROWS(settings, "separator");
    auto price = [this] {
        SendMessageW(Control(u"ButtonOK"), BM_CLICK, 0, 0);
        Pump();
        return ReadWindowText(Control(u"EditPrice"));
    };
    auto expected = [](char16_t separator) {
        return Wide(RunCalculate(u"55", u"50", TSignMaterial::smFilm, false,
                                 TSignKind::skTrafficScheme, separator)
                        .PriceText);
    };
    SetWindowTextW(Control(u"EditWidth"), L"55");
    SetWindowTextW(Control(u"EditHeight"), L"50");
    RegionalSeparator regional;
    for (const cases::Row& row : settings) {
        SCOPED_TRACE(row.Where());
        ASSERT_EQ(row.Text(1).size(), 1u) << "a separator is one character";
        RegionalSeparator::Set(Wide(row.Text(0)).c_str());
        EXPECT_EQ(price(), expected(row.Text(1)[0]));
    }
    ASSERT_NE(expected(u','), expected(u'.')) << "the order's price has no fraction";
}

// A form of the library's own controls, shown, for the rules the window does not exercise.
class FormLibraryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        int argc = 0;
        Application->Initialize(argc, nullptr);
    }
    static std::unique_ptr<TForm> NewForm() {
        auto form = std::make_unique<TForm>();
        form->SetCaption(u"Форма");
        form->SetFont(u"Tahoma", 11);
        form->SetClientSize(300, 200);
        return form;
    }
    static HWND Show(TForm& form) {
        SetCursorPos(0, 0);
        form.Show();
        Pump();
        const HWND hwnd = FindWindowW(L"TSignCalcForm", L"Форма");
        EXPECT_TRUE(hwnd) << "no form titled \"Форма\"";
        SetForegroundWindow(hwnd);
        EXPECT_TRUE(WaitFor([hwnd] { return GetForegroundWindow() == hwnd; }))
            << "the form did not come to the front";
        return hwnd;
    }
};

TEST_F(FormLibraryTest, ControlsWithoutATabOrderFollowInCreationOrder) {
    LIBRARY_ROWS(rows, "taborder");
    for (const cases::Row& row : rows) {
        SCOPED_TRACE(row.Where());
        auto form = NewForm();
        cases::AddTabOrderEdits(*form, row);
        Show(*form);
        const std::string& expected = row[1];
        std::string visited;
        // From the focus the shown form starts with (the cycle's start), round to it again.
        for (std::size_t i = 0; i <= expected.size(); ++i) {
            const HWND focused = GetFocus();
            visited += focused && IsClass(focused, L"Edit") ? Utf8(ReadWindowText(focused)) : "?";
            PressKey(VK_TAB);
        }
        EXPECT_EQ(visited, expected + expected.front());
        form.reset();
        Pump();
    }
}

// Windows made before their form is shown are moved into the reading order, which is the order of
// the dialog manager's Tab, inside a group box too.
TEST_F(FormLibraryTest, WindowsMadeEarlyAreMovedIntoTheTabOrder) {
    LIBRARY_ROWS(rows, "arrange");
    for (const cases::Row& row : rows) {
        SCOPED_TRACE(row.Where());
        auto form = NewForm();
        const cases::ArrangeForm arranged(*form);
        for (const std::string& early : cases::Words(row[0])) {
            ASSERT_TRUE(arranged.controls.count(early)) << "no control " << early;
            Native(*arranged.controls.at(early));
        }
        std::map<int, std::string> names;
        for (const auto& [name, control] : arranged.controls)
            names[ControlIdOfName(control->Name())] = name;
        std::string order;
        const std::function<void(HWND)> walk = [&](HWND parent) {
            for (HWND child = GetWindow(parent, GW_CHILD); child;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                const auto name = names.find(GetDlgCtrlID(child));
                order += (order.empty() ? "" : " ") +
                         (name == names.end() ? std::string("?") : name->second);
                walk(child);
            }
        };
        walk(Show(*form));
        EXPECT_EQ(order, row[1]);
        form.reset();
        Pump();
    }
}

TEST_F(FormLibraryTest, AChangeOfFontColourAloneRepaints) {
    LIBRARY_ROWS(colours, "repaint");
    auto form = NewForm();
    auto* label = new TLabel(form.get());
    label->SetName(u"Label");
    label->SetBounds(10, 10, 200, 40);
    label->SetCaption(u"ЖЖЖЖЖЖЖЖ");
    label->Font().SetColor(clBlack);
    const HWND hwnd = Named(Show(*form), u"Label");
    ASSERT_GT(PixelsNear(hwnd, RGB(0, 0, 0)), 20);
    for (const cases::Row& row : colours) {
        SCOPED_TRACE(row.Where());
        const COLORREF seen = Colour(row, 1);
        label->Font().SetColor(TColor(std::stoul(row[0], nullptr, 16)));
        EXPECT_TRUE(WaitFor([&] { return PixelsNear(hwnd, seen) > 20; }, 2s))
            << "not repainted in " << std::hex << seen;
    }
}

// Arrows move the choice among radio buttons of one parent round and round, past a disabled one.
TEST_F(FormLibraryTest, ArrowsInARadioSetSkipADisabledButton) {
    LIBRARY_ROWS(steps, "radio");
    auto form = NewForm();
    cases::RadioSet set(*form);
    const std::vector<TRadioButton*>& radios = set.radios;
    std::vector<int>& clicks = set.clicks;
    const std::map<std::string, WORD> arrows = {
        {"Up", VK_UP}, {"Down", VK_DOWN}, {"Left", VK_LEFT}, {"Right", VK_RIGHT}};
    const HWND hwnd = Show(*form);
    std::vector<HWND> buttons;
    for (int i = 0; i < 4; ++i)
        buttons.push_back(Named(hwnd, u"Radio" + std::u16string(1, char16_t(u'0' + i))));
    for (const cases::Row& step : steps) {
        SCOPED_TRACE(step.Where());
        set.Enable(step);
        const auto from = std::size_t(step.Int(1));
        const int to = step.Int(3);
        ASSERT_TRUE(arrows.count(step[2])) << "no arrow " << step[2];
        SendMessageW(buttons.at(from), WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
        SendMessageW(buttons[from], WM_LBUTTONUP, 0, At(3, 3));
        Pump();
        ASSERT_TRUE(radios[from]->Checked());
        ASSERT_EQ(GetFocus(), buttons[from]);
        std::fill(clicks.begin(), clicks.end(), 0);
        PressKey(arrows.at(step[2]));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(radios[std::size_t(i)]->Checked(), i == to) << "button " << i;
            EXPECT_EQ(clicks[std::size_t(i)], i == to ? 1 : 0) << "button " << i;
        }
        EXPECT_EQ(GetFocus(), buttons.at(std::size_t(to)));
    }
}

// A text set from code raises OnChange once, whether or not the edit's window exists, and the
// window's own report of it none; typing raises one a key the edit takes.
TEST_F(FormLibraryTest, OnChangeFollowsEachRealChangeOfText) {
    LIBRARY_ROWS(steps, "change");
    auto form = NewForm();
    auto* edit = new TLabeledEdit(form.get());
    edit->SetName(u"Edit");
    int changes = 0;
    edit->OnChange = [&changes](TObject*) { ++changes; };
    edit->SetBounds(10, 30, 60, 21);
    edit->SetMaxLength(4);
    HWND field = nullptr;
    for (const cases::Row& step : steps) {
        SCOPED_TRACE(step.Where());
        const std::string& how = step[0];
        if (how == "code") {
            edit->SetText(step.Text(1));
            Pump();
        } else if (how == "show") {
            ASSERT_FALSE(HasNative(*edit));
            field = Named(Show(*form), u"Edit");
        } else if (how == "typed") {
            ASSERT_TRUE(field) << "typed before the form was shown";
            SetFocus(field);
            PressKey(VK_END);
            for (const char16_t c : step.Text(1))
                PostMessageW(field, WM_CHAR, c, 1);
            Pump();
        } else {
            FAIL() << "no way " << how;
        }
        EXPECT_EQ(edit->Text(), step.Text(2));
        if (field) {
            EXPECT_EQ(ReadWindowText(field), Wide(step.Text(2)));
        }
        EXPECT_EQ(changes, step.Int(3));
    }
}

// Only the user raises OnClick of check boxes, radio buttons and radio groups.
TEST_F(FormLibraryTest, OnClickComesFromTheUserAlone) {
    LIBRARY_ROWS(steps, "click");
    auto form = NewForm();
    cases::ClickForm controls(*form);
    const HWND hwnd = Show(*form);
    auto click = [](HWND button) {
        SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, At(3, 3));
        SendMessageW(button, WM_LBUTTONUP, 0, At(3, 3));
        Pump();
    };
    for (const cases::Row& step : steps) {
        SCOPED_TRACE(step.Where());
        const std::string &control = step[0], &how = step[1];
        const HWND native = Named(hwnd, step.Text(0));
        if (controls.FromCode(step)) {
            // done
        } else if (control == "RadioGroup" && how == "mouse") {
            HWND item = GetWindow(native, GW_CHILD);
            for (int i = 0; item && i < step.Int(2); ++i)
                item = GetWindow(item, GW_HWNDNEXT);
            ASSERT_TRUE(item) << "no item " << step[2];
            click(item);
        } else if (how == "mouse") {
            click(native);
        } else if (how == "keys") {
            SetFocus(native);
            SendMessageW(native, WM_KEYDOWN, VK_SPACE, 0x00390001);
            SendMessageW(native, WM_KEYUP, VK_SPACE, 0xC0390001);
        } else if (how == "other") {
            click(Named(hwnd, controls.other->Name()));
        } else if (how == "setcheck") { // as another program sends it: no notification follows
            HWND button = native;
            if (control == "RadioGroup") {
                button = GetWindow(native, GW_CHILD);
                for (int i = 0; button && i < step.Int(2); ++i)
                    button = GetWindow(button, GW_HWNDNEXT);
                ASSERT_TRUE(button) << "no item " << step[2];
            }
            SendMessageW(button, BM_SETCHECK,
                         control == "RadioGroup" || step.Yes(2) ? BST_CHECKED : BST_UNCHECKED, 0);
        } else {
            FAIL() << "no step " << how << " on " << control;
        }
        Pump();
        EXPECT_EQ(controls.State(step), controls.Expected(step));
        EXPECT_EQ(controls.clicks[control], step.Int(4));
        if (control != "RadioGroup") { // what the window shows follows the library's state
            EXPECT_EQ(SendMessageW(native, BM_GETCHECK, 0, 0) == BST_CHECKED, step.Yes(3));
        }
    }
}

// A press on a label reports its button, the keys held and where it hit, in layout pixels, on a
// form of any font.
TEST_F(FormLibraryTest, ALabelReportsWhichButtonPressedItAndWhere) {
    LIBRARY_ROWS(rows, "press");
    struct Button {
        UINT down, up;
        WPARAM held;
    };
    const std::map<std::string, Button> buttons = {
        {"Left", {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON}},
        {"Right", {WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON}},
        {"Middle", {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON}}};
    for (const cases::Row& row : rows) {
        SCOPED_TRACE(row.Where());
        auto form = NewForm();
        form->SetFont(u"Tahoma", row.Int(0));
        cases::PressedLabel pressed(*form);
        const HWND hwnd = Named(Show(*form), u"Label");
        const double scale = form->LayoutScale();
        const POINT at{int(row.Int(3) * scale), int(row.Int(4) * scale)};
        ASSERT_TRUE(buttons.count(row[1])) << "no button " << row[1];
        const Button& button = buttons.at(row[1]);
        // Alt is no flag of a mouse message: the system reads it from the keyboard.
        const auto keys =
            cases::Joined<WPARAM>(row, 2, {{"Shift", MK_SHIFT}, {"Ctrl", MK_CONTROL}});
        SendMessageW(hwnd, button.down, button.held | keys, At(at.x, at.y));
        SendMessageW(hwnd, button.up, keys, At(at.x, at.y));
        Pump();
        ASSERT_EQ(pressed.count, 1);
        EXPECT_EQ(pressed.button, pressed.ButtonOf(row));
        EXPECT_EQ(pressed.shift, pressed.ShiftOf(row));
        EXPECT_EQ(pressed.at.first, int(at.x / scale));
        EXPECT_EQ(pressed.at.second, int(at.y / scale));
        EXPECT_NEAR(pressed.at.first, row.Int(3), 1);
        EXPECT_NEAR(pressed.at.second, row.Int(4), 1);
        form.reset();
        Pump();
    }
}

} // namespace
