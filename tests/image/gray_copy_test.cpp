// Gray copies: colour tables up to 8 bits per pixel, pixels from 16 bits on,
// the transparent colour kept while DRAW_TRANSPARENT is set, the source
// never touched.

#include "image/gray_conversion.h"
#include "image/image_holder.h"
#include "tests/image/picture_builders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using image_tests::ColourTable;
using image_tests::DibView;
using image_tests::TestDib;
using image_tests::ViewDib;

namespace {

// Magenta stands in as the transparent colour in these tests. Its gray is (30 * 255 + 11 * 255) /
// 100 = 104, so a kept pixel and a converted one cannot be mistaken for each other.
constexpr COLORREF MAGENTA = RGB(255, 0, 255);

// An RGBQUAD starts with blue while a COLORREF has red in its lowest byte, so the channels are
// swapped here: RGB(255, 0, 0) becomes {0, 0, 255, 0}.
RGBQUAD Quad(COLORREF colour)
{
    return RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
}

// The reserved byte is dropped, so table entries that differ only there compare equal.
COLORREF ColourOf(const RGBQUAD& q)
{
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// Reads pixel x, not byte x, with the low byte first: the bytes 1F 7C give 0x7C1F. The caller
// keeps x within the row.
WORD Word16(const BYTE* pRow, int x)
{
    return static_cast<WORD>(pRow[2 * x] | (pRow[2 * x + 1] << 8));
}

// Writes straight into the bitmap's bits, past any colour conversion by the platform. That is the
// way to set bit 15 or one exact 5-bit level.
void SetWord16(BYTE* pRow, int x, WORD value)
{
    pRow[2 * x] = static_cast<BYTE>(value & 0xFF);
    pRow[2 * x + 1] = static_cast<BYTE>(value >> 8);
}

// Owns the copy that MakeGrayCopy hands over.
struct GrayCopy {
    HBITMAP hBitmap;
    explicit GrayCopy(HBITMAP h) : hBitmap(h) {}
    ~GrayCopy()
    {
        // Null is a normal value here, since GrayOf returns it when the source cannot be read.
        if (hBitmap != nullptr)
            DeleteObject(hBitmap);
    }
    // A second owner of the same handle would delete the bitmap twice.
    GrayCopy(const GrayCopy&) = delete;
    GrayCopy& operator=(const GrayCopy&) = delete;
};

// Holds the screen's DC for one scope. A DC from GetDC goes back through ReleaseDC, and the
// destructor body runs while m_dc still exists, so the handle can still be read from it.
class ScreenDC {
public:
    ScreenDC() : m_dc(GetDC(nullptr)) {}
    ~ScreenDC() { ReleaseDC(nullptr, m_dc.GetSafeHdc()); }
    CDC* operator->() { return &m_dc; }
    CDC* Get() { return &m_dc; }

private:
    CDC m_dc;
};

// Runs MakeGrayCopy on a new holder each time, so flags and transparent colour never carry over
// from one call to the next. No picture is attached; the source goes in as an argument. The caller
// owns the result, which outlives both the holder and the screen DC, and usually wraps it in
// GrayCopy.
HBITMAP GrayOf(HBITMAP hSrc, UINT nDrawFlags = 0, COLORREF clrTransparent = CLR_AUTO)
{
    CNivImage image;
    image.m_nDrawFlags = nDrawFlags;
    image.m_clrTransparent = clrTransparent;
    ScreenDC screen;
    return image.MakeGrayCopy(screen.Get(), hSrc);
}

// ---------------------------------------------------------------------------
// Colour tables (1, 4 and 8 bits per pixel)

struct TableCase {
    int bitsPerPixel;
    // The number of entries is also the width of the test picture, one column for each entry.
    std::vector<COLORREF> palette;
    // Read with the same index as palette, so both lists need the same length.
    std::vector<BYTE> grays;  // the gray value each palette entry must become
};

// GoogleTest finds this overload through the namespace of the parameter type and prints its text
// for a failing case instead of a dump of raw bytes.
void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << c.bitsPerPixel << " bpp";
}

class ColourTablePath : public ::testing::TestWithParam<TableCase> {};

// Up to 8 bits the conversion may change only the colour table. The test therefore compares the
// table with the expected grays and the pixel rows, as raw indices, with those of the source.
TEST_P(ColourTablePath, GraysEveryEntryAndKeepsTheIndices)
{
    const TableCase& c = GetParam();
    std::vector<RGBQUAD> palette;
    for (COLORREF colour : c.palette)
        palette.push_back(Quad(colour));
    const int n = static_cast<int>(palette.size());
    TestDib source(n, 2, c.bitsPerPixel, palette);
    // Pixel x of row 0 shows entry x, row 1 the entries in reverse.
    source.Paint([&](int x, int y) { return c.palette[y == 0 ? x : n - 1 - x]; });
    // The rows are saved before the call, so the later comparison does not depend on what the call
    // leaves in the source.
    const std::vector<BYTE> sourceRow0(source.Row(0), source.Row(0) + source.Stride());
    const std::vector<BYTE> sourceRow1(source.Row(1), source.Row(1) + source.Stride());

    GrayCopy copy(GrayOf(source.Handle()));
    ASSERT_NE(copy.hBitmap, nullptr);
    // Were the two handles equal, GrayCopy would delete the source's own bitmap.
    ASSERT_NE(copy.hBitmap, source.Handle());

    const std::vector<RGBQUAD> table = ColourTable(copy.hBitmap);
    // The table may be longer than the palette handed in; the entries beyond n are not checked.
    ASSERT_GE(static_cast<int>(table.size()), n);
    for (int i = 0; i < n; ++i) {
        const BYTE g = c.grays[i];
        EXPECT_EQ(ColourOf(table[i]), RGB(g, g, g)) << "entry " << i;
    }
    const DibView view = ViewDib(copy.hBitmap);
    ASSERT_NE(view.pBits, nullptr);
    EXPECT_EQ(view.bitsPerPixel, c.bitsPerPixel);
    // Bytes that hold pixels, rounded up, without the filler: 6 pixels at 4 bits are (24 + 7) / 8
    // = 3 bytes, 2 pixels at 1 bit are 1 byte.
    const size_t rowBytes = (static_cast<size_t>(n) * c.bitsPerPixel + 7) / 8;
    EXPECT_EQ(0, std::memcmp(view.Row(0), sourceRow0.data(), rowBytes)) << "indices of row 0";
    EXPECT_EQ(0, std::memcmp(view.Row(1), sourceRow1.data(), rowBytes)) << "indices of row 1";

    const std::vector<RGBQUAD> sourceTable = ColourTable(source.Handle());
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(ColourOf(sourceTable[i]), c.palette[i]) << "source entry " << i;
}

// columns: bits per pixel, palette, gray of each entry
INSTANTIATE_TEST_SUITE_P(
    Depths, ColourTablePath,
    ::testing::Values(
        TableCase{8,
                  {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255), RGB(128, 128, 128), MAGENTA},
                  {76, 150, 28, 255, 128, 104}},
        TableCase{4,
                  {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255), RGB(128, 128, 128), MAGENTA},
                  {76, 150, 28, 255, 128, 104}},
        TableCase{1, {RGB(255, 0, 0), RGB(0, 0, 255)}, {76, 28}}),
    [](const ::testing::TestParamInfo<TableCase>& info) {
        // The depth alone has to tell the cases apart, because GoogleTest requires unique names
        // within a suite.
        return std::to_string(info.param.bitsPerPixel) + "bpp";
    });

