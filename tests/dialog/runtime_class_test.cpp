// The lookup dialog names itself and its base as the framework's run-time
// class information promises (the mechanism has its own framework test).

#include <gtest/gtest.h>

#include "dialog/lookup_dialog.h"

namespace {

TEST(LookupDialog, IsACDialogNamedCCompose)
{
    const CCompose dialog;
    const CRuntimeClass* pClass = dialog.GetRuntimeClass();
    EXPECT_STREQ(pClass->m_lpszClassName, "CCompose");
    EXPECT_EQ(pClass->m_nObjectSize, static_cast<int>(sizeof(CCompose)));
    ASSERT_NE(pClass->m_pBaseClass, nullptr);
    EXPECT_STREQ(pClass->m_pBaseClass->m_lpszClassName, "CDialog");
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CDialog)));
    EXPECT_FALSE(dialog.IsKindOf(RUNTIME_CLASS(CEdit)));
}

}  // namespace
