#include "tools/picture_library/command_line/command_line.h"

#include "tools/picture_library/platform/console_output.h"

namespace picture_library {
namespace {

constexpr size_t kAnyNumber = static_cast<size_t>(-1);

bool IsHelp(const std::wstring& argument)
{
    return argument == L"--help" || argument == L"-h";
}

std::wstring Count(size_t n, const wchar_t* pszWhat)
{
    return std::to_wstring(n) + L" " + pszWhat + (n == 1 ? L"" : L"s");
}

// What is wrong with the line for this command; empty when it fits.
std::wstring Misfit(const Command& command, const CommandLine& line)
{
    for (const std::wstring& option : line.options) {
        bool bKnown = command.bShowsProgress && (option == L"--quiet" || option == L"--progress");
        for (const wchar_t* pszOption : command.options)
            bKnown = bKnown || option == pszOption;
        if (!bKnown)
            return L"unknown option for " + std::wstring(command.pszVerb) + L": " + option +
                   L" (a path that begins with \"-\" goes after \"--\")";
    }
    if (line.Has(L"--quiet") && line.Has(L"--progress"))
        return L"--quiet and --progress together";
    if (line.paths.size() < command.nMinPaths || line.paths.size() > command.nMaxPaths)
        return std::wstring(command.pszVerb) + L" takes " + command.pszOperands + L", not " +
               Count(line.paths.size(), L"path");
    return std::wstring();
}

}  // namespace

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {Verb::Build,
         L"build",
         {L"--check", L"--keep-going"},
         true,
         L"LIBRARY.dll INPUT...",
         2,
         kAnyNumber,
         L"Builds LIBRARY.dll (new, or replacing a library) from INPUT folders (their *.gif and *.json files, and "
         L"those of their block folders) and single files, each named after its character (X.gif or U+XXXX.gif).\n"
         L"  --check       also decode every picture as the plug-in does\n"
         L"  --keep-going  name every refused file, not only the first"},
        {Verb::List,
         L"list",
         {},
         false,
         L"LIBRARY.dll",
         1,
         1,
         L"Lists every index position: position, U+XXXX, the character, its picture and its strokes."},
        {Verb::Check,
         L"check",
         {},
         true,
         L"LIBRARY.dll",
         1,
         1,
         L"Names each picture the plug-in will not show, and why; exit 1 when there is one."},
        {Verb::Extract,
         L"extract",
         {L"--by-block", L"--names=char"},
         true,
         L"LIBRARY.dll FOLDER",
         2,
         2,
         L"Writes every picture and stroke file back out as FOLDER/U+XXXX.gif and .json, FOLDER new or empty.\n"
         L"  --by-block    in block folders of 256 characters (U+4Exx for U+4E00 to U+4EFF)\n"
         L"  --names=char  each file named after its character (\x5B57.gif), as the picture folder wants them"},
    };
    return commands;
}

const Command& CommandFor(Verb verb)
{
    for (const Command& command : Commands()) {
        if (command.verb == verb)
            return command;
    }
    return Commands().front();
}

bool CommandLine::Has(const wchar_t* pszOption) const
{
    for (const std::wstring& option : options) {
        if (option == pszOption)
            return true;
    }
    return false;
}

bool CommandLine::ShowsProgress() const
{
    if (Has(L"--quiet"))
        return false;
    return Has(L"--progress") || IsConsole(Stream::Err);
}

bool ParseCommandLine(const std::vector<std::wstring>& arguments, CommandLine* pLine)
{
    *pLine = CommandLine{};
    if (arguments.empty())
        return false;
    if (IsHelp(arguments[0]) || arguments[0] == L"--version") {
        pLine->request =
            arguments.size() == 1 ? (IsHelp(arguments[0]) ? Request::Help : Request::Version) : Request::WrongUse;
        if (arguments.size() != 1)
            pLine->problem = arguments[0] + L" takes nothing after it";
        return false;
    }
    for (const Command& command : Commands()) {
        if (arguments[0] == command.pszVerb)
            pLine->pCommand = &command;
    }
    if (pLine->pCommand == nullptr) {
        pLine->problem = L"unknown command: " + arguments[0];
        return false;
    }
    bool bOptionsEnded = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        if (!bOptionsEnded && argument == L"--") {
            bOptionsEnded = true;
        } else if (!bOptionsEnded && IsHelp(argument)) {
            pLine->request = Request::Help;
            return false;
        } else if (!bOptionsEnded && argument.size() > 1 && argument[0] == L'-') {
            pLine->options.push_back(argument);
        } else {
            pLine->paths.push_back(argument);
        }
    }
    pLine->problem = Misfit(*pLine->pCommand, *pLine);
    if (!pLine->problem.empty())
        return false;
    pLine->request = Request::Command;
    return true;
}

std::wstring VersionText()
{
    return L"lumbek-pictures " LUMBEK_TOOL_VERSION;
}

std::wstring Synopsis(const Command& command)
{
    std::wstring text = L"lumbek-pictures " + std::wstring(command.pszVerb);
    for (const wchar_t* pszOption : command.options)
        text += L" [" + std::wstring(pszOption) + L"]";
    if (command.bShowsProgress)
        text += L" [--quiet|--progress]";
    return text + L" " + command.pszOperands;
}

std::wstring UsageText()
{
    std::wstring text = L"usage: ";
    for (const Command& command : Commands())
        text += (&command == &Commands().front() ? L"" : L"\n       ") + Synopsis(command);
    return text;
}

}  // namespace picture_library
