#include "tools/picture_library/commands/library_builder.h"

#include <algorithm>
#include <cstring>

#include "pictures/gif_blocks.h"
#include "pictures/picture_check.h"
#include "pictures/stroke_codec.h"
#include "pictures/stroke_json.h"
#include "tools/picture_library/platform/file_system.h"
#include "tools/picture_library/platform/interruption.h"
#include "tools/picture_library/pe_writer/library_image.h"
#include "tools/picture_library/support/parallel_work.h"
#include "tools/picture_library/reader/picture_size.h"
#include "tools/picture_library/reader/position_checks.h"
#include "tools/picture_library/support/utf16_text.h"

namespace picture_library {
namespace {

// Reads the file into its slot, exactly the size listed, and checks it as
// the plug-in checks a picture before decoding it; what is wrong, or empty.
std::wstring ReadAndCheck(const PictureSource& source, unsigned char* pSlot)
{
    // The file is closed before the checks, which may take a while.
    switch (ReadFileOfSize(source.path, pSlot, source.nBytes)) {
    case ReadResult::Read:
        break;
    case ReadResult::CannotRead:
        return L"cannot read: " + source.path;
    case ReadResult::OtherSize:
        return L"changed while being read: " + source.path;
    }
    if (!pictures::HasGifSignature(pSlot, source.nBytes))
        return L"not a GIF file: " + source.path;
    const pictures::PictureRefusal refusal = pictures::CheckPictureData(pSlot, source.nBytes);
    if (refusal != pictures::PictureRefusal::None)
        return L"will not show (" + pictures::DescribePictureRefusal(refusal) + L"): " + source.path;
    // What check says of the frames after the first, said before writing.
    const std::wstring play = PlayReason(pSlot, source.nBytes);
    if (!play.empty())
        return play + L": " + source.path;
    return std::wstring();
}

// Reads a stroke file, exactly the size listed, checks it as the stroke
// reader bounds it and encodes it as the library stores it; what is wrong,
// or empty.
std::wstring ReadAndEncodeStrokes(const PictureSource& source, std::vector<std::uint8_t>* pEncoded)
{
    std::vector<unsigned char> text(source.nStrokeBytes);
    switch (ReadFileOfSize(source.strokePath, text.data(), text.size())) {
    case ReadResult::Read:
        break;
    case ReadResult::CannotRead:
        return L"cannot read: " + source.strokePath;
    case ReadResult::OtherSize:
        return L"changed while being read: " + source.strokePath;
    }
    pictures::CharStrokes strokes;
    const pictures::StrokeRefusal refusal = pictures::ReadStrokeJson(text.data(), text.size(), &strokes);
    if (refusal != pictures::StrokeRefusal::None)
        return L"will not show (" + Utf16FromUtf8(pictures::StrokeRefusalText(refusal)) + L"): " + source.strokePath;
    *pEncoded = pictures::EncodeStrokes(strokes);
    return std::wstring();
}

// Every stroke file read and encoded, on the reading threads: the sizes of
// the encoded strokes are needed to lay the library out. Without keepGoing
// the first refusal in index order ends the reading.
Outcome EncodeAllStrokes(const std::vector<PictureSource>& sources, bool bKeepGoing, ProgressLine* pProgress,
                         std::vector<std::vector<std::uint8_t>>* pEncoded)
{
    std::vector<size_t> withStrokes;
    for (size_t p = 0; p < sources.size(); ++p) {
        if (sources[p].HasStrokes())
            withStrokes.push_back(p);
    }
    pEncoded->assign(sources.size(), {});
    Outcome outcome;
    if (withStrokes.empty())
        return outcome;
    std::vector<std::wstring> refusals(withStrokes.size());
    pProgress->Start(L"reading stroke files", withStrokes.size());
    RunInParallel(
        withStrokes.size(), ReadingThreads(), !bKeepGoing,
        [&](size_t i) {
            const size_t p = withStrokes[i];
            refusals[i] = ReadAndEncodeStrokes(sources[p], &(*pEncoded)[p]);
            return refusals[i].empty();
        },
        pProgress);
    pProgress->Finish();
    for (size_t i = 0; i < refusals.size() && (outcome.ok || bKeepGoing); ++i) {
        if (!refusals[i].empty())
            outcome.Add(refusals[i]);
    }
    return outcome;
}

}  // namespace

Outcome BuildLibrary(const std::vector<std::wstring>& inputs, const std::wstring& outputPath,
                     const BuildOptions& options, ProgressLine* pProgress, size_t* pnCharacters, size_t* pnNotDecoded,
                     size_t* pnWithStrokes)
{
    std::vector<PictureSource> sources;
    Outcome outcome = ListPictures(inputs, ListingOptions{options.nMaxCharacters, options.bKeepGoing}, &sources);
    if (!outcome.ok)
        return outcome;
    const std::vector<std::wstring> warnings = outcome.warnings;

    // Stroke files first: their encoded sizes are needed for the layout.
    std::vector<std::vector<std::uint8_t>> encoded;
    outcome = EncodeAllStrokes(sources, options.bKeepGoing, pProgress, &encoded);
    if (!outcome.ok && !options.bKeepGoing)
        return outcome;

    std::vector<wchar_t> chars;
    std::vector<size_t> sizes;
    std::vector<size_t> strokeSizes;
    for (size_t p = 0; p < sources.size(); ++p) {
        chars.push_back(sources[p].ch);
        sizes.push_back(sources[p].HasPicture() ? sources[p].nBytes : kNoResource);
        strokeSizes.push_back(sources[p].HasStrokes() ? encoded[p].size() : kNoResource);
    }
    LibraryImage image;
    Outcome laidOut = image.LayOut(chars, sizes, strokeSizes);
    if (!laidOut.ok)
        return laidOut;
    for (size_t p = 0; p < sources.size(); ++p) {
        if (!encoded[p].empty())
            std::memcpy(image.StrokesAt(p), encoded[p].data(), encoded[p].size());
    }

    // Each picture straight into its place in the image: read once, never
    // copied. Without --keep-going the first refusal in index order ends
    // the reading.
    std::vector<size_t> withPicture;
    for (size_t p = 0; p < sources.size(); ++p) {
        if (sources[p].HasPicture())
            withPicture.push_back(p);
    }
    std::vector<std::wstring> refusals(sources.size());
    if (!withPicture.empty()) {
        pProgress->Start(L"reading pictures", withPicture.size());
        RunInParallel(
            withPicture.size(), ReadingThreads(), !options.bKeepGoing,
            [&](size_t i) {
                const size_t p = withPicture[i];
                refusals[p] = ReadAndCheck(sources[p], image.PictureAt(p));
                return refusals[p].empty();
            },
            pProgress);
        pProgress->Finish();
    }
    std::vector<PictureBytes> toDecode;
    std::vector<size_t> decodedPosition;
    for (size_t p : withPicture) {
        if (!outcome.ok && !options.bKeepGoing)
            break;
        if (!refusals[p].empty()) {
            outcome.Add(refusals[p]);
        } else {
            const PictureSize size = SizeOfPicture(image.PictureAt(p), sources[p].nBytes);
            if (CutOffByThePane(size))
                outcome.overPane.push_back(sources[p].path + L" (" + SizeText(size) + L")");
            toDecode.push_back(PictureBytes{image.PictureAt(p), sources[p].nBytes});
            decodedPosition.push_back(p);
        }
    }

    // Only pictures that passed the checks reach the decoder, which is not
    // bounded itself; with --keep-going those beside refused ones too.
    const bool bDecodes = options.bDecode && (outcome.ok || options.bKeepGoing);
    if (bDecodes && options.decoder == nullptr && pnNotDecoded != nullptr)
        *pnNotDecoded = toDecode.size();
    if (bDecodes && options.decoder != nullptr) {
        pProgress->Start(L"decoding pictures", toDecode.size());
        const std::vector<bool> decoded = options.decoder(toDecode, pProgress);
        pProgress->Finish();
        for (size_t i = 0; i < decoded.size() && (outcome.ok || options.bKeepGoing); ++i) {
            if (!decoded[i])
                outcome.Add(L"will not show (the system's decoder makes no bitmap of it): " +
                            sources[decodedPosition[i]].path);
        }
    }
    if (!outcome.ok)
        return outcome;

    if (Interrupted())
        return Outcome::Failure(InterruptedText());
    Outcome written = image.WriteAtomically(outputPath, options.destination);
    outcome.warnings = warnings;
    if (!written.ok) {
        written.warnings = warnings;
        return written;
    }
    *pnCharacters = sources.size();
    if (pnWithStrokes != nullptr)
        *pnWithStrokes = static_cast<size_t>(
            std::count_if(sources.begin(), sources.end(), [](const PictureSource& s) { return s.HasStrokes(); }));
    return outcome;
}

Outcome WriteLibrary(const std::wstring& outputPath, std::vector<PictureFile> pictures, std::uint32_t nFileAlignment)
{
    if (pictures.size() > kMaxCharacters)
        return Outcome::Failure(L"too many characters for resource ids");
    // Ascending by unsigned 16-bit value, as the dialog's search expects.
    std::sort(pictures.begin(), pictures.end(), [](const PictureFile& a, const PictureFile& b) {
        return static_cast<std::uint16_t>(a.ch) < static_cast<std::uint16_t>(b.ch);
    });
    std::vector<wchar_t> chars;
    std::vector<size_t> sizes;
    for (size_t p = 0; p < pictures.size(); ++p) {
        if (p > 0 && pictures[p].ch == pictures[p - 1].ch)
            return Outcome::Failure(L"two pictures for " + CodePointText(pictures[p].ch));
        chars.push_back(pictures[p].ch);
        sizes.push_back(pictures[p].data.size());
    }
    LibraryImage image;
    Outcome outcome = image.LayOut(chars, sizes, nFileAlignment);
    if (!outcome.ok)
        return outcome;
    for (size_t p = 0; p < pictures.size(); ++p) {
        if (!pictures[p].data.empty())
            std::memcpy(image.PictureAt(p), pictures[p].data.data(), pictures[p].data.size());
    }
    return image.WriteAtomically(outputPath, StampOf(outputPath));
}

}  // namespace picture_library
