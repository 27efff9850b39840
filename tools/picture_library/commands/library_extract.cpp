#include "tools/picture_library/commands/library_extract.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <map>
#include <set>
#include <vector>

#include "pictures/stroke_json.h"
#include "tools/picture_library/platform/file_system.h"
#include "tools/picture_library/platform/interruption.h"
#include "tools/picture_library/reader/library_reader.h"
#include "tools/picture_library/support/parallel_work.h"
#include "tools/picture_library/commands/picture_inputs.h"

namespace picture_library {

namespace {

// Whether the character itself can name its file, as the plug-in names a
// picture folder's files: no control character, none that a Windows name
// cannot hold, no half of a surrogate pair.
bool NamesItself(std::uint16_t ch)
{
    const bool bControl = ch < 0x20 || ch == 0x7F;
    const bool bReserved = ch < 0x80 && std::wcschr(L"\\/:*?\"<>|", static_cast<wchar_t>(ch)) != nullptr;
    const bool bSurrogate = ch >= 0xD800 && ch <= 0xDFFF;
    return !bControl && !bReserved && !bSurrogate;
}

std::wstring FileNameOf(std::uint16_t ch, const wchar_t* pszExtension, ExtractNames names)
{
    if (names == ExtractNames::Characters && NamesItself(ch))
        return std::wstring(1, static_cast<wchar_t>(ch)) + L"." + pszExtension;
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
    std::wstring name;
    std::wstring path;  // where it ends up, for messages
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

// Where this run writes: into the folder it was given when that exists
// (each file made new), else into a partial folder of its own beside it,
// moved to the folder's name once every file is written. Whatever stops
// it, the files it wrote go again, then the block folders it made, then
// its partial folder.
class ExtractTarget {
public:
    ExtractTarget(std::wstring folder, bool bPartial)
        : m_folder(std::move(folder)),
          m_root(bPartial ? m_folder + L"." + std::to_wstring(ProcessNumber()) + L".partial" : m_folder),
          m_bPartial(bPartial)
    {
    }
    ExtractTarget(const ExtractTarget&) = delete;
    ExtractTarget& operator=(const ExtractTarget&) = delete;
    ~ExtractTarget()
    {
        if (!m_bKept)
            Undo();
    }

    const std::wstring& Root() const { return m_root; }

    Outcome Begin()
    {
        std::wstring reason;
        if (m_bPartial && !MakeFolder(m_root, &reason))
            return Outcome::Failure(L"cannot make " + m_folder + L": " + reason);
        m_bBegun = true;
        return Outcome::Success();
    }

    Outcome MakeBlockFolder(const std::wstring& name)
    {
        std::wstring reason;
        switch (MakeFolderBelow(m_root, name, &reason)) {
        case BelowResult::Done:
            m_madeFolders.push_back(name);
            return Outcome::Success();
        case BelowResult::Exists:
            return Outcome::Success();
        case BelowResult::Link:
            return Outcome::Failure(PathInFolder(m_folder, name) + L": a link: nothing is written through a link");
        case BelowResult::NotFolder:
            return Outcome::Failure(PathInFolder(m_folder, name) + L": in the way, not a folder");
        case BelowResult::Failed:
            break;
        }
        return Outcome::Failure(PathInFolder(m_folder, name) + L": cannot make this folder: " + reason);
    }

    // Records what it wrote, from any thread: planned files are numbered.
    void Written(size_t nFile) { m_written[nFile] = 1; }
    void Expect(const std::vector<Planned>* pPlanned)
    {
        m_pPlanned = pPlanned;
        m_written.assign(pPlanned->size(), 0);
    }

    Outcome Finish()
    {
        if (!m_bPartial) {
            m_bKept = true;
            return Outcome::Success();
        }
        std::wstring reason;
        if (!MoveFolderToNew(m_root, m_folder, &reason))
            return Outcome::Failure(L"cannot move " + m_root + L" to " + m_folder + L": " + reason);
        m_bKept = true;
        return Outcome::Success();
    }

private:
    void Undo()
    {
        if (!m_bBegun)
            return;
        for (size_t k = 0; m_pPlanned != nullptr && k < m_pPlanned->size(); ++k) {
            const Planned& file = (*m_pPlanned)[k];
            if (m_written[k] != 0)
                RemoveFile(
                    PathInFolder(file.subfolder.empty() ? m_root : PathInFolder(m_root, file.subfolder), file.name));
        }
        for (const std::wstring& made : m_madeFolders)
            RemoveEmptyFolder(PathInFolder(m_root, made));
        if (m_bPartial)
            RemoveEmptyFolder(m_root);
    }

    std::wstring m_folder;
    std::wstring m_root;
    bool m_bPartial;
    bool m_bBegun = false;
    bool m_bKept = false;
    const std::vector<Planned>* m_pPlanned = nullptr;
    std::vector<char> m_written;  // a byte each: each thread writes its own
    std::vector<std::wstring> m_madeFolders;
};

std::wstring WriteFailure(const Planned& file, BelowResult result, const std::wstring& reason)
{
    switch (result) {
    case BelowResult::Link:
        return file.path + L": a link is in the way: nothing is written through a link";
    case BelowResult::Exists:
        return file.path + L": appeared while extracting: nothing is overwritten";
    case BelowResult::NotFolder:
        return file.path + L": its folder is in the way, not a folder";
    case BelowResult::Done:
    case BelowResult::Failed:
        break;
    }
    return file.path + L": cannot be written" + (reason.empty() ? std::wstring() : L": " + reason);
}

}  // namespace

Outcome ExtractLibrary(const std::wstring& libraryPath, const std::wstring& folder, ExtractLayout layout,
                       ProgressLine* pProgress, size_t* pnWritten, size_t* pnSkipped, size_t* pnStrokeFiles,
                       ExtractNames names)
{
    *pnWritten = 0;
    *pnSkipped = 0;
    *pnStrokeFiles = 0;
    LibraryReader library;
    Outcome outcome = library.Open(libraryPath);
    if (!outcome.ok)
        return outcome;

    const PathKind kind = InfoOf(folder).kind;
    if (kind != PathKind::Missing && kind != PathKind::Folder)
        return Outcome::Failure(folder + L": not a folder");

    const std::vector<pictures::CodeUnit>& index = library.Index();
    std::vector<Planned> planned;
    std::vector<std::wstring> existing;
    std::set<pictures::CodeUnit> seen;
    size_t nStrokeFiles = 0;
    std::set<std::wstring> plannedNames;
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
            const std::wstring name = FileNameOf(index[p], pszExtension, names);
            // Two characters of one name where case is not told apart (a, A).
            std::wstring plannedName = subfolder;
            plannedName += L'/';
            plannedName += name;
            if (!plannedNames.insert(Upper(plannedName)).second) {
                outcome.Add(Described(p, index[p]) + L": its name " + name +
                            L" is another character's where case is not told apart; extract it without "
                            L"--names=char");
                return;
            }
            const std::wstring path = PathInFolder(folders.PathOf(subfolder), name);
            if (folders.Holds(subfolder, name)) {
                existing.push_back(path.substr(folder.size() + 1));  // named within the folder
                return;
            }
            planned.push_back({subfolder, name, path, pData, nBytes, std::move(text)});
        };
        if (!bNoPicture)
            plan(L"gif", lookup.pData, lookup.nBytes, std::string());
        if (strokes.state == StrokeState::Proved) {
            plan(L"json", nullptr, 0, pictures::WriteStrokeJson(strokes.strokes));
            ++nStrokeFiles;
        }
    }
    // One line however many: a folder that holds a whole earlier extract
    // would otherwise give a line a picture.
    if (!existing.empty())
        outcome.Add(ExistingFilesLine(folder, existing));
    if (!outcome.ok)
        return outcome;

