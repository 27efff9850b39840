#include "pictures/library_lookup.h"

#include "pictures/library_format.h"
#include "pictures/stroke_codec.h"

namespace pictures {

ResourceBytes FindCharIndex(const LibraryResources& library)
{
    return library.Find(IDR_CHAR_INDEX, kCharIndexType);
}

LibraryLookup LookUpLibraryPicture(const LibraryResources& library, size_t nPosition)
{
    LibraryLookup lookup;
    // Position 65435 gets id 65535, the last one. Without this test 65436 would wrap round to id 0
    // and name another resource.
    if (!HasPictureResourceId(nPosition)) {
        lookup.outcome = LookupOutcome::PastLastId;
        return lookup;
    }
    const ResourceBytes resource = library.Find(PictureResourceId(nPosition), kPictureType);
    switch (resource.state) {
    case ResourceState::Missing:
        lookup.outcome = LookupOutcome::Missing;
        return lookup;
    case ResourceState::Outside:
        lookup.outcome = LookupOutcome::Outside;
        return lookup;
    case ResourceState::Found:
        break;
    }
    // The bytes are recorded before the checks judge them, so a Refused lookup carries them too.
    lookup.pData = resource.pData;
    lookup.nBytes = resource.nBytes;
    lookup.proof = ProvePictureData(resource.pData, resource.nBytes);
    lookup.refusal = lookup.proof.refusal;
    lookup.outcome = lookup.refusal == PictureRefusal::None ? LookupOutcome::Found : LookupOutcome::Refused;
    return lookup;
}

bool FolderStandsIn(LookupOutcome outcome)
{
    return outcome == LookupOutcome::PastLastId || outcome == LookupOutcome::Missing;
}

std::wstring DescribeLookup(const LibraryLookup& lookup)
{
    switch (lookup.outcome) {
    case LookupOutcome::Found:
        return L"shown";
    case LookupOutcome::PastLastId:
        return L"past the last resource id: the picture folder's picture is shown";
    case LookupOutcome::Missing:
        return L"no picture resource: the picture folder's picture is shown";
    case LookupOutcome::Outside:
        return L"damaged: its resource's entry or data lies outside the library's resources";
    case LookupOutcome::Refused:
        break;
    }
    return DescribePictureRefusal(lookup.refusal);
}

StrokeLookup LookUpLibraryStrokes(const LibraryResources& library, size_t nPosition)
{
    StrokeLookup lookup;
    if (!HasPictureResourceId(nPosition))
        return lookup;
    const ResourceBytes found = library.Find(PictureResourceId(nPosition), kStrokeType);
    switch (found.state) {
    case ResourceState::Missing:
        return lookup;
    case ResourceState::Outside:
        lookup.state = StrokeState::Outside;
        return lookup;
    case ResourceState::Found:
        break;
    }
    lookup.refusal = DecodeStrokes(found.pData, found.nBytes, &lookup.strokes);
    lookup.state = lookup.refusal == StrokeRefusal::None ? StrokeState::Proved : StrokeState::Refused;
    return lookup;
}

}  // namespace pictures
