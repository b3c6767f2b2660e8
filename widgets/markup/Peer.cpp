// The form as the page's HTML: each control's element as the page's program makes it (Element.h,
// in widgets/web), and a style sheet that places them as the program does. The program runs once
// at build time; its Run writes the main form and returns. The page's program then takes these
// elements for its controls (page.js, SC.make) instead of making new ones, so the form paints
// from the HTML and CSS before any script runs.
//
//   signcalc HTML CSS ASCENT DESCENT
// writes the form's elements to HTML and their style to CSS. ASCENT and DESCENT are the line
// metrics of the page's face of the form's font, as its @font-face overrides them (percentages of
// the font's size), by which the page measures the form's line.

#include "../web/Element.h"
#include "Utf8.h"

#include <cctype>
#include <charconv>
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
std::string IdSelector(std::u16string_view name) {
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
std::string Number(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

struct TWriter {
    std::string html, css;

    // The element's starting style as a rule of the style sheet: the page's policy allows no
    // style attribute.
    void Rule(const std::string& selector, const TElement& element) {
        std::string declarations;
        for (const TElement::TDeclaration& d : element.style)
            if (d.unit)
                declarations += std::string(d.property) + ":" + Number(d.number) + d.unit + ";";
            else if (!d.text.empty())
                declarations += std::string(d.property) + ":" + Utf8(d.text) + ";";
        if (!declarations.empty())
            css += selector + "{" + declarations + "}\n";
    }

    // `element`, selected by `selector`, with the controls of `control` in its control's element.
    void Write(const TElement& element, const std::string& selector, const TControl& control) {
        if (!element.tag) {
            // A newline right after a <textarea>'s tag would be dropped: every LF as an entity.
            for (char c : Escaped(element.text))
                html += c == '\n' ? std::string("&#10;") : std::string(1, c);
            return;
        }
        html += std::string("<") + element.tag;
        for (const TElement::TAttribute& a : element.attributes)
            if (a.value)
                html += std::string(" ") + a.name +
                        (a.value->empty() ? std::string() : "=\"" + Escaped(*a.value) + "\"");
        html += ">";
        Rule(selector, element);
        int index = 0;
        for (const TElement& child : element.children)
            if (child.tag)
                Write(child, Selector(child, selector, ++index), control);
            else
                Write(child, selector, control);
        if (element.control)
            if (const auto* container = dynamic_cast<const TWinControl*>(&control))
                for (const TControl* child : ReadingOrder(*container)) {
                    const TElement e = ElementOf(*child);
                    Write(e, Selector(e, selector, ++index), *child);
                }
        if (std::string_view(element.tag) != "input")
            html += std::string("</") + element.tag + ">";
    }

    // An element by its id, or as the `index`th element (from 1) of its parent's.
    static std::string Selector(const TElement& element, const std::string& parent, int index) {
        const std::u16string* id = element.Attribute("id");
        return id ? IdSelector(*id) : parent + ">:nth-child(" + std::to_string(index) + ")";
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

} // namespace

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

// The form shown, as the page's program shows it at its start, is written.
std::optional<int> PeerRunLoop() {
    const TForm* form = Application->MainForm();
    if (!form)
        return 1;
    TWriter writer;
    // The library's sizes the page's style takes from here rather than restating them.
    writer.css = ":root{--message-text-width:" + std::to_string(kMessageTextPercent) +
                 "vw;--layout-line:" + std::to_string(kLayoutLineHeight) + "}\n";
    writer.Write(ElementOf(*form), ".form", *form);
    writer.html += "\n";
    WriteFile(Options().html, writer.html);
    WriteFile(Options().css, writer.css);
    return 0;
}

char16_t DecimalSeparator() {
    return u'.';
}

void ShellOpen(std::u16string_view) {}

TNative* PeerCreate(TControl& control) {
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
    return ItemIndexOf(static_cast<const TRadioGroup&>(control));
}

// The line as the page measures it where its face tells its metrics (page.js, SC.lineHeight).
int PeerLineHeight(const TForm& form) {
    const TOptions& options = Options();
    if (form.FontHeight() <= 0 || options.ascent <= 0)
        return 0;
    const double px = form.FontHeight();
    return LineHeight(px * options.ascent / 100, px * options.descent / 100);
}

// The page's, the form written in the layout's own face, in which every caption fits.
const TPeerAbilities& PeerAbilities() {
    return kPageAbilities;
}

void PeerShow(TForm&) {}

void PeerClose(const TForm&) {}

// Nothing is shown at the start; a message there would be a fault of the program.
void PeerMessageBox(std::u16string_view title, std::u16string_view text) {
    std::fprintf(stderr, "signcalc: %s: %s\n", Utf8(title).c_str(), Utf8(text).c_str());
    std::exit(1);
}
