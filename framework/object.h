#pragma once
// Run-time class information: every framework class can name itself and its
// base, so code can ask IsKindOf without C++ RTTI.

#include <windows.h>

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    const CRuntimeClass* m_pBaseClass;

    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// clang-format off
#define DECLARE_DYNAMIC(class_name)                          \
public:                                                      \
    static const CRuntimeClass class##class_name;            \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                          \
    const CRuntimeClass class_name::class##class_name = {                       \
        #class_name, static_cast<int>(sizeof(class_name)),                      \
        RUNTIME_CLASS(base_class_name)};                                        \
    const CRuntimeClass* class_name::GetRuntimeClass() const {                  \
        return RUNTIME_CLASS(class_name);                                       \
    }
// clang-format on

class CObject {
public:
    static const CRuntimeClass classCObject;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    BOOL IsKindOf(const CRuntimeClass* pClass) const;

protected:
    CObject() = default;
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};
