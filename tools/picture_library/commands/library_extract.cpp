#include "tools/picture_library/commands/library_extract.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <vector>

#include "pictures/stroke_json.h"
#include "tools/picture_library/platform/file_system.h"
#include "tools/picture_library/reader/library_reader.h"
#include "tools/picture_library/support/parallel_work.h"
#include "tools/picture_library/commands/picture_inputs.h"

namespace picture_library {

namespace {

std::wstring FileNameOf(std::uint16_t ch, const wchar_t* pszExtension)
{
    wchar_t szName[16];
    std::swprintf(szName, 16, L"U+%04X.%ls", static_cast<unsigned>(ch), pszExtension);
    return szName;
}

std::wstring Described(size_t nPosition, std::uint16_t ch)
{
    wchar_t szText[48];
    std::swprintf(szText, 48, L"position %zu, U+%04X", nPosition, static_cast<unsigned>(ch));
    return szText;
}

constexpr size_t kExistingNamed = 3;

std::wstring ExistingFilesLine(const std::wstring& folder, const std::vector<std::wstring>& names)
{
    std::wstring named;
    for (size_t i = 0; i < names.size() && i < kExistingNamed; ++i)
        named += (i == 0 ? L"" : L", ") + names[i];
    if (names.size() > kExistingNamed)
        named += L", ...";
    return L"files exist already in " + folder + L": " + std::to_wstring(names.size()) + L" of the " +
           L"pictures' files (" + named + L"); nothing is overwritten: extract into a new or empty folder";
}

struct Planned {
    std::wstring subfolder;  // empty, or the block folder
    std::wstring path;
    const void* pData;  // the library's bytes, or null: text
    size_t nBytes;
    std::string text;  // a stroke file, written from the decoded strokes

    const unsigned char* Data() const
    {
        return static_cast<const unsigned char*>(pData != nullptr ? pData : static_cast<const void*>(text.data()));
    }
    size_t Bytes() const { return pData != nullptr ? nBytes : text.size(); }
};

// As a file system that does not tell case apart compares names: the
// pictures' own names are ASCII.
std::wstring Upper(std::wstring text)
{
    for (wchar_t& unit : text) {
        if (unit >= L'a' && unit <= L'z')
            unit = static_cast<wchar_t>(unit - L'a' + L'A');
    }
    return text;
}

// What the folders to write into hold, each listed once: asking the system
// about every file name instead costs a scan of the folder each under Wine.
class ListedFolders {
public:
    explicit ListedFolders(std::wstring root) : m_root(std::move(root)) {}

    bool Holds(const std::wstring& subfolder, const std::wstring& name)
    {
        auto listed = m_listed.find(subfolder);
        if (listed == m_listed.end())
            listed = m_listed.emplace(subfolder, NamesIn(PathOf(subfolder))).first;
        return listed->second.count(Upper(name)) != 0;
    }
    std::wstring PathOf(const std::wstring& subfolder) const
    {
        return subfolder.empty() ? m_root : PathInFolder(m_root, subfolder);
    }

private:
    // Upper-cased, as a file system that does not tell case apart compares
    // them (also natively: a later build from the folder would take two
    // such files for one character); none when the folder does not exist.
    static std::set<std::wstring> NamesIn(const std::wstring& folder)
    {
        std::set<std::wstring> names;
        std::vector<FolderEntry> entries;
        if (!ListFolder(folder, &entries))
            return names;
        for (const FolderEntry& entry : entries)
            names.insert(Upper(entry.name));
        return names;
    }

