// The Win32 backend's entry points (Peer.h): each hands the form to Form.cpp and a child control
// to Controls.cpp.
#include "Controls.h"
#include "Fonts.h"
#include "Form.h"
#include "Names.h"

TNative::~TNative() {
    ForgetNames(*this);
    if (hwnd)
        DestroyWindow(hwnd); // its WM_NCDESTROY clears hwnd
}

TNative* PeerCreate(TControl& control) {
    auto* native = new TNative;
    native->control = &control;
    if (KindOf(control) == TControlKind::Form)
        CreateFormWindow(static_cast<const TForm&>(control), *native);
    else
        CreateControlWindow(*native, control);
    return native;
}

void PeerDestroy(TNative* native) {
    if (native->control && KindOf(*native->control) == TControlKind::Form && native->hwnd)
        SilenceChildren(native->hwnd); // its controls hear nothing more
    native->control = nullptr;
    delete native;
}

void PeerApply(const TControl& control, TProperty property) {
    TNative& native = Native(control);
    if (!native.hwnd)
        return;
    if (KindOf(control) == TControlKind::Form)
        ApplyToForm(static_cast<const TForm&>(control), property);
    else
        ApplyToControl(native, control, property);
}

std::u16string PeerText(const TControl& control) {
    return WindowText(Native(control).hwnd);
}

bool PeerChecked(const TControl& control) {
    return IsChecked(Native(control).hwnd);
}

int PeerItemIndex(const TControl& control) {
    const TNative& native = Native(control);
    for (std::size_t i = 0; i < native.parts.size(); ++i)
        if (IsChecked(native.parts[i]))
            return static_cast<int>(i);
    return -1;
}

int PeerLineHeight(const TForm& form) {
    return int(TextExtent(FormFont(form, 0), L"0").cy);
}

namespace {

int TextWidth(const TControl& control, std::u16string_view text) {
    return int(TextExtent(FontOf(control), ToWide(text)).cx);
}

} // namespace

// Windows draws every caption in the layout's font, or its metric twin; labels keep the width
// they are given, and links take no focus. An edit's ES_NUMBER would refuse the sign, the blanks
// and the hexadecimal that a number's field reads, so a numeric edit is a plain one.
const TPeerAbilities& PeerAbilities() {
    static constexpr TPeerAbilities kWin32{.textWidth = TextWidth};
    return kWin32;
}

void PeerShow(TForm& form) {
    ShowForm(form);
}

void PeerClose(const TForm& form) {
    CloseForm(form);
}
