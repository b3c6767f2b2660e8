/*
 * Joins a control to its parent and its Qt widget, and carries bounds, enabled state, name and
 * font over to that widget. Bounds stay in layout units until Place scales them by the form's
 * factor.
 */
#include "Native.h"

#include <QPalette>

#include <cmath>

TControl::TControl(TWinControl* parent, std::unique_ptr<TNative> native)
    : parent_(parent), native_(std::move(native)) {
    if (parent_)
        parent_->children_.emplace_back(this);
}

TControl::~TControl() = default;

void TControl::Place() {
    const TForm* form = Form();
    const double scale = form ? form->LayoutScale() : 1.0;
    // Each value is rounded on its own, halves away from zero: at scale 1.25 a left of 10 gives
    // 12.5 and so 13.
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

void TControl::FontChanged() {
    QWidget* w = native_->widget;
    // Starts from the widget's present font, so its family and size survive and just these four
    // styles change.
    QFont font = w->font();
    font.setBold(font_.Style() & fsBold);
    font.setItalic(font_.Style() & fsItalic);
    font.setUnderline(font_.Style() & fsUnderline);
    font.setStrikeOut(font_.Style() & fsStrikeOut);
    w->setFont(font);

    QPalette palette = w->palette();
    // clWindowText takes the parent widget's text brush; another colour has red in its low byte,
    // so 0x0000FF gives QColor(255, 0, 0).
    const TColor c = font_.Color();
    if (c == clWindowText)
        palette.setBrush(QPalette::WindowText, w->parentWidget()
                                                   ? w->parentWidget()->palette().windowText()
                                                   : QPalette().windowText());
    else
        palette.setColor(QPalette::WindowText, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    w->setPalette(palette);
}
