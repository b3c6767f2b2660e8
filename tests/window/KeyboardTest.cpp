#include "WindowFixture.h"

#include "Cases.h"
#include "Native.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <map>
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

    // The stops of the Tab cycle from its first round to its first, with the given material and
    // kind chosen: a radio set's stop is its checked button.
    std::vector<QWidget*> Cycle(int material, int kind) const {
        std::vector<QWidget*> stops;
        for (const cases::Row& row : cases::For("tab", "qt"))
            if (row[0] == "Form1")
                stops.push_back(row[1] == "RGMaterial"  ? materials_[material]
                                : row[1] == "GroupBox1" ? kinds_[kind]
                                                        : Find<QWidget>(row[1].c_str()));
        stops.push_back(stops.front());
        return stops;
    }

    // The kind buttons in their tab order, by their index in kinds_.
    std::vector<int> KindsInTabOrder() const {
        std::vector<int> order;
        for (const cases::Row& row : cases::For("tab", "qt"))
            if (row[0] == "GroupBox1")
                order.push_back(row[1].back() - '1');
        return order;
    }

    void ExpectCycle(int material, int kind) {
        const std::vector<QWidget*> stops = Cycle(material, kind);
        stops.front()->setFocus(Qt::OtherFocusReason);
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

// The window opens on the first stop of its cycle: the widget it gives the focus when it is
// activated, which is the one that has it then.
TEST_F(KeyboardTest, TheWindowOpensOnTheFirstStopOfItsCycle) {
    const std::string first = Name(Cycle(0, 0).front());
    auto fresh = std::make_unique<TForm1>();
    fresh->Show();
    QWidget* window = Native(*fresh).widget;
    EXPECT_EQ(Name(window->focusWidget()), first) << "before it is activated";
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(Name(QApplication::focusWidget()), first);
}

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
    const std::vector<int> order = KindsInTabOrder();
    ASSERT_EQ(order.size(), 3u);
    const std::vector<std::pair<Qt::Key, int>> walk = {
        {Qt::Key_Down, 1}, {Qt::Key_Down, 1}, {Qt::Key_Right, 1}, {Qt::Key_Left, -1},
        {Qt::Key_Up, -1},  {Qt::Key_Up, -1},  {Qt::Key_Right, 1},
    };
    int at = static_cast<int>(std::find(order.begin(), order.end(), 0) - order.begin());
    kinds_[0]->setFocus(Qt::OtherFocusReason);
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const auto [key, step] = walk[i];
        at = (at + step + 3) % 3;
        const int kind = order[at];
        SCOPED_TRACE("key " + std::to_string(i));
        const int before = clicks[kind];
        EXPECT_EQ(Name(Press(key)), Name(kinds_[kind]));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(kinds_[k]->isChecked(), k == kind) << "RadioButton" << k + 1;
        EXPECT_EQ(clicks[kind], before + 1);
    }
    EXPECT_EQ(clicks[0] + clicks[1] + clicks[2], static_cast<int>(walk.size()));
}

// The material rule, one walk of the window's cases at a time: presses on the reflective box and
// on the material items with the mouse, and the arrows on the focused item.
class MaterialWalk : public KeyboardTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(MaterialWalk, TheReflectiveBoxFollowsTheMaterial) {
    auto* reflective = Find<QCheckBox>("CBCO");
    const std::map<std::string, Qt::Key> arrows = {{"Up", Qt::Key_Up},
                                                   {"Down", Qt::Key_Down},
                                                   {"Left", Qt::Key_Left},
                                                   {"Right", Qt::Key_Right}};
    bool focused = false;
    for (const cases::Row& row : cases::For("material", "qt")) {
        if (row[0] != GetParam())
            continue;
        SCOPED_TRACE(row.Where() + " " + row[1]);
        const std::string& action = row[1];
        if (action == "CBCO") {
            QTest::mouseClick(reflective, Qt::LeftButton);
        } else if (arrows.count(action)) {
            if (!focused) // the walk's first key goes to the chosen material
                materials_[form_->RGMaterial->ItemIndex()]->setFocus(Qt::OtherFocusReason);
            focused = true;
            EXPECT_EQ(Name(Press(arrows.at(action))), Name(materials_[row.Int(2)]));
        } else {
            QTest::mouseClick(materials_[std::stoi(action)], Qt::LeftButton);
        }
        for (int i = 0; i < materials_.size(); ++i)
            EXPECT_EQ(materials_[i]->isChecked(), i == row.Int(2)) << "material " << i;
        EXPECT_EQ(form_->RGMaterial->ItemIndex(), row.Int(2));
        EXPECT_EQ(reflective->isEnabled(), row.Yes(3));
        EXPECT_EQ(reflective->isChecked(), row.Yes(4));
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, MaterialWalk, ::testing::Values("mouse", "keys"),
                         [](const auto& info) { return info.param; });

// The disabled reflective box drops out of the Tab cycle until another material is chosen.
TEST_F(KeyboardTest, ADisabledReflectiveBoxIsNoStop) {
    materials_[0]->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(Press(Qt::Key_Down), materials_[1]);
    ASSERT_FALSE(Find<QCheckBox>("CBCO")->isEnabled());
    EXPECT_EQ(Name(Press(Qt::Key_Tab)), "EditPrice");
    EXPECT_EQ(Name(Press(Qt::Key_Tab, Qt::ShiftModifier)), Name(materials_[1]));
    ASSERT_EQ(Press(Qt::Key_Down), materials_[2]);
    EXPECT_EQ(Name(Press(Qt::Key_Tab)), "CBCO");
}

} // namespace
