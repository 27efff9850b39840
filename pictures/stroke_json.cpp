#include "pictures/stroke_json.h"

#include <cmath>
#include <cstdint>

namespace pictures {

namespace {

// A number of the file, at most this many digits long, its exponent at most
// this many digits: a longer spelling is refused rather than read slowly.
constexpr int kMaxNumberDigits = 32;
constexpr int kMaxExponentDigits = 3;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads a number as JSON spells it from [*ppText, pEnd); moves *ppText past
// it. Digits beyond the 18th of the whole part scale it, of the fraction are
// dropped: a coordinate needs no more.
bool ParseNumber(const char** ppText, const char* pEnd, double* pValue)
{
    const char* p = *ppText;
    bool bNegative = false;
    if (p < pEnd && *p == '-') {
        bNegative = true;
        ++p;
    }
    if (p == pEnd || !IsDigit(*p))
        return false;
    std::uint64_t mantissa = 0;
    int nExponent = 0;
    int nDigits = 0;
    auto addDigit = [&](char c, bool bFraction) {
        if (mantissa < 100000000000000000ull) {
            mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
            if (bFraction)
                --nExponent;
        } else if (!bFraction) {
            ++nExponent;
        }
    };
    if (*p == '0') {
        ++p;
        ++nDigits;
    } else {
        for (; p < pEnd && IsDigit(*p); ++p, ++nDigits)
            addDigit(*p, false);
    }
    if (p < pEnd && *p == '.') {
        ++p;
        if (p == pEnd || !IsDigit(*p))
            return false;
        for (; p < pEnd && IsDigit(*p); ++p, ++nDigits)
            addDigit(*p, true);
    }
    if (nDigits > kMaxNumberDigits)
        return false;
    if (p < pEnd && (*p == 'e' || *p == 'E')) {
        ++p;
        bool bNegativeExponent = false;
        if (p < pEnd && (*p == '+' || *p == '-'))
            bNegativeExponent = *p++ == '-';
        if (p == pEnd || !IsDigit(*p))
            return false;
        int nWritten = 0;
        int nValue = 0;
        for (; p < pEnd && IsDigit(*p); ++p) {
            if (++nWritten > kMaxExponentDigits)
                return false;
            nValue = nValue * 10 + (*p - '0');
        }
        nExponent += bNegativeExponent ? -nValue : nValue;
    }
    // Powers of ten up to 1e22 are exact in a double; beyond them the value
    // is far out of any coordinate's range, or nothing.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double value = static_cast<double>(mantissa);
    if (mantissa == 0) {
        value = 0;
    } else if (nExponent > 22) {
        value = 1e300;
    } else if (nExponent >= 0) {
        value *= kPowers[nExponent];
    } else {
        for (int nLeft = -nExponent; nLeft > 0 && value != 0; nLeft -= 22)
            value /= kPowers[nLeft < 22 ? nLeft : 22];
    }
    *pValue = bNegative ? -value : value;
    *ppText = p;
    return true;
}

// A coordinate on the steps, or a refusal.
StrokeRefusal Coordinate(double value, float* pCoordinate)
{
    if (!(value >= kMinStrokeCoordinate - 1.0 && value <= kMaxStrokeCoordinate + 1.0))
        return StrokeRefusal::CoordinateOutOfRange;
    const double steps = std::floor(value * kStrokeCoordinateSteps + 0.5);
    if (steps < double{kMinStrokeCoordinate} * kStrokeCoordinateSteps ||
        steps > double{kMaxStrokeCoordinate} * kStrokeCoordinateSteps)
        return StrokeRefusal::CoordinateOutOfRange;
    // + 0.0f: a step of nothing is 0, never -0.
    *pCoordinate = static_cast<float>(steps / kStrokeCoordinateSteps) + 0.0f;
    return StrokeRefusal::None;
}

bool IsPathSpace(char c)
{
    return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r';
}

// One outline from the text of its path string.
StrokeRefusal ParsePath(const char* p, const char* pEnd, std::vector<OutlineCommand>* pOutline)
{
    bool bClosed = true;  // a subpath must start with a Move
    for (;;) {
        while (p < pEnd && IsPathSpace(*p))
            ++p;
        if (p == pEnd)
            break;
        OutlineCommand command;
        switch (*p++) {
        case 'M':
            command.kind = OutlineCommand::Move;
            break;
        case 'L':
            command.kind = OutlineCommand::Line;
            break;
        case 'Q':
            command.kind = OutlineCommand::Quad;
            break;
        case 'C':
            command.kind = OutlineCommand::Cubic;
            break;
        case 'Z':
            command.kind = OutlineCommand::Close;
            break;
        default:
            return StrokeRefusal::BadPath;
        }
        if (bClosed != (command.kind == OutlineCommand::Move))
            return StrokeRefusal::BadPath;
        bClosed = command.kind == OutlineCommand::Close;
        for (int i = 0; i < OutlineCommand::PointCount(command.kind) * 2; ++i) {
            while (p < pEnd && IsPathSpace(*p))
                ++p;
            double value = 0;
            if (!ParseNumber(&p, pEnd, &value))
                return StrokeRefusal::BadPath;
            float* pCoordinate = i % 2 == 0 ? &command.p[i / 2].x : &command.p[i / 2].y;
            const StrokeRefusal refusal = Coordinate(value, pCoordinate);
            if (refusal != StrokeRefusal::None)
                return refusal;
            if (p < pEnd && !IsPathSpace(*p) && !(*p >= 'A' && *p <= 'Z'))
                return StrokeRefusal::BadPath;
        }
        if (pOutline->size() == kMaxOutlineCommands)
            return StrokeRefusal::TooManyCommands;
        pOutline->push_back(command);
    }
    return pOutline->empty() ? StrokeRefusal::BadPath : StrokeRefusal::None;
}

// The file's text, read forwards, never past its end.
class JsonText {
public:
    JsonText(const char* p, const char* pEnd) : m_p(p), m_pEnd(pEnd) {}

