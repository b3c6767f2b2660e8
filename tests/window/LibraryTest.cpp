// What the form library promises and the window relies on without its other tests seeing it, from
// the library's cases (tests/cases/library.tsv), which the Windows build's suite reads too: the
// links' look under a theme whose text is not black, the button's click on release, the message
// box's wrap, the regional separator read again, and the library's own rules on forms of its
// controls made here (tab order, repaint, radio sets, which events raise, label presses).
#include "WindowFixture.h"

#include "Cases.h"
#include "LibraryForms.h"
#include "Native.h"

#include <QtCore/private/qlocale_p.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// The rows of one kind of the library's cases for this backend; a test with none is skipped.
#define LIBRARY_ROWS(rows, kind)                                                                   \
    const std::vector<cases::Row> rows = cases::For(kind, "qt", cases::kLibrary);                  \
    if (rows.empty()) {                                                                            \
        GTEST_SKIP() << "no " kind " case of library.tsv is for this backend";                     \
    }

// A colour written #RRGGBB.
QColor Colour(const cases::Row& row, std::size_t i) {
    const QColor colour = QColor::fromString(row[i]);
    EXPECT_TRUE(colour.isValid()) << row.Where() << ": no colour " << row[i];
    return colour;
}

// A theme whose window text is green: the links' black must not be taken from it.
class GreenTextWindowTest : public WindowTest {
protected:
    static constexpr QColor kGreen{0, 128, 0};
    void SetUp() override {
        saved_ = QApplication::palette();
        QPalette green = saved_;
        green.setColor(QPalette::WindowText, kGreen);
        QApplication::setPalette(green);
        WindowTest::SetUp();
    }
    void TearDown() override {
        WindowTest::TearDown();
        QApplication::setPalette(saved_);
    }
    QPalette saved_;
};

TEST_F(GreenTextWindowTest, ALinkTheMouseLeftIsBlackNotTheThemesText) {
    LIBRARY_ROWS(steps, "hover");
    for (const cases::Row& link : cases::For("link", "qt")) {
        QLabel* label = Find<QLabel>(link[0].c_str());
        for (const cases::Row& step : steps) {
            SCOPED_TRACE(link[0] + ", " + step.Where());
            if (step[0] == "over")
                QTest::mouseMove(label, QPoint(4, 4));
            else if (step[0] == "left")
                QTest::mouseMove(Window(), QPoint(300, 160)); // over no link
            else if (step[0] != "rest")
                FAIL() << "no place " << step[0];
            const QColor expected = step[1] == "theme" ? kGreen : Colour(step, 1);
            EXPECT_EQ(label->palette().color(QPalette::WindowText), expected);
        }
    }
}

// The button clicks when the press is released over it: not on the press, and not when the press
// is dragged off first. Each gesture starts with the price field empty.
TEST_F(WindowTest, TheButtonCalculatesOnReleaseOverIt) {
    LIBRARY_ROWS(gestures, "release");
    QPushButton* button = Find<QPushButton>("ButtonOK");
    const QPoint middle = button->rect().center();
    const std::map<std::string, QPoint> places = {
        {"middle", middle},
        {"within", middle + QPoint(30, 3)},
        {"off", QPoint(-20, middle.y())}, // on the window, left of the button
        {"below", QPoint(middle.x(), button->height() + 15)},
    };
    QLineEdit* price = Find<QLineEdit>("EditPrice");
    for (const cases::Row& gesture : gestures) {
        SCOPED_TRACE(gesture.Where());
        form_->EditPrice->SetText(u"");
        QTest::mousePress(button, Qt::LeftButton, {}, middle);
        EXPECT_TRUE(price->text().isEmpty()) << "calculated on the press";
        QPoint at = middle;
        for (const std::string& place : cases::Words(gesture[0])) {
            ASSERT_TRUE(places.count(place)) << "no place " << place;
            at = places.at(place);
            QTest::mouseMove(button, at);
        }
        EXPECT_TRUE(price->text().isEmpty()) << "calculated before the release";
        QTest::mouseRelease(button, Qt::LeftButton, {}, at);
        EXPECT_EQ(price->text(), gesture.Yes(1) ? "8800" : "");
        EXPECT_FALSE(button->isDown());
    }
}

