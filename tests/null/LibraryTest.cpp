// The form library's shared half over the null peer (Native.h): the library's cases
// (tests/cases/library.tsv) that need no real toolkit, the rows for "null" and for every backend
// ("all") of the kinds read here. What the toolkit does with what it is handed (the keys it takes,
// the pixels it paints) is seen through the real toolkits, by tests/window and tests/win32.
#include "Native.h"

#include "Cases.h"
#include "LibraryForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Each test reads the table rows of one kind, builds a form of the library's controls, drives it
// through the null toolkit's gestures such as Click, Arrow and Tab, and compares the controls'
// state with what their native records were handed. Expected results stand in the rows, and a
// failure names its row through SCOPED_TRACE. The tests share one toolkit object, so it is reset
// around each fixture test and again wherever a row changes its measures or abilities. Native
// records are read after Show, since setup normally precedes the native parts. Several tests keep
// one form for all their rows, and there the order of the rows matters.
std::vector<cases::Row> Rows(std::string_view kind) {
    return cases::For(kind, "null", cases::kLibrary);
}

// A fresh toolkit for each test, and a form of the library's own controls.
class NullTest : public ::testing::Test {
protected:
    // The fixture constructs form_ before SetUp and destroys it after TearDown, so both resets
    // happen while the form exists. A test that builds its own form in a loop leaves form_
    // unshown.
    void SetUp() override {
        null::Reset();
        form_.SetCaption(u"Форма");
        form_.SetFont(u"Tahoma", 11);
        form_.SetClientSize(300, 200);
    }
    void TearDown() override { null::Reset(); }
    TForm form_;
};

// A form of Tahoma 11, the layout's own font, of that client size.
void Prepare(TForm& form, int width, int height) {
    form.SetFont(u"Tahoma", 11);
    form.SetClientSize(width, height);
}

const TControl* Focused() {
    return null::TheToolkit().focused;
}

TArrowKey ArrowKey(const std::string& name) {
    // An unknown name throws because gtest's fatal assertions work only in functions that return
    // void. The exception fails the running test and skips its remaining rows.
    static const std::map<std::string, TArrowKey> keys = {{"Left", TArrowKey::Left},
                                                          {"Up", TArrowKey::Up},
                                                          {"Right", TArrowKey::Right},
                                                          {"Down", TArrowKey::Down}};
    const auto key = keys.find(name);
    if (key == keys.end())
        throw std::invalid_argument("no arrow " + name);
    return key->second;
}

TEST_F(NullTest, ControlsWithoutATabOrderFollowInCreationOrder) {
    for (const cases::Row& row : Rows("taborder")) {
        SCOPED_TRACE(row.Where());
        TForm form;
        Prepare(form, 100, 200);
        cases::AddTabOrderEdits(form, row);
        form.Show();
        const std::string& expected = row[1];
        std::string visited;
        // The loop reads the focus once more than there are edits, to see Tab wrap round. For an
        // expected "ABC" it collects four letters, "ABCA", which is the expected text with its
        // first letter again. The row must therefore name at least one edit.
        for (std::size_t i = 0; i <= expected.size(); ++i) {
            const auto* edit = dynamic_cast<const TLabeledEdit*>(Focused());
            // Each edit is known by the first character of its text. Focus on nothing, or on
            // another kind of control, gives a null cast and a '?', so the mismatch shows in the
            // compared string.
            visited += edit ? char(edit->Text().front()) : '?';
            null::Tab();
        }
        EXPECT_EQ(visited, expected + expected.front());
    }
}

TEST_F(NullTest, AChangeOfFontColourAloneReachesTheToolkit) {
    auto* label = new TLabel(&form_);
    label->SetBounds(10, 10, 200, 40);
    label->SetCaption(u"ЖЖЖЖЖЖЖЖ");
    label->Font().SetColor(clBlack);
    form_.Show();
    for (const cases::Row& row : Rows("repaint")) {
        SCOPED_TRACE(row.Where());
        // The field is hexadecimal. The label is kept between rows, so each row is a change from
        // the colour before it, with caption, face and size unchanged.
        const TColor colour = TColor(std::stoul(row[0], nullptr, 16));
        label->Font().SetColor(colour);
        EXPECT_EQ(null::NativeOf(*label).color, colour);
        // The last property applied must be the font: the colour has no property of its own here
        // and travels with prFont.
        EXPECT_EQ(null::NativeOf(*label).applied.back(), prFont);
    }
}

