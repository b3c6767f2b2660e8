#include "Native.h"

// The system's message box, modal to the active window (or the main form): its text as given
// (it starts a new line at each CR), no icon, one OK button that Enter and Esc press too.
void ShowMessage(std::u16string_view text) {
    const std::wstring message = ToWide(text);
    const std::wstring title = ToWide(Application->Title());
    HWND owner = GetActiveWindow();
    if (!owner || owner == ApplicationWindow())
        owner = MainFormWindow();
    MessageBoxW(owner, message.c_str(), title.c_str(), MB_OK);
}
