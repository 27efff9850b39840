#pragma once
// The host's base-folder names that the tools' messages use, as the host
// interface defines them (include/lumbek.h.in). That header needs
// <windows.h>: the native build defines the same macros from its lines
// instead (native/CMakeLists.txt), and this one is not included there.

#ifndef LUMBEK_PICTURE_FOLDER
#include "lumbek.h"
#endif

#include <string>

namespace picture_library {

// "plugin\compose": where a host keeps the picture folder, as a Windows
// path whichever program says it.
inline std::wstring PictureFolderShown()
{
    return LUMBEK_PLUGIN_FOLDER L"\\" LUMBEK_PICTURE_FOLDER;
}

}  // namespace picture_library
