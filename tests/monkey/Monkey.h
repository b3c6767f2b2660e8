#pragma once

#include "WindowFixture.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

// The choices of one run. mt19937_64's output is fixed by the C++ standard, the library's
// distributions are not, so a seed replays the same run with any standard library.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}
    int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
    bool OneIn(int n) { return Below(n) == 0; }
    template <class T> const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
    }

private:
    std::mt19937_64 engine_;
};

// Takes what the window hands to the shell, so that no browser starts.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher();
    ~UrlCatcher() override;
    QStringList opened;

public slots:
    void open(const QUrl& url);
};

// A text for the replay log: printable ASCII as it is, anything else as \uXXXX.
std::string Printable(const QString& text);

class Monkey : public WindowTest {
protected:
    void SetUp() override;

    // Runs `steps` random steps from `seed`, checking the rules after each; stops at the first
    // broken rule and reports the seed, the step and the last actions.
    void Run(std::uint64_t seed, std::uint64_t steps);

    int prices_ = 0, complaints_ = 0, keyedMaterials_ = 0, keyedToggles_ = 0, pastedSizes_ = 0;
    bool failed_ = false;

private:
    struct Boxes {
        int count = 0;
        QString name, text;
        bool dialog = false, closed = true;
    };

    void TypeKey(Dice& dice);
    void Retype(Dice& dice);
    void Paste(Dice& dice);
    void EditField(int f, const std::function<void(QWidget*)>& press);
    void ClickMaterial(Dice& dice);
    void MaterialKey(Dice& dice);
    void ToggleReflective(Dice& dice);
    void ClickKind(Dice& dice);
    void PressCalculate(Dice& dice);
    void PressLink(Dice& dice);

    void FocusInWindow(QWidget* w);
    // Presses, closing with `closer` every modal box that comes up meanwhile.
    Boxes CloseBoxesDuring(Qt::Key closer, const std::function<void()>& press);
    void CheckRules();
    void Check(bool holds, const std::string& what);
    void Log(std::string action);

    std::vector<QLineEdit*> fields_;
    QList<QRadioButton*> materials_;
    std::vector<QRadioButton*> kinds_;
    QCheckBox* reflective_ = nullptr;
    QPushButton* calculate_ = nullptr;
    QLineEdit* price_ = nullptr;
    QLineEdit shadow_; // a plain Qt edit: what typing alone makes of a field's text
    UrlCatcher links_;

    bool wasChecked_ = false, wasEnabled_ = true, toggled_ = false;
    std::uint64_t seed_ = 0, step_ = 0;
    std::deque<std::string> recent_;
};
