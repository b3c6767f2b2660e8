#include "WindowFixture.h"

#include "Calculate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>
#include <tuple>

namespace {

using namespace std::chrono_literals;

struct Placement {
    const char16_t* name;
    RECT rect; // left, top, right, bottom in the parent's client area, layout pixels
};

// Every control where the window's layout puts it.
const std::vector<Placement> kLayout = {
    {u"GroupBox1", {8, 8, 158, 73}},   {u"RadioButton1", {5, 8, 22, 25}},
    {u"Label1", {26, 8, 111, 21}},     {u"RadioButton2", {5, 25, 22, 42}},
    {u"Label2", {26, 25, 112, 38}},    {u"RadioButton3", {5, 44, 22, 61}},
    {u"Label3", {26, 44, 139, 57}},    {u"RGMaterial", {164, 8, 313, 121}},
    {u"EditWidth", {8, 100, 75, 121}}, {u"EditHeight", {93, 100, 158, 121}},
    {u"ButtonOK", {8, 127, 158, 152}}, {u"CBCO", {164, 131, 293, 148}},
    {u"EditPrice", {8, 175, 75, 196}}, {u"Memo", {8, 202, 313, 289}},
    {u"Label4", {8, 295, 133, 308}},
};

const std::vector<std::u16string> kMaterials = {u"Пленка (с ламинацией)", u"Банер (с люверсами)",
                                                u"Пластик 2мм", u"Пластик 4мм", u"Металл 0,8 мм"};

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

TEST_F(WindowTest, IsAFixedDialogOnTopInTheMiddleOfTheScreen) {
    EXPECT_EQ(Text(Form()), u"Калькулятор щитов");
    const double scale = ExpectedScale();
    EXPECT_EQ(scale, 1.0) << "Tahoma's \"0\" is not 13 pixels high here";
    RECT client;
    GetClientRect(Form(), &client);
    EXPECT_EQ(client.right, Px(318, scale));
    EXPECT_EQ(client.bottom, Px(311, scale));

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
    for (const auto& [name, rect] : kLayout) {
        const HWND control = Control(name);
        ASSERT_TRUE(control) << Utf8(name);
        const RECT at = PlaceInParent(control);
        EXPECT_EQ(at.left, Px(rect.left, scale)) << Utf8(name);
        EXPECT_EQ(at.top, Px(rect.top, scale)) << Utf8(name);
        EXPECT_EQ(at.bottom - at.top, Px(rect.bottom - rect.top, scale)) << Utf8(name);
        const int width = Px(rect.right - rect.left, scale);
        if (std::u16string_view(name).starts_with(u"Label")) // widened to its caption, if need be
            EXPECT_EQ(at.right - at.left, std::max(width, TextWidth(Text(control)) + 1))
                << Utf8(name);
        else
            EXPECT_EQ(at.right - at.left, width) << Utf8(name);
    }
    for (const char16_t* name : {u"RadioButton1", u"Label1", u"Label3"})
        EXPECT_EQ(GetParent(Control(name)), Control(u"GroupBox1")) << Utf8(name);

    // The caption labels of the edits: above, left-aligned, 3 pixels apart, each just before its
    // edit in the tab order, where screen readers take an edit's name from.
    for (const auto& [edit, caption] : {std::pair{u"EditWidth", u"Ширина (см)"},
                                        {u"EditHeight", u"Высота (см)"},
                                        {u"EditPrice", u"Цена"}}) {
        const HWND field = Control(edit);
        const HWND label = GetWindow(field, GW_HWNDPREV);
        ASSERT_TRUE(label) << Utf8(edit);
        EXPECT_EQ(Text(label), caption) << Utf8(edit);
        const RECT l = PlaceInParent(label), f = PlaceInParent(field);
        EXPECT_EQ(l.left, f.left) << Utf8(edit);
        EXPECT_EQ(l.bottom + Px(3, scale), f.top) << Utf8(edit);
        EXPECT_EQ(l.bottom - l.top, Px(13, scale)) << Utf8(edit);
    }

    // The material items share the group's height evenly, in one column.
    const std::vector<HWND> items = Items(Control(u"RGMaterial"));
    ASSERT_EQ(items.size(), kMaterials.size());
    for (std::size_t i = 1; i < items.size(); ++i) {
        const RECT above = PlaceInParent(items[i - 1]), here = PlaceInParent(items[i]);
        EXPECT_EQ(here.left, above.left);
        EXPECT_EQ(here.top, above.bottom);
        EXPECT_EQ(here.bottom - here.top, above.bottom - above.top);
    }
}

TEST_F(WindowTest, StartsWithTheDefaultOrder) {
    for (const char16_t* name : {u"EditWidth", u"EditHeight"}) {
        EXPECT_EQ(Send(Control(name), EM_GETLIMITTEXT), 4) << Utf8(name);
        EXPECT_FALSE(Style(Control(name)) & ES_READONLY) << Utf8(name);
    }
    EXPECT_EQ(Text(Control(u"EditWidth")), u"300");
    EXPECT_EQ(Text(Control(u"EditHeight")), u"200");
    EXPECT_EQ(Text(Control(u"EditPrice")), u"");
    EXPECT_TRUE(Style(Control(u"EditPrice")) & ES_READONLY);

    const HWND memo = Control(u"Memo");
    EXPECT_EQ(Text(memo), u"");
    EXPECT_TRUE(Style(memo) & ES_READONLY);
    EXPECT_TRUE(Style(memo) & ES_MULTILINE);
    EXPECT_FALSE(Style(memo) & ES_AUTOHSCROLL) << "the memo wraps words";
    EXPECT_FALSE(Style(memo) & (WS_VSCROLL | WS_HSCROLL)) << "the memo has scroll bars";

    EXPECT_TRUE(Checked(Control(u"RadioButton1")));
    EXPECT_FALSE(Checked(Control(u"RadioButton2")));
    EXPECT_FALSE(Checked(Control(u"RadioButton3")));
    EXPECT_FALSE(Checked(Control(u"CBCO")));
    EXPECT_TRUE(IsWindowEnabled(Control(u"CBCO")));
    EXPECT_EQ(Text(Control(u"CBCO")), u"Светоотражающий");
    EXPECT_EQ(Text(Control(u"ButtonOK")), u"Рассчитать");
    EXPECT_EQ(Text(Control(u"GroupBox1")), u"");

    const std::vector<HWND> items = Items(Control(u"RGMaterial"));
    ASSERT_EQ(items.size(), kMaterials.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(Text(items[i]), kMaterials[i]);
        EXPECT_EQ(Checked(items[i]), i == 0) << i;
    }
    for (const auto& [label, caption] : {std::pair{u"Label1", u"Схема движения"},
                                         {u"Label2", u"Паспорт стройки"},
                                         {u"Label3", u"Информационный щит"},
                                         {u"Label4", u"Металлические каркасы"}})
        EXPECT_EQ(Text(Control(label)), caption);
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

TEST_F(WindowTest, DimensionFieldsHoldOnlyNonZeroNumbers) {
    for (const char16_t* name : {u"EditWidth", u"EditHeight"}) {
        const HWND field = Control(name);
        for (const auto& [typed, kept] : {std::pair{u"0", u""},
                                          {u"abc", u""},
                                          {u"-300", u"-300"},
                                          {u"$1F", u"$1F"},
                                          {u"00", u""},
                                          {u"150", u"150"}}) {
            SetText(field, typed);
            EXPECT_EQ(Text(field), kept) << Utf8(name) << " given " << Utf8(typed);
        }
    }
}

TEST_F(WindowTest, BannerHasNoReflectiveFace) {
    const HWND reflective = Control(u"CBCO");
    const std::vector<HWND> items = Items(Control(u"RGMaterial"));
    Send(reflective, BM_CLICK);
    ASSERT_TRUE(Checked(reflective));

    Send(items[1], BM_CLICK); // the banner
    EXPECT_TRUE(Checked(items[1]));
    EXPECT_FALSE(Checked(items[0]));
    EXPECT_FALSE(Checked(reflective));
    EXPECT_FALSE(IsWindowEnabled(reflective));

    Send(items[2], BM_CLICK); // 2 mm plastic
    EXPECT_TRUE(Checked(items[2]));
    EXPECT_TRUE(IsWindowEnabled(reflective));
    EXPECT_FALSE(Checked(reflective));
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
    EXPECT_EQ(Trimmed(texts[0]), u"Ширина щита менее 50 см");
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

TEST_F(WindowTest, TabFollowsTheTabOrderAndArrowsMoveTheChoice) {
    BringToFront();
    ASSERT_TRUE(WaitFor([this] { return FocusedWindow() == Control(u"EditWidth"); }))
        << "the focus does not start in the width";
    const std::vector<HWND> items = Items(Control(u"RGMaterial"));
    // One stop per radio set: its checked button.
    const std::vector<std::pair<HWND, const char*>> stops = {
        {Control(u"EditHeight"), "EditHeight"},
        {items[0], "the chosen material"},
        {Control(u"CBCO"), "CBCO"},
        {Control(u"EditPrice"), "EditPrice"},
        {Control(u"ButtonOK"), "ButtonOK"},
        {Control(u"Memo"), "Memo"},
        {Control(u"RadioButton1"), "RadioButton1"},
        {Control(u"EditWidth"), "EditWidth"}};
    for (const auto& [stop, name] : stops) {
        Press(VK_TAB);
        EXPECT_TRUE(WaitFor([&, stop = stop] { return FocusedWindow() == stop; }))
            << "Tab did not reach " << name;
    }
    Press(VK_TAB, true);
    EXPECT_TRUE(WaitFor([this] { return FocusedWindow() == Control(u"RadioButton1"); }))
        << "Shift+Tab did not go back";

    // The arrows move the choice round the box's buttons in their tab order (3, 2, 1).
    Press(VK_DOWN);
    EXPECT_TRUE(WaitFor([this] { return FocusedWindow() == Control(u"RadioButton3"); }));
    EXPECT_TRUE(Checked(Control(u"RadioButton3")));
    EXPECT_FALSE(Checked(Control(u"RadioButton1")));
    Press(VK_UP);
    EXPECT_TRUE(WaitFor([this] { return Checked(Control(u"RadioButton1")); }));

    // In the materials, each change of the choice by key raises the material rule.
    for (int i = 0; i < 3; ++i) // the width, the height, the materials
        Press(VK_TAB);
    ASSERT_TRUE(WaitFor([&] { return FocusedWindow() == items[0]; }));
    Press(VK_DOWN);
    EXPECT_TRUE(WaitFor([&] { return Checked(items[1]); }));
    EXPECT_TRUE(WaitFor([this] { return !IsWindowEnabled(Control(u"CBCO")); }))
        << "choosing the banner by key kept the reflective face";
    Press(VK_DOWN);
    EXPECT_TRUE(WaitFor([&] { return Checked(items[2]); }));
    EXPECT_TRUE(WaitFor([this] { return IsWindowEnabled(Control(u"CBCO")); }));
    Press(VK_UP);
    Press(VK_UP);
    Press(VK_UP);
    EXPECT_TRUE(WaitFor([&] { return Checked(items[4]); })) << "the choice goes round";
    EXPECT_EQ(FocusedWindow(), items[4]);

    // Space on the button presses it.
    for (int i = 0; i < 3; ++i)
        Press(VK_TAB);
    ASSERT_TRUE(WaitFor([this] { return FocusedWindow() == Control(u"ButtonOK"); }));
    Press(VK_SPACE);
    const TCalcOutcome expected = RunCalculate(u"300", u"200", TSignMaterial::smMetal, false,
                                               TSignKind::skTrafficScheme, u'.');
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
