#include "WindowFixture.h"

#include "Calculate.h"
#include "Native.h"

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
#include <vector>

namespace {

struct Placement {
    const char* name;
    QRect rect; // in the parent's client area, layout pixels
};

// Every control where the window's layout puts it.
const std::vector<Placement> kLayout = {
    {"GroupBox1", {8, 8, 150, 65}},  {"RadioButton1", {5, 8, 17, 17}},
    {"Label1", {26, 8, 85, 13}},     {"RadioButton2", {5, 25, 17, 17}},
    {"Label2", {26, 25, 86, 13}},    {"RadioButton3", {5, 44, 17, 17}},
    {"Label3", {26, 44, 113, 13}},   {"RGMaterial", {164, 8, 149, 113}},
    {"EditWidth", {8, 100, 67, 21}}, {"EditHeight", {93, 100, 65, 21}},
    {"ButtonOK", {8, 127, 150, 25}}, {"CBCO", {164, 131, 129, 17}},
    {"EditPrice", {8, 175, 67, 21}}, {"Memo", {8, 202, 305, 87}},
    {"Label4", {8, 295, 125, 13}},
};

QRect Scaled(const QRect& r, double scale) {
    auto px = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    return {px(r.x()), px(r.y()), px(r.width()), px(r.height())};
}

TEST_F(WindowTest, EveryControlSitsWhereTheLayoutPutsIt) {
    const double scale = form_->LayoutScale();
    EXPECT_EQ(scale, 1.0) << "the window's font is not drawn 13 pixels high";
    // On a high-dpi screen the toolkit scales the whole window; the layout stays as it is.
    if (const char* ratio = std::getenv("EXPECTED_DEVICE_PIXEL_RATIO")) {
        EXPECT_EQ(Window()->devicePixelRatioF(), std::atof(ratio));
    }
    EXPECT_EQ(Window()->size(), Scaled({0, 0, 318, 311}, scale).size());
    for (const auto& [name, rect] : kLayout) {
        QWidget* w = Find<QWidget>(name);
        ASSERT_TRUE(w);
        const QRect expected = Scaled(rect, scale);
        if (qobject_cast<QLabel*>(w)) { // a label may grow to fit its caption, never shrink
            EXPECT_EQ(w->geometry().topLeft(), expected.topLeft()) << name;
            EXPECT_EQ(w->height(), expected.height()) << name;
            EXPECT_GE(w->width(), expected.width()) << name;
            EXPECT_LE(w->width(), expected.width() + 5) << name;
        } else {
            EXPECT_EQ(w->geometry(), expected) << name;
        }
    }
    // The caption labels of the edits: above, left-aligned, 3 pixels apart, 13 high.
    for (const auto& [edit, caption, width] : {std::tuple{"EditWidth", u"Ширина (см)", 62},
                                               {"EditHeight", u"Высота (см)", 59},
                                               {"EditPrice", u"Цена", 26}}) {
        QWidget* field = Find<QWidget>(edit);
        bool found = false;
        for (QLabel* l : Window()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (l->text() != Qt16(caption))
                continue;
            found = true;
            EXPECT_EQ(l->x(), field->x()) << edit;
            EXPECT_EQ(l->y() + l->height() + std::lround(3 * scale), field->y()) << edit;
            EXPECT_EQ(l->height(), std::lround(13 * scale)) << edit;
            EXPECT_GE(l->width(), std::lround(width * scale)) << edit;
            EXPECT_EQ(field->accessibleName(), Qt16(caption)) << edit;
        }
        EXPECT_TRUE(found) << edit;
    }
}

TEST_F(WindowTest, StartsWithTheDefaultOrder) {
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("Калькулятор щитов"));
    EXPECT_EQ(Find<QLineEdit>("EditWidth")->text(), "300");
    EXPECT_EQ(Find<QLineEdit>("EditHeight")->text(), "200");
    EXPECT_EQ(Find<QLineEdit>("EditWidth")->maxLength(), 4);
    EXPECT_EQ(Find<QLineEdit>("EditHeight")->maxLength(), 4);
    EXPECT_TRUE(Find<QLineEdit>("EditPrice")->text().isEmpty());
    EXPECT_TRUE(Find<QLineEdit>("EditPrice")->isReadOnly());
    EXPECT_TRUE(Find<QPlainTextEdit>("Memo")->toPlainText().isEmpty());
    EXPECT_TRUE(Find<QPlainTextEdit>("Memo")->isReadOnly());
    EXPECT_EQ(Find<QPlainTextEdit>("Memo")->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(Find<QPlainTextEdit>("Memo")->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(Find<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("RadioButton3")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CBCO")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("CBCO")->isEnabled());
    EXPECT_EQ(Find<QCheckBox>("CBCO")->text(), QStringLiteral("Светоотражающий"));
    EXPECT_EQ(Find<QPushButton>("ButtonOK")->text(), QStringLiteral("Рассчитать"));
    EXPECT_FALSE(Find<QPushButton>("ButtonOK")->isDefault());
    EXPECT_EQ(Find<QGroupBox>("GroupBox1")->title(), QString());

    const auto items = Find<QGroupBox>("RGMaterial")->findChildren<QRadioButton*>();
    const QStringList captions = {"Пленка (с ламинацией)", "Банер (с люверсами)", "Пластик 2мм",
                                  "Пластик 4мм", "Металл 0,8 мм"};
    ASSERT_EQ(items.size(), captions.size());
    for (int i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->text(), captions[i]);
        EXPECT_EQ(items[i]->isChecked(), i == 0);
    }
    for (const auto& [label, caption] : {std::pair{"Label1", "Схема движения"},
                                         {"Label2", "Паспорт стройки"},
                                         {"Label3", "Информационный щит"},
                                         {"Label4", "Металлические каркасы"}})
        EXPECT_EQ(Find<QLabel>(label)->text(), QString::fromUtf8(caption));
    // Radio buttons have no text of their own; screen readers take the label beside each.
    EXPECT_EQ(Find<QRadioButton>("RadioButton1")->accessibleName(),
              QStringLiteral("Схема движения"));
    EXPECT_EQ(Find<QRadioButton>("RadioButton3")->accessibleName(),
              QStringLiteral("Информационный щит"));
}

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
    width->selectAll();
    QTest::keyClicks(width, "100");
    QTest::mouseClick(Find<QRadioButton>("RadioButton3"), Qt::LeftButton);
    QTest::mouseClick(Find<QCheckBox>("CBCO"), Qt::LeftButton);
    ASSERT_EQ(width->text(), "100");
    EXPECT_EQ(Find<QLineEdit>("EditPrice")->text(), "8800");
    EXPECT_EQ(Find<QPlainTextEdit>("Memo")->toPlainText(), description);

    QTest::mouseClick(Find<QPushButton>("ButtonOK"), Qt::LeftButton);
    EXPECT_EQ(Find<QLineEdit>("EditPrice")->text(), "5600"); // 1000 + (500 + 800 + 1000) × 2 m²
    EXPECT_EQ(form_->Memo->Text(),
              u"Информационный щит (100х200 см, пленка с ламинацией, светоотражающий)");
}

} // namespace
