#pragma once

// Our small form library: the classes the calculator window is written against. It exposes no
// toolkit type. Forms.cpp keeps every control's properties and every rule; each backend folder
// (qt/, win32/, web/) is the controls' native peer over its toolkit, behind Peer.h.
//
// - Texts are UTF-16, as in the pricing core.
// - Geometry is given in layout pixels at 96 dpi; the backend scales it to the screen and to the
//   form's font.
// - What the user can change (an edit's or a memo's text, a check box's or a radio button's check,
//   a radio group's choice) lives in the control's native part while that exists: Text(),
//   Checked() and ItemIndex() read it there, so the program reads what the control shows however
//   it came to show it (a press, a key, an assistive technology's action, the toolkit itself).
//   The library also keeps the state it last knew, the program's own setting or the last change
//   the toolkit reported. A setter writes that first and the native part after, so that the
//   toolkit's report of the program's own change finds the two alike and raises nothing; a report
//   that finds the native part otherwise is the user's change, raises its event and is known from
//   then on. So a backend reports every change of state its toolkit signals, by whatever means it
//   came, never a gesture alone (a click, a key).
// - Events are plain callbacks. An unset callback does nothing. Only the user raises OnClick of
//   check boxes, radio buttons and radio groups, for a change by any means (the mouse, the keys,
//   an assistive technology's action): setting Checked or ItemIndex from code is silent, and so is
//   a radio button unchecked because another was checked. Setting a different Text from code
//   raises OnChange, as typing does; the text the control already shows raises none.
// - A control belongs to the container it is created in and is destroyed with it; the application
//   destroys the main form after its message loop ends.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TNative;                // a backend's part of one control
enum class TControlKind : int; // what a control is (Peer.h)
struct TLibraryAccess;         // the form library's own reach into a control (Peer.h)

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

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // The control's name, for automation and accessibility tools; never shown.
    void SetName(std::u16string_view name);
    const std::u16string& Name() const { return name_; }

    TWinControl* Parent() const { return parent_; }
    TForm* Form() const; // the form the control is on (itself, for a form), or null
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }

protected:
    TControl(TWinControl* parent, TControlKind kind);

private:
    // The peer machinery, the library's own: its controls' classes, and its shared half and
    // backends through TLibraryAccess (Peer.h), which window code does not include.
    friend struct TLibraryAccess;
    friend class TFont;
    friend class TWinControl;
    friend class TLabel;
    friend class TLabeledEdit;
    friend class TMemo;
    friend class TButton;
    friend class TCheckBox;
    friend class TRadioButton;
    friend class TGroupBox;
    friend class TRadioGroup;
    friend class TForm;

    TControlKind Kind() const { return kind_; }
    // The toolkit's part of the control, made on first use (its parents' first) with every
    // property the control has by then; the form makes the rest when it is shown.
    TNative& Native() const;
    bool HasNative() const { return native_ != nullptr; }
    // Hands a changed property (Peer.h) to the toolkit's part, if that exists yet.
    void Changed(unsigned property) const;

    TWinControl* parent_;
    const TControlKind kind_;
    struct Release {
        void operator()(TNative* native) const; // the backend's
    };
    mutable std::unique_ptr<TNative, Release> native_;
    TFont font_{*this};
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool enabled_ = true;
    std::u16string name_;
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
    // The name screen readers announce for a control that no label names (a text box of its
    // own); a label that names the control gives its caption instead.
    void SetAccessibleName(std::u16string_view name);
    const std::u16string& AccessibleName() const { return accessibleName_; }

protected:
    using TControl::TControl;

private:
    friend class TControl;
    std::vector<std::unique_ptr<TControl>> children_;
    int tabOrder_ = -1;
    std::u16string accessibleName_;
};

class TLabel : public TControl {
public:
    explicit TLabel(TWinControl* parent);
    const std::u16string& Caption() const { return caption_; }
    // A caption wider than the label in the toolkit's rendering widens the label rather than being
    // cut; Width() keeps the layout's value.
    void SetCaption(std::u16string_view caption);
    // The control this label names: screen readers announce the caption as that control's name.
    void SetFocusControl(TWinControl* control);
    TWinControl* FocusControl() const { return focusControl_; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseEvent OnMouseDown;

private:
    std::u16string caption_;
    TWinControl* focusControl_ = nullptr;
};

// A single-line edit with its caption label above it: left-aligned with the edit, 3 pixels between
// the label's bottom and the edit's top. Size the label before placing the edit.
class TLabeledEdit : public TWinControl {
public:
    explicit TLabeledEdit(TWinControl* parent);
    std::u16string Text() const;
    void SetText(std::u16string_view text);
    void SetMaxLength(int length); // in UTF-16 units; 0 means no limit
    int MaxLength() const { return maxLength_; }
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return readOnly_; }
    // The edit takes a number: where the toolkit has an on-screen keyboard, it offers its digits.
    // What can be typed stays as it is; the program reads whatever comes.
    void SetNumeric(bool numeric);
    bool Numeric() const { return numeric_; }
    TLabel& EditLabel() { return *label_; }

