#pragma once

// The forms of the library's own controls that the library's cases (library.tsv) run on, made
// alike by each desktop suite: what is done from code is done here; each suite shows the form and
// gives it its toolkit's real keys and mouse.

#include "Cases.h"
#include "Forms.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace cases {

// The edits of a taborder row on `parent`, each holding its letter (A the first made) and given
// the tab order the row writes for it.
inline void AddTabOrderEdits(TWinControl& parent, const Row& row) {
    const std::vector<std::string> orders = Words(row[0]);
    for (std::size_t i = 0; i < orders.size(); ++i) {
        auto* edit = new TLabeledEdit(&parent);
        edit->SetBounds(10, 10 + 30 * int(i), 60, 21);
        edit->SetText(std::u16string(1, char16_t(u'A' + i)));
        if (orders[i] != "-")
            edit->SetTabOrder(std::stoi(orders[i]));
    }
}

// The form of the arrange rows on `parent`: an edit A named by its label a, a group box G holding
// a radio button R named by a label r, and a button B, made in that order without a tab order,
// each named by its letter.
struct ArrangeForm {
    explicit ArrangeForm(TWinControl& parent) {
        auto* edit = new TLabeledEdit(&parent);
        edit->EditLabel().SetBounds(0, 0, 40, 13);
        edit->SetBounds(10, 30, 60, 21);
        auto* box = new TGroupBox(&parent);
        box->SetBounds(10, 60, 150, 50);
        auto* radio = new TRadioButton(box);
        radio->SetBounds(8, 20, 17, 17);
        auto* label = new TLabel(box);
        label->SetBounds(30, 22, 80, 13);
        label->SetCaption(u"Выбор");
        label->SetFocusControl(radio);
        auto* button = new TButton(&parent);
        button->SetBounds(10, 120, 80, 25);
        controls = {{"A", edit},  {"a", &edit->EditLabel()}, {"G", box}, {"R", radio}, {"r", label},
                    {"B", button}};
        for (const auto& [name, control] : controls)
            control->SetName(std::u16string(name.begin(), name.end()));
    }
    std::map<std::string, TControl*> controls;
};

// A labelled edit limited to 4 characters that counts its OnChange, for the change rows: a step
// from code is done here, and Step says which other one the suite is to do.
struct ChangeEdit {
    ChangeEdit(const ChangeEdit&) = delete; // its callback holds it
    ChangeEdit& operator=(const ChangeEdit&) = delete;
    explicit ChangeEdit(TWinControl& parent) : edit(new TLabeledEdit(&parent)) {
        edit->OnChange = [this](TObject*) { ++changes; };
        edit->SetBounds(10, 30, 60, 21);
        edit->SetMaxLength(4);
    }
    enum class Gesture { None, Show, Type };
    Gesture Step(const Row& step) {
        if (step[0] == "code")
            edit->SetText(step.Text(1));
        else if (step[0] != "show" && step[0] != "typed")
            throw std::invalid_argument(step.Where() + ": no way " + step[0]);
        return step[0] == "show"    ? Gesture::Show
               : step[0] == "typed" ? Gesture::Type
                                    : Gesture::None;
    }
    TLabeledEdit* edit;
    int changes = 0;
};

// Four radio buttons in one group box, named Radio0…Radio3, each counting its OnClick.
struct RadioSet {
    RadioSet(const RadioSet&) = delete; // its callbacks hold it
    RadioSet& operator=(const RadioSet&) = delete;
    explicit RadioSet(TWinControl& parent) : clicks(4) {
        auto* box = new TGroupBox(&parent);
        box->SetBounds(10, 10, 150, 120);
        for (int i = 0; i < 4; ++i) {
            auto* radio = new TRadioButton(box);
            radio->SetName(u"Radio" + std::u16string(1, char16_t(u'0' + i)));
            radio->SetBounds(8, 15 + 24 * i, 120, 17);
            radio->SetCaption(u"Выбор " + std::u16string(1, char16_t(u'1' + i)));
            radio->OnClick = [this, i](TObject*) { ++clicks[std::size_t(i)]; };
            radios.push_back(radio);
        }
    }
    // The buttons a radio row disables, the others enabled.
    void Enable(const Row& row) {
        const std::vector<std::string> disabled = Words(row[0]);
        for (std::size_t i = 0; i < radios.size(); ++i)
            radios[i]->SetEnabled(std::find(disabled.begin(), disabled.end(), std::to_string(i)) ==
                                  disabled.end());
    }
    std::vector<TRadioButton*> radios;
    std::vector<int> clicks;
};

