// Copying the shown picture: as a device-independent bitmap with its
// transparent colour on white, for any program that pastes pictures, and as
// the GIF's own bytes under the format name that image programs look for.

#include <cstring>

#include "dialog/picture_pane.h"
#include "res/resource.h"
#include "framework/movable_block.h"
#include "framework/scoped_dc.h"

namespace {

// The clipboard format name under which image programs exchange GIF files.
constexpr wchar_t kGifClipboardFormat[] = L"GIF";

// Another program (a clipboard viewer or manager) may hold the clipboard
// for a moment: a few short tries, a bounded wait for the dialog's thread.
bool OpenClipboardSoon(HWND hOwner)
{
    constexpr int kTries = 5;
    constexpr DWORD kPauseMs = 10;
    for (int i = 0; i < kTries; ++i) {
        if (::OpenClipboard(hOwner))
            return true;
        ::Sleep(kPauseMs);
    }
    return false;
}

// Closes the clipboard it opened.
class CClipboardOpen {
public:
    explicit CClipboardOpen(HWND hOwner) : m_bOpen(OpenClipboardSoon(hOwner)) {}
    ~CClipboardOpen()
    {
        if (m_bOpen)
            ::CloseClipboard();
    }
    CClipboardOpen(const CClipboardOpen&) = delete;
    CClipboardOpen& operator=(const CClipboardOpen&) = delete;

    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen;
};

// Hands the block to the clipboard, which owns it once it is taken.
void PlaceOnClipboard(UINT nFormat, CScopedMovableBlock& block)
{
    if (block.IsValid() && ::SetClipboardData(nFormat, block.Get()) != nullptr)
        static_cast<void>(block.Release());
}

}  // namespace

bool CPicturePane::CanCopyPicture() const
{
    return m_bOwnPictureShown && m_image.m_hImage != nullptr && m_hPictureData.IsValid();
}

CScopedMovableBlock CPicturePane::MakePictureDib()
{
    const int w = m_image.m_size.cx;
    const int h = m_image.m_size.cy;
    if (w <= 0 || h <= 0)
        return CScopedMovableBlock();
    // Bottom-up, 24 bits: the form every program that pastes a picture reads,
    // with no alpha byte that some would take for transparency.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const size_t nStride = (static_cast<size_t>(w) * 3 + 3) & ~static_cast<size_t>(3);
    const size_t nPixelBytes = nStride * static_cast<size_t>(h);
    info.bmiHeader.biSizeImage = static_cast<DWORD>(nPixelBytes);

    // The DC goes first (restored, which deselects the bitmap), then the bitmap.
    CBitmap bitmap;
    CDeletingMemoryDC dc;
    void* pBits = nullptr;
    if (!dc.Create(nullptr) || !bitmap.CreateDIBSection(&dc, &info, DIB_RGB_COLORS, &pBits) || pBits == nullptr)
        return CScopedMovableBlock();
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    m_image.Draw(&dc, 0, 0, w, h, DRAW_TRANSPARENT);
    ::GdiFlush();

    return MakeMovableBlock(sizeof(info.bmiHeader) + nPixelBytes, [&](void* pBlock) {
        std::memcpy(pBlock, &info.bmiHeader, sizeof(info.bmiHeader));
        std::memcpy(static_cast<unsigned char*>(pBlock) + sizeof(info.bmiHeader), pBits, nPixelBytes);
        return true;
    });
}

void CPicturePane::CopyPicture()
{
    if (!CanCopyPicture())
        return;
    // Both blocks are made before the clipboard is opened and emptied, so a
    // copy that cannot be made leaves the clipboard as it was.
    CScopedMovableBlock dib = MakePictureDib();
    CScopedMovableBlock gif;
    if (const CMovableBlockLock data(m_hPictureData.Get()); data.Bytes() != nullptr)
        gif = CopyToMovableBlock(data.Bytes(), m_nPictureBytes);
    const UINT nGifFormat = ::RegisterClipboardFormatW(kGifClipboardFormat);
    if (!dib.IsValid() || !gif.IsValid() || nGifFormat == 0)
        return;
    CClipboardOpen clipboard(GetSafeHwnd());
    if (!clipboard.IsOpen() || !::EmptyClipboard())
        return;
    PlaceOnClipboard(CF_DIB, dib);
    PlaceOnClipboard(nGifFormat, gif);
}

// The pane's default handling turns a right-click into this; the dialog
// passes on one from the keyboard.
void CPicturePane::OnContextMenu(POINT ptScreen)
{
    RECT rcPane{};
    ::GetWindowRect(m_stPicture, &rcPane);
    const bool bFromKeyboard = ptScreen.x == -1 && ptScreen.y == -1;
    if (bFromKeyboard) {
        ptScreen = {(rcPane.left + rcPane.right) / 2, (rcPane.top + rcPane.bottom) / 2};
    } else if (!::PtInRect(&rcPane, ptScreen)) {
        return;
    }
    CString strCopy;
    strCopy.LoadString(IDS_COPY_PICTURE);
    const CScopedMenu menu(::CreatePopupMenu());
    if (!menu.IsValid())
        return;
    const UINT nState = CanCopyPicture() ? MF_ENABLED : MF_GRAYED;
    UINT nChosen = 0;
    if (::AppendMenuW(menu.Get(), MF_STRING | nState, IDM_COPY_PICTURE, strCopy)) {
        nChosen = static_cast<UINT>(::TrackPopupMenu(menu.Get(), TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                                     ptScreen.x, ptScreen.y, 0, GetSafeHwnd(), nullptr));
    }
    if (nChosen == IDM_COPY_PICTURE)
        CopyPicture();
}