// The box's text is laid out at half the screen's width: a text that fits there is one line as
// wide as itself, and a longer one breaks only where the next word would go past that width.
TEST_F(WindowTest, TheMessageBoxWrapsAtExactlyHalfTheScreen) {
    LIBRARY_ROWS(texts, "wrap");
    struct Shown {
        QFont font;
        QSize text; // the label's size
        int half = 0;
    };
    auto show = [this](const std::u16string& text) {
        Shown shown;
        WithModalBox([&] { ShowMessage(text); },
                     [&](QWidget* box) {
                         const QLabel* label = box->findChild<QLabel*>();
                         shown = {label->font(), label->contentsRect().size(),
                                  box->screen()->geometry().width() / 2};
                         QTest::keyClick(box, Qt::Key_Escape);
                     });
        return shown;
    };
    const std::u16string word = u"слово";
    const Shown probe = show(word);
    ASSERT_GT(probe.half, 0);
    const QFontMetrics metrics(probe.font);
    auto width = [&](const std::u16string& text) { return metrics.horizontalAdvance(Qt16(text)); };
    // As many words as fit on one line of that width: one word more would not.
    std::u16string line = word;
    while (width(line + u" " + word) <= probe.half)
        line += u" " + word;
    ASSERT_GT(width(line + u" " + word), probe.half);
    for (const cases::Row& row : texts) {
        SCOPED_TRACE(row.Where());
        std::u16string text, rest;
        for (int i = 0; i < row.Int(0); ++i)
            text += (text.empty() ? u"" : u" ") + line;
        for (int i = 0; i < row.Int(1); ++i)
            rest += (rest.empty() ? u"" : u" ") + word;
        text += (text.empty() || rest.empty() ? u"" : u" ") + rest;
        // Its widest line: a whole line where there is one, else the words that fit on one.
        const int widest = width(row.Int(0) > 0 ? line : rest);
        const Shown shown = show(text);
        EXPECT_EQ(shown.half, probe.half);
        EXPECT_EQ(std::lround(double(shown.text.height()) / metrics.lineSpacing()), row.Int(2))
            << "lines shown; half the screen is " << probe.half;
        EXPECT_GE(shown.text.width(), widest) << "a line is cut";
        EXPECT_LE(shown.text.width(), probe.half) << "wider than half the screen";
    }
}

// A system locale whose decimal separator is the one set, in place of the real one while it lives.
class SeparatorLocale : public QSystemLocale {
public:
    QVariant query(QueryType type, QVariant in) const override {
        return type == DecimalPoint ? QVariant(separator) : QSystemLocale::query(type, in);
    }
    QString separator;
};

void AnnounceLocaleChange() {
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
}

TEST_F(WindowTest, TheSeparatorIsReadAgainWhenTheLocaleChanges) {
    LIBRARY_ROWS(settings, "separator");
    const QString before = QLocale::system().decimalPoint();
    ASSERT_NE(before, ",") << "the test needs a locale without a decimal comma";
    auto price = [this] {
        QTest::mouseClick(Find<QPushButton>("ButtonOK"), Qt::LeftButton);
        return Find<QLineEdit>("EditPrice")->text();
    };
    form_->EditWidth->SetText(u"55");
    form_->EditHeight->SetText(u"50");
    QTest::mouseClick(Find<QWidget>("RGMaterial")->findChildren<QRadioButton*>().at(1),
                      Qt::LeftButton);
    ASSERT_EQ(price(), "1577" + before + "5");
    {
        SeparatorLocale locale;
        for (const cases::Row& row : settings) {
            SCOPED_TRACE(row.Where());
            locale.separator = QString::fromStdString(row[0]);
            ASSERT_EQ(QLocale::system().decimalPoint(), locale.separator);
            AnnounceLocaleChange();
            EXPECT_EQ(price(), QString::fromStdString("1577" + row[1] + "5"));
        }
    }
    AnnounceLocaleChange();
    EXPECT_EQ(price(), "1577" + before + "5");
}

