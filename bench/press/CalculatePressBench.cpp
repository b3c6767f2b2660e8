// The time one press of Calculate takes in the real window: from the mouse click on ButtonOK until
// EditPrice and Memo show the new result, and until the window has also repainted them. Two orders
// take turns, so every press really changes both texts.
//
//   calculate_press_bench [PRESSES]     (default 2000; runs offscreen unless QT_QPA_PLATFORM says)

#include "Unit1.h"

#include "Calculate.h"
#include "Native.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Order {
    const char16_t* width;
    const char16_t* height;
};

// Different prices and descriptions; the second has a production note, the first none.
constexpr Order kOrders[] = {{u"90", u"60"}, {u"450", u"150"}};

void Report(const char* what, std::vector<double> us) {
    std::sort(us.begin(), us.end());
    const std::size_t n = us.size();
    const double median = n % 2 ? us[n / 2] : (us[n / 2 - 1] + us[n / 2]) / 2;
    std::printf("  %-34s median %8.1f us   min %8.1f   p90 %8.1f   max %8.1f\n", what, median,
                us.front(), us[n * 9 / 10], us.back());
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int presses = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (presses < 1) {
        std::fprintf(stderr, "usage: calculate_press_bench [PRESSES]\n");
        return 2;
    }
    Application->Initialize(argc, argv);
    TForm1 form;
    Form1 = &form;
    form.Show();
    QWidget* window = Native(form).widget;
    if (!QTest::qWaitForWindowExposed(window)) {
        std::fprintf(stderr, "calculate_press_bench: the window was never shown\n");
        return 1;
    }
    auto* width = QtWidget<QLineEdit>(*form.EditWidth);
    auto* height = QtWidget<QLineEdit>(*form.EditHeight);
    auto* button = QtWidget<QPushButton>(*form.ButtonOK);
    auto* price = QtWidget<QLineEdit>(*form.EditPrice);

    TCalcOutcome expected[2];
    for (int i = 0; i < 2; ++i)
        expected[i] = RunCalculate(kOrders[i].width, kOrders[i].height, TSignMaterial::smFilm,
                                   false, TSignKind::skTrafficScheme, DecimalSeparator());

    const int warmUp = 50;
    std::vector<double> toTexts, toPainted;
    for (int i = 0; i < warmUp + presses; ++i) {
        const int o = i % 2;
        width->setText(ToQt(kOrders[o].width)); // typing is not what is measured
        height->setText(ToQt(kOrders[o].height));
        QCoreApplication::processEvents();

        const auto start = Clock::now();
        QTest::mouseClick(button, Qt::LeftButton);
        const auto texts = Clock::now();
        QCoreApplication::processEvents(); // the repaint the new texts asked for
        const auto painted = Clock::now();

        if (price->text() != ToQt(expected[o].PriceText) ||
            form.Memo->Text() != expected[o].Description) {
            std::fprintf(stderr, "calculate_press_bench: press %d did not show its result\n", i);
            return 1;
        }
        if (i >= warmUp) {
            toTexts.push_back(std::chrono::duration<double, std::micro>(texts - start).count());
            toPainted.push_back(std::chrono::duration<double, std::micro>(painted - start).count());
        }
    }
    std::printf("Calculate press in the real window (%s), %d presses, two orders in turn\n",
                qPrintable(QGuiApplication::platformName()), presses);
    Report("click -> EditPrice and Memo set", toTexts);
    Report("click -> both set and repainted", toPainted);
    Form1 = nullptr;
    return 0;
}
