// What the form library promises and the window relies on without its other tests seeing it: the
// links' resting colour under a theme whose text is not black, the button's click on release, the
// message box's wrap, the regional separator read again, and the library's own rules on forms of
// its controls made here (tab order, repaint, radio sets, label presses).
#include "WindowFixture.h"

#include "Native.h"

#include <QtCore/private/qlocale_p.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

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
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"}) {
        QLabel* label = Find<QLabel>(name);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), kGreen) << name << " at rest";
        QTest::mouseMove(label, QPoint(4, 4));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255)) << name;
        QTest::mouseMove(Window(), QPoint(300, 160)); // over no link
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 0))
            << name << " after the mouse left";
    }
}

// The button clicks when the press is released over it: not on the press, and not when the press
// is dragged off first. Each gesture starts with the price field empty.
TEST_F(WindowTest, TheButtonCalculatesOnReleaseOverIt) {
    struct Gesture {
        const char* what;
        std::vector<QPoint> moves; // from the press in the middle, held down, to the release
        bool calculates;
    };
    QPushButton* button = Find<QPushButton>("ButtonOK");
    const QPoint middle = button->rect().center();
    const QPoint off(-20, middle.y()); // on the window, left of the button
    const std::vector<Gesture> gestures = {
        {"released where pressed", {}, true},
        {"moved within it", {middle + QPoint(30, 3)}, true},
        {"dragged off", {off}, false},
        {"dragged below it", {QPoint(middle.x(), button->height() + 15)}, false},
        {"dragged off and back", {off, middle}, true},
    };
    QLineEdit* price = Find<QLineEdit>("EditPrice");
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.what);
        form_->EditPrice->SetText(u"");
        QTest::mousePress(button, Qt::LeftButton, {}, middle);
        EXPECT_TRUE(price->text().isEmpty()) << "calculated on the press";
        QPoint at = middle;
        for (const QPoint& to : gesture.moves) {
            QTest::mouseMove(button, to);
            at = to;
        }
        EXPECT_TRUE(price->text().isEmpty()) << "calculated before the release";
        QTest::mouseRelease(button, Qt::LeftButton, {}, at);
        EXPECT_EQ(price->text(), gesture.calculates ? "8800" : "");
        EXPECT_FALSE(button->isDown());
    }
}

// The box's text is laid out at half the screen's width: a text that fits there is one line as
// wide as itself, and a longer one breaks only where the next word would go past that width.
TEST_F(WindowTest, TheMessageBoxWrapsAtExactlyHalfTheScreen) {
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
    auto laidOut = [&](const std::u16string& text) { // the text broken at half the screen
        return metrics.boundingRect(QRect(0, 0, probe.half, 1 << 20), Qt::TextWordWrap, Qt16(text));
    };
    // As many words as fit on one line of that width, one more, and many lines.
    std::u16string line = word;
    while (metrics.horizontalAdvance(Qt16(line + u" " + word)) <= probe.half)
        line += u" " + word;
    std::u16string many = line;
    for (int i = 0; i < 6; ++i)
        many += u" " + line;
    const std::vector<std::pair<std::u16string, int>> texts = {
        {word, 1}, {line, 1}, {line + u" " + word, 2}, {many, 7}};
    for (const auto& [text, lines] : texts) {
        SCOPED_TRACE(std::to_string(text.size()) + " characters");
        const QRect expected = laidOut(text);
        ASSERT_EQ(std::lround(double(expected.height()) / metrics.lineSpacing()), lines);
        const Shown shown = show(text);
        EXPECT_EQ(shown.half, probe.half);
        EXPECT_EQ(shown.text.width(), expected.width()) << "half the screen is " << probe.half;
        EXPECT_EQ(shown.text.height(), expected.height()) << "half the screen is " << probe.half;
    }
}

