#pragma once
// The framework tests' own dialog template (framework_test.rc): the
// framework is tested without anything of the plug-in.

#define IDD_FRAMEWORK_TEST 100
