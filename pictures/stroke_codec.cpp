#include "pictures/stroke_codec.h"

#include <cmath>

namespace pictures {

namespace {

constexpr int kMaxStepShift = 4;
static_assert((1 << kMaxStepShift) == kStrokeCoordinateSteps, "the finest step is the reader's");

void PutVarint(std::vector<std::uint8_t>* pBytes, std::uint32_t value)
{
    while (value >= 0x80) {
        pBytes->push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    pBytes->push_back(static_cast<std::uint8_t>(value));
}

std::uint32_t Zigzag(std::int32_t value)
{
    return value < 0 ? (static_cast<std::uint32_t>(-(value + 1)) << 1) | 1 : static_cast<std::uint32_t>(value) << 1;
}

std::int64_t Unzigzag(std::uint32_t value)
{
    return (value & 1) != 0 ? -static_cast<std::int64_t>(value >> 1) - 1 : static_cast<std::int64_t>(value >> 1);
}

// A coordinate in sixteenths, as the reader keeps it.
std::int32_t Sixteenths(float value)
{
    return static_cast<std::int32_t>(std::lround(double{value} * 16));
}

class PointWriter {
public:
    PointWriter(std::vector<std::uint8_t>* pBytes, int nShift) : m_pBytes(pBytes), m_nShift(nShift) {}
    void Put(const StrokePoint& point)
    {
        const std::int32_t x = Sixteenths(point.x) / (1 << (kMaxStepShift - m_nShift));
        const std::int32_t y = Sixteenths(point.y) / (1 << (kMaxStepShift - m_nShift));
        PutVarint(m_pBytes, Zigzag(x - m_x));
        PutVarint(m_pBytes, Zigzag(y - m_y));
        m_x = x;
        m_y = y;
    }

private:
    std::vector<std::uint8_t>* m_pBytes;
    int m_nShift;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
};

// The coarsest step that holds every coordinate exactly.
int StepShift(const CharStrokes& strokes)
{
    std::int32_t all = 0;
    auto add = [&all](const StrokePoint& point) { all |= Sixteenths(point.x) | Sixteenths(point.y); };
    for (const Stroke& stroke : strokes.strokes) {
        for (const OutlineCommand& command : stroke.outline) {
            for (int i = 0; i < OutlineCommand::PointCount(command.kind); ++i)
                add(command.p[i]);
        }
        for (const StrokePoint& point : stroke.median)
            add(point);
    }
    int nShift = kMaxStepShift;
    while (nShift > 0 && (all & (1 << (kMaxStepShift - nShift))) == 0)
        --nShift;
    return nShift;
}

class CodecReader {
public:
    CodecReader(const std::uint8_t* p, size_t nBytes) : m_p(p), m_pEnd(p + nBytes) {}

    bool AtEnd() const { return m_p == m_pEnd; }
    bool Byte(std::uint8_t* pValue)
    {
        if (m_p == m_pEnd)
            return false;
        *pValue = *m_p++;
        return true;
    }
    bool Varint(std::uint32_t* pValue)
    {
        std::uint32_t value = 0;
        for (int nShift = 0; nShift < 35; nShift += 7) {
            std::uint8_t byte = 0;
            if (!Byte(&byte))
                return false;
            if (nShift == 28 && byte > 0x0F)
                return false;  // beyond 32 bits
            value |= static_cast<std::uint32_t>(byte & 0x7F) << nShift;
            if ((byte & 0x80) == 0) {
                // The shortest spelling only, so that one value has one form.
                if (byte == 0 && nShift != 0)
                    return false;
                *pValue = value;
                return true;
            }
        }
        return false;
    }

private:
    const std::uint8_t* m_p;
    const std::uint8_t* m_pEnd;
};

class PointReader {
public:
    PointReader(CodecReader* pReader, int nShift) : m_pReader(pReader), m_nShift(nShift) {}
    StrokeRefusal Get(StrokePoint* pPoint)
    {
        std::uint32_t dx = 0;
        std::uint32_t dy = 0;
        if (!m_pReader->Varint(&dx) || !m_pReader->Varint(&dy))
            return StrokeRefusal::Malformed;
        m_x += Unzigzag(dx);
        m_y += Unzigzag(dy);
        const std::int64_t nMin = std::int64_t{kMinStrokeCoordinate} * (1 << m_nShift);
        const std::int64_t nMax = std::int64_t{kMaxStrokeCoordinate} * (1 << m_nShift);
        if (m_x < nMin || m_x > nMax || m_y < nMin || m_y > nMax)
            return StrokeRefusal::CoordinateOutOfRange;
        pPoint->x = static_cast<float>(static_cast<double>(m_x) / (1 << m_nShift)) + 0.0f;
        pPoint->y = static_cast<float>(static_cast<double>(m_y) / (1 << m_nShift)) + 0.0f;
        return StrokeRefusal::None;
    }

private:
    CodecReader* m_pReader;
    int m_nShift;
    std::int64_t m_x = 0;
    std::int64_t m_y = 0;
};

StrokeRefusal DecodeStroke(CodecReader& reader, PointReader& points, Stroke* pStroke)
{
    std::uint32_t nCommands = 0;
    if (!reader.Varint(&nCommands))
        return StrokeRefusal::Malformed;
    if (nCommands == 0)
        return StrokeRefusal::BadPath;
    if (nCommands > kMaxOutlineCommands)
        return StrokeRefusal::TooManyCommands;
    pStroke->outline.resize(nCommands);
    for (std::uint32_t i = 0; i < nCommands; i += 2) {
        std::uint8_t kinds = 0;
        if (!reader.Byte(&kinds))
            return StrokeRefusal::Malformed;
        const unsigned nLow = kinds & 0x0F;
        const unsigned nHigh = i + 1 < nCommands ? kinds >> 4 : 0;
        if (nLow > OutlineCommand::Close || nHigh > OutlineCommand::Close || (i + 1 == nCommands && kinds >> 4 != 0))
            return StrokeRefusal::BadPath;
        pStroke->outline[i].kind = static_cast<OutlineCommand::Kind>(nLow);
        if (i + 1 < nCommands)
            pStroke->outline[i + 1].kind = static_cast<OutlineCommand::Kind>(nHigh);
    }
    for (OutlineCommand& command : pStroke->outline) {
        for (int i = 0; i < OutlineCommand::PointCount(command.kind); ++i) {
            const StrokeRefusal refusal = points.Get(&command.p[i]);
            if (refusal != StrokeRefusal::None)
                return refusal;
        }
    }
    std::uint32_t nPoints = 0;
    if (!reader.Varint(&nPoints))
        return StrokeRefusal::Malformed;
    if (nPoints == 0)
        return StrokeRefusal::MediansMismatch;
    if (nPoints > kMaxMedianPoints)
        return StrokeRefusal::TooManyPoints;
    pStroke->median.resize(nPoints);
    for (StrokePoint& point : pStroke->median) {
        const StrokeRefusal refusal = points.Get(&point);
        if (refusal != StrokeRefusal::None)
            return refusal;
    }
    return StrokeRefusal::None;
}

StrokeRefusal Decode(CodecReader& reader, CharStrokes* pStrokes)
{
    std::uint8_t nFormat = 0;
    std::uint8_t nShift = 0;
    if (!reader.Byte(&nFormat) || nFormat != kStrokeCodecFormat || !reader.Byte(&nShift) || nShift > kMaxStepShift)
        return StrokeRefusal::Malformed;
    std::uint32_t nStrokes = 0;
    if (!reader.Varint(&nStrokes))
        return StrokeRefusal::Malformed;
    if (nStrokes == 0)
        return StrokeRefusal::Empty;
    if (nStrokes > kMaxStrokes)
        return StrokeRefusal::TooManyStrokes;
    pStrokes->strokes.resize(nStrokes);
    PointReader points(&reader, nShift);
    for (Stroke& stroke : pStrokes->strokes) {
        const StrokeRefusal refusal = DecodeStroke(reader, points, &stroke);
        if (refusal != StrokeRefusal::None)
            return refusal;
    }
    std::uint32_t nRadicals = 0;
    if (!reader.Varint(&nRadicals))
        return StrokeRefusal::Malformed;
    if (nRadicals > kMaxStrokes)
        return StrokeRefusal::TooManyStrokes;
    for (std::uint32_t i = 0; i < nRadicals; ++i) {
        std::uint32_t nIndex = 0;
        if (!reader.Varint(&nIndex))
            return StrokeRefusal::Malformed;
        if (nIndex >= nStrokes)
            return StrokeRefusal::BadRadical;
        pStrokes->radicalStrokes.push_back(static_cast<std::uint16_t>(nIndex));
    }
    if (!reader.AtEnd())
        return StrokeRefusal::Malformed;
    return CheckStrokes(*pStrokes);
}

}  // namespace

std::vector<std::uint8_t> EncodeStrokes(const CharStrokes& strokes)
{
    const int nShift = StepShift(strokes);
    std::vector<std::uint8_t> bytes{kStrokeCodecFormat, static_cast<std::uint8_t>(nShift)};
    PutVarint(&bytes, static_cast<std::uint32_t>(strokes.strokes.size()));
    PointWriter points(&bytes, nShift);
    for (const Stroke& stroke : strokes.strokes) {
        const std::vector<OutlineCommand>& outline = stroke.outline;
        PutVarint(&bytes, static_cast<std::uint32_t>(outline.size()));
        for (size_t i = 0; i < outline.size(); i += 2) {
            const unsigned nHigh = i + 1 < outline.size() ? outline[i + 1].kind : 0;
            bytes.push_back(static_cast<std::uint8_t>(outline[i].kind | (nHigh << 4)));
        }
        for (const OutlineCommand& command : outline) {
            for (int i = 0; i < OutlineCommand::PointCount(command.kind); ++i)
                points.Put(command.p[i]);
        }
        PutVarint(&bytes, static_cast<std::uint32_t>(stroke.median.size()));
        for (const StrokePoint& point : stroke.median)
            points.Put(point);
    }
    PutVarint(&bytes, static_cast<std::uint32_t>(strokes.radicalStrokes.size()));
    for (std::uint16_t index : strokes.radicalStrokes)
        PutVarint(&bytes, index);
    return bytes;
}

StrokeRefusal DecodeStrokes(const void* pData, size_t nBytes, CharStrokes* pStrokes)
{
    *pStrokes = CharStrokes();
    if (nBytes == 0)
        return StrokeRefusal::Empty;
    CodecReader reader(static_cast<const std::uint8_t*>(pData), nBytes);
    const StrokeRefusal refusal = Decode(reader, pStrokes);
    if (refusal != StrokeRefusal::None)
        *pStrokes = CharStrokes();
    return refusal;
}

}  // namespace pictures
