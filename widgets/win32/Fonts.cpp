// The form's fonts in Win32, the density they are made for, and the measure of a text in them.
#include "Fonts.h"

namespace {

// The form's fonts, made when first asked for: by family, height, density and style.
struct FontKey {
    std::u16string family;
    int pixelHeight;
    UINT dpi;
    TFontStyles style;
    bool operator==(const FontKey&) const = default;
};
std::vector<std::pair<FontKey, HFONT>> fonts;

} // namespace

UINT DpiOf(HWND hwnd) {
    static const auto getDpiForWindow = User32<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    if (getDpiForWindow && hwnd)
        if (const UINT dpi = getDpiForWindow(hwnd))
            return dpi;
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? UINT(dpi) : 96;
}

UINT FormDpi(const TForm& form) {
    static const UINT systemDpi = DpiOf(nullptr);
    return HasNative(form) && Native(form).dpi ? Native(form).dpi : systemDpi;
}

// The font, 11 × dpi / 96 pixels high for 11; the system's message font until the form has one.
HFONT FormFont(const TForm& form, TFontStyles style) {
    FontKey key{form.FontFamily(), form.FontHeight(), FormDpi(form), style & 15};
    for (const auto& [made, font] : fonts)
        if (made == key)
            return font;
    LOGFONTW font{};
    if (key.family.empty()) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        font = metrics.lfMessageFont;
    } else {
        font.lfHeight = -MulDiv(key.pixelHeight, int(key.dpi), 96);
        font.lfCharSet = DEFAULT_CHARSET;
        const std::wstring family = ToWide(key.family);
        lstrcpynW(font.lfFaceName, family.c_str(), LF_FACESIZE);
    }
    font.lfWeight = style & fsBold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = style & fsItalic ? TRUE : FALSE;
    font.lfUnderline = style & fsUnderline ? TRUE : FALSE;
    font.lfStrikeOut = style & fsStrikeOut ? TRUE : FALSE;
    const HFONT made = CreateFontIndirectW(&font);
    fonts.emplace_back(std::move(key), made);
    return made;
}

HFONT FontOf(const TControl& control) {
    const TForm* form = control.Form();
    if (!form || form == &control)
        return nullptr;
    return FormFont(*form, control.Font().Style());
}

SIZE TextExtent(HFONT font, std::wstring_view text) {
    static const HDC dc = CreateCompatibleDC(nullptr); // of the screen's kind, for any time
    const HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), int(text.size()), &size);
    SelectObject(dc, old);
    return size;
}
