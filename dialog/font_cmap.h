#pragma once
// Reading a font's character map ("cmap" table, as GetFontData returns it):
// which glyph a font gives a code point, so that a character the font lacks
// is never drawn as its missing-glyph box. Portable: the bytes come from
// the font file and are checked before every read.

#include <cstddef>
#include <cstdint>

// The glyph that the table's Unicode subtables (formats 4 and 12, platform 0
// or Windows 3.1 / 3.10) give nCodePoint; 0 when none does, or when the
// table is cut short or malformed.
std::uint32_t CmapGlyphOf(const std::uint8_t* pTable, std::size_t nBytes, std::uint32_t nCodePoint);
