// A monkey on the real window: thousands of random keys, pastes, clicks and presses from a printed
// seed, with the window's rules checked after every step.
//
//   MONKEY_SEED=<n>   replays a run (the seed is printed at the start and on a failure)
//   MONKEY_STEPS=<n>  how many steps (default 4000)

#include "Monkey.h"

#include "Calculate.h"
#include "Native.h"
#include "ShopAddress.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace {

// Fixed, so a run without MONKEY_SEED repeats the same actions each time; a new number gives a new
// sequence.
constexpr std::uint64_t kDefaultSeed = 20240611;
constexpr std::uint64_t kDefaultSteps = 4000;

// Base 0 lets the value be decimal, hex with 0x, or octal with a leading zero: "0x10" reads as 16
// and "010" as 8. An unset or empty variable gives the fallback, while a text without a leading
// number gives 0, which as a step count runs no steps at all.
std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 0) : fallback;
}

// One key the monkey may press in a dimension field.
struct FieldKey {
    std::string label;
    // Takes the widget as an argument because EditField sends the same key twice, to the field and
    // to the shadow edit.
    std::function<void(QWidget*)> press;
};

// A blank gets a name, since a bare space would be lost in the replay log.
FieldKey Ascii(char c) {
    return {c == ' ' ? "Space" : std::string(1, c), [c](QWidget* w) { QTest::keyClick(w, c); }};
}

FieldKey Special(const char* label, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    return {label, [key, mods](QWidget* w) { QTest::keyClick(w, key, mods); }};
}

// QTest maps only ASCII to keys; other letters arrive as text, as an input method delivers them.
FieldKey Text(const char16_t* text) {
    // The lambda holds its own copy of the text, so the key stays usable after this call returns.
    const QString s = ToQt(text);
    return {Printable(s), [s](QWidget* w) {
                QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, s, Qt::NoModifier);
            }};
}

// Pick draws by index, so adding, removing or reordering keys changes what an old seed replays.
// Digits are left out because TypeKey draws them separately.
const std::vector<FieldKey>& EditingKeys() {
    static const std::vector<FieldKey> keys = {
        Ascii('a'),
        Ascii('F'),
        Ascii('g'),
        Ascii('x'),
        Ascii('X'),
        Ascii('$'),
        Ascii('-'),
        Ascii('+'),
        Ascii(' '),
        Ascii('.'),
        Text(u"ж"),
        Text(u"х"), // Cyrillic ha, the look-alike of x
        Text(u"З"),
        Special("Backspace", Qt::Key_Backspace),
        Special("Delete", Qt::Key_Delete),
        Special("Home", Qt::Key_Home),
        Special("End", Qt::Key_End),
        Special("Left", Qt::Key_Left),
        Special("Right", Qt::Key_Right),
        Special("Ctrl+A", Qt::Key_A, Qt::ControlModifier),
    };
    return keys;
}

// Pieces a pasted text is made of: what reads as a number, what almost does, and what never does.
const std::vector<QString>& PastePieces() {
    // Order and count are part of what a seed replays, as in EditingKeys. The emoji takes two
    // UTF-16 units, so a field's length limit can fall in its middle; the full-width and Arabic
    // digits are digits to Unicode but not ASCII ones.
    static const std::vector<QString> pieces = {
        "0",        "1",  "5",      "6",  "9",  "00",    "50",   "300",      "600",
        " ",        "  ", "+",      "-",  "$",  "x",     "X",    "0x",       "a",
        "F",        "e3", ".",      ",",  "\t", "\n",    "\r\n", ToQt(u"ж"), ToQt(u"х"),
        ToQt(u"Щ"), "😀",  "\u00a0", "１", "٣",  "\u200b"};
    return pieces;
}

