/*
 * Drives the window into refusing its sizes and checks the message box that results, then checks
 * the box alone by calling ShowMessage directly. The window tests share one path: a good
 * calculation first fills the price, bad sizes are typed, and a second press of ButtonOK opens the
 * box. Checks made while the box is open run in the second callback given to WithModalBox, which
 * also sends the key that closes it. Checks placed after that call therefore see the window once
 * the box is gone.
 */
#include "WindowFixture.h"

#include "Cases.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Each way of closing the complaint box.
const std::vector<std::pair<const char*, Qt::Key>> kClosers = {{"Esc", Qt::Key_Escape},
                                                               {"Enter", Qt::Key_Return}};

// The box's text for a complaint row: a new line after each line, as each ends with CR.
QString BoxText(const cases::Row& row) {
    QString text;
    // Fields 0 and 1 hold the width and height to type, so the message starts at field 2. A row of
    // four fields gives two lines, each ending in a newline, the last one included.
    for (std::size_t i = 2; i < row.fields.size(); ++i)
        text += Qt16(row.Text(i)) + u'\n';
    return text;
}

// Each complaint case: the sizes typed into the emptied fields, Calculate pressed with the mouse,
// the box's lines, and the old result kept while the box is open and emptied once it is closed.
class Complaint : public WindowTest, public ::testing::WithParamInterface<cases::Row> {};

TEST_P(Complaint, IsShownLineByLineAndEmptiesTheResult) {
    const cases::Row& row = GetParam();
    if (!row.AppliesTo("qt"))
        GTEST_SKIP() << row.Where() << " is not for this backend";
    // The first press calculates from the sizes the window opens with. Without a price on show,
    // the later checks that it is kept and then emptied would prove nothing.
    QTest::mouseClick(Find<QPushButton>("ButtonOK"), Qt::LeftButton);
    const QString price = Find<QLineEdit>("EditPrice")->text();
    ASSERT_FALSE(price.isEmpty());
    for (const char* name : {"EditWidth", "EditHeight"}) {
        QLineEdit* field = Find<QLineEdit>(name);
        field->clear();
        field->setFocus();
        // Comparing with a std::string compares the characters; two plain char pointers would
        // compare addresses. The width takes field 0 and the height field 1.
        TypeKeys(field, row[name == std::string("EditWidth") ? 0 : 1]);
    }
    WithModalBox([&] { QTest::mouseClick(Find<QPushButton>("ButtonOK"), Qt::LeftButton); },
                 [&](QWidget* box) {
                     EXPECT_EQ(box->findChild<QLabel*>()->text().toStdString(),
                               BoxText(row).toStdString());
                     EXPECT_EQ(Find<QLineEdit>("EditPrice")->text(), price);
                     QTest::keyClick(box, Qt::Key_Escape);
                 });
    EXPECT_TRUE(Find<QLineEdit>("EditPrice")->text().isEmpty());
    EXPECT_TRUE(Find<QPlainTextEdit>("Memo")->toPlainText().isEmpty());
}

// The list is read when the tests are registered, and the row's Id becomes part of the test's
// name, so Ids must be unique within the list.
INSTANTIATE_TEST_SUITE_P(Rows, Complaint, ::testing::ValuesIn(cases::Of("complaint")),
                         [](const auto& info) { return info.param.Id(); });

