#include "WindowFixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

namespace {

struct TypingCase {
    const char* start; // the field's text before
    int cursor;        // where the keys go; -1 for the end
    const char* keys;  // typed; '\b' is Backspace, '\x7f' is Delete
    const char* after; // the field's text after
};

// What the field holds after each edit: only texts that read as a non-zero number survive.
const std::vector<TypingCase> kTyping = {
    {"", 0, "0", ""},        {"", 0, "-", ""},        {"", 0, " ", ""},
    {"", 0, "$", ""},        {"", 0, "a", ""},        {"", 0, "x", ""},
    {"", 0, "7", "7"},       {"", 0, "1234", "1234"}, {"", 0, "12345", "1234"},
    {"300", -1, "a", ""},    {"300", -1, " ", ""},    {"300", -1, "ж", ""},
    {"3", -1, "\b", ""},     {"100", 0, "\x7f", ""},  {"300", -1, "\b", "30"},
    {"300", 0, "0", "0300"}, {"300", 0, "-", "-300"}, {"12", 0, "$", "$12"},
    {"300", 0, " ", " 300"}, {"12", 0, "x", "x12"},   {"300", 0, "+", "+300"},
    {"", 0, "9\b", ""},      {"", 0, "10\b", "1"},    {"60", 1, "0", "600"},
};

void Type(QLineEdit* field, const TypingCase& c) {
    field->setText(QString::fromUtf8(c.start));
    field->setCursorPosition(c.cursor < 0 ? field->text().size() : c.cursor);
    for (QChar ch : QString::fromUtf8(c.keys)) {
        if (ch == u'\b')
            QTest::keyClick(field, Qt::Key_Backspace);
        else if (ch == u'\x7f')
            QTest::keyClick(field, Qt::Key_Delete);
        else if (ch.unicode() < 0x80)
            QTest::keyClicks(field, QString(ch));
        else // QTest maps only ASCII to keys; a Cyrillic letter arrives as text
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

TEST_F(WindowTest, DimensionFieldsKeepOnlyNonZeroNumbers) {
    for (const char* name : {"EditWidth", "EditHeight"}) {
        QLineEdit* field = Find<QLineEdit>(name);
        QLineEdit* other =
            Find<QLineEdit>(std::string(name) == "EditWidth" ? "EditHeight" : "EditWidth");
        const QString otherText = other->text();
        for (const auto& c : kTyping) {
            Type(field, c);
            EXPECT_EQ(field->text(), QString::fromUtf8(c.after))
                << name << ": \"" << c.start << "\" + \"" << c.keys << "\"";
        }
        EXPECT_EQ(other->text(), otherText) << "each guard looks only at its own field";
    }
}

TEST_F(WindowTest, APasteIsJudgedAsAWhole) {
    const std::vector<std::pair<QString, QString>> pastes = {
        {"1x", ""},         {" 300", " 300"}, {"60см", ""},     {"$3C", "$3C"},
        {"123456", "1234"}, {"-0", ""},       {"0x1F", "0x1F"},
    };
    QLineEdit* field = Find<QLineEdit>("EditWidth");
    for (const auto& [text, after] : pastes) {
        field->clear();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(), after) << text.toStdString();
    }
}

QRadioButton* MaterialItem(QGroupBox* group, int index) {
    return group->findChildren<QRadioButton*>().at(index);
}

TEST_F(WindowTest, ABannerHasNoReflectiveFace) {
    auto* group = Find<QGroupBox>("RGMaterial");
    auto* reflective = Find<QCheckBox>("CBCO");
    QTest::mouseClick(reflective, Qt::LeftButton);
    ASSERT_TRUE(reflective->isChecked());

    QTest::mouseClick(MaterialItem(group, 1), Qt::LeftButton); // banner
    EXPECT_FALSE(reflective->isChecked());
    EXPECT_FALSE(reflective->isEnabled());
    QTest::mouseClick(MaterialItem(group, 1), Qt::LeftButton); // chosen again: nothing changes
    EXPECT_FALSE(reflective->isEnabled());

    QTest::mouseClick(MaterialItem(group, 2), Qt::LeftButton); // 2 mm plastic
    EXPECT_TRUE(reflective->isEnabled());
    EXPECT_FALSE(reflective->isChecked());

    QTest::mouseClick(reflective, Qt::LeftButton);
    QTest::mouseClick(MaterialItem(group, 4), Qt::LeftButton); // metal keeps the check
    EXPECT_TRUE(reflective->isEnabled());
    EXPECT_TRUE(reflective->isChecked());
}

TEST_F(WindowTest, TheMaterialRuleFollowsTheKeyboard) {
    auto* group = Find<QGroupBox>("RGMaterial");
    auto* reflective = Find<QCheckBox>("CBCO");
    MaterialItem(group, 0)->setFocus();
    QTest::keyClick(MaterialItem(group, 0), Qt::Key_Down);
    ASSERT_TRUE(MaterialItem(group, 1)->isChecked());
    EXPECT_FALSE(reflective->isEnabled());
    QTest::keyClick(MaterialItem(group, 1), Qt::Key_Down);
    ASSERT_TRUE(MaterialItem(group, 2)->isChecked());
    EXPECT_TRUE(reflective->isEnabled());
    QTest::keyClick(MaterialItem(group, 2), Qt::Key_Up);
    EXPECT_FALSE(reflective->isEnabled());
}

TEST_F(WindowTest, SettingChecksFromCodeRaisesNoEvent) {
    // The window itself unchecks CBCO and chooses materials without re-entering its handlers.
    int clicks = 0;
    form_->CBCO->OnClick = [&](TObject*) { ++clicks; };
    form_->CBCO->SetChecked(true);
    form_->RGMaterial->SetItemIndex(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Find<QCheckBox>("CBCO")->isEnabled())
        << "the material rule ran for a change from code";
    QTest::mouseClick(Find<QCheckBox>("CBCO"), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // Text is different: the window setting a field's text runs its guard.
    form_->EditWidth->SetText(u"abc");
    EXPECT_EQ(Find<QLineEdit>("EditWidth")->text(), "");
}

} // namespace
