#pragma once
// A copy of some bytes that ends where a no-access page begins, so that a
// read one byte past the end faults at once, natively and under Wine alike.

#include <cstddef>
#include <string>
#include <vector>

namespace pictures_test {

class GuardedBytes {
public:
    GuardedBytes(const void* pData, size_t nBytes);
    explicit GuardedBytes(const std::string& bytes) : GuardedBytes(bytes.data(), bytes.size()) {}
    ~GuardedBytes();
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    const unsigned char* Data() const { return m_pData; }
    size_t Size() const { return m_nBytes; }

private:
    void* m_pBase = nullptr;
    size_t m_nMapped = 0;
    unsigned char* m_pData = nullptr;
    size_t m_nBytes = 0;
};

// The same for UTF-16 index units.
template <typename Unit>
class GuardedUnits {
public:
    explicit GuardedUnits(const std::vector<Unit>& units) : m_bytes(units.data(), units.size() * sizeof(Unit)) {}
    const Unit* Units() const { return reinterpret_cast<const Unit*>(m_bytes.Data()); }

private:
    GuardedBytes m_bytes;
};

}  // namespace pictures_test
