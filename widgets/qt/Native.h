#pragma once

// The Qt backend's side of a control: the widget that shows it. Tests of this backend include
// this header to reach the real widgets.

#include "Forms.h"

#include <QPointer>
#include <QString>
#include <QWidget>

struct TNative {
    explicit TNative(QWidget* w) : widget(w) {}
    ~TNative() { delete widget.data(); } // a widget already deleted by Qt is null here
    QPointer<QWidget> widget;
};

template <class W> W* QtWidget(const TControl& control) {
    return static_cast<W*>(control.Native().widget.data());
}

inline QString ToQt(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

inline std::u16string FromQt(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

// The widget a new child of `parent` is created in.
inline QWidget* ParentWidget(TWinControl* parent) {
    return parent ? parent->Native().widget.data() : nullptr;
}

inline void Notify(const TNotifyEvent& event, TObject* sender) {
    if (event)
        event(sender);
}