// A form of the library's own controls, shown, for the rules the window does not exercise.
class FormLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        form_.SetCaption(u"Форма");
        form_.SetFont(u"Tahoma", 11);
        form_.SetClientSize(300, 200);
    }
    void Show() { Show(form_); }
    static void Show(TForm& form) {
        form.Show();
        Widget(form)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Widget(form)));
    }
    static QWidget* Widget(const TControl& control) { return Native(control).widget; }
    TForm form_;
};

TEST_F(FormLibraryTest, ControlsWithoutATabOrderFollowInCreationOrder) {
    LIBRARY_ROWS(rows, "taborder");
    for (const cases::Row& row : rows) {
        SCOPED_TRACE(row.Where());
        TForm form;
        form.SetFont(u"Tahoma", 11);
        form.SetClientSize(100, 200);
        cases::AddTabOrderEdits(form, row);
        Show(form);
        const std::string& expected = row[1];
        std::string visited;
        // From the focus the shown form starts with (the cycle's start), round to it again.
        for (std::size_t i = 0; i <= expected.size(); ++i) {
            auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            visited += focused ? focused->text().toStdString() : "?";
            if (focused)
                QTest::keyClick(focused, Qt::Key_Tab);
        }
        EXPECT_EQ(visited, expected + expected.front());
    }
}

// Whether a pixel of smoothed text is of `colour`: each channel within a quarter of the range.
bool Near(QColor pixel, QColor colour) {
    return std::abs(pixel.red() - colour.red()) < 64 &&
           std::abs(pixel.green() - colour.green()) < 64 &&
           std::abs(pixel.blue() - colour.blue()) < 64;
}

TEST_F(FormLibraryTest, AChangeOfFontColourAloneRepaints) {
    LIBRARY_ROWS(colours, "repaint");
    auto* label = new TLabel(&form_);
    label->SetBounds(10, 10, 200, 40);
    label->SetCaption(u"ЖЖЖЖЖЖЖЖ");
    label->Font().SetColor(clBlack);
    Show();
    QWidget* window = Widget(form_);
    // What the screen shows of the label now: its pixels as the window last painted them.
    auto painted = [&](QColor colour) {
        QCoreApplication::processEvents();
        const QImage image = window->screen()
                                 ->grabWindow(window->winId())
                                 .toImage()
                                 .copy(Widget(*label)->geometry());
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += Near(image.pixelColor(x, y), colour);
        return count;
    };
    ASSERT_GT(painted(Qt::black), 20);
    for (const cases::Row& row : colours) {
        SCOPED_TRACE(row.Where());
        const QColor seen = Colour(row, 1);
        label->Font().SetColor(TColor(std::stoul(row[0], nullptr, 16)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return painted(seen) > 20; }))
            << "not repainted in " << seen.name().toStdString();
    }
}

Qt::Key ArrowKey(const std::string& name) {
    const std::map<std::string, Qt::Key> keys = {{"Up", Qt::Key_Up},
                                                 {"Down", Qt::Key_Down},
                                                 {"Left", Qt::Key_Left},
                                                 {"Right", Qt::Key_Right}};
    EXPECT_TRUE(keys.count(name)) << "no arrow " << name;
    return keys.count(name) ? keys.at(name) : Qt::Key_unknown;
}

