#pragma once

// The Qt backend's part of a control: the widget that shows it. Tests of this backend include
// this header to reach the real widgets.

#include "Peer.h"

#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

struct TNative {
    explicit TNative(QWidget* w) : widget(w) {}
    ~TNative() { delete widget.data(); } // a widget already deleted with its parent is null here
    QPointer<QWidget> widget;
};

template <class W> W* QtWidget(const TControl& control) {
    return static_cast<W*>(Native(control).widget.data());
}

inline QString ToQt(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

inline std::u16string FromQt(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

inline QRect ToQt(const TBounds& bounds) {
    const TPixelBounds px = PixelBounds(bounds);
    return {px.left, px.top, px.width, px.height};
}

// Where a window of `size` stands in the middle of `screen` (CentredOn).
inline QPoint CentredTopLeft(const QRect& screen, const QSize& size) {
    const TPixelBounds at = CentredOn({screen.x(), screen.y(), screen.width(), screen.height()},
                                      size.width(), size.height());
    return {at.left, at.top};
}

// Form.cpp: a new top-level window; the form's font; the window's frame from the form's styles.
QWidget* NewWindow();
void ApplyFormFont(QWidget* window, const TForm& form);
void ApplyFrame(QWidget* window, const TForm& form);
// Accessible.cpp: the accessible interfaces of our own, installed once, before the first widget.
void InstallAccessibleInterfaces();
// Label.cpp: a label's widget, which reports the mouse.
QWidget* NewLabel(TControl& label, QWidget* parent);
// RadioButton.cpp: a radio group's box and its items.
QWidget* NewRadioGroup(TControl& group, QWidget* parent);
void ApplyItems(QWidget* box, const TRadioGroup& group);
void ApplyItemIndex(QWidget* box, int index);
void ArrangeItems(QWidget* box, const TRadioGroup& group);
int CheckedItem(QWidget* box);
