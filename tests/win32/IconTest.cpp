// The icon in the real Signcalc.exe, read as the program reads it (LoadImageW by the group's name)
// at each size it holds: bitmaps for the small sizes, PNG images from 32 pixels up. Each must load
// as an icon of exactly that size showing the drawing: some pixels opaque, the rest transparent,
// in about the same share at every size.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

#pragma pack(push, 2)
struct GroupEntry { // an icon of the group, as the resource compiler stores it
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

struct Module {
    HMODULE handle;
    explicit Module(const std::wstring& path)
        : handle(LoadLibraryExW(path.c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~Module() {
        if (handle)
            FreeLibrary(handle);
    }
};

// The icon drawn on a background of one colour: its pixels, top row first.
std::vector<std::uint32_t> Draw(HICON icon, int size, std::uint32_t background) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    std::fill(pixels, pixels + size * size, background);
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    std::vector<std::uint32_t> drawn(pixels, pixels + size * size);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return drawn;
}

TEST(ProgramIcon, LoadsAtEverySizeItHolds) {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    path = path.substr(0, path.find_last_of(L"\\/") + 1) + SIGNCALC_PROGRAM;
    const Module program(path);
    ASSERT_TRUE(program.handle) << "cannot open the program's resources";

    const HRSRC group = FindResourceW(program.handle, L"MAINICON", RT_GROUP_ICON);
    ASSERT_TRUE(group);
    const auto* directory =
        static_cast<const WORD*>(LockResource(LoadResource(program.handle, group)));
    const WORD count = directory[2];
    const auto* entries = reinterpret_cast<const GroupEntry*>(directory + 3);
    ASSERT_GE(count, 8) << "16 to 256 pixels";

    double smallestShare = -1;
    for (WORD i = 0; i < count; ++i) {
        const int size = entries[i].width ? entries[i].width : 256;
        SCOPED_TRACE(std::to_string(size) + " pixels");
        const HRSRC image = FindResourceW(program.handle, MAKEINTRESOURCEW(entries[i].id), RT_ICON);
        ASSERT_TRUE(image);
        const auto* data =
            static_cast<const BYTE*>(LockResource(LoadResource(program.handle, image)));
        const bool png = data[0] == 0x89 && data[1] == 'P' && data[2] == 'N' && data[3] == 'G';
        EXPECT_EQ(png, size >= 32) << "bitmaps below 32 pixels, PNG from 32 up";

        const auto icon = static_cast<HICON>(
            LoadImageW(program.handle, L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        ASSERT_TRUE(icon) << "the icon does not load";
        ICONINFO iconInfo{};
        ASSERT_TRUE(GetIconInfo(icon, &iconInfo));
        BITMAP colour{};
        GetObjectW(iconInfo.hbmColor, sizeof colour, &colour);
        DeleteObject(iconInfo.hbmColor);
        DeleteObject(iconInfo.hbmMask);
        EXPECT_EQ(colour.bmWidth, size);
        EXPECT_EQ(colour.bmHeight, size);

        const auto onWhite = Draw(icon, size, 0xFFFFFF);
        const auto onBlack = Draw(icon, size, 0x000000);
        DestroyIcon(icon);
        int opaque = 0, transparent = 0;
        for (std::size_t p = 0; p < onWhite.size(); ++p) {
            opaque += (onWhite[p] & 0xFFFFFF) == (onBlack[p] & 0xFFFFFF);
            transparent += (onWhite[p] & 0xFFFFFF) == 0xFFFFFF && (onBlack[p] & 0xFFFFFF) == 0;
        }
        EXPECT_GT(opaque, 0) << "nothing drawn";
        EXPECT_GT(transparent, 0) << "no transparent part";
        const double share = double(opaque) / (size * size);
        if (smallestShare < 0)
            smallestShare = share;
        EXPECT_NEAR(share, smallestShare, 0.15) << "not the drawing of the smallest size";
    }
}

} // namespace
