#pragma once
// Where the dialog's pictures come from: the picture library, tried by name
// in order, with the dialog's own copy of its index, or the picture folder.

#include <windows.h>

#include <cstddef>
#include <vector>

#include "framework/scoped_handle.h"
#include "framework/wide_string.h"
#include "lumbek.h"
#include "pictures/stroke_data.h"

// The libraries tried in order under the base directory's plugin folder: a
// later one only when the one before cannot be mapped at all.
inline constexpr const wchar_t* kPictureLibraryNames[] = {LUMBEK_PICTURE_LIBRARY, LUMBEK_FALLBACK_PICTURE_LIBRARY};

// A picture as read for a lookup: what the decoder is given, and the
// picture's own bytes (what copying the picture puts on the clipboard, and
// what an animation plays); and the character's strokes, when it has them,
// which the pane draws instead of the picture.
struct PictureRead {
    CScopedMovableBlock decoder;
    DWORD nDecoderBytes = 0;
    CScopedMovableBlock own;
    DWORD nOwnBytes = 0;
    bool bStrokes = false;
    pictures::CharStrokes strokes;
};

enum class LibraryPicture {
    Copied,   // *pRead holds both blocks
    Missing,  // the library has no picture for the position: the folder's turn
    Refused,  // the picture is there but corrupt, or no memory for its copy
};
// An index position's picture resource, copied, and what the decoder is
// given of it, once its range, its declared sizes and its data have been
// proven (pictures/picture_check.h): a GIF's first frame rebuilt alone, or
// a BMP as it is.
LibraryPicture CopyLibraryPicture(HMODULE hLibrary, size_t nPosition, PictureRead* pRead);

// The file's content read, and what the decoder is given of it, as for a
// library picture; false, with nothing kept, when the file is larger than
// any picture may be or its content does not pass the checks.
bool ReadPictureFile(const CString& strPath, PictureRead* pRead);

// The strokes of a stroke file, read when the file is no larger than a
// stroke file may be and proved with every bound of the stroke reader.
enum class StrokeFile {
    Absent,   // no such file
    Proved,   // *pStrokes holds them
    Damaged,  // too large, unreadable or refused
};
StrokeFile ReadStrokeFile(const CString& strPath, pictures::CharStrokes* pStrokes);

// The name stems a character's stroke file may have in the picture folder,
// in the order they are tried: the character itself, then "U+XXXX" (its code
// point in at least four upper-case hex digits). Empty where neither can be
// a file name (not one whole character).
std::vector<CString> StrokeFileStems(const CString& strChar);

// The name stem of a character's picture in the picture folder: the
// character itself (a surrogate pair whole) where a file name may hold it,
// else empty.
CString PictureFileStem(const CString& strChar);

// The dialog's picture source for the dialog's life: the first library of
// kPictureLibraryNames that can be mapped, with its own copy of the index,
// or, when none can, the picture folder (folder mode). It reads a
// character's picture from the library, else from the folder.
class CPictureSource {
public:
    CPictureSource() = default;
    CPictureSource(const CPictureSource&) = delete;
    CPictureSource& operator=(const CPictureSource&) = delete;

    // The source under the base directory: a library, else folder mode.
    void Open(const CString& strBasePath);
    // Maps this library and copies its index; false when it cannot be mapped.
    bool OpenLibrary(const CString& strPath);
    // The index copy first, then the library.
    void Close();
    // strChar's picture, from the library or the folder under strBasePath;
    // false when there is none. *pbBlank tells whether it is blank.gif.
    // Strokes come with the character's own picture when it has one, never
    // with blank.gif; strokes that do not decode leave the picture alone,
    // and without one the character has none.
    bool Read(const CString& strBasePath, const CString& strChar, PictureRead* pRead, bool* pbBlank) const;

    bool m_bFolderMode = false;
    CScopedModule m_hPictureLib;
    // The index copy, locked from its copy until the source closes.
    const WORD* m_pCharIndex = nullptr;
    CScopedLockedMovableBlock m_hCharIndex;
    // Whole code units in the index copy: the search never reads past them.
    size_t m_nCharIndexUnits = 0;

private:
    void CopyCharIndex();
};
