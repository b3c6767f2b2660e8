// The Qt widgets of the form library's controls (Peer.h).
#include "Native.h"
#include "RadioButton.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

void Deliver(TControl& control, TPeerEventKind kind) {
    DeliverEvent(control, {kind});
}

// The control's font: its form's (which the widget inherits), in its own style.
QFont FontOf(const QWidget* parent, const TControl& control) {
    QFont font = parent ? parent->font() : QFont();
    const TFontStyles style = control.Font().Style();
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
    return font;
}

void ApplyFont(QWidget* w, const TControl& control) {
    w->setFont(FontOf(w->parentWidget(), control));
    QPalette palette = w->palette();
    const TColor c = control.Font().Color();
    if (c == clWindowText)
        palette.setBrush(QPalette::WindowText, w->parentWidget()
                                                   ? w->parentWidget()->palette().windowText()
                                                   : QPalette().windowText());
    else
        palette.setColor(QPalette::WindowText, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    w->setPalette(palette);
}

void ApplyText(QWidget* w, const TControl& control) {
    const QString text = ToQt(TextOf(control));
    switch (KindOf(control)) {
    case TControlKind::Form:
        w->setWindowTitle(text);
        break;
    case TControlKind::Label:
        static_cast<QLabel*>(w)->setText(text);
        break;
    case TControlKind::Edit: // raises textChanged only for a new text
        static_cast<QLineEdit*>(w)->setText(text);
        break;
    case TControlKind::Memo:
        static_cast<QPlainTextEdit*>(w)->setPlainText(ToQt(WithLineBreaks(TextOf(control), u"\n")));
        break;
    case TControlKind::GroupBox:
    case TControlKind::RadioGroup:
        static_cast<QGroupBox*>(w)->setTitle(text);
        break;
    default: // the buttons
        static_cast<QAbstractButton*>(w)->setText(text);
    }
}

void ApplyChecked(QWidget* w, const TControl& control) {
    auto* button = static_cast<QAbstractButton*>(w);
    const bool checked = CheckedOf(control);
    if (KindOf(control) == TControlKind::RadioButton) // Qt keeps a checked radio button checked
        button->setAutoExclusive(checked);
    button->setChecked(checked);
    button->setAutoExclusive(KindOf(control) == TControlKind::RadioButton);
}

// The screen readers' name of a control (AccessibleNameOf). A label is its
// control's buddy, which AT-SPI reports as the control being labelled by it, except for a radio
// button: Orca takes a radio button's label for the caption of its group, and would say the
// caption twice.
void ApplyName(QWidget* w, const TControl& control) {
    if (KindOf(control) == TControlKind::Label) {
        const TWinControl* named = static_cast<const TLabel&>(control).FocusControl();
        const bool buddy = named && KindOf(*named) != TControlKind::RadioButton;
        static_cast<QLabel*>(w)->setBuddy(buddy ? Native(*named).widget.data() : nullptr);
    } else if (const std::u16string_view name = AccessibleNameOf(control); !name.empty()) {
        w->setAccessibleName(ToQt(name));
    }
}

int TextWidth(const TControl& control, std::u16string_view text) {
    const QWidget* parent = control.Parent() ? Native(*control.Parent()).widget.data() : nullptr;
    return QFontMetrics(FontOf(parent, control)).horizontalAdvance(ToQt(text));
}

void Apply(QWidget* w, const TControl& control, TProperty property) {
    const TControlKind kind = KindOf(control);
    switch (property) {
    case prBounds:
        if (kind == TControlKind::Form) {
            w->setFixedSize(ToQt(ScaledBounds(control)).size());
        } else {
            w->setGeometry(ToQt(ScaledBounds(control)));
            if (kind == TControlKind::RadioGroup)
                ArrangeItems(w, static_cast<const TRadioGroup&>(control));
        }
        break;
    case prText:
        ApplyText(w, control);
        break;
    case prMaxLength: {
        const int length = static_cast<const TLabeledEdit&>(control).MaxLength();
        static_cast<QLineEdit*>(w)->setMaxLength(length > 0 ? length : 32767);
        break;
    }
    case prReadOnly:
        w->setProperty("readOnly", ReadOnlyOf(control)); // QLineEdit's and QPlainTextEdit's
        break;
    case prNumeric:
        w->setInputMethodHints(w->inputMethodHints().setFlag(
            Qt::ImhPreferNumbers, static_cast<const TLabeledEdit&>(control).Numeric()));
        break;
    case prChecked:
        ApplyChecked(w, control);
        break;
    case prItems:
        ApplyItems(w, static_cast<const TRadioGroup&>(control));
        break;
    case prItemIndex:
        ApplyItemIndex(w, ItemIndexOf(static_cast<const TRadioGroup&>(control)));
        break;
    case prEnabled:
        w->setEnabled(control.Enabled());
        break;
    case prFont:
        if (kind == TControlKind::Form)
            ApplyFormFont(w, static_cast<const TForm&>(control));
        else
            ApplyFont(w, control);
        break;
    case prName:
        w->setObjectName(ToQt(control.Name()));
        break;
    case prFocusControl:
        ApplyName(w, control);
        break;
    case prBorderStyle:
    case prFormStyle:
        ApplyFrame(w, static_cast<const TForm&>(control));
        break;
    case prWordWrap:
        static_cast<QPlainTextEdit*>(w)->setLineWrapMode(
            static_cast<const TMemo&>(control).WordWrap() ? QPlainTextEdit::WidgetWidth
                                                          : QPlainTextEdit::NoWrap);
        break;
    case prLink: // a label that takes presses is no focus stop here: the window draws it as a link
        break;
    }
}

QWidget* NewWidget(TControl& control, QWidget* parent) {
    switch (KindOf(control)) {
    case TControlKind::Form:
        return NewWindow();
    case TControlKind::Label:
        return NewLabel(control, parent);
    case TControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        QObject::connect(edit, &QLineEdit::textChanged, edit,
                         [&control] { Deliver(control, TPeerEventKind::Edited); });
        return edit;
    }
    case TControlKind::Memo: {
        auto* memo = new QPlainTextEdit(parent);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setTabChangesFocus(true);
        return memo;
    }
    case TControlKind::Button: {
        auto* button = new QPushButton(parent);
        button->setAutoDefault(false); // Enter in the window does not press it
        QObject::connect(button, &QPushButton::clicked, button,
                         [&control] { Deliver(control, TPeerEventKind::Clicked); });
        return button;
    }
    // The check's change, however it came (a click, Space, an assistive technology's toggle(),
    // another radio button's check); a click alone misses an accessibility action.
    case TControlKind::CheckBox: {
        auto* box = new QCheckBox(parent);
        QObject::connect(box, &QCheckBox::toggled, box,
                         [&control] { Deliver(control, TPeerEventKind::Toggled); });
        return box;
    }
    case TControlKind::RadioButton: {
        auto* button = new RadioButton(QString(), parent, {&control});
        QObject::connect(button, &QRadioButton::toggled, button,
                         [&control] { Deliver(control, TPeerEventKind::Toggled); });
        return button;
    }
    case TControlKind::GroupBox:
        return new QGroupBox(parent);
    case TControlKind::RadioGroup:
        return NewRadioGroup(control, parent);
    }
    return nullptr;
}

} // namespace

