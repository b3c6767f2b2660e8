#include "Native.h"
#include "RadioButton.h"

#include <QAccessibleWidget>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRawFont>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

constexpr Qt::WindowFlags kDialogFrame = Qt::Window | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                         Qt::MSWindowsFixedSizeDialogHint;

// The focusable widgets of `container` in tab order; a group contributes its own buttons in turn.
// The radio buttons without their group's Tab stop are in it too: their places order the group.
void CollectTabChain(const TWinControl& container, QList<QWidget*>& chain) {
    const std::vector<const TWinControl*> stops = container.TabStops();
    for (const TWinControl* stop : stops) {
        QWidget* w = stop->Native().widget;
        if (dynamic_cast<const TRadioGroup*>(stop)) {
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

// The height of a text line as Windows measures it (ascent plus descent from the font's OS/2
// "win" metrics, each rounded), which the layout's pixels were taken in. Qt may use the typographic
// metrics instead, which for Tahoma give 11 pixels where Windows gives 13.
int CellHeight(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    if (raw.isValid() && os2.size() >= 78 && raw.unitsPerEm() > 0) {
        auto word = [&os2](int at) { return (uchar(os2[at]) << 8) | uchar(os2[at + 1]); };
        const double size = raw.pixelSize() / raw.unitsPerEm();
        return static_cast<int>(std::lround(word(74) * size) + std::lround(word(76) * size));
    }
    return QFontMetrics(font).height();
}

void PlaceAll(TWinControl& container) {
    for (const auto& child : container.Controls()) {
        child->SetBounds(child->Left(), child->Top(), child->Width(), child->Height());
        if (auto* win = dynamic_cast<TWinControl*>(child.get()))
            PlaceAll(*win);
    }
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

QWidget* NewWindow() {
    [[maybe_unused]] static const bool installed =
        (QAccessible::installFactory(WindowAccessible), true);
    return new QWidget(nullptr, Qt::Window);
}

} // namespace

TForm::TForm() : TWinControl(nullptr, std::make_unique<TNative>(NewWindow())) {}

TForm::~TForm() = default;

void TForm::SetCaption(std::u16string_view caption) {
    Native().widget->setWindowTitle(ToQt(caption));
}

void TForm::SetBorderStyle(TBorderStyle style) {
    QWidget* w = Native().widget;
    const bool onTop = w->windowFlags() & Qt::WindowStaysOnTopHint;
    Qt::WindowFlags flags =
        style == TBorderStyle::bsDialog ? kDialogFrame : Qt::WindowFlags(Qt::Window);
    w->setWindowFlags(onTop ? flags | Qt::WindowStaysOnTopHint : flags);
}

void TForm::SetFormStyle(TFormStyle style) {
    QWidget* w = Native().widget;
    w->setWindowFlag(Qt::WindowStaysOnTopHint, style == TFormStyle::fsStayOnTop);
}

void TForm::SetPosition(TPosition position) {
    centred_ = position == TPosition::poDesktopCenter;
}

void TForm::SetFont(std::u16string_view family, int pixelHeight) {
    LoadMissingFamily(ToQt(family));
    QFont font(ToQt(family));
    font.setPixelSize(pixelHeight);
    Native().widget->setFont(font);
    const int zeroHeight = CellHeight(Native().widget->font());
    scale_ = zeroHeight == 13 ? 1.0 : zeroHeight / 13.0;
    PlaceAll(*this);
    SetClientSize(clientWidth_, clientHeight_);
}

void TForm::SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    Native().widget->setFixedSize(static_cast<int>(std::lround(width * scale_)),
                                  static_cast<int>(std::lround(height * scale_)));
}

void TForm::Show() {
    QList<QWidget*> chain;
    CollectTabChain(*this, chain);
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    for (QWidget* w : chain)
        if (qobject_cast<QRadioButton*>(w))
            UpdateRadioTabStop(w->parentWidget());
    for (QPlainTextEdit* memo : Native().widget->findChildren<QPlainTextEdit*>())
        memo->setTabChangesFocus(true);
    // The form starts on the first stop of its cycle: Qt keeps the cycle as chained but starts it
    // at the widget created first.
    if (!Native().widget->focusWidget()) {
        const auto stop = std::find_if(chain.begin(), chain.end(), [](QWidget* w) {
            return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled();
        });
        if (stop != chain.end())
            (*stop)->setFocus(Qt::TabFocusReason);
    }

    QWidget* w = Native().widget;
    if (centred_) {
        const QRect desktop = QGuiApplication::primaryScreen()->geometry();
        w->move(desktop.x() + (desktop.width() - w->width()) / 2,
                desktop.y() + (desktop.height() - w->height()) / 2);
    }
    w->show();
}

void TForm::Close() {
    Native().widget->close();
}
