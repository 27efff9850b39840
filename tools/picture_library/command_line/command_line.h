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
    const wchar_t* pszSummary;  // what it does, for its --help
};

// build, list, check, extract: the order the usage gives them in.
const std::vector<Command>& Commands();
const Command& CommandFor(Verb verb);

// What a command line asks for.
enum class Request {
    Command,  // pCommand, with its options and paths
    Help,     // the usage (or pCommand's), on stdout
    Version,
    WrongUse,  // problem says what is wrong
};

// A command's options and the rest. An option is any argument before "--"
// that starts with "-" ("-" alone is a path); "--" ends the options.
struct CommandLine {
    Request request = Request::WrongUse;
    const Command* pCommand = nullptr;
    std::vector<std::wstring> options;
    std::vector<std::wstring> paths;
    std::wstring problem;  // with WrongUse: what is wrong, empty when nothing was given

    bool Has(const wchar_t* pszOption) const;
    // Progress shows on a console unless --quiet, elsewhere only with
    // --progress.
    bool ShowsProgress() const;
};

// The arguments after the program's name, checked against the table: the
// command, or false for anything else (help, the version, wrong use: see
// pLine->request).
bool ParseCommandLine(const std::vector<std::wstring>& arguments, CommandLine* pLine);

// The program's version, "lumbek-pictures 1.1.0".
std::wstring VersionText();

// "lumbek-pictures build [--check] [--keep-going] [--quiet|--progress] LIBRARY.dll INPUT..."
std::wstring Synopsis(const Command& command);
// "usage: " and every command's synopsis, one a line.
std::wstring UsageText();

}  // namespace picture_library
