// The yardstick for what the form library itself costs at start-up: the calculator's window written
// straight against Qt. The same widgets in the same order, with the same texts, font, positions,
// sizes, flags, Tab stops and accessible names, each created with its final properties. It draws
// the same window as the calculator (a window test compares the two pixel for pixel); it only has
// no handlers.
//
// The positions are the layout's own: at 96 dpi the window's font draws a 13-pixel line, so the
// calculator's layout scale is 1 there, as on the benchmark's Xvfb.

#include "PlainWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

QLabel* Label(QWidget* parent, const QString& text, QRect bounds) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    // Wide enough for its text in this font: the calculator's labels grow the same way.
    bounds.setWidth(std::max(bounds.width(), label->fontMetrics().horizontalAdvance(text) + 1));
    label->setGeometry(bounds);
    return label;
}

// The label names the control for screen readers.
void Name(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    control->setAccessibleName(label->text());
}

// A line edit with its caption label 3 pixels above it.
QLineEdit* LabeledEdit(QWidget* parent, const QString& caption, int captionWidth, QRect bounds,
                       int maxLength, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setGeometry(bounds);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    Name(Label(parent, caption, {bounds.x(), bounds.y() - 3 - 13, captionWidth, 13}), edit);
    return edit;
}

QRadioButton* KindButton(QGroupBox* parent, int top) {
    auto* button = new QRadioButton(parent);
    button->setGeometry(5, top, 17, 17);
    return button;
}

} // namespace

std::unique_ptr<QWidget> MakePlainWindow() {
    // The calculator takes the Tahoma Debian's Wine ships when fontconfig knows none.
    const QString family = QStringLiteral("Tahoma");
    if (!QFontDatabase::hasFamily(family)) {
        const QString file = QStringLiteral(SIGNCALC_FONT_DIR "/tahoma.ttf");
        if (QFile::exists(file))
            QFontDatabase::addApplicationFont(file);
    }

    auto window = std::make_unique<QWidget>(
        nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint |
                     Qt::WindowStaysOnTopHint);
    window->setWindowTitle(QStringLiteral("Калькулятор щитов"));
    QFont font(family);
    font.setPixelSize(11);
    window->setFont(font);
    window->setFixedSize(318, 311);

    QLineEdit* width =
        LabeledEdit(window.get(), QStringLiteral("Ширина (см)"), 62, {8, 100, 67, 21}, 4, "300");
    QLineEdit* height =
        LabeledEdit(window.get(), QStringLiteral("Высота (см)"), 59, {93, 100, 65, 21}, 4, "200");

    auto* material = new QGroupBox(window.get());
    material->setGeometry(164, 8, 149, 113);
    auto* materials = new QButtonGroup(material);
    // One column 8 pixels from the box's left and top, 2 from its right and 4 from its bottom, the
    // items sharing its height evenly in whole pixels, what is left over split above and below.
    const int free = material->height() - 12;
    const int rowHeight = free / 5;
    const int top = int(std::lround(8 + (free % 5) / 2.0));
    int id = 0;
    for (const QString& item :
         {QStringLiteral("Пленка (с ламинацией)"), QStringLiteral("Банер (с люверсами)"),
          QStringLiteral("Пластик 2мм"), QStringLiteral("Пластик 4мм"),
          QStringLiteral("Металл 0,8 мм")}) {
        auto* button = new QRadioButton(item, material);
        button->setGeometry(8, top + id * rowHeight, material->width() - 10, rowHeight);
        button->setChecked(id == 0);
        materials->addButton(button, id++);
    }

    auto* reflective = new QCheckBox(QStringLiteral("Светоотражающий"), window.get());
    reflective->setGeometry(164, 131, 129, 17);

    QLineEdit* price =
        LabeledEdit(window.get(), QStringLiteral("Цена"), 26, {8, 175, 67, 21}, 0, {});
    price->setReadOnly(true);

    auto* calculate = new QPushButton(QStringLiteral("Рассчитать"), window.get());
    calculate->setGeometry(8, 127, 150, 25);
    calculate->setAutoDefault(false);

    auto* memo = new QPlainTextEdit(window.get());
    memo->setGeometry(8, 202, 305, 87);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setReadOnly(true);
    memo->setTabChangesFocus(true);

    Label(window.get(), QStringLiteral("Металлические каркасы"), {8, 295, 125, 13});

    auto* kind = new QGroupBox(window.get());
    kind->setGeometry(8, 8, 150, 65);
    // In the calculator's order of creation, which is also their stacking order.
    QLabel* label3 = Label(kind, QStringLiteral("Информационный щит"), {26, 44, 113, 13});
    QRadioButton* infoBoard = KindButton(kind, 44);
    QRadioButton* sitePassport = KindButton(kind, 25);
    QLabel* label2 = Label(kind, QStringLiteral("Паспорт стройки"), {26, 25, 86, 13});
    QLabel* label1 = Label(kind, QStringLiteral("Схема движения"), {26, 8, 85, 13});
    QRadioButton* trafficScheme = KindButton(kind, 8);
    trafficScheme->setChecked(true);
    Name(label1, trafficScheme);
    Name(label2, sitePassport);
    Name(label3, infoBoard);

    QList<QWidget*> chain = {width, height};
    for (QAbstractButton* button : materials->buttons())
        chain.append(button);
    chain << reflective << price << calculate << memo << infoBoard << sitePassport << trafficScheme;
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    // Each set of radio buttons is one Tab stop, on its checked button.
    for (QWidget* w : chain)
        if (auto* radio = qobject_cast<QRadioButton*>(w); radio && !radio->isChecked())
            radio->setFocusPolicy(Qt::ClickFocus);

    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    window->move(desktop.x() + (desktop.width() - window->width()) / 2,
                 desktop.y() + (desktop.height() - window->height()) / 2);
    return window;
}
