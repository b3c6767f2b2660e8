#include "WindowFixture.h"

#include "Calculate.h"
#include "Cases.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>
#include <tuple>

namespace {

using namespace std::chrono_literals;

int Px(int v, double scale) {
    return static_cast<int>(std::lround(v * scale));
}

std::u16string Trimmed(std::u16string text) {
    while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n'))
        text.pop_back();
    return text;
}

LONG Style(HWND hwnd) {
    return GetWindowLongW(hwnd, GWL_STYLE);
}

// The lines of a message box's text, whatever ends them.
std::vector<std::u16string> Lines(const std::u16string& text) {
    std::vector<std::u16string> lines(1);
    for (char16_t c : text)
        if (c == u'\n' || c == u'\r')
            lines.emplace_back();
        else
            lines.back() += c;
    std::erase(lines, std::u16string());
    return lines;
}

// The regional decimal separator, as the program reads it: "." unless the setting is one character.
char16_t Separator() {
    wchar_t separator[8]{};
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    return length == 2 ? char16_t(separator[0]) : u'.';
}

TEST_F(WindowTest, IsAFixedDialogOnTopInTheMiddleOfTheScreen) {
    const cases::Row form = cases::Of("form").at(0);
    EXPECT_EQ(Text(Form()), form.Text(0));
    const double scale = ExpectedScale();
    EXPECT_EQ(scale, 1.0) << "Tahoma's \"0\" is not 13 pixels high here";
    RECT client;
    GetClientRect(Form(), &client);
    EXPECT_EQ(client.right, Px(form.Int(1), scale));
    EXPECT_EQ(client.bottom, Px(form.Int(2), scale));

    const LONG style = Style(Form());
    const LONG exStyle = GetWindowLongW(Form(), GWL_EXSTYLE);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_MINIMIZEBOX) << "a minimise box";
    EXPECT_FALSE(style & WS_MAXIMIZEBOX) << "a maximise box";
    EXPECT_FALSE(style & WS_THICKFRAME) << "a resizable frame";
    EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME) << "a dialog frame, without an icon";
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST) << "stays on top";

    RECT window;
    GetWindowRect(Form(), &window);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_LE(std::abs(window.left + window.right - screenWidth), 1) << "centred across";
    EXPECT_LE(std::abs(window.top + window.bottom - screenHeight), 1) << "centred down";

    // The taskbar button is the application's window's, titled with the application's title.
    const HWND owner = GetWindow(Form(), GW_OWNER);
    ASSERT_TRUE(owner);
    EXPECT_EQ(Text(owner), u"Signcalc");
    EXPECT_TRUE(IsWindowVisible(owner));
    RECT ownerRect;
    GetWindowRect(owner, &ownerRect);
    EXPECT_EQ(ownerRect.right - ownerRect.left, 0) << "the application's window is not seen";
}

