#pragma once
// The framework tests' own dialog template (framework_test.rc): the
// framework is tested without anything of the plug-in.

#define IDD_FRAMEWORK_TEST 100
#define IDS_FRAMEWORK_TEST_TEXT 101
// No string of this id exists.
#define IDS_FRAMEWORK_TEST_MISSING 102
