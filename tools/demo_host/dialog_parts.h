#pragma once
// The parts of the plug-in's dialog that a driver looks for when it works
// the dialog from outside, as a person would: its caption and its controls'
// identifiers. They are not part of the host interface (lumbek.h): a host
// needs neither.

#include "res/resource.h"
