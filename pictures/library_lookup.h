#pragma once
// Looking up a character's picture in a picture library, the same way for
// the plug-in and for the tools that check and extract libraries. The
// platform side finds resources and checks their ranges; this side decides
// what a position's resource means.

#include <cstddef>
#include <cstdint>
#include <string>

#include "pictures/picture_check.h"
#include "pictures/stroke_data.h"
#include "pictures/stroke_json.h"

namespace pictures {

// What the platform found of one resource.
enum class ResourceState {
    Found,    // pData and nBytes may be read
    Missing,  // no such resource, or it cannot be loaded
    Outside,  // its declared range leaves the library's readable memory
};
struct ResourceBytes {
    ResourceState state = ResourceState::Missing;
    const void* pData = nullptr;
    size_t nBytes = 0;
};

// A library's resources, as the platform finds them.
class LibraryResources {
public:
    virtual ResourceBytes Find(std::uint16_t nId, const wchar_t* pszType) const = 0;

protected:
    ~LibraryResources() = default;
};

// The character index resource, unread.
ResourceBytes FindCharIndex(const LibraryResources& library);

enum class LookupOutcome {
    Found,       // the picture passes the checks made before a decode
    PastLastId,  // the position has no resource id
    Missing,     // the library has no picture resource for it
    Outside,     // its resource's declared range leaves the library
    Refused,     // it is there, but the checks refuse it (refusal says why)
};
struct LibraryLookup {
    LookupOutcome outcome = LookupOutcome::Missing;
    PictureRefusal refusal = PictureRefusal::None;
    // The resource's bytes: for Found, and for Refused pictures that can
    // be read.
    const void* pData = nullptr;
    size_t nBytes = 0;
    // What the checks proved of a Found picture: what its decoder is given.
    PictureProof proof;
};

// The picture of an index position.
LibraryLookup LookUpLibraryPicture(const LibraryResources& library, size_t nPosition);

// Whether the picture folder stands in: only where the library has no
// picture at all. A picture that is there but cannot be shown is not
// replaced, so a corrupt library shows as corrupt.
bool FolderStandsIn(LookupOutcome outcome);

// Why a position's picture is not shown as the library's, for the tools.
std::wstring DescribeLookup(const LibraryLookup& lookup);

// A position's strokes: the resource of kStrokeType with the position's id,
// decoded with every bound of the stroke reader.
enum class StrokeState {
    None,     // the position has no strokes (or no resource id)
    Proved,   // they decode: strokes holds them
    Outside,  // the resource's declared range leaves the library
    Refused,  // they do not decode (refusal says why)
};
struct StrokeLookup {
    StrokeState state = StrokeState::None;
    StrokeRefusal refusal = StrokeRefusal::None;
    CharStrokes strokes;
};
StrokeLookup LookUpLibraryStrokes(const LibraryResources& library, size_t nPosition);

}  // namespace pictures
