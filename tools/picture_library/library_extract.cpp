#include "tools/picture_library/library_extract.h"

#include <windows.h>

#include <cstdio>
#include <set>
#include <vector>

#include "tools/picture_library/library_reader.h"

namespace picture_library {

namespace {

std::wstring FileNameOf(WORD ch)
{
    wchar_t szName[16];
    std::swprintf(szName, 16, L"U+%04X.gif", static_cast<unsigned>(ch));
    return szName;
}

std::wstring Described(size_t nPosition, WORD ch)
{
    wchar_t szText[48];
    std::swprintf(szText, 48, L"position %zu, U+%04X", nPosition, static_cast<unsigned>(ch));
    return szText;
}

// CREATE_NEW: a file that appeared since the checks is not overwritten either.
bool WriteNewFile(const std::wstring& path, const void* pData, DWORD nBytes)
{
    HANDLE hFile = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD nWritten = 0;
    const bool bWritten = ::WriteFile(hFile, pData, nBytes, &nWritten, nullptr) && nWritten == nBytes;
    const bool bClosed = ::CloseHandle(hFile) != FALSE;
    if (!bWritten || !bClosed) {
        ::DeleteFileW(path.c_str());
        return false;
    }
    return true;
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
    std::wstring path;
    const void* pData;
    DWORD nBytes;
};

}  // namespace

Outcome ExtractLibrary(const std::wstring& libraryPath, const std::wstring& folder, ProgressLine* pProgress,
                       size_t* pnWritten, size_t* pnSkipped)
{
    *pnWritten = 0;
    *pnSkipped = 0;
    MappedLibrary library;
    Outcome outcome = library.Open(libraryPath);
    if (!outcome.ok)
        return outcome;

    const DWORD nAttributes = ::GetFileAttributesW(folder.c_str());
    if (nAttributes == INVALID_FILE_ATTRIBUTES) {
        if (!::CreateDirectoryW(folder.c_str(), nullptr))
            return Outcome::Failure(folder + L": cannot make this folder");
    } else if ((nAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return Outcome::Failure(folder + L": not a folder");
    }

    const std::vector<WORD>& index = library.Index();
    std::vector<Planned> planned;
    std::vector<std::wstring> existing;
    std::set<WORD> seen;
    for (size_t p = 0; p < index.size(); ++p) {
        // Every picture the library holds comes out, also one the plug-in
        // would refuse: extract gives back what was built.
        const pictures::LibraryLookup lookup = library.Picture(p);
        if (pictures::FolderStandsIn(lookup.outcome) || (lookup.pData != nullptr && lookup.nBytes == 0)) {
            ++*pnSkipped;
            continue;
        }
        if (lookup.outcome == pictures::LookupOutcome::Outside) {
            outcome.Add(Described(p, index[p]) + L": its picture's declared range leaves the library");
            continue;
        }
        if (!seen.insert(index[p]).second) {
            outcome.Add(Described(p, index[p]) + L": the index holds this character twice");
            continue;
        }
        const std::wstring path = folder + L"\\" + FileNameOf(index[p]);
        if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            existing.push_back(FileNameOf(index[p]));
            continue;
        }
        planned.push_back({path, lookup.pData, static_cast<DWORD>(lookup.nBytes)});
    }
    // One line however many: a folder that holds a whole earlier extract
    // would otherwise give a line a picture.
    if (!existing.empty())
        outcome.Add(ExistingFilesLine(folder, existing));
    if (!outcome.ok)
        return outcome;

    pProgress->Start(L"extracting pictures", planned.size());
    for (size_t i = 0; i < planned.size(); ++i) {
        if (!WriteNewFile(planned[i].path, planned[i].pData, planned[i].nBytes)) {
            // Nothing half done: what this run wrote goes again.
            for (size_t k = 0; k < i; ++k)
                ::DeleteFileW(planned[k].path.c_str());
            pProgress->Finish();
            return Outcome::Failure(planned[i].path + L": cannot be written");
        }
        pProgress->Advance();
        pProgress->ShowIfDue();
    }
    pProgress->Finish();
    *pnWritten = planned.size();
    return outcome;
}

}  // namespace picture_library
