// The form as the page's HTML: the elements page.js would make for each control, with the same
// classes, names and states, and a style sheet that places them as the program's calls would.
// The program runs once at build time; its Run writes the main form and returns. The page's
// script then takes these elements for its controls (page.js, SC.create) instead of making new
// ones, so the form paints from the HTML and CSS before any script runs.
//
//   signcalc HTML CSS ASCENT DESCENT
// writes the form's elements to HTML and their style to CSS. ASCENT and DESCENT are the line
// metrics of the page's face of the form's font, as its @font-face overrides them (percentages of
// the font's size), by which the page measures the form's line.

#include "Peer.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

struct TNative {
    const TControl* control;
};

namespace {

struct TOptions {
    std::string html, css;
    double ascent = 0, descent = 0; // percentages; 0: the line is not known
};

TOptions& Options() {
    static TOptions options;
    return options;
}

std::string Utf8(std::u16string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD; // a lone surrogate
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Text as HTML, in an element or in a quoted attribute.
std::string Escaped(std::u16string_view text) {
    std::string out;
    for (char c : Utf8(text)) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// An id in a CSS selector: the names are identifiers, anything else escaped.
std::string Selector(std::u16string_view name) {
    std::string out = "#";
    for (char c : Utf8(name)) {
        const auto u = static_cast<unsigned char>(c);
        if (!(std::isalnum(u) || c == '_' || c == '-' || u >= 0x80))
            out += '\\';
        out += c;
    }
    return out;
}

// A length in CSS pixels, as the shortest text that reads back as the same number (as the page's
// script writes it).
std::string Px(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end) + "px";
}

std::string Attribute(const char* name, std::u16string_view value) {
    return std::string(" ") + name + "=\"" + Escaped(value) + "\"";
}

struct TWriter {
    std::string html, css;

    void Rule(const std::string& selector, const std::string& declarations) {
        if (!declarations.empty())
            css += selector + "{" + declarations + "}\n";
    }

    // What page.js's setBounds and setFont give the control's element.
    std::string Style(const TControl& control) {
        std::string s;
        const TBounds b = ScaledBounds(control);
        if (control.Kind() == TControlKind::Form) {
            const auto& form = static_cast<const TForm&>(control);
            s += "width:" + Px(b.width) + ";height:" + Px(b.height) + ";";
            char scale[32];
            const auto end = std::to_chars(scale, scale + sizeof scale, form.LayoutScale()).ptr;
            s += "--scale:" + std::string(scale, end) + ";";
            if (form.FontHeight() > 0) {
                const std::string family = Utf8(form.FontFamily());
                s += "font:" + std::to_string(form.FontHeight()) + "px \"" + family + " web\",\"" +
                     family + "\",sans-serif;line-height:calc(13px * var(--scale));";
            }
            return s;
        }
        s += "left:" + Px(b.left) + ";top:" + Px(b.top) + ";height:" + Px(b.height) + ";";
        s += (control.Kind() == TControlKind::Label ? "min-width:" : "width:") + Px(b.width) + ";";
        const TColor color = control.Font().Color();
        if (color != clWindowText) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF,
                          (color >> 16) & 0xFF);
            s += std::string("color:") + hex + ";";
        }
        const TFontStyles style = control.Font().Style();
        if (style & fsBold)
            s += "font-weight:bold;";
        if (style & fsItalic)
            s += "font-style:italic;";
        if (style & (fsUnderline | fsStrikeOut))
            s += std::string("text-decoration-line:") +
                 (style & fsUnderline
                      ? (style & fsStrikeOut ? "underline line-through" : "underline")
                      : "line-through") +
                 ";";
        return s;
    }

    // The name radio buttons share in `container` (page.js's SC.group).
    static std::u16string Group(const TControl& container) { return container.Name(); }

