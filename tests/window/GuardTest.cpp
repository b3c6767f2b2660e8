#include "WindowFixture.h"

#include "Cases.h"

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

// Each guard case of the window's cases, on the width and on the height: the text before, the
// caret put where the case says, then the keys typed, the clipboard pasted or the text set.
class Guard : public WindowTest, public ::testing::WithParamInterface<cases::Row> {};

TEST_P(Guard, TheFieldKeepsOnlyANonZeroNumber) {
    const cases::Row& row = GetParam();
    if (!row.AppliesTo("qt"))
        GTEST_SKIP() << row.Where() << " is not for this backend";
    const std::string& how = row[0];
    for (const char* name : {"EditWidth", "EditHeight"}) {
        SCOPED_TRACE(name);
        QLineEdit* field = Find<QLineEdit>(name);
        QLineEdit* other =
            Find<QLineEdit>(std::string(name) == "EditWidth" ? "EditHeight" : "EditWidth");
        const QString otherText = other->text();
        field->setFocus();
        field->setText(Qt16(row.Text(1)));
        ASSERT_EQ(field->text().toStdString(), row[1]) << "the text before did not stay";
        field->setCursorPosition(row[2] == "end" ? field->text().size() : row.Int(2));
        if (how == "typed") {
            TypeKeys(field, row[3]);
        } else if (how == "pasted") {
            QGuiApplication::clipboard()->setText(Qt16(row.Text(3)));
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        } else if (how == "set") {
            field->setText(Qt16(row.Text(3)));
        } else {
            FAIL() << row.Where() << ": no way " << how;
        }
        EXPECT_EQ(field->text().toStdString(), row[4]);
        EXPECT_EQ(other->text(), otherText) << "each guard looks only at its own field";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, Guard, ::testing::ValuesIn(cases::Of("guard")),
                         [](const auto& info) { return info.param.Id() + "_" + info.param[0]; });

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