TEST_F(NullTest, ArrowsInARadioSetSkipADisabledButton) {
    cases::RadioSet set(form_);
    form_.Show();
    for (const cases::Row& step : Rows("radio")) {
        SCOPED_TRACE(step.Where());
        // The set is shared by the rows, so the enabled state is laid down anew for each one
        // before the starting button is clicked.
        set.Enable(step);
        const auto from = std::size_t(step.Int(1));
        const int to = step.Int(3);
        // The click puts both the check and the focus on the starting button, as the arrow moves
        // on from there. The at() call also throws for an index outside the set before the plain
        // indexing below uses it.
        null::Click(*set.radios.at(from));
        ASSERT_TRUE(set.radios[from]->Checked());
        // Getting to the starting button may itself count as a click, so the counts are cleared
        // after it and hold only what the arrow causes.
        std::fill(set.clicks.begin(), set.clicks.end(), 0);
        null::Arrow(*set.radios[from], ArrowKey(step[2]));
        // With a start at button 0, Right pressed and button 1 disabled, a target of 2 means that
        // button 2 alone is checked and has one click. Buttons 0, 1 and 3 must be unchecked with
        // no click, so passing over a disabled button or leaving the old one may not raise
        // OnClick.
        for (int i = 0; i < 4; ++i) {
            const TRadioButton& radio = *set.radios[std::size_t(i)];
            EXPECT_EQ(radio.Checked(), i == to) << "button " << i;
            EXPECT_EQ(null::NativeOf(radio).checked, i == to) << "button " << i << " as shown";
            EXPECT_EQ(set.clicks[std::size_t(i)], i == to ? 1 : 0) << "button " << i;
        }
        EXPECT_EQ(Focused(), set.radios.at(std::size_t(to)));
    }
}

TEST_F(NullTest, ArrowsInARadioSetFollowItsTabOrder) {
    for (const cases::Row& step : Rows("radioorder")) {
        SCOPED_TRACE(step.Where());
        TForm form;
        Prepare(form, 300, 200);
        cases::RadioSet set(form);
        // Word i is the tab order of the button created i-th. The start and target in the row are
        // still creation indexes, so the table can tell movement by tab order from movement by
        // creation order.
        const std::vector<std::string> orders = cases::Words(step[0]);
        ASSERT_EQ(orders.size(), set.radios.size());
        for (std::size_t i = 0; i < orders.size(); ++i)
            set.radios[i]->SetTabOrder(std::stoi(orders[i]));
        form.Show();
        null::Click(*set.radios.at(std::size_t(step.Int(1))));
        null::Arrow(*set.radios[std::size_t(step.Int(1))], ArrowKey(step[2]));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(set.radios[std::size_t(i)]->Checked(), i == step.Int(3)) << "button " << i;
    }
}

// The arrows on a radio group's items go round them, each checked as it is reached.
TEST_F(NullTest, ArrowsInARadioGroupGoRoundItsItems) {
    auto* group = new TRadioGroup(&form_);
    group->SetBounds(10, 10, 150, 120);
    int clicks = 0;
    group->OnClick = [&clicks](TObject*) { ++clicks; };
    form_.Show();
    for (const cases::Row& step : Rows("itemarrow")) {
        SCOPED_TRACE(step.Where());
        std::vector<std::u16string> items;
        // The caption's number is one character counted up from '1', so captions stay numeric for
        // up to nine items.
        for (int i = 0; i < step.Int(0); ++i)
            items.push_back(u"Выбор " + std::u16string(1, char16_t(u'1' + i)));
        group->SetItems(items);
        group->SetItemIndex(step.Int(1));
        // Cleared after the items and the index are set, so that only clicks raised by the arrow
        // are counted.
        clicks = 0;
        null::ArrowItem(*group, ArrowKey(step[2]));
        // A "-" as the target means that the arrow changes nothing: the index stays at its start
        // and no click is raised. The field is then not read as a number, which "-" is not.
        const bool stays = step[3] == "-";
        EXPECT_EQ(group->ItemIndex(), stays ? step.Int(1) : step.Int(3));
        EXPECT_EQ(clicks, stays ? 0 : 1);
    }
}

