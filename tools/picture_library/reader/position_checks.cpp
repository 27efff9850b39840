#include "tools/picture_library/reader/position_checks.h"

#include <cstdio>

#include "pictures/gif_frames.h"
#include "pictures/pane_size.h"
#include "tools/picture_library/reader/library_strokes.h"
#include "tools/picture_library/reader/picture_size.h"

namespace picture_library {
namespace {

constexpr size_t kWarningsNamed = 10;

std::wstring CodePoint(pictures::CodeUnit unit)
{
    char text[8];
    std::snprintf(text, sizeof(text), "U+%04X", static_cast<unsigned>(unit));
    return std::wstring(text, text + 6);
}

}  // namespace

const wchar_t* const kDecoderRefusal = L"the system's decoder makes no bitmap of it";

PositionFindings CheckBeforeDecode(const pictures::LibraryResources& library,
                                   const std::vector<pictures::CodeUnit>& index)
{
    PositionFindings findings;
    findings.reasons.resize(index.size());
    findings.strokeReasons.resize(index.size());
    for (size_t p = 0; p < index.size(); ++p) {
        const StrokeLookup strokes = pictures::LookUpLibraryStrokes(library, p);
        findings.strokeReasons[p] = DescribeStrokes(strokes);
        if (strokes.state == StrokeState::Proved)
            ++findings.nWithStrokes;
        const pictures::LibraryLookup lookup = pictures::LookUpLibraryPicture(library, p);
        if (lookup.outcome == pictures::LookupOutcome::PastLastId) {
            findings.reasons[p] = pictures::DescribeLookup(lookup);
            continue;
        }
        if (pictures::FindInCharIndex(index.data(), index.size(), index[p]) != static_cast<int>(p)) {
            findings.reasons[p] =
                L"the index search does not find it here (index out of order, or the character twice)";
            continue;
        }
        // A character with strokes and no GIF is shown by its strokes.
        if (lookup.outcome == pictures::LookupOutcome::Missing && strokes.state != StrokeState::None)
            continue;
        if (lookup.outcome != pictures::LookupOutcome::Found) {
            findings.reasons[p] = pictures::DescribeLookup(lookup);
            continue;
        }
        const PictureSize size = SizeOfPicture(lookup.pData, lookup.nBytes);
        if (CutOffByThePane(size))
            findings.overPane.push_back(L"position " + std::to_wstring(p) + L", " + CodePoint(index[p]) + L" (" +
                                        SizeText(size) + L")");
        findings.toDecode.push_back(p);
        findings.lookups.push_back(lookup);
    }
    return findings;
}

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

std::wstring CheckSummary(size_t nPictures, size_t nUnshown, size_t nWithStrokes)
{
    const std::wstring strokes =
        nWithStrokes == 0 ? std::wstring() : L", " + std::to_wstring(nWithStrokes) + L" with strokes";
    return L"checked " + std::to_wstring(nPictures) + L" pictures" + strokes + L": " +
           (nUnshown == 0 ? std::wstring(L"all show") : std::to_wstring(nUnshown) + L" will not show");
}

std::wstring CombinedReason(const std::wstring& pictureReason, const std::wstring& strokeReason)
{
    if (pictureReason.empty() || strokeReason.empty())
        return pictureReason + strokeReason;
    return pictureReason + L"; " + strokeReason;
}

std::vector<std::wstring> OverPaneWarnings(const std::vector<std::wstring>& overPane)
{
    const std::wstring area =
        std::to_wstring(pictures::kPanePictureWidth) + L" x " + std::to_wstring(pictures::kPanePictureHeight);
    std::vector<std::wstring> lines;
    for (size_t i = 0; i < overPane.size() && i < kWarningsNamed; ++i)
        lines.push_back(L"warning: larger than the pane (" + area + L" pixels at 96 DPI), cut off: " + overPane[i]);
    if (overPane.size() > kWarningsNamed)
        lines.push_back(L"warning: " + std::to_wstring(overPane.size() - kWarningsNamed) +
                        L" more pictures larger than the pane; list shows the size of each");
    return lines;
}

std::wstring OldLayoutWarning(const std::wstring& path)
{
    return L"warning: old layout: " + path +
           L" is copied whole into memory at every opening of the dialog; build it again to have it mapped page by "
           L"page (extract it into a folder, then build from that folder)";
}

}  // namespace picture_library
