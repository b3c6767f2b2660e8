#pragma once

#include "Peer.h"

#include <QRadioButton>

// A radio button of this backend. The radio buttons with the same parent are one stop of the
// window's Tab cycle, as on the desktops the window was drawn for: Tab and Shift+Tab enter them on
// the checked one (the first in tab order while none is), and the arrows walk them in tab order,
// round at either end, checking each as a click would (RadioOnArrow).
class RadioButton : public QRadioButton {
public:
    // `place`: the radio button it stands for, or the radio group and item.
    RadioButton(const QString& text, QWidget* parent, TRadioPlace place);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TRadioPlace place_;
};

// Leaves the Tab stop of the radio buttons in `parent` with the checked one; for after the
// window's tab order has changed, or buttons have been added.
void UpdateRadioTabStop(QWidget* parent);