    ExtractTarget target(folder, kind == PathKind::Missing);
    outcome = target.Begin();
    if (!outcome.ok)
        return outcome;
    target.Expect(&planned);
    // The block folders first, in index order, then the files, on as many
    // threads as the file system serves well.
    for (size_t i = 0; i < planned.size(); ++i) {
        const std::wstring& subfolder = planned[i].subfolder;
        if (!subfolder.empty() && (i == 0 || planned[i - 1].subfolder != subfolder)) {
            outcome = target.MakeBlockFolder(subfolder);
            if (!outcome.ok) {
                *pnStrokeFiles = 0;
                return outcome;
            }
        }
    }
    pProgress->Start(L"extracting pictures", planned.size());
    std::vector<BelowResult> results(planned.size(), BelowResult::Failed);
    std::vector<std::wstring> reasons(planned.size());
    RunInParallel(
        planned.size(), WritingThreads(), true,
        [&](size_t i) {
            results[i] = WriteNewFileBelow(target.Root(), planned[i].subfolder, planned[i].name, planned[i].Data(),
                                           planned[i].Bytes(), &reasons[i]);
            if (results[i] != BelowResult::Done)
                return false;
            target.Written(i);
            return true;
        },
        pProgress);
    pProgress->Finish();
    *pnStrokeFiles = 0;
    // Stopped by a signal: the target removes what was written.
    if (Interrupted())
        return Outcome::Failure(InterruptedText());
    // Every file below the first that failed was written: that one is named.
    const size_t nFailed = static_cast<size_t>(
        std::find_if(results.begin(), results.end(), [](BelowResult r) { return r != BelowResult::Done; }) -
        results.begin());
    if (nFailed < planned.size())
        return Outcome::Failure(WriteFailure(planned[nFailed], results[nFailed], reasons[nFailed]));
    outcome = target.Finish();
    if (!outcome.ok)
        return outcome;
    *pnStrokeFiles = nStrokeFiles;
    *pnWritten = planned.size() - nStrokeFiles;
    return outcome;
}

}  // namespace picture_library