// The box itself, for the first complaint case, closed with each key that closes it.
TEST_F(WindowTest, AComplaintIsShownThenThePriceAndDescriptionAreEmptied) {
    const cases::Row complaint = cases::Of("complaint").at(0);
    for (const auto& [how, key] : kClosers) {
        SCOPED_TRACE(how);
        // Each round starts from good sizes again, because the round before left the complaint's
        // sizes in the fields and the price empty.
        Find<QLineEdit>("EditWidth")->setText("300");
        Find<QLineEdit>("EditHeight")->setText("200");
        QTest::mouseClick(Find<QPushButton>("ButtonOK"), Qt::LeftButton);
        ASSERT_EQ(Find<QLineEdit>("EditPrice")->text(), "8800");
        for (const char* name : {"EditWidth", "EditHeight"}) {
            QLineEdit* field = Find<QLineEdit>(name);
            field->clear();
            field->setFocus();
            TypeKeys(field, complaint[name == std::string("EditWidth") ? 0 : 1]);
        }

        // The key is captured by an explicit copy, since a structured binding cannot be captured
        // by default in C++17.
        WithModalBox(
            [&] { QTest::mouseClick(Find<QPushButton>("ButtonOK"), Qt::LeftButton); },
            [&, key = key](QWidget* box) {
                EXPECT_EQ(box->objectName(), "MessageBox");
                EXPECT_EQ(box->windowTitle(), Qt16(Application->Title()));
                EXPECT_TRUE(box->isModal());
                const auto labels = box->findChildren<QLabel*>();
                // The count is asserted before labels[0] is read, which needs at least one
                // element.
                ASSERT_EQ(labels.size(), 1);
                EXPECT_EQ(labels[0]->text(), BoxText(complaint));
                EXPECT_EQ(labels[0]->textFormat(), Qt::PlainText);
                EXPECT_TRUE(labels[0]->pixmap().isNull()); // no icon
                const auto buttons = box->findChildren<QPushButton*>();
                ASSERT_EQ(buttons.size(), 1);
                EXPECT_EQ(buttons[0]->text(), "OK");
                const QRect screen = box->screen()->geometry();
                EXPECT_LE(std::abs(box->frameGeometry().center().x() - screen.center().x()), 2);
                EXPECT_LE(std::abs(box->frameGeometry().center().y() - screen.center().y()), 2);
                // The old result stays on screen while the box is open.
                EXPECT_EQ(Find<QLineEdit>("EditPrice")->text(), "8800");
                EXPECT_FALSE(Find<QPlainTextEdit>("Memo")->toPlainText().isEmpty());
                QTest::keyClick(box, key);
                EXPECT_FALSE(box->isVisible());
            });
        EXPECT_TRUE(Find<QLineEdit>("EditPrice")->text().isEmpty());
        EXPECT_TRUE(Find<QPlainTextEdit>("Memo")->toPlainText().isEmpty());
    }
}

TEST_F(WindowTest, NothingInAComplaintIsReadAsMarkup) {
    // The carriage return comes out as a newline, while the tags and the entity must stay as
    // typed. No newline follows the last line here, as the text does not end with CR.
    WithModalBox([] { ShowMessage(u"<b>a</b>\rb &amp; c"); },
                 [&](QWidget* box) {
                     QLabel* label = box->findChild<QLabel*>();
                     EXPECT_EQ(label->text(), "<b>a</b>\nb &amp; c");
                     EXPECT_EQ(label->textFormat(), Qt::PlainText);
                     QTest::keyClick(box, Qt::Key_Return);
                 });
}

TEST_F(WindowTest, ALongComplaintWrapsAtHalfTheScreen) {
    std::u16string words;
    for (int i = 0; i < 60; ++i)
        words += u"слово ";
    WithModalBox([&] { ShowMessage(words); },
                 [&](QWidget* box) {
                     QLabel* label = box->findChild<QLabel*>();
                     EXPECT_TRUE(label->wordWrap());
                     EXPECT_LE(label->width(), box->screen()->geometry().width() / 2);
                     // One line of text is about one font height tall, so passing twice that shows
                     // the text really wrapped.
                     EXPECT_GT(label->height(), 2 * label->fontMetrics().height()); // several lines
                     QTest::keyClick(box, Qt::Key_Escape);
                 });
}

// The box's one button stands in the middle of it.
TEST_F(WindowTest, TheMessageBoxsButtonIsCentred) {
    // A short text and one of 200 letters without a space try the centring on very different
    // contents.
    for (const std::u16string& text : {std::u16string(u"Коротко"), std::u16string(200, u'ж')}) {
        WithModalBox([&] { ShowMessage(text); },
                     [&](QWidget* box) {
                         const QPushButton* ok = box->findChild<QPushButton*>();
                         ASSERT_TRUE(ok);
                         // The button's corner is mapped into the box's coordinates so both
                         // centres share one origin. Whole pixels can put them one apart: in a box
                         // 201 wide, a button 80 wide at 60 has its centre at 99, the box at 100.
                         const QRect button(ok->mapTo(box, QPoint(0, 0)), ok->size());
                         EXPECT_LE(std::abs(button.center().x() - box->rect().center().x()), 1)
                             << "the button is at " << button.left() << " of " << box->width();
                         QTest::keyClick(box, Qt::Key_Escape);
                     });
    }
}

// The title rule itself is the library's case (library.tsv's title rows); here, its reading of
// the running program's path.
TEST(ApplicationTitle, IsTheProgramsOwnName) {
    // The expected title is this test program's file name without directory or extension, so
    // renaming the program means changing it here.
    EXPECT_EQ(Application->Title(), u"window_tests");
}

} // namespace
