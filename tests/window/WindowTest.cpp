/*
 * Checks the real calculator window against tables of expected cases and a few fixed orders. The
 * first tests compare geometry, captions, accessible names and starting properties with the table
 * rows. The later ones enter an order through synthetic keys and mouse clicks, press ButtonOK and
 * read the price and description back from the widgets. The fixture gives each test a fresh form,
 * so an order entered in one test does not carry over to another.
 */
#include "WindowFixture.h"

#include "Calculate.h"
#include "Cases.h"
#include "Native.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// Position and size are rounded separately, not edge by edge. At scale 1.5, x = 5 and width = 17
// give 8 and 26, so the right edge lands on 34, although 22 × 1.5 is 33. An expectation worked out
// from scaled edges could therefore be a pixel off.
QRect Scaled(const QRect& r, double scale) {
    auto px = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    return {px(r.x()), px(r.y()), px(r.width()), px(r.height())};
}

// The caption a control shows of its own, where it has one.
std::optional<QString> CaptionOf(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(w))
        return group->title();
    // Line edits and memos end up here, and the layout test then leaves the caption column of
    // their rows uncompared.
    return std::nullopt;
}

TEST_F(WindowTest, EveryControlSitsWhereTheLayoutPutsIt) {
    // A scale other than 1.0 fails the test but does not stop it: the checks below use the
    // measured scale, so they still tell whether the layout is consistent with it.
    const double scale = form_->LayoutScale();
    EXPECT_EQ(scale, 1.0) << "the window's font is not drawn 13 pixels high";
    // On a high-dpi screen the toolkit scales the whole window; the layout stays as it is.
    if (const char* ratio = std::getenv("EXPECTED_DEVICE_PIXEL_RATIO")) {
        EXPECT_EQ(Window()->devicePixelRatioF(), std::atof(ratio));
    }
    const cases::Row form = cases::Of("form").at(0);
    EXPECT_EQ(Window()->size(), Scaled({0, 0, form.Int(1), form.Int(2)}, scale).size());
    for (const cases::Row& row : cases::Of("layout")) {
        const std::string& name = row[0];
        SCOPED_TRACE(row.Where() + " " + name);
        QWidget* w = Find<QWidget>(name.c_str());
        // Find reports a missing widget but still returns null, so the test has to stop here
        // before the pointer is used.
        ASSERT_TRUE(w);
        // geometry() is relative to the parent widget, so the coordinates in a row mean something
        // only if the parent is the one the row names.
        EXPECT_EQ(w->parentWidget()->objectName().toStdString(), row[1]);
        const QRect expected = Scaled({row.Int(2), row.Int(3), row.Int(4), row.Int(5)}, scale);
        if (qobject_cast<QLabel*>(w)) { // a label may grow to fit its caption, never shrink
            EXPECT_EQ(w->geometry().topLeft(), expected.topLeft());
            EXPECT_EQ(w->height(), expected.height());
            EXPECT_GE(w->width(), expected.width());
            EXPECT_LE(w->width(), expected.width() + 5);
        } else {
            EXPECT_EQ(w->geometry(), expected);
        }
        if (const auto caption = CaptionOf(w)) {
            EXPECT_EQ(caption->toStdString(), row[6]);
        }
    }
    // The caption labels of the edits: above, left-aligned, 3 pixels apart, 13 high.
    for (const cases::Row& row : cases::Of("caption")) {
        const std::string& edit = row[0];
        SCOPED_TRACE(row.Where() + " " + edit);
        QWidget* field = Find<QWidget>(edit.c_str());
        bool found = false;
        // The label is looked up by its text among the window's direct children. Each label with
        // that text is checked, and found makes the test fail if there was none.
        for (QLabel* l : Window()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (l->text() != Qt16(row.Text(1)))
                continue;
            found = true;
            EXPECT_EQ(l->x(), field->x());
            // At scale 1 a field at y = 30 needs its label at y = 14, since 14 + 13 + 3 = 30.
            EXPECT_EQ(l->y() + l->height() + std::lround(3 * scale), field->y());
            EXPECT_EQ(l->height(), std::lround(13 * scale));
            EXPECT_GE(l->width(), std::lround(row.Int(2) * scale));
            EXPECT_EQ(field->accessibleName(), Qt16(row.Text(1)));
        }
        EXPECT_TRUE(found);
    }
    // The controls no label names, by their own names.
    for (const cases::Row& row : cases::For("name", "qt")) {
        SCOPED_TRACE(row.Where() + " " + row[0]);
        EXPECT_EQ(Find<QWidget>(row[0].c_str())->accessibleName(), Qt16(row.Text(1)));
    }
}