TEST_F(WindowTest, EveryControlSitsWhereTheLayoutPutsIt) {
    const double scale = ExpectedScale();
    for (const cases::Row& row : cases::Of("layout")) {
        const std::u16string name = row.Text(0);
        SCOPED_TRACE(row.Where() + " " + row[0]);
        const HWND control = Control(name);
        ASSERT_TRUE(control);
        const std::u16string parent = row.Text(1);
        EXPECT_EQ(GetParent(control), parent == u"Form1" ? Form() : Control(parent));
        const RECT at = PlaceInParent(control);
        EXPECT_EQ(at.left, Px(row.Int(2), scale));
        EXPECT_EQ(at.top, Px(row.Int(3), scale));
        EXPECT_EQ(at.bottom - at.top, Px(row.Int(5), scale));
        const int width = Px(row.Int(4), scale);
        if (name.starts_with(u"Label")) // widened to its caption, if need be
            EXPECT_EQ(at.right - at.left, std::max(width, TextWidth(Text(control)) + 1));
        else
            EXPECT_EQ(at.right - at.left, width);
        wchar_t windowClass[32]{};
        GetClassNameW(control, windowClass, 32);
        if (lstrcmpiW(windowClass, L"Edit") != 0) { // an edit's text is its content, not a caption
            EXPECT_EQ(Text(control), row.Text(6));
        }
    }

    // The caption labels of the edits: above, left-aligned, 3 pixels apart, each just before its
    // edit in the tab order, where screen readers take an edit's name from.
    for (const cases::Row& row : cases::Of("caption")) {
        SCOPED_TRACE(row.Where() + " " + row[0]);
        const HWND field = Control(row.Text(0));
        const HWND label = GetWindow(field, GW_HWNDPREV);
        ASSERT_TRUE(label);
        EXPECT_EQ(Text(label), row.Text(1));
        const RECT l = PlaceInParent(label), f = PlaceInParent(field);
        EXPECT_EQ(l.left, f.left);
        EXPECT_EQ(l.bottom + Px(3, scale), f.top);
        EXPECT_EQ(l.bottom - l.top, Px(13, scale));
        EXPECT_GE(l.right - l.left, Px(row.Int(2), scale));
    }

    // The material items share the group's height evenly, in one column.
    const std::vector<HWND> items = Items(Control(u"RGMaterial"));
    ASSERT_EQ(items.size(), cases::Of("item").size());
    for (std::size_t i = 1; i < items.size(); ++i) {
        const RECT above = PlaceInParent(items[i - 1]), here = PlaceInParent(items[i]);
        EXPECT_EQ(here.left, above.left);
        EXPECT_EQ(here.top, above.bottom);
        EXPECT_EQ(here.bottom - here.top, above.bottom - above.top);
    }
}

