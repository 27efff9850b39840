#include "tools/picture_library/platform/console_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/picture_library/support/utf16_text.h"

namespace picture_library {
namespace {

int DescriptorOf(Stream stream)
{
    return stream == Stream::Out ? STDOUT_FILENO : STDERR_FILENO;
}

}  // namespace

bool IsConsole(Stream stream)
{
    return ::isatty(DescriptorOf(stream)) == 1;
}

// Unbuffered, as on Windows: a line is out when the call returns, also
// before a fault ends the process.
bool WriteText(Stream stream, const std::wstring& text, std::wstring* pReason)
{
    const std::string bytes = Utf8FromUtf16(text);
    size_t nDone = 0;
    while (nDone < bytes.size()) {
        const ssize_t nWritten = ::write(DescriptorOf(stream), bytes.data() + nDone, bytes.size() - nDone);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0) {
            if (pReason != nullptr)
                *pReason = Utf16FromUtf8(std::strerror(nWritten < 0 ? errno : ENOSPC));
            return false;
        }
        nDone += static_cast<size_t>(nWritten);
    }
    return true;
}

}  // namespace picture_library
