/*
 * Builds a radio group as a titled box whose buttons a QButtonGroup keeps exclusive, each button's
 * id being its item's position from 0. Setting the items replaces the buttons, lays them out and
 * renews their Tab stop; a resize lays them out again. The current choice is not stored here but
 * read from the button group, so it is -1 while nothing is checked, as after new items are set.
 */
#include "Native.h"
#include "RadioButton.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QResizeEvent>

namespace {

// The items share the box's height evenly, one column below the caption line.
class RadioGroupBox : public QGroupBox {
public:
    explicit RadioGroupBox(QWidget* parent) : QGroupBox(parent), group(this) {}

    void Arrange() {
        const auto buttons = group.buttons();
        if (buttons.isEmpty())
            return;
        const int line = fontMetrics().height();
        const int top = line / 2 + 2;
        // The return above keeps this from dividing by zero. With a line of 13, a height of 100
        // and 3 items, top is 8 and the rows are (100 - 8 - 4) / 3 = 29 high, at 8, 37 and 66.
        const int rowHeight = (height() - top - line / 3) / static_cast<int>(buttons.size());
        const int left = line * 8 / 13;
        for (int i = 0; i < buttons.size(); ++i)
            buttons[i]->setGeometry(left, top + i * rowHeight, width() - left - 2, rowHeight);
    }

    QButtonGroup group;
    bool silent = false; // set while the program itself changes the choice

protected:
    void resizeEvent(QResizeEvent* event) override {
        QGroupBox::resizeEvent(event);
        Arrange();
    }
};

RadioGroupBox* Box(const TRadioGroup& control) {
    return QtWidget<RadioGroupBox>(control);
}

} // namespace

TRadioGroup::TRadioGroup(TWinControl* parent)
    : TWinControl(parent, std::make_unique<TNative>(new RadioGroupBox(ParentWidget(parent)))) {
    auto* box = Box(*this);
    // A change of choice toggles two buttons, one off and one on; testing `checked` makes that one
    // OnClick.
    QObject::connect(&box->group, &QButtonGroup::idToggled, box, [this, box](int, bool checked) {
        if (checked && !box->silent)
            Notify(OnClick, this);
    });
}

void TRadioGroup::SetCaption(std::u16string_view caption) {
    Box(*this)->setTitle(ToQt(caption));
}

void TRadioGroup::SetItems(const std::vector<std::u16string>& items) {
    auto* box = Box(*this);
    for (QAbstractButton* button : box->group.buttons())
        delete button;
    int id = 0;
    for (const auto& item : items) {
        auto* button = new RadioButton(ToQt(item), box);
        box->group.addButton(button, id++);
        button->show();
    }
    box->Arrange();
    UpdateRadioTabStop(box);
}

int TRadioGroup::ItemIndex() const {
    return Box(*this)->group.checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    auto* box = Box(*this);
    box->silent = true;
    if (QAbstractButton* button = box->group.button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = box->group.checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so an index without a button,
        // such as -1, clears the choice with exclusivity lifted for a moment.
        box->group.setExclusive(false);
        checked->setChecked(false);
        box->group.setExclusive(true);
    }
    box->silent = false;
}
