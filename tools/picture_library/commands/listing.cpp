#include "tools/picture_library/commands/listing.h"

#include <cstdio>

namespace picture_library {

wchar_t ShownCharacter(std::uint16_t unit)
{
    const bool bControl = unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
    const bool bSurrogate = unit >= 0xD800 && unit <= 0xDFFF;
    return bControl || bSurrogate ? L'?' : static_cast<wchar_t>(unit);
}

std::wstring PositionLine(size_t nPosition, std::uint16_t unit, const std::wstring& last)
{
    char head[32];
    std::snprintf(head, sizeof(head), "%zu\tU+%04X\t", nPosition, static_cast<unsigned>(unit));
    return std::wstring(head, head + std::char_traits<char>::length(head)) + ShownCharacter(unit) + L"\t" + last +
           L"\n";
}

std::wstring ListedPicture(unsigned long nBytes, const PictureSize& size, const pictures::PlaySummary& play)
{
    const std::wstring shown = size.width == 0 && size.height == 0
                                   ? std::wstring(L"-")
                                   : std::to_wstring(size.width) + L"x" + std::to_wstring(size.height);
    return std::to_wstring(nBytes) + L"\t" + shown + L"\t" + std::to_wstring(play.nFrames) + L"\t" +
           std::to_wstring(play.nPlayMs);
}

std::wstring ListedStrokes(StrokeState state, size_t nStrokes)
{
    const bool bDamaged = state == StrokeState::Outside || state == StrokeState::Refused;
    return bDamaged ? std::wstring(L"-") : std::to_wstring(state == StrokeState::Proved ? nStrokes : 0);
}

}  // namespace picture_library
