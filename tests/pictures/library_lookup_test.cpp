// Looking up a position's picture over the resources a platform finds: the
// id and type asked for, what each finding means, and when the picture
// folder stands in. The platform's own finding (ranges against the
// mapping) is tested through real libraries under Wine.

#include "pictures/library_lookup.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "pictures/library_format.h"
#include "tests/support/gif_bytes.h"

namespace {

using pictures::LookupOutcome;
using pictures::PictureRefusal;
using pictures::ResourceBytes;
using pictures::ResourceState;

// Resources held in memory, by id of one type; every request is recorded.
class HeldResources final : public pictures::LibraryResources {
public:
    std::map<std::uint16_t, ResourceBytes> byId;
    // The one type this library answers for. A request for another type finds nothing, whatever
    // its id.
    const wchar_t* pszType = pictures::kPictureType;
    // Mutable because Find is const and still has to record its requests.
    mutable std::vector<std::uint16_t> asked;

    // The id is recorded before the type is compared, so asked also shows requests that find
    // nothing. Types are compared by their characters, so both must be real strings and not
    // integer ids passed as pointers. A default ResourceBytes stands for a resource that does not
    // exist.
    ResourceBytes Find(std::uint16_t nId, const wchar_t* pszAskedType) const override
    {
        asked.push_back(nId);
        if (std::wcscmp(pszAskedType, pszType) != 0)
            return ResourceBytes{};
        const auto found = byId.find(nId);
        return found != byId.end() ? found->second : ResourceBytes{};
    }
};

TEST(LibraryLookup, EachFindingDecidesThePicture)
{
    const std::string gif = test_support::MakeTinyGif();
    // Without its last byte the GIF has lost its trailer, which the picture check reports as
    // Truncated.
    const std::string cut = gif.substr(0, gif.size() - 1);
    // The entry only points into gif, so the string has to outlive the library and stay unchanged.
    const ResourceBytes kGif{ResourceState::Found, gif.data(), gif.size()};
    HeldResources library;
    library.byId[pictures::PictureResourceId(0)] = kGif;
    // Position 1 gets no entry on purpose: it is the row that expects Missing.
    library.byId[pictures::PictureResourceId(2)] = ResourceBytes{ResourceState::Outside};
    library.byId[pictures::PictureResourceId(3)] = ResourceBytes{ResourceState::Found, cut.data(), cut.size()};
    // A pointer that is not null with a size of 0: the resource is found, then refused as Empty,
    // and its pointer is still handed on.
    library.byId[pictures::PictureResourceId(4)] = ResourceBytes{ResourceState::Found, gif.data(), 0};
    library.byId[pictures::PictureResourceId(pictures::kLastPositionWithId)] = kGif;

    struct Case {
        size_t position;
        LookupOutcome outcome;
        PictureRefusal refusal;
        bool bytes;        // the resource's bytes are given
        bool folder;       // the picture folder stands in
        bool asked;        // the platform was asked for the position's id
    };
    // columns: position, outcome, refusal, bytes given, folder stands in, platform asked
    const Case cases[] = {
        {0, LookupOutcome::Found, PictureRefusal::None, true, false, true},
        {1, LookupOutcome::Missing, PictureRefusal::None, false, true, true},
        {2, LookupOutcome::Outside, PictureRefusal::None, false, false, true},
        {3, LookupOutcome::Refused, PictureRefusal::Truncated, true, false, true},
        {4, LookupOutcome::Refused, PictureRefusal::Empty, true, false, true},
        {pictures::kLastPositionWithId, LookupOutcome::Found, PictureRefusal::None, true, false, true},
        {pictures::kLastPositionWithId + 1, LookupOutcome::PastLastId, PictureRefusal::None, false, true, false},
        {static_cast<size_t>(-1), LookupOutcome::PastLastId, PictureRefusal::None, false, true, false},
    };
    // One library serves all rows, so the record is emptied first and holds only this row's
    // requests.
    for (const Case& c : cases) {
        library.asked.clear();
        const pictures::LibraryLookup lookup = pictures::LookUpLibraryPicture(library, c.position);
        EXPECT_EQ(lookup.outcome, c.outcome) << c.position;
        EXPECT_EQ(lookup.refusal, c.refusal) << c.position;
        EXPECT_EQ(lookup.pData != nullptr, c.bytes) << c.position;
        EXPECT_EQ(pictures::FolderStandsIn(lookup.outcome), c.folder) << c.position;
        if (c.asked) {
            // Exactly one request, with the id made from the position: a second try under another
            // id would fail here too.
            EXPECT_EQ(library.asked, std::vector<std::uint16_t>{pictures::PictureResourceId(c.position)})
                << c.position;
        } else {
            // A position past the last id must be turned away before it is made into a 16-bit id,
            // where it could wrap round to another picture's. The largest size_t also catches a
            // bound check that adds to the position and wraps to 0.
            EXPECT_TRUE(library.asked.empty()) << c.position;
        }
    }
    // The lookup hands back the resource's own address and size, not a copy, so the bytes live
    // only as long as the library's.
    const pictures::LibraryLookup found = pictures::LookUpLibraryPicture(library, 0);
    EXPECT_EQ(found.pData, gif.data());
    EXPECT_EQ(found.nBytes, gif.size());
}

TEST(LibraryLookup, TheIndexIsItsOwnResource)
{
    const std::u16string units = u"AB";
    HeldResources library;
    library.pszType = pictures::kCharIndexType;
    // Six bytes are the two units of "AB" and the terminating zero, at two bytes each.
    library.byId[IDR_CHAR_INDEX] = ResourceBytes{ResourceState::Found, units.data(), 6};
    // These bytes are no picture, yet they come back as Found: the index is not put through the
    // picture check.
    const ResourceBytes index = pictures::FindCharIndex(library);
    EXPECT_EQ(index.state, ResourceState::Found);
    EXPECT_EQ(index.pData, units.data());
    EXPECT_EQ(library.asked, std::vector<std::uint16_t>{IDR_CHAR_INDEX});
}

TEST(LibraryLookup, ReasonsSayWhetherTheFolderStandsIn)
{
    // columns: outcome, refusal, the reason given
    const struct {
        LookupOutcome outcome;
        PictureRefusal refusal;
        std::wstring reason;
    } cases[] = {
        {LookupOutcome::PastLastId, PictureRefusal::None,
         L"past the last resource id: the picture folder's picture is shown"},
        {LookupOutcome::Missing, PictureRefusal::None, L"no picture resource: the picture folder's picture is shown"},
        {LookupOutcome::Outside, PictureRefusal::None, L"damaged: its resource's entry or data lies outside the library's resources"},
        {LookupOutcome::Refused, PictureRefusal::Truncated, pictures::DescribePictureRefusal(PictureRefusal::Truncated)},
        {LookupOutcome::Refused, PictureRefusal::TooLarge, pictures::DescribePictureRefusal(PictureRefusal::TooLarge)},
    };
    for (const auto& c : cases) {
        pictures::LibraryLookup lookup;
        lookup.outcome = c.outcome;
        lookup.refusal = c.refusal;
        EXPECT_EQ(pictures::DescribeLookup(lookup), c.reason);
    }
}

}  // namespace
