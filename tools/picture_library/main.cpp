// lumbek-pictures: builds, lists, checks and extracts picture libraries.
//
//   lumbek-pictures build [--check] [--keep-going] [--quiet|--progress] LIBRARY.dll INPUT...
//   lumbek-pictures list LIBRARY.dll
//   lumbek-pictures check [--quiet|--progress] LIBRARY.dll
//   lumbek-pictures extract [--quiet|--progress] LIBRARY.dll FOLDER
//
// INPUT: a folder of X.gif files, or GIF files. Exit codes: 0 done (check:
// every picture shows), 1 refused or failed (check: some picture does not
// show), 2 wrong use.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/picture_library/console_output.h"
#include "tools/picture_library/library_builder.h"
#include "tools/picture_library/library_check.h"
#include "tools/picture_library/library_extract.h"
#include "tools/picture_library/library_layout.h"
#include "tools/picture_library/library_reader.h"

namespace {

using picture_library::WriteText;

constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitWrongUse = 2;

void Out(const std::wstring& text)
{
    WriteText(GetStdHandle(STD_OUTPUT_HANDLE), text);
}

void Err(const std::wstring& text)
{
    WriteText(GetStdHandle(STD_ERROR_HANDLE), L"lumbek-pictures: " + text + L"\n");
}

int Refuse(const picture_library::Outcome& outcome)
{
    for (const std::wstring& problem : outcome.problems)
        Err(problem);
    if (outcome.problems.size() > 1)
        Err(std::to_wstring(outcome.problems.size()) + L" problems; nothing written");
    return kExitRefused;
}

int Usage()
{
    Err(L"usage: lumbek-pictures build [--check] [--keep-going] [--quiet|--progress] LIBRARY.dll INPUT...\n"
        L"       lumbek-pictures list LIBRARY.dll\n"
        L"       lumbek-pictures check [--quiet|--progress] LIBRARY.dll\n"
        L"       lumbek-pictures extract [--quiet|--progress] LIBRARY.dll FOLDER");
    return kExitWrongUse;
}

// A command's options (any argument that starts with "--") and the rest.
struct CommandLine {
    std::vector<std::wstring> options;
    std::vector<std::wstring> paths;

