// The form library's test forms (tests/cases/LibraryForms.h) on one form, as a page's program:
// built over the markup peer it writes the form as the page's build does (HTML CSS ASCENT
// DESCENT, as widgets/markup takes them), and over the web backend it makes the form at run time
// in the browser. tests/web/forms.test.mjs compares the two, element for element. Asked for the
// changed form (a last argument "changed", or the page's address ending in "?changed"), the
// markup writes the form with every change of TLibraryPage::Change made before it is shown, and
// the page makes it first and changes it once shown.
#include "LibraryForms.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

EM_JS(int, sc_page_changed, (), { return location.search == "?changed" ? 1 : 0; });
#endif

namespace {

class TLibraryPage : public TForm {
public:
    TLibraryPage() {
        SetName(u"Library");
        SetCaption(u"Формы библиотеки");
        SetBorderStyle(TBorderStyle::bsDialog);
        SetPosition(TPosition::poDesktopCenter);
        SetFont(u"Tahoma", 11);
        SetClientSize(530, 420);
        // Each in a box of its own, named or not, so that nameless containers nest.
        setBox_ = Box(nullptr, 8, 8, 180, 150);
        set_ = std::make_unique<cases::RadioSet>(*setBox_);
        set_->radios[2]->SetEnabled(false);
        clicks_ = std::make_unique<cases::ClickForm>(*Box(u"Clicks", 200, 8, 310, 115));
        pressed_ = std::make_unique<cases::PressedLabel>(*Box(nullptr, 8, 170, 150, 50));
        ShowPresses();
        kinds_ = std::make_unique<cases::EveryKind>(*Box(u"Kinds", 170, 170, 340, 240));
    }

    // What code can change on the forms: besides each kind's, checks and choices of the library's
    // forms, a caption, and a name given to a container whose radio buttons are named after it.
    void Change() {
        kinds_->Change();
        set_->radios[1]->SetChecked(true);
        set_->radios[2]->SetEnabled(true);
        setBox_->SetName(u"Set");
        clicks_->radio->SetChecked(true);
        clicks_->group->SetItemIndex(0);
        pressed_->label->SetCaption(u"Нажато");
        SetCaption(u"Формы изменены");
    }

private:
    // Each press the label reports, as its caption, for the browser tests to read: the button,
    // the keys held (Shift, Ctrl, Alt joined by +) and where, in layout pixels.
    void ShowPresses() {
        const TMouseEvent record = pressed_->label->OnMouseDown;
        pressed_->label->OnMouseDown = [this, record](TObject* sender, TMouseButton button,
                                                      TShiftState shift, int x, int y) {
            record(sender, button, shift, x, y);
            std::u16string keys;
            for (const auto& [flag, name] : {std::pair{ssShift, u"Shift"},
                                             std::pair{ssCtrl, u"Ctrl"}, std::pair{ssAlt, u"Alt"}})
                if (shift & flag) {
                    if (!keys.empty())
                        keys += u'+';
                    keys += name;
                }
            const char16_t* const buttons[] = {u"mbLeft", u"mbRight", u"mbMiddle"};
            pressed_->label->SetCaption(std::u16string(buttons[int(button)]) + u" " + keys + u" " +
                                        Number(x) + u" " + Number(y));
        };
    }
    static std::u16string Number(int n) {
        const std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end());
    }

    TGroupBox* Box(const char16_t* name, int left, int top, int width, int height) {
        auto* box = new TGroupBox(this);
        if (name)
            box->SetName(name);
        box->SetBounds(left, top, width, height);
        return box;
    }

    TGroupBox* setBox_;
    std::unique_ptr<cases::RadioSet> set_;
    std::unique_ptr<cases::ClickForm> clicks_;
    std::unique_ptr<cases::PressedLabel> pressed_;
    std::unique_ptr<cases::EveryKind> kinds_;
};

TLibraryPage* page;

} // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    const bool changed = sc_page_changed();
#else
    const bool changed = argc > 1 && std::strcmp(argv[argc - 1], "changed") == 0;
    if (changed)
        --argc;
#endif
    Application->Initialize(argc, argv);
    Application->CreateForm(page);
#ifdef __EMSCRIPTEN__
    const int code = Application->Run(); // shows the form, and returns to the browser
    if (changed)
        page->Change();
    return code;
#else
    if (changed)
        page->Change();
    return Application->Run();
#endif
}
