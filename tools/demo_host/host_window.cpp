#include "tools/demo_host/host_window.h"

#include <cwchar>
#include <vector>

#include "framework/exceptions.h"

namespace {

constexpr wchar_t kClassName[] = L"LumbekDemoHost";
constexpr UINT WM_APP_OPEN = WM_APP + 1;
constexpr int IDC_HOST_CHAR = 101;
constexpr int IDC_HOST_LOOKUP = 102;
constexpr int IDC_HOST_REPORT = 103;

// Room for the terminator is added, and the count really copied sets the length, as
// GetWindowTextLengthW may report more than there is.
std::wstring TextOf(HWND hWnd)
{
    std::vector<wchar_t> buffer(static_cast<size_t>(GetWindowTextLengthW(hWnd)) + 1);
    const int n = GetWindowTextW(hWnd, buffer.data(), static_cast<int>(buffer.size()));
    return std::wstring(buffer.data(), static_cast<size_t>(n));
}

// Writes one code per UTF-16 unit: "永" gives "永 U+6C38", while U+20000 is followed by its two
// halves, " U+D840 U+DC00".
std::wstring Label(const std::wstring& text)
{
    if (text.empty())
        return L"(nothing)";
    std::wstring label;
    for (const wchar_t ch : text) {
        wchar_t code[16];
        swprintf(code, 16, L" U+%04X", static_cast<unsigned>(ch));
        label += code;
    }
    return text + label;
}

}  // namespace

// The answered event resets itself when a wait takes it. The returned event is a manual one: it
// stays set until the next RunQuery, so a late waiter still sees it and can wait on it again.
HostWindow::HostWindow(const CharData& data, LUMBEK_QUERY_PROC pfnQuery, std::wstring basePath, ProgressLog& log)
    : m_data(data),
      m_pfnQuery(pfnQuery),
      m_basePath(std::move(basePath)),
      m_log(log),
      m_answered(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      m_queryReturned(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

HostWindow::~HostWindow()
{
    // The window goes before the font its controls draw with. DestroyWindow works on the creating
    // thread alone, so the object must be destroyed there.
    if (m_hWnd != nullptr)
        DestroyWindow(m_hWnd);
    if (m_hFont != nullptr)
        DeleteObject(m_hFont);
}

bool HostWindow::Create(HINSTANCE hInstance, int nShow)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
    // WS_EX_CONTROLPARENT: the message loop's IsDialogMessage gives the
    // window Tab and Enter like a dialog. Wide and low, so that the dialog,
    // centred on it, reaches beyond it: under Wine on X, a window shown
    // wholly inside another window's rectangle stays black on the screen.
    m_hWnd = CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"lumbek demo host", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, 760, 190, nullptr, nullptr, hInstance, this);
    if (m_hWnd == nullptr)
        return false;
    ShowWindow(m_hWnd, nShow);
    UpdateWindow(m_hWnd);
    SetForegroundWindow(m_hWnd);
    return true;
}

// Needs the edit box, so Create must have succeeded. The query is posted, not called: it starts
// from the message loop, and this method returns without waiting for the dialog.
void HostWindow::OpenAtStart(const std::wstring& text)
{
    SetWindowTextW(m_hCharEdit, text.c_str());
    PostMessageW(m_hWnd, WM_APP_OPEN, 0, 0);
}

std::wstring HostWindow::LastAnswer() const
{
    // Copied under the lock, because the window's thread may replace the answer while another
    // thread reads it.
    AcquireSRWLockShared(&m_answerLock);
    std::wstring answer = m_lastAnswer;
    ReleaseSRWLockShared(&m_answerLock);
    return answer;
}

LRESULT CALLBACK HostWindow::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* pHost = static_cast<HostWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        pHost->m_hWnd = hWnd;
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pHost));
    }
    auto* pHost = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (pHost == nullptr)
        return DefWindowProcW(hWnd, message, wParam, lParam);
    // The host's own work (texts, the log) may run out of memory: that
    // message's handling ends, and the exception stays out of the system.
    const LRESULT result =
        AfxCallWindowGuarded(hWnd, message, 0, [&] { return pHost->OnMessage(message, wParam, lParam); });
    if (message == WM_NCDESTROY) {
        // Nothing of the object is reached through the window after this.
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
        pHost->m_hWnd = nullptr;
    }
    return result;
}

