#include "Native.h"

#include <emscripten.h>

EM_JS(void, sc_clear_items, (int element), {
    for (var item of SC.els[element].querySelectorAll(":scope > label"))
        item.remove();
});
EM_JS(void, sc_add_item, (int element, const char16_t* caption, int length), {
    var box = SC.els[element], item = SC.make("label", "item"), radio = SC.make("input");
    radio.type = "radio";
    radio.name = SC.group(box);
    radio.value = box.querySelectorAll(":scope > label").length;
    item.append(radio, SC.str(caption, length));
    box.append(item);
});
EM_JS(int, sc_item_index, (int element), {
    var radio = SC.els[element].querySelector(":scope > label > input:checked");
    return radio ? Number(radio.value) : -1;
});
EM_JS(void, sc_set_item_index, (int element, int index), {
    var radios = SC.els[element].querySelectorAll(":scope > label > input");
    for (var i = 0; i < radios.length; ++i)
        radios[i].checked = i == index;
});

// A <fieldset role="radiogroup"> of <label>s, each around a radio input and its caption, which
// share the box's height evenly in one column (page.css). The inputs share a name, so the browser
// moves the choice with the arrow keys and Tab stops at the chosen one.
TRadioGroup::TRadioGroup(TWinControl* parent)
    : TWinControl(parent, NewNative(parent, "radiogroup")) {
    // The page reports a change only for the input the user has just chosen.
    Native().OnEvent = [this](const TPageEventArgs& event) {
        if (event.kind != TPageEvent::Change)
            return false;
        Notify(OnClick, this);
        return true;
    };
}

void TRadioGroup::SetCaption(std::u16string_view caption) {
    SetText(*this, caption);
}

void TRadioGroup::SetItems(const std::vector<std::u16string>& items) {
    sc_clear_items(Native().element);
    for (const auto& item : items)
        sc_add_item(Native().element, item.data(), static_cast<int>(item.size()));
}

int TRadioGroup::ItemIndex() const {
    return sc_item_index(Native().element);
}

void TRadioGroup::SetItemIndex(int index) {
    sc_set_item_index(Native().element, index); // the page reports no change for this
}
