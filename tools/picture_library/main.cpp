// lumbek-pictures: builds and lists picture libraries.
//
//   lumbek-pictures build LIBRARY.dll INPUT...   INPUT: a folder of X.gif files, or GIF files
//   lumbek-pictures list LIBRARY.dll

#include <windows.h>

#include <string>
#include <vector>

#include "tools/picture_library/library_builder.h"

namespace {

void Write(HANDLE hOut, const std::wstring& text)
{
    DWORD nWritten = 0;
    DWORD mode = 0;
    if (GetConsoleMode(hOut, &mode)) {
        WriteConsoleW(hOut, text.data(), static_cast<DWORD>(text.size()), &nWritten, nullptr);
        return;
    }
    const int nBytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(static_cast<size_t>(nBytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), nBytes, nullptr,
                        nullptr);
    WriteFile(hOut, utf8.data(), static_cast<DWORD>(utf8.size()), &nWritten, nullptr);
}

void Out(const std::wstring& text)
{
    Write(GetStdHandle(STD_OUTPUT_HANDLE), text);
}

int Error(const std::wstring& text)
{
    Write(GetStdHandle(STD_ERROR_HANDLE), L"lumbek-pictures: " + text + L"\n");
    return 1;
}

int Usage()
{
    Error(L"usage: lumbek-pictures build LIBRARY.dll INPUT... | lumbek-pictures list LIBRARY.dll");
    return 2;
}

std::wstring TemplateBesideProgram()
{
    std::vector<wchar_t> path(32768);
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    std::wstring program(path.data(), n);
    const size_t slash = program.find_last_of(L"\\/");
    return program.substr(0, slash + 1) + L"picture_library_template.dll";
}

int Build(const std::wstring& output, const std::vector<std::wstring>& inputs)
{
    std::vector<picture_library::PictureFile> pictures;
    picture_library::Outcome outcome = picture_library::CollectPictures(inputs, &pictures);
    if (!outcome.ok)
        return Error(outcome.message);
    const size_t count = pictures.size();
    outcome = picture_library::WriteLibrary(TemplateBesideProgram(), output, std::move(pictures));
    if (!outcome.ok)
        return Error(outcome.message);
    Out(L"wrote " + output + L": " + std::to_wstring(count) + L" characters\n");
    return 0;
}

int List(const std::wstring& library)
{
    std::vector<picture_library::IndexEntry> entries;
    const picture_library::Outcome outcome = picture_library::ReadLibrary(library, &entries);
    if (!outcome.ok)
        return Error(outcome.message);
    std::wstring text;
    for (size_t i = 0; i < entries.size(); ++i) {
        wchar_t line[96];
        const wchar_t ch = entries[i].ch;
        const bool printable = ch >= 0x20 && (ch < 0xD800 || ch > 0xDFFF);
        swprintf(line, 96, L"%zu\tU+%04X\t%lc\t%lu\n", i, static_cast<unsigned>(ch), printable ? ch : L'?',
                 static_cast<unsigned long>(entries[i].gifBytes));
        text += line;
    }
    Out(text);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return Usage();
    const std::wstring command = argv[1];
    if (command == L"build" && argc >= 4)
        return Build(argv[2], std::vector<std::wstring>(argv + 3, argv + argc));
    if (command == L"list" && argc == 3)
        return List(argv[2]);
    return Usage();
}
