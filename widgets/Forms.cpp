// The backend-independent half of the form library: what every backend shares.
#include "Forms.h"

#include <algorithm>

TWinControl::~TWinControl() = default;

std::vector<const TWinControl*> TWinControl::TabStops() const {
    std::vector<const TWinControl*> stops;
    for (const auto& child : children_)
        if (const auto* win = dynamic_cast<const TWinControl*>(child.get()))
            stops.push_back(win);
    std::stable_sort(stops.begin(), stops.end(), [](const TWinControl* a, const TWinControl* b) {
        // As unsigned, the unordered ones (-1) go last.
        return static_cast<unsigned>(a->TabOrder()) < static_cast<unsigned>(b->TabOrder());
    });
    return stops;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Place();
}

TForm* TControl::Form() const {
    const TControl* c = this;
    while (c->parent_)
        c = c->parent_;
    return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

void TFont::SetColor(TColor color) {
    color_ = color;
    control_.FontChanged();
}

void TFont::SetStyle(TFontStyles style) {
    style_ = style;
    control_.FontChanged();
}

std::u16string TitleFromProgramPath(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"/\\");
    std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find(u'.'));
    std::u16string title(name);
    // Latin and Cyrillic capitals: the letters a program file of ours can be named with.
    for (std::size_t i = 1; i < title.size(); ++i) {
        char16_t& c = title[i];
        if ((c >= u'A' && c <= u'Z') || (c >= u'А' && c <= u'Я'))
            c = static_cast<char16_t>(c + 0x20);
        else if (c >= u'Ѐ' && c <= u'Џ')
            c = static_cast<char16_t>(c + 0x50);
    }
    return title;
}
