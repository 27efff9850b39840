// lumbek-demo: the reference host of the plug-in.
//
//   lumbek-demo.exe [--base FOLDER] [--data FILE] [--char C] [--log FILE]
//                   [--auto [--lookup TEXT] [--hold MS] [--keys LIST]]
//
// --base   the folder that holds plugin\lumbek.dll (default: the program's folder)
// --data   the character data (default: chardata.txt beside the program)
// --char   opens the dialog for C at start
// --log    appends what happens to FILE (UTF-8)
// --auto   with --char: types TEXT (default 字) into the dialog, presses Enter,
//          then Escape, waiting MS milliseconds (default 0) after each picture
//          is shown; exits with 0 when every step succeeded. --keys presses
//          the pane's keys first (next, previous, pause, radical, grid,
//          comma-separated), and undoes the settings they changed at the end.

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "framework/scoped_handle.h"
#include "lumbek.h"
#include "tools/demo_host/auto_driver.h"
#include "tools/demo_host/char_data.h"
#include "tools/demo_host/host_window.h"
#include "tools/demo_host/progress_log.h"

namespace {

// The plug-in, loaded for the host's whole life as hosts keep their
// plug-ins, and released once on every way out.
class PluginLibrary {
public:
    explicit PluginLibrary(const std::wstring& path) : m_module(LoadLibraryW(path.c_str()))
    {
        if (m_module.IsValid())
            m_pfnQuery = lumbek_find_query(m_module.Get());
    }

    LUMBEK_QUERY_PROC Query() const { return m_pfnQuery; }

private:
    CScopedModule m_module;
    LUMBEK_QUERY_PROC m_pfnQuery = nullptr;
};

struct Options {
    std::wstring basePath;
    std::wstring dataPath;
    std::wstring startChar;
    std::wstring logPath;
    bool automatic = false;
    std::wstring lookupText = L"\u5B57";  // 字
    DWORD holdMs = 0;
    std::wstring keys;
};

std::wstring ProgramFolder()
{
    std::vector<wchar_t> buffer(32768);
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    std::wstring path(buffer.data(), n);
    return path.substr(0, path.find_last_of(L"\\/"));
}

// The base folder as query wants it: no trailing separator.
std::wstring WithoutTrailingSeparator(std::wstring path)
{
    while (path.size() > 1 && (path.back() == L'\\' || path.back() == L'/') && path[path.size() - 2] != L':')
        path.pop_back();
    return path;
}

bool ParseOptions(Options* pOptions, std::wstring* pError)
{
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr) {
        *pError = L"cannot read the command line";
        return false;
    }
    bool ok = true;
    for (int i = 1; i < argc && ok; ++i) {
        const std::wstring option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == L"--auto")
            pOptions->automatic = true;
        else if (!hasValue) {
            *pError = L"unknown option or missing value: " + option;
            ok = false;
        } else if (option == L"--base")
            pOptions->basePath = argv[++i];
        else if (option == L"--data")
            pOptions->dataPath = argv[++i];
        else if (option == L"--char")
            pOptions->startChar = argv[++i];
        else if (option == L"--log")
            pOptions->logPath = argv[++i];
        else if (option == L"--lookup")
            pOptions->lookupText = argv[++i];
        else if (option == L"--keys")
            pOptions->keys = argv[++i];
        else if (option == L"--hold")
            pOptions->holdMs = static_cast<DWORD>(wcstoul(argv[++i], nullptr, 10));
        else {
            *pError = L"unknown option: " + option;
            ok = false;
        }
    }
    LocalFree(argv);
    if (ok && !AutoDriver::KnowsKeys(pOptions->keys)) {
        *pError = L"--keys names a key the run does not know: " + pOptions->keys;
        ok = false;
    }
    if (ok && pOptions->automatic && pOptions->startChar.empty()) {
        *pError = L"--auto needs --char";
        ok = false;
    }
    if (pOptions->basePath.empty())
        pOptions->basePath = ProgramFolder();
    pOptions->basePath = WithoutTrailingSeparator(pOptions->basePath);
    if (pOptions->dataPath.empty())
        pOptions->dataPath = ProgramFolder() + L"\\chardata.txt";
    return ok;
}

// Errors go to the log, and to the user unless nobody is there to see them.
int Report(ProgressLog& log, const Options& options, const std::wstring& message, int code)
{
    log.Write(L"error: " + message);
    if (!options.automatic)
        MessageBoxW(nullptr, message.c_str(), L"lumbek demo host", MB_OK | MB_ICONERROR);
    return code;
}

int RunMessageLoop(HWND hWnd)
{
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (IsWindow(hWnd) && IsDialogMessageW(hWnd, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, PWSTR, int nShow)
{
    Options options;
    std::wstring error;
    const bool parsed = ParseOptions(&options, &error);
    ProgressLog log;
    if (!options.logPath.empty() && !log.OpenFile(options.logPath))
        return Report(log, options, L"cannot write the log " + options.logPath, 2);
    if (!parsed)
        return Report(log, options, error, 2);

    CharData data;
    if (data.Load(options.dataPath))
        log.Write(L"character data: " + std::to_wstring(data.Size()) + L" code points from " + options.dataPath);
    else
        log.Write(L"no character data at " + options.dataPath + L": descriptions give the code point alone");

    const std::wstring pluginPath = options.basePath + L"\\" LUMBEK_PLUGIN_FOLDER L"\\" LUMBEK_PLUGIN_FILE;
    const PluginLibrary plugin(pluginPath);
    if (plugin.Query() == nullptr)
        return Report(log, options,
                      L"cannot load the plug-in " + pluginPath + L" (error " + std::to_wstring(GetLastError()) + L")",
                      2);
    log.Write(L"plug-in loaded: " + pluginPath);

    int exitCode = 0;
    {
        HostWindow host(data, plugin.Query(), options.basePath, log);
        if (!host.Create(hInstance, nShow))
            return Report(log, options, L"cannot create the main window", 2);
        AutoDriver driver(host, log, options.lookupText, options.holdMs, options.keys);
        if (options.automatic) {
            if (!driver.Start())
                return Report(log, options, L"cannot start the automatic run", 2);
            host.CloseAfterQuery();
        }
        if (!options.startChar.empty())
            host.OpenAtStart(options.startChar);
        exitCode = RunMessageLoop(host.Handle());
        if (options.automatic)
            exitCode = driver.Finish();
    }
    log.Write(L"exit " + std::to_wstring(exitCode));
    return exitCode;
}