// ---------------------------------------------------------------------------
// The transparent colour, at every depth

struct ExemptionCase {
    const char* name;
    int bitsPerPixel;
    UINT nDrawFlags;
    COLORREF clrTransparent;
    bool bMagentaKept;
};

// Magenta and red as a picture of the given depth stores them.
void PaintMagentaAndRed(TestDib& picture, int bitsPerPixel)
{
    // At 16 bits the words are written directly, so the 5-bit fields are known exactly and do not
    // depend on how the platform rounds a colour.
    if (bitsPerPixel == 16) {
        SetWord16(picture.Row(0), 0, 0x7C1F);  // 31, 0, 31
        SetWord16(picture.Row(0), 1, 0x7C00);  // 31, 0, 0
        return;
    }
    picture.Paint([](int x, int) { return x == 0 ? MAGENTA : RGB(255, 0, 0); });
}

void PrintTo(const ExemptionCase& c, std::ostream* os)
{
    *os << c.name << ", flags 0x" << std::hex << c.nDrawFlags << ", transparent 0x" << c.clrTransparent;
}

class TransparentColour : public ::testing::TestWithParam<ExemptionCase> {};

// Magenta shows whether the exemption applies, and red, which must turn gray in every case, shows
// that it does not spread. Reading through GetPixel lets one test cover pictures with a colour
// table and those without.
TEST_P(TransparentColour, IsKeptOnlyWhileDrawTransparentNamesIt)
{
    const ExemptionCase& c = GetParam();
    const bool b16 = c.bitsPerPixel == 16;
    TestDib source(2, 1, c.bitsPerPixel, {Quad(MAGENTA), Quad(RGB(255, 0, 0))});
    PaintMagentaAndRed(source, c.bitsPerPixel);

    GrayCopy copy(GrayOf(source.Handle(), c.nDrawFlags, c.clrTransparent));
    ASSERT_NE(copy.hBitmap, nullptr);
    HDC hDC = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDC, copy.hBitmap);
    const COLORREF magenta = GetPixel(hDC, 0, 0);
    const COLORREF red = GetPixel(hDC, 1, 0);
    // The bitmap has to leave the DC before GrayCopy's destructor runs, since DeleteObject fails
    // on a bitmap that is still selected.
    SelectObject(hDC, hOld);
    DeleteDC(hDC);

    // At 16 bits the gray is a 5-bit value, read back widened: 12 -> 99, 9 -> 74.
    const BYTE grayMagenta = b16 ? 99 : 104;
    const BYTE grayRed = b16 ? 74 : 76;
    // A kept magenta reads back in full at 16 bits too: level 31 widens to (31 << 3) | (31 >> 2) =
    // 255.
    EXPECT_EQ(magenta, c.bMagentaKept ? MAGENTA : RGB(grayMagenta, grayMagenta, grayMagenta));
    EXPECT_EQ(red, RGB(grayRed, grayRed, grayRed));
}

