#include "tools/picture_library/command_line/tool_commands.h"

#include <exception>
#include <new>

#include "tools/picture_library/command_line/command_line.h"
#include "tools/picture_library/platform/console_output.h"
#include "tools/picture_library/platform/file_system.h"
#include "tools/picture_library/platform/interruption.h"
#include "tools/picture_library/commands/library_builder.h"
#include "tools/picture_library/commands/library_check.h"
#include "tools/picture_library/commands/library_extract.h"
#include "tools/picture_library/pe_writer/library_layout.h"
#include "tools/picture_library/reader/library_reader.h"
#include "tools/picture_library/commands/listing.h"
#include "tools/picture_library/reader/position_checks.h"
#include "tools/picture_library/support/tool_failure.h"
#include "tools/picture_library/support/utf16_text.h"

namespace picture_library {
namespace {

// The first failed write to standard output: the run then ends with
// kExitToolFailed and the reason, whatever else it did.
bool g_bOutputFailed = false;
std::wstring g_outputFailure;

void Out(const std::wstring& text)
{
    std::wstring reason;
    if (!g_bOutputFailed && !WriteText(Stream::Out, text, &reason)) {
        g_bOutputFailed = true;
        g_outputFailure = reason;
    }
}

// Pictures the pane cuts off, on stderr. They change no exit code.
void WarnOverPane(const Outcome& outcome)
{
    for (const std::wstring& line : OverPaneWarnings(outcome.overPane))
        ReportError(line);
}

int Refuse(const Outcome& outcome)
{
    for (const std::wstring& problem : outcome.problems)
        ReportError(problem);
    if (outcome.problems.size() > 1)
        ReportError(std::to_wstring(outcome.problems.size()) + L" problems; nothing written");
    return kExitRefused;
}

// Where there is no decoder: what was not done, and who does it.
void NoteNotDecoded(size_t nNotDecoded, const std::wstring& command, const std::wstring& windowsCommand)
{
    if (nNotDecoded == 0)
        return;
    ReportError(L"note: not decoded: " + std::to_wstring(nNotDecoded) +
                L" pictures pass every check before a decode; this native " + command +
                L" has no decoder (the Windows program's " + windowsCommand + L" also decodes them)");
}

int Usage(const CommandLine& line)
{
    if (!line.problem.empty())
        ReportError(line.problem);
    ReportError(line.pCommand != nullptr && !line.problem.empty() ? L"usage: " + Synopsis(*line.pCommand)
                                                                  : UsageText());
    return kExitWrongUse;
}

int Help(const CommandLine& line)
{
    Out((line.pCommand != nullptr ? L"usage: " + Synopsis(*line.pCommand) + L"\n" + line.pCommand->pszSummary
                                  : UsageText() + L"\n" + L"lumbek-pictures COMMAND --help: what a command does") +
        L"\n");
    return kExitDone;
}

// Where a library may be written: a new name, or an existing library,
// which is replaced. A picture, a stroke file, any other file, a FIFO or a
// device is refused before anything is read or written, a FIFO or device
// without being opened.
Outcome WritableDestination(const std::wstring& output)
{
    const PathInfo info = InfoOf(output);
    if (info.kind == PathKind::Missing)
        return Outcome::Success();
    if (info.kind == PathKind::Other)
        return Outcome::Failure(output + L": not a regular file (a FIFO, a device?): no library is written there");
    LibraryReader existing;
    if (info.nBytes == 0 || !existing.Open(output).ok)
        return Outcome::Failure(output +
                                L": exists and is not a picture library (a picture, an input?); nothing is written "
                                L"over it: the library to write comes first, then its pictures: " +
                                Synopsis(CommandFor(Verb::Build)));
    return Outcome::Success();
}

int Build(const CommandLine& command, PictureDecoder decoder)
{
    const std::wstring& output = command.paths[0];
    // The library first: a folder there is the pictures named first.
    if (InfoOf(output).kind == PathKind::Folder) {
        ReportError(L"wrong order: " + output +
                    L" is a folder, not the library to write; the library comes first, "
                    L"then its pictures: " +
                    Synopsis(CommandFor(Verb::Build)));
        return kExitWrongUse;
    }
    // As it is now: the new library replaces it only if it is still so.
    const FileStamp destination = StampOf(output);
    const Outcome writable = WritableDestination(output);
    if (!writable.ok)
        return Refuse(writable);
    const std::vector<std::wstring> inputs(command.paths.begin() + 1, command.paths.end());
    BuildOptions options;
    options.bDecode = command.Has(L"--check");
    options.bKeepGoing = command.Has(L"--keep-going");
    options.decoder = decoder;
    options.destination = destination;
    ProgressLine progress(command.ShowsProgress());
    size_t nCharacters = 0;
    size_t nNotDecoded = 0;
    size_t nWithStrokes = 0;
    const Outcome outcome = BuildLibrary(inputs, output, options, &progress, &nCharacters, &nNotDecoded, &nWithStrokes);
    NoteNotDecoded(nNotDecoded, L"build", L"build --check");
    for (const std::wstring& warning : outcome.warnings)
        ReportError(warning);
    if (!outcome.ok)
        return Refuse(outcome);
    WarnOverPane(outcome);
    const std::wstring strokes =
        nWithStrokes == 0 ? std::wstring() : L", " + std::to_wstring(nWithStrokes) + L" with strokes";
    Out(L"wrote " + output + L": " + std::to_wstring(nCharacters) +
        (nCharacters == 1 ? L" character" : L" characters") + strokes + L"\n");
    return kExitDone;
}

int List(const CommandLine& command)
{
    std::vector<IndexEntry> entries;
    const Outcome outcome = ReadLibrary(command.paths[0], &entries);
    if (!outcome.ok)
        return Refuse(outcome);
    std::wstring text;
    for (size_t i = 0; i < entries.size(); ++i)
        text += PositionLine(i, static_cast<std::uint16_t>(entries[i].ch),
                             ListedPicture(entries[i].gifBytes, entries[i].size, entries[i].play) + L"\t" +
                                 ListedStrokes(entries[i].strokes, entries[i].nStrokes));
    Out(text);
    return kExitDone;
}

int Check(const CommandLine& command, PictureDecoder decoder)
{
    ProgressLine progress(command.ShowsProgress());
    size_t nPictures = 0;
    size_t nNotDecoded = 0;
    size_t nWithStrokes = 0;
    std::vector<UnshownPicture> unshown;
    const Outcome outcome =
        CheckLibrary(command.paths[0], decoder, &progress, &nPictures, &unshown, &nNotDecoded, &nWithStrokes);
    if (!outcome.ok)
        return Refuse(outcome);
    WarnOverPane(outcome);
    // Every picture still shows; only each opening costs more.
    if (LayoutOfLibraryFile(command.paths[0]) == LibraryLayout::Copied)
        ReportError(OldLayoutWarning(command.paths[0]));
    NoteNotDecoded(nNotDecoded, L"check", L"check");
    std::wstring text;
    for (const UnshownPicture& picture : unshown)
        text += PositionLine(picture.nPosition, static_cast<std::uint16_t>(picture.ch), picture.reason);
    text += CheckSummary(nPictures, unshown.size(), nWithStrokes) + L"\n";
    Out(text);
    return unshown.empty() ? kExitDone : kExitRefused;
}

int Extract(const CommandLine& command)
{
    ProgressLine progress(command.ShowsProgress());
    size_t nWritten = 0;
    size_t nSkipped = 0;
    size_t nStrokeFiles = 0;
    const Outcome outcome = ExtractLibrary(
        command.paths[0], command.paths[1], command.Has(L"--by-block") ? ExtractLayout::ByBlock : ExtractLayout::Flat,
        &progress, &nWritten, &nSkipped, &nStrokeFiles,
        command.Has(L"--names=char") ? ExtractNames::Characters : ExtractNames::Codes);
    if (!outcome.ok)
        return Refuse(outcome);
    const std::wstring strokes =
        nStrokeFiles == 0 ? std::wstring() : L" and " + std::to_wstring(nStrokeFiles) + L" stroke files";
    std::wstring text = L"extracted " + std::to_wstring(nWritten) + L" pictures" + strokes + L" to " + command.paths[1];
    if (nSkipped != 0)
        text += L"; " + std::to_wstring(nSkipped) + L" positions without a picture skipped";
    Out(text + L"\n");
    return kExitDone;
}

int Run(const std::vector<std::wstring>& arguments, PictureDecoder decoder)
{
    CommandLine line;
    if (!ParseCommandLine(arguments, &line)) {
        switch (line.request) {
        case Request::Help:
            return Help(line);
        case Request::Version:
            Out(VersionText() + L"\n");
            return kExitDone;
        case Request::Command:
        case Request::WrongUse:
            break;
        }
        return Usage(line);
    }
    switch (line.pCommand->verb) {
    case Verb::Build:
        return Build(line, decoder);
    case Verb::List:
        return List(line);
    case Verb::Check:
        return Check(line, decoder);
    case Verb::Extract:
        return Extract(line);
    }
    return Usage(line);
}

}  // namespace

void ReportError(const std::wstring& text)
{
    WriteText(Stream::Err, L"lumbek-pictures: " + text + L"\n");
}

int RunTool(const std::vector<std::wstring>& arguments, PictureDecoder decoder)
{
    try {
        int nExit = Run(arguments, decoder);
        if (g_bOutputFailed) {
            ReportError(L"cannot write to standard output: " + g_outputFailure);
            nExit = kExitToolFailed;
        }
        // Work that a signal stopped: it has said what it removed.
        return Interrupted() && nExit != kExitDone ? InterruptedExitCode() : nExit;
    } catch (const ToolFailure& failure) {
        ReportError(L"internal failure: " + failure.What());
    } catch (const std::bad_alloc&) {
        ReportError(L"internal failure: out of memory");
    } catch (const std::exception& exception) {
        ReportError(L"internal failure: " + Utf16FromUtf8(exception.what()));
    }
    return kExitToolFailed;
}

}  // namespace picture_library
