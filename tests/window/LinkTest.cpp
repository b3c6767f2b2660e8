/*
 * Checks the window's link labels: what a press opens and how they look under the mouse. Links()
 * turns the shared link cases into label names and paths, which the press test and the hover test
 * both walk. The press test keeps a UrlCatcher alive throughout, so the addresses the window opens
 * land in its list; the failing-open test makes none, so its click meets no handler.
 */
#include "WindowFixture.h"

#include "Cases.h"
#include "ShopAddress.h"

#include <QDesktopServices>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

namespace {

// Catches what the window hands to the shell instead of starting a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // The handler is registered for the whole process and found by the slot's name, so open must
    // stay a slot of a Q_OBJECT class.
    UrlCatcher() {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Without this, the registration would outlast the catcher and affect later tests.
    ~UrlCatcher() override {
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QStringList opened;

public slots:
    void open(const QUrl& url) { opened << url.toString(); }
};

// The link labels by name, each with the path its press opens after the shop's address.
std::vector<std::pair<const char*, QString>> Links() {
    // The returned names point into the text of these rows, so the rows are static to outlive the
    // call.
    static const std::vector<cases::Row> rows = cases::For("link", "qt");
    std::vector<std::pair<const char*, QString>> links;
    for (const cases::Row& row : rows)
        links.emplace_back(row[0].c_str(), Qt16(row.Text(1)));
    return links;
}

TEST_F(WindowTest, EveryButtonOnALinkOpensExactlyItsAddress) {
    UrlCatcher catcher;
    for (const auto& [name, path] : Links())
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            catcher.opened.clear();
            QTest::mousePress(Find<QLabel>(name), button, Qt::ShiftModifier, QPoint(3, 3));
            QTest::mouseRelease(Find<QLabel>(name), button, Qt::ShiftModifier, QPoint(3, 3));
            // Comparing the whole list also fails when one gesture opens its address twice, on the
            // press and again on the release.
            EXPECT_EQ(catcher.opened, QStringList{Qt16(kShopAddress) + path})
                << name << " button " << button;
        }
    EXPECT_TRUE(Find<QRadioButton>("RadioButton1")->isChecked()) << "a link press changed the kind";
    EXPECT_TRUE(Qt16(kShopAddress).startsWith("https://"));
}

TEST_F(WindowTest, AFailingOpenChangesNothing) {
    // No handler and no browser on this platform: the shell's refusal goes unreported.
    QTest::mouseClick(Find<QLabel>("Label3"), Qt::LeftButton);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_TRUE(Find<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("RadioButton3")->isChecked());
}

// True only when underline and pure blue are both present, so a false result doesn't tell which is
// missing; the hover test therefore checks the two separately on the link just left.
bool LooksLikeALink(QLabel* label) {
    return label->font().underline() &&
           label->palette().color(QPalette::WindowText) == QColor(0, 0, 255);
}

TEST_F(WindowTest, OnlyTheLinkUnderTheMouseLooksLikeOne) {
    const QColor windowText = Window()->palette().color(QPalette::WindowText);
    for (const auto& [name, path] : Links()) {
        EXPECT_FALSE(LooksLikeALink(Find<QLabel>(name)));
        EXPECT_EQ(Find<QLabel>(name)->palette().color(QPalette::WindowText), windowText) << name;
    }
    QTest::mouseMove(Window(), QPoint(300, 160)); // over no link
    QLabel* previous = nullptr;
    for (const auto& [name, path] : Links()) {
        QLabel* label = Find<QLabel>(name);
        QTest::mouseMove(label, QPoint(4, 4)); // straight from the previous link
        EXPECT_TRUE(LooksLikeALink(label)) << name;
        if (previous) {
            EXPECT_FALSE(previous->font().underline()) << previous->objectName().toStdString();
            EXPECT_EQ(previous->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        }
        previous = label;
    }
    QTest::mouseMove(Window(), QPoint(300, 160));
    // After the loop, previous is the last link, the one the mouse has just left.
    EXPECT_FALSE(LooksLikeALink(previous));
    // Hovering keeps the label's other style bits.
    form_->Label2->Font().SetStyle(fsBold);
    QTest::mouseMove(Find<QLabel>("Label2"), QPoint(4, 4));
    EXPECT_TRUE(Find<QLabel>("Label2")->font().bold());
    EXPECT_TRUE(Find<QLabel>("Label2")->font().underline());
    QTest::mouseMove(Window(), QPoint(300, 160));
    EXPECT_TRUE(Find<QLabel>("Label2")->font().bold());
    EXPECT_FALSE(Find<QLabel>("Label2")->font().underline());
}

} // namespace

#include "LinkTest.moc"
