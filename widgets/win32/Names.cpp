// The screen readers' names of our windows in Win32: the name a label gives its control, or the
// control's own accessible name, as Windows' dynamic annotation.
#include "Names.h"

#include "Application.h"

#include <initguid.h>
#include <oleacc.h>

#include <algorithm>
#include <utility>

namespace {

IAccPropServices* AccessibilityServices() {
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

// The names wait until a screen reader first asks (Names.h). Each name is read from the control
// when given, so that the last one set is given.
bool screenReaderAsked = false;
std::vector<const TNative*> unnamed;

void Annotate(const TNative& native) {
    if (!native.hwnd || !native.control)
        return;
    const std::u16string_view name = AccessibleNameOf(*native.control);
    IAccPropServices* services = name.empty() ? nullptr : AccessibilityServices();
    if (!services)
        return;
    std::wstring text = ToWide(name);
    services->SetHwndPropStr(native.hwnd, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME,
                             text.data());
}

} // namespace

void NameWindow(const TNative& native) {
    if (screenReaderAsked)
        Annotate(native);
    else if (std::find(unnamed.begin(), unnamed.end(), &native) == unnamed.end())
        unnamed.push_back(&native);
}

void GivePendingNames() {
    if (screenReaderAsked)
        return;
    screenReaderAsked = true;
    for (const TNative* native : std::exchange(unnamed, {}))
        Annotate(*native);
}

void ForgetNames(const TNative& native) {
    std::erase(unnamed, &native);
}
