// lumbek-pictures: builds, lists, checks and extracts picture libraries.
// Its commands and their options are the table kCommands; the usage text
// and the check of every command line are made from it.
//
// Exit codes: 0 done (check: every picture shows), 1 refused (check: some
// picture does not show), 2 wrong use, 3 the tool itself failed.

#include <windows.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "tools/picture_library/console_output.h"
#include "tools/picture_library/file_system.h"
#include "tools/picture_library/library_builder.h"
#include "tools/picture_library/library_check.h"
#include "tools/picture_library/library_extract.h"
#include "tools/picture_library/library_layout.h"
#include "tools/picture_library/library_reader.h"
#include "tools/picture_library/listing.h"
#include "tools/picture_library/position_checks.h"
#include "tools/picture_library/tool_failure.h"

namespace {

using picture_library::WriteText;

constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitWrongUse = 2;
constexpr int kExitToolFailed = 3;

void Out(const std::wstring& text)
{
    WriteText(picture_library::Stream::Out, text);
}

void Err(const std::wstring& text)
{
    WriteText(picture_library::Stream::Err, L"lumbek-pictures: " + text + L"\n");
}

// Pictures the pane cuts off, on stderr. They change no exit code.
void WarnOverPane(const picture_library::Outcome& outcome)
{
    for (const std::wstring& line : picture_library::OverPaneWarnings(outcome.overPane))
        Err(line);
}

int Refuse(const picture_library::Outcome& outcome)
{
    for (const std::wstring& problem : outcome.problems)
        Err(problem);
    if (outcome.problems.size() > 1)
        Err(std::to_wstring(outcome.problems.size()) + L" problems; nothing written");
    return kExitRefused;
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
    // Progress shows on a console unless --quiet, elsewhere only with --progress.
    bool ShowsProgress() const
    {
        if (Has(L"--quiet"))
            return false;
        return Has(L"--progress") || picture_library::IsConsole(picture_library::Stream::Err);
    }
};

int Build(const CommandLine& command);
int List(const CommandLine& command);
int Check(const CommandLine& command);
int Extract(const CommandLine& command);

struct Command {
    const wchar_t* pszVerb;
    std::vector<const wchar_t*> options;  // besides --quiet and --progress
    bool bShowsProgress;                  // takes --quiet or --progress
    const wchar_t* pszOperands;
    size_t nMinPaths;
    size_t nMaxPaths;
    int (*run)(const CommandLine&);
};

constexpr size_t kAnyNumber = static_cast<size_t>(-1);

const Command kCommands[] = {
    {L"build", {L"--check", L"--keep-going"}, true, L"LIBRARY.dll INPUT...", 2, kAnyNumber, Build},
    {L"list", {}, false, L"LIBRARY.dll", 1, 1, List},
    {L"check", {}, true, L"LIBRARY.dll", 1, 1, Check},
    {L"extract", {L"--by-block"}, true, L"LIBRARY.dll FOLDER", 2, 2, Extract},
};

std::wstring Synopsis(const Command& command)
{
    std::wstring text = L"lumbek-pictures " + std::wstring(command.pszVerb);
    for (const wchar_t* pszOption : command.options)
        text += L" [" + std::wstring(pszOption) + L"]";
    if (command.bShowsProgress)
        text += L" [--quiet|--progress]";
    return text + L" " + command.pszOperands;
}

int Usage()
{
    std::wstring text = L"usage: ";
    for (const Command& command : kCommands)
        text += (&command == kCommands ? L"" : L"\n       ") + Synopsis(command);
    Err(text);
    return kExitWrongUse;
}

bool Fits(const Command& command, const CommandLine& line)
{
    if (line.paths.size() < command.nMinPaths || line.paths.size() > command.nMaxPaths)
        return false;
    for (const std::wstring& option : line.options) {
        bool bKnown = command.bShowsProgress && (option == L"--quiet" || option == L"--progress");
        for (const wchar_t* pszOption : command.options)
            bKnown = bKnown || option == pszOption;
        if (!bKnown)
            return false;
    }
    return !(line.Has(L"--quiet") && line.Has(L"--progress"));
}

int Build(const CommandLine& command)
{
    const std::wstring& output = command.paths[0];
    // The library first: a folder there is the pictures named first.
    if (picture_library::InfoOf(output).kind == picture_library::PathKind::Folder) {
        Err(L"wrong order: " + output + L" is a folder, not the library to write; the library comes first, then "
            L"its pictures: " + Synopsis(kCommands[0]));
        return kExitWrongUse;
    }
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
    WarnOverPane(outcome);
    Out(L"wrote " + output + L": " + std::to_wstring(nCharacters) + L" characters\n");
    return kExitDone;
}

int List(const CommandLine& command)
{
    std::vector<picture_library::IndexEntry> entries;
    const picture_library::Outcome outcome = picture_library::ReadLibrary(command.paths[0], &entries);
    if (!outcome.ok)
        return Refuse(outcome);
    std::wstring text;
    for (size_t i = 0; i < entries.size(); ++i)
        text += picture_library::PositionLine(
            i, static_cast<std::uint16_t>(entries[i].ch),
            picture_library::ListedPicture(entries[i].gifBytes, entries[i].size, entries[i].play));
    Out(text);
    return kExitDone;
}

int Check(const CommandLine& command)
{
    picture_library::ProgressLine progress(command.ShowsProgress());
    size_t nPictures = 0;
    std::vector<picture_library::UnshownPicture> unshown;
    const picture_library::Outcome outcome =
        picture_library::CheckLibrary(command.paths[0], &progress, &nPictures, &unshown);
    if (!outcome.ok)
        return Refuse(outcome);
    WarnOverPane(outcome);
    // Every picture still shows; only each opening costs more.
    if (picture_library::LayoutOfLibraryFile(command.paths[0]) == picture_library::LibraryLayout::Copied)
        Err(picture_library::OldLayoutWarning(command.paths[0]));
    std::wstring text;
    for (const picture_library::UnshownPicture& picture : unshown)
        text += picture_library::PositionLine(picture.nPosition, static_cast<WORD>(picture.ch), picture.reason);
    text += picture_library::CheckSummary(nPictures, unshown.size()) + L"\n";
    Out(text);
    return unshown.empty() ? kExitDone : kExitRefused;
}

int Extract(const CommandLine& command)
{
    picture_library::ProgressLine progress(command.ShowsProgress());
    size_t nWritten = 0;
    size_t nSkipped = 0;
    const picture_library::Outcome outcome =
        picture_library::ExtractLibrary(command.paths[0], command.paths[1],
                                        command.Has(L"--by-block") ? picture_library::ExtractLayout::ByBlock
                                                                   : picture_library::ExtractLayout::Flat,
                                        &progress, &nWritten, &nSkipped);
    if (!outcome.ok)
        return Refuse(outcome);
    std::wstring text = L"extracted " + std::to_wstring(nWritten) + L" pictures to " + command.paths[1];
    if (nSkipped != 0)
        text += L"; " + std::to_wstring(nSkipped) + L" positions without a picture skipped";
    Out(text + L"\n");
    return kExitDone;
}

int Run(int argc, wchar_t** argv)
{
    if (argc < 2)
        return Usage();
    CommandLine line;
    for (int i = 2; i < argc; ++i) {
        const std::wstring argument = argv[i];
        (argument.rfind(L"--", 0) == 0 ? line.options : line.paths).push_back(argument);
    }
    for (const Command& command : kCommands) {
        if (argv[1] == std::wstring(command.pszVerb))
            return Fits(command, line) ? command.run(line) : Usage();
    }
    return Usage();
}

// A fault anywhere ends the process with the tool's own failure code, not
// the system's crash report and code.
LONG WINAPI ReportFault(EXCEPTION_POINTERS* pException)
{
    wchar_t text[96];
    std::swprintf(text, 96, L"internal failure: exception 0x%08lX; nothing was written",
                  static_cast<unsigned long>(pException->ExceptionRecord->ExceptionCode));
    Err(text);
    ExitProcess(kExitToolFailed);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    SetUnhandledExceptionFilter(ReportFault);
    try {
        return Run(argc, argv);
    } catch (const picture_library::ToolFailure& failure) {
        Err(L"internal failure: " + failure.What());
    } catch (const std::bad_alloc&) {
        Err(L"internal failure: out of memory");
    } catch (const std::exception& exception) {
        const std::string what = exception.what();
        Err(L"internal failure: " + std::wstring(what.begin(), what.end()));
    }
    return kExitToolFailed;
}
