// The Win32 windows of the form's child controls: the standard controls, subclassed with one
// procedure that reports their messages to the library, and the dialog manager's keyboard.
#include "Controls.h"

#include "ControlId.h"
#include "Fonts.h"
#include "Names.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace {

// Each window of ours (a control's own, a radio group's button): its native side and its class's
// procedure, which ours replaces. They are kept in the process, not as a window property or by
// comctl32's subclassing, which under Wine ask the window server for each message.
struct Bound {
    HWND hwnd;
    TNative* native;
    WNDPROC classProc;
};

// A few dozen windows: a list is as quick as any table.
std::vector<Bound> boundWindows;

const Bound* BoundTo(HWND hwnd) {
    const auto it = std::find_if(boundWindows.begin(), boundWindows.end(),
                                 [hwnd](const Bound& bound) { return bound.hwnd == hwnd; });
    return it == boundWindows.end() ? nullptr : &*it;
}

// The window class's own handling of a message to one of our windows.
LRESULT ClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const Bound* bound = BoundTo(hwnd);
    return bound ? CallWindowProcW(bound->classProc, hwnd, msg, wParam, lParam)
                 : DefWindowProcW(hwnd, msg, wParam, lParam);
}

// ---- Radio buttons ----

bool IsRadio(HWND hwnd) {
    wchar_t name[32];
    return NativeOf(hwnd) && GetClassNameW(hwnd, name, 32) && lstrcmpiW(name, WC_BUTTONW) == 0 &&
           (GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

// The radio buttons among `parent`'s children, in their tab order (the Z-order).
std::vector<HWND> RadiosOf(HWND parent) {
    std::vector<HWND> radios;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsRadio(child))
            radios.push_back(child);
    return radios;
}

void SetStyleBit(HWND hwnd, DWORD bit, bool on) {
    const auto style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
    const DWORD wanted = on ? style | bit : style & ~bit;
    if (wanted != style)
        SetWindowLongW(hwnd, GWL_STYLE, LONG(wanted));
}

// The dialog manager's Tab stops at the one radio button of a set that the library names.
void UpdateRadioTabStops(HWND parent) {
    const std::vector<HWND> radios = RadiosOf(parent);
    std::vector<bool> checked;
    for (HWND radio : radios)
        checked.push_back(IsChecked(radio));
    const int stop = RadioTabStop(checked);
    for (std::size_t i = 0; i < radios.size(); ++i)
        SetStyleBit(radios[i], WS_TABSTOP, int(i) == stop);
}

// The arrows walk a set of radio buttons round and round (RadioOnArrow), checking each as a click.
bool RadioKeys(const TNative& native, HWND radio, UINT msg, WPARAM wParam, LPARAM lParam,
               LRESULT& result) {
    if (msg == WM_GETDLGCODE) { // the arrows are ours, not the dialog manager's
        result = ClassProc(radio, msg, wParam, lParam) | DLGC_WANTARROWS;
        return true;
    }
    if (msg != WM_KEYDOWN)
        return false;
    TArrowKey key;
    switch (wParam) {
    case VK_LEFT:
        key = TArrowKey::Left;
        break;
    case VK_UP:
        key = TArrowKey::Up;
        break;
    case VK_RIGHT:
        key = TArrowKey::Right;
        break;
    case VK_DOWN:
        key = TArrowKey::Down;
        break;
    default:
        return false;
    }
    TRadioPlace from{native.control};
    if (radio != native.hwnd) // a radio group's item
        from.item =
            int(std::find(native.parts.begin(), native.parts.end(), radio) - native.parts.begin());
    const TRadioPlace to = RadioOnArrow(from, key);
    if (to.control && HasNative(*to.control)) {
        const TNative& target = Native(*to.control);
        const HWND button = to.item < 0 ? target.hwnd : target.parts.at(std::size_t(to.item));
        SetFocus(button);
        if (!IsChecked(button))
            SendMessageW(button, BM_CLICK, 0, 0); // checks it and tells the parent, as a click does
    }
    result = 0;
    return true;
}

// ---- Windows ----

HWND NewChildWindow(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style,
                    DWORD exStyle, const TBounds& bounds, int id) {
    const TPixelBounds px = PixelBounds(bounds);
    return CreateWindowExW(exStyle, windowClass, text.c_str(), style, px.left, px.top, px.width,
                           px.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

void Subclass(TNative& native, HWND hwnd) {
    const auto classProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
    boundWindows.push_back({hwnd, &native, classProc});
}

// The edit breaks lines only at CR LF, as the memo keeps them.
std::wstring WindowTextOf(const TControl& control) {
    return ToWide(TextOf(control));
}

// The dialog manager's groups and stops: every control starts a group of its own except the radio
// buttons after the first among siblings, which share its group; labels start none. Of those
// radio buttons the checked one (or the first) is the tab stop.
DWORD GroupBits(const TControl& control) {
    if (KindOf(control) == TControlKind::Label)
        return 0;
    if (KindOf(control) != TControlKind::RadioButton)
        return WS_GROUP;
    std::vector<const TControl*> radios;
    std::vector<bool> checked;
    for (const TControl* sibling : ReadingOrder(*control.Parent()))
        if (KindOf(*sibling) == TControlKind::RadioButton) {
            radios.push_back(sibling);
            checked.push_back(CheckedOf(*sibling));
        }
    const int stop = RadioTabStop(checked);
    return (radios.front() == &control ? WS_GROUP : 0) |
           (stop >= 0 && radios[std::size_t(stop)] == &control ? WS_TABSTOP : 0);
}

void CreateItems(TNative& native, const TRadioGroup& group) {
    const HFONT font = FontOf(group);
    const int count = static_cast<int>(group.Items().size());
    std::vector<bool> checked(group.Items().size());
    for (int i = 0; i < count; ++i)
        checked[std::size_t(i)] = i == ItemIndexOf(group);
    const int stop = RadioTabStop(checked);
    for (int i = 0; i < count; ++i) {
        const DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0) |
                            (i == stop ? WS_TABSTOP : 0) | (group.Enabled() ? 0 : WS_DISABLED);
        const HWND part =
            NewChildWindow(native.hwnd, WC_BUTTONW, ToWide(group.Items()[std::size_t(i)]), style, 0,
                           RadioItemBounds(group, i), kUnnamedControlId);
        if (!part)
            continue;
        Subclass(native, part);
        native.parts.push_back(part);
        if (font)
            SendMessageW(part, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (i == ItemIndexOf(group))
            SendMessageW(part, BM_SETCHECK, BST_CHECKED, 0);
    }
}

void ArrangeItems(const TNative& native, const TRadioGroup& group) {
    for (std::size_t i = 0; i < native.parts.size(); ++i) {
        const TPixelBounds r = PixelBounds(RadioItemBounds(group, int(i)));
        SetWindowPos(native.parts[i], nullptr, r.left, r.top, r.width, r.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// A group box's background in the button face: its class leaves that to the form beneath, which
// clips its children.
bool EraseGroupBox(HWND box, UINT msg, WPARAM wParam, LRESULT& result) {
    if (msg != WM_ERASEBKGND)
        return false;
    RECT rect;
    GetClientRect(box, &rect);
    FillRect(reinterpret_cast<HDC>(wParam), &rect, GetSysColorBrush(COLOR_BTNFACE));
    result = 1;
    return true;
}

// Tab and Esc belong to the window, as in a dialog: Tab moves on, Esc does not close anything.
bool MemoKeys(HWND memo, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg != WM_GETDLGCODE)
        return false;
    result = ClassProc(memo, msg, wParam, lParam);
    if (const auto* key = reinterpret_cast<const MSG*>(lParam);
        key && (key->message == WM_KEYDOWN || key->message == WM_CHAR) &&
        (key->wParam == VK_TAB || key->wParam == VK_ESCAPE))
        result &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    return true;
}

TShiftState ShiftOf(WPARAM keys) {
    TShiftState shift = 0;
    if (keys & MK_SHIFT)
        shift |= ssShift;
    if (keys & MK_CONTROL)
        shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        shift |= ssAlt;
    return shift;
}

// The mouse over a label, reported to the library.
void LabelMouse(TNative& native, HWND to, UINT msg, WPARAM wParam, LPARAM lParam) {
    TControl& label = *native.control;
    switch (msg) {
    case WM_MOUSEMOVE:
        if (!native.inside) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, to, 0};
            native.inside = TrackMouseEvent(&track);
            DeliverEvent(label, {TPeerEventKind::MouseEnter});
        }
        break;
    case WM_MOUSELEAVE:
        native.inside = false;
        DeliverEvent(label, {TPeerEventKind::MouseLeave});
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: {
        TPeerEvent press{TPeerEventKind::MouseDown};
        if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK)
            press.button = TMouseButton::mbRight;
        else if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONDBLCLK)
            press.button = TMouseButton::mbMiddle;
        press.shift = ShiftOf(wParam);
        press.x = GET_X_LPARAM(lParam);
        press.y = GET_Y_LPARAM(lParam);
        DeliverEvent(label, press);
        break;
    }
    default:
        break;
    }
}

// A message to one of our windows before its class sees it; true when handled, with the result.
// A button's check changes by BM_SETCHECK, whoever sends it: its own click or key, the arrows, the
// library, or another program (an automation tool), after which no notification comes. So the
// change is reported here, once the class has made it; a radio group's item checked unchecks the
// others first, past this (no report of each), so that the group reports its new choice alone.
bool CheckChange(TNative& native, HWND to, UINT msg, WPARAM wParam, LPARAM lParam,
                 LRESULT& result) {
    if (msg != BM_SETCHECK)
        return false;
    result = ClassProc(to, msg, wParam, lParam);
    TControl& control = *native.control;
    if (KindOf(control) == TControlKind::RadioGroup) {
        if (wParam != BST_CHECKED)
            return true; // the item checked in its place reports the change
        for (HWND part : native.parts)
            if (part != to && IsChecked(part))
                ClassProc(part, BM_SETCHECK, BST_UNCHECKED, 0);
        UpdateRadioTabStops(native.hwnd);
    } else if (KindOf(control) == TControlKind::RadioButton) {
        UpdateRadioTabStops(GetParent(to));
    }
    DeliverEvent(control, {TPeerEventKind::Toggled});
    return true;
}

bool ControlMessage(TNative& native, HWND to, UINT msg, WPARAM wParam, LPARAM lParam,
                    LRESULT& result) {
    switch (KindOf(*native.control)) {
    case TControlKind::Label:
        LabelMouse(native, to, msg, wParam, lParam);
        return false;
    case TControlKind::Memo:
        return MemoKeys(to, msg, wParam, lParam, result);
    case TControlKind::CheckBox:
        return CheckChange(native, to, msg, wParam, lParam, result);
    case TControlKind::RadioButton:
        return CheckChange(native, to, msg, wParam, lParam, result) ||
               RadioKeys(native, to, msg, wParam, lParam, result);
    case TControlKind::RadioGroup:
        if (to != native.hwnd)
            return CheckChange(native, to, msg, wParam, lParam, result) ||
                   RadioKeys(native, to, msg, wParam, lParam, result);
        if (msg == WM_SIZE || msg == WM_SETFONT) {
            result = ClassProc(to, msg, wParam, lParam);
            ArrangeItems(native, *ControlOf<TRadioGroup>(native));
            return true;
        }
        [[fallthrough]];
    case TControlKind::GroupBox: // its children's notifications reach their controls
        return EraseGroupBox(to, msg, wParam, result) ||
               RouteChildMessage(to, msg, wParam, lParam, result);
    default:
        return false;
    }
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const Bound* found = BoundTo(hwnd);
    if (!found)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    const Bound bound = *found; // the list may change while the message is handled
    TNative& native = *bound.native;
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(bound.classProc));
        std::erase_if(boundWindows, [hwnd](const Bound& b) { return b.hwnd == hwnd; });
        if (native.hwnd == hwnd)
            native.hwnd = nullptr;
        else
            std::erase(native.parts, hwnd);
        return CallWindowProcW(bound.classProc, hwnd, msg, wParam, lParam);
    }
    if (msg == WM_GETOBJECT)
        GivePendingNames();
    LRESULT result = 0;
    if (native.control && ControlMessage(native, hwnd, msg, wParam, lParam, result))
        return result;
    return CallWindowProcW(bound.classProc, hwnd, msg, wParam, lParam);
}

