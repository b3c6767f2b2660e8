#pragma once

// The Win32 backend's side of a control: its window, and what the widget's own file makes of the
// messages about it. Every control's window is subclassed with one procedure (Control.cpp), which
// hands the control's own messages to OnMessage; a container (the form, a group box) hands the
// notifications of its children to the child's OnCommand.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include "Forms.h"

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What a form keeps beside its window: its font in each style, the layout's inputs.
struct TFormState {
    ~TFormState();
    std::u16string family; // empty until SetFont: the system's message font
    int pixelHeight = 0;   // at 96 dpi
    UINT dpi = 96;
    std::array<HFONT, 16> fonts{};         // by TFontStyles, made when first asked for
    int clientWidth = 0, clientHeight = 0; // in layout pixels
    bool centred = false;
    bool shown = false;   // centred and given its tab order once
    HWND focus = nullptr; // the focused control while the form is not active
};

// A control's window is made once, when its form is shown or when something needs it earlier,
// with everything set on the control until then (its class, styles, text, bounds, ID, font and
// check): until it exists, that state lives here; afterwards the window holds it, and a change is
// made on the window.
struct TNative {
    TNative() = default;
    TNative(const TNative&) = delete;
    TNative& operator=(const TNative&) = delete;
    ~TNative(); // destroys the window (and with it its children's)

    HWND hwnd = nullptr;         // null until made
    TControl* control = nullptr; // set when the control is constructed; null once it is going

    const wchar_t* windowClass = nullptr;
    DWORD style = 0, exStyle = 0;
    std::wstring text;
    int id = 0;                      // GWLP_ID of a child
    bool checked = false;            // a check box's or radio button's check
    int limit = 0;                   // an edit's length limit; 0: none
    std::u16string accessibleName;   // the caption of the label naming it
    std::vector<std::wstring> items; // a radio group's buttons' captions
    // Once the window is made and bound: what the widget adds to it.
    std::function<void(TNative&)> OnCreated;

    // A notification (EN_CHANGE, BN_CLICKED, …) that the window, or one of `parts`, sent its
    // parent.
    std::function<void(HWND from, WORD code)> OnCommand;
    // A message to the window, or to one of `parts`, before its class sees it; true when
    // handled, with the result. ClassProc runs the class's handling.
    std::function<bool(HWND to, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)> OnMessage;

    std::vector<HWND> parts;          // a radio group's buttons, in order
    int chosen = -1;                  // the radio group's choice (its last OnClick reported)
    TWinControl* named = nullptr;     // a label: the control whose name it gives
    std::unique_ptr<TFormState> form; // a form's own state
};

// The native side of a child control of `windowClass`, its window not made yet.
std::unique_ptr<TNative> NewNative(const wchar_t* windowClass, DWORD style, DWORD exStyle = 0);
// The control's window, made now (its parents' first) if it does not exist yet.
HWND Handle(const TControl& control);
// Makes the windows of a container's controls that do not exist yet, in the tab order, and puts
// those that do in it.
void CreateChildren(const TWinControl& container);
// Makes a form's window (Form.cpp).
void CreateFormWindow(TForm& form);
// The native side of one of our windows (a control or a radio group's button), or null.
TNative* NativeOf(HWND hwnd);
// Subclasses a window of a control (its own, a radio group's button) and binds it to `native`.
void AdoptPart(TNative& native, HWND part);
// The handling of the window's class, for a message that OnMessage passes on or adds to.
LRESULT ClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A child window of `parent`, not yet subclassed.
HWND NewChildWindow(HWND parent, const wchar_t* windowClass, const std::wstring& text, DWORD style,
                    DWORD exStyle, RECT bounds, int id);
// The bounds of `control`'s window in its parent, in screen pixels: its layout bounds scaled, a
// label widened to its caption in its font.
RECT ScaledBounds(const TControl& control);
// Sets a style bit of the control: on its window if it exists.
void SetStyleBit(TNative& native, DWORD bit, bool on);

// The control's text, check and read-only state: its window's once it exists.
std::u16string TextOf(const TNative& native);
void SetTextOf(TNative& native, std::u16string_view text);
bool CheckedOf(const TNative& native);
void SetCheckOf(TNative& native, bool checked);
void SetReadOnlyOf(TNative& native, bool readOnly);

// A memory DC of the screen's kind, for measuring texts before any window exists.
HDC MeasuringDC();
SIZE TextExtent(HFONT font, std::wstring_view text);

// Notifications and colours of the children of a container; true when handled.
bool RouteChildMessage(HWND container, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
// A group box's background in the button face: its class leaves that to the form beneath, which
// clips its children.
bool EraseGroupBox(HWND box, UINT msg, WPARAM wParam, LRESULT& result);

// The font of `control`'s form in `style`.
HFONT FormFont(const TForm& form, TFontStyles style);
// The font of `control`, its form's in its style; null when it is on no form.
HFONT FontOf(const TControl& control);
// Gives `control`'s window, if it exists, the font of its form in its style.
void ApplyFont(const TControl& control);
COLORREF ToColorRef(TColor color);

// Radio buttons with the same parent: the choice moves among them with the arrow keys, in their
// tab order, round and round; the one checked is the one Tab stops at.
bool IsRadio(HWND hwnd);
void UpdateRadioTabStops(HWND parent);
// The keys of one of these radio buttons: true when handled, with the result.
bool RadioKeys(HWND radio, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The screen readers' name of a window (Windows' dynamic annotation), as a label gives it. The
// names wait until a screen reader first asks one of our windows for its accessible object
// (WM_GETOBJECT, which every window procedure of ours hands to GivePendingNames): the library that
// keeps them, and COM beneath it, are not loaded at start-up when no screen reader runs.
void SetAccessibleName(HWND hwnd, std::u16string_view name);
void GivePendingNames();

// A function of ole32.dll, with COM started on this thread: ole32 is loaded on first use (the
// shell, the screen readers' names), not with the program. Null where it cannot be had.
FARPROC ComFunction(const char* name);

// The window's class name of our forms, which the message loop hands to IsDialogMessageW.
constexpr wchar_t kFormClass[] = L"TSignCalcForm";
// The application's window: hidden, titled with the application's title, owner of every form.
HWND ApplicationWindow();
bool IsMainForm(const TForm& form);
HWND MainFormWindow(); // null before the main form exists

inline std::wstring ToWide(std::u16string_view text) {
    return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

inline std::u16string FromWide(std::wstring_view text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

std::u16string WindowText(HWND hwnd);

template <class T> T* Owner(const TNative& native) {
    return static_cast<T*>(native.control);
}

inline void Notify(const TNotifyEvent& event, TObject* sender) {
    if (event)
        event(sender);
}