TEST_F(NullTest, OnChangeFollowsEachRealChangeOfText) {
    cases::ChangeEdit changed(form_);
    TLabeledEdit* edit = changed.edit;
    for (const cases::Row& step : Rows("change")) {
        SCOPED_TRACE(step.Where());
        const auto gesture = changed.Step(step);
        // Step carries out the gestures made from code, and its result names the ones that need
        // the toolkit. Rows before the Show row work on an edit without a native part and later
        // ones on a shown edit, so the rows cannot be reordered freely, and typing has to come
        // after Show.
        if (gesture == cases::ChangeEdit::Gesture::Show) {
            ASSERT_FALSE(HasNative(*edit));
            form_.Show();
        } else if (gesture == cases::ChangeEdit::Gesture::Type) {
            null::Type(*edit, step.Text(1));
        }
        EXPECT_EQ(edit->Text(), step.Text(2));
        // Before the form is shown there is no native text to compare. Afterwards the library's
        // text and the toolkit's must agree, whichever side the change came from.
        if (HasNative(*edit)) {
            EXPECT_EQ(null::NativeOf(*edit).text, step.Text(2));
        }
        EXPECT_EQ(changed.changes, step.Int(3));
    }
}

TEST_F(NullTest, OnClickComesFromTheUserAlone) {
    cases::ClickForm form(form_);
    form_.Show();
    for (const cases::Row& step : Rows("click")) {
        SCOPED_TRACE(step.Where());
        const std::string &control = step[0], &how = step[1];
        // FromCode returns true when it has dealt with the row itself. The other branches act as
        // the user would. A pair of control and gesture known to neither ends the test, so a
        // misspelt row cannot pass unnoticed.
        if (form.FromCode(step)) {
            // done
        } else if (control == "CheckBox" && how == "mouse") {
            null::Click(*form.check);
        } else if (control == "RadioButton" && how == "mouse") {
            null::Click(*form.radio);
        } else if (control == "RadioButton" && how == "focus") {
            null::FocusWithoutCheck(*form.radio);
        } else if (control == "RadioGroup" && how == "mouse") {
            null::ClickItem(*form.group, step.Int(2));
        } else {
            FAIL() << "no step " << how << " on " << control;
        }
        EXPECT_EQ(form.State(step), form.Expected(step));
        EXPECT_EQ(form.clicks[control], step.Int(4));
        // What the toolkit shows follows the library's state, the radio button's sibling too.
        EXPECT_EQ(null::NativeOf(*form.check).checked, form.check->Checked());
        // The cast is unchecked, so the radio button's parent may hold radio buttons only. Going
        // through the siblings catches a button that the library has unchecked but the toolkit
        // still shows as checked.
        for (const auto& sibling : form.radio->Parent()->Controls())
            EXPECT_EQ(null::NativeOf(*sibling).checked,
                      static_cast<const TRadioButton&>(*sibling).Checked());
        EXPECT_EQ(null::NativeOf(*form.group).itemIndex, form.group->ItemIndex());
    }
}

// A press reports its button, the keys held and where it hit, in layout pixels, on a form of any
// font; the library takes it, so the toolkit does nothing more with it.
TEST(NullPress, ALabelReportsWhichButtonPressedItAndWhere) {
    const std::map<std::string, TMouseButton> buttons = {{"Left", TMouseButton::mbLeft},
                                                         {"Right", TMouseButton::mbRight},
                                                         {"Middle", TMouseButton::mbMiddle}};
    for (const cases::Row& row : Rows("press")) {
        SCOPED_TRACE(row.Where());
        // This test has no fixture, so each row clears the toolkit itself before its form is made.
        null::Reset();
        TForm form;
        form.SetFont(u"Tahoma", row.Int(0));
        form.SetClientSize(200, 100);
        cases::PressedLabel pressed(form);
        form.Show();
        const double scale = form.LayoutScale();
        ASSERT_TRUE(buttons.count(row[1])) << "no button " << row[1];
        TPeerEvent press{TPeerEventKind::MouseDown};
        press.button = buttons.at(row[1]);
        press.shift = cases::Joined<TShiftState>(
            row, 2, {{"Shift", ssShift}, {"Ctrl", ssCtrl}, {"Alt", ssAlt}});
        // The table gives layout pixels and the toolkit reports its own, so the point is scaled up
        // and cut to a whole pixel. At a scale of 1.5, 15 becomes 22.5 and then 22, which scales
        // back to about 14.7. That loss is why the position is compared to within 1 below.
        press.x = int(row.Int(3) * scale);
        press.y = int(row.Int(4) * scale);
        // False means that the library consumed the press. The next test expects true from the
        // same call on a label without a handler.
        EXPECT_FALSE(null::Press(*pressed.label, press)) << "handed on to the toolkit too";
        ASSERT_EQ(pressed.count, 1);
        EXPECT_EQ(pressed.button, pressed.ButtonOf(row));
        EXPECT_EQ(pressed.shift, pressed.ShiftOf(row));
        EXPECT_NEAR(pressed.at.first, row.Int(3), 1);
        EXPECT_NEAR(pressed.at.second, row.Int(4), 1);
    }
}

