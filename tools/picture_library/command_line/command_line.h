#pragma once
// The tool's commands and their options, one table for the Windows program
// and the native one: the usage text and the check of every command line
// are made from it, so both take and refuse the same command lines.

#include <cstddef>
#include <string>
#include <vector>

namespace picture_library {

enum class Verb {
    Build,
    List,
    Check,
    Extract,
};

struct Command {
    Verb verb;
    const wchar_t* pszVerb;
    std::vector<const wchar_t*> options;  // besides --quiet and --progress
    bool bShowsProgress;                  // takes --quiet or --progress
    const wchar_t* pszOperands;
    size_t nMinPaths;
    size_t nMaxPaths;
};

// build, list, check, extract: the order the usage gives them in.
const std::vector<Command>& Commands();
const Command& CommandFor(Verb verb);

// A command's options (any argument that starts with "--") and the rest.
struct CommandLine {
    const Command* pCommand = nullptr;
    std::vector<std::wstring> options;
    std::vector<std::wstring> paths;

    bool Has(const wchar_t* pszOption) const;
    // Progress shows on a console unless --quiet, elsewhere only with
    // --progress.
    bool ShowsProgress() const;
};

// The arguments after the program's name, checked against the table: the
// command, or false for wrong use.
bool ParseCommandLine(const std::vector<std::wstring>& arguments, CommandLine* pLine);

// "lumbek-pictures build [--check] [--keep-going] [--quiet|--progress] LIBRARY.dll INPUT..."
std::wstring Synopsis(const Command& command);
// "usage: " and every command's synopsis, one a line.
std::wstring UsageText();

}  // namespace picture_library
