#include "tools/picture_library/library_check.h"

#include "pictures/char_index.h"
#include "pictures/library_lookup.h"
#include "tools/picture_library/library_reader.h"
#include "tools/picture_library/picture_decoding.h"
#include "tools/picture_library/picture_inputs.h"
#include "tools/picture_library/picture_size.h"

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
        const pictures::LibraryLookup lookup = library.Picture(p);
        if (lookup.outcome == pictures::LookupOutcome::PastLastId) {
            reasons[p] = pictures::DescribeLookup(lookup);
            continue;
        }
        if (pictures::FindInCharIndex(index.data(), index.size(), index[p]) != static_cast<int>(p)) {
            reasons[p] = L"the index search does not find it here (index out of order, or the character twice)";
            continue;
        }
        if (lookup.outcome != pictures::LookupOutcome::Found) {
            reasons[p] = pictures::DescribeLookup(lookup);
            continue;
        }
        const PictureSize size = SizeOfPicture(lookup.pData, lookup.nBytes);
        if (CutOffByThePane(size))
            outcome.overPane.push_back(L"position " + std::to_wstring(p) + L", " +
                                       CodePointText(static_cast<wchar_t>(index[p])) + L" (" + SizeText(size) + L")");
        toDecode.push_back(PictureBytes{lookup.pData, lookup.nBytes});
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