// A label that takes no presses leaves them to the toolkit.
TEST_F(NullTest, APressOnALabelWithoutOnMouseDownIsTheToolkits) {
    auto* label = new TLabel(&form_);
    label->SetBounds(10, 10, 120, 30);
    form_.Show();
    EXPECT_TRUE(null::Press(*label, {TPeerEventKind::MouseDown}));
    // A context menu request takes the same way as a press, so it too has to be left to the
    // toolkit when the label has no handler.
    EXPECT_TRUE(null::Press(*label, {TPeerEventKind::ContextMenu}));
}

TEST_F(NullTest, WhatAControlIsGivenBeforeItsNativePartIsShownWhenItIs) {
    for (const cases::Row& row : Rows("made")) {
        SCOPED_TRACE(row.Where());
        TForm form;
        Prepare(form, 200, 100);
        TControl* control = nullptr;
        if (row[0] == "CheckBox")
            control = new TCheckBox(&form);
        else if (row[0] == "Label")
            control = new TLabel(&form);
        else if (row[0] == "Edit")
            control = new TLabeledEdit(&form);
        else if (row[0] == "Memo")
            control = new TMemo(&form);
        // A control name that matched no branch above leaves the pointer null, and the test stops
        // here.
        ASSERT_TRUE(control) << "no control " << row[0];
        control->SetBounds(10, 30, 100, 21);
        // The casts below trust the row to pair a property with a control that has it: Checked
        // with a CheckBox, ReadOnly, MaxLength and Numeric with an Edit, WordWrap with a Memo,
        // Link with a Label. A link is simply a label with an OnMouseDown handler, even an empty
        // one. A Link row that says no sets nothing and still passes the check for unknown names.
        const std::string& property = row[1];
        if (property == "Enabled")
            control->SetEnabled(row.Yes(2));
        else if (property == "Checked")
            static_cast<TCheckBox*>(control)->SetChecked(row.Yes(2));
        else if (property == "Color")
            control->Font().SetColor(TColor(std::stoul(row[2], nullptr, 16)));
        else if (property == "Style")
            control->Font().SetStyle(row[2] == "bold" ? TFontStyles(fsBold) : 0);
        else if (property == "ReadOnly")
            static_cast<TLabeledEdit*>(control)->SetReadOnly(row.Yes(2));
        else if (property == "MaxLength")
            static_cast<TLabeledEdit*>(control)->SetMaxLength(row.Int(2));
        else if (property == "Numeric")
            static_cast<TLabeledEdit*>(control)->SetNumeric(row.Yes(2));
        else if (property == "WordWrap")
            static_cast<TMemo*>(control)->SetWordWrap(row.Yes(2));
        else if (property == "Link" && row.Yes(2))
            static_cast<TLabel*>(control)->OnMouseDown = [](TObject*, TMouseButton, TShiftState,
                                                            int, int) {};
        else if (property != "Link")
            FAIL() << "no property " << property;
        // Setting the property must not have created the native part. Otherwise the value would
        // have arrived as a later change, and the row would not test what is handed over at
        // creation.
        ASSERT_FALSE(HasNative(*control));
        form.Show();
        const TNative& shown = null::NativeOf(*control);
        // Unknown properties have already ended the test, so the last branch can only be
        // MaxLength.
        if (property == "Enabled")
            EXPECT_EQ(shown.enabled, row.Yes(2));
        else if (property == "Checked")
            EXPECT_EQ(shown.checked, row.Yes(2));
        else if (property == "Color")
            EXPECT_EQ(shown.color, TColor(std::stoul(row[2], nullptr, 16)));
        else if (property == "Style")
            EXPECT_EQ(shown.style, row[2] == "bold" ? fsBold : 0u);
        else if (property == "ReadOnly")
            EXPECT_EQ(shown.readOnly, row.Yes(2));
        else if (property == "Numeric")
            EXPECT_EQ(shown.numeric, row.Yes(2));
        else if (property == "WordWrap")
            EXPECT_EQ(shown.wordWrap, row.Yes(2));
        else if (property == "Link")
            EXPECT_EQ(shown.link, row.Yes(2));
        else
            EXPECT_EQ(shown.maxLength, row.Int(2));
    }
}

