// The image holder: what Attach accepts, measures and releases, and what the
// holder leaves alive when it goes.

#include "image/image_holder.h"
#include "tests/image/picture_builders.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr COLORREF MAGENTA = RGB(255, 0, 255);

// Detach hands the bitmap over before picture is destroyed, so the TestDib destructor finds a null
// handle and deletes nothing. The caller, or a holder given IMG_OWNED, must delete the result.
// Every pixel is magenta, so a colour read from the picture can only be MAGENTA.
HBITMAP NewBitmap(int w = 4, int h = 3)
{
    image_tests::TestDib picture(w, h, 32);
    picture.Paint([](int, int) { return MAGENTA; });
    return picture.Detach();
}

// Red rises with x, and no pixel is masked out. The caller must destroy the icon unless an owning
// holder does.
HICON NewColourIcon(int w = 32, int h = 32)
{
    return image_tests::MakeColourIcon(
        w, h, [](int x, int) { return RGB(x, 0, 0); }, [](int, int) { return false; });
}

// The AND image has vertical stripes and the XOR image horizontal ones, so the two halves of the
// mask differ. Ownership passes to the caller.
HICON NewMonochromeIcon(int w = 32, int h = 32)
{
    return image_tests::MakeMonochromeIcon(
        w, h, [](int x, int) { return x % 2 == 0; }, [](int, int y) { return y % 2 == 0; });
}

// A bitmap 4 by 3, or a colour icon 32 by 32.
HANDLE NewPicture(UINT nKind)
{
    // HICON and HBITMAP share no common pointer type under STRICT, so one arm is cast to HANDLE
    // and the other converts to it.
    return nKind == IMG_ICON ? static_cast<HANDLE>(NewColourIcon()) : NewBitmap();
}

bool BitmapAlive(HANDLE h)
{
    // GetObjectType returns 0 for a deleted handle, which compares unequal to OBJ_BITMAP. Icons
    // are not GDI objects and need the other probe.
    return GetObjectType(h) == OBJ_BITMAP;
}

bool IconAlive(HANDLE h)
{
    // An icon counts as alive if GetIconInfo can still describe it.
    ICONINFO info{};
    if (!GetIconInfo(static_cast<HICON>(h), &info))
        return false;
    // GetIconInfo creates new bitmaps for its caller, so they are deleted here or each probe would
    // leak them. A monochrome icon yields no colour bitmap, hence the null check below.
    DeleteObject(info.hbmMask);
    if (info.hbmColor != nullptr)
        DeleteObject(info.hbmColor);
    return true;
}

bool Alive(HANDLE h, UINT nKind)
{
    return nKind == IMG_ICON ? IconAlive(h) : BitmapAlive(h);
}

void Release(HANDLE h, UINT nKind)
{
    // Icons belong to USER and bitmaps to GDI, so nKind must match how the handle was made.
    if (nKind == IMG_ICON)
        DestroyIcon(static_cast<HICON>(h));
    else
        DeleteObject(h);
}

// The five fields, compared at once.
struct Snapshot {
    HANDLE hImage;
    UINT nImageFlags, nDrawFlags;
    LONG cx, cy;
    COLORREF clrTransparent;
    explicit Snapshot(const CNivImage& i)
        : hImage(i.m_hImage), nImageFlags(i.m_nImageFlags), nDrawFlags(i.m_nDrawFlags), cx(i.m_size.cx),
          cy(i.m_size.cy), clrTransparent(i.m_clrTransparent)
    {
    }
    // The picture is compared by handle value, not by its pixels. Whether the handle still refers
    // to anything is a separate question, answered by Alive.
    bool operator==(const Snapshot& o) const
    {
        return hImage == o.hImage && nImageFlags == o.nImageFlags && nDrawFlags == o.nDrawFlags && cx == o.cx &&
               cy == o.cy && clrTransparent == o.clrTransparent;
    }
};

TEST(ImageHolder, StartsEmpty)
{
    CNivImage image;
    EXPECT_EQ(image.m_hImage, nullptr);
    EXPECT_EQ(image.m_nImageFlags, 0u);
    EXPECT_EQ(image.m_nDrawFlags, 0u);
    EXPECT_EQ(image.m_size.cx, 0);
    EXPECT_EQ(image.m_size.cy, 0);
    EXPECT_EQ(image.m_clrTransparent, CLR_AUTO);
}

// ---------------------------------------------------------------------------
// Refusals

