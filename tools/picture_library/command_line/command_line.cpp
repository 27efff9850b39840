#include "tools/picture_library/command_line/command_line.h"

#include "tools/picture_library/platform/console_output.h"

namespace picture_library {
namespace {

constexpr size_t kAnyNumber = static_cast<size_t>(-1);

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

}  // namespace

const std::vector<Command>& Commands()
{
    static const std::vector<Command> commands = {
        {Verb::Build, L"build", {L"--check", L"--keep-going"}, true, L"LIBRARY.dll INPUT...", 2, kAnyNumber},
        {Verb::List, L"list", {}, false, L"LIBRARY.dll", 1, 1},
        {Verb::Check, L"check", {}, true, L"LIBRARY.dll", 1, 1},
        {Verb::Extract, L"extract", {L"--by-block"}, true, L"LIBRARY.dll FOLDER", 2, 2},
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
    for (size_t i = 1; i < arguments.size(); ++i)
        (arguments[i].rfind(L"--", 0) == 0 ? pLine->options : pLine->paths).push_back(arguments[i]);
    for (const Command& command : Commands()) {
        if (arguments[0] == command.pszVerb) {
            pLine->pCommand = &command;
            return Fits(command, *pLine);
        }
    }
    return false;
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
