// The form library's shared half over the Qt peer: what a control is given before its widget
// exists reaches the widget, events follow the library's rules, and a press reports where it hit
// in layout pixels.
#include "Native.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Made late, the widget still takes what the control was given; a text set from code raises
// OnChange once, the widget's own report of it none, and typing raises one a key.
TEST(FormLibrary, AControlsWidgetTakesWhatItWasGivenAndReportsOnlyChanges) {
    TForm form;
    form.SetFont(u"Tahoma", 11);
    form.SetClientSize(200, 100);
    auto* edit = new TLabeledEdit(&form);
    int changes = 0;
    edit->OnChange = [&changes](TObject*) { ++changes; };
    edit->EditLabel().SetCaption(u"Ширина");
    edit->EditLabel().SetBounds(0, 0, 40, 13);
    edit->SetBounds(10, 30, 60, 21);
    edit->SetMaxLength(4);
    edit->SetText(u"12");
    edit->SetText(u"12");
    EXPECT_EQ(changes, 1);
    ASSERT_FALSE(edit->HasNative());

    form.Show();
    auto* field = QtWidget<QLineEdit>(*edit);
    EXPECT_EQ(field->text(), "12");
    EXPECT_EQ(field->maxLength(), 4);
    EXPECT_EQ(field->geometry(), QRect(10, 30, 60, 21));
    EXPECT_EQ(QtWidget<QLabel>(edit->EditLabel())->geometry().topLeft(), QPoint(10, 14));
    EXPECT_EQ(field->accessibleName(), QString::fromUtf16(u"Ширина"));
    EXPECT_EQ(changes, 1) << "making the widget is no change";

    QTest::keyClicks(field, "345");
    EXPECT_EQ(edit->Text(), u"1234") << "the limit holds";
    EXPECT_EQ(changes, 3);
    edit->SetText(u"1234");
    EXPECT_EQ(changes, 3);
    edit->SetText(u"");
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(field->text().isEmpty());
}

// Geometry is in layout pixels in both directions: a press on a label of a form in a larger font
// is reported where it hit in the layout.
TEST(FormLibrary, APressIsReportedInLayoutPixels) {
    TForm form;
    form.SetFont(u"Tahoma", 26);
    form.SetClientSize(200, 100);
    const double scale = form.LayoutScale();
    ASSERT_GT(scale, 1.9);
    auto* label = new TLabel(&form);
    label->SetBounds(10, 10, 100, 13);
    label->SetCaption(u"Схема");
    int x = -1, y = -1;
    label->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int X, int Y) {
        x = X;
        y = Y;
    };
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Native().widget));
    QTest::mouseClick(QtWidget<QLabel>(*label), Qt::LeftButton, {},
                      QPoint(int(std::lround(40 * scale)), int(std::lround(6 * scale))));
    EXPECT_NEAR(x, 40, 1);
    EXPECT_NEAR(y, 6, 1);
}

} // namespace
