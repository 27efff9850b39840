#pragma once
// The picture area of the dialog's pane at 96 DPI, in pixels, inside its
// frame: a larger picture is drawn centred and loses its edges. The
// dialog's template fixes the pane in dialog units, so the pixels follow the
// dialog font; a test pins these against the dialog itself at 96 DPI.

namespace pictures {

constexpr unsigned kPanePictureWidth = 313;
constexpr unsigned kPanePictureHeight = 91;

}  // namespace pictures