// A notification (EN_CHANGE, BN_CLICKED, …) that a control's window, or one of its parts, sent.
void Command(TNative& native, HWND from, WORD code) {
    TControl& control = *native.control;
    switch (KindOf(control)) {
    case TControlKind::Edit:
        if (code == EN_CHANGE) // typing, pasting, or a new text from code
            DeliverEvent(control, {TPeerEventKind::Edited});
        break;
    case TControlKind::Button:
        if (code == BN_CLICKED)
            DeliverEvent(control, {TPeerEventKind::Clicked});
        break;
    case TControlKind::CheckBox:
    case TControlKind::RadioButton: // besides BM_SETCHECK (CheckChange), should a click not send it
        if (code == BN_CLICKED)
            DeliverEvent(control, {TPeerEventKind::Toggled});
        break;
    case TControlKind::RadioGroup:
        if (code != BN_CLICKED)
            break;
        if (IsChecked(from))
            for (HWND part : native.parts)
                if (part != from)
                    SendMessageW(part, BM_SETCHECK, BST_UNCHECKED, 0);
        UpdateRadioTabStops(native.hwnd);
        DeliverEvent(control, {TPeerEventKind::Toggled});
        break;
    default:
        break;
    }
}

void ApplyText(const TNative& native, const TControl& control) {
    SetWindowTextW(native.hwnd, WindowTextOf(control).c_str());
}