// The toolkit's width of a label's caption, in its font at the form's scale.
int CaptionWidth(const TLabel& label) {
    return null::TextWidth(label, label.Caption());
}

TEST_F(NullTest, ALabelsCaptionNamesItsControlAndFitsInIt) {
    auto* edit = new TLabeledEdit(&form_);
    TLabel& label = edit->EditLabel();
    // The label starts narrow, so a longer caption fits only if the library widens the native
    // part.
    label.SetBounds(0, 0, 30, 13);
    edit->SetBounds(10, 40, 100, 21);
    form_.Show();
    // Steps build on one another: a caption set after "bold" is measured in bold. A change of
    // style alone must also keep the label wide enough and leave the control's accessible name as
    // the row gives it.
    for (const cases::Row& step : Rows("naming")) {
        SCOPED_TRACE(step.Where());
        if (step[0] == "caption")
            label.SetCaption(step.Text(1));
        else if (step[0] == "bold" || step[0] == "plain")
            label.Font().SetStyle(step[0] == "bold" ? TFontStyles(fsBold) : 0);
        else
            FAIL() << "no step " << step[0];
        EXPECT_EQ(null::NativeOf(*edit).accessibleName, step.Text(2));
        // The label may be wider than its caption but not narrower, so this is a lower bound and
        // not an equality.
        EXPECT_GE(null::NativeOf(label).bounds.width, CaptionWidth(label)) << "the caption is cut";
    }
}

// A new font, or the same font laid out again once the toolkit measures it otherwise (a face
// that failed to load, a monitor of another density).
TEST_F(NullTest, ANewFontScalesTheLayoutAndEveryControlInIt) {
    for (const cases::Row& row : Rows("scale"))
        for (const bool newFont : {true, false}) {
            SCOPED_TRACE(row.Where() + (newFont ? " SetFont" : " Relayout"));
            null::Reset();
            TForm form;
            Prepare(form, 200, 150);
            auto* box = new TGroupBox(&form);
            box->SetBounds(10, 10, 150, 100);
            auto* radio = new TRadioButton(box);
            radio->SetBounds(8, 15, 120, 17);
            form.Show();
            // The form must start at scale 1, so that the scale found later comes from the changed
            // measures alone.
            ASSERT_EQ(form.LayoutScale(), 1.0);
            // Only the toolkit's answers change here. SetFont or Relayout below then makes the
            // library ask for them again, and both ways must end in the same layout.
            null::TheToolkit().lineHeight = row.Int(0);
            null::TheToolkit().captionsScale = std::stod(row[1]);
            if (newFont)
                form.SetFont(u"Другой", 11);
            else
                Relayout(form);
            EXPECT_DOUBLE_EQ(form.LayoutScale(), std::stod(row[2]));
            EXPECT_EQ(null::NativeOf(*radio).bounds.height, row.Int(3));
            // Widths are the layout's widths times the scale, rounded to the nearest pixel with
            // halves going up. At 1.25 the box's 150 gives 187.5 and so 188, and the form's 200
            // gives 250. The radio button's height is taken from the row as it stands, not worked
            // out from its 17.
            EXPECT_EQ(null::NativeOf(*box).bounds.width, int(std::lround(150 * std::stod(row[2]))));
            EXPECT_EQ(null::NativeOf(form).bounds.width, int(std::lround(200 * std::stod(row[2]))));
        }
}