// A size as a customer might write it: mostly near the accepted range, now and then in hex, with
// blanks or a sign in front.
QString RandomSize(Dice& dice) {
    // Five times in six the value lies in 45..604, just past the limits of 50 and 600 on both
    // sides, so sizes that get priced and sizes that get a complaint both turn up. Otherwise it is
    // 0..999.
    const int value = dice.OneIn(6) ? dice.Below(1000) : 45 + dice.Below(560);
    // One size in four may get blanks, and then 0, 1 or 2 of them.
    QString text = QString(dice.Below(4) == 0 ? dice.Below(3) : 0, u' ');
    if (dice.OneIn(8))
        text += dice.Below(2) ? u'+' : u'-';
    // A value of 300 with "$" becomes "$12C". With two blanks, a sign and "0x" the text reaches
    // eight characters, twice what CheckRules lets a field hold, so typing it also runs into the
    // length limit.
    if (dice.OneIn(6))
        return text + dice.Pick(std::vector<QString>{"$", "x", "X", "0x"}) +
               QString::number(value, 16).toUpper();
    return text + QString::number(value);
}

QString RandomPaste(Dice& dice) {
    // An empty paste is a case of its own: Ctrl+V with nothing to insert.
    if (dice.OneIn(40))
        return {};
    if (dice.Below(3) == 0)
        return RandomSize(dice);
    // Mostly 1 to 5 pieces, but one time in six 20 to 319, far beyond what a field can hold.
    const int pieces = dice.OneIn(6) ? 20 + dice.Below(300) : 1 + dice.Below(5);
    QString text;
    for (int i = 0; i < pieces; ++i)
        text += dice.Pick(PastePieces());
    return text;
}

// Copies the edit's text, cursor and selection, so the shadow starts each step where the field is.
void CopyEditState(const QLineEdit& from, QLineEdit& to) {
    // The text goes first, because setText drops the selection and moves the cursor to the end.
    to.setText(from.text());
    if (from.hasSelectedText()) {
        const int start = from.selectionStart();
        const int length = from.selectedText().size();
        // A selection made leftwards has its cursor at the start, and a negative length rebuilds
        // that. With "300" selected from the right, setSelection(3, -3) leaves the cursor at 0, so
        // a following Left, Right or typed key acts the same in both edits.
        if (from.cursorPosition() == start)
            to.setSelection(start + length, -length);
        else
            to.setSelection(start, length);
    } else {
        to.setCursorPosition(from.cursorPosition());
    }
}

// Gives the first checked button, or -1 when none is; callers must test for -1 before using it as
// an index. The template serves both the QList of materials and the vector of kinds.
template <class List> int CheckedIndex(const List& buttons) {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
        if (buttons[i]->isChecked())
            return i;
    return -1;
}

bool ReadsAsDimension(const QString& text) {
    // A text that reads as the number zero counts as no dimension, so "0" is refused just like an
    // unreadable text.
    return ReadDimension(FromQt(text)) != 0;
}

} // namespace

UrlCatcher::UrlCatcher() {
    // Qt calls the handler by its name through the meta-object, so `open` has to remain a slot
    // taking a QUrl; renaming it would still compile.
    for (const char* scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

UrlCatcher::~UrlCatcher() {
    // Handlers are registered for the whole process, so both schemes are given back when the
    // fixture ends.
    for (const char* scheme : {"http", "https"})
        QDesktopServices::unsetUrlHandler(scheme);
}

void UrlCatcher::open(const QUrl& url) {
    // The list grows until PressLink clears it, so a link that opens twice shows up as two
    // entries.
    opened << url.toString();
}

std::string Printable(const QString& text) {
    std::string out = "\"";
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Two surrogates that belong together are judged as one code point; a lone one keeps its
        // own value and falls into the surrogate category. `pair` also serves as a number below, 1
        // for the extra unit.
        const bool pair =
            c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t point = pair ? QChar::surrogateToUcs4(c, text[i + 1]) : c.unicode();
        const QChar::Category category = QChar::category(point);
        // Relies on the order of Qt's enum, where the separators, control, format, surrogate,
        // private-use and unassigned categories stand in one unbroken run. The plain space is in
        // that run too and is let through by name.
        const bool invisible = category >= QChar::Separator_Space &&
                               category <= QChar::Other_NotAssigned && point != u' ';
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += char(c.unicode());
        } else if (invisible) { // control characters, odd blanks, lone surrogates
            // An invisible pair is written as two escapes, one for each UTF-16 unit. One escape
            // takes six characters and the terminator, which fits the buffer.
            for (qsizetype unit = i; unit <= i + pair; ++unit) {
                char escaped[12];
                std::snprintf(escaped, sizeof escaped, "\\u%04X", unsigned(text[unit].unicode()));
                out += escaped;
            }
        } else {
            out += QString(text.constData() + i, pair ? 2 : 1).toStdString();
        }
        // Steps over the low surrogate already written with its partner.
        i += pair;
    }
    return out + '"';
}

