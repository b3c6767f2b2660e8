/*
 * A multi-line text field shown by a QPlainTextEdit without scroll bars. Its callers read CR LF
 * line ends while the widget works with bare LF, so Text and SetText convert between them.
 */
#include "Native.h"

#include <QPlainTextEdit>

TMemo::TMemo(TWinControl* parent)
    : TWinControl(parent, std::make_unique<TNative>(new QPlainTextEdit(ParentWidget(parent)))) {
    auto* memo = QtWidget<QPlainTextEdit>(*this);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

std::u16string TMemo::Text() const {
    QString text = QtWidget<QPlainTextEdit>(*this)->toPlainText();
    return FromQt(text.replace(u'\n', QStringLiteral("\r\n")));
}

void TMemo::SetText(std::u16string_view text) {
    QString lines = ToQt(text);
    // Pairs go first: replacing lone CRs before them would turn one CR LF into two line breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QtWidget<QPlainTextEdit>(*this)->setPlainText(lines);
}

void TMemo::SetReadOnly(bool readOnly) {
    QtWidget<QPlainTextEdit>(*this)->setReadOnly(readOnly);
}

void TMemo::SetWordWrap(bool wrap) {
    QtWidget<QPlainTextEdit>(*this)->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth
                                                          : QPlainTextEdit::NoWrap);
}
