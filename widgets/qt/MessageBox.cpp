#include "Native.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

void PeerMessageBox(std::u16string_view title, std::u16string_view text) {
    QWidget* owner = QApplication::activeWindow();
    QDialog box(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(ToQt(title));
    box.setWindowModality(Qt::ApplicationModal);

    // Shown as given, never as rich text.
    const QString lines = ToQt(text);
    auto* label = new QLabel(lines, &box);
    label->setObjectName(QStringLiteral("MessageText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect desktop = screen->geometry();
    // Set at half the screen's width: a wrapped label of Qt's own sizing would break a text of a
    // line or two at a quarter or half of that.
    label->setFixedSize(label->fontMetrics()
                            .boundingRect(QRect(0, 0, MessageTextWidth(desktop.width()), 1 << 20),
                                          Qt::AlignLeft | Qt::TextWordWrap, lines)
                            .size());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(QStringLiteral("OK"));
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    buttons->setCenterButtons(true);

    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(label);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    box.adjustSize();
    box.move(CentredTopLeft(desktop, box.size()));
    box.exec(); // Esc rejects, which closes the box just as OK does
}