void Monkey::SetUp() {
    // The base comes first, because the lookups below need the window it sets up.
    WindowTest::SetUp();
    fields_ = {Find<QLineEdit>("EditWidth"), Find<QLineEdit>("EditHeight")};
    // The index in this list is used as the TSignMaterial value in PressCalculate, as the arrow
    // order in MaterialKey and, at 1, as the banner in CheckRules. The buttons' order in the group
    // therefore has to match the enum.
    materials_ = Find<QGroupBox>("RGMaterial")->findChildren<QRadioButton*>();
    kinds_ = {Find<QRadioButton>("RadioButton1"), Find<QRadioButton>("RadioButton2"),
              Find<QRadioButton>("RadioButton3")};
    reflective_ = Find<QCheckBox>("CBCO");
    calculate_ = Find<QPushButton>("ButtonOK");
    price_ = Find<QLineEdit>("EditPrice");
    // The steps draw items with Below(5) and wrap modulo 5, so another count would index past the
    // list or skip items. A fatal failure here keeps the test body from running.
    ASSERT_EQ(materials_.size(), 5);
    for (QLineEdit* field : fields_)
        ASSERT_TRUE(field);
    // Gives the first CheckRules a state to compare with, whatever the window starts with.
    wasChecked_ = reflective_->isChecked();
    wasEnabled_ = reflective_->isEnabled();
}

void Monkey::Log(std::string action) {
    recent_.push_back(std::to_string(step_) + ": " + std::move(action));
    // Twelve lines are kept, not twelve steps: Retype logs a line per key under one step number,
    // so a long retype can fill much of the list.
    if (recent_.size() > 12)
        recent_.pop_front();
}

// Only the first broken rule is reported, since later ones are often its consequences. The action
// under way still runs to its end; Run and Retype look at failed_ to stop. The printed
// MONKEY_STEPS is the failing step, so a replay ends right there.
void Monkey::Check(bool holds, const std::string& what) {
    if (holds || failed_)
        return;
    failed_ = true;
    std::ostringstream report;
    report << what << "\nseed " << seed_ << ", step " << step_ << "; replay: MONKEY_SEED=" << seed_
           << " MONKEY_STEPS=" << step_ << "\nthe last actions:";
    for (const auto& action : recent_)
        report << "\n  " << action;
    ADD_FAILURE() << report.str();
}

void Monkey::Run(std::uint64_t seed, std::uint64_t steps) {
    seed_ = seed;
    Dice dice(seed);
    for (step_ = 1; step_ <= steps && !failed_; ++step_) {
        // The thresholds are running sums of percentages: typing 12, retyping 24, pasting 8,
        // material clicks 8, material keys 6, the reflective box 5, kinds 5, Calculate 26, links
        // 6. A roll of 40 is not below 36 but is below 44, so it pastes. Changing a share changes
        // every old seed's run.
        const int roll = dice.Below(100);
        if (roll < 12)
            TypeKey(dice);
        else if (roll < 36)
            Retype(dice);
        else if (roll < 44)
            Paste(dice);
        else if (roll < 52)
            ClickMaterial(dice);
        else if (roll < 58)
            MaterialKey(dice);
        else if (roll < 63)
            ToggleReflective(dice);
        else if (roll < 68)
            ClickKind(dice);
        else if (roll < 94)
            PressCalculate(dice);
        else
            PressLink(dice);
        QCoreApplication::processEvents(); // whatever the step posted runs before the check
        CheckRules();
    }
}