TNative* PeerCreate(TControl& control) {
    InstallAccessibleInterfaces();
    QWidget* parent = control.Parent() ? Native(*control.Parent()).widget.data() : nullptr;
    QWidget* w = NewWidget(control, parent);
    for (TProperty property : PropertiesToMake(control))
        Apply(w, control, property);
    return new TNative(w);
}

void PeerDestroy(TNative* native) {
    delete native;
}

void PeerApply(const TControl& control, TProperty property) {
    Apply(Native(control).widget, control, property);
}

std::u16string PeerText(const TControl& control) {
    if (KindOf(control) == TControlKind::Memo)
        return FromQt(QtWidget<QPlainTextEdit>(control)->toPlainText());
    return FromQt(QtWidget<QLineEdit>(control)->text());
}

bool PeerChecked(const TControl& control) {
    return QtWidget<QAbstractButton>(control)->isChecked();
}

int PeerItemIndex(const TControl& control) {
    return CheckedItem(Native(control).widget);
}

// Qt draws every caption in the layout's font, or its metric twin; labels keep the width they
// are given, and links take no focus. A numeric edit prefers numbers, which an on-screen keyboard
// (an input method's) takes as the hint to offer its digits.
const TPeerAbilities& PeerAbilities() {
    static constexpr TPeerAbilities kQt{.textWidth = TextWidth, .numericEdits = true};
    return kQt;
}
