// The pane's stand-in for a character without a picture: the character
// drawn from a font that has it, else its code point as text, never a
// missing-glyph box; and the character maps that decide it, read from the
// font's bytes, hand-made tables and cut ones ending at a no-access page.
//
// The fonts: "宋体" is WenQuanYi Zen Hei in the test prefix; DejaVu Sans
// (fonts-dejavu-core, seen by Wine through the system's fonts) has ♔ and 😀,
// which WenQuanYi lacks; no installed font has 𠀀 or 𪚥.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dialog/font_cmap.h"
#include "dialog/picture_pane.h"
#include "dialog/stand_in_font.h"
#include "dialog/text_face.h"
#include "tests/dialog/pane_snapshot.h"
#include "tests/support/pixels.h"

namespace {

using pane_test::Differences;
using pane_test::PaneImage;

// Big-endian table building.
void Put16(std::vector<std::uint8_t>& b, std::uint32_t n)
{
    b.push_back(static_cast<std::uint8_t>(n >> 8));
    b.push_back(static_cast<std::uint8_t>(n));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t n)
{
    Put16(b, n >> 16);
    Put16(b, n & 0xFFFF);
}

// A character map of two Unicode subtables and one Macintosh one:
//   format 4 (3, 1): A-C as glyphs 10-12 by delta; 中 (U+4E2D) through the
//     glyph array as 77; 丁 (U+4E01) through it as 0, absent;
//   format 12 (3, 10): U+20000-U+20001 as glyphs 500-501;
//   format 4 (1, 0), ignored: maps Z (U+005A) to glyph 9.
std::vector<std::uint8_t> HandMadeCmap()
{
    std::vector<std::uint8_t> format4;
    // segments: [0x41, 0x43] delta; [0x4E01, 0x4E2D] range offset; [0xFFFF]
    const std::uint32_t nSegments = 3;
    Put16(format4, 4);
    Put16(format4, 0);  // length, patched below
    Put16(format4, 0);
    Put16(format4, nSegments * 2);
    Put16(format4, 4);
    Put16(format4, 1);
    Put16(format4, 2);
    for (std::uint32_t n : {0x43u, 0x4E2Du, 0xFFFFu})
        Put16(format4, n);
    Put16(format4, 0);
    for (std::uint32_t n : {0x41u, 0x4E01u, 0xFFFFu})
        Put16(format4, n);
    for (std::uint32_t n : {(10u - 0x41u) & 0xFFFF, 0u, 1u})
        Put16(format4, n);
    // The second segment's offset reaches the glyph array just after the
    // offsets: from its own place, past the third offset.
    for (std::uint32_t n : {0u, 4u, 0u})
        Put16(format4, n);
    for (std::uint32_t nCode = 0x4E01; nCode <= 0x4E2D; ++nCode)
        Put16(format4, nCode == 0x4E2D ? 77 : 0);
    format4[2] = static_cast<std::uint8_t>(format4.size() >> 8);
    format4[3] = static_cast<std::uint8_t>(format4.size());

    std::vector<std::uint8_t> format12;
    Put16(format12, 12);
    Put16(format12, 0);
    Put32(format12, 28);
    Put32(format12, 0);
    Put32(format12, 1);
    Put32(format12, 0x20000);
    Put32(format12, 0x20001);
    Put32(format12, 500);

    std::vector<std::uint8_t> mac;
    Put16(mac, 4);
    Put16(mac, 32);
    Put16(mac, 0);
    Put16(mac, 4);
    Put16(mac, 2);
    Put16(mac, 0);
    Put16(mac, 2);
    for (std::uint32_t n : {0x5Au, 0xFFFFu, 0u, 0x5Au, 0xFFFFu, (9u - 0x5Au) & 0xFFFF, 1u, 0u, 0u})
        Put16(mac, n);

    std::vector<std::uint8_t> table;
    Put16(table, 0);
    Put16(table, 3);
    const std::uint32_t nFirst = 4 + 3 * 8;
    Put16(table, 1);
    Put16(table, 0);
    Put32(table, nFirst);
    Put16(table, 3);
    Put16(table, 1);
    Put32(table, nFirst + static_cast<std::uint32_t>(mac.size()));
    Put16(table, 3);
    Put16(table, 10);
    Put32(table, nFirst + static_cast<std::uint32_t>(mac.size() + format4.size()));
    table.insert(table.end(), mac.begin(), mac.end());
    table.insert(table.end(), format4.begin(), format4.end());
    table.insert(table.end(), format12.begin(), format12.end());
    return table;
}

TEST(FontCmap, GlyphsOfTheUnicodeSubtables)
{
    const std::vector<std::uint8_t> table = HandMadeCmap();
    // columns: code point, glyph
    const struct {
        std::uint32_t nCodePoint;
        std::uint32_t nGlyph;
    } cases[] = {
        {0x41, 10}, {0x43, 12}, {0x44, 0}, {0x40, 0}, {0x4E2D, 77}, {0x4E01, 0}, {0x4E2E, 0},
        {0x5A, 0},  // only the Macintosh subtable has it
        {0x20000, 500}, {0x20001, 501}, {0x20002, 0}, {0x1FFFF, 0}, {0xFFFF, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CmapGlyphOf(table.data(), table.size(), c.nCodePoint), c.nGlyph) << std::hex << c.nCodePoint;
}

// The table's bytes placed so that they end where a no-access page begins.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<std::uint8_t>& bytes)
    {
        SYSTEM_INFO info{};
        GetSystemInfo(&info);
        const size_t nPage = info.dwPageSize;
        const size_t nData = (bytes.size() + nPage - 1) / nPage * nPage;
        m_pBase = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, nData + nPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (m_pBase == nullptr)
            return;
        DWORD nOld = 0;
        VirtualProtect(m_pBase + nData, nPage, PAGE_NOACCESS, &nOld);
        m_pData = m_pBase + nData - bytes.size();
        std::copy(bytes.begin(), bytes.end(), m_pData);
    }
    ~GuardedBytes()
    {
        if (m_pBase != nullptr)
            VirtualFree(m_pBase, 0, MEM_RELEASE);
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    const std::uint8_t* Data() const { return m_pData; }

private:
    std::uint8_t* m_pBase = nullptr;
    std::uint8_t* m_pData = nullptr;
};

TEST(FontCmap, ACutTableGivesNoGlyphOrTheRightOneAndIsNotReadPastItsEnd)
{
    const std::vector<std::uint8_t> table = HandMadeCmap();
    for (size_t nBytes = 0; nBytes < table.size(); ++nBytes) {
        const std::vector<std::uint8_t> cut(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(nBytes));
        const GuardedBytes guarded(cut);
        ASSERT_NE(guarded.Data(), nullptr);
        for (std::uint32_t nCodePoint : {0x41u, 0x4E2Du, 0x20001u}) {
            const std::uint32_t nGlyph = CmapGlyphOf(guarded.Data(), nBytes, nCodePoint);
            const std::uint32_t nWhole = CmapGlyphOf(table.data(), table.size(), nCodePoint);
            EXPECT_TRUE(nGlyph == 0 || nGlyph == nWhole) << nBytes << " bytes, U+" << std::hex << nCodePoint;
        }
    }
}

TEST(FontCmap, HostileOffsetsAndCountsGiveNoGlyph)
{
    std::vector<std::uint8_t> table = HandMadeCmap();
    // columns: byte to change, its new value
    const struct {
        size_t nAt;
        std::uint8_t nValue;
    } cases[] = {
        {2, 0xFF}, {3, 0xFF},          // 65,280 and more subtable records
        {20, 0x7F}, {21, 0xFF},        // the format 4 subtable's offset far past the end
        {28, 0xFF},                    // the format 12 subtable's offset far past the end
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> changed = table;
        changed[c.nAt] = c.nValue;
        const GuardedBytes guarded(changed);
        // The format 12 group count's high byte is the last table byte but 11.
        for (std::uint32_t nCodePoint : {0x41u, 0x20000u, 0x30000u})
            EXPECT_LE(CmapGlyphOf(guarded.Data(), changed.size(), nCodePoint), 501u) << c.nAt;
    }
    std::vector<std::uint8_t> manyGroups = table;
    manyGroups[manyGroups.size() - 16] = 0xFF;  // 4 billion groups in 12 bytes
    const GuardedBytes guarded(manyGroups);
    EXPECT_EQ(CmapGlyphOf(guarded.Data(), manyGroups.size(), 0x30000), 0u);
    EXPECT_EQ(CmapGlyphOf(guarded.Data(), manyGroups.size(), 0x20000), 500u);
}

// The WCAG contrast of a grey against white.
double ContrastOnWhite(COLORREF colour)
{
    const double c = GetRValue(colour) / 255.0;
    const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    return 1.05 / (linear + 0.05);
}

TEST(StandIn, ItsGreyReadsAtLeastThreeToOneOnWhite)
{
    EXPECT_EQ(GetRValue(kStandInColour), GetGValue(kStandInColour));
    EXPECT_EQ(GetGValue(kStandInColour), GetBValue(kStandInColour));
    EXPECT_GE(ContrastOnWhite(kStandInColour), 4.5);
    EXPECT_LT(ContrastOnWhite(RGB(160, 160, 160)), 3.0) << "the formula tells the old grey apart";
}

// The pane at 96 DPI, its inside as wide as a real one.
constexpr SIZE kPane = {313, 91};

PaneImage Hatched()
{
    test_support::DibCanvas canvas(kPane.cx, kPane.cy, 32);
    canvas.Fill(RGB(1, 2, 3));
    CPicturePane pane;
    pane.ShowNothing(L" ");  // nothing drawn on the hatch
    CDC dc(canvas.Dc());
    pane.PaintInto(dc, kPane);
    return pane_test::ReadDC(canvas.Dc(), kPane.cx, kPane.cy);
}

PaneImage PaintedStandIn(const wchar_t* pszChar)
{
    test_support::DibCanvas canvas(kPane.cx, kPane.cy, 32);
    canvas.Fill(RGB(1, 2, 3));
    CPicturePane pane;
    pane.ShowNothing(pszChar);
    CDC dc(canvas.Dc());
    pane.PaintInto(dc, kPane);
    return pane_test::ReadDC(canvas.Dc(), kPane.cx, kPane.cy);
}

// The hatch with text drawn on it as a person would write it: in the face,
// 64 pixels, unsmoothed, in the stand-in grey, centred in the inside.
PaneImage ReferenceStandIn(const std::wstring& text, const wchar_t* pszFace, int* pnTextWidth)
{
    const PaneImage hatch = Hatched();
    test_support::DibCanvas canvas(kPane.cx, kPane.cy, 32);
    for (int y = 0; y < kPane.cy; ++y)
        for (int x = 0; x < kPane.cx; ++x)
            SetPixelV(canvas.Dc(), x, y, hatch.At(x, y));
    HFONT hFont = CreateFontW(64, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS,
                              CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FF_SWISS | DEFAULT_PITCH, pszFace);
    HGDIOBJ hOld = SelectObject(canvas.Dc(), hFont);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    SetTextColor(canvas.Dc(), kStandInColour);
    SIZE size{};
    GetTextExtentPoint32W(canvas.Dc(), text.c_str(), static_cast<int>(text.size()), &size);
    *pnTextWidth = size.cx;
    RECT rc = {1, 1, kPane.cx - 1, kPane.cy - 1};
    DrawTextW(canvas.Dc(), text.c_str(), static_cast<int>(text.size()), &rc,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(canvas.Dc(), hOld);
    DeleteObject(hFont);
    return pane_test::ReadDC(canvas.Dc(), kPane.cx, kPane.cy);
}

// The hatch with one glyph of the face, by its index, centred as text is.
PaneImage ReferenceGlyph(WORD nGlyph, const wchar_t* pszFace)
{
    const PaneImage hatch = Hatched();
    test_support::DibCanvas canvas(kPane.cx, kPane.cy, 32);
    for (int y = 0; y < kPane.cy; ++y)
        for (int x = 0; x < kPane.cx; ++x)
            SetPixelV(canvas.Dc(), x, y, hatch.At(x, y));
    HFONT hFont = CreateFontW(64, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS,
                              CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FF_SWISS | DEFAULT_PITCH, pszFace);
    HGDIOBJ hOld = SelectObject(canvas.Dc(), hFont);
    SetBkMode(canvas.Dc(), TRANSPARENT);
    SetTextColor(canvas.Dc(), kStandInColour);
    SIZE size{};
    GetTextExtentPointI(canvas.Dc(), &nGlyph, 1, &size);
    ExtTextOutW(canvas.Dc(), 1 + (kPane.cx - 2 - size.cx) / 2, 1 + (kPane.cy - 2 - size.cy) / 2, ETO_GLYPH_INDEX,
                nullptr, reinterpret_cast<const wchar_t*>(&nGlyph), 1, nullptr);
    SelectObject(canvas.Dc(), hOld);
    DeleteObject(hFont);
    return pane_test::ReadDC(canvas.Dc(), kPane.cx, kPane.cy);
}

struct StandInCase {
    const char* name;
    const wchar_t* pszChar;
    const wchar_t* pszFacePrefix;  // the face expected to have it; nullptr: none has it
    const wchar_t* pszCodePoint;
};

TEST(StandIn, TheCharacterFromAFontThatHasItElseItsCodePoint)
{
    // columns: name, character, face that has it (prefix), code point text
    const StandInCase cases[] = {
        {"ideograph_in_the_text_face", L"\u4E2D", kTextFontFace, L"U+4E2D"},
        {"latin_in_the_text_face", L"Z", kTextFontFace, L"U+005A"},
        {"chess_king_only_in_another_face", L"\u2654", L"DejaVu", L"U+2654"},
        {"emoji_beyond_ffff_in_another_face", L"\U0001F600", L"DejaVu", L"U+1F600"},
        {"extension_b_in_no_face", L"\U00020000", nullptr, L"U+20000"},
        {"extension_b_four_dragons_in_no_face", L"\U0002A6A5", nullptr, L"U+2A6A5"},
    };
    for (const StandInCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StandInText standIn = FindStandIn(c.pszChar);
        EXPECT_EQ(std::wstring(standIn.strCodePoint), c.pszCodePoint);
        const std::wstring face(standIn.strFace);
        const PaneImage seen = PaintedStandIn(c.pszChar);
        EXPECT_EQ(pane_test::StandInDifferences(seen), L"") << "the hatch and the grey alone";
        int nTextWidth = 0;
        if (c.pszFacePrefix == nullptr) {
            EXPECT_EQ(face, L"");
            const PaneImage expected = ReferenceStandIn(c.pszCodePoint, kTextFontFace, &nTextWidth);
            ASSERT_LT(nTextWidth, kPane.cx - 2) << "the code point fits the inside unnarrowed";
            EXPECT_EQ(Differences(seen, expected), L"");
        } else {
            EXPECT_EQ(face.rfind(c.pszFacePrefix, 0), 0u) << "found in " << std::string(face.begin(), face.end());
            EXPECT_NE(standIn.nGlyph, 0);
            if (std::wstring(c.pszChar).size() == 1) {
                // Drawn from its character by the platform in that face.
                const PaneImage expected = ReferenceStandIn(c.pszChar, face.c_str(), &nTextWidth);
                EXPECT_EQ(Differences(seen, expected), L"");
            } else {
                // The platform's text drawing here does not reach a font's
                // glyphs beyond U+FFFF: not the face's missing-glyph box.
                const PaneImage missing = ReferenceGlyph(0, face.c_str());
                EXPECT_NE(Differences(seen, missing), L"");
                EXPECT_EQ(Differences(seen, ReferenceGlyph(standIn.nGlyph, face.c_str())), L"");
            }
        }
    }
}

// A pane too narrow for the code point at its height narrows the text: all
// of it stays inside, none of it cut at the inside's edges.
TEST(StandIn, ACodePointWiderThanThePaneIsNarrowedToIt)
{
    constexpr SIZE kNarrow = {120, 60};
    test_support::DibCanvas canvas(kNarrow.cx, kNarrow.cy, 32);
    canvas.Fill(RGB(1, 2, 3));
    CPicturePane pane;
    pane.ShowNothing(L"\U0002A6A5");
    CDC dc(canvas.Dc());
    pane.PaintInto(dc, kNarrow);
    const PaneImage seen = pane_test::ReadDC(canvas.Dc(), kNarrow.cx, kNarrow.cy);
    EXPECT_EQ(pane_test::StandInDifferences(seen), L"");
    const RECT rc = pane_test::StandInBounds(seen);
    EXPECT_GT(rc.left, 1);
    EXPECT_LT(rc.right, kNarrow.cx - 1);
    EXPECT_GT(rc.right - rc.left, (kNarrow.cx - 2) * 3 / 4) << "narrowed to the width, not far below it";
}

}  // namespace
