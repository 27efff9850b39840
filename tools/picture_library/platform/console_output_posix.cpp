#include "tools/picture_library/platform/console_output.h"

#include <unistd.h>

#include <cerrno>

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
void WriteText(Stream stream, const std::wstring& text)
{
    const std::string bytes = Utf8FromUtf16(text);
    size_t nDone = 0;
    while (nDone < bytes.size()) {
        const ssize_t nWritten = ::write(DescriptorOf(stream), bytes.data() + nDone, bytes.size() - nDone);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return;
        nDone += static_cast<size_t>(nWritten);
    }
}

}  // namespace picture_library