// One starting property of a control as Qt shows it, in the words of the window's cases.
std::string StartingValue(QWidget* w, const std::string& property) {
    // A cast to the wrong widget class gives null, so a property that does not fit the widget,
    // such as maxlength on a memo, matches no branch and reaches the failure at the end instead of
    // yielding a plausible value.
    const auto* line = qobject_cast<QLineEdit*>(w);
    const auto* memo = qobject_cast<QPlainTextEdit*>(w);
    const auto* button = qobject_cast<QAbstractButton*>(w);
    const auto yes = [](bool b) { return std::string(b ? "yes" : "no"); };
    if (property == "text" && line)
        return line->text().toStdString();
    if (property == "text" && memo)
        return memo->toPlainText().toStdString();
    if (property == "maxlength" && line)
        return std::to_string(line->maxLength());
    if (property == "readonly" && (line || memo))
        return yes(line ? line->isReadOnly() : memo->isReadOnly());
    if (property == "numeric" && line)
        return yes(line->inputMethodHints() & Qt::ImhPreferNumbers);
    if (property == "wraps" && memo)
        return yes(memo->lineWrapMode() == QPlainTextEdit::WidgetWidth);
    // A bar shown as needed counts as present too; the answer is "no" only when both bars are
    // always off.
    if (property == "scrollbars" && memo)
        return yes(memo->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff ||
                   memo->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
    if (property == "checked" && button)
        return yes(button->isChecked());
    if (property == "enabled")
        return yes(w->isEnabled());
    if (property == "default" && qobject_cast<QPushButton*>(w))
        return yes(qobject_cast<QPushButton*>(w)->isDefault());
    // The index is the button's place in findChildren order, the same order the tests use to click
    // an item. With no button checked the result is "-1".
    if (property == "itemindex") {
        const auto items = w->findChildren<QRadioButton*>();
        for (int i = 0; i < items.size(); ++i)
            if (items[i]->isChecked())
                return std::to_string(i);
        return "-1";
    }
    ADD_FAILURE() << "no property " << property << " on " << w->objectName().toStdString();
    return {};
}

TEST_F(WindowTest, StartsWithTheDefaultOrder) {
    EXPECT_EQ(Window()->windowTitle(), Qt16(cases::Of("form").at(0).Text(0)));
    for (const cases::Row& row : cases::For("start", "qt")) {
        QWidget* w = Find<QWidget>(row[0].c_str());
        ASSERT_TRUE(w) << row.Where();
        EXPECT_EQ(StartingValue(w, row[1]), row[2])
            << row.Where() << " " << row[0] << " " << row[1];
    }
    const auto items = Find<QGroupBox>("RGMaterial")->findChildren<QRadioButton*>();
    const std::vector<cases::Row> captions = cases::Of("item");
    // The captions index into items, so a differing count has to end the test before the loop.
    ASSERT_EQ(items.size(), static_cast<qsizetype>(captions.size()));
    for (const cases::Row& row : captions)
        EXPECT_EQ(items[row.Int(0)]->text(), Qt16(row.Text(1))) << row.Where();
    // Radio buttons have no text of their own; screen readers take the label beside each.
    EXPECT_EQ(Find<QRadioButton>("RadioButton1")->accessibleName(),
              QStringLiteral("Схема движения"));
    EXPECT_EQ(Find<QRadioButton>("RadioButton3")->accessibleName(),
              QStringLiteral("Информационный щит"));
}

// Each order of the price table, typed into the fields and chosen with the mouse.
class PriceTable : public WindowTest, public ::testing::WithParamInterface<cases::Row> {};

// Columns 0 and 1 are the keys typed for width and height, 2 is the index of the material button,
// 3 tells whether CBCO is to be checked, and 4 is the expected price.
TEST_P(PriceTable, ShowsThePriceOfTheOrder) {
    const cases::Row& row = GetParam();
    if (!row.AppliesTo("qt"))
        GTEST_SKIP() << row.Where() << " is not for this backend";
    for (const char* name : {"EditWidth", "EditHeight"}) {
        QLineEdit* field = Find<QLineEdit>(name);
        // The fields start out filled, and without clearing them the typed keys would be added to
        // the starting text.
        field->clear();
        field->setFocus();
        TypeKeys(field, row[name == std::string("EditWidth") ? 0 : 1]);
    }
    QTest::mouseClick(Find<QGroupBox>("RGMaterial")->findChildren<QRadioButton*>().at(row.Int(2)),
                      Qt::LeftButton);
    auto* reflective = Find<QCheckBox>("CBCO");
    // A click toggles the box, so it is sent only when the state differs from the row. The
    // assertion after it makes sure the click took effect before a price is computed.
    if (reflective->isChecked() != row.Yes(3))
        QTest::mouseClick(reflective, Qt::LeftButton);
    ASSERT_EQ(reflective->isChecked(), row.Yes(3));
    QTest::mouseClick(Find<QPushButton>("ButtonOK"), Qt::LeftButton);
    // The table writes prices with a comma, which is swapped for the separator in use: "1577,5" is
    // expected as "1577.5" where that is a point.
    EXPECT_EQ(Find<QLineEdit>("EditPrice")->text().toStdString(),
              Qt16(row.Text(4)).replace(u',', QChar(DecimalSeparator())).toStdString());
}

// Id() becomes part of the test's name, so it has to be unique among the rows and consist of
// characters GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Rows, PriceTable, ::testing::ValuesIn(cases::Of("price")),
                         [](const auto& info) { return info.param.Id(); });