// Builds four cases for each of six depths, 24 in all. The colour is kept when the flag is set and
// the colour is named; leaving out either one turns magenta gray.
std::vector<ExemptionCase> ExemptionCases()
{
    static const char* const names[] = {"1bpp", "4bpp", "8bpp", "16bpp", "24bpp", "32bpp"};
    static const int depths[] = {1, 4, 8, 16, 24, 32};
    std::vector<ExemptionCase> cases;
    // The bound has to match the length of both arrays, which are read in parallel.
    for (int i = 0; i < 6; ++i) {
        // columns: name, depth, draw flags, m_clrTransparent, magenta kept
        cases.push_back({names[i], depths[i], DRAW_TRANSPARENT, MAGENTA, true});
        cases.push_back({names[i], depths[i], 0, MAGENTA, false});
        cases.push_back({names[i], depths[i], DRAW_TRANSPARENT, CLR_AUTO, false});
        // Further flags beside DRAW_TRANSPARENT must not switch the exemption off.
        cases.push_back({names[i], depths[i], DRAW_TRANSPARENT | DRAW_GRAY | DRAW_CENTER, MAGENTA, true});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Depths, TransparentColour, ::testing::ValuesIn(ExemptionCases()),
                         [](const ::testing::TestParamInfo<ExemptionCase>& info) {
                             const ExemptionCase& c = info.param;
                             std::string name = c.name;
                             name += (c.nDrawFlags & DRAW_TRANSPARENT) != 0 ? "_transparent" : "_opaque";
                             name += c.clrTransparent == CLR_AUTO ? "_auto" : "_magenta";
                             // Without this suffix the first and fourth case of a depth would
                             // share a name such as 32bpp_transparent_magenta, and GoogleTest
                             // rejects duplicates.
                             if ((c.nDrawFlags & DRAW_GRAY) != 0)
                                 name += "_other_flags";
                             return name;
                         });

// ---------------------------------------------------------------------------
// Pixels (16, 24 and 32 bits per pixel)

TEST(GrayPixels, ThirtyTwoBitsClearTheFourthByteExceptOnExemptPixels)
{
    TestDib source(3, 2, 32);
    // columns of bytes: blue, green, red, fourth
    const BYTE pixels[3][4] = {{0, 0, 255, 0xFF}, {255, 0, 255, 0xFF}, {10, 200, 30, 0x40}};
    // Three pixels of 4 bytes fill the 12-byte row completely, so there is no filler to consider.
    for (int y = 0; y < 2; ++y)
        std::memcpy(source.Row(y), pixels, sizeof(pixels));

    GrayCopy copy(GrayOf(source.Handle(), DRAW_TRANSPARENT, MAGENTA));
    const DibView view = ViewDib(copy.hBitmap);
    ASSERT_NE(view.pBits, nullptr);
    ASSERT_EQ(view.bitsPerPixel, 32);
    // red 255 gives 76; magenta is exempt; (30, 200, 10) gives 128.
    const BYTE expected[3][4] = {{76, 76, 76, 0}, {255, 0, 255, 0xFF}, {128, 128, 128, 0}};
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(0, std::memcmp(view.Row(y), expected, sizeof(expected))) << "row " << y;
}

TEST(GrayPixels, TwentyFourBitsConvertEveryRowOfAnOddWidth)
{
    TestDib source(3, 3, 24);
    // Nine bytes of pixels and three of filler. A conversion that ran on without skipping the
    // filler would be out of step from the second row on.
    ASSERT_EQ(source.Stride(), 12);
    // Row y, pixel x: blue, green, red.
    for (int y = 0; y < 3; ++y) {
        BYTE* pRow = source.Row(y);
        for (int x = 0; x < 3; ++x) {
            pRow[3 * x] = static_cast<BYTE>(40 * x);
            pRow[3 * x + 1] = static_cast<BYTE>(70 * y);
            // The smallest value is 255 - 100 - 40 = 115, so the cast never wraps.
            pRow[3 * x + 2] = static_cast<BYTE>(255 - 50 * x - 20 * y);
        }
    }

    // The gray of each pixel, row y, column x: (30 red + 59 green + 11 blue) / 100.
    const int kGray[3][3] = {{76, 65, 55}, {111, 101, 90}, {147, 136, 125}};
    GrayCopy copy(GrayOf(source.Handle()));
    const DibView view = ViewDib(copy.hBitmap);
    ASSERT_NE(view.pBits, nullptr);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const BYTE* p = view.Row(y) + 3 * x;
            // Pixel 2 of row 1, for example, has red 135, green 70 and blue 80: (4050 + 4130 +
            // 880) / 100 = 90.
            const int g = kGray[y][x];
            EXPECT_EQ(p[0], g) << "pixel " << x << ", " << y;
            EXPECT_EQ(p[1], g) << "pixel " << x << ", " << y;
            EXPECT_EQ(p[2], g) << "pixel " << x << ", " << y;
        }
    }
}