struct RefusalCase {
    // Becomes the suffix of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    UINT nFlags;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

// The cases offer either both kind flags or neither, with and without other flags. A non-null
// handle needs exactly one of IMG_ICON and IMG_BITMAP.
class AttachRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(AttachRefusal, ChangesNothingAndLeavesTheOfferedHandleToTheCaller)
{
    // The holder starts out full and its fields are set away from their defaults, so that even a
    // partly applied Attach shows up in the snapshot.
    CNivImage image;
    const HBITMAP hHeld = NewBitmap();
    ASSERT_TRUE(image.Attach(hHeld, IMG_BITMAP | IMG_OWNED));
    image.m_clrTransparent = MAGENTA;
    image.m_nDrawFlags = DRAW_CENTER;
    const Snapshot before(image);

    // At 9 by 9 the offered bitmap differs from the held 4 by 3 one, so measuring it too early
    // would change m_size.
    const HBITMAP hOffered = NewBitmap(9, 9);
    EXPECT_FALSE(image.Attach(hOffered, GetParam().nFlags));
    EXPECT_TRUE(Snapshot(image) == before);
    // The held bitmap is owned, so releasing it before the flags are checked would be caught here.
    EXPECT_TRUE(BitmapAlive(hHeld));
    EXPECT_TRUE(BitmapAlive(hOffered));
    // After a refusal the offered bitmap is still the test's to delete, while hHeld goes with the
    // holder.
    DeleteObject(hOffered);
}

// columns: name, flags offered with a non-null handle
INSTANTIATE_TEST_SUITE_P(Flags, AttachRefusal,
                         ::testing::Values(RefusalCase{"icon_and_bitmap", IMG_ICON | IMG_BITMAP},
                                           RefusalCase{"icon_and_bitmap_owned", IMG_ICON | IMG_BITMAP | IMG_OWNED},
                                           RefusalCase{"owned_alone", IMG_OWNED}, RefusalCase{"none", 0},
                                           RefusalCase{"draw_flags_only", DRAW_CENTER | DRAW_TRANSPARENT}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Emptying and replacing

TEST(ImageHolder, AttachingNullEmptiesTheHolderAndReleasesAnOwnedPicture)
{
    struct Row {
        UINT nHeldFlags;
        UINT nNullFlags;
        bool bReleased;
    };
    // columns: flags of the held bitmap or icon, flags given with null, held picture released
    const Row rows[] = {
        {IMG_BITMAP | IMG_OWNED, 0, true},
        {IMG_BITMAP, 0, false},
        {IMG_ICON | IMG_OWNED, 0, true},
        {IMG_ICON, 0, false},
        // A null handle is never refused, whatever flags come with it.
        {IMG_BITMAP | IMG_OWNED, IMG_ICON | IMG_BITMAP, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "held 0x" << std::hex << row.nHeldFlags << ", null with 0x"
                                          << row.nNullFlags);
        // Drops IMG_OWNED and leaves the bare kind that NewPicture, Alive and Release compare
        // against.
        const UINT nKind = row.nHeldFlags & (IMG_ICON | IMG_BITMAP);
        const HANDLE hHeld = NewPicture(nKind);
        CNivImage image;
        ASSERT_TRUE(image.Attach(hHeld, row.nHeldFlags));
        // Any value other than CLR_AUTO will do, so that the reset to CLR_AUTO is visible below.
        image.m_clrTransparent = MAGENTA;

        EXPECT_TRUE(image.Attach(nullptr, row.nNullFlags));
        EXPECT_EQ(image.m_hImage, nullptr);
        // The flags given with null are stored as they come, even the icon and bitmap pair that is
        // refused with a real handle.
        EXPECT_EQ(image.m_nImageFlags, row.nNullFlags);
        EXPECT_EQ(image.m_size.cx, 0);
        EXPECT_EQ(image.m_size.cy, 0);
        EXPECT_EQ(image.m_clrTransparent, CLR_AUTO);
        EXPECT_EQ(Alive(hHeld, nKind), !row.bReleased);
        // A borrowed picture outlives the holder's interest in it, so the test frees it. For an
        // owned one that would be a second release.
        if (!row.bReleased)
            Release(hHeld, nKind);
    }
}

TEST(ImageHolder, AnotherPictureReleasesAnOwnedOneAndStartsFromAutoColour)
{
    struct Row {
        UINT nFirstFlags;
        UINT nSecondFlags;
        bool bFirstReleased;
    };
    // columns: flags of the first picture, of the second, first released
    const Row rows[] = {
        {IMG_BITMAP | IMG_OWNED, IMG_BITMAP, true},
        {IMG_BITMAP, IMG_BITMAP, false},
        {IMG_BITMAP, IMG_BITMAP | IMG_OWNED, false},
        {IMG_ICON | IMG_OWNED, IMG_BITMAP, true},
        {IMG_ICON, IMG_BITMAP | IMG_OWNED, false},
        {IMG_BITMAP | IMG_OWNED, IMG_ICON, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "first 0x" << std::hex << row.nFirstFlags << ", second 0x"
                                          << row.nSecondFlags);
        const UINT nFirstKind = row.nFirstFlags & (IMG_ICON | IMG_BITMAP);
        const UINT nSecondKind = row.nSecondFlags & (IMG_ICON | IMG_BITMAP);
        const HANDLE hFirst = NewPicture(nFirstKind);
        // The second picture never has the first one's size: 16 by 16 against 32 by 32 for icons,
        // 37 by 20 against 4 by 3 for bitmaps. A size left over from the first would fail the
        // check on cx.
        const HANDLE hSecond =
            nSecondKind == IMG_ICON ? static_cast<HANDLE>(NewMonochromeIcon(16, 16)) : NewBitmap(37, 20);
        {
            CNivImage image;
            ASSERT_TRUE(image.Attach(hFirst, row.nFirstFlags));
            image.m_clrTransparent = MAGENTA;
            ASSERT_TRUE(image.Attach(hSecond, row.nSecondFlags));
            EXPECT_EQ(image.m_hImage, hSecond);
            EXPECT_EQ(image.m_nImageFlags, row.nSecondFlags);
            EXPECT_EQ(image.m_clrTransparent, CLR_AUTO);
            EXPECT_EQ(image.m_size.cx, nSecondKind == IMG_ICON ? 16 : 37);
            // Checked while the holder still lives, so the release can only come from the second
            // Attach and not from the destructor.
            EXPECT_EQ(Alive(hFirst, nFirstKind), !row.bFirstReleased);
        }
        // With IMG_BITMAP | IMG_OWNED as second flags the picture must be gone now; with plain
        // IMG_BITMAP it must still exist and is released below.
        EXPECT_EQ(Alive(hSecond, nSecondKind), (row.nSecondFlags & IMG_OWNED) == 0) << "after the holder went";
        if (!row.bFirstReleased)
            Release(hFirst, nFirstKind);
        if ((row.nSecondFlags & IMG_OWNED) == 0)
            Release(hSecond, nSecondKind);
    }
}

// Attaching the same handle again changes who owns it, but not the picture or the colour worked
// out for it. Both directions are tried: borrowed to owned, then owned to borrowed.
TEST(ImageHolder, ReattachingTheHeldBitmapKeepsItAndItsResolvedColour)
{
    const HBITMAP hBitmap = NewBitmap();
    {
        CNivImage image;
        ASSERT_TRUE(image.Attach(hBitmap, IMG_BITMAP));
        test_support::DibCanvas target(8, 8, 32);
        CDC dc(target.Dc());
        // The colour is still CLR_AUTO before this call. The draw replaces it with one from the
        // picture, which is magenta throughout.
        image.Draw(&dc, 0, 0, 8, 8, 0);
        ASSERT_EQ(image.m_clrTransparent, MAGENTA) << "the draw resolved the colour";

        // Taking ownership of what is already held.
        EXPECT_TRUE(image.Attach(hBitmap, IMG_BITMAP | IMG_OWNED));
        EXPECT_TRUE(BitmapAlive(hBitmap));
        // A different picture would have set this back to CLR_AUTO; the same handle keeps the
        // resolved value.
        EXPECT_EQ(image.m_clrTransparent, MAGENTA);
        EXPECT_EQ(image.m_nImageFlags, IMG_BITMAP | IMG_OWNED);
        EXPECT_EQ(image.m_size.cx, 4);
        EXPECT_EQ(image.m_size.cy, 3);
    }
    EXPECT_FALSE(BitmapAlive(hBitmap)) << "the holder took ownership, so its end deletes the bitmap";

    // Giving ownership up the same way.
    const HBITMAP hKept = NewBitmap();
    {
        CNivImage image;
        ASSERT_TRUE(image.Attach(hKept, IMG_BITMAP | IMG_OWNED));
        EXPECT_TRUE(image.Attach(hKept, IMG_BITMAP));
        // The holder owned the bitmap when the same handle came in. Releasing the old picture
        // without comparing handles would have destroyed the one being attached.
        EXPECT_TRUE(BitmapAlive(hKept));
    }
    // The last flags decide: without IMG_OWNED the destructor leaves the bitmap alone, and the
    // test deletes it.
    EXPECT_TRUE(BitmapAlive(hKept));
    DeleteObject(hKept);
}

// ---------------------------------------------------------------------------
// Measuring

TEST(ImageHolder, MeasuresBitmapsAndIcons)
{
    // A bitmap compatible with the screen has the screen's format; a fresh memory DC would give a
    // monochrome one.
    HDC hScreen = GetDC(nullptr);
    struct Row {
        const char* name;
        HANDLE hImage;
        UINT nKind;
        LONG cx, cy;
    };
    // columns: name, picture, kind, expected size
    const Row rows[] = {
        {"dib_section_37x20", NewBitmap(37, 20), IMG_BITMAP, 37, 20},
        {"device_bitmap_37x20", CreateCompatibleBitmap(hScreen, 37, 20), IMG_BITMAP, 37, 20},
        {"colour_icon_32x32", NewColourIcon(32, 32), IMG_ICON, 32, 32},
        // A monochrome icon's mask is 32 by 64: AND and XOR images stacked.
        {"monochrome_icon_32x32", NewMonochromeIcon(32, 32), IMG_ICON, 32, 32},
        {"colour_icon_20x12", NewColourIcon(20, 12), IMG_ICON, 20, 12},
    };
    ReleaseDC(nullptr, hScreen);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CNivImage image;
        // IMG_OWNED makes the holder free each picture at the end of its turn, so the loop needs
        // no cleanup.
        ASSERT_TRUE(image.Attach(row.hImage, row.nKind | IMG_OWNED));
        EXPECT_EQ(image.m_size.cx, row.cx);
        EXPECT_EQ(image.m_size.cy, row.cy);
        EXPECT_TRUE(Alive(row.hImage, row.nKind)) << "measuring released the picture";
    }
}

TEST(ImageHolder, APictureOfUnreadableSizeIsInstalledWithSizeZero)
{
    CNivImage image;
    const HBITMAP hFirst = NewBitmap(37, 20);
    ASSERT_TRUE(image.Attach(hFirst, IMG_BITMAP | IMG_OWNED));
    // Gives a handle that is not null but no longer names a bitmap, so its size cannot be read.
    const HBITMAP hGone = CreateBitmap(1, 1, 1, 1, nullptr);
    DeleteObject(hGone);
    // Attached without IMG_OWNED, so the holder has no duty to delete a handle that is already
    // dead.
    EXPECT_TRUE(image.Attach(hGone, IMG_BITMAP));
    EXPECT_EQ(image.m_hImage, hGone);
    // Zero and not 37 by 20: the size of the previous picture must not survive when the new one
    // cannot be measured.
    EXPECT_EQ(image.m_size.cx, 0);
    EXPECT_EQ(image.m_size.cy, 0);
    // The failed measurement does not stop the replacement, so the owned first bitmap is released
    // as usual.
    EXPECT_FALSE(BitmapAlive(hFirst));
    image.Attach(nullptr, 0);
}

// ---------------------------------------------------------------------------
// Destruction

TEST(ImageHolder, DestructionReleasesOnlyOwnedPictures)
{
    struct Row {
        UINT nFlags;
        bool bReleased;
    };
    // columns: flags, released by the destructor
    const Row rows[] = {{IMG_BITMAP, false}, {IMG_BITMAP | IMG_OWNED, true}, {IMG_ICON, false},
                        {IMG_ICON | IMG_OWNED, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "flags 0x" << std::hex << row.nFlags);
        const UINT nKind = row.nFlags & (IMG_ICON | IMG_BITMAP);
        const HANDLE h = NewPicture(nKind);
        {
            // The inner block ends the holder's life before the handle is probed, with no other
            // Attach that could have released it.
            CNivImage image;
            ASSERT_TRUE(image.Attach(h, row.nFlags));
        }
        EXPECT_EQ(Alive(h, nKind), !row.bReleased);
        if (!row.bReleased)
            Release(h, nKind);
    }
}

}  // namespace
