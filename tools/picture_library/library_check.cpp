#include "tools/picture_library/library_check.h"

#include "dialog/picture_check.h"
#include "pictures/char_index.h"
#include "tools/picture_library/library_reader.h"
#include "tools/picture_library/picture_decoding.h"

namespace picture_library {

Outcome CheckLibrary(const std::wstring& libraryPath, ProgressLine* pProgress, size_t* pnPictures,
                     std::vector<UnshownPicture>* pUnshown)
{
    pUnshown->clear();
    MappedLibrary library;
    Outcome outcome = library.Open(libraryPath);
    if (!outcome.ok)
        return outcome;
    const std::vector<WORD>& index = library.Index();
    *pnPictures = index.size();

    // What is known without a decode, position by position; the rest is
    // decoded together.
    std::vector<std::wstring> reasons(index.size());
    std::vector<PictureBytes> toDecode;
    std::vector<size_t> decodedPosition;
    for (size_t p = 0; p < index.size(); ++p) {
        const WORD unit = index[p];
        if (p > kLastPositionWithId) {
            reasons[p] = L"past the last resource id: the picture folder's picture is shown";
            continue;
        }
        if (pictures::FindInCharIndex(index.data(), index.size(), unit) != static_cast<int>(p)) {
            reasons[p] = L"the index search does not find it here (index out of order, or the character twice)";
            continue;
        }
        const void* pData = nullptr;
        DWORD nBytes = 0;
        const ResourceLookup lookup = library.Picture(p, &pData, &nBytes);
        if (lookup == ResourceLookup::Missing) {
            reasons[p] = L"no picture resource: the picture folder's picture is shown";
            continue;
        }
        if (lookup == ResourceLookup::Outside) {
            reasons[p] = L"its resource's data lies outside the file";
            continue;
        }
        const PictureRefusal refusal = CheckPictureData(pData, nBytes);
        if (refusal != PictureRefusal::None) {
            reasons[p] = DescribePictureRefusal(refusal);
            continue;
        }
        toDecode.push_back(PictureBytes{pData, nBytes});
        decodedPosition.push_back(p);
    }

    pProgress->Start(L"decoding pictures", toDecode.size());
    const std::vector<bool> decoded = DecodeEach(toDecode, pProgress);
    pProgress->Finish();
    for (size_t i = 0; i < decoded.size(); ++i) {
        if (!decoded[i])
            reasons[decodedPosition[i]] = L"the system's decoder makes no bitmap of it";
    }
    for (size_t p = 0; p < index.size(); ++p) {
        if (!reasons[p].empty())
            pUnshown->push_back(UnshownPicture{p, static_cast<wchar_t>(index[p]), reasons[p]});
    }
    return outcome;
}

}  // namespace picture_library