TEST_F(WindowTest, StartsWithTheDefaultOrder) {
    // A starting property of a control as its window shows it, in the words of the window's cases.
    const auto startingValue = [](HWND control, const std::string& property) -> std::string {
        const auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
        const LONG style = Style(control);
        if (property == "text")
            return Utf8(Text(control));
        if (property == "maxlength")
            return std::to_string(Send(control, EM_GETLIMITTEXT));
        if (property == "readonly")
            return yes(style & ES_READONLY);
        if (property == "wraps")
            return yes((style & ES_MULTILINE) && !(style & ES_AUTOHSCROLL));
        if (property == "scrollbars")
            return yes(style & (WS_VSCROLL | WS_HSCROLL));
        if (property == "checked")
            return yes(Send(control, BM_GETCHECK) == BST_CHECKED);
        if (property == "enabled")
            return yes(IsWindowEnabled(control));
        if (property == "default")
            return yes((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        if (property == "itemindex") {
            int index = 0;
            for (HWND item = GetWindow(control, GW_CHILD); item;
                 item = GetWindow(item, GW_HWNDNEXT)) {
                if (Send(item, BM_GETCHECK) == BST_CHECKED)
                    return std::to_string(index);
                ++index;
            }
            return "-1";
        }
        ADD_FAILURE() << "no property " << property;
        return {};
    };
    for (const cases::Row& row : cases::For("start", "win32")) {
        EXPECT_EQ(startingValue(Control(row.Text(0)), row[1]), row[2])
            << row.Where() << " " << row[0] << " " << row[1];
    }
    const std::vector<HWND> items = Items(Control(u"RGMaterial"));
    const std::vector<cases::Row> captions = cases::Of("item");
    ASSERT_EQ(items.size(), captions.size());
    for (const cases::Row& row : captions)
        EXPECT_EQ(Text(items[std::size_t(row.Int(0))]), row.Text(1)) << row.Where();
}

TEST_F(WindowTest, CalculatePricesTheOrder) {
    Send(Control(u"ButtonOK"), BM_CLICK);
    EXPECT_EQ(Text(Control(u"EditPrice")), u"8800");
    const std::u16string description =
        RunCalculate(u"300", u"200", TSignMaterial::smFilm, false, TSignKind::skTrafficScheme, u'.')
            .Description;
    EXPECT_EQ(Text(Control(u"Memo")), description);
    EXPECT_NE(description.find(u"\r\n"), std::u16string::npos);

    // Another order: the site passport in 4 mm plastic, reflective, 120 × 80.
    SetText(Control(u"EditWidth"), u"120");
    SetText(Control(u"EditHeight"), u"80");
    Send(Control(u"RadioButton2"), BM_CLICK);
    Send(Items(Control(u"RGMaterial"))[3], BM_CLICK);
    Send(Control(u"CBCO"), BM_CLICK);
    EXPECT_TRUE(Checked(Control(u"RadioButton2")));
    EXPECT_FALSE(Checked(Control(u"RadioButton1")))
        << "radio buttons of one box exclude each other";
    Send(Control(u"ButtonOK"), BM_CLICK);
    const TCalcOutcome expected = RunCalculate(u"120", u"80", TSignMaterial::smPlastic4, true,
                                               TSignKind::skSitePassport, u'.');
    EXPECT_EQ(Text(Control(u"EditPrice")), expected.PriceText);
    EXPECT_EQ(Text(Control(u"Memo")), expected.Description);
}

// The guard cases of the window's cases that come one way (typed, pasted or set), on the width and
// on the height, in one start of the program: the text before, the caret put where the case says,
// then the keys typed or the clipboard pasted into the focused field, or the text set from outside
// (WM_SETTEXT, as an automation tool does). A Tab after each case moves the focus on once the
// field has taken every key before it; the field's text is read then.
class GuardTest : public WindowTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(GuardTest, TheFieldKeepsOnlyANonZeroNumber) {
    const std::string& how = GetParam();
    BringToFront();
    ASSERT_TRUE(FocusComesTo(Control(u"EditWidth")));
    for (const char16_t* name : {u"EditWidth", u"EditHeight"}) {
        const HWND field = Control(name);
        const HWND other =
            Control(name == std::u16string_view(u"EditWidth") ? u"EditHeight" : u"EditWidth");
        ASSERT_TRUE(TabTo(field));
        const std::u16string otherText = Text(other);
        for (const cases::Row& row : cases::For("guard", "win32")) {
            if (row[0] != how)
                continue;
            SCOPED_TRACE(row.Where() + " " + Utf8(name));
            SetText(field, row.Text(1));
            ASSERT_EQ(Text(field), row.Text(1)) << "the text before did not stay";
            const int place = row[2] == "end" ? int(row.Text(1).size()) : row.Int(2);
            Send(field, EM_SETSEL, WPARAM(place), LPARAM(place));
            if (how == "typed")
                Type(row[3]);
            else if (how == "pasted")
                Paste(row.Text(3));
            else if (how == "set")
                SetText(field, row.Text(3));
            Press(VK_TAB);
            ASSERT_TRUE(WaitFor([&] { return FocusedWindow() != field; }))
                << "Tab did not leave the field";
            EXPECT_EQ(Text(field), row.Text(4));
            EXPECT_EQ(Text(other), otherText) << "each guard looks only at its own field";
            Press(VK_TAB, true);
            ASSERT_TRUE(FocusComesTo(field));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachWay, GuardTest, ::testing::Values("typed", "pasted", "set"),
                         [](const auto& info) { return info.param; });

// The material rule, one walk of the window's cases a start of the program: presses on the
// reflective box and on the material items (BM_CLICK, the button's own click), and the arrows,
// as real keys, on the focused item.
class MaterialWalk : public WindowTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(MaterialWalk, TheReflectiveBoxFollowsTheMaterial) {
    const HWND reflective = Control(u"CBCO");
    const std::vector<HWND> items = Items(Control(u"RGMaterial"));
    const std::map<std::string, WORD> arrows = {
        {"Up", VK_UP}, {"Down", VK_DOWN}, {"Left", VK_LEFT}, {"Right", VK_RIGHT}};
    bool focused = false;
    for (const cases::Row& row : cases::For("material", "win32")) {
        if (row[0] != GetParam())
            continue;
        SCOPED_TRACE(row.Where() + " " + row[1]);
        const std::string& action = row[1];
        const HWND chosen = items.at(std::size_t(row.Int(2)));
        if (action == "CBCO") {
            Send(reflective, BM_CLICK);
        } else if (arrows.count(action)) {
            if (!focused) { // the walk's first key goes to the chosen material
                BringToFront();
                for (HWND item : items) {
                    if (Checked(item)) {
                        ASSERT_TRUE(TabTo(item));
                    }
                }
            }
            focused = true;
            Press(arrows.at(action));
            EXPECT_TRUE(WaitFor([&] { return FocusedWindow() == chosen && Checked(chosen); }))
                << "the focus is on " << Describe(FocusedWindow());
        } else {
            Send(items.at(std::size_t(std::stoi(action))), BM_CLICK);
        }
        // What the material rule does, it does within the item's click.
        WaitFor([&] {
            return bool(IsWindowEnabled(reflective)) == row.Yes(3) &&
                   Checked(reflective) == row.Yes(4);
        });
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(Checked(items[i]), items[i] == chosen) << "material " << i;
        EXPECT_EQ(bool(IsWindowEnabled(reflective)), row.Yes(3));
        EXPECT_EQ(Checked(reflective), row.Yes(4));
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, MaterialWalk, ::testing::Values("mouse", "keys"),
                         [](const auto& info) { return info.param; });

// The price table of the window's cases, in one start of the program: the sizes typed, the material
// and the reflective box chosen, Calculate pressed.
class PriceTableTest : public WindowTest {
protected:
    void TypeSize(std::u16string_view name, const std::string& keys) {
        const HWND field = Control(name);
        ASSERT_TRUE(TabTo(field));
        SetText(field, u"");
        Type(keys);
    }
    // Types each size field's keys, and moves the focus on once the height has taken them all.
    void TypeSizes(const std::string& width, const std::string& height) {
        TypeSize(u"EditWidth", width);
        TypeSize(u"EditHeight", height);
        const HWND field = Control(u"EditHeight");
        Press(VK_TAB);
        ASSERT_TRUE(WaitFor([&] { return FocusedWindow() != field; }))
            << "Tab did not leave the height";
    }
};

TEST_F(PriceTableTest, EachOrderShowsItsPrice) {
    BringToFront();
    ASSERT_TRUE(FocusComesTo(Control(u"EditWidth")));
    const std::vector<HWND> items = Items(Control(u"RGMaterial"));
    for (const cases::Row& row : cases::For("price", "win32")) {
        SCOPED_TRACE(row.Where());
        TypeSizes(row[0], row[1]);
        Send(items.at(std::size_t(row.Int(2))), BM_CLICK);
        if (Checked(Control(u"CBCO")) != row.Yes(3))
            Send(Control(u"CBCO"), BM_CLICK);
        ASSERT_EQ(Checked(Control(u"CBCO")), row.Yes(3));
        Send(Control(u"ButtonOK"), BM_CLICK);
        std::u16string price = row.Text(4);
        std::replace(price.begin(), price.end(), u',', Separator());
        EXPECT_EQ(Text(Control(u"EditPrice")), price);
    }
}

// The complaint cases of the window's cases, in one start of the program: the sizes typed,
// Calculate pressed, the box's lines read, the box closed with Enter, and the result emptied.
TEST_F(PriceTableTest, EachComplaintIsShownLineByLine) {
    BringToFront();
    ASSERT_TRUE(FocusComesTo(Control(u"EditWidth")));
    for (const cases::Row& row : cases::For("complaint", "win32")) {
        SCOPED_TRACE(row.Where());
        SetText(Control(u"EditWidth"), u"300");
        SetText(Control(u"EditHeight"), u"200");
        Send(Control(u"ButtonOK"), BM_CLICK);
        ASSERT_FALSE(Text(Control(u"EditPrice")).empty());
        TypeSizes(row[0], row[1]);
        PostMessageW(Control(u"ButtonOK"), BM_CLICK, 0, 0); // the box holds the click until closed
        const HWND box = WaitForMessageBox();
        ASSERT_TRUE(box) << "no message box";
        std::vector<std::u16string> shown;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t name[32]{};
            GetClassNameW(child, name, 32);
            if (lstrcmpiW(name, L"Static") == 0 && !Text(child).empty())
                shown = Lines(Text(child));
        }
        std::vector<std::u16string> lines;
        for (std::size_t i = 2; i < row.fields.size(); ++i)
            lines.push_back(row.Text(i));
        EXPECT_EQ(shown, lines);
        SetForegroundWindow(box);
        WaitFor([box] { return GetForegroundWindow() == box; });
        Press(VK_RETURN);
        ASSERT_TRUE(WaitFor([this] { return !WaitForMessageBox(0ms); }))
            << "Enter left the box open";
        EXPECT_TRUE(WaitFor([this] { return Text(Control(u"EditPrice")).empty(); }));
        EXPECT_EQ(Text(Control(u"Memo")), u"");
        BringToFront();
    }
}

class ComplaintTest : public WindowTest, public ::testing::WithParamInterface<WORD> {};

TEST_P(ComplaintTest, TooNarrowABoardIsReportedAndNotPriced) {
    Send(Control(u"ButtonOK"), BM_CLICK);
    ASSERT_EQ(Text(Control(u"EditPrice")), u"8800");
    const std::u16string description = Text(Control(u"Memo"));
    SetText(Control(u"EditWidth"), u"");

    PostMessageW(Control(u"ButtonOK"), BM_CLICK, 0, 0); // the box holds the click until closed
    const HWND box = WaitForMessageBox();
    ASSERT_TRUE(box) << "no message box titled \"Signcalc\"";
    EXPECT_EQ(GetWindow(box, GW_OWNER), Form()) << "the box belongs to the window";
    EXPECT_FALSE(IsWindowEnabled(Form())) << "the box is modal";

    std::vector<std::u16string> texts;
    std::vector<HWND> buttons;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[32]{};
        GetClassNameW(child, name, 32);
        if (lstrcmpiW(name, L"Button") == 0)
            buttons.push_back(child);
        else if (lstrcmpiW(name, L"Static") == 0 && !Text(child).empty())
            texts.push_back(Text(child));
        else if (lstrcmpiW(name, L"Static") == 0 && Send(child, STM_GETICON))
            ADD_FAILURE() << "the box shows an icon";
    }
    ASSERT_EQ(texts.size(), 1u);
    const cases::Row complaint = cases::Of("complaint").at(0); // the emptied width
    ASSERT_EQ(complaint[0], "");
    std::vector<std::u16string> lines;
    for (std::size_t i = 2; i < complaint.fields.size(); ++i)
        lines.push_back(complaint.Text(i));
    EXPECT_EQ(Lines(texts[0]), lines);
    const std::u16string complaints =
        RunCalculate(u"", u"200", TSignMaterial::smFilm, false, TSignKind::skTrafficScheme, u'.')
            .Complaints;
    EXPECT_EQ(Trimmed(texts[0]), Trimmed(complaints));
    ASSERT_EQ(buttons.size(), 1u) << "one button";
    EXPECT_EQ(Text(buttons[0]), u"OK");

    EXPECT_EQ(Text(Control(u"EditPrice")), u"8800") << "the price stays while the box is open";
    EXPECT_EQ(Text(Control(u"Memo")), description);

    SetForegroundWindow(box);
    WaitFor([box] { return GetForegroundWindow() == box; });
    Press(GetParam());
    EXPECT_TRUE(WaitFor([this] { return !WaitForMessageBox(0ms); })) << "the key left the box open";
    EXPECT_TRUE(WaitFor([this] { return Text(Control(u"EditPrice")).empty(); }));
    EXPECT_EQ(Text(Control(u"Memo")), u"");
    EXPECT_TRUE(IsWindowEnabled(Form()));
}

INSTANTIATE_TEST_SUITE_P(ClosedByEnterOrEsc, ComplaintTest,
                         ::testing::Values(WORD(VK_RETURN), WORD(VK_ESCAPE)), [](const auto& info) {
                             return std::string(info.param == VK_RETURN ? "Enter" : "Esc");
                         });

// The window taking the focus puts it in its first field with the field's text selected, as a
// dialog does, so that a first key typed replaces the text.
TEST_F(WindowTest, TheFirstFieldTakesTheFocusWithItsTextSelected) {
    BringToFront();
    const HWND width = Control(u"EditWidth");
    ASSERT_TRUE(FocusComesTo(width));
    const auto length = static_cast<WORD>(Text(width).size());
    ASSERT_GT(length, 0) << "the width starts empty";
    EXPECT_TRUE(WaitFor([&] { return Send(width, EM_GETSEL) == MAKELONG(0, length); }))
        << "selected: " << LOWORD(Send(width, EM_GETSEL)) << " to "
        << HIWORD(Send(width, EM_GETSEL));
}

TEST_F(WindowTest, TabFollowsTheTabOrderAndArrowsMoveTheChoice) {
    BringToFront();
    ASSERT_TRUE(WaitFor([this] { return FocusedWindow() == Control(u"EditWidth"); }))
        << "the focus does not start in the width";
    const std::vector<HWND> items = Items(Control(u"RGMaterial"));
    // One stop per radio set: its checked button; round from the first stop to the first.
    std::vector<std::pair<HWND, std::string>> stops;
    std::vector<HWND> kinds; // the kind buttons in their tab order
    for (const cases::Row& row : cases::For("tab", "win32")) {
        if (row[0] == "Form1")
            stops.emplace_back(row[1] == "RGMaterial"  ? items[0]
                               : row[1] == "GroupBox1" ? Control(u"RadioButton1")
                                                       : Control(row.Text(1)),
                               row[1]);
        else if (row[0] == "GroupBox1")
            kinds.push_back(Control(row.Text(1)));
    }
    ASSERT_EQ(stops.front().first, Control(u"EditWidth"));
    std::rotate(stops.begin(), stops.begin() + 1, stops.end());
    for (const auto& [stop, name] : stops) {
        Press(VK_TAB);
        EXPECT_TRUE(WaitFor([&, stop = stop] { return FocusedWindow() == stop; }))
            << "Tab did not reach " << name;
    }
    Press(VK_TAB, true);
    EXPECT_TRUE(WaitFor([this] { return FocusedWindow() == Control(u"RadioButton1"); }))
        << "Shift+Tab did not go back";

    // The arrows move the choice round the box's buttons in their tab order: Down to the next,
    // round from the last to the first, and Up back.
    const std::size_t first = std::size_t(
        std::find(kinds.begin(), kinds.end(), Control(u"RadioButton1")) - kinds.begin());
    ASSERT_LT(first, kinds.size());
    const HWND next = kinds[(first + 1) % kinds.size()];
    Press(VK_DOWN);
    EXPECT_TRUE(WaitFor([&] { return FocusedWindow() == next; }));
    EXPECT_TRUE(Checked(next));
    EXPECT_FALSE(Checked(Control(u"RadioButton1")));
    Press(VK_UP);
    EXPECT_TRUE(WaitFor([this] { return Checked(Control(u"RadioButton1")); }));

    // Space on the button presses it.
    ASSERT_TRUE(TabTo(Control(u"ButtonOK")));
    Press(VK_SPACE);
    const TCalcOutcome expected = RunCalculate(u"300", u"200", TSignMaterial::smFilm, false,
                                               TSignKind::skTrafficScheme, Separator());
    EXPECT_TRUE(WaitFor([&] { return Text(Control(u"EditPrice")) == expected.PriceText; }));
}

// Each radio set is one stop of the tab cycle, entered forwards and backwards on its checked
// button, also after the choice has moved there by a click or by the arrow keys.
struct GroupEntry {
    const char* name;
    bool materials; // the material group, else the kind buttons in GroupBox1
    bool byKeys;    // the choice moved with an arrow key, else by a click
};

void PrintTo(const GroupEntry& entry, std::ostream* os) {
    *os << entry.name;
}

class RadioGroupEntryTest : public WindowTest, public ::testing::WithParamInterface<GroupEntry> {};

TEST_P(RadioGroupEntryTest, TabAndShiftTabEnterOnTheCheckedButton) {
    const GroupEntry& entry = GetParam();
    BringToFront();
    ASSERT_TRUE(FocusComesTo(Control(u"EditWidth")));
    auto focusIs = [this](HWND hwnd) { return FocusComesTo(hwnd); };
    // First a key the program is seen to handle (End in the width, its text all selected): a
    // Shift+Tab sent as the very first key after the start arrived now and then under Wine as a
    // plain Tab, Shift lost, in about one suite run of fifty.
    Press(VK_END);
    ASSERT_TRUE(WaitFor([this] {
        return Send(Control(u"EditWidth"), EM_GETSEL) == MAKELONG(3, 3);
    })) << "End did not reach the width";

    // The buttons in the tab order, the one checked at start first; the stops on either side.
    const std::vector<HWND> buttons =
        entry.materials ? Items(Control(u"RGMaterial"))
                        : std::vector{Control(u"RadioButton1"), Control(u"RadioButton3"),
                                      Control(u"RadioButton2")};
    const HWND before = Control(entry.materials ? u"EditHeight" : u"Memo");
    const HWND after = Control(entry.materials ? u"CBCO" : u"EditWidth");
    HWND chosen = nullptr;
    if (entry.byKeys) {
        // Into the group on its first choice; Up goes round to the last button (the metal of the
        // materials), Down from the traffic scheme to the information board.
        if (entry.materials) {
            Press(VK_TAB);
            Press(VK_TAB);
        } else {
            Press(VK_TAB, true);
        }
        ASSERT_TRUE(focusIs(buttons[0])) << "the group is not entered on its first choice";
        chosen = entry.materials ? buttons.back() : buttons[1];
        Press(entry.materials ? VK_UP : VK_DOWN);
    } else {
        chosen = buttons[entry.materials ? 3 : 2]; // 4 mm plastic; the site passport
        Send(chosen, BM_CLICK);
    }
    ASSERT_TRUE(WaitFor([&] { return Checked(chosen); }));
    ASSERT_TRUE(focusIs(chosen));

    const std::vector<std::pair<bool, HWND>> steps = {
        {false, after}, {true, chosen}, {true, before}, {false, chosen}};
    for (const auto& [back, stop] : steps) {
        Press(VK_TAB, back);
        EXPECT_TRUE(focusIs(stop)) << (back ? "Shift+Tab" : "Tab") << " did not go to "
                                   << (stop == chosen ? "the checked button" : "the next stop");
    }
    for (HWND button : buttons)
        EXPECT_EQ(Checked(button), button == chosen) << "entering the group changed the choice";
}

INSTANTIATE_TEST_SUITE_P(BothGroups, RadioGroupEntryTest,
                         ::testing::Values(GroupEntry{"MaterialsByClick", true, false},
                                           GroupEntry{"MaterialsByKeys", true, true},
                                           GroupEntry{"KindsByClick", false, false},
                                           GroupEntry{"KindsByKeys", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Not a test: script/windows runs it to photograph the window for the README.
TEST_F(WindowTest, DISABLED_Screenshot) {
    BringToFront();
    SetText(Control(u"EditWidth"), u"250");
    SetText(Control(u"EditHeight"), u"120");
    Send(Control(u"ButtonOK"), BM_CLICK);
    ASSERT_FALSE(Text(Control(u"EditPrice")).empty());
    std::this_thread::sleep_for(500ms);
    std::puts("SIGNCALC-SCREENSHOT");
    std::fflush(stdout);
    std::this_thread::sleep_for(3s);
}

} // namespace

// The way rows of the window's cases, one walk a start of the program: each way of changing a
// control that Windows offers another program or a user (BM_CLICK, which is also how these tests
// click: Wine delivers another process's mouse input unreliably; BM_SETCHECK, WM_SETTEXT; real
// keys on the focused control), what the control then shows, and what Calculate, pressed with
// BM_CLICK, then shows.
class WayWalk : public WindowTest, public ::testing::WithParamInterface<std::string> {
protected:
    // The control a row names: a material by its item.
    HWND Target(const cases::Row& row) {
        if (row[2] != "RGMaterial")
            return Control(row.Text(2));
        const std::vector<HWND> items = Items(Control(u"RGMaterial"));
        if (row[1] == "keys") // the keys go to the chosen item
            for (HWND item : items)
                if (Checked(item))
                    return item;
        return items.at(std::size_t(row.Int(3)));
    }
    // What a row's control shows, as the table writes it.
    std::string Shows(const cases::Row& row) {
        const std::string& control = row[2];
        if (control == "RGMaterial") {
            std::string chosen;
            const std::vector<HWND> items = Items(Control(u"RGMaterial"));
            for (std::size_t i = 0; i < items.size(); ++i)
                if (Checked(items[i]))
                    chosen += (chosen.empty() ? "" : " ") + std::to_string(i);
            return chosen;
        }
        if (control.rfind("RadioButton", 0) == 0) {
            std::string checked;
            for (const std::u16string_view kind :
                 {u"RadioButton1", u"RadioButton2", u"RadioButton3"})
                if (Checked(Control(kind)))
                    checked += (checked.empty() ? "" : " ") + Utf8(kind);
            return checked;
        }
        if (control == "CBCO")
            return Checked(Control(u"CBCO")) ? "yes" : "no";
        if (control == "ButtonOK")
            return "";
        return Utf8(Text(Control(row.Text(2))));
    }
    // The row's keys, each chord in one SendInput.
    void Keys(const std::string& keys) {
        static const std::map<std::string, WORD> named = {
            {"Space", VK_SPACE}, {"Up", VK_UP},          {"Down", VK_DOWN},    {"Left", VK_LEFT},
            {"Right", VK_RIGHT}, {"Home", VK_HOME},      {"End", VK_END},      {"Ctrl", VK_CONTROL},
            {"Shift", VK_SHIFT}, {"Backspace", VK_BACK}, {"Delete", VK_DELETE}};
        for (const cases::Key& key : cases::Keys(keys)) {
            if (key.name.empty()) {
                Type(Utf8(std::u16string(1, key.character)));
                continue;
            }
            std::vector<WORD> chord;
            for (const std::string& part : cases::Words(Spaced(key.name))) {
                const auto found = named.find(part);
                chord.push_back(found != named.end() ? found->second : WORD(part.at(0)));
            }
            std::vector<INPUT> events;
            for (WORD vk : chord)
                events.push_back(Key(vk, false));
            for (auto vk = chord.rbegin(); vk != chord.rend(); ++vk)
                events.push_back(Key(*vk, true));
            ASSERT_EQ(SendInput(UINT(events.size()), events.data(), sizeof(INPUT)), events.size());
        }
    }
    static std::string Spaced(std::string name) {
        std::replace(name.begin(), name.end(), '+', ' ');
        return name;
    }
    static INPUT Key(WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        return input;
    }
};

TEST_P(WayWalk, EveryWayOfChangingAControlReachesCalculate) {
    BringToFront();
    ASSERT_TRUE(FocusComesTo(Control(u"EditWidth")));
    for (const cases::Row& row : cases::For("way", "win32")) {
        if (row[0] != GetParam())
            continue;
        SCOPED_TRACE(row.Where() + " " + row[1] + " on " + row[2]);
        const std::string& way = row[1];
        const HWND target = Target(row);
        std::u16string price = row.Text(5);
        std::replace(price.begin(), price.end(), u',', Separator());
        const auto result = [&] {
            return std::pair(Text(Control(u"EditPrice")),
                             Text(Control(u"Memo")).substr(0, Text(Control(u"Memo")).find(u'\r')));
        };
        const auto expected = std::pair(price, row.Text(6));
        if (!price.empty()) {
            ASSERT_NE(result(), expected) << "the window already shows what the row expects";
        }
        if (way == "mouse" || way == "bm-click") {
            Send(target, BM_CLICK);
        } else if (way == "keys") {
            ASSERT_TRUE(TabTo(target));
            Keys(row[3]);
        } else if (way == "bm-setcheck") {
            Send(target, BM_SETCHECK,
                 row[2] == "RGMaterial" || row.Yes(3) ? BST_CHECKED : BST_UNCHECKED);
        } else if (way == "wm-settext") {
            SetText(target, row.Text(3));
        } else {
            FAIL() << "no way " << way;
        }
        EXPECT_TRUE(WaitFor([&] { return Shows(row) == row[4]; }))
            << "the control shows " << Shows(row) << ", expected " << row[4];
        if (price.empty())
            continue;
        if (row[2] != "ButtonOK")
            Send(Control(u"ButtonOK"), BM_CLICK);
        EXPECT_TRUE(WaitFor([&] { return result() == expected; }))
            << "Calculate shows " << Utf8(result().first) << " / " << Utf8(result().second)
            << ", expected " << row[5] << " / " << row[6];
    }
}

std::vector<std::string> WalksOfWays() {
    std::vector<std::string> walks;
    for (const cases::Row& row : cases::For("way", "win32"))
        if (std::find(walks.begin(), walks.end(), row[0]) == walks.end())
            walks.push_back(row[0]);
    return walks;
}

INSTANTIATE_TEST_SUITE_P(Walks, WayWalk, ::testing::ValuesIn(WalksOfWays()), [](const auto& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});
