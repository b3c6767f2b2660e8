// The form library's test forms (tests/cases/LibraryForms.h) on one form, as a page's program:
// built over the markup peer it writes the form as the page's build does (HTML CSS ASCENT
// DESCENT, as widgets/markup takes them), and over the web backend it makes the form at run time
// in the browser. tests/web/forms.test.mjs compares the two, element for element.
#include "LibraryForms.h"

#include <memory>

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
        set_ = std::make_unique<cases::RadioSet>(*Box(nullptr, 8, 8, 180, 150));
        set_->radios[2]->SetEnabled(false);
        clicks_ = std::make_unique<cases::ClickForm>(*Box(u"Clicks", 200, 8, 310, 115));
        pressed_ = std::make_unique<cases::PressedLabel>(*Box(nullptr, 8, 170, 150, 50));
        kinds_ = std::make_unique<cases::EveryKind>(*Box(u"Kinds", 170, 170, 340, 240));
    }

private:
    TGroupBox* Box(const char16_t* name, int left, int top, int width, int height) {
        auto* box = new TGroupBox(this);
        if (name)
            box->SetName(name);
        box->SetBounds(left, top, width, height);
        return box;
    }

    std::unique_ptr<cases::RadioSet> set_;
    std::unique_ptr<cases::ClickForm> clicks_;
    std::unique_ptr<cases::PressedLabel> pressed_;
    std::unique_ptr<cases::EveryKind> kinds_;
};

TLibraryPage* page;

} // namespace

int main(int argc, char** argv) {
    Application->Initialize(argc, argv);
    Application->CreateForm(page);
    return Application->Run();
}