LRESULT HostWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        OnCreate();
        return 0;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_HOST_LOOKUP && HIWORD(wParam) == BN_CLICKED)
            RunQuery();
        return 0;
    case WM_APP_OPEN:
        RunQuery();
        return 0;
    case WM_COMPOSE_QUERY:
        return OnComposeQuery(reinterpret_cast<HWND>(wParam), reinterpret_cast<const wchar_t*>(lParam));
    case WM_CLOSE:
        // Not while query runs: the dialog and its modal loop are on this
        // window's stack.
        if (m_bInQuery) {
            // The request is kept, and RunQuery destroys the window once query has returned.
            m_bClosePending = true;
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

void HostWindow::OnCreate()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    // If this fails, m_hFont stays null, and WM_SETFONT with null selects the system font.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        m_hFont = CreateFontIndirectW(&metrics.lfMessageFont);

    const HINSTANCE hInstance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(m_hWnd, GWLP_HINSTANCE));
    // The controls are created without a size; OnSize places them. Their order of creation is the
    // Tab order, and it makes the label the first child, which is how OnSize finds it.
    auto child = [&](DWORD exStyle, const wchar_t* className, const wchar_t* text, DWORD style, int id) {
        HWND hChild = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), hInstance, nullptr);
        SendMessageW(hChild, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), FALSE);
        return hChild;
    };
    child(0, L"STATIC", L"Character:", SS_LEFT, -1);
    m_hCharEdit = child(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, IDC_HOST_CHAR);
    m_hLookupButton = child(0, L"BUTTON", L"Look up", WS_TABSTOP | BS_DEFPUSHBUTTON, IDC_HOST_LOOKUP);
    m_hReport = child(WS_EX_CLIENTEDGE, L"EDIT", L"",
                      WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, IDC_HOST_REPORT);
    SetFocus(m_hCharEdit);
}

void HostWindow::OnSize()
{
    RECT rc{};
    GetClientRect(m_hWnd, &rc);
    const int margin = 10;
    const int row = 24;
    HWND hLabel = GetWindow(m_hWnd, GW_CHILD);
    MoveWindow(hLabel, margin, margin + 4, 80, row - 4, TRUE);
    MoveWindow(m_hCharEdit, margin + 85, margin, 80, row, TRUE);
    MoveWindow(m_hLookupButton, margin + 175, margin, 90, row, TRUE);
    // The report starts at 10 + 24 + 10 = 44 and is rc.bottom - 54 high, so it ends 10 above the
    // lower edge.
    MoveWindow(m_hReport, margin, margin + row + margin, rc.right - 2 * margin, rc.bottom - row - 3 * margin, TRUE);
}

void HostWindow::RunQuery()
{
    // WM_APP_OPEN or a click may be dispatched by the dialog's modal loop while a query is
    // running.
    if (m_bInQuery)
        return;
    m_bInQuery = true;
    ResetEvent(m_queryReturned.Get());

    const std::wstring text = TextOf(m_hCharEdit);
    const std::wstring description = m_data.Describe(FirstCodePoint(text));
    const std::string descriptionBytes = ToCodePage936(description);
    // Logged after a round trip through code page 936, so the log has '?' wherever query is given
    // one.
    AddLine(L"query " + Label(text), L"description \"" + Escaped(FromCodePage936(descriptionBytes)) + L"\"");

    // The strings passed are locals of this frame, so their pointers stay valid throughout the
    // call.
    const int result = m_pfnQuery(m_hWnd, text.c_str(), descriptionBytes.c_str(), m_basePath.c_str());

    // This line, the flag and the event all come before DestroyWindow: the report is a child
    // window and goes with it.
    AddLine(L"query returned " + std::to_wstring(result), L"");
    m_bInQuery = false;
    SetEvent(m_queryReturned.Get());
    if (m_bCloseAfterQuery || m_bClosePending)
        DestroyWindow(m_hWnd);
}

LRESULT HostWindow::OnComposeQuery(HWND hDialog, const wchar_t* pszChar)
{
    // The text lives only as long as this message: copied at once.
    const std::wstring text = pszChar != nullptr ? pszChar : L"";
    const std::wstring description = m_data.Describe(FirstCodePoint(text));
    AddLine(L"reported " + Label(text) + L", answered with its description", L"\"" + Escaped(description) + L"\"");

    AcquireSRWLockExclusive(&m_answerLock);
    m_lastAnswer = description;
    ReleaseSRWLockExclusive(&m_answerLock);
    // SendMessageW returns after the dialog has handled the message, so description outlives its
    // use; the lock is already released. The event is set last: whoever wakes on it finds the
    // answer stored and sent.
    SendMessageW(hDialog, WM_COMPOSE_QUERY, 0, reinterpret_cast<LPARAM>(description.c_str()));
    SetEvent(m_answered.Get());
    return 0;
}

void HostWindow::AddLine(const std::wstring& line, const std::wstring& detail)
{
    m_log.Write(detail.empty() ? line : line + L": " + detail);
    const int end = GetWindowTextLengthW(m_hReport);
    // An empty selection at the end makes EM_REPLACESEL append. The detail goes to the log but not
    // to the window.
    SendMessageW(m_hReport, EM_SETSEL, end, end);
    SendMessageW(m_hReport, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>((line + L"\r\n").c_str()));
}
