#include "WindowFixture.h"

#include "Native.h"

#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <cstdlib>

namespace {

// A form in a font whose "0" is not 13 pixels high scales every position and size by that
// height / 13, its client area included.
TEST(LayoutScale, FollowsTheHeightOfTheFont) {
    for (int pixels : {11, 15, 22}) {
        TForm form;
        form.SetFont(u"Tahoma", pixels);
        form.SetClientSize(318, 311);
        auto* box = new TGroupBox(&form);
        box->SetBounds(8, 8, 150, 65);
        auto* button = new TButton(box);
        button->SetBounds(5, 25, 17, 17);
        const double scale = form.LayoutScale();
        if (pixels == 11)
            EXPECT_EQ(scale, 1.0);
        else
            EXPECT_GT(scale, pixels / 13.0) << pixels; // the line is taller than the em
        auto px = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
        EXPECT_EQ(Native(form).widget->size(), QSize(px(318), px(311))) << pixels;
        EXPECT_EQ(QtWidget<QGroupBox>(*box)->geometry(), QRect(px(8), px(8), px(150), px(65)))
            << pixels;
        EXPECT_EQ(QtWidget<QPushButton>(*button)->geometry(), QRect(px(5), px(25), px(17), px(17)))
            << pixels;
    }
}

TEST(LayoutScale, AppliesToControlsCreatedBeforeTheFont) {
    TForm form;
    auto* button = new TButton(&form);
    button->SetBounds(10, 20, 30, 40);
    form.SetClientSize(100, 100);
    form.SetFont(u"Tahoma", 26);
    const double scale = form.LayoutScale();
    ASSERT_GT(scale, 1.9);
    EXPECT_EQ(QtWidget<QPushButton>(*button)->geometry(),
              QRect(std::lround(10 * scale), std::lround(20 * scale), std::lround(30 * scale),
                    std::lround(40 * scale)));
    EXPECT_EQ(Native(form).widget->width(), std::lround(100 * scale));
}

TEST_F(WindowTest, TheWindowIsDrawnInTahoma) {
    EXPECT_EQ(QFontInfo(Window()->font()).family(), "Tahoma");
    EXPECT_EQ(Window()->font().pixelSize(), 11);
}

// The price's decimal separator is the user's regional one: this test runs once in the C locale
// and once in a Russian one, each telling it which separator to expect.
TEST_F(WindowTest, ThePriceUsesTheRegionalSeparator) {
    const char* expected = std::getenv("EXPECTED_DECIMAL_SEPARATOR");
    const QString separator = expected ? QString::fromUtf8(expected) : QStringLiteral(".");
    EXPECT_EQ(QString(QChar(DecimalSeparator())), separator);
    form_->EditWidth->SetText(u"55");
    form_->EditHeight->SetText(u"50");
    QTest::mouseClick(Find<QWidget>("RGMaterial")->findChildren<QRadioButton*>().at(1),
                      Qt::LeftButton);
    ASSERT_EQ(form_->RGMaterial->ItemIndex(), 1);
    QTest::mouseClick(Find<QPushButton>("ButtonOK"), Qt::LeftButton);
    EXPECT_EQ(Find<QLineEdit>("EditPrice")->text(), "1577" + separator + "5");
}

} // namespace