// Multiplying by 0x421, which has a 1 in each 5-bit field, puts the same gray level into red,
// green and blue: 9 * 0x421 = 0x2529.
TEST(GrayPixels, SixteenBitsConvertEveryRowOfAnOddWidth)
{
    TestDib source(3, 3, 16);
    ASSERT_EQ(source.Stride(), 8);
    // columns: source word, converted word
    const WORD cases[3][2] = {
        {0x7C00, 9 * 0x421},   // red 31: 30 * 31 / 100 = 9
        {0x03E0, 18 * 0x421},  // green 31: 59 * 31 / 100 = 18
        {0xFFFF, 0x7FFF},      // white, bit 15 set: stays white, bit 15 clear
    };
    // Each row starts one case further on, so a row read or written at the wrong offset gives
    // wrong words instead of matching by chance.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x)
            SetWord16(source.Row(y), x, cases[(x + y) % 3][0]);
    }

    GrayCopy copy(GrayOf(source.Handle()));
    const DibView view = ViewDib(copy.hBitmap);
    ASSERT_NE(view.pBits, nullptr);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Word16(view.Row(y), x), cases[(x + y) % 3][1]) << "pixel " << x << ", " << y;
}

// The platform does not copy the filler of a row between bitmaps and
// buffers, so it is checked on the conversion of a buffer itself.
TEST(GrayRows, FillerOfOddWidthsIsNeverWritten)
{
    struct Row {
        int bitsPerPixel;
        int width;
        int pixelBytes;  // bytes of pixels in a row, the rest up to the stride is filler
    };
    // columns: depth, width, pixel bytes of a row
    const Row rows[] = {{24, 3, 9}, {24, 1, 3}, {24, 5, 15}, {16, 3, 6}, {16, 1, 2}, {32, 3, 12}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.bitsPerPixel << " bits, width " << row.width);
        // Rows of a DIB end on a 32-bit boundary: width 3 at 24 bits is 72 bits, (72 + 31) / 32 =
        // 3 units, hence 12 bytes.
        const int stride = ((row.width * row.bitsPerPixel + 31) / 32) * 4;
        const int height = 3;
        std::vector<BYTE> buffer(static_cast<size_t>(stride) * height);
        // Steps of 11 repeat only after 256 bytes and the largest buffer here has 48, so all bytes
        // differ. No 24-bit or 32-bit pixel is gray beforehand, which gives the check of the last
        // pixel its meaning.
        for (size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = static_cast<BYTE>(0x35 + 11 * i);
        const std::vector<BYTE> before = buffer;

        const GrayConversion conversion{false, CLR_AUTO};
        // No stride is passed, so ConvertRows has to derive the row length from width and depth
        // and arrive at the value computed above.
        conversion.ConvertRows(buffer.data(), row.width, height, row.bitsPerPixel);

        for (int y = 0; y < height; ++y) {
            for (int i = 0; i < stride; ++i) {
                const size_t at = static_cast<size_t>(y) * stride + i;
                // The row of three 32-bit pixels has no filler, so this never holds for it and
                // only its last pixel is checked.
                if (i >= row.pixelBytes) {
                    EXPECT_EQ(buffer[at], before[at]) << "filler byte " << i << " of row " << y;
                }
            }
            // The last pixel of every row was converted, so the rows were found.
            const BYTE* pLast = buffer.data() + static_cast<size_t>(y) * stride + row.pixelBytes;
            if (row.bitsPerPixel == 16) {
                const unsigned word = pLast[-2] | (pLast[-1] << 8);
                // pLast points just past the last pixel, so the word lies in the two bytes before
                // it. A gray word is its level times 0x421 and leaves no remainder.
                EXPECT_EQ(word % 0x421, 0u) << "last pixel of row " << y;
            } else {
                const BYTE* p = pLast - row.bitsPerPixel / 8;
                EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "last pixel of row " << y;
            }
        }
    }
}

