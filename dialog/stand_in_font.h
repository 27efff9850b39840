#pragma once
// What the pane draws for a character it has no picture of: the character's
// glyph from the first font that has one (the description's face first,
// then every installed TrueType face), or, when no font has it, the code
// point written out ("U+20000"), never a missing-glyph box.

#include <windows.h>

#include "framework/wide_string.h"

struct StandInText {
    // The face that has the glyph, and the glyph's index in it; an empty
    // face when no installed font has the character.
    CString strFace;
    WORD nGlyph = 0;
    // "U+XXXX" (four to six hexadecimal digits), drawn when no face has it.
    CString strCodePoint;
};

// strChar is one character: a code unit, or a surrogate pair.
StandInText FindStandIn(const CString& strChar);

// The code point of one character as text: "U+4E2D", "U+20000".
CString CodePointText(const CString& strChar);