void Monkey::TypeKey(Dice& dice) {
    // 0 is the width and 1 the height, the order of fields_, so 1 - f is the other field.
    const int f = dice.Below(2);
    // Digits come often enough to build numbers worth pricing.
    const FieldKey key =
        dice.Below(5) < 2 ? Ascii(char('0' + dice.Below(10))) : dice.Pick(EditingKeys());
    Log(std::string(f ? "EditHeight" : "EditWidth") + " key " + key.label);
    EditField(f, key.press);
}

// Selects all and types a size key by key, as one step per key.
void Monkey::Retype(Dice& dice) {
    const int f = dice.Below(2);
    const std::string name = f ? "EditHeight" : "EditWidth";
    const QString text = RandomSize(dice);
    Log(name + " retype " + Printable(text));
    // The selection made here stays in the field, and the next EditField copies it to the shadow,
    // so the first typed key replaces the old text in both.
    EditField(f, [](QWidget* w) { QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier); });
    for (QChar c : text) {
        // Ends the retype at the first broken rule, so the report's last action stays the one that
        // broke it.
        if (failed_)
            return;
        const FieldKey key = Ascii(char(c.unicode())); // a size is ASCII
        Log(name + " key " + key.label);
        EditField(f, key.press);
        // Half-typed sizes have to keep the rules too. When a key makes the text unreadable the
        // field is emptied and later keys start from there, so the field may end with less than
        // the logged size.
        CheckRules();
    }
}

void Monkey::Paste(Dice& dice) {
    const int f = dice.Below(2);
    const QString text = RandomPaste(dice);
    Log(std::string(f ? "EditHeight" : "EditWidth") + " Ctrl+V " + Printable(text));
    QGuiApplication::clipboard()->setText(text);
    // Rules out the clipboard first; otherwise a text it altered would be blamed on the field.
    Check(QGuiApplication::clipboard()->text() == text, "the clipboard did not take the text");
    const QString before = fields_[f]->text();
    EditField(f, [](QWidget* w) { QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); });
    // Counts a paste only when it changed the field and left something in it, so refused and empty
    // pastes do not satisfy the check at the end of the test.
    pastedSizes_ += !fields_[f]->text().isEmpty() && fields_[f]->text() != before;
}

// The field is judged against a plain Qt edit that takes the same key from the same state: the
// field must hold what that edit holds when it reads as a non-zero number, and be empty otherwise.
void Monkey::EditField(int f, const std::function<void(QWidget*)>& press) {
    QLineEdit* field = fields_[f];
    // The limit has to be set before the text is copied and the key pressed, or the shadow could
    // grow longer than the field and the two would differ for no fault of the field.
    shadow_.setMaxLength(field->maxLength());
    CopyEditState(*field, shadow_);
    const QString otherBefore = fields_[1 - f]->text();
    // Both edits get the same press from the same state. From "30" with the cursor at the end, key
    // 5 gives "305" and cursor 3 in both; in an empty field, key 0 gives the shadow "0", which
    // counts as no dimension, so the field must stay empty.
    press(field);
    press(&shadow_);
    const QString name = field->objectName();
    if (ReadsAsDimension(shadow_.text())) {
        Check(field->text() == shadow_.text(), name.toStdString() + " holds " +
                                                   Printable(field->text()) + ", typing gave " +
                                                   Printable(shadow_.text()));
        Check(field->cursorPosition() == shadow_.cursorPosition(),
              name.toStdString() + ": cursor at " + std::to_string(field->cursorPosition()) +
                  ", typing put it at " + std::to_string(shadow_.cursorPosition()));
    } else {
        Check(field->text().isEmpty(), name.toStdString() + " holds " + Printable(field->text()) +
                                           ", but typing gave " + Printable(shadow_.text()) +
                                           ", which does not read as a non-zero number");
    }
    Check(fields_[1 - f]->text() == otherBefore, "typing into " + name.toStdString() +
                                                     " changed the other field to " +
                                                     Printable(fields_[1 - f]->text()));
}

void Monkey::ClickMaterial(Dice& dice) {
    const int item = dice.Below(5);
    Log("RGMaterial click item " + std::to_string(item));
    QRadioButton* button = materials_[item];
    // A radio button reacts over its indicator and label, not over its whole width, so the click
    // goes near the left edge instead of the centre.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(6, button->height() / 2));
    Check(button->isChecked(), "a click did not choose material " + std::to_string(item));
}