    // `control`, the `index`th element (from 1) of its parent's, whose selector is `parent`.
    void Control(const TControl& control, const std::string& parent, int index) {
        const TControlKind kind = control.Kind();
        const bool disabled = !control.Enabled();
        const std::string id = control.Name().empty() ? "" : Attribute("id", control.Name());
        const std::string off = disabled ? " disabled" : "";
        const std::string cls = disabled ? " disabled" : "";
        std::string aria;
        if (kind != TControlKind::Edit && kind != TControlKind::Label)
            if (const TLabel* label = LabelNaming(control); label && !label->Name().empty())
                aria = Attribute("aria-labelledby", label->Name());
        const std::string selector = control.Name().empty()
                                         ? parent + ">:nth-child(" + std::to_string(index) + ")"
                                         : Selector(control.Name());
        Rule(selector, Style(control));
        // Every input with autocomplete="off": a reload would otherwise bring back the last
        // visit's checks, which the program would take for the user's.
        const std::string text = Escaped(TextOf(control));
        switch (kind) {
        case TControlKind::Form:
            break; // Form() writes it
        case TControlKind::Label: {
            const TWinControl* named = static_cast<const TLabel&>(control).FocusControl();
            const std::string link = IsLink(control) ? " role=\"link\" tabindex=\"0\"" : "";
            if (named && named->Kind() == TControlKind::Edit)
                html += "<label class=\"control label" + cls + "\"" + id +
                        Attribute("for", named->Name()) + link + ">" + text + "</label>";
            else
                html +=
                    "<span class=\"control label" + cls + "\"" + id + link + ">" + text + "</span>";
            break;
        }
        case TControlKind::Edit: {
            const auto& edit = static_cast<const TLabeledEdit&>(control);
            html += "<input class=\"control edit" + cls + "\" type=\"text\" autocomplete=\"off\" " +
                    "spellcheck=\"false\"" + id + Attribute("value", edit.Text());
            if (edit.MaxLength() > 0)
                html += " maxlength=\"" + std::to_string(edit.MaxLength()) + "\"";
            // A number's field, by page.js's rule (SC.show): a phone's digits keyboard for it
            // from the first tap, before the script has run.
            const std::u16string& value = edit.Text();
            if (!edit.ReadOnly() && edit.MaxLength() > 0 && !value.empty() &&
                value.find_first_not_of(u"0123456789") == std::u16string::npos)
                html += " inputmode=\"numeric\"";
            html += (edit.ReadOnly() ? " readonly" : "") + off + ">";
            break;
        }
        case TControlKind::Memo: {
            const auto& memo = static_cast<const TMemo&>(control);
            // A newline right after the tag would be dropped: the page's LF, as an entity.
            std::string lines = Escaped(WithLineBreaks(memo.Text(), u"\n"));
            std::string body;
            for (char c : lines)
                body += c == '\n' ? std::string("&#10;") : std::string(1, c);
            html += "<textarea class=\"control memo" + cls + "\" spellcheck=\"false\"" + id +
                    (memo.WordWrap() ? " wrap=\"soft\"" : " wrap=\"off\"") +
                    (memo.ReadOnly() ? " readonly" : "") + aria + off + ">" + body + "</textarea>";
            break;
        }
        case TControlKind::Button:
            html += "<button class=\"control button" + cls + "\" type=\"button\"" + id + aria +
                    off + ">" + text + "</button>";
            break;
        case TControlKind::CheckBox:
            html += "<label class=\"control check" + cls + "\"" + id + aria +
                    "><input type=\"checkbox\" autocomplete=\"off\"" +
                    (CheckedOf(control) ? " checked" : "") + off + "><span>" + text +
                    "</span></label>";
            break;
        case TControlKind::RadioButton:
            html += "<input class=\"control radio" + cls +
                    "\" type=\"radio\" autocomplete=\"off\"" +
                    Attribute("name", Group(*control.Parent())) + id +
                    (CheckedOf(control) ? " checked" : "") + aria + off + ">";
            break;
        case TControlKind::GroupBox:
        case TControlKind::RadioGroup: {
            const bool items = kind == TControlKind::RadioGroup;
            bool radios = items;
            for (const auto& child : static_cast<const TWinControl&>(control).Controls())
                radios = radios || child->Kind() == TControlKind::RadioButton;
            html += std::string("<fieldset class=\"control group") + (items ? " items" : "") + cls +
                    "\"" + (radios ? " role=\"radiogroup\"" : "") + id + aria + off + ">";
            if (!text.empty())
                html += "<legend>" + text + "</legend>";
            if (items) {
                const auto& group = static_cast<const TRadioGroup&>(control);
                for (int i = 0; i < static_cast<int>(group.Items().size()); ++i) {
                    html += "<label class=\"item\"><input type=\"radio\" autocomplete=\"off\"" +
                            Attribute("name", Group(control)) + " value=\"" + std::to_string(i) +
                            "\"" + (group.ItemIndex() == i ? " checked" : "") + ">" +
                            Escaped(group.Items()[static_cast<std::size_t>(i)]) + "</label>";
                    const TBounds b = RadioItemBounds(group, i);
                    Rule(selector + ">label:nth-of-type(" + std::to_string(i + 1) + ")",
                         "left:" + Px(b.left) + ";top:" + Px(b.top) + ";width:" + Px(b.width) +
                             ";height:" + Px(b.height) + ";");
                }
            }
            Children(static_cast<const TWinControl&>(control), selector,
                     (text.empty() ? 0 : 1) +
                         (items ? static_cast<int>(
                                      static_cast<const TRadioGroup&>(control).Items().size())
                                : 0));
            html += "</fieldset>";
            break;
        }
        }
    }