TEST_F(NullTest, ARadioGroupsRowsShareItsHeightEvenly) {
    for (const cases::Row& row : Rows("items")) {
        SCOPED_TRACE(row.Where());
        null::Reset();
        // The line height is set before the form exists, so the first layout already uses it.
        null::TheToolkit().lineHeight = row.Int(2);
        TForm form;
        Prepare(form, 200, 150);
        auto* group = new TRadioGroup(&form);
        group->SetBounds(10, 10, 150, row.Int(1));
        std::vector<std::u16string> items;
        for (int i = 0; i < row.Int(0); ++i)
            items.push_back(u"Пункт " + std::u16string(1, char16_t(u'1' + i)));
        group->SetItems(items);
        form.Show();
        const std::vector<TBounds>& rows = null::NativeOf(*group).itemBounds;
        // The count is asserted first because front() below needs at least one item, and so does
        // the row.
        ASSERT_EQ(std::ssize(rows), row.Int(0));
        EXPECT_DOUBLE_EQ(rows.front().top, std::stod(row[3]));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_DOUBLE_EQ(rows[i].height, std::stod(row[4])) << "item " << i;
            // Item places are fractional and follow one another without gaps or rounding. With a
            // first top of 16 and a height of 20.5 the tops are 16, 36.5 and 57, so no rounding
            // error builds up down the group.
            EXPECT_DOUBLE_EQ(rows[i].top, rows.front().top + double(i) * rows[i].height)
                << "item " << i;
        }
    }
}

TEST_F(NullTest, LinksAreReadAfterTheControlsOnlyWhereTheyAreFocusStops) {
    for (const cases::Row& row : Rows("reading")) {
        SCOPED_TRACE(row.Where());
        null::Reset();
        ASSERT_TRUE(row[0] == "labels" || row[0] == "stops") << "no toolkit " << row[0];
        // The ability is chosen before the form is made, so that the order of its native parts is
        // worked out with it.
        null::TheToolkit().abilities.linksAreFocusStops = row[0] == "stops";
        TForm form;
        Prepare(form, 300, 200);
        auto* edit = new TLabeledEdit(&form);
        edit->SetName(u"A");
        edit->EditLabel().SetName(u"a");
        edit->EditLabel().SetBounds(0, 0, 40, 13);
        edit->SetBounds(10, 40, 60, 21);
        auto* button = new TButton(&form);
        button->SetName(u"B");
        button->SetBounds(10, 70, 60, 25);
        auto* plain = new TLabel(&form);
        plain->SetName(u"P");
        plain->SetBounds(10, 100, 60, 13);
        // The links are created in an order that differs from their places: L2 is the highest, and
        // of the two at top 80, L3 lies left of L1. The expected text can thus tell order by place
        // from order of creation.
        for (const auto& [name, left, top] : std::vector<std::tuple<std::u16string, int, int>>{
                 {u"L1", 200, 80}, {u"L3", 100, 80}, {u"L2", 200, 20}}) {
            auto* link = new TLabel(&form);
            link->SetName(name);
            link->SetBounds(left, top, 60, 13);
            link->OnMouseDown = [](TObject*, TMouseButton, TShiftState, int, int) {};
        }
        form.Show();
        // Two orders are collected, names parted by spaces: the native parts as the toolkit holds
        // them, and the controls that the focus goes round. A plain label may belong to the first
        // without being a stop in the second.
        std::u16string natives, cycle;
        for (const TNative* n : null::NativeOrder(form))
            natives += (natives.empty() ? u"" : u" ") + n->name;
        for (const TControl* stop : null::FocusCycle(form))
            cycle += (cycle.empty() ? u"" : u" ") + stop->Name();
        EXPECT_EQ(natives, row.Text(1));
        EXPECT_EQ(cycle, row.Text(2));
    }
}

// Native parts made before their form is shown (a toolkit may need one early) are moved into the
// reading order when it is, inside containers too.
TEST_F(NullTest, NativePartsMadeEarlyAreMovedIntoTheReadingOrder) {
    for (const cases::Row& row : Rows("arrange")) {
        SCOPED_TRACE(row.Where());
        null::Reset();
        TForm form;
        Prepare(form, 300, 200);
        const cases::ArrangeForm arranged(form);
        for (const std::string& early : cases::Words(row[0])) {
            ASSERT_TRUE(arranged.controls.count(early)) << "no control " << early;
            // Asking for the native part creates it at once, ahead of Show and in the row's order,
            // which may differ from the reading order.
            Native(*arranged.controls.at(early));
        }
        form.Show();
        std::u16string natives;
        for (const TNative* n : null::NativeOrder(form))
            natives += (natives.empty() ? u"" : u" ") + n->name;
        EXPECT_EQ(natives, row.Text(1));
    }
}