void Monkey::MaterialKey(Dice& dice) {
    // Tab lands on the chosen item; a press elsewhere in the group, released outside it, may
    // focus another one. From either, the arrows choose the next item round the group.
    const int item = dice.OneIn(3) ? dice.Below(5) : CheckedIndex(materials_);
    const bool down = dice.Below(2);
    if (item < 0)
        return; // CheckRules reports it
    Log("RGMaterial focus item " + std::to_string(item) + ", " + (down ? "Down" : "Up"));
    QRadioButton* button = materials_[item];
    FocusInWindow(button);
    // Read after the focus has moved, so that keyedMaterials_ counts what the key changed and not
    // what focusing may have changed.
    const int before = CheckedIndex(materials_);
    QTest::keyClick(button, down ? Qt::Key_Down : Qt::Key_Up);
    // Adding 4 modulo 5 is one step back without a negative number: Up from item 0 gives 4, and
    // Down from item 4 gives 0. The count starts from the focused item, which need not be the
    // chosen one.
    const int expected = (item + (down ? 1 : 4)) % 5;
    Check(CheckedIndex(materials_) == expected && materials_[expected]->hasFocus(),
          "the arrow chose material " + std::to_string(CheckedIndex(materials_)) + ", expected " +
              std::to_string(expected));
    keyedMaterials_ += CheckedIndex(materials_) != before;
}

void Monkey::ToggleReflective(Dice& dice) {
    const bool byMouse = dice.Below(2);
    Log(std::string("CBCO ") + (byMouse ? "click" : "Space"));
    if (byMouse) {
        QTest::mouseClick(reflective_, Qt::LeftButton);
    } else {
        FocusInWindow(reflective_); // a disabled box takes no focus and ignores the key
        const bool before = reflective_->isChecked();
        QTest::keyClick(reflective_, Qt::Key_Space);
        keyedToggles_ += reflective_->isChecked() != before;
    }
    // Set even if the box was disabled and ignored the press; CheckRules combines it with
    // wasEnabled_ to decide whether a change was due.
    toggled_ = true;
}

void Monkey::ClickKind(Dice& dice) {
    const int kind = dice.Below(3);
    Log("RadioButton" + std::to_string(kind + 1) + " click");
    QTest::mouseClick(kinds_[kind], Qt::LeftButton);
    Check(kinds_[kind]->isChecked(), "a click did not choose kind " + std::to_string(kind + 1));
}