TEST(GrayPixels, SixteenBitBlackIsKeptWhenBlackIsTransparent)
{
    TestDib source(2, 1, 16);
    SetWord16(source.Row(0), 0, 0x8000);  // fields 0, bit 15 set
    // This pixel is gray already: (30 + 59 + 11) * 1 / 100 = 1, which gives 0x0421 again when it
    // is converted.
    SetWord16(source.Row(0), 1, 0x0421);  // fields 1: not black

    GrayCopy kept(GrayOf(source.Handle(), DRAW_TRANSPARENT, RGB(0, 0, 0)));
    // The same colour without the flag exempts nothing, so black is converted and loses bit 15.
    GrayCopy converted(GrayOf(source.Handle(), 0, RGB(0, 0, 0)));
    EXPECT_EQ(Word16(ViewDib(kept.hBitmap).Row(0), 0), 0x8000);
    EXPECT_EQ(Word16(ViewDib(kept.hBitmap).Row(0), 1), 0x0421);
    EXPECT_EQ(Word16(ViewDib(converted.hBitmap).Row(0), 0), 0x0000);
}

// The transparent colour is read with GetPixel; the exemption of a 16-bit
// pixel has to widen its fields the same way. This measures the platform's
// widening, then checks every level of every field against the exemption.
TEST(GrayPixels, SixteenBitFieldsWidenAsGetPixelReportsThem)
{
    // One column for each level and one row for each field: red, green, then blue.
    TestDib source(32, 3, 16);
    for (int v = 0; v < 32; ++v) {
        SetWord16(source.Row(0), v, static_cast<WORD>(v << 10));
        SetWord16(source.Row(1), v, static_cast<WORD>(v << 5));
        SetWord16(source.Row(2), v, static_cast<WORD>(v));
    }
    for (int v = 0; v < 32; ++v) {
        const BYTE wide = static_cast<BYTE>((v << 3) | (v >> 2));
        // Asserted rather than expected, because the second half builds on this widening. Level
        // 12, for instance, must read back as 96 | 3 = 99.
        ASSERT_EQ(source.PixelAt(v, 0), RGB(wide, 0, 0)) << "red " << v;
        ASSERT_EQ(source.PixelAt(v, 1), RGB(0, wide, 0)) << "green " << v;
        ASSERT_EQ(source.PixelAt(v, 2), RGB(0, 0, wide)) << "blue " << v;
    }

    for (int y = 0; y < 3; ++y) {
        // Level 0 is left out because it is black in all three rows and so belongs to no single
        // field.
        for (int v = 1; v < 32; ++v) {
            GrayCopy copy(GrayOf(source.Handle(), DRAW_TRANSPARENT, source.PixelAt(v, y)));
            const DibView view = ViewDib(copy.hBitmap);
            ASSERT_NE(view.pBits, nullptr);
            EXPECT_EQ(Word16(view.Row(y), v), Word16(source.Row(y), v)) << "row " << y << " level " << v;
            // A second level of the same field must have been converted, or keeping everything
            // would pass too. Blue 31 turns into 341 / 100 = 3, the word 0x0C63 instead of 0x001F.
            const int other = v == 31 ? 30 : 31;
            EXPECT_NE(Word16(view.Row(y), other), Word16(source.Row(y), other)) << "row " << y << " level " << other;
        }
    }
}