    // The controls of `container` (selector `selector`), after its first `before` elements.
    void Children(const TWinControl& container, const std::string& selector, int before) {
        for (const TControl* control : ReadingOrder(container, TLinkStops::AfterTheControls))
            Control(*control, selector, ++before);
    }

    // A form's panel below the caption that stands for its title bar (page.js's "form").
    void Form(const TForm& form) {
        Rule(Selector(form.Name()), Style(form));
        html += std::string("<div class=\"form") +
                (form.Position() == TPosition::poDesktopCenter ? " centred" : "") + "\">" +
                "<div class=\"caption\"" + Attribute("id", form.Name() + u"Caption") + ">" +
                Escaped(form.Caption()) + "</div><div class=\"panel\"" +
                Attribute("id", form.Name()) + ">";
        Children(form, Selector(form.Name()), 0);
        html += "</div></div>\n";
    }
};

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (!file) {
        std::fprintf(stderr, "signcalc: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

TApplication theApplication;

} // namespace

TApplication* Application = &theApplication;

void TApplication::Initialize(int& argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s HTML CSS ASCENT DESCENT\n", argc ? argv[0] : "signcalc");
        std::exit(2);
    }
    TOptions& options = Options();
    options.html = argv[1];
    options.css = argv[2];
    options.ascent = std::strtod(argv[3], nullptr);
    options.descent = std::strtod(argv[4], nullptr);
    // The page's program is signcalc.wasm: its title (see the web backend).
    title_ = u"signcalc";
}

void TApplication::AdoptMainForm(TForm* form) {
    mainForm_.reset(form);
}

// Shows the form, as the page's program does at its start, and writes it.
int TApplication::Run() {
    if (!mainForm_)
        return 1;
    mainForm_->Show();
    TWriter writer;
    writer.Form(*mainForm_);
    WriteFile(Options().html, writer.html);
    WriteFile(Options().css, writer.css);
    return 0;
}

char16_t DecimalSeparator() {
    return u'.';
}

void ShellOpen(std::u16string_view) {}

TNative* PeerCreate(const TControl& control) {
    return new TNative{&control};
}

void PeerDestroy(TNative* native) {
    delete native;
}

// The writer reads every property when the form is shown.
void PeerApply(const TControl&, TProperty) {}

std::u16string PeerText(const TControl& control) {
    return std::u16string(TextOf(control));
}

bool PeerChecked(const TControl& control) {
    return CheckedOf(control);
}

int PeerItemIndex(const TControl& control) {
    return static_cast<const TRadioGroup&>(control).ItemIndex();
}

// The line as the page measures it where its face tells its metrics (page.js, SC.formFont).
int PeerLineHeight(const TForm& form) {
    const TOptions& options = Options();
    if (form.FontHeight() <= 0 || options.ascent <= 0)
        return 0;
    const double px = form.FontHeight();
    return static_cast<int>(std::round(px * options.ascent / 100) +
                            std::round(px * options.descent / 100));
}

// The page widens a label to its caption itself.
int PeerTextWidth(const TControl&, std::u16string_view) {
    return 0;
}

// The layout's own face: every caption fits.
double PeerCaptionsScale(const TForm&) {
    return 1.0;
}

void PeerShow(const TForm&) {}

void PeerClose(const TForm&) {}

// Nothing is shown at the start; a message there would be a fault of the program.
void PeerMessageBox(std::u16string_view title, std::u16string_view text) {
    std::fprintf(stderr, "signcalc: %s: %s\n", Utf8(title).c_str(), Utf8(text).c_str());
    std::exit(1);
}
