#pragma once
// A failure of the tool itself, not of what it was given: the system
// refusing it a decoder, memory or a thread. The program reports it with an
// exit code of its own, so that a script never takes it for "some pictures
// will not show".

#include <string>

namespace picture_library {

class ToolFailure {
public:
    explicit ToolFailure(std::wstring what) : m_what(std::move(what)) {}
    const std::wstring& What() const { return m_what; }

private:
    std::wstring m_what;
};

}  // namespace picture_library