// ---------------------------------------------------------------------------
// The source

struct SourceCase {
    const char* name;
    int bitsPerPixel;
    bool bSelected;  // held by a DC during the call, as both callers do
};

void PrintTo(const SourceCase& c, std::ostream* os)
{
    *os << c.name;
}

class GraySource : public ::testing::TestWithParam<SourceCase> {};

TEST_P(GraySource, IsUnchangedAndNeverTheResult)
{
    const SourceCase& c = GetParam();
    TestDib source(5, 3, c.bitsPerPixel, {Quad(RGB(255, 0, 0)), Quad(RGB(0, 128, 255)), Quad(MAGENTA)});
    source.Paint([](int x, int y) { return (x + y) % 3 == 0 ? RGB(255, 0, 0) : (x % 2 ? RGB(0, 128, 255) : MAGENTA); });
    // Covers all three rows including their filler, and relies on row 0 having the lowest address.
    const int nBytes = source.Stride() * 3;
    const std::vector<BYTE> bitsBefore(source.Row(0), source.Row(0) + nBytes);
    const std::vector<RGBQUAD> tableBefore = ColourTable(source.Handle());

    HDC hHolder = CreateCompatibleDC(nullptr);
    // GDI lets a bitmap be selected into one DC at a time, so in these cases MakeGrayCopy has to
    // read the source without selecting it into a DC of its own.
    HGDIOBJ hOld = c.bSelected ? SelectObject(hHolder, source.Handle()) : nullptr;
    GrayCopy copy(GrayOf(source.Handle()));
    // Released before the assertions, so a failing one cannot return while the bitmap is still
    // held.
    if (c.bSelected)
        SelectObject(hHolder, hOld);
    DeleteDC(hHolder);

    ASSERT_NE(copy.hBitmap, nullptr);
    EXPECT_NE(copy.hBitmap, source.Handle());
    EXPECT_EQ(std::vector<BYTE>(source.Row(0), source.Row(0) + nBytes), bitsBefore);
    const std::vector<RGBQUAD> tableAfter = ColourTable(source.Handle());
    ASSERT_EQ(tableAfter.size(), tableBefore.size());
    for (size_t i = 0; i < tableAfter.size(); ++i)
        EXPECT_EQ(ColourOf(tableAfter[i]), ColourOf(tableBefore[i])) << "entry " << i;
    const DibView view = ViewDib(copy.hBitmap);
    EXPECT_EQ(view.width, 5);
    EXPECT_EQ(view.height, 3);
    EXPECT_EQ(view.bitsPerPixel, c.bitsPerPixel);
}

