#include "tools/demo_host/char_data.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "framework/scoped_handle.h"

namespace {

// Field order of a data line, after the code point.
enum Field { kName, kMandarin, kCantonese, kRadical, kStrokes, kDefinition, kFieldCount };

// The result has kFieldCount elements whatever the line holds, so the Field values can index it:
// "a\tb" gives "a", "b" and four empty fields, and surplus fields are dropped.
std::vector<std::wstring> SplitFields(const std::wstring& line)
{
    std::vector<std::wstring> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find(L'\t', start);
        fields.push_back(line.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start));
        if (tab == std::wstring::npos)
            break;
        start = tab + 1;
    }
    fields.resize(kFieldCount);
    return fields;
}

// Joins the labelled values that are present: "拼音 yǒng  粤语 wing5".
std::wstring Labelled(std::initializer_list<std::pair<const wchar_t*, const std::wstring*>> items)
{
    std::wstring text;
    for (const auto& [label, value] : items) {
        if (value->empty())
            continue;
        if (!text.empty())
            text += L"  ";
        text += label;
        text += L' ';
        text += *value;
    }
    return text;
}

// Leaves out control characters (below 0x20, and 0x7F to 0x9F) and surrogates, which have no glyph
// to put before the label.
bool IsShownAsGlyph(char32_t cp)
{
    return cp >= 0x20 && !(cp >= 0x7F && cp <= 0x9F) && !(cp >= 0xD800 && cp <= 0xDFFF);
}

// At least four digits, more when needed: 0x41 gives "U+0041", 0x20000 gives "U+20000".
std::wstring CodePointLabel(char32_t cp)
{
    wchar_t label[16];
    swprintf(label, 16, L"U+%04X", static_cast<unsigned>(cp));
    return label;
}

}  // namespace

bool CharData::Load(const std::wstring& path)
{
    // Cleared first, so that a failed load leaves no earlier data behind for Describe to find.
    m_text.clear();
    m_lines.clear();
    bool ok = false;
    {
        const CScopedFile file(
            CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!file.IsValid())
            return false;
        const DWORD size = GetFileSize(file.Get(), nullptr);
        ok = size != INVALID_FILE_SIZE;
        if (ok) {
            m_text.resize(size);
            DWORD nRead = 0;
            // A short read counts as a failure; an empty file is accepted and has no lines.
            ok = size == 0 || (ReadFile(file.Get(), m_text.data(), size, &nRead, nullptr) && nRead == size);
        }
    }
    if (!ok) {
        m_text.clear();
        return false;
    }

    // Index the lines by code point; "#" lines are the data's notice.
    size_t start = 0;
    while (start < m_text.size()) {
        size_t end = m_text.find('\n', start);
        if (end == std::string::npos)
            end = m_text.size();
        // The search may run past the line's end, so tab < end rejects a later line's tab as well
        // as npos. For "6C38\tX\n" at start 0, tab is 4 and end is 6: the line gets offset 5 and
        // length 1.
        const size_t tab = m_text.find('\t', start);
        if (m_text[start] != '#' && tab < end) {
            const char32_t cp = static_cast<char32_t>(strtoul(m_text.c_str() + start, nullptr, 16));
            m_lines.push_back(Line{cp, tab + 1, end - tab - 1});
        }
        start = end + 1;
    }
    // The binary search in Describe needs this order. Because the sort is stable, the first line
    // in the file wins when a code point occurs twice.
    std::stable_sort(m_lines.begin(), m_lines.end(), [](const Line& a, const Line& b) { return a.cp < b.cp; });
    return true;
}

std::wstring CharData::Describe(char32_t cp) const
{
    std::wstring first = IsShownAsGlyph(cp) ? CodePointText(cp) + L" " : std::wstring();
    first += CodePointLabel(cp);

    const auto it = std::lower_bound(m_lines.begin(), m_lines.end(), cp,
                                     [](const Line& line, char32_t value) { return line.cp < value; });
    if (it == m_lines.end() || it->cp != cp)
        return first + L"\r\n\uFF08\u65E0\u5B57\u7B26\u6570\u636E\uFF09";  // "（无字符数据）"

    const std::vector<std::wstring> f = SplitFields(Utf8ToWide(m_text.substr(it->offset, it->length)));
    std::vector<std::wstring> lines{first + L" " + f[kName]};
    lines.push_back(Labelled({{L"\u62FC\u97F3", &f[kMandarin]}, {L"\u7CA4\u8BED", &f[kCantonese]}}));  // 拼音, 粤语
    lines.push_back(Labelled({{L"\u90E8\u9996", &f[kRadical]}, {L"\u7B14\u753B", &f[kStrokes]}}));     // 部首, 笔画
    lines.push_back(Labelled({{L"\u91CA\u4E49", &f[kDefinition]}}));                                   // 释义

    std::wstring text;
    for (const std::wstring& line : lines) {
        if (line.empty())
            continue;
        if (!text.empty())
            text += L"\r\n";
        text += line;
    }
    return text;
}

char32_t FirstCodePoint(const std::wstring& text)
{
    if (text.empty())
        return 0;
    const char32_t high = text[0];
    // D840 DC00 gives 0x10000 + (0x40 << 10) + 0 = 0x20000. The size is tested before text[1] is
    // read, so a high surrogate at the end is returned unchanged.
    if (high >= 0xD800 && high <= 0xDBFF && text.size() > 1 && text[1] >= 0xDC00 && text[1] <= 0xDFFF)
        return 0x10000 + ((high - 0xD800) << 10) + (text[1] - 0xDC00);
    return high;
}

std::wstring CodePointText(char32_t cp)
{
    if (cp < 0x10000)
        return std::wstring(1, static_cast<wchar_t>(cp));
    // The reverse: 0x20000 leaves 0x10000, whose upper bits 0x40 give D840 and whose lower ten
    // bits 0 give DC00.
    cp -= 0x10000;
    return {static_cast<wchar_t>(0xD800 + (cp >> 10)), static_cast<wchar_t>(0xDC00 + (cp & 0x3FF))};
}

std::string ToCodePage936(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    // No best fit: a character the code page lacks must not turn into a
    // look-alike ("ç" into "c"), it becomes the default character.
    const DWORD flags = WC_NO_BEST_FIT_CHARS;
    const int length = static_cast<int>(text.size());
    // The first call measures and the second fills. The length excludes the terminator, so n does
    // not count one; n is 0 on failure, which gives an empty string.
    const int n = WideCharToMultiByte(936, flags, text.data(), length, nullptr, 0, "?", nullptr);
    std::string bytes(static_cast<size_t>(std::max(n, 0)), '\0');
    if (n > 0)
        WideCharToMultiByte(936, flags, text.data(), length, bytes.data(), n, "?", nullptr);
    return bytes;
}

namespace {

// Empty or failing input gives n = 0 and so an empty string.
std::wstring ToWide(UINT codePage, const std::string& text)
{
    const int length = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(std::max(n, 0)), L'\0');
    if (n > 0)
        MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), n);
    return wide;
}

}  // namespace

std::wstring FromCodePage936(const std::string& bytes)
{
    return ToWide(936, bytes);
}

std::wstring Utf8ToWide(const std::string& text)
{
    return ToWide(CP_UTF8, text);
}

std::string WideToUtf8(const std::wstring& text)
{
    const int length = static_cast<int>(text.size());
    // For CP_UTF8 the two default-character arguments must be null, or the call fails.
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(std::max(n, 0)), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), n, nullptr, nullptr);
    return bytes;
}