// A system locale whose decimal separator is a comma, in place of the real one while it lives.
class CommaLocale : public QSystemLocale {
public:
    QVariant query(QueryType type, QVariant in) const override {
        return type == DecimalPoint ? QVariant(QStringLiteral(","))
                                    : QSystemLocale::query(type, in);
    }
};

void AnnounceLocaleChange() {
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(qApp, &change);
}

TEST_F(WindowTest, TheSeparatorIsReadAgainWhenTheLocaleChanges) {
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
        CommaLocale comma;
        ASSERT_EQ(QLocale::system().decimalPoint(), ",");
        AnnounceLocaleChange();
        EXPECT_EQ(price(), "1577,5");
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
    static QWidget* Widget(const TControl& control) { return control.Native().widget; }
    TForm form_;
};

TEST_F(FormLibraryTest, ControlsWithoutATabOrderFollowInCreationOrder) {
    struct Row {
        std::vector<int> orders;   // each edit's tab order as created; -1: none
        std::vector<int> expected; // the edits in the order Tab visits them
    };
    const std::vector<Row> rows = {{{-1, -1, 0}, {2, 0, 1}},
                                   {{1, -1, 0, -1}, {2, 0, 1, 3}},
                                   {{-1, 2, -1, 0, -1, 1}, {3, 5, 1, 0, 2, 4}},
                                   {{-1, -1, -1}, {0, 1, 2}}};
    for (const Row& row : rows) {
        TForm form;
        form.SetFont(u"Tahoma", 11);
        form.SetClientSize(100, 200);
        std::vector<TLabeledEdit*> edits;
        for (std::size_t i = 0; i < row.orders.size(); ++i) {
            auto* edit = new TLabeledEdit(&form);
            edit->SetBounds(10, 10 + 30 * int(i), 60, 21);
            edit->SetText(std::u16string(1, char16_t(u'A' + i)));
            if (row.orders[i] >= 0)
                edit->SetTabOrder(row.orders[i]);
            edits.push_back(edit);
        }
        Show(form);
        std::string expected, visited;
        for (int index : row.expected)
            expected += char('A' + index);
        // From the focus the shown form starts with (the cycle's start), round to it again.
        for (std::size_t i = 0; i <= row.expected.size(); ++i) {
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
    for (const auto& [colour, seen] : std::vector<std::pair<TColor, QColor>>{
             {clBlue, QColor(0, 0, 255)}, {0x0000FF, QColor(255, 0, 0)}, {clBlack, Qt::black}}) {
        label->Font().SetColor(colour);
        EXPECT_TRUE(QTest::qWaitFor([&] { return painted(seen) > 20; }))
            << "not repainted in " << seen.name().toStdString();
    }
}

// Arrows move the choice among radio buttons of one parent round and round, past a disabled one.
TEST_F(FormLibraryTest, ArrowsInARadioSetSkipADisabledButton) {
    auto* box = new TGroupBox(&form_);
    box->SetBounds(10, 10, 150, 120);
    std::vector<TRadioButton*> radios;
    std::vector<int> clicks(4);
    for (int i = 0; i < 4; ++i) {
        auto* radio = new TRadioButton(box);
        radio->SetBounds(8, 15 + 24 * i, 120, 17);
        radio->SetCaption(u"Выбор " + std::u16string(1, char16_t(u'1' + i)));
        radio->OnClick = [&clicks, i](TObject*) { ++clicks[std::size_t(i)]; };
        radios.push_back(radio);
    }
    struct Step {
        int from;
        Qt::Key key;
        int to;
    };
    const std::vector<std::pair<std::vector<int>, std::vector<Step>>> rows = {
        {{1},
         {{0, Qt::Key_Down, 2}, {2, Qt::Key_Up, 0}, {0, Qt::Key_Right, 2}, {2, Qt::Key_Left, 0}}},
        {{3}, {{2, Qt::Key_Down, 0}, {0, Qt::Key_Up, 2}}},
        {{0, 2}, {{1, Qt::Key_Down, 3}, {3, Qt::Key_Down, 1}, {1, Qt::Key_Up, 3}}},
    };
    Show();
    for (const auto& [disabled, steps] : rows) {
        for (int i = 0; i < 4; ++i)
            radios[std::size_t(i)]->SetEnabled(std::find(disabled.begin(), disabled.end(), i) ==
                                               disabled.end());
        for (const Step& step : steps) {
            SCOPED_TRACE("from " + std::to_string(step.from) + " by " + std::to_string(step.key));
            QWidget* from = Widget(*radios[std::size_t(step.from)]);
            QTest::mouseClick(from, Qt::LeftButton);
            ASSERT_TRUE(radios[std::size_t(step.from)]->Checked());
            std::fill(clicks.begin(), clicks.end(), 0);
            QTest::keyClick(from, step.key);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(radios[std::size_t(i)]->Checked(), i == step.to) << "button " << i;
                EXPECT_EQ(clicks[std::size_t(i)], i == step.to ? 1 : 0) << "button " << i;
            }
            EXPECT_EQ(QApplication::focusWidget(), Widget(*radios[std::size_t(step.to)]));
        }
    }
}

TEST_F(FormLibraryTest, ALabelReportsWhichButtonPressedIt) {
    auto* label = new TLabel(&form_);
    label->SetBounds(20, 20, 120, 30);
    label->SetCaption(u"Нажмите");
    struct Press {
        TMouseButton button;
        TShiftState shift;
        int x, y;
        int count = 0;
    } got{};
    label->OnMouseDown = [&got](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
        got = {button, shift, x, y, got.count + 1};
    };
    Show();
    struct Row {
        Qt::MouseButton qt;
        Qt::KeyboardModifiers modifiers;
        TMouseButton button;
        TShiftState shift;
    };
    const std::vector<Row> rows = {
        {Qt::RightButton, Qt::NoModifier, TMouseButton::mbRight, 0},
        {Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, TMouseButton::mbRight,
         ssShift | ssCtrl},
        {Qt::LeftButton, Qt::AltModifier, TMouseButton::mbLeft, ssAlt},
        {Qt::MiddleButton, Qt::NoModifier, TMouseButton::mbMiddle, 0},
    };
    const double scale = form_.LayoutScale();
    int presses = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.qt));
        const QPoint at(int(7 * scale), int(11 * scale));
        QTest::mousePress(Widget(*label), row.qt, row.modifiers, at);
        QTest::mouseRelease(Widget(*label), row.qt, row.modifiers, at);
        ASSERT_EQ(got.count, ++presses);
        EXPECT_EQ(got.button, row.button);
        EXPECT_EQ(got.shift, row.shift);
        EXPECT_EQ(got.x, int(at.x() / scale));
        EXPECT_EQ(got.y, int(at.y() / scale));
    }
}

TEST(ApplicationTitle, LowersCyrillicCapitalsAsItDoesLatinOnes) {
    for (const auto& [path, title] : std::vector<std::pair<std::u16string, std::u16string>>{
             {u"ААБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", u"Аабвгдежзийклмнопрстуфхцчшщъыьэюя"},
             {u"ЀЀЁЂЃЄЅІЇЈЉЊЋЌЍЎЏ", u"Ѐѐёђѓєѕіїјљњћќѝўџ"},
             {u"AABCDEFGHIJKLMNOPQRSTUVWXYZ", u"Aabcdefghijklmnopqrstuvwxyz"},
             {u"C:\\ПРОГРАММЫ\\ЁЛКА.EXE", u"Ёлка"},
             {u"ЖЁЛТЫЙ-ЩИТ2.exe", u"Жёлтый-щит2"},
             {u"a@[`{аяѐџ.exe", u"a@[`{аяѐџ"}, // around the ranges, and lower already
         })
        EXPECT_EQ(TitleFromProgramPath(path), title);
}

} // namespace
