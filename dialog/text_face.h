#pragma once
// "宋体": the face of the description, the edit box and the pane's stand-in
// glyph.
constexpr wchar_t kTextFontFace[] = L"\u5B8B\u4F53";