// A check box, a radio button beside another in a group box, and a radio group of three items,
// named as the click rows name them, each counting its OnClick.
struct ClickForm {
    ClickForm(const ClickForm&) = delete; // its callbacks hold it
    ClickForm& operator=(const ClickForm&) = delete;
    explicit ClickForm(TWinControl& parent) {
        check = new TCheckBox(&parent);
        check->SetName(u"CheckBox");
        check->SetBounds(10, 10, 120, 17);
        check->SetCaption(u"Флажок");
        auto* box = new TGroupBox(&parent);
        box->SetBounds(10, 35, 130, 60);
        radio = new TRadioButton(box);
        radio->SetName(u"RadioButton");
        radio->SetBounds(8, 15, 110, 17);
        radio->SetCaption(u"Выбор");
        other = new TRadioButton(box);
        other->SetName(u"Other");
        other->SetBounds(8, 35, 110, 17);
        other->SetCaption(u"Другой");
        other->SetChecked(true);
        group = new TRadioGroup(&parent);
        group->SetName(u"RadioGroup");
        group->SetBounds(150, 10, 130, 90);
        group->SetItems({u"Один", u"Два", u"Три"});
        check->OnClick = [this](TObject*) { ++clicks["CheckBox"]; };
        radio->OnClick = [this](TObject*) { ++clicks["RadioButton"]; };
        group->OnClick = [this](TObject*) { ++clicks["RadioGroup"]; };
    }
    // A step done from code; false for one the user does.
    bool FromCode(const Row& step) {
        if (step[1] == "items") {
            group->SetItems(group->Items());
            return true;
        }
        if (step[1] != "code")
            return false;
        if (step[0] == "CheckBox")
            check->SetChecked(step.Yes(2));
        else if (step[0] == "RadioButton")
            radio->SetChecked(step.Yes(2));
        else
            group->SetItemIndex(step.Int(2));
        return true;
    }
    // Whether the step's control is checked, or the item its group has chosen.
    int State(const Row& step) const {
        return step[0] == "CheckBox"      ? check->Checked()
               : step[0] == "RadioButton" ? radio->Checked()
                                          : group->ItemIndex();
    }
    // What State should be after the step.
    static int Expected(const Row& step) {
        return step[0] == "RadioGroup" ? step.Int(3) : int(step.Yes(3));
    }
    TCheckBox* check;
    TRadioButton* radio;
    TRadioButton* other;
    TRadioGroup* group;
    std::map<std::string, int> clicks;
};

// A label named Label that keeps the last press OnMouseDown reported and counts them.
struct PressedLabel {
    PressedLabel(const PressedLabel&) = delete; // its callbacks hold it
    PressedLabel& operator=(const PressedLabel&) = delete;
    explicit PressedLabel(TWinControl& parent) : label(new TLabel(&parent)) {
        label->SetName(u"Label");
        label->SetBounds(10, 10, 120, 30);
        label->SetCaption(u"Нажмите");
        label->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
            button = b;
            shift = s;
            at = {x, y};
            ++count;
        };
    }
    // The button and the keys a press row says are reported.
    static TMouseButton ButtonOf(const Row& row) {
        const std::map<std::string, TMouseButton> buttons = {{"mbLeft", TMouseButton::mbLeft},
                                                             {"mbRight", TMouseButton::mbRight},
                                                             {"mbMiddle", TMouseButton::mbMiddle}};
        const auto found = buttons.find(row[5]);
        if (found == buttons.end())
            throw std::invalid_argument(row.Where() + ": no button " + row[5]);
        return found->second;
    }
    static TShiftState ShiftOf(const Row& row) {
        return Joined<TShiftState>(row, 6, {{"Shift", ssShift}, {"Ctrl", ssCtrl}, {"Alt", ssAlt}});
    }
    TLabel* label;
    TMouseButton button = TMouseButton::mbLeft;
    TShiftState shift = 0;
    std::pair<int, int> at{-1, -1};
    int count = 0;
};

