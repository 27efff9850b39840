#include "dialog/lookup_dialog.h"
#include "image/picture_decoding.h"

bool CCompose::LoadCharPicture()
{
    // A dialog without a host window is one that nobody answers: it opens
    // and closes as usual but reads no picture library or file on behalf
    // of a caller that gave it no window to report to.
    if (m_hHostWnd == nullptr) {
        m_pane.ShowUnread(m_strChar);
        return false;
    }
    PictureRead read;
    bool bBlank = false;
    // No decode that fails is remembered: only proven data reaches the
    // decoder (a GIF's first frame rebuilt alone, its LZW data whole).
    PanePicture picture;
    if (m_source.Read(m_strBasePath, m_strChar, &read, &bBlank))
        picture.bitmap.Attach(DecodePictureBlock(std::move(read.decoder), read.nDecoderBytes));
    if (picture.bitmap.GetSafeHandle() == nullptr) {
        m_pane.ShowNothing(m_strChar);
        return false;
    }
    picture.data = std::move(read.own);
    picture.nBytes = read.nOwnBytes;
    picture.bOwn = !bBlank;
    m_pane.Show(m_strChar, std::move(picture));
    return true;
}
