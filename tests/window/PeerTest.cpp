// The form library's shared half over the Qt peer: what a control is given before its widget
// exists reaches the widget. Which events its changes raise, and where a press is reported, are
// the library's cases (LibraryTest.cpp).
#include "Native.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Made late, the widget still takes what the control was given, and the limit holds for typing.
TEST(FormLibrary, AControlsWidgetTakesWhatItWasGiven) {
    TForm form;
    form.SetFont(u"Tahoma", 11);
    form.SetClientSize(200, 100);
    auto* edit = new TLabeledEdit(&form);
    edit->EditLabel().SetCaption(u"Ширина");
    edit->EditLabel().SetBounds(0, 0, 40, 13);
    edit->SetBounds(10, 30, 60, 21);
    edit->SetMaxLength(4);
    edit->SetText(u"12");
    ASSERT_FALSE(HasNative(*edit));

    form.Show();
    auto* field = QtWidget<QLineEdit>(*edit);
    EXPECT_EQ(field->text(), "12");
    EXPECT_EQ(field->maxLength(), 4);
    EXPECT_EQ(field->geometry(), QRect(10, 30, 60, 21));
    EXPECT_EQ(QtWidget<QLabel>(edit->EditLabel())->geometry().topLeft(), QPoint(10, 14));
    EXPECT_EQ(field->accessibleName(), QString::fromUtf16(u"Ширина"));

    QTest::keyClicks(field, "345");
    EXPECT_EQ(edit->Text(), u"1234") << "the limit holds";
}

} // namespace