// One control of each kind with what code can set on it before the form is shown: captions,
// texts and lines, a limit, read-only, checks, a choice, a disabled control, a label's colour and
// every style, labels naming a field and a check box, nameless controls among named ones, and a
// group box holding a field of its own. Change sets each of them otherwise.
struct EveryKind {
    EveryKind(const EveryKind&) = delete;
    EveryKind& operator=(const EveryKind&) = delete;
    explicit EveryKind(TWinControl& parent) {
        edit = new TLabeledEdit(&parent);
        edit->SetName(u"Edit");
        edit->EditLabel().SetBounds(0, 0, 60, 13);
        edit->EditLabel().SetCaption(u"Ширина (см)");
        edit->SetBounds(10, 26, 60, 21);
        edit->SetMaxLength(4);
        edit->SetText(u"300");
        memo = new TMemo(&parent);
        memo->SetName(u"Memo");
        memo->SetBounds(10, 60, 150, 60);
        memo->SetReadOnly(true);
        memo->SetWordWrap(true);
        memo->SetText(u"Первая строка\r\nВторая <строка> & \"кавычки\"\rТретья");
        button = new TButton(&parent);
        button->SetBounds(170, 26, 75, 25);
        button->SetCaption(u"Кнопка");
        check = new TCheckBox(&parent);
        check->SetBounds(170, 60, 100, 17);
        check->SetChecked(true);
        check->SetEnabled(false);
        named = new TLabel(&parent);
        named->SetBounds(170, 80, 100, 13);
        named->SetCaption(u"Флажок");
        named->SetFocusControl(check);
        styled = new TLabel(&parent);
        styled->SetName(u"Styled");
        styled->SetBounds(10, 130, 200, 13);
        styled->SetCaption(u"Цветная");
        styled->Font().SetColor(0x00336699);
        styled->Font().SetStyle(fsBold | fsItalic | fsUnderline | fsStrikeOut);
        box = new TGroupBox(&parent);
        box->SetBounds(10, 150, 200, 70);
        box->SetCaption(u"Рамка");
        inner = new TLabeledEdit(box);
        inner->EditLabel().SetBounds(0, 0, 50, 13);
        inner->EditLabel().SetCaption(u"Внутри");
        inner->SetBounds(8, 36, 80, 21);
        group = new TRadioGroup(&parent);
        group->SetBounds(220, 150, 100, 70);
        group->SetCaption(u"Выбор");
        group->SetItems({u"Один", u"Два"});
        group->SetItemIndex(1);
    }
    // Every property set otherwise: texts, lines, limits, checks, items and choice, captions
    // given and taken, enabled and disabled, colour and style back to none, places, names given,
    // and a label that comes to name a field.
    void Change() {
        edit->SetText(u"12");
        edit->EditLabel().SetCaption(u"Высота (см)");
        memo->SetText(u"Одна строка");
        memo->SetReadOnly(false);
        button->SetCaption(u"Другая");
        button->SetEnabled(false);
        check->SetChecked(false);
        check->SetEnabled(true);
        check->SetCaption(u"Галочка");
        named->SetCaption(u"Подпись");
        styled->Font().SetColor(clWindowText);
        styled->Font().SetStyle(fsItalic);
        styled->SetFocusControl(inner);
        box->SetCaption(u"");
        box->SetBounds(12, 152, 190, 66);
        inner->SetName(u"Inner");
        inner->SetMaxLength(2);
        inner->SetReadOnly(true);
        group->SetCaption(u"");
        group->SetItems({u"Три", u"Четыре", u"Пять"});
        group->SetItemIndex(2);
    }
    TLabeledEdit* edit;
    TMemo* memo;
    TButton* button;
    TCheckBox* check;
    TLabel* named;
    TLabel* styled;
    TGroupBox* box;
    TLabeledEdit* inner;
    TRadioGroup* group;
};

} // namespace cases