// The price agrees with the sum worked out in the next test: 300 × 200 cm is 6 m², and 1000 + (500
// + 800) × 6 = 8800. The description is checked twice, in the control against RunCalculate for the
// same order, and in the widget against literal text.
TEST_F(WindowTest, CalculatePricesTheStartingOrder) {
    QTest::mouseClick(Find<QPushButton>("ButtonOK"), Qt::LeftButton);
    EXPECT_EQ(Find<QLineEdit>("EditPrice")->text(), "8800");
    EXPECT_EQ(form_->Memo->Text(), RunCalculate(u"300", u"200", TSignMaterial::smFilm, false,
                                                TSignKind::skTrafficScheme, u'.')
                                       .Description);
    EXPECT_EQ(
        Find<QPlainTextEdit>("Memo")->toPlainText(),
        QStringLiteral("Схема движения (300х200 см, пленка с ламинацией)\n\nP.S.\nДля удобства "
                       "наклеивания щит будет сделан из частей - шириной не более 1 метра"));
}

TEST_F(WindowTest, AResultStaysUntilTheNextCalculate) {
    QTest::mouseClick(Find<QPushButton>("ButtonOK"), Qt::LeftButton);
    const QString description = Find<QPlainTextEdit>("Memo")->toPlainText();
    QLineEdit* width = Find<QLineEdit>("EditWidth");
    // Selecting the old text makes the first typed digit replace it, so the field ends up as 100.
    width->selectAll();
    QTest::keyClicks(width, "100");
    QTest::mouseClick(Find<QRadioButton>("RadioButton3"), Qt::LeftButton);
    QTest::mouseClick(Find<QCheckBox>("CBCO"), Qt::LeftButton);
    // Shows that the edit really arrived; otherwise an unchanged price below would prove nothing.
    ASSERT_EQ(width->text(), "100");
    EXPECT_EQ(Find<QLineEdit>("EditPrice")->text(), "8800");
    EXPECT_EQ(Find<QPlainTextEdit>("Memo")->toPlainText(), description);

    QTest::mouseClick(Find<QPushButton>("ButtonOK"), Qt::LeftButton);
    EXPECT_EQ(Find<QLineEdit>("EditPrice")->text(), "5600"); // 1000 + (500 + 800 + 1000) × 2 m²
    EXPECT_EQ(form_->Memo->Text(),
              u"Информационный щит (100х200 см, пленка с ламинацией, светоотражающий)");
}

} // namespace
