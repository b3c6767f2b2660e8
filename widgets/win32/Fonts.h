#pragma once

// The form's fonts, the density they are made for, and the measure of a text in them (Fonts.cpp).

#include "Native.h"

// The density of `hwnd`'s monitor, or the system's for null.
UINT DpiOf(HWND hwnd);
// The density the form's fonts are made for: its monitor's once its window exists.
UINT FormDpi(const TForm& form);
// The form's font in a style, made when first asked for.
HFONT FormFont(const TForm& form, TFontStyles style);
// The font of `control`, its form's in its style; null when it is on no form.
HFONT FontOf(const TControl& control);
SIZE TextExtent(HFONT font, std::wstring_view text);