// What the toolkit says it can do: measure a caption, or leave a label to grow to it; show a
// fallback font whose captions widen the layout, or always the layout's; show an edit as
// numeric, or not, in which case the edit is never told.
TEST_F(NullTest, TheSharedHalfAsksTheToolkitOnlyWhatItSaysItCan) {
    for (const cases::Row& row : Rows("abilities")) {
        SCOPED_TRACE(row.Where());
        null::Reset();
        TPeerAbilities& abilities = null::TheToolkit().abilities;
        ASSERT_TRUE(row[0] == "measures" || row[0] == "fits") << row[0];
        ASSERT_TRUE(row[1] == "fallback" || row[1] == "fixed") << row[1];
        ASSERT_TRUE(row[3] == "before" || row[3] == "after") << row[3];
        // A null function is how the toolkit says that it lacks an ability, so the library has to
        // test for it before calling.
        if (row[0] == "fits")
            abilities.textWidth = nullptr;
        if (row[1] == "fixed")
            abilities.captionsScale = nullptr;
        abilities.numericEdits = row.Yes(2);
        // The toolkit holds a captions scale of 1.5 in "fixed" rows too, where the library has no
        // function to ask for it. A layout scale showing 1.5 there would reveal that it was read
        // some other way.
        null::TheToolkit().captionsScale = 1.5;
        TForm form;
        Prepare(form, 300, 200);
        auto* label = new TLabel(&form);
        label->SetBounds(10, 10, 30, 13);
        label->SetCaption(u"Высота щита");
        auto* edit = new TLabeledEdit(&form);
        edit->SetBounds(10, 40, 60, 21);
        // Numeric is set either before the native part exists or on a shown edit, since the two
        // reach the toolkit by different moments: creation and a later change.
        if (row[3] == "before")
            edit->SetNumeric(true);
        form.Show();
        if (row[3] == "after")
            edit->SetNumeric(true);
        EXPECT_EQ(null::NativeOf(*label).bounds.width, row.Int(4));
        EXPECT_DOUBLE_EQ(form.LayoutScale(), std::stod(row[5]));
        const TNative& shown = null::NativeOf(*edit);
        EXPECT_EQ(shown.numeric, row.Yes(6));
        // The count catches what the flag cannot: a property applied twice, or one applied to a
        // toolkit that said it has no numeric edits.
        EXPECT_EQ(std::count(shown.applied.begin(), shown.applied.end(), prNumeric),
                  row.Yes(6) ? 1 : 0);
    }
}

TEST_F(NullTest, AFormIsCentredOnItsFirstShowingOnly) {
    for (const cases::Row& row : Rows("centre")) {
        SCOPED_TRACE(row.Where());
        TForm form;
        form.SetClientSize(200, 100);
        ASSERT_TRUE(row[0] == "poDesktopCenter" || row[0] == "poDefault");
        form.SetPosition(row[0] == "poDesktopCenter" ? TPosition::poDesktopCenter
                                                     : TPosition::poDefault);
        std::string centred;
        // The expected words also give the number of showings. "yes no no" means three, with a
        // Close before the second and the third.
        for (std::size_t i = 0; i < cases::Words(row[1]).size(); ++i) {
            if (i > 0)
                form.Close();
            // Before the first Show there is no native form to read, so its count of centrings is
            // taken as 0. The comparison after Show then tells whether this showing added one.
            const int before = HasNative(form) ? null::NativeOf(form).centrings : 0;
            form.Show();
            centred += (centred.empty() ? "" : " ") +
                       std::string(null::NativeOf(form).centrings > before ? "yes" : "no");
        }
        EXPECT_EQ(centred, row[1]);
    }
}

// A field of whole numbers.
std::vector<int> Numbers(const cases::Row& row, std::size_t i) {
    std::vector<int> numbers;
    for (const std::string& word : cases::Words(row[i]))
        numbers.push_back(std::stoi(word));
    return numbers;
}

