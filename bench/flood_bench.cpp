// What a playing animation costs the host: a 16x16 animation that loops
// for ever, whose second frame hides 60 MB of clear codes before its
// pixels, against the same animation without them, each shown in a real
// dialog through bin/lumbek.dll for a minute. The CPU time of the thread
// that called query (the host's, which runs the dialog) and of the whole
// process, over the window from the call to a minute later.

#include "bench/sections.h"

#include <cstdio>
#include <string>
#include <vector>

#include "dialog/picture_source.h"
#include "tests/support/host_harness.h"
#include "tests/support/paths.h"

namespace bench {

namespace {

constexpr int kSide = 16;
constexpr size_t kFloodBytes = 60'000'000;  // a multiple of 3: eight clear codes each
constexpr DWORD kWindowMs = 60'000;

// 3-bit codes (code size 2: clear 4, end 5), least significant bit first.
class CodePacker {
public:
    void Code(unsigned nCode)
    {
        m_nBits |= nCode << m_nBitCount;
        m_nBitCount += 3;
        while (m_nBitCount >= 8) {
            m_bytes.push_back(static_cast<char>(m_nBits & 0xFF));
            m_nBits >>= 8;
            m_nBitCount -= 8;
        }
    }
    std::string Finish()
    {
        if (m_nBitCount > 0)
            m_bytes.push_back(static_cast<char>(m_nBits & 0xFF));
        return m_bytes;
    }
    std::string& Bytes() { return m_bytes; }

private:
    std::string m_bytes;
    unsigned m_nBits = 0;
    unsigned m_nBitCount = 0;
};

// A frame's codes: a clear code before every two indices, so that every
// code stays 3 bits wide, then the end code; after nFloodBytes of clear
// codes when asked.
std::string FrameData(int nSeed, size_t nFloodBytes)
{
    CodePacker packer;
    // Eight clear codes fill three bytes exactly.
    for (size_t i = 0; i < nFloodBytes; i += 3)
        packer.Bytes() += "\x24\x49\x92";
    for (int i = 0; i < kSide * kSide; i += 2) {
        packer.Code(4);
        packer.Code(static_cast<unsigned>((i * 7 + nSeed) % 4));
        packer.Code(static_cast<unsigned>((i * 3 + nSeed + 1) % 4));
    }
    packer.Code(5);
    const std::string codes = packer.Finish();
    std::string blocks;
    blocks.reserve(codes.size() + codes.size() / 255 + 2);
    for (size_t at = 0; at < codes.size(); at += 255) {
        const size_t n = std::min<size_t>(255, codes.size() - at);
        blocks += static_cast<char>(n);
        blocks.append(codes, at, n);
    }
    return blocks + '\0';
}

std::string Animation(size_t nFloodBytes)
{
    std::string gif("GIF89a\x10\x00\x10\x00\x81\x00\x00", 13);
    gif += std::string("\xFF\xF4\xD6\x18\x1C\x48\xC0\x00\x00\x00\xA0\x00", 12);
    gif += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // for ever
    for (int nFrame = 0; nFrame < 2; ++nFrame) {
        gif += std::string("\x21\xF9\x04\x04\x0A\x00\x00\x00", 8);  // keep, 100 ms
        gif += std::string("\x2C\x00\x00\x00\x00\x10\x00\x10\x00\x00\x02", 11);
        gif += FrameData(nFrame, nFrame == 1 ? nFloodBytes : 0);
    }
    return gif + '\x3B';
}

double Seconds(const FILETIME& kernel, const FILETIME& user)
{
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
}

struct Load {
    bool ok = false;
    double hostThread = 0;  // CPU seconds
    double process = 0;
    double wall = 0;
};

Load Play(const std::string& gif)
{
    Load load;
    const test_support::PluginModule plugin;
    if (plugin.Query() == nullptr)
        return load;
    test_support::ScratchFolder base;
    const std::wstring folder = base.MakeFolder(L"plugin\\compose");
    const std::wstring path = folder + L"\\" + std::wstring(PictureFileStem(CString(L"\u6C38")).GetString()) + L".gif";
    HANDLE hFile = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD nWritten = 0;
    const bool bWritten = hFile != INVALID_HANDLE_VALUE &&
                          WriteFile(hFile, gif.data(), static_cast<DWORD>(gif.size()), &nWritten, nullptr) &&
                          nWritten == gif.size();
    if (hFile != INVALID_HANDLE_VALUE)
        CloseHandle(hFile);
    if (!bWritten)
        return load;

    HANDLE hHostThread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, GetCurrentThreadId());
    FILETIME created, exited, kernel0, user0, kernel1, user1, pkernel0, puser0, pkernel1, puser1;
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    test_support::HostWindow host;
    bool bMeasured = false;
    test_support::RunHostCall(
        [&] {
            GetThreadTimes(hHostThread, &created, &exited, &kernel0, &user0);
            GetProcessTimes(GetCurrentProcess(), &created, &exited, &pkernel0, &puser0);
            QueryPerformanceCounter(&start);
            return plugin.Query()(host.Hwnd(), L"\u6C38", "", base.Path().c_str());
        },
        [&](test_support::DialogDriver& driver) {
            test_support::DialogDriver::WaitUntil([&] { return false; }, kWindowMs);
            bMeasured = GetThreadTimes(hHostThread, &created, &exited, &kernel1, &user1) &&
                        GetProcessTimes(GetCurrentProcess(), &created, &exited, &pkernel1, &puser1);
            QueryPerformanceCounter(&end);
            test_support::CloseWithEscape(driver);
        },
        kWindowMs + 20'000);
    CloseHandle(hHostThread);
    if (!bMeasured)
        return load;
    load.ok = true;
    load.hostThread = Seconds(kernel1, user1) - Seconds(kernel0, user0);
    load.process = Seconds(pkernel1, puser1) - Seconds(pkernel0, puser0);
    load.wall = static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
    return load;
}

}  // namespace

void FloodBench(const Options&)
{
    std::printf("a 16x16 animation playing for ever in the dialog, from the query call to %lu s later:\n",
                kWindowMs / 1000);
    const struct {
        const char* name;
        size_t nFloodBytes;
    } kRows[] = {{"its second frame after 60 MB of clear codes", kFloodBytes}, {"the same without them", 0}};
    for (const auto& row : kRows) {
        const std::string gif = Animation(row.nFloodBytes);
        const Load load = Play(gif);
        if (!load.ok) {
            std::printf("  %-46s  not measured (no plug-in, folder or dialog)\n", row.name);
            continue;
        }
        std::printf("  %-46s  %9zu bytes: host thread %6.3f s CPU (%5.2f%%), process %6.3f s (%5.2f%%) of %.1f s\n",
                    row.name, gif.size(), load.hostThread, 100 * load.hostThread / load.wall, load.process,
                    100 * load.process / load.wall, load.wall);
    }
    std::printf("  (goal: the host thread at most 5%% over the minute)\n\n");
}

}  // namespace bench