void Monkey::PressCalculate(Dice& dice) {
    const bool byMouse = dice.Below(2);
    const Qt::Key closer = dice.Below(2) ? Qt::Key_Escape : Qt::Key_Return;

    // The inputs are read before the press, both to compute the expected outcome and to prove
    // afterwards that Calculate left them alone.
    const int material = CheckedIndex(materials_), kind = CheckedIndex(kinds_);
    const QString width = fields_[0]->text(), height = fields_[1]->text();
    const bool reflective = reflective_->isChecked();
    std::ostringstream action;
    action << "ButtonOK " << (byMouse ? "click" : "Space") << " on " << Printable(width) << " x "
           << Printable(height) << ", material " << material << ", kind " << kind + 1
           << (reflective ? ", reflective" : "") << "; a box is closed with "
           << (closer == Qt::Key_Escape ? "Esc" : "Enter");
    Log(action.str());
    if (material < 0 || kind < 0)
        return; // CheckRules reports it
    // The expected result comes from the same RunCalculate the pricing tests cover, so this step
    // judges how the window passes its inputs and shows the outcome, not the arithmetic. The
    // indices are cast straight to the enums.
    const TCalcOutcome expected =
        RunCalculate(FromQt(width), FromQt(height), static_cast<TSignMaterial>(material),
                     reflective, static_cast<TSignKind>(kind), DecimalSeparator());

    // A modal box runs its own event loop inside the press, so the press returns only once the box
    // is closed; the closing has to happen meanwhile.
    const Boxes boxes = CloseBoxesDuring(closer, [&] {
        if (byMouse) {
            QTest::mouseClick(calculate_, Qt::LeftButton);
        } else {
            FocusInWindow(calculate_);
            QTest::keyClick(calculate_, Qt::Key_Space);
        }
    });

    if (expected.IsComplaint()) {
        ++complaints_;
        QString lines = ToQt(expected.Complaints);
        // Complaints end their lines with a carriage return, while the box's label is expected to
        // hold line feeds.
        lines.replace(u'\r', u'\n');
        Check(boxes.count == 1, "a complaint showed " + std::to_string(boxes.count) + " boxes");
        Check(boxes.name == "MessageBox" && boxes.dialog,
              "the complaint box is not the MessageBox dialog");
        Check(boxes.text == lines,
              "the box says " + Printable(boxes.text) + ", expected " + Printable(lines));
        Check(boxes.closed, "the box did not close on its key");
        // The price and description of an earlier order must not stay beside a complaint.
        Check(price_->text().isEmpty(),
              "after a complaint the price shows " + Printable(price_->text()));
        Check(form_->Memo->Text().empty(),
              "after a complaint the description shows " + Printable(ToQt(form_->Memo->Text())));
    } else {
        ++prices_;
        Check(boxes.count == 0, "a priced order showed a box saying " + Printable(boxes.text));
        Check(price_->text() == ToQt(expected.PriceText),
              "the price shows " + Printable(price_->text()) + ", expected " +
                  Printable(ToQt(expected.PriceText)));
        Check(form_->Memo->Text() == expected.Description,
              "the description shows " + Printable(ToQt(form_->Memo->Text())) + ", expected " +
                  Printable(ToQt(expected.Description)));
    }
    Check(fields_[0]->text() == width && fields_[1]->text() == height &&
              reflective_->isChecked() == reflective && materials_[material]->isChecked() &&
              kinds_[kind]->isChecked(),
          "Calculate changed the order's inputs");
}

void Monkey::PressLink(Dice& dice) {
    static const std::vector<std::pair<const char*, const char16_t*>> links = {
        {"Label1", u"/?ua=25"},
        {"Label2", u"/?ua=1131"},
        {"Label3", u"/?ua=1130"},
        {"Label4", u"/prices/Ramvik.exe"}};
    static const std::vector<std::pair<const char*, Qt::MouseButton>> buttons = {
        {"left", Qt::LeftButton}, {"right", Qt::RightButton}, {"middle", Qt::MiddleButton}};
    const auto& [name, path] = dice.Pick(links);
    const auto& [buttonName, button] = dice.Pick(buttons);
    Log(std::string(name) + " " + buttonName + " click");
    // Emptied before each click, so that the comparison below sees this click's URLs alone.
    links_.opened.clear();
    QTest::mouseClick(Find<QLabel>(name), button, Qt::NoModifier, QPoint(3, 3));
    // The whole list is compared, so a click that opens nothing, opens twice or opens another
    // address fails. All three mouse buttons are expected to open the link.
    const QStringList expected = {ToQt(kShopAddress) + ToQt(path)};
    Check(links_.opened == expected,
          std::string(name) + " opened " + links_.opened.join(' ').toStdString());
}

// Focuses `w` the way a user's click on the window would leave it: the window active first (a
// closed box may have left none active on this platform).
void Monkey::FocusInWindow(QWidget* w) {
    if (!Window()->isActiveWindow()) {
        Window()->activateWindow();
        (void)QTest::qWaitForWindowActive(Window());
    }
    // Keyboard focus takes effect in an active window; without it hasFocus would be false and
    // MaterialKey's check would fail. The result of the wait is dropped, so a window that stays
    // inactive shows up in later checks instead.
    w->setFocus(Qt::OtherFocusReason);
}

Monkey::Boxes Monkey::CloseBoxesDuring(Qt::Key closer, const std::function<void()>& press) {
    Boxes boxes;
    // The timer also fires inside the box's nested event loop, and that is how a key reaches the
    // box while `press` is still blocked. With no box, the result stays at count 0, an empty text
    // and closed.
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        ++boxes.count;
        boxes.name = box->objectName();
        boxes.dialog = qobject_cast<QDialog*>(box) != nullptr;
        if (auto* label = box->findChild<QLabel*>())
            boxes.text = label->text();
        QTest::keyClick(box, closer);
        // A box that survived its key is noted and then closed anyway. Otherwise the next tick
        // would count it again and `press` might not return.
        if (box->isVisible()) {
            boxes.closed = false;
            box->close(); // the run goes on to report it
        }
    });
    poll.start();
    press();
    poll.stop();
    return boxes;
}

