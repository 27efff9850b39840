#include "tools/picture_library/library_check.h"

#include "tools/picture_library/library_reader.h"
#include "tools/picture_library/picture_decoding.h"
#include "tools/picture_library/position_checks.h"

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
    PositionFindings findings = CheckBeforeDecode(library.Resources(), index);
    outcome.overPane = std::move(findings.overPane);
    std::vector<std::wstring>& reasons = findings.reasons;
    std::vector<PictureBytes> toDecode;
    for (const pictures::LibraryLookup& lookup : findings.lookups)
        toDecode.push_back(PictureBytes{lookup.pData, lookup.nBytes});
    const std::vector<size_t>& decodedPosition = findings.toDecode;

    pProgress->Start(L"decoding pictures", toDecode.size());
    const std::vector<bool> decoded = DecodeEach(toDecode, pProgress);
    pProgress->Finish();
    for (size_t i = 0; i < decoded.size(); ++i) {
        if (!decoded[i])
            reasons[decodedPosition[i]] = kDecoderRefusal;
    }
    for (size_t p = 0; p < index.size(); ++p) {
        if (!reasons[p].empty())
            pUnshown->push_back(UnshownPicture{p, static_cast<wchar_t>(index[p]), reasons[p]});
    }
    return outcome;
}

}  // namespace picture_library
