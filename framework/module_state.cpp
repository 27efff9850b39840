#include "module_state.h"

#include "thread_slot.h"

namespace {

// Each thread's state installed by a guard; null on a thread without one.
CThreadSlot g_currentState;

AFX_MODULE_STATE* CurrentState()
{
    return static_cast<AFX_MODULE_STATE*>(g_currentState.Get());
}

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
    AFX_MODULE_STATE* pState = CurrentState();
    return pState != nullptr ? pState : ProcessModuleState();
}

HINSTANCE AfxGetResourceHandle()
{
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

BOOL AfxTakeModuleStateSlot()
{
    return g_currentState.Index() != TLS_OUT_OF_INDEXES;
}

void AfxFreeModuleStateSlot()
{
    g_currentState.Free();
}

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pNewState) noexcept : m_pPrevState(CurrentState())
{
    g_currentState.Set(pNewState);
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2()
{
    g_currentState.Set(m_pPrevState);
}
