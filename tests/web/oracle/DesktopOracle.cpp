// Reads orders from standard input, one a line, and writes what the Calculate command gives for
// each as one line of JSON: {"complaints":…,"price":…,"description":…,"dimensions":[w,h]}, the
// last what the width and the height read as (0: not a number, which the guard empties).
//
// An order's line: width height material reflective kind separator, blank-separated. A text is
// its UTF-16 code units in hexadecimal joined by '.', or '-' for the empty text; the material and
// the kind are ordinals, reflective is 0 or 1, the separator one code unit in hexadecimal.

#include "Calculate.h"
#include "SignOrder.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::u16string Units(const std::string& field) {
    std::u16string text;
    if (field == "-")
        return text;
    std::istringstream in(field);
    for (std::string unit; std::getline(in, unit, '.');)
        text += static_cast<char16_t>(std::stoul(unit, nullptr, 16));
    return text;
}

std::string Json(const std::u16string& text) {
    std::string out = "\"";
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        }
    }
    return out + "\"";
}

} // namespace

int main() {
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream in(line);
        std::string width, height, separator;
        int material = 0, reflective = 0, kind = 0;
        if (!(in >> width >> height >> material >> reflective >> kind >> separator))
            return 2;
        const TCalcOutcome outcome =
            RunCalculate(Units(width), Units(height), static_cast<TSignMaterial>(material),
                         reflective != 0, static_cast<TSignKind>(kind), Units(separator).at(0));
        std::cout << "{\"complaints\":" << Json(outcome.Complaints)
                  << ",\"price\":" << Json(outcome.PriceText)
                  << ",\"description\":" << Json(outcome.Description) << ",\"dimensions\":["
                  << ReadDimension(Units(width)) << "," << ReadDimension(Units(height)) << "]}\n";
    }
    return 0;
}
