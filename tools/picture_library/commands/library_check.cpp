#include "tools/picture_library/commands/library_check.h"

#include "tools/picture_library/reader/library_reader.h"
#include "tools/picture_library/reader/position_checks.h"

namespace picture_library {

Outcome CheckLibrary(const std::wstring& libraryPath, PictureDecoder decoder, ProgressLine* pProgress,
                     size_t* pnPictures, std::vector<UnshownPicture>* pUnshown, size_t* pnNotDecoded,
                     size_t* pnWithStrokes)
{
    pUnshown->clear();
    *pnNotDecoded = 0;
    LibraryReader library;
    Outcome outcome = library.Open(libraryPath);
    if (!outcome.ok)
        return outcome;
    const std::vector<pictures::CodeUnit>& index = library.Index();
    *pnPictures = index.size();

    // What is known without a decode, position by position; the rest is
    // decoded together.
    PositionFindings findings = CheckBeforeDecode(library.Resources(), index);
    outcome.overPane = std::move(findings.overPane);
    if (pnWithStrokes != nullptr)
        *pnWithStrokes = findings.nWithStrokes;
    std::vector<std::wstring>& reasons = findings.reasons;
    std::vector<PictureBytes> toDecode;
    for (const pictures::LibraryLookup& lookup : findings.lookups)
        toDecode.push_back(PictureBytes{lookup.pData, lookup.nBytes});
    const std::vector<size_t>& decodedPosition = findings.toDecode;

    // Without a decoder, every picture that passed counts as decoded: what
    // follows the first frame is still known.
    std::vector<bool> decoded(toDecode.size(), true);
    if (decoder != nullptr) {
        pProgress->Start(L"decoding pictures", toDecode.size());
        decoded = decoder(toDecode, pProgress);
        pProgress->Finish();
    } else {
        *pnNotDecoded = toDecode.size();
    }
    // The frames' own check first, as build makes it: a picture whose
    // later frames are damaged is said to be so whatever the decoder makes
    // of it; then the decoder's verdict, named as its own.
    for (size_t i = 0; i < decoded.size(); ++i) {
        const std::wstring play = PlayReason(toDecode[i].pData, toDecode[i].nBytes);
        reasons[decodedPosition[i]] = !play.empty() ? play : !decoded[i] ? std::wstring(kDecoderRefusal) : play;
    }
    for (size_t p = 0; p < index.size(); ++p) {
        const std::wstring reason = CombinedReason(reasons[p], findings.strokeReasons[p]);
        if (!reason.empty())
            pUnshown->push_back(UnshownPicture{p, static_cast<wchar_t>(index[p]), reason});
    }
    return outcome;
}

}  // namespace picture_library
