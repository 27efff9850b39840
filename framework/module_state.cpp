/*
 * Decides which module's handles the framework uses on the current thread. A guard puts its state
 * in a thread-local pointer; while that is null, lookups fall back to the executable's state.
 */
#include "module_state.h"

namespace {

thread_local AFX_MODULE_STATE* t_pCurrentState = nullptr;

HINSTANCE ModuleOfThisCode()
{
    HMODULE hModule = nullptr;
    // Any address inside this module identifies it, here the function's own. The reference count
    // stays unchanged, so the handle needs no FreeLibrary.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ModuleOfThisCode), &hModule);
    return hModule;
}

AFX_MODULE_STATE* ProcessModuleState()
{
    static AFX_MODULE_STATE state;
    if (state.m_hCurrentInstanceHandle == nullptr) {
        state.m_hCurrentInstanceHandle = GetModuleHandleW(nullptr);
        state.m_hCurrentResourceHandle = state.m_hCurrentInstanceHandle;
    }
    return &state;
}

}  // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState()
{
    static AFX_MODULE_STATE state;
    if (state.m_hCurrentInstanceHandle == nullptr) {
        state.m_hCurrentInstanceHandle = ModuleOfThisCode();
        state.m_hCurrentResourceHandle = state.m_hCurrentInstanceHandle;
    }
    return &state;
}

AFX_MODULE_STATE* AfxGetModuleState()
{
    return t_pCurrentState != nullptr ? t_pCurrentState : ProcessModuleState();
}

HINSTANCE AfxGetResourceHandle()
{
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

// The earlier state is saved before it is replaced, so guards can nest, provided they end in
// reverse order on the same thread.
AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pNewState) noexcept : m_pPrevState(t_pCurrentState)
{
    t_pCurrentState = pNewState;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2()
{
    t_pCurrentState = m_pPrevState;
}
