#include "Native.h"

#include <QPalette>

#include <cmath>

TControl::TControl(TWinControl* parent, std::unique_ptr<TNative> native)
    : parent_(parent), native_(std::move(native)) {
    if (parent_)
        parent_->children_.emplace_back(this);
}

TControl::~TControl() = default;
TWinControl::~TWinControl() = default;

void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Place();
}

void TControl::Place() {
    double scale = 1.0;
    for (const TControl* c = this; c; c = c->parent_)
        if (const auto* form = dynamic_cast<const TForm*>(c))
            scale = form->scale_;
    auto px = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    native_->widget->setGeometry(px(left_), px(top_), px(width_), px(height_));
    Placed();
}

bool TControl::Enabled() const {
    return native_->widget->isEnabled();
}
void TControl::SetEnabled(bool enabled) {
    native_->widget->setEnabled(enabled);
}
void TControl::SetName(std::u16string_view name) {
    native_->widget->setObjectName(ToQt(name));
}

void TFont::SetColor(TColor color) {
    color_ = color;
    control_.FontChanged();
}

void TFont::SetStyle(TFontStyles style) {
    style_ = style;
    control_.FontChanged();
}

void TControl::FontChanged() {
    QWidget* w = native_->widget;
    QFont font = w->font();
    font.setBold(font_.Style() & fsBold);
    font.setItalic(font_.Style() & fsItalic);
    font.setUnderline(font_.Style() & fsUnderline);
    font.setStrikeOut(font_.Style() & fsStrikeOut);
    w->setFont(font);

    QPalette palette = w->palette();
    const TColor c = font_.Color();
    if (c == clWindowText)
        palette.setBrush(QPalette::WindowText, w->parentWidget()
                                                   ? w->parentWidget()->palette().windowText()
                                                   : QPalette().windowText());
    else
        palette.setColor(QPalette::WindowText, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    w->setPalette(palette);
}