// Arrows move the choice among radio buttons of one parent round and round, past a disabled one.
TEST_F(FormLibraryTest, ArrowsInARadioSetSkipADisabledButton) {
    LIBRARY_ROWS(steps, "radio");
    cases::RadioSet set(form_);
    const std::vector<TRadioButton*>& radios = set.radios;
    std::vector<int>& clicks = set.clicks;
    Show();
    for (const cases::Row& step : steps) {
        SCOPED_TRACE(step.Where());
        set.Enable(step);
        const auto from = std::size_t(step.Int(1));
        const int to = step.Int(3);
        QTest::mouseClick(Widget(*radios.at(from)), Qt::LeftButton);
        ASSERT_TRUE(radios[from]->Checked());
        std::fill(clicks.begin(), clicks.end(), 0);
        QTest::keyClick(Widget(*radios[from]), ArrowKey(step[2]));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(radios[std::size_t(i)]->Checked(), i == to) << "button " << i;
            EXPECT_EQ(clicks[std::size_t(i)], i == to ? 1 : 0) << "button " << i;
        }
        EXPECT_EQ(QApplication::focusWidget(), Widget(*radios.at(std::size_t(to))));
    }
}

// A button that takes the focus without the check (pressed, and released off it) does not take
// its set's Tab stop from the checked one, which Qt would hand it.
TEST_F(FormLibraryTest, AFocusedButtonLeavesTheTabStopWithTheCheckedOne) {
    auto* before = new TButton(&form_);
    before->SetBounds(170, 10, 75, 25);
    cases::RadioSet set(form_);
    set.radios[2]->SetChecked(true);
    Show();
    QWidget* pressed = Widget(*set.radios[0]);
    QTest::mousePress(pressed, Qt::LeftButton, {}, QPoint(6, pressed->height() / 2));
    QTest::mouseMove(pressed, QPoint(-40, -40));
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, QPoint(-40, -40));
    ASSERT_EQ(QApplication::focusWidget(), pressed);
    ASSERT_TRUE(set.radios[2]->Checked());
    ASSERT_FALSE(set.radios[0]->Checked());
    Widget(*before)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(Widget(*before), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Widget(*set.radios[2])) << "entered off the check";
}

// Tab leaves a memo, as it leaves every control: the memo takes no tab character.
TEST_F(FormLibraryTest, TabLeavesAMemo) {
    auto* memo = new TMemo(&form_);
    memo->SetBounds(10, 10, 200, 60);
    memo->SetText(u"текст");
    auto* after = new TButton(&form_);
    after->SetBounds(10, 80, 75, 25);
    Show();
    QWidget* field = Widget(*memo);
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Widget(*after));
    EXPECT_EQ(memo->Text(), u"текст");
    QTest::keyClick(Widget(*after), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), field) << "Shift+Tab";
}

// A text set from code raises OnChange once, whether or not the edit's widget exists, and the
// widget's own report of it none; typing raises one a key the edit takes.
TEST_F(FormLibraryTest, OnChangeFollowsEachRealChangeOfText) {
    LIBRARY_ROWS(steps, "change");
    cases::ChangeEdit changed(form_);
    TLabeledEdit* edit = changed.edit;
    for (const cases::Row& step : steps) {
        SCOPED_TRACE(step.Where());
        const auto gesture = changed.Step(step);
        if (gesture == cases::ChangeEdit::Gesture::Show) {
            ASSERT_FALSE(HasNative(*edit));
            Show();
        } else if (gesture == cases::ChangeEdit::Gesture::Type) {
            QWidget* field = Widget(*edit);
            field->setFocus();
            QTest::keyClick(field, Qt::Key_End);
            TypeKeys(field, step[1]);
        }
        EXPECT_EQ(edit->Text(), step.Text(2));
        if (HasNative(*edit)) {
            EXPECT_EQ(QtWidget<QLineEdit>(*edit)->text(), Qt16(step.Text(2)));
        }
        EXPECT_EQ(changed.changes, step.Int(3));
    }
}

// A click on a radio button's mark, which a short caption's button has far from its middle.
void OnItsMark(QWidget* radio) {
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
}

// The accessibility interface's toggle, which Qt's AT-SPI bridge calls for a screen reader.
void ToggledAsAScreenReaderDoes(QWidget* w) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
    ASSERT_TRUE(accessible && accessible->actionInterface());
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

