/*
 * Identifies picture data by a 64-bit hash together with its length, and keeps these pairs in a
 * vector that grows to kCapacity and from then on is overwritten in place.
 */
#include "dialog/decode_failures.h"

CDecodeFailures::Fingerprint CDecodeFailures::Of(const void* pData, size_t nBytes)
{
    // FNV-1a over every byte: a picture that differs anywhere is decoded.
    std::uint64_t nHash = 0xCBF29CE484222325ULL;
    const auto* p = static_cast<const unsigned char*>(pData);
    for (size_t i = 0; i < nBytes; ++i) {
        nHash ^= p[i];
        nHash *= 0x100000001B3ULL;
    }
    return {nHash, nBytes};
}

bool CDecodeFailures::Contains(const Fingerprint& fingerprint) const
{
    for (const Fingerprint& known : m_fingerprints) {
        if (known.nHash == fingerprint.nHash && known.nBytes == fingerprint.nBytes)
            return true;
    }
    return false;
}

void CDecodeFailures::Remember(const Fingerprint& fingerprint)
{
    if (m_fingerprints.size() < kCapacity) {
        m_fingerprints.push_back(fingerprint);
        return;
    }
    // Once full, m_nNext is the oldest slot: it starts at 0, the first pair pushed, and wraps from
    // 1023 back to 0.
    m_fingerprints[m_nNext] = fingerprint;
    m_nNext = (m_nNext + 1) % kCapacity;
}