    bool AtEnd()
    {
        SkipSpace();
        return m_p == m_pEnd;
    }
    // Takes c, after any white space, if it is next.
    bool Take(char c)
    {
        SkipSpace();
        if (m_p == m_pEnd || *m_p != c)
            return false;
        ++m_p;
        return true;
    }
    bool Number(double* pValue)
    {
        SkipSpace();
        return ParseNumber(&m_p, m_pEnd, pValue);
    }
    // A string without escapes, its text between the quotes.
    bool PlainString(const char** ppBegin, const char** ppEnd, bool* pbEscaped)
    {
        SkipSpace();
        if (m_p == m_pEnd || *m_p != '"')
            return false;
        const char* p = ++m_p;
        *pbEscaped = false;
        for (; p < m_pEnd && *p != '"'; ++p) {
            if (static_cast<unsigned char>(*p) < 0x20)
                return false;
            if (*p == '\\') {
                *pbEscaped = true;
                if (++p == m_pEnd || !SkipEscape(&p, m_pEnd))
                    return false;
            }
        }
        if (p == m_pEnd)
            return false;
        *ppBegin = m_p;
        *ppEnd = p;
        m_p = p + 1;
        return true;
    }
    // Passes over any one value, nested at most kMaxStrokeJsonDepth deep
    // (counted from this value), without recursion.
    bool SkipValue(int nDepth)
    {
        // Whether each open container is an object, innermost last.
        bool objects[kMaxStrokeJsonDepth];
        int nOpen = 0;
        for (;;) {
            // A value.
            SkipSpace();
            if (m_p == m_pEnd)
                return false;
            if (*m_p == '{' || *m_p == '[') {
                if (nDepth + nOpen >= kMaxStrokeJsonDepth)
                    return false;
                const bool bObject = *m_p++ == '{';
                objects[nOpen++] = bObject;
                if (Take(bObject ? '}' : ']')) {
                    --nOpen;
                } else {
                    if (bObject && !Key())
                        return false;
                    continue;
                }
            } else if (!Scalar()) {
                return false;
            }
            // What follows a value: a comma and the next, or the end of its
            // containers.
            for (;;) {
                if (nOpen == 0)
                    return true;
                if (Take(',')) {
                    if (objects[nOpen - 1] && !Key())
                        return false;
                    break;
                }
                if (!Take(objects[nOpen - 1] ? '}' : ']'))
                    return false;
                --nOpen;
            }
        }
    }

private:
    void SkipSpace()
    {
        while (m_p < m_pEnd && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }
    // After a backslash.
    static bool SkipEscape(const char** pp, const char* pEnd)
    {
        const char c = **pp;
        if (c == 'u') {
            for (int i = 0; i < 4; ++i) {
                if (++*pp == pEnd)
                    return false;
                const char h = **pp;
                if (!IsDigit(h) && !(h >= 'a' && h <= 'f') && !(h >= 'A' && h <= 'F'))
                    return false;
            }
            return true;
        }
        return c == '"' || c == '\\' || c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't';
    }
    bool Key()
    {
        const char* pBegin = nullptr;
        const char* pEnd = nullptr;
        bool bEscaped = false;
        return PlainString(&pBegin, &pEnd, &bEscaped) && Take(':');
    }
    bool Literal(const char* pszWord)
    {
        const char* p = m_p;
        for (; *pszWord != '\0'; ++pszWord, ++p) {
            if (p == m_pEnd || *p != *pszWord)
                return false;
        }
        m_p = p;
        return true;
    }
    bool Scalar()
    {
        double value = 0;
        const char* pBegin = nullptr;
        const char* pEnd = nullptr;
        bool bEscaped = false;
        return Literal("true") || Literal("false") || Literal("null") || PlainString(&pBegin, &pEnd, &bEscaped) ||
               ParseNumber(&m_p, m_pEnd, &value);
    }

    const char* m_p;
    const char* m_pEnd;
};

StrokeRefusal ReadStrokesField(JsonText& text, std::vector<Stroke>* pStrokes)
{
    if (!text.Take('['))
        return StrokeRefusal::Malformed;
    if (text.Take(']'))
        return StrokeRefusal::Empty;
    do {
        const char* pBegin = nullptr;
        const char* pEnd = nullptr;
        bool bEscaped = false;
        if (!text.PlainString(&pBegin, &pEnd, &bEscaped))
            return StrokeRefusal::Malformed;
        if (bEscaped)
            return StrokeRefusal::BadPath;
        if (pStrokes->size() == kMaxStrokes)
            return StrokeRefusal::TooManyStrokes;
        pStrokes->emplace_back();
        const StrokeRefusal refusal = ParsePath(pBegin, pEnd, &pStrokes->back().outline);
        if (refusal != StrokeRefusal::None)
            return refusal;
    } while (text.Take(','));
    return text.Take(']') ? StrokeRefusal::None : StrokeRefusal::Malformed;
}

StrokeRefusal ReadMediansField(JsonText& text, std::vector<std::vector<StrokePoint>>* pMedians)
{
    if (!text.Take('['))
        return StrokeRefusal::Malformed;
    if (text.Take(']'))
        return StrokeRefusal::None;
    do {
        if (pMedians->size() == kMaxStrokes)
            return StrokeRefusal::TooManyStrokes;
        pMedians->emplace_back();
        std::vector<StrokePoint>& median = pMedians->back();
        if (!text.Take('['))
            return StrokeRefusal::Malformed;
        if (text.Take(']'))
            return StrokeRefusal::MediansMismatch;
        do {
            if (median.size() == kMaxMedianPoints)
                return StrokeRefusal::TooManyPoints;
            double x = 0;
            double y = 0;
            if (!text.Take('[') || !text.Number(&x) || !text.Take(',') || !text.Number(&y) || !text.Take(']'))
                return StrokeRefusal::Malformed;
            StrokePoint point;
            StrokeRefusal refusal = Coordinate(x, &point.x);
            if (refusal == StrokeRefusal::None)
                refusal = Coordinate(y, &point.y);
            if (refusal != StrokeRefusal::None)
                return refusal;
            median.push_back(point);
        } while (text.Take(','));
        if (!text.Take(']'))
            return StrokeRefusal::Malformed;
    } while (text.Take(','));
    return text.Take(']') ? StrokeRefusal::None : StrokeRefusal::Malformed;
}

StrokeRefusal ReadRadicalsField(JsonText& text, std::vector<std::uint16_t>* pRadicals)
{
    if (!text.Take('['))
        return StrokeRefusal::Malformed;
    if (text.Take(']'))
        return StrokeRefusal::None;
    do {
        double value = 0;
        if (!text.Number(&value))
            return StrokeRefusal::Malformed;
        if (!(value >= 0 && value < kMaxStrokes) || value != std::floor(value))
            return StrokeRefusal::BadRadical;
        if (pRadicals->size() == kMaxStrokes)
            return StrokeRefusal::TooManyStrokes;
        pRadicals->push_back(static_cast<std::uint16_t>(value));
    } while (text.Take(','));
    return text.Take(']') ? StrokeRefusal::None : StrokeRefusal::Malformed;
}

bool KeyIs(const char* pBegin, const char* pEnd, const char* pszName)
{
    for (; pBegin < pEnd; ++pBegin, ++pszName) {
        if (*pszName == '\0' || *pBegin != *pszName)
            return false;
    }
    return *pszName == '\0';
}

StrokeRefusal ReadObject(JsonText& text, CharStrokes* pStrokes)
{
    std::vector<std::vector<StrokePoint>> medians;
    bool bStrokes = false;
    bool bMedians = false;
    bool bRadicals = false;
    if (!text.Take('{'))
        return StrokeRefusal::Malformed;
    if (!text.Take('}')) {
        do {
            const char* pBegin = nullptr;
            const char* pEnd = nullptr;
            bool bEscaped = false;
            if (!text.PlainString(&pBegin, &pEnd, &bEscaped) || !text.Take(':'))
                return StrokeRefusal::Malformed;
            StrokeRefusal refusal = StrokeRefusal::None;
            bool* pbSeen = nullptr;
            if (KeyIs(pBegin, pEnd, "strokes")) {
                pbSeen = &bStrokes;
                if (!bStrokes)
                    refusal = ReadStrokesField(text, &pStrokes->strokes);
            } else if (KeyIs(pBegin, pEnd, "medians")) {
                pbSeen = &bMedians;
                if (!bMedians)
                    refusal = ReadMediansField(text, &medians);
            } else if (KeyIs(pBegin, pEnd, "radStrokes")) {
                pbSeen = &bRadicals;
                if (!bRadicals)
                    refusal = ReadRadicalsField(text, &pStrokes->radicalStrokes);
            } else if (!text.SkipValue(1)) {
                return StrokeRefusal::Malformed;
            }
            if (pbSeen != nullptr) {
                if (*pbSeen)
                    return StrokeRefusal::Malformed;  // the same field twice
                *pbSeen = true;
            }
            if (refusal != StrokeRefusal::None)
                return refusal;
        } while (text.Take(','));
        if (!text.Take('}'))
            return StrokeRefusal::Malformed;
    }
    if (!text.AtEnd())
        return StrokeRefusal::Malformed;
    if (!bStrokes || !bMedians)
        return StrokeRefusal::MissingField;
    if (medians.size() != pStrokes->strokes.size())
        return StrokeRefusal::MediansMismatch;
    for (size_t i = 0; i < medians.size(); ++i)
        pStrokes->strokes[i].median = std::move(medians[i]);
    return CheckStrokes(*pStrokes);
}

static_assert(10000 % kStrokeCoordinateSteps == 0, "a step must have at most four exact decimals");

// A coordinate on the steps, spelled in full: whole, or with the decimals
// of its sixteenths (at most four, all exact).
void AppendCoordinate(std::string* pText, float value)
{
    long steps = std::lround(double{value} * kStrokeCoordinateSteps);
    if (steps < 0) {
        *pText += '-';
        steps = -steps;
    }
    *pText += std::to_string(steps / kStrokeCoordinateSteps);
    long fraction = steps % kStrokeCoordinateSteps;
    if (fraction != 0) {
        *pText += '.';
        // sixteenths to ten-thousandths: n/16 = n * 625 / 10000
        long decimals = fraction * (10000 / kStrokeCoordinateSteps);
        for (long unit = 1000; decimals != 0; unit /= 10) {
            *pText += static_cast<char>('0' + decimals / unit);
            decimals %= unit;
        }
    }
}

bool OnSteps(float value)
{
    const double steps = double{value} * kStrokeCoordinateSteps;
    return steps == std::floor(steps) && value >= kMinStrokeCoordinate && value <= kMaxStrokeCoordinate;
}

}  // namespace

const char* StrokeRefusalText(StrokeRefusal refusal)
{
    switch (refusal) {
    case StrokeRefusal::None:
        return "no fault";
    case StrokeRefusal::Empty:
        return "no strokes";
    case StrokeRefusal::TooManyBytes:
        return "too big";
    case StrokeRefusal::Malformed:
        return "not stroke data";
    case StrokeRefusal::MissingField:
        return "strokes or medians missing";
    case StrokeRefusal::TooManyStrokes:
        return "too many strokes";
    case StrokeRefusal::TooManyCommands:
        return "too many path commands";
    case StrokeRefusal::TooManyPoints:
        return "too many median points";
    case StrokeRefusal::CoordinateOutOfRange:
        return "coordinate out of range";
    case StrokeRefusal::BadPath:
        return "bad outline path";
    case StrokeRefusal::MediansMismatch:
        return "not one median a stroke";
    case StrokeRefusal::BadRadical:
        return "radical stroke not a stroke";
    }
    return "unknown fault";
}

StrokeRefusal CheckStrokes(const CharStrokes& strokes)
{
    if (strokes.strokes.empty())
        return StrokeRefusal::Empty;
    if (strokes.strokes.size() > kMaxStrokes || strokes.radicalStrokes.size() > kMaxStrokes)
        return StrokeRefusal::TooManyStrokes;
    for (const Stroke& stroke : strokes.strokes) {
        if (stroke.outline.size() > kMaxOutlineCommands)
            return StrokeRefusal::TooManyCommands;
        if (stroke.outline.empty())
            return StrokeRefusal::BadPath;
        bool bClosed = true;
        for (const OutlineCommand& command : stroke.outline) {
            if (command.kind > OutlineCommand::Close || bClosed != (command.kind == OutlineCommand::Move))
                return StrokeRefusal::BadPath;
            bClosed = command.kind == OutlineCommand::Close;
            for (int i = 0; i < OutlineCommand::PointCount(command.kind); ++i) {
                if (!OnSteps(command.p[i].x) || !OnSteps(command.p[i].y))
                    return StrokeRefusal::CoordinateOutOfRange;
            }
        }
        if (stroke.median.size() > kMaxMedianPoints)
            return StrokeRefusal::TooManyPoints;
        if (stroke.median.empty())
            return StrokeRefusal::MediansMismatch;
        for (const StrokePoint& point : stroke.median) {
            if (!OnSteps(point.x) || !OnSteps(point.y))
                return StrokeRefusal::CoordinateOutOfRange;
        }
    }
    for (std::uint16_t index : strokes.radicalStrokes) {
        if (index >= strokes.strokes.size())
            return StrokeRefusal::BadRadical;
    }
    return StrokeRefusal::None;
}

StrokeRefusal ReadStrokeJson(const void* pData, size_t nBytes, CharStrokes* pStrokes)
{
    *pStrokes = CharStrokes();
    if (nBytes == 0)
        return StrokeRefusal::Empty;
    if (nBytes > kMaxStrokeJsonBytes)
        return StrokeRefusal::TooManyBytes;
    const char* p = static_cast<const char*>(pData);
    const char* pEnd = p + nBytes;
    // A byte-order mark, as some editors write it.
    if (nBytes >= 3 && static_cast<unsigned char>(p[0]) == 0xEF && static_cast<unsigned char>(p[1]) == 0xBB &&
        static_cast<unsigned char>(p[2]) == 0xBF)
        p += 3;
    JsonText text(p, pEnd);
    const StrokeRefusal refusal = ReadObject(text, pStrokes);
    if (refusal != StrokeRefusal::None)
        *pStrokes = CharStrokes();
    return refusal;
}

std::string WriteOutlinePath(const std::vector<OutlineCommand>& outline)
{
    static const char kLetters[] = {'M', 'L', 'Q', 'C', 'Z'};
    std::string text;
    for (size_t j = 0; j < outline.size(); ++j) {
        const OutlineCommand& command = outline[j];
        if (j != 0)
            text += ' ';
        text += kLetters[command.kind <= OutlineCommand::Close ? command.kind : OutlineCommand::Close];
        for (int k = 0; k < OutlineCommand::PointCount(command.kind); ++k) {
            text += ' ';
            AppendCoordinate(&text, command.p[k].x);
            text += ' ';
            AppendCoordinate(&text, command.p[k].y);
        }
    }
    return text;
}

std::string WriteStrokeJson(const CharStrokes& strokes)
{
    std::string text = "{\"strokes\": [";
    for (size_t i = 0; i < strokes.strokes.size(); ++i) {
        text += i == 0 ? "\"" : ", \"";
        text += WriteOutlinePath(strokes.strokes[i].outline);
        text += '"';
    }
    text += "], \"medians\": [";
    for (size_t i = 0; i < strokes.strokes.size(); ++i) {
        text += i == 0 ? "[" : ", [";
        const std::vector<StrokePoint>& median = strokes.strokes[i].median;
        for (size_t j = 0; j < median.size(); ++j) {
            text += j == 0 ? "[" : ", [";
            AppendCoordinate(&text, median[j].x);
            text += ", ";
            AppendCoordinate(&text, median[j].y);
            text += ']';
        }
        text += ']';
    }
    text += ']';
    if (!strokes.radicalStrokes.empty()) {
        text += ", \"radStrokes\": [";
        for (size_t i = 0; i < strokes.radicalStrokes.size(); ++i) {
            if (i != 0)
                text += ", ";
            text += std::to_string(strokes.radicalStrokes[i]);
        }
        text += ']';
    }
    text += '}';
    return text;
}

}  // namespace pictures
