// The form's window in Qt: its frame, its font, its tab order, its place on the screen.
#include "Native.h"
#include "RadioButton.h"

#include <QAccessibleWidget>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRadioButton>
#include <QRawFont>
#include <QScreen>

#include <algorithm>

namespace {

constexpr Qt::WindowFlags kDialogFrame = Qt::Window | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                         Qt::MSWindowsFixedSizeDialogHint;

// The focusable widgets of `container` in tab order; a group contributes its own buttons in turn.
// The radio buttons without their group's Tab stop are in it too: their places order the group.
void CollectTabChain(const TWinControl& container, QList<QWidget*>& chain) {
    for (const TWinControl* stop : container.TabStops()) {
        QWidget* w = Native(*stop).widget;
        if (KindOf(*stop) == TControlKind::RadioGroup) {
            for (QRadioButton* button : w->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                chain.append(button);
        } else if (!stop->Controls().empty()) {
            CollectTabChain(*stop, chain);
        } else if (w->focusPolicy() != Qt::NoFocus) {
            chain.append(w);
        }
    }
}

// Debian's Wine ships free fonts metric-compatible with the Windows ones the window is drawn in
// (Tahoma among them) outside fontconfig's path; use them when the system has no such family.
void LoadMissingFamily(const QString& family) {
    if (QFontDatabase::hasFamily(family))
        return;
    const QString file =
        QStringLiteral(SIGNCALC_FONT_DIR "/") + family.toLower() + QStringLiteral(".ttf");
    if (QFile::exists(file))
        QFontDatabase::addApplicationFont(file);
}

// The height of a text line as Windows measures it (LineHeight, of the font's OS/2 "win" ascent
// and descent), which the layout's pixels were taken in. Qt may use the typographic metrics
// instead, which for Tahoma give 11 pixels where Windows gives 13.
int WindowsLineHeight(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    if (raw.isValid() && os2.size() >= 78 && raw.unitsPerEm() > 0) {
        auto word = [&os2](int at) { return (uchar(os2[at]) << 8) | uchar(os2[at + 1]); };
        const double size = raw.pixelSize() / raw.unitsPerEm();
        return LineHeight(word(74) * size, word(76) * size);
    }
    return QFontMetrics(font).height();
}

// Qt reports a plain top-level QWidget to screen readers as a filler, not as the window it is.
QAccessibleInterface* WindowAccessible(const QString& key, QObject* object) {
    if (key != QLatin1String("QWidget") || object->metaObject() != &QWidget::staticMetaObject)
        return nullptr;
    auto* w = static_cast<QWidget*>(object);
    if (w->isWindow())
        return new QAccessibleWidget(w, QAccessible::Window);
    return nullptr;
}

} // namespace

QWidget* NewWindow() {
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(WindowAccessible), true);
    return new QWidget(nullptr, Qt::Window);
}

void ApplyFormFont(QWidget* window, const TForm& form) {
    if (form.FontHeight() <= 0)
        return;
    LoadMissingFamily(ToQt(form.FontFamily()));
    QFont font(ToQt(form.FontFamily()));
    font.setPixelSize(form.FontHeight());
    window->setFont(font);
}

void ApplyFrame(QWidget* window, const TForm& form) {
    Qt::WindowFlags flags =
        form.BorderStyle() == TBorderStyle::bsDialog ? kDialogFrame : Qt::WindowFlags(Qt::Window);
    if (form.FormStyle() == TFormStyle::fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    if (window->windowFlags() != flags)
        window->setWindowFlags(flags);
}

int PeerLineHeight(const TForm& form) {
    return WindowsLineHeight(Native(form).widget->font());
}

void PeerShow(TForm& form) {
    QList<QWidget*> chain;
    CollectTabChain(form, chain);
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    for (QWidget* w : chain)
        if (qobject_cast<QRadioButton*>(w))
            UpdateRadioTabStop(w->parentWidget());
    QWidget* w = Native(form).widget;
    // The form starts on the first stop of its cycle: Qt keeps the cycle as chained but starts it
    // at the widget created first.
    if (!w->focusWidget()) {
        const auto stop = std::find_if(chain.begin(), chain.end(), [](QWidget* c) {
            return (c->focusPolicy() & Qt::TabFocus) && c->isEnabled();
        });
        if (stop != chain.end())
            (*stop)->setFocus(Qt::TabFocusReason);
    }

    if (CentredNow(form)) {
        const QRect desktop = QGuiApplication::primaryScreen()->geometry();
        w->move(CentredTopLeft(desktop, w->size()));
    }
    w->show();
}

void PeerClose(const TForm& form) {
    Native(form).widget->close();
}
