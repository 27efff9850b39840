#include "bench/build_inputs.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "tests/support/paths.h"
#include "tools/picture_library/commands/picture_inputs.h"

namespace bench {
namespace {

// One hour, 3,600,000 ms: how long UnixScript::Run polls for the marker before it gives up.
constexpr ULONGLONG kLongestScriptMs = 60ULL * 60 * 1000;

// The names of a folder's *.gif files.
std::vector<std::wstring> GifNames(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    HANDLE hFind = FindFirstFileExW((folder + L"\\*.gif").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                    nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // No match and an unreadable folder look the same to the caller: an empty list.
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        // A subfolder can match *.gif too; it is skipped, since the names are opened as files.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.push_back(found.cFileName);
    } while (FindNextFileW(hFind, &found));
    FindClose(hFind);
    return names;
}

// Replaces the vector's contents with the file's. On false the vector may already be resized, so
// its contents count only after true.
bool ReadWhole(const std::wstring& path, std::vector<char>* pBytes)
{
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size{};
    DWORD nRead = 0;
    bool ok = GetFileSizeEx(hFile, &size) != FALSE;
    if (ok) {
        pBytes->resize(static_cast<size_t>(size.QuadPart));
        // A short read counts as a failure, so after true the vector's size is the number of bytes
        // really read.
        ok = ReadFile(hFile, pBytes->data(), static_cast<DWORD>(pBytes->size()), &nRead, nullptr) &&
             nRead == pBytes->size();
    }
    CloseHandle(hFile);
    return ok;
}

}  // namespace

// Wine's own export: the Unix path of a Windows one.
std::string UnixPath(const std::wstring& path)
{
    using UnixFileName = char*(CDECL*)(LPCWSTR);
    // Looked up at run time, because kernel32 has this export under Wine alone. On Windows the
    // lookup gives null, and the empty string returned for it tells callers that there is no Unix
    // side.
    const auto pConvert = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (pConvert == nullptr)
        return std::string();
    char* pszUnix = pConvert(path.c_str());
    if (pszUnix == nullptr)
        return std::string();
    std::string unix = pszUnix;
    // The string comes from the process heap and is the caller's to free, so it is copied first.
    HeapFree(GetProcessHeap(), 0, pszUnix);
    return unix;
}


bool MakePictureFolder(const std::wstring& samplesFolder, size_t nPictures, const std::wstring& folder)
{
    const std::string samples = UnixPath(samplesFolder);
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::string target = UnixPath(folder);
    if (samples.empty() || target.empty() || nPictures > 0xFFFF - 0x800)
        return false;
    UnixScript script;
    return script.Prepare(folder,
                          "python3 - \"" + samples + "\" \"" + target + "\" " + std::to_string(nPictures) +
                              " <<'END'\n"
                              "import os, sys\n"
                              "samples, target, count = sys.argv[1], sys.argv[2], int(sys.argv[3])\n"
                              "names = sorted(n for n in os.listdir(samples) if n.endswith('.gif'))\n"
                              "data = [open(os.path.join(samples, n), 'rb').read() for n in names]\n"
                              "units = [u for u in range(1, 0x10000) if not 0xD800 <= u <= 0xDFFF]\n"
                              "for i in range(count):\n"
                              "    with open(os.path.join(target, 'U+%04X.gif' % units[i]), 'wb') as f:\n"
                              "        f.write(data[i % len(data)])\n"
                              "END\n") &&
           script.Run() && DeleteFileW((folder + L"\\script.sh").c_str()) && DeleteFileW((folder + L"\\done").c_str());
}

// One buffer serves all files, so its memory is reused from picture to picture. A file that cannot
// be read adds nothing to the total.
unsigned long long ReadEveryPicture(const std::wstring& folder)
{
    unsigned long long nTotal = 0;
    std::vector<char> bytes;
    for (const std::wstring& name : GifNames(folder)) {
        if (ReadWhole(folder + L"\\" + name, &bytes))
            nTotal += bytes.size();
    }
    return nTotal;
}

bool UnixScript::Prepare(const std::wstring& workFolder, const std::string& script)
{
    // Run builds its paths from these two members, the Windows form for the files it reads and the
    // Unix form for bash.
    m_workFolder = workFolder;
    m_unixFolder = UnixPath(workFolder);
    if (m_unixFolder.empty())
        return false;
    // Binary: a shell script with CR LF line ends names files with a CR.
    std::ofstream file(m_unixFolder + "/script.sh", std::ios::binary);
    // The commands run in a subshell, so an exit or cd among them cannot skip the lines that
    // follow. $? is saved at once, before the next echo replaces it. The times are written before
    // the marker, and the marker gets its name by a rename, so whoever sees "done" finds both
    // files complete.
    file << "cd \"$(dirname \"$0\")\" || exit 1\n"
         << "rm -f done seconds\n"
         << "started=$EPOCHREALTIME\n"
         << "( " << script << " )\n"
         << "status=$?\n"
         << "echo \"$started $EPOCHREALTIME\" > seconds\n"
         << "echo $status > done.partial && mv done.partial done\n";
    return static_cast<bool>(file);
}

bool UnixScript::Run(double* pSeconds) const
{
    const std::wstring done = m_workFolder + L"\\done";
    // A marker left by an earlier run would end the wait below at once, with the old status.
    DeleteFileW(done.c_str());
    // bash: its clock ($EPOCHREALTIME) times the commands without a process of its own.
    std::wstring commandLine =
        L"Z:\\bin\\bash " + std::wstring(m_unixFolder.begin(), m_unixFolder.end()) + L"/script.sh";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    // CreateProcessW may write to its command line, hence the modifiable buffer.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The process handle does not wait for a Unix program: the marker does.
    // Each look costs the script a little processor time, so the looks
    // thin out as the run grows, keeping its error within about 1%.
    const ULONGLONG nStartMs = GetTickCount64();
    while (GetFileAttributesW(done.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const ULONGLONG nElapsedMs = GetTickCount64() - nStartMs;
        if (nElapsedMs > kLongestScriptMs)
            return false;
        // A hundredth of the time elapsed, held between 1 and 100 ms: 1 ms at the start, 50 ms
        // after 5 seconds, 100 ms from 10 seconds on.
        Sleep(static_cast<DWORD>(std::min<ULONGLONG>(std::max<ULONGLONG>(nElapsedMs / 100, 1), 100)));
    }
    std::vector<char> status;
    // The file holds the exit status in decimal. Zero is the one status that begins with '0', so
    // the first character decides; 127, say, fails.
    if (!ReadWhole(done, &status) || status.empty() || status[0] != '0')
        return false;
    if (pSeconds == nullptr)
        return true;
    std::vector<char> seconds;
    double started = 0;
    double ended = 0;
    if (!ReadWhole(m_workFolder + L"\\seconds", &seconds))
        return false;
    // sscanf needs a terminated string, and ReadWhole adds no zero.
    seconds.push_back('\0');
    if (std::sscanf(seconds.data(), "%lf %lf", &started, &ended) != 2)
        return false;
    *pSeconds = ended - started;
    return true;
}

std::string NativeProgram(const std::string& name)
{
    // Goes from the program folder to its sibling native/bin. Whether the program exists is not
    // checked.
    const std::string bin = UnixPath(test_support::ProgramFolder());
    return bin.empty() ? std::string() : bin + "/../native/bin/" + name;
}

// Writes index.bin, library.rc and the script that compiles and links them; Run then does the
// building. *pProblem is set just when the result is false.
bool WindresBuild::Prepare(const std::wstring& picturesFolder, const std::wstring& workFolder, std::wstring* pProblem)
{
    const std::string unixWork = UnixPath(workFolder);
    const std::string unixPictures = UnixPath(picturesFolder);
    if (unixWork.empty() || unixPictures.empty()) {
        *pProblem = L"windres + link: not measured (it needs Wine, to run the Unix tools)";
        return false;
    }
    // The pictures in index order, as the builder puts them.
    std::vector<std::pair<WORD, std::string>> pictures;
    for (const std::wstring& name : GifNames(picturesFolder)) {
        wchar_t ch = 0;
        // Files whose names give no character are left out of both the index and the script.
        if (picture_library::CharacterOfFileName(name, &ch))
            pictures.emplace_back(static_cast<WORD>(ch), std::string(name.begin(), name.end()));
    }
    // Pairs compare by character first, as an unsigned WORD. Both loops below follow this order,
    // which ties the unit at position p of the index to the picture with resource id 100 + p.
    std::sort(pictures.begin(), pictures.end());

    std::ofstream index(unixWork + "/index.bin", std::ios::binary);
    std::ofstream script(unixWork + "/library.rc", std::ios::binary);
    for (const auto& picture : pictures)
        index.write(reinterpret_cast<const char*>(&picture.first), sizeof(WORD));
    // The zero unit that ends the index. The length is given because the bytes are zeros, at which
    // a string insertion would stop.
    index.write("\0\0", 2);
    script << "LANGUAGE 0, 0\n5000 DAT \"index.bin\"\n";
    // The ids count up from 100 without gaps: the third picture in the index is resource 102.
    for (size_t p = 0; p < pictures.size(); ++p)
        script << 100 + p << " GIF \"" << unixPictures << "/" << pictures[p].second << "\"\n";
    // The old outputs go first, so a failed build cannot leave an earlier library behind. The &&
    // chain passes the first failure on as the script's status. The library holds resources and no
    // code, so it is linked without the standard libraries and without an entry point.
    const std::string commands = std::string("rm -f library.o library.dll && ") + LUMBEK_WINDRES +
                                 " -c 65001 -i library.rc -o library.o && " + LUMBEK_CC +
                                 " -shared -nostdlib -Wl,-e,0 -o library.dll library.o";
    // This writes the script without starting it. Both streams close when the function returns, so
    // their files are complete before Run.
    if (!index || !script || !m_script.Prepare(workFolder, commands)) {
        *pProblem = L"windres + link: cannot write its inputs";
        return false;
    }
    return true;
}

}  // namespace bench