TEST(NullPlaces, AWindowIsCentredOnItsScreen) {
    for (const cases::Row& row : Rows("centred")) {
        SCOPED_TRACE(row.Where());
        const std::vector<int> screen = Numbers(row, 0), size = Numbers(row, 1),
                               at = Numbers(row, 2);
        ASSERT_EQ(screen.size(), 4u);
        ASSERT_EQ(size.size(), 2u);
        ASSERT_EQ(at.size(), 2u);
        // CentredOn is plain arithmetic, so no form or toolkit is needed. The window's size must
        // come back unchanged, and only its place is worked out.
        const TPixelBounds placed =
            CentredOn({screen[0], screen[1], screen[2], screen[3]}, size[0], size[1]);
        EXPECT_EQ(placed.left, at[0]);
        EXPECT_EQ(placed.top, at[1]);
        EXPECT_EQ(placed.width, size[0]);
        EXPECT_EQ(placed.height, size[1]);
    }
}

TEST(NullLine, IsTheAscentAndTheDescentEachRounded) {
    for (const cases::Row& row : Rows("line")) {
        SCOPED_TRACE(row.Where());
        const std::vector<std::string> metrics = cases::Words(row[0]);
        ASSERT_EQ(metrics.size(), 2u);
        // Rounding each part can differ from rounding their sum: 10.4 and 2.4 give 10 + 2 = 12,
        // while 12.8 rounds to 13.
        EXPECT_EQ(LineHeight(std::stod(metrics[0]), std::stod(metrics[1])), std::stoi(row[1]));
    }
}

TEST(NullPlaces, TheMessageBoxsTextTakesHalfTheScreen) {
    for (const cases::Row& row : Rows("messagewidth")) {
        SCOPED_TRACE(row.Where());
        EXPECT_EQ(MessageTextWidth(std::stoi(row[0])), std::stoi(row[1]));
    }
}

// A field with \r and \n written as such.
std::u16string Unescaped(const cases::Row& row, std::size_t i) {
    const std::u16string text = row.Text(i);
    std::u16string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // The two characters of an escape become one, and ++at steps over the letter. A backslash
        // at the end of the text or before another letter is kept as it is.
        if (text[at] == u'\\' && at + 1 < text.size() &&
            (text[at + 1] == u'r' || text[at + 1] == u'n'))
            out += text[++at] == u'r' ? u'\r' : u'\n';
        else
            out += text[at];
    }
    return out;
}

TEST_F(NullTest, EachCrLfOrCrLfIsOneLineBreak) {
    auto* memo = new TMemo(&form_);
    memo->SetBounds(10, 10, 200, 100);
    form_.Show();
    for (const cases::Row& row : Rows("breaks")) {
        SCOPED_TRACE(row.Where());
        memo->SetText(Unescaped(row, 0));
        EXPECT_EQ(memo->Text(), Unescaped(row, 1));
        // Each row shows one message, so the list is emptied first and front() is this row's
        // message.
        null::TheToolkit().messages.clear();
        ShowMessage(Unescaped(row, 0));
        ASSERT_EQ(null::TheToolkit().messages.size(), 1u);
        EXPECT_EQ(null::TheToolkit().messages.front().text, Unescaped(row, 2));
        EXPECT_EQ(null::TheToolkit().messages.front().title, Application->Title());
    }
}

// A main form that tells, as it is destroyed, how many times it was shown.
struct TMainForm : TForm {
    ~TMainForm() override {
        // This body runs before the base class's destructor, while the native part can still be
        // read. The value -1 stands for a form that had no native part by then.
        showingsAtItsEnd = ::HasNative(*this) ? null::NativeOf(*this).showings : -1;
    }
    // Static, so that the test can read it after the form is gone.
    static inline int showingsAtItsEnd = -2; // not destroyed
};

TEST(NullApplication, ShowsItsMainFormAndDestroysItOnceTheLoopEnds) {
    null::Reset();
    TMainForm* form = nullptr;
    Application->CreateForm(form);
    ASSERT_EQ(Application->MainForm(), form);
    // Run destroys the main form before it returns, so the form pointer dangles from here on. The
    // checks below use the application and the static count instead.
    EXPECT_EQ(Application->Run(), 0);
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(TMainForm::showingsAtItsEnd, 1);
    null::Reset();
}

TEST(NullTitle, IsTheProgramsNameUpToItsFirstDot) {
    for (const cases::Row& row : Rows("title")) {
        SCOPED_TRACE(row.Where());
        EXPECT_EQ(TitleFromProgramPath(row.Text(0)), row.Text(1));
    }
}

} // namespace