// Only the user raises OnClick of check boxes, radio buttons and radio groups, by any means.
TEST_F(FormLibraryTest, OnClickComesFromTheUserAlone) {
    LIBRARY_ROWS(steps, "click");
    cases::ClickForm form(form_);
    Show();
    for (const cases::Row& step : steps) {
        SCOPED_TRACE(step.Where());
        const std::string &control = step[0], &how = step[1];
        if (form.FromCode(step)) {
            // done
        } else if (control == "CheckBox" && how == "mouse") {
            QTest::mouseClick(QtWidget<QCheckBox>(*form.check), Qt::LeftButton);
        } else if (control == "RadioButton" && how == "mouse") {
            OnItsMark(QtWidget<QRadioButton>(*form.radio));
        } else if (control == "RadioGroup" && how == "mouse") {
            OnItsMark(Widget(*form.group)->findChildren<QRadioButton*>().at(step.Int(2)));
        } else if (control == "CheckBox" && how == "keys") {
            QTest::keyClick(QtWidget<QCheckBox>(*form.check), Qt::Key_Space);
        } else if (control == "RadioButton" && how == "other") {
            OnItsMark(QtWidget<QRadioButton>(*form.other));
        } else if (how == "action") {
            ToggledAsAScreenReaderDoes(
                control == "RadioGroup"
                    ? Widget(*form.group)->findChildren<QRadioButton*>().at(step.Int(2))
                : control == "CheckBox" ? Widget(*form.check)
                                        : Widget(*form.radio));
        } else {
            FAIL() << "no step " << how << " on " << control;
        }
        EXPECT_EQ(form.State(step), form.Expected(step));
        EXPECT_EQ(form.clicks[control], step.Int(4));
    }
    // What the widgets show follows the library's state.
    EXPECT_EQ(QtWidget<QCheckBox>(*form.check)->isChecked(), form.check->Checked());
    EXPECT_EQ(QtWidget<QRadioButton>(*form.radio)->isChecked(), form.radio->Checked());
}

// A press on a label reports its button, the keys held and where it hit, in layout pixels, on a
// form of any font.
TEST(FormLibrary, ALabelReportsWhichButtonPressedItAndWhere) {
    LIBRARY_ROWS(rows, "press");
    const std::map<std::string, Qt::MouseButton> buttons = {
        {"Left", Qt::LeftButton}, {"Right", Qt::RightButton}, {"Middle", Qt::MiddleButton}};
    for (const cases::Row& row : rows) {
        SCOPED_TRACE(row.Where());
        TForm form;
        form.SetFont(u"Tahoma", row.Int(0));
        form.SetClientSize(200, 100);
        cases::PressedLabel pressed(form);
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Native(form).widget));
        const double scale = form.LayoutScale();
        const QPoint at(int(row.Int(3) * scale), int(row.Int(4) * scale));
        ASSERT_TRUE(buttons.count(row[1])) << "no button " << row[1];
        const Qt::MouseButton button = buttons.at(row[1]);
        const auto modifiers = cases::Joined<Qt::KeyboardModifiers>(row, 2,
                                                                    {{"Shift", Qt::ShiftModifier},
                                                                     {"Ctrl", Qt::ControlModifier},
                                                                     {"Alt", Qt::AltModifier}});
        QTest::mousePress(QtWidget<QLabel>(*pressed.label), button, modifiers, at);
        QTest::mouseRelease(QtWidget<QLabel>(*pressed.label), button, modifiers, at);
        ASSERT_EQ(pressed.count, 1);
        EXPECT_EQ(pressed.button, pressed.ButtonOf(row));
        EXPECT_EQ(pressed.shift, pressed.ShiftOf(row));
        EXPECT_EQ(pressed.at.first, int(at.x() / scale));
        EXPECT_EQ(pressed.at.second, int(at.y() / scale));
        EXPECT_NEAR(pressed.at.first, row.Int(3), 1);
        EXPECT_NEAR(pressed.at.second, row.Int(4), 1);
    }
}

} // namespace