    std::wstring m_root;
    std::map<std::wstring, std::set<std::wstring>> m_listed;
};

// Nothing half done: the files this run wrote go again, then the block
// folders it made.
void Undo(const std::vector<Planned>& planned, const std::vector<char>& written,
          const std::vector<std::wstring>& madeFolders)
{
    for (size_t k = 0; k < planned.size(); ++k) {
        if (written[k] != 0)
            RemoveFile(planned[k].path);
    }
    for (const std::wstring& made : madeFolders)
        RemoveEmptyFolder(made);
}

}  // namespace

Outcome ExtractLibrary(const std::wstring& libraryPath, const std::wstring& folder, ExtractLayout layout,
                       ProgressLine* pProgress, size_t* pnWritten, size_t* pnSkipped, size_t* pnStrokeFiles)
{
    *pnWritten = 0;
    *pnSkipped = 0;
    *pnStrokeFiles = 0;
    LibraryReader library;
    Outcome outcome = library.Open(libraryPath);
    if (!outcome.ok)
        return outcome;

    const PathKind kind = InfoOf(folder).kind;
    if (kind == PathKind::Missing) {
        if (!MakeFolder(folder))
            return Outcome::Failure(folder + L": cannot make this folder");
    } else if (kind != PathKind::Folder) {
        return Outcome::Failure(folder + L": not a folder");
    }

    const std::vector<pictures::CodeUnit>& index = library.Index();
    std::vector<Planned> planned;
    std::vector<std::wstring> existing;
    std::set<pictures::CodeUnit> seen;
    ListedFolders folders(folder);
    for (size_t p = 0; p < index.size(); ++p) {
        // Every picture the library holds comes out, also one the plug-in
        // would refuse: extract gives back what was built.
        const pictures::LibraryLookup lookup = library.Picture(p);
        const bool bNoPicture =
            pictures::FolderStandsIn(lookup.outcome) || (lookup.pData != nullptr && lookup.nBytes == 0);
        const StrokeLookup strokes = library.Strokes(p);
        if (bNoPicture && strokes.state == StrokeState::None) {
            ++*pnSkipped;
            continue;
        }
        if (lookup.outcome == pictures::LookupOutcome::Outside) {
            outcome.Add(Described(p, index[p]) + L": its picture's declared range leaves the library");
            continue;
        }
        // Strokes come back as a stroke file that builds the same bytes:
        // strokes that do not decode cannot be written as one.
        if (strokes.state == StrokeState::Outside || strokes.state == StrokeState::Refused) {
            outcome.Add(Described(p, index[p]) + L": " + DescribeStrokes(strokes));
            continue;
        }
        if (!seen.insert(index[p]).second) {
            outcome.Add(Described(p, index[p]) + L": the index holds this character twice");
            continue;
        }
        const std::wstring subfolder =
            layout == ExtractLayout::ByBlock ? BlockFolderName(static_cast<wchar_t>(index[p])) : std::wstring();
        const auto plan = [&](const wchar_t* pszExtension, const void* pData, size_t nBytes, std::string text) {
            const std::wstring name = FileNameOf(index[p], pszExtension);
            const std::wstring path = PathInFolder(folders.PathOf(subfolder), name);
            if (folders.Holds(subfolder, name)) {
                existing.push_back(path.substr(folder.size() + 1));  // named within the folder
                return;
            }
            planned.push_back({subfolder, path, pData, nBytes, std::move(text)});
        };
        if (!bNoPicture)
            plan(L"gif", lookup.pData, lookup.nBytes, std::string());
        if (strokes.state == StrokeState::Proved) {
            plan(L"json", nullptr, 0, pictures::WriteStrokeJson(strokes.strokes));
            ++*pnStrokeFiles;
        }
    }
    // One line however many: a folder that holds a whole earlier extract
    // would otherwise give a line a picture.
    if (!existing.empty())
        outcome.Add(ExistingFilesLine(folder, existing));
    if (!outcome.ok) {
        *pnStrokeFiles = 0;
        return outcome;
    }

    // The block folders first, in index order, then the files, on as many
    // threads as the file system serves well.
    std::vector<std::wstring> madeFolders;
    for (size_t i = 0; i < planned.size(); ++i) {
        const std::wstring& subfolder = planned[i].subfolder;
        if (!subfolder.empty() && (i == 0 || planned[i - 1].subfolder != subfolder)) {
            const std::wstring path = folders.PathOf(subfolder);
            if (MakeFolder(path))
                madeFolders.push_back(path);
        }
    }
    pProgress->Start(L"extracting pictures", planned.size());
    std::vector<char> written(planned.size(), 0);  // a byte each: each thread writes its own
    RunInParallel(
        planned.size(), WritingThreads(), true,
        [&](size_t i) {
            const bool bWritten = WriteNewFile(planned[i].path, planned[i].Data(), planned[i].Bytes());
            written[i] = bWritten ? 1 : 0;
            return bWritten;
        },
        pProgress);
    // Every file below the first that failed was written: that one is named.
    const size_t nFailed = static_cast<size_t>(std::find(written.begin(), written.end(), 0) - written.begin());
    if (nFailed < planned.size()) {
        Undo(planned, written, madeFolders);
        pProgress->Finish();
        *pnStrokeFiles = 0;
        return Outcome::Failure(planned[nFailed].path + L": cannot be written");
    }
    pProgress->Finish();
    *pnWritten = planned.size() - *pnStrokeFiles;
    return outcome;
}

}  // namespace picture_library
