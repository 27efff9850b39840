#pragma once
// Pictures that the system's decoder has already refused in this dialog.
// The decoder keeps part of what it allocated for every decode that fails,
// so the same damaged picture, looked up again, is refused from here instead
// of being decoded again: it costs its loss once per dialog, not per lookup.

#include <cstddef>
#include <cstdint>
#include <vector>

class CDecodeFailures {
public:
    struct Fingerprint {
        std::uint64_t nHash;
        size_t nBytes;
    };
    static Fingerprint Of(const void* pData, size_t nBytes);

    bool Contains(const Fingerprint& fingerprint) const;
    void Remember(const Fingerprint& fingerprint);

private:
    // Bounded, so that a library of many damaged pictures cannot grow it
    // without end; past the bound the oldest is forgotten.
    static constexpr size_t kCapacity = 1024;
    std::vector<Fingerprint> m_fingerprints;
    size_t m_nNext = 0;
};