    bool Has(const wchar_t* pszOption) const
    {
        for (const std::wstring& option : options) {
            if (option == pszOption)
                return true;
        }
        return false;
    }
    bool OnlyOptionsAmong(const std::vector<std::wstring>& allowed) const
    {
        for (const std::wstring& option : options) {
            bool bKnown = false;
            for (const std::wstring& known : allowed)
                bKnown = bKnown || option == known;
            if (!bKnown)
                return false;
        }
        return true;
    }
    // Progress shows on a console unless --quiet, elsewhere only with --progress.
    bool ShowsProgress() const
    {
        if (Has(L"--quiet"))
            return false;
        return Has(L"--progress") || picture_library::IsConsole(GetStdHandle(STD_ERROR_HANDLE));
    }
};

int Build(const CommandLine& command)
{
    if (command.paths.size() < 2 ||
        !command.OnlyOptionsAmong({L"--check", L"--keep-going", L"--quiet", L"--progress"}) ||
        (command.Has(L"--quiet") && command.Has(L"--progress")))
        return Usage();
    const std::wstring& output = command.paths[0];
    const std::vector<std::wstring> inputs(command.paths.begin() + 1, command.paths.end());
    picture_library::BuildOptions options;
    options.bDecode = command.Has(L"--check");
    options.bKeepGoing = command.Has(L"--keep-going");
    picture_library::ProgressLine progress(command.ShowsProgress());
    size_t nCharacters = 0;
    const picture_library::Outcome outcome =
        picture_library::BuildLibrary(inputs, output, options, &progress, &nCharacters);
    if (!outcome.ok)
        return Refuse(outcome);
    Out(L"wrote " + output + L": " + std::to_wstring(nCharacters) + L" characters\n");
    return kExitDone;
}

std::wstring PictureLine(size_t nPosition, wchar_t ch, const std::wstring& last)
{
    wchar_t line[64];
    std::swprintf(line, 64, L"%zu\tU+%04X\t%lc\t", nPosition, static_cast<unsigned>(static_cast<WORD>(ch)),
                  static_cast<wint_t>(picture_library::ShownCharacter(ch)));
    return line + last + L"\n";
}

int List(const CommandLine& command)
{
    if (command.paths.size() != 1 || !command.options.empty())
        return Usage();
    std::vector<picture_library::IndexEntry> entries;
    const picture_library::Outcome outcome = picture_library::ReadLibrary(command.paths[0], &entries);
    if (!outcome.ok)
        return Refuse(outcome);
    std::wstring text;
    for (size_t i = 0; i < entries.size(); ++i)
        text += PictureLine(i, entries[i].ch, std::to_wstring(entries[i].gifBytes));
    Out(text);
    return kExitDone;
}

int Check(const CommandLine& command)
{
    if (command.paths.size() != 1 || !command.OnlyOptionsAmong({L"--quiet", L"--progress"}) ||
        (command.Has(L"--quiet") && command.Has(L"--progress")))
        return Usage();
    picture_library::ProgressLine progress(command.ShowsProgress());
    size_t nPictures = 0;
    std::vector<picture_library::UnshownPicture> unshown;
    const picture_library::Outcome outcome =
        picture_library::CheckLibrary(command.paths[0], &progress, &nPictures, &unshown);
    if (!outcome.ok)
        return Refuse(outcome);
    // Every picture still shows; only each opening costs more.
    if (picture_library::LayoutOfLibraryFile(command.paths[0]) == picture_library::LibraryLayout::Copied)
        Err(L"warning: old layout: " + command.paths[0] +
            L" is copied whole into memory at every opening of the dialog; build it again to have it mapped "
            L"page by page (extract it into a folder, then build from that folder)");
    std::wstring text;
    for (const picture_library::UnshownPicture& picture : unshown)
        text += PictureLine(picture.nPosition, picture.ch, picture.reason);
    text += L"checked " + std::to_wstring(nPictures) + L" pictures: " +
            (unshown.empty() ? std::wstring(L"all show") : std::to_wstring(unshown.size()) + L" will not show") +
            L"\n";
    Out(text);
    return unshown.empty() ? kExitDone : kExitRefused;
}

int Extract(const CommandLine& command)
{
    if (command.paths.size() != 2 || !command.OnlyOptionsAmong({L"--quiet", L"--progress"}) ||
        (command.Has(L"--quiet") && command.Has(L"--progress")))
        return Usage();
    picture_library::ProgressLine progress(command.ShowsProgress());
    size_t nWritten = 0;
    size_t nSkipped = 0;
    const picture_library::Outcome outcome =
        picture_library::ExtractLibrary(command.paths[0], command.paths[1], &progress, &nWritten, &nSkipped);
    if (!outcome.ok)
        return Refuse(outcome);
    std::wstring text = L"extracted " + std::to_wstring(nWritten) + L" pictures to " + command.paths[1];
    if (nSkipped != 0)
        text += L"; " + std::to_wstring(nSkipped) + L" positions without a picture skipped";
    Out(text + L"\n");
    return kExitDone;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return Usage();
    const std::wstring verb = argv[1];
    CommandLine command;
    for (int i = 2; i < argc; ++i) {
        const std::wstring argument = argv[i];
        (argument.rfind(L"--", 0) == 0 ? command.options : command.paths).push_back(argument);
    }
    if (verb == L"build")
        return Build(command);
    if (verb == L"list")
        return List(command);
    if (verb == L"check")
        return Check(command);
    if (verb == L"extract")
        return Extract(command);
    return Usage();
}
