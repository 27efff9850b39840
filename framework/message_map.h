#pragma once
// Message maps: a static table per class, chained to the base class's table.
// Each entry holds a thunk instantiated for one member function, so handlers
// are called with their own signatures and no member-function casts.

#include "object.h"

class CCmdTarget;

using AFX_MSG_THUNK = LRESULT (*)(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // window message; WM_COMMAND entries also match nCode and nID
    UINT nCode;     // command notification code
    UINT nID;       // first control id
    UINT nLastID;   // last control id
    AFX_MSG_THUNK pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

template <class T, void (T::*F)()>
LRESULT AfxThunkVoid(CCmdTarget* pTarget, WPARAM, LPARAM)
{
    (static_cast<T*>(pTarget)->*F)();
    return 0;
}

template <class T, LRESULT (T::*F)(WPARAM, LPARAM)>
LRESULT AfxThunkMessage(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam)
{
    return (static_cast<T*>(pTarget)->*F)(wParam, lParam);
}

// WM_CONTEXTMENU: the window clicked and the point in screen coordinates,
// (-1, -1) when the menu was asked for from the keyboard.
template <class T, void (T::*F)(HWND, POINT)>
LRESULT AfxThunkContextMenu(CCmdTarget* pTarget, WPARAM wParam, LPARAM lParam)
{
    const POINT ptScreen = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    (static_cast<T*>(pTarget)->*F)(reinterpret_cast<HWND>(wParam), ptScreen);
    return 0;
}

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_MSGMAP* GetThisMessageMap();

    // Looks the message up in this object's maps, most derived first; calls
    // the handler and returns true when an entry matches.
    bool DispatchMessageMap(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
};

// The message map macros keep the shape of the table they build.
// clang-format off
#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const AFX_MSGMAP* GetThisMessageMap();      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                  \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                             \
    {                                                                           \
        using ThisClass [[maybe_unused]] = theClass;                            \
        using TheBaseClass = baseClass;                                         \
        static const AFX_MSGMAP_ENTRY messageEntries[] = {

#define END_MESSAGE_MAP()                                                       \
        {0, 0, 0, 0, nullptr}};                                                 \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, \
                                              &messageEntries[0]};             \
        return &messageMap;                                                     \
    }

#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, &AfxThunkVoid<ThisClass, &ThisClass::OnDestroy>},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, &AfxThunkVoid<ThisClass, &ThisClass::OnPaint>},
#define ON_WM_CONTEXTMENU() \
    {WM_CONTEXTMENU, 0, 0, 0, &AfxThunkContextMenu<ThisClass, &ThisClass::OnContextMenu>},
#define ON_MESSAGE(message, memberFxn) \
    {(message), 0, 0, 0, &AfxThunkMessage<ThisClass, &ThisClass::memberFxn>},
#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, 0, (id), (id), &AfxThunkVoid<ThisClass, &ThisClass::memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) \
    {WM_COMMAND, BN_CLICKED, (id), (id), &AfxThunkVoid<ThisClass, &ThisClass::memberFxn>},
// clang-format on
