#pragma once
// Descriptions of characters from the character data file that the build
// derives from the Unicode Character Database and Unihan (make_char_data.py).

#include <string>
#include <vector>

class CharData {
public:
    // Reads the whole file; false when it cannot be read (descriptions then
    // carry the code point alone).
    bool Load(const std::wstring& path);

    size_t Size() const { return m_lines.size(); }

    // Several lines joined by CR LF: the character, its code point and name;
    // then, where the data has them, readings, radical and strokes, meaning.
    std::wstring Describe(char32_t cp) const;

private:
    struct Line {
        char32_t cp;
        size_t offset;  // into m_text, after the code point's tab
        size_t length;
    };
    std::string m_text;         // UTF-8, as read
    std::vector<Line> m_lines;  // ascending by code point, as the file is
};

// The first code point of a UTF-16 text (a surrogate pair joined, a lone
// surrogate as itself); 0 for an empty text.
char32_t FirstCodePoint(const std::wstring& text);

// UTF-16 as one code point's text ("永", or a surrogate pair).
std::wstring CodePointText(char32_t cp);

// Code page 936 for query's description: what it cannot hold becomes '?'.
std::string ToCodePage936(const std::wstring& text);

// Back from code page 936: what query will show.
std::wstring FromCodePage936(const std::string& bytes);

std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