// A child control's window as CreateWindowExW is to make it.
struct Making {
    const wchar_t* windowClass;
    DWORD style, exStyle;
    std::wstring text;
    TBounds bounds{};
    int id = kUnnamedControlId;
};

Making NewMaking(const TControl& control) {
    static constexpr struct {
        const wchar_t* windowClass;
        DWORD style, exStyle;
    } kWindows[] = {
        {nullptr, 0, 0}, // the form: Form.cpp
        // A static text that takes the mouse (SS_NOTIFY) and shows its caption as given.
        {WC_STATICW, SS_LEFTNOWORDWRAP | SS_NOTIFY | SS_NOPREFIX, 0},
        {WC_EDITW, ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE},
        // A multi-line edit without scroll bars; it wraps words unless ES_AUTOHSCROLL.
        {WC_EDITW, ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_TABSTOP,
         WS_EX_CLIENTEDGE},
        {WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 0},
        {WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, 0},
        {WC_BUTTONW, BS_AUTORADIOBUTTON, 0}, // the tab stop of its set: GroupBits
        // Group boxes hold their controls as child windows; the dialog manager's Tab enters them.
        {WC_BUTTONW, BS_GROUPBOX, WS_EX_CONTROLPARENT},
        {WC_BUTTONW, BS_GROUPBOX, WS_EX_CONTROLPARENT},
    };
    const auto& kind = kWindows[static_cast<int>(KindOf(control))];
    Making making;
    making.windowClass = kind.windowClass;
    making.style = kind.style | WS_CHILD | WS_VISIBLE | GroupBits(control);
    making.exStyle = kind.exStyle;
    return making;
}

