#pragma once

// Our small form library: the classes the calculator window is written against. It exposes no
// toolkit type; each backend folder (qt/, win32/, web/) implements these declarations over its
// toolkit.
//
// - Texts are UTF-16, as in the pricing core.
// - Geometry is given in layout pixels at 96 dpi; the backend scales it to the screen and to the
//   form's font.
// - Events are plain callbacks. An unset callback does nothing. Only the user raises OnClick of
//   check boxes, radio buttons and radio groups: setting Checked or ItemIndex from code is silent.
//   Setting a different Text from code raises OnChange, as typing does; the same text raises none.
// - A control belongs to the container it is created in and is destroyed with it; the application
//   destroys the main form after its message loop ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TNative; // a backend's handle of one control

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = unsigned;
using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// 0x00BBGGRR, or one of the system colours below.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWindowText = 0xFF000008; // the system's window-text colour

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

class TControl;

// A control's font colour and style; changing either repaints the control.
class TFont {
public:
    explicit TFont(TControl& control) : control_(control) {}
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);

private:
    TControl& control_;
    TColor color_ = clWindowText;
    TFontStyles style_ = 0;
};

class TWinControl;
class TForm;

class TControl : public TObject {
public:
    ~TControl() override;

    // Position relative to the parent's client area, in layout pixels.
    void SetBounds(int left, int top, int width, int height);
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    bool Enabled() const;
    void SetEnabled(bool enabled);

    // The control's name, for automation and accessibility tools; never shown.
    void SetName(std::u16string_view name);

    TWinControl* Parent() const { return parent_; }
    TForm* Form() const; // the form the control is on (itself, for a form), or null
    TFont& Font() { return font_; }
    TNative& Native() const { return *native_; }

protected:
    TControl(TWinControl* parent, std::unique_ptr<TNative> native);
    virtual void Placed() {} // after the control has moved

private:
    friend class TFont;
    friend class TForm;
    void FontChanged();
    void Place(); // moves the native control to the scaled bounds

    TWinControl* parent_;
    std::unique_ptr<TNative> native_;
    TFont font_{*this};
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

class TWinControl : public TControl {
public:
    ~TWinControl() override;
    // Position in the focus cycle among the siblings; controls without one follow in creation
    // order. Applied when the form is shown.
    void SetTabOrder(int order) { tabOrder_ = order; }
    int TabOrder() const { return tabOrder_; }
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return children_; }
    // The windowed children in the focus cycle's order: by TabOrder, then in creation order.
    std::vector<const TWinControl*> TabStops() const;

protected:
    using TControl::TControl;

private:
    friend class TControl;
    std::vector<std::unique_ptr<TControl>> children_;
    int tabOrder_ = -1;
};

class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);
    std::u16string Caption() const;
    void SetCaption(std::u16string_view caption);
    // The control this label names: screen readers announce the caption as that control's name.
    void SetFocusControl(TWinControl* control);

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseEvent OnMouseDown;

protected:
    // A caption wider than the label in this toolkit's rendering widens the label rather than
    // being cut; Width() keeps the layout's value.
    void Placed() override;
};

// A single-line edit with its caption label above it: left-aligned with the edit, 3 pixels between
// the label's bottom and the edit's top. Size the label before placing the edit.
class TLabeledEdit : public TWinControl {
public:
    explicit TLabeledEdit(TWinControl* parent);
    std::u16string Text() const;
    void SetText(std::u16string_view text);
    void SetMaxLength(int length); // in UTF-16 units; 0 means no limit
    void SetReadOnly(bool readOnly);
    TLabel& EditLabel() { return *label_; }

    TNotifyEvent OnChange;

protected:
    void Placed() override;

private:
    TLabel* label_;
};

class TMemo : public TWinControl {
public:
    explicit TMemo(TWinControl* parent);
    // Lines are separated by CR LF, in both directions.
    std::u16string Text() const;
    void SetText(std::u16string_view text);
    void SetReadOnly(bool readOnly);
    void SetWordWrap(bool wrap);
};

class TButton : public TWinControl {
public:
    explicit TButton(TWinControl* parent);
    void SetCaption(std::u16string_view caption);
    TNotifyEvent OnClick;
};

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TWinControl* parent);
    void SetCaption(std::u16string_view caption);
    bool Checked() const;
    void SetChecked(bool checked);
    TNotifyEvent OnClick;
};

// Radio buttons with the same parent exclude each other.
class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TWinControl* parent);
    void SetCaption(std::u16string_view caption);
    bool Checked() const;
    void SetChecked(bool checked);
    TNotifyEvent OnClick;
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TWinControl* parent);
    void SetCaption(std::u16string_view caption);
};

// A group box of exclusive choices in one column. OnClick follows every change of the choice by
// the user, with the mouse or the keyboard.
class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TWinControl* parent);
    void SetCaption(std::u16string_view caption);
    void SetItems(const std::vector<std::u16string>& items);
    int ItemIndex() const; // -1 when nothing is chosen
    void SetItemIndex(int index);
    TNotifyEvent OnClick;
};

enum class TBorderStyle { bsSizeable, bsDialog }; // bsDialog: fixed size, only a close box
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TPosition { poDefault, poDesktopCenter };

class TForm : public TWinControl {
public:
    TForm();
    ~TForm() override;
    void SetCaption(std::u16string_view caption);
    void SetBorderStyle(TBorderStyle style);
    void SetFormStyle(TFormStyle style);
    void SetPosition(TPosition position);
    // The font of every control. Sets the layout scale: a font whose "0" is not 13 pixels high
    // scales every position and size, the client area included, by that height / 13.
    void SetFont(std::u16string_view family, int pixelHeight);
    void SetClientSize(int width, int height);
    void Show();
    void Close();

    double LayoutScale() const { return scale_; }

private:
    friend class TControl;
    double scale_ = 1.0;
    int clientWidth_ = 0, clientHeight_ = 0;
    bool centred_ = false;
};

class TApplication {
public:
    // Creates the toolkit's application object; takes the command line as main() received it.
    void Initialize(int& argc, char** argv);
    template <class T> void CreateForm(T*& form) {
        form = new T();
        AdoptMainForm(form);
    }
    // Shows the main form and runs the message loop until it closes; returns the exit code.
    int Run();
    // The program's file name up to its first dot, first character kept, the rest in lower case.
    std::u16string Title() const { return title_; }

private:
    void AdoptMainForm(TForm* form);
    std::unique_ptr<TForm> mainForm_;
    std::u16string title_;
};

extern TApplication* Application;

// The title rule of TApplication::Title, for a program path as the system gives it.
std::u16string TitleFromProgramPath(std::u16string_view path);

// A modal box with the text (a new line at each CR), titled with the application's title, no
// icon and one OK button, which Enter and Esc also press. Returns when it is closed.
void ShowMessage(std::u16string_view text);

// Hands an address to the system shell to open; what the shell makes of it is not reported.
void ShellOpen(std::u16string_view address);

// The first character of the user's regional decimal separator, or '.' when it cannot be read
// or is longer than one character. Kept up to date when the system announces a change.
char16_t DecimalSeparator();
