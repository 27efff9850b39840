#include "dialog/stand_in_font.h"

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "dialog/font_cmap.h"
#include "dialog/text_face.h"
#include "framework/scoped_dc.h"
#include "framework/whole_character.h"

namespace {

// A character map larger than this is not read: the largest real ones (every
// CJK extension in format 12) are a few hundred kilobytes.
constexpr DWORD kMaxCmapBytes = 4u << 20;
constexpr DWORD kCmapTag = 'c' | ('m' << 8) | ('a' << 16) | (static_cast<DWORD>('p') << 24);

std::uint32_t CodePointOf(const CString& strChar)
{
    if (IsSurrogatePair(strChar))
        return 0x10000 + ((static_cast<std::uint32_t>(strChar.GetAt(0)) - 0xD800) << 10) +
               (static_cast<std::uint32_t>(strChar.GetAt(1)) - 0xDC00);
    return strChar.IsEmpty() ? 0 : static_cast<std::uint32_t>(strChar.GetAt(0));
}

struct FaceList {
    std::vector<CString> faces;
    bool bOutOfMemory = false;
};

// No exception may leave the platform's callback: one that cannot keep a
// face stops the enumeration, and the list's owner raises it again.
int CALLBACK CollectFace(const LOGFONTW* pFont, const TEXTMETRICW*, DWORD nFontType, LPARAM lParam)
{
    auto* pList = reinterpret_cast<FaceList*>(lParam);
    // Vertical faces ("@...") draw their glyphs turned.
    if ((nFontType & TRUETYPE_FONTTYPE) == 0 || pFont->lfFaceName[0] == L'@')
        return 1;
    try {
        pList->faces.push_back(CString(pFont->lfFaceName));
    } catch (...) {
        pList->bOutOfMemory = true;
        return 0;
    }
    return 1;
}

std::vector<CString> CandidateFaces(HDC hDC)
{
    FaceList list;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    ::EnumFontFamiliesExW(hDC, &wanted, CollectFace, reinterpret_cast<LPARAM>(&list), 0);
    if (list.bOutOfMemory)
        throw std::bad_alloc();
    return std::move(list.faces);
}

// The glyph of nCodePoint in the font that GDI picks for the face, or 0.
// The font and its selection are undone whatever fails, an allocation too.
WORD GlyphInFace(CDC& dc, const CString& strFace, std::uint32_t nCodePoint)
{
    CFont font;
    font.Attach(::CreateFontW(32, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, strFace));
    if (font.GetSafeHandle() == nullptr)
        return 0;
    CRestoringDCState state(&dc);
    dc.SelectObject(&font);
    std::uint32_t nGlyph = 0;
    const DWORD nBytes = ::GetFontData(dc, kCmapTag, 0, nullptr, 0);
    if (nBytes != GDI_ERROR && nBytes > 0 && nBytes <= kMaxCmapBytes) {
        std::vector<std::uint8_t> table(nBytes);
        if (::GetFontData(dc, kCmapTag, 0, table.data(), nBytes) == nBytes)
            nGlyph = CmapGlyphOf(table.data(), table.size(), nCodePoint);
    }
    // A glyph past the 16 bits that drawing by index takes is of no use.
    return nGlyph <= 0xFFFF ? static_cast<WORD>(nGlyph) : 0;
}

}  // namespace

CString CodePointText(const CString& strChar)
{
    wchar_t sz[16] = {};
    ::wsprintfW(sz, L"U+%04X", static_cast<unsigned>(CodePointOf(strChar)));
    return CString(sz);
}

StandInText FindStandIn(const CString& strChar)
{
    StandInText standIn;
    standIn.strCodePoint = CodePointText(strChar);
    const std::uint32_t nCodePoint = CodePointOf(strChar);
    CDeletingMemoryDC dc;
    if (!dc.Create(nullptr))
        return standIn;
    // The text face has most characters: the installed faces are listed
    // only for one it lacks.
    const CString strTextFace(kTextFontFace);
    if (const WORD nGlyph = GlyphInFace(dc, strTextFace, nCodePoint); nGlyph != 0) {
        standIn.strFace = strTextFace;
        standIn.nGlyph = nGlyph;
        return standIn;
    }
    for (const CString& strFace : CandidateFaces(dc)) {
        const WORD nGlyph = GlyphInFace(dc, strFace, nCodePoint);
        if (nGlyph != 0) {
            standIn.strFace = strFace;
            standIn.nGlyph = nGlyph;
            break;
        }
    }
    return standIn;
}
