#pragma once

#include "SignOrder.h"

#include <string>

// What one press of Calculate produces: either complaints about the size, or a price with the
// order's description. Exactly one of the two halves is filled.
struct TCalcOutcome {
    std::u16string Complaints; // size complaints, lines ended by CR; empty on a priced outcome
    std::u16string PriceText;
    std::u16string Description;

    bool IsComplaint() const { return !Complaints.empty(); }
};

TCalcOutcome RunCalculate(std::u16string_view widthText, std::u16string_view heightText,
                          TSignMaterial material, bool reflective, TSignKind kind,
                          char16_t decimalSeparator);

// One line naming the kind, the size as typed, the material and the reflective face, followed
// by the production note after a "P.S." line when there is one; CR LF between lines.
std::u16string DescribeOrder(const TSignOrder& order);

// The note telling the customer the board is made of parts or may show seams, or empty.
std::u16string ProductionNote(const TSignOrder& order);
