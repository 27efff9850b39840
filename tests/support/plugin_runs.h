#pragma once
// What the stress programs share about runs of the real plug-in: the DLL,
// and seeing the picture pane as a person would.

#include <windows.h>

#include "tests/support/host_harness.h"

namespace stress {

// bin/lumbek.dll, loaded once as a host loads it.
const test_support::PluginModule& Plugin();

// Paints the dialog now: its paint handler has run on the dialog's thread
// when this returns.
void PaintNow(const test_support::DialogDriver& driver);

// The colour at the middle of the picture pane, where every test picture
// shows its inner colour.
COLORREF PaneCentre(const test_support::DialogDriver& driver);

// The pane with no picture: the middle pixel is hatch or the white between.
bool IsHatch(COLORREF colour);

}  // namespace stress
