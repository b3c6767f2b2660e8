#pragma once

// The page's element of a control: its tag, attributes, starting style and own parts (a form's
// caption, a check box's input, a group's legend and items), as the page's build writes it into
// the HTML (widgets/markup) and as the page's program makes and keeps it (widgets/web, through
// page.js, which only builds and sets what it is handed). One description, so that the form the
// page was written with and the form a program makes at run time are the same elements.

#include "Peer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TElement {
    struct TAttribute {
        const char* name;
        std::optional<std::u16string> value; // none: the element has no such attribute
    };
    // A CSS declaration: a length (`number` followed by `unit`, "" for a bare number), or `text`,
    // where empty text means the element has none of it.
    struct TDeclaration {
        const char* property;
        double number = 0;
        const char* unit = nullptr;
        std::u16string text;
    };

    const char* tag = nullptr; // null: a text node
    std::u16string text;       // a text node's
    std::vector<TAttribute> attributes;
    std::vector<TDeclaration> style;
    std::vector<TElement> children; // the element's own parts; a control's children follow them
    bool control = false;           // the control's own element, where its child controls go

    // The attribute's value, or null when it has none.
    const std::u16string* Attribute(std::string_view name) const;
    // Adds an attribute, with `value` (none when null), or a flag, present or not.
    TElement& Set(const char* name, std::optional<std::u16string> value);
    TElement& Set(const char* name, const char16_t* value);
    TElement& Flag(const char* name, bool on);
};

// What the page's elements do by themselves, as both of the page's peers say (PeerAbilities), so
// that the form the build writes is in the order the page's program keeps: a label grows to its
// caption (its width is a minimum), Tab reaches links after the other controls, and a phone
// offers its digits keyboard for a number's field.
constexpr TPeerAbilities kPageAbilities{.linksAreFocusStops = true, .numericEdits = true};

// The element of `control` with its properties as they are now.
TElement ElementOf(const TControl& control);

// Whether a change of `property` on `control` changes the elements of other controls of its form
// too: a name, which ids and radio groups are made of (their containers' and the controls' that
// labels name), or the control a label names.
bool ReachesTheForm(const TControl& control, TProperty property);

// The name of the face the page declares for a font family (page.css's @font-face), which the
// form's font names first.
std::u16string FaceOf(std::u16string_view family);