// Takes a property of a control being made into its window's making, as an argument of
// CreateWindowExW or a style (a multi-line edit wraps or not only as it is made); false for one
// applied once the window exists.
bool TakeInMaking(Making& making, const TControl& control, TProperty property) {
    switch (property) {
    case prName:
        making.id = control.Name().empty() ? kUnnamedControlId : ControlIdOfName(control.Name());
        return true;
    case prText:
        making.text = WindowTextOf(control);
        return true;
    case prBounds:
        making.bounds = ScaledBounds(control);
        return true;
    case prEnabled:
        making.style |= control.Enabled() ? 0 : WS_DISABLED;
        return true;
    case prReadOnly:
        making.style |= ReadOnlyOf(control) ? ES_READONLY : 0;
        return true;
    case prWordWrap:
        if (static_cast<const TMemo&>(control).WordWrap())
            making.style &= ~DWORD(ES_AUTOHSCROLL);
        return true;
    case prFont: // a child window does not take its parent's font: every one is given it (below)
        return true;
    default:
        return false;
    }
}

// Whether a new window already shows `property` as the control has it: unchecked, without a
// limit, unnamed.
bool NewWindowShows(const TControl& control, TProperty property) {
    switch (property) {
    case prChecked:
        return !CheckedOf(control);
    case prMaxLength:
        return static_cast<const TLabeledEdit&>(control).MaxLength() == 0;
    case prFocusControl:
        return AccessibleNameOf(control).empty();
    default:
        return false;
    }
}

} // namespace