// columns: name, depth, selected during the call
INSTANTIATE_TEST_SUITE_P(Depths, GraySource,
                         ::testing::Values(SourceCase{"8bpp", 8, false}, SourceCase{"8bpp_selected", 8, true},
                                           SourceCase{"16bpp_selected", 16, true}, SourceCase{"24bpp", 24, false},
                                           SourceCase{"32bpp", 32, false}, SourceCase{"32bpp_selected", 32, true}),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

// The picture loader hands over device-dependent bitmaps of the screen's depth.
TEST(GraySource, ADeviceDependentBitmapGivesAGrayDibSection)
{
    ScreenDC screen;
    // The screen's DC decides the format. A new memory DC would give a monochrome bitmap, as that
    // is what it holds at first.
    HBITMAP hDdb = CreateCompatibleBitmap(screen->GetSafeHdc(), 2, 2);
    ASSERT_NE(hDdb, nullptr);
    HDC hDC = CreateCompatibleDC(screen->GetSafeHdc());
    HGDIOBJ hOld = SelectObject(hDC, hDdb);
    image_tests::Paint(hDC, 2, 2, [](int x, int y) { return x == y ? RGB(0, 255, 0) : RGB(0, 0, 255); });
    SelectObject(hDC, hOld);
    DeleteDC(hDC);

    GrayCopy copy(GrayOf(hDdb));
    const DibView view = ViewDib(copy.hBitmap);
    ASSERT_NE(view.pBits, nullptr);
    // Bytes per pixel here, not per row. The index + 1 below picks the green byte, and the values
    // 150 and 28 are 8-bit grays, so the check presumes a screen of 24 or 32 bits.
    const int stride = view.bitsPerPixel / 8;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(view.Row(y)[stride * x + 1], x == y ? 150 : 28) << "pixel " << x << ", " << y;
    // MakeGrayCopy leaves the source to its owner, so the test deletes it itself.
    DeleteObject(hDdb);
}

TEST(GraySource, UnreadableGivesNoCopy)
{
    EXPECT_EQ(GrayOf(nullptr), nullptr);
    // Once deleted, the handle is not null but no longer names a bitmap, which is a different
    // failure from the null passed above.
    HBITMAP hGone = CreateBitmap(1, 1, 1, 1, nullptr);
    DeleteObject(hGone);
    EXPECT_EQ(GrayOf(hGone), nullptr);
}

}  // namespace
