/*
 * Finds and runs the handler for a message by walking static tables from the object's own class
 * towards its bases. A null thunk ends a table, and a null base getter, as in the root map here,
 * ends the chain.
 */
#include "message_map.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

namespace {

bool EntryMatches(const AFX_MSGMAP_ENTRY& entry, UINT nMessage, WPARAM wParam)
{
    if (entry.nMessage != nMessage)
        return false;
    if (nMessage != WM_COMMAND)
        return true;
    const UINT nCode = HIWORD(wParam);
    const UINT nID = LOWORD(wParam);
    // For example, wParam 1 splits into code 0 and id 1, which matches an ON_COMMAND entry for
    // IDOK.
    return entry.nCode == nCode && entry.nID <= nID && nID <= entry.nLastID;
}

}  // namespace

bool CCmdTarget::DispatchMessageMap(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
         pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfn != nullptr; ++pEntry) {
            if (EntryMatches(*pEntry, nMessage, wParam)) {
                *pResult = pEntry->pfn(this, wParam, lParam);
                // The first match ends the search, so a derived class's entry hides a base's entry
                // for the same message.
                return true;
            }
        }
    }
    return false;
}