bool IsChecked(HWND button) {
    return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The window made with the properties it takes in its making, the others applied to it then as
// any change of them is.
void CreateControlWindow(TNative& native, const TControl& control) {
    Making making = NewMaking(control);
    std::vector<TProperty> later;
    for (TProperty property : PropertiesToMake(control))
        if (!TakeInMaking(making, control, property))
            later.push_back(property);
    const HWND hwnd =
        NewChildWindow(Native(*control.Parent()).hwnd, making.windowClass, making.text,
                       making.style, making.exStyle, making.bounds, making.id);
    if (!hwnd)
        return;
    native.hwnd = hwnd;
    Subclass(native, hwnd);
    if (const HFONT font = FontOf(control))
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (TProperty property : later)
        if (!NewWindowShows(control, property))
            ApplyToControl(native, control, property);
}

void ApplyToControl(TNative& native, const TControl& control, TProperty property) {
    const HWND hwnd = native.hwnd;
    switch (property) {
    case prBounds: {
        const TPixelBounds r = PixelBounds(ScaledBounds(control));
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.width, r.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    }
    case prText:
        ApplyText(native, control);
        break;
    case prMaxLength:
        SendMessageW(hwnd, EM_SETLIMITTEXT,
                     WPARAM(static_cast<const TLabeledEdit&>(control).MaxLength()), 0);
        break;
    case prReadOnly:
        SendMessageW(hwnd, EM_SETREADONLY, ReadOnlyOf(control), 0);
        break;
    case prChecked: {
        SendMessageW(hwnd, BM_SETCHECK, CheckedOf(control) ? BST_CHECKED : BST_UNCHECKED, 0);
        if (KindOf(control) == TControlKind::RadioButton)
            UpdateRadioTabStops(GetParent(hwnd));
        break;
    }
    case prItems:
        for (HWND part : std::vector<HWND>(native.parts))
            DestroyWindow(part); // its WM_NCDESTROY takes it out of parts
        native.parts.clear();
        CreateItems(native, static_cast<const TRadioGroup&>(control));
        break;
    case prItemIndex: {
        const int index = ItemIndexOf(static_cast<const TRadioGroup&>(control));
        for (std::size_t i = 0; i < native.parts.size(); ++i)
            SendMessageW(native.parts[i], BM_SETCHECK,
                         static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
        UpdateRadioTabStops(hwnd);
        break;
    }
    case prEnabled:
        EnableWindow(hwnd, control.Enabled());
        for (HWND part : native.parts)
            EnableWindow(part, control.Enabled());
        break;
    case prFont:
        if (const HFONT font = FontOf(control)) {
            SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
            for (HWND part : native.parts)
                SendMessageW(part, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
            InvalidateRect(hwnd, nullptr, TRUE); // the colour may be all that changed
        }
        break;
    case prName:
        SetWindowLongPtrW(hwnd, GWLP_ID,
                          control.Name().empty() ? kUnnamedControlId
                                                 : ControlIdOfName(control.Name()));
        break;
    case prFocusControl:
        if (KindOf(control) != TControlKind::Label)
            NameWindow(native);
        break;
    case prWordWrap:    // taken only as the window is made
    case prLink:        // a label that takes presses is no focus stop here: the window draws it
    case prNumeric:     // never applied (PeerAbilities)
    case prBorderStyle: // a form's
    case prFormStyle:
        break;
    }
}

TNative* NativeOf(HWND hwnd) {
    const Bound* bound = BoundTo(hwnd);
    return bound ? bound->native : nullptr;
}

void SilenceChildren(HWND container) {
    EnumChildWindows(
        container,
        [](HWND child, LPARAM) {
            if (TNative* n = NativeOf(child))
                n->control = nullptr;
            return TRUE;
        },
        0);
}

bool RouteChildMessage(HWND container, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const auto from = reinterpret_cast<HWND>(lParam);
    TNative* native = from ? NativeOf(from) : nullptr;
    if (!native)
        return false;
    switch (msg) {
    case WM_COMMAND:
        if (native->control)
            Command(*native, from, HIWORD(wParam));
        result = 0;
        return true;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
        // The window's colours on the button face (a group box's own handling would paint its
        // children black), in the control's font colour.
        result = DefWindowProcW(container, msg, wParam, lParam);
        if (native->control) {
            const TColor color = native->control->Font().Color();
            SetTextColor(reinterpret_cast<HDC>(wParam), color == clWindowText
                                                            ? GetSysColor(COLOR_WINDOWTEXT)
                                                            : COLORREF(color & 0xFFFFFF));
        }
        return true;
    default:
        return false;
    }
}

namespace {

// The dialog manager walks the tab order in the windows' Z-order, which the library's reading
// order gives: windows made in it are already in it (a new child goes to the bottom); one made
// earlier is moved to its place, right before the next one's (Windows puts a window after
// another), with its group and tab stop.
void PlaceChild(const TControl& control, const TControl* next) {
    const HWND hwnd = Native(control).hwnd;
    const HWND following = next ? Native(*next).hwnd : nullptr;
    if (!hwnd)
        return;
    SetStyleBit(hwnd, WS_GROUP, GroupBits(control) & WS_GROUP);
    if (KindOf(control) == TControlKind::RadioButton)
        SetStyleBit(hwnd, WS_TABSTOP, GroupBits(control) & WS_TABSTOP);
    if (next && !following)
        return;
    const HWND before =
        following ? GetWindow(following, GW_HWNDPREV) : GetWindow(hwnd, GW_HWNDLAST);
    if (before != hwnd) // out of its place
        SetWindowPos(hwnd,
                     !following ? HWND_BOTTOM
                     : before   ? before
                                : HWND_TOP,
                     0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

} // namespace

void ArrangeChildren(const TWinControl& container) {
    ArrangeInReadingOrder(container, PlaceChild);
}
