#include "Native.h"

// A <fieldset>; its caption is the fieldset's <legend>.
TGroupBox::TGroupBox(TWinControl* parent) : TWinControl(parent, NewNative(parent, "groupbox")) {}

void TGroupBox::SetCaption(std::u16string_view caption) {
    SetText(*this, caption);
}