void Monkey::CheckRules() {
    for (QLineEdit* field : fields_) {
        const QString text = field->text();
        const std::string name = field->objectName().toStdString();
        // Counted in UTF-16 units, as QLineEdit counts its limit, so one emoji uses two of the
        // four.
        Check(text.size() <= 4, name + " holds " + std::to_string(text.size()) + " UTF-16 units");
        Check(text.isEmpty() || ReadsAsDimension(text),
              name + " holds " + Printable(text) + ", which does not read as a non-zero number");
    }
    int checked = 0;
    for (QRadioButton* item : materials_)
        checked += item->isChecked();
    Check(checked == 1, std::to_string(checked) + " materials are chosen");
    const bool banner = materials_[1]->isChecked();
    if (banner)
        Check(!reflective_->isChecked() && !reflective_->isEnabled(),
              "the banner is chosen but CBCO is " +
                  std::string(reflective_->isChecked() ? "checked" : "unchecked") + " and " +
                  (reflective_->isEnabled() ? "enabled" : "disabled"));
    else
        Check(reflective_->isEnabled(), "CBCO is disabled with a material other than the banner");
    // A material other than the banner keeps the reflective face as it was; only the box's own
    // toggle changes it.
    const bool expectChecked = banner                    ? false
                               : toggled_ && wasEnabled_ ? !wasChecked_
                                                         : wasChecked_;
    // One toggle flips the box if it was enabled: unchecked becomes checked. Under the banner the
    // box must be unchecked, and that state is stored below, so after a checked box and then the
    // banner, the next material is expected to show it unchecked.
    Check(reflective_->isChecked() == expectChecked,
          std::string("CBCO is ") + (reflective_->isChecked() ? "checked" : "unchecked") +
              ", expected " + (expectChecked ? "checked" : "unchecked"));
    // Stored after the comparison as the base for the next check. Clearing toggled_ lets one
    // toggle account for one change, which matters as Retype calls this several times within a
    // step.
    wasChecked_ = reflective_->isChecked();
    wasEnabled_ = reflective_->isEnabled();
    toggled_ = false;

    checked = 0;
    for (QRadioButton* kind : kinds_)
        checked += kind->isChecked();
    Check(checked == 1, std::to_string(checked) + " kinds are chosen");
    Check(QApplication::activeModalWidget() == nullptr, "a modal box is left open");
}

TEST_F(Monkey, KeepsTheWindowsRulesUnderRandomInput) {
    const std::uint64_t seed = EnvNumber("MONKEY_SEED", kDefaultSeed);
    const std::uint64_t steps = EnvNumber("MONKEY_STEPS", kDefaultSteps);
    // Printed before the run, so the seed is known even if the window crashes midway.
    std::cout << "monkey: seed " << seed << ", " << steps
              << " steps (set MONKEY_SEED and MONKEY_STEPS to change)" << std::endl;
    RecordProperty("seed", std::to_string(seed));
    Run(seed, steps);
    std::cout << "monkey: " << prices_ << " prices, " << complaints_ << " complaints, "
              << keyedMaterials_ << " materials and " << keyedToggles_
              << " reflective faces changed by keyboard, " << pastedSizes_ << " sizes pasted"
              << std::endl;
    if (!failed_ && steps >= 1000) { // a run that never got this far proved little
        EXPECT_GT(prices_, 0);
        EXPECT_GT(complaints_, 0);
        // Keyboard toggles are the rarest of these: 5 steps in 100 go to the box and about half of
        // them use Space, so some 25 come in 1000 steps, fewer while the banner disables it. Short
        // replays are exempt for that reason.
        EXPECT_GT(keyedMaterials_, 0);
        EXPECT_GT(keyedToggles_, 0);
        EXPECT_GT(pastedSizes_, 0);
    }
}
