#include "tools/picture_library/commands/library_check.h"

#include "pictures/gif_frames.h"
#include "tools/picture_library/reader/library_reader.h"
#include "tools/picture_library/reader/position_checks.h"

namespace picture_library {

namespace {

// Why the pane would not play an animation to its end; empty when it would.
std::wstring PlayReason(const void* pData, size_t nBytes)
{
    const pictures::PlayCheck check = pictures::CheckPlay(static_cast<const std::uint8_t*>(pData), nBytes);
    const std::wstring frame = std::to_wstring(check.nFrame + 1);
    switch (check.problem) {
    case pictures::PlayProblem::None:
        break;
    case pictures::PlayProblem::ScreenTooLarge:
        return L"will not play: its logical screen is larger than " + std::to_wstring(pictures::kMaxAnimatedScreen) +
               L" x " + std::to_wstring(pictures::kMaxAnimatedScreen) + L" pixels, so only its first frame shows";
    case pictures::PlayProblem::FrameDamaged:
        return L"will not play to its end: the image data of frame " + frame + L" is damaged";
    case pictures::PlayProblem::FrameTooLarge:
        return L"will not play to its end: frame " + frame + L" has more pixels than the logical screen";
    case pictures::PlayProblem::CutOff:
        return L"will not play to its end: its data is damaged or cut off after frame " + std::to_wstring(check.nFrame);
    }
    return {};
}

}  // namespace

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
    for (size_t i = 0; i < decoded.size(); ++i) {
        if (!decoded[i])
            reasons[decodedPosition[i]] = kDecoderRefusal;
        else
            reasons[decodedPosition[i]] = PlayReason(toDecode[i].pData, toDecode[i].nBytes);
    }
    for (size_t p = 0; p < index.size(); ++p) {
        const std::wstring reason = CombinedReason(reasons[p], findings.strokeReasons[p]);
        if (!reason.empty())
            pUnshown->push_back(UnshownPicture{p, static_cast<wchar_t>(index[p]), reason});
    }
    return outcome;
}

}  // namespace picture_library
