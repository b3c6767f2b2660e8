/*
 * Keeps each control's state in its TNative until Handle first needs a window, then creates that
 * window, after its parent's, from the stored values. From then on text, check mark and enabled
 * state are read from and written to the window itself, and the stored copies go stale. Each bound
 * window runs through ControlProc, which offers messages to the control's OnMessage before the
 * class's own procedure; notifications sent to a container come back through RouteChildMessage.
 * Scaling, fonts, radio button navigation and accessible names build on the same list of bound
 * windows.
 */
#include "ControlId.h"
#include "Native.h"

#include <commctrl.h>
#include <initguid.h>
#include <oleacc.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace {

// Each window of ours (a control's own, a radio group's button): its native side and its class's
// procedure, which ours replaces. They are kept in the process, not as a window property or by
// comctl32's subclassing, which under Wine ask the window server for each message.
struct Bound {
    HWND hwnd;
    // Not owned: the entry must go before the TNative does, which WM_NCDESTROY sees to.
    TNative* native;
    // Call it only through CallWindowProcW, since SetWindowLongPtrW may return a handle rather
    // than a plain function address.
    WNDPROC classProc;
};

// A few dozen windows: a list is as quick as any table.
std::vector<Bound> boundWindows;

// The pointer leads into the vector, so it holds only until a window is bound or destroyed; copy
// the entry before calling anything that may do either.
const Bound* BoundTo(HWND hwnd) {
    const auto it = std::find_if(boundWindows.begin(), boundWindows.end(),
                                 [hwnd](const Bound& bound) { return bound.hwnd == hwnd; });
    return it == boundWindows.end() ? nullptr : &*it;
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const Bound* found = BoundTo(hwnd);
    if (!found)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    const Bound bound = *found; // the list may change while the message is handled
    TNative& native = *bound.native;
    // The last message a window gets: the class's procedure is put back and the links are cut
    // first, then that procedure does its own final cleanup through the copied entry.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(bound.classProc));
        std::erase_if(boundWindows, [hwnd](const Bound& b) { return b.hwnd == hwnd; });
        if (native.hwnd == hwnd)
            native.hwnd = nullptr;
        else
            std::erase(native.parts, hwnd);
        return CallWindowProcW(bound.classProc, hwnd, msg, wParam, lParam);
    }
    // Sent when an accessibility client asks about the window, so the waiting names are handed
    // over before the class answers.
    if (msg == WM_GETOBJECT)
        GivePendingNames();
    LRESULT result = 0;
    // The control is null once ~TControl has begun, so the messages of the window's destruction
    // skip the handler and go straight to the class.
    if (native.control && native.OnMessage && native.OnMessage(hwnd, msg, wParam, lParam, result))
        return result;
    return CallWindowProcW(bound.classProc, hwnd, msg, wParam, lParam);
}

void Bind(TNative& native, HWND hwnd) {
    const auto classProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
    boundWindows.push_back({hwnd, &native, classProc});
}

// The comparison ignores case, as window class names do.
bool HasClass(HWND hwnd, const wchar_t* name) {
    wchar_t buffer[32];
    return GetClassNameW(hwnd, buffer, 32) && lstrcmpiW(buffer, name) == 0;
}

// The radio buttons among `parent`'s children, in their tab order.
std::vector<HWND> RadiosOf(HWND parent) {
    std::vector<HWND> radios;
    // Siblings are walked from the top of the z-order down, which is also the order in which the
    // dialog manager tabs through them.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsRadio(child))
            radios.push_back(child);
    return radios;
}

IAccPropServices* AccessibilityServices() {
    // Made on the first call and kept for the process; a failure is kept as well, so later calls
    // get null without trying again.
    static IAccPropServices* services = [] {
        const auto create =
            std::bit_cast<decltype(&CoCreateInstance)>(ComFunction("CoCreateInstance"));
        IAccPropServices* s = nullptr;
        if (!create || FAILED(create(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IAccPropServices, reinterpret_cast<void**>(&s))))
            s = nullptr;
        return s;
    }();
    return services;
}

// Until a screen reader asks: the windows whose names wait (each name is read from its control
// when given, so that the last one set is given).
bool screenReaderAsked = false;
// Destroyed windows are not taken out of this list; GivePendingNames skips them.
std::vector<HWND> unnamedWindows;

