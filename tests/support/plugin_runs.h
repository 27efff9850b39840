#pragma once
// What the programs that run the real plug-in share: the DLL itself, the
// check that a run went as a person expects, and seeing the picture pane as
// a person would.

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/host_harness.h"

namespace test_support {

// bin/lumbek.dll, loaded once as a host loads it.
const PluginModule& Plugin();

// A run that showed the dialog, closed when the script asked, returned 1.
::testing::AssertionResult RanAndClosed(const HostRun& run);

// Has the dialog painted by its own message loop: its paint handler has run
// on the dialog's thread when this returns (or the wait gave up).
void PaintNow(const DialogDriver& driver);
// Waits, invalidating nothing, until the dialog's loop has painted what the
// dialog itself left invalid.
void WaitForPaints(const DialogDriver& driver);

// The colour at the middle of the picture pane, where every test picture
// shows its inner colour.
COLORREF PaneCentre(const DialogDriver& driver);

// The pane with no picture: the middle pixel is hatch, the white between,
// or the stand-in glyph's muted gray (kStandInColour, RGB(118, 118, 118)).
bool ShowsNoPicture(COLORREF colour);

}  // namespace test_support
