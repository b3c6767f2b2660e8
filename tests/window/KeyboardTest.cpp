#include "WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

#include <string>
#include <vector>

namespace {

// The window worked from the keyboard alone: every key goes to the widget that has the focus, as
// the user's keys do.
class KeyboardTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        Window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
        materials_ = Find<QGroupBox>("RGMaterial")->findChildren<QRadioButton*>();
        ASSERT_EQ(materials_.size(), 5);
        kinds_ = {Find<QRadioButton>("RadioButton1"), Find<QRadioButton>("RadioButton2"),
                  Find<QRadioButton>("RadioButton3")};
    }

    // Presses `key` on the focused widget and returns the widget focused afterwards.
    QWidget* Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        EXPECT_NE(focused, nullptr) << "nothing has the focus";
        if (focused)
            QTest::keyClick(focused, key, modifiers);
        return QApplication::focusWidget();
    }

    // The stops of the Tab cycle from EditWidth round to EditWidth, with the given material and
    // kind chosen.
    std::vector<QWidget*> Cycle(int material, int kind) const {
        return {Find<QWidget>("EditWidth"), Find<QWidget>("EditHeight"),
                materials_[material],       Find<QWidget>("CBCO"),
                Find<QWidget>("EditPrice"), Find<QWidget>("ButtonOK"),
                Find<QWidget>("Memo"),      kinds_[kind],
                Find<QWidget>("EditWidth")};
    }

    void ExpectCycle(int material, int kind) {
        const std::vector<QWidget*> stops = Cycle(material, kind);
        Find<QWidget>("EditWidth")->setFocus(Qt::OtherFocusReason);
        for (std::size_t i = 1; i < stops.size(); ++i)
            EXPECT_EQ(Name(Press(Qt::Key_Tab)), Name(stops[i])) << "Tab " << i;
        for (std::size_t i = stops.size() - 1; i-- > 0;)
            EXPECT_EQ(Name(Press(Qt::Key_Tab, Qt::ShiftModifier)), Name(stops[i]))
                << "Shift+Tab " << stops.size() - 1 - i;
    }

    static std::string Name(const QWidget* w) {
        if (!w)
            return "nothing";
        const auto* radio = qobject_cast<const QRadioButton*>(w);
        return (radio && w->objectName().isEmpty() ? radio->text() : w->objectName()).toStdString();
    }

    QList<QRadioButton*> materials_;
    std::vector<QRadioButton*> kinds_;
};

// Each radio group is one stop of the cycle, entered on its checked button from either side,
// however that button came to be checked.
TEST_F(KeyboardTest, TabEntersEachRadioGroupOnItsCheckedButton) {
    {
        SCOPED_TRACE("as the window opens");
        ExpectCycle(0, 0);
    }
    {
        SCOPED_TRACE("chosen with the mouse");
        QTest::mouseClick(materials_[4], Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
        QTest::mouseClick(kinds_[1], Qt::LeftButton);
        ASSERT_TRUE(materials_[4]->isChecked());
        ASSERT_TRUE(kinds_[1]->isChecked());
        ExpectCycle(4, 1);
    }
    {
        SCOPED_TRACE("chosen with the arrows");
        Find<QWidget>("EditWidth")->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(Press(Qt::Key_Tab, Qt::ShiftModifier), kinds_[1]);
        Press(Qt::Key_Down); // the kinds in their tab order: 3, 2, 1
        ASSERT_EQ(Press(Qt::Key_Down), kinds_[2]);
        Press(Qt::Key_Tab);
        Press(Qt::Key_Tab);
        ASSERT_EQ(Press(Qt::Key_Tab), materials_[4]);
        ASSERT_EQ(Press(Qt::Key_Up), materials_[3]);
        ASSERT_TRUE(materials_[3]->isChecked());
        ASSERT_TRUE(kinds_[2]->isChecked());
        ExpectCycle(3, 2);
    }
    {
        SCOPED_TRACE("chosen by the program");
        form_->RGMaterial->SetItemIndex(2);
        form_->RadioButton2->SetChecked(true);
        ExpectCycle(2, 1);
    }
    {
        SCOPED_TRACE("with nothing chosen, the first in tab order");
        form_->RGMaterial->SetItemIndex(-1);
        form_->RadioButton2->SetChecked(false);
        ExpectCycle(0, 2);
    }
}

// The arrows walk a group in its tab order, round at either end, and choose as they go, raising
// the button's click as a mouse click would.
TEST_F(KeyboardTest, TheArrowsChooseInTabOrder) {
    int clicks[3] = {};
    form_->RadioButton1->OnClick = [&](TObject*) { ++clicks[0]; };
    form_->RadioButton2->OnClick = [&](TObject*) { ++clicks[1]; };
    form_->RadioButton3->OnClick = [&](TObject*) { ++clicks[2]; };
    const std::vector<std::pair<Qt::Key, int>> walk = {
        {Qt::Key_Down, 2}, {Qt::Key_Down, 1}, {Qt::Key_Right, 0}, {Qt::Key_Left, 1},
        {Qt::Key_Up, 2},   {Qt::Key_Up, 0},   {Qt::Key_Right, 2},
    };
    kinds_[0]->setFocus(Qt::OtherFocusReason);
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const auto [key, kind] = walk[i];
        SCOPED_TRACE("key " + std::to_string(i));
        const int before = clicks[kind];
        EXPECT_EQ(Name(Press(key)), Name(kinds_[kind]));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(kinds_[k]->isChecked(), k == kind) << "RadioButton" << k + 1;
        EXPECT_EQ(clicks[kind], before + 1);
    }
    EXPECT_EQ(clicks[0] + clicks[1] + clicks[2], static_cast<int>(walk.size()));
}

// Choosing the banner with the arrows runs the material rule: the reflective box is cleared and
// disabled, and so drops out of the Tab cycle until another material is chosen.
TEST_F(KeyboardTest, TheArrowsRunTheMaterialRule) {
    auto* reflective = Find<QCheckBox>("CBCO");
    QTest::mouseClick(reflective, Qt::LeftButton);
    ASSERT_TRUE(reflective->isChecked());
    struct Step {
        Qt::Key key;
        int material;
        bool enabled, checked;
    };
    const std::vector<Step> steps = {
        {Qt::Key_Up, 4, true, true},     {Qt::Key_Down, 0, true, true},
        {Qt::Key_Down, 1, false, false}, {Qt::Key_Down, 2, true, false},
        {Qt::Key_Up, 1, false, false},
    };
    materials_[0]->setFocus(Qt::OtherFocusReason);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE("key " + std::to_string(i));
        EXPECT_EQ(Name(Press(s.key)), Name(materials_[s.material]));
        EXPECT_EQ(form_->RGMaterial->ItemIndex(), s.material);
        EXPECT_EQ(reflective->isEnabled(), s.enabled);
        EXPECT_EQ(reflective->isChecked(), s.checked);
    }
    EXPECT_EQ(Name(Press(Qt::Key_Tab)), "EditPrice");
    EXPECT_EQ(Name(Press(Qt::Key_Tab, Qt::ShiftModifier)), Name(materials_[1]));
}

} // namespace