void GiveName(HWND hwnd, std::u16string_view name) {
    if (IAccPropServices* services = AccessibilityServices()) {
        // A copy, because the call needs a terminated string and a view need not be terminated.
        std::wstring text = ToWide(name);
        services->SetHwndPropStr(hwnd, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                                 text.data());
    }
}

} // namespace

TNative::~TNative() {
    // The window must go here, while the members still exist: ControlProc uses control, hwnd and
    // parts during the destruction.
    if (hwnd)
        DestroyWindow(hwnd); // its WM_NCDESTROY clears hwnd
}

TFormState::~TFormState() {
    // FormFont fills the slots on demand, so a style that was never asked for is still null.
    for (HFONT font : fonts)
        if (font)
            DeleteObject(font);
}

// No window is made here; the class and styles wait in the TNative until Handle creates it.
std::unique_ptr<TNative> NewNative(const wchar_t* windowClass, DWORD style, DWORD exStyle) {
    auto native = std::make_unique<TNative>();
    native->windowClass = windowClass;
    native->style = style | WS_CHILD | WS_VISIBLE;
    native->exStyle = exStyle;
    native->id = kUnnamedControlId;
    return native;
}

HWND NewChildWindow(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style,
                    DWORD exStyle, RECT bounds, int id) {
    // The rectangle holds edges while the call wants a size, and for a child window the menu
    // argument carries the control's ID.
    return CreateWindowExW(exStyle, windowClass, text.c_str(), style, bounds.left, bounds.top,
                           bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

namespace {

// A child control's window, with everything the control was given before it.
void CreateControlWindow(const TControl& control) {
    TNative& native = control.Native();
    // Asking for the parent's handle creates the parent first if need be, and so on up to the
    // form.
    const HWND parent = control.Parent() ? Handle(*control.Parent()) : nullptr;
    if (!parent)
        return;
    native.hwnd = NewChildWindow(parent, native.windowClass, native.text, native.style,
                                 native.exStyle, ScaledBounds(control), native.id);
    if (!native.hwnd)
        return;
    // Bound before the settings below, so that OnMessage can see them; the messages sent during
    // creation itself went to the class's procedure alone.
    AdoptPart(native, native.hwnd);
    if (const HFONT font = FontOf(control))
        SendMessageW(native.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (native.checked)
        SendMessageW(native.hwnd, BM_SETCHECK, BST_CHECKED, 0);
    // Zero means no limit was given and leaves the edit control's default in place.
    if (native.limit > 0)
        SendMessageW(native.hwnd, EM_SETLIMITTEXT, WPARAM(native.limit), 0);
    if (!native.accessibleName.empty())
        SetAccessibleName(native.hwnd, native.accessibleName);
    // Comes last, so that the handler finds the window with its font, check mark, limit and name
    // already set.
    if (native.OnCreated)
        native.OnCreated(native);
}

} // namespace

// Creates the window on first use. The result is null if creation failed, and the next call then
// tries again.
HWND Handle(const TControl& control) {
    TNative& native = control.Native();
    if (!native.hwnd) {
        if (control.Parent())
            CreateControlWindow(control);
        else if (TForm* form = control.Form())
            CreateFormWindow(*form);
    }
    return native.hwnd;
}

// Left, top, width and height are rounded separately, so equal sizes stay equal wherever the
// controls stand. At a scale of 1.25, left 10 and width 75 become 13 and 94, so the right edge is
// 107, although 85 scaled directly would give 106.
RECT ScaledBounds(const TControl& control) {
    const TForm* form = control.Form();
    const double scale = form ? form->LayoutScale() : 1.0;
    auto px = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    const int left = px(control.Left()), top = px(control.Top());
    int width = px(control.Width());
    // A caption wider than the label in this font widens the label rather than being cut.
    if (dynamic_cast<const TLabel*>(&control)) {
        const TNative& native = control.Native();
        // Once the window exists, SetTextOf no longer updates native.text, so the caption must
        // come from the window.
        const std::wstring caption = native.hwnd ? ToWide(WindowText(native.hwnd)) : native.text;
        width = std::max(width, int(TextExtent(FontOf(control), caption).cx) + 1);
    }
    return {left, top, left + width, top + px(control.Height())};
}

// Before creation the bit is only recorded, and CreateControlWindow passes it on with the rest of
// the style.
void SetStyleBit(TNative& native, DWORD bit, bool on) {
    if (!native.hwnd) {
        native.style = on ? native.style | bit : native.style & ~bit;
        return;
    }
    const auto style = DWORD(GetWindowLongW(native.hwnd, GWL_STYLE));
    const DWORD wanted = on ? style | bit : style & ~bit;
    // Skipped when nothing changes, because SetWindowLongW sends the window style-change messages.
    if (wanted != style)
        SetWindowLongW(native.hwnd, GWL_STYLE, LONG(wanted));
}

std::u16string TextOf(const TNative& native) {
    return native.hwnd ? WindowText(native.hwnd) : FromWide(native.text);
}

void SetTextOf(TNative& native, std::u16string_view text) {
    if (native.hwnd)
        SetWindowTextW(native.hwnd, ToWide(text).c_str());
    else
        native.text = ToWide(text);
}

bool CheckedOf(const TNative& native) {
    return native.hwnd ? SendMessageW(native.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED
                       : native.checked;
}

void SetCheckOf(TNative& native, bool checked) {
    if (native.hwnd)
        SendMessageW(native.hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    else
        native.checked = checked;
}

// A live edit control takes this state only from its message, not from a changed style bit; before
// creation the style bit is enough.
void SetReadOnlyOf(TNative& native, bool readOnly) {
    if (native.hwnd)
        SendMessageW(native.hwnd, EM_SETREADONLY, readOnly, 0);
    else
        SetStyleBit(native, ES_READONLY, readOnly);
}

HDC MeasuringDC() {
    // One memory DC serves all measuring and is kept for the process.
    static const HDC dc = CreateCompatibleDC(nullptr);
    return dc;
}

SIZE TextExtent(HFONT font, std::wstring_view text) {
    const HDC dc = MeasuringDC();
    const HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), int(text.size()), &size);
    // The old font must go back in: a font still selected into a DC cannot be deleted, and
    // ~TFormState deletes the form's fonts.
    SelectObject(dc, old);
    return size;
}

// Only binds the window. ApplyFont and SetEnabled reach a further window through native.parts,
// which this does not fill.
void AdoptPart(TNative& native, HWND part) {
    Bind(native, part);
}

TNative* NativeOf(HWND hwnd) {
    const Bound* bound = BoundTo(hwnd);
    return bound ? bound->native : nullptr;
}

// Lets a message handler run the class's own handling and then adjust the result, as RadioKeys
// does. Sending the message again instead would come back to ControlProc and the same handler.
LRESULT ClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const Bound* bound = BoundTo(hwnd);
    return bound ? CallWindowProcW(bound->classProc, hwnd, msg, wParam, lParam)
                 : DefWindowProcW(hwnd, msg, wParam, lParam);
}

std::u16string WindowText(HWND hwnd) {
    // One character more for the terminator, then cut to what was copied: for "OK" the buffer
    // holds 3 and the result 2. The reported length may exceed the real one, so the second count
    // decides.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), int(text.size()))));
    return FromWide(text);
}

// False leaves the message to the container: it came from no window of ours, as with a menu
// command, whose lParam is zero, or it is of a kind not handled here.
bool RouteChildMessage(HWND container, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const auto from = reinterpret_cast<HWND>(lParam);
    TNative* native = from ? NativeOf(from) : nullptr;
    if (!native)
        return false;
    switch (msg) {
    case WM_COMMAND:
        if (native->control && native->OnCommand)
            native->OnCommand(from, HIWORD(wParam));
        // The command counts as handled even when the control has no handler or is being
        // destroyed.
        result = 0;
        return true;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
        // The window's colours on the button face (a group box's own handling would paint its
        // children black), in the control's font colour.
        result = DefWindowProcW(container, msg, wParam, lParam);
        // Must follow DefWindowProcW, which sets a text colour of its own in the DC.
        if (native->control)
            SetTextColor(reinterpret_cast<HDC>(wParam),
                         ToColorRef(native->control->Font().Color()));
        return true;
    default:
        return false;
    }
}

bool EraseGroupBox(HWND box, UINT msg, WPARAM wParam, LRESULT& result) {
    if (msg != WM_ERASEBKGND)
        return false;
    RECT rect;
    GetClientRect(box, &rect);
    FillRect(reinterpret_cast<HDC>(wParam), &rect, GetSysColorBrush(COLOR_BTNFACE));
    // Nonzero tells the system that the background has been erased.
    result = 1;
    return true;
}

COLORREF ToColorRef(TColor color) {
    // The system colour is looked up on each call, so it follows a change of the user's colours;
    // any other value is cut to its 24 colour bits.
    return color == clWindowText ? GetSysColor(COLOR_WINDOWTEXT) : COLORREF(color & 0xFFFFFF);
}

HFONT FormFont(const TForm& form, TFontStyles style) {
    TFormState& state = *form.Native().form;
    // Keeps the slot index within 0 to 15. A filled slot is returned as it is, so a new family,
    // height or DPI shows only after the slots have been emptied.
    style &= 15;
    if (!state.fonts[style]) {
        LOGFONTW font{};
        // Without a family the system's message font is used at its own size; pixelHeight and dpi
        // play no part.
        if (state.family.empty()) {
            NONCLIENTMETRICSW metrics{};
            metrics.cbSize = sizeof metrics;
            SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
            font = metrics.lfMessageFont;
        } else {
            // A negative height asks for the height of the characters rather than of the line
            // cell; 12 pixels at 144 DPI give -18.
            font.lfHeight = -MulDiv(state.pixelHeight, int(state.dpi), 96);
            font.lfCharSet = DEFAULT_CHARSET;
            const std::wstring family = ToWide(state.family);
            // Cuts a longer family name to fit and still terminates it.
            lstrcpynW(font.lfFaceName, family.c_str(), LF_FACESIZE);
        }
        font.lfWeight = style & fsBold ? FW_BOLD : FW_NORMAL;
        font.lfItalic = style & fsItalic ? TRUE : FALSE;
        font.lfUnderline = style & fsUnderline ? TRUE : FALSE;
        font.lfStrikeOut = style & fsStrikeOut ? TRUE : FALSE;
        state.fonts[style] = CreateFontIndirectW(&font);
    }
    return state.fonts[style];
}

// Null for the form itself and for a control outside any form; callers then leave the window's
// font alone.
HFONT FontOf(const TControl& control) {
    const TForm* form = control.Form();
    if (!form || form == &control)
        return nullptr;
    return FormFont(*form, const_cast<TControl&>(control).Font().Style());
}

void ApplyFont(const TControl& control) {
    const TNative& native = control.Native();
    const HFONT font = FontOf(control);
    if (!font || !native.hwnd)
        return;
    SendMessageW(native.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    for (HWND part : native.parts)
        SendMessageW(part, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

bool IsRadio(HWND hwnd) {
    // Button types are numbers in the masked bits, not separate flags, so they must be compared
    // whole.
    return NativeOf(hwnd) && HasClass(hwnd, WC_BUTTONW) &&
           (GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
}

// Leaves one tab stop among the parent's radio buttons: the checked one, or the first when none is
// checked. Without a stop on the first, Tab could not enter an unchecked group.
void UpdateRadioTabStops(HWND parent) {
    const std::vector<HWND> radios = RadiosOf(parent);
    const bool anyChecked = std::any_of(radios.begin(), radios.end(), [](HWND r) {
        return SendMessageW(r, BM_GETCHECK, 0, 0) == BST_CHECKED;
    });
    for (HWND radio : radios) {
        const bool stop = anyChecked ? SendMessageW(radio, BM_GETCHECK, 0, 0) == BST_CHECKED
                                     : radio == radios.front();
        const LONG style = GetWindowLongW(radio, GWL_STYLE);
        SetWindowLongW(radio, GWL_STYLE, stop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
}

bool RadioKeys(HWND radio, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (msg == WM_GETDLGCODE) { // the arrows are ours, not the dialog manager's
        result = ClassProc(radio, msg, wParam, lParam) | DLGC_WANTARROWS;
        return true;
    }
    if (msg != WM_KEYDOWN ||
        (wParam != VK_LEFT && wParam != VK_RIGHT && wParam != VK_UP && wParam != VK_DOWN))
        return false;
    std::vector<HWND> radios = RadiosOf(GetParent(radio));
    // Hidden and disabled buttons are passed over, but the current one stays in whatever its
    // state, since the step is counted from it.
    std::erase_if(radios, [radio](HWND r) {
        return r != radio && (!IsWindowVisible(r) || !IsWindowEnabled(r));
    });
    const auto at = std::find(radios.begin(), radios.end(), radio);
    if (at != radios.end() && radios.size() > 1) {
        const std::ptrdiff_t n = std::ssize(radios);
        // Stepping back adds n - 1 instead of subtracting 1, which keeps the remainder from going
        // negative. With three buttons, Up from the first gives (0 + 2) % 3 = 2, the last, and
        // Down from the last gives (2 + 1) % 3 = 0.
        const std::ptrdiff_t step = wParam == VK_LEFT || wParam == VK_UP ? n - 1 : 1;
        const HWND next = radios[static_cast<std::size_t>((at - radios.begin() + step) % n)];
        SetFocus(next);
        // A button already checked gets only the focus, so that no click is reported for an
        // unchanged choice.
        if (SendMessageW(next, BM_GETCHECK, 0, 0) != BST_CHECKED)
            SendMessageW(next, BM_CLICK, 0, 0); // checks it and tells the parent, as a click does
    }
    // The arrow is consumed even when there is no other button to move to.
    result = 0;
    return true;
}

// Until a screen reader asks, only the window is noted and the name given here is dropped, so the
// caller must also keep it in native.accessibleName.
void SetAccessibleName(HWND hwnd, std::u16string_view name) {
    if (screenReaderAsked)
        GiveName(hwnd, name);
    else if (std::find(unnamedWindows.begin(), unnamedWindows.end(), hwnd) == unnamedWindows.end())
        unnamedWindows.push_back(hwnd);
}

void GivePendingNames() {
    if (screenReaderAsked)
        return;
    // Set before the loop, so that a name set from now on goes straight to the window instead of
    // joining the list.
    screenReaderAsked = true;
    // The handle may belong to a destroyed window by now, so it counts only if it is still some
    // control's main window.
    for (HWND hwnd : std::exchange(unnamedWindows, {}))
        if (const TNative* native = NativeOf(hwnd); native && native->hwnd == hwnd)
            GiveName(hwnd, native->accessibleName);
}

TControl::TControl(TWinControl* parent, std::unique_ptr<TNative> native)
    : parent_(parent), native_(std::move(native)) {
    native_->control = this;
    if (parent_)
        parent_->children_.emplace_back(this);
}

// The native side is a member and goes after this body; its window is then destroyed with the
// control already unlinked, so neither OnMessage nor OnCommand runs.
TControl::~TControl() {
    native_->control = nullptr; // no event reaches a control that is going
}

void TControl::Place() {
    if (const HWND hwnd = native_->hwnd) {
        const RECT r = ScaledBounds(*this);
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Called with or without a window, so a derived class hears of every placement.
    Placed();
}

bool TControl::Enabled() const {
    return native_->hwnd ? IsWindowEnabled(native_->hwnd) : !(native_->style & WS_DISABLED);
}

void TControl::SetEnabled(bool enabled) {
    // Before creation the state lives in WS_DISABLED, which has the opposite sense, and Enabled
    // reads it back from there.
    if (!native_->hwnd) {
        SetStyleBit(*native_, WS_DISABLED, !enabled);
        return;
    }
    EnableWindow(native_->hwnd, enabled);
    // Disabling a window does not grey its child windows, so each part is told as well.
    for (HWND part : native_->parts)
        EnableWindow(part, enabled);
}

void TControl::SetName(std::u16string_view name) {
    if (!parent_) // a form's window has a menu where a child has its ID
        return;
    native_->id = ControlIdOfName(name);
    // A name given before creation needs no more than the stored ID, which the window is created
    // with.
    if (native_->hwnd)
        SetWindowLongPtrW(native_->hwnd, GWLP_ID, native_->id);
}

void TControl::FontChanged() {
    if (!native_->hwnd)
        return; // the window is made with it
    ApplyFont(*this);
    InvalidateRect(native_->hwnd, nullptr, TRUE); // the colour may be all that changed
    if (width_ > 0)
        Place(); // a label may need to widen for a bolder caption
}