    TNotifyEvent OnChange;

private:
    friend struct TLibraryAccess;
    TLabel* label_;
    std::u16string text_;
    int maxLength_ = 0;
    bool readOnly_ = false;
    bool numeric_ = false;
};

class TMemo : public TWinControl {
public:
    explicit TMemo(TWinControl* parent);
    // Lines are separated by CR LF, in both directions.
    std::u16string Text() const;
    void SetText(std::u16string_view text);
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return readOnly_; }
    // Long lines wrap at the memo's width; taken when the memo's native part is made.
    void SetWordWrap(bool wrap);
    bool WordWrap() const { return wordWrap_; }

private:
    friend struct TLibraryAccess;
    std::u16string text_;
    bool readOnly_ = false;
    bool wordWrap_ = false;
};

class TButton : public TWinControl {
public:
    explicit TButton(TWinControl* parent);
    void SetCaption(std::u16string_view caption);
    const std::u16string& Caption() const { return caption_; }
    TNotifyEvent OnClick;

private:
    std::u16string caption_;
};

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TWinControl* parent);
    void SetCaption(std::u16string_view caption);
    const std::u16string& Caption() const { return caption_; }
    bool Checked() const;
    void SetChecked(bool checked);
    TNotifyEvent OnClick;

private:
    friend struct TLibraryAccess;
    std::u16string caption_;
    bool checked_ = false;
};

// Radio buttons with the same parent exclude each other.
class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TWinControl* parent);
    void SetCaption(std::u16string_view caption);
    const std::u16string& Caption() const { return caption_; }
    bool Checked() const;
    void SetChecked(bool checked);
    TNotifyEvent OnClick;

private:
    friend struct TLibraryAccess;
    void UncheckSiblings();
    std::u16string caption_;
    bool checked_ = false;
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TWinControl* parent);
    void SetCaption(std::u16string_view caption);
    const std::u16string& Caption() const { return caption_; }

private:
    std::u16string caption_;
};

// A group box of exclusive choices in one column. OnClick follows every change of the choice by
// the user, with the mouse or the keyboard.
class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TWinControl* parent);
    void SetCaption(std::u16string_view caption);
    const std::u16string& Caption() const { return caption_; }
    void SetItems(const std::vector<std::u16string>& items);
    const std::vector<std::u16string>& Items() const { return items_; }
    int ItemIndex() const; // -1 when nothing is chosen
    void SetItemIndex(int index);
    TNotifyEvent OnClick;

private:
    friend struct TLibraryAccess;
    std::u16string caption_;
    std::vector<std::u16string> items_;
    int itemIndex_ = -1;
};

enum class TBorderStyle { bsSizeable, bsDialog }; // bsDialog: fixed size, only a close box
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TPosition { poDefault, poDesktopCenter };

class TForm : public TWinControl {
public:
    TForm();
    ~TForm() override;
    void SetCaption(std::u16string_view caption);
    const std::u16string& Caption() const { return caption_; }
    void SetBorderStyle(TBorderStyle style);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetFormStyle(TFormStyle style);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetPosition(TPosition position);
    TPosition Position() const { return position_; }
    // The font of every control. Sets the layout scale: a font whose "0" is not 13 pixels high
    // scales every position and size, the client area included, by that height / 13.
    void SetFont(std::u16string_view family, int pixelHeight);
    const std::u16string& FontFamily() const { return fontFamily_; } // empty: the system's
    int FontHeight() const { return fontHeight_; }
    void SetClientSize(int width, int height);
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    void Show();
    void Close();
    bool Showing() const { return shown_; } // shown once at least

    double LayoutScale() const { return scale_; }

private:
    friend struct TLibraryAccess;
    std::u16string caption_;
    TBorderStyle borderStyle_ = TBorderStyle::bsSizeable;
    TFormStyle formStyle_ = TFormStyle::fsNormal;
    TPosition position_ = TPosition::poDefault;
    std::u16string fontFamily_;
    int fontHeight_ = 0;
    double scale_ = 1.0; // of the toolkit's measure of the font (Relayout)
    int clientWidth_ = 0, clientHeight_ = 0;
    bool shown_ = false;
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
    TForm* MainForm() const { return mainForm_.get(); }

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
