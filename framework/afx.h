#pragma once
// The framework layer in one include.

#include "device_context.h"
#include "dialog.h"
#include "exceptions.h"
#include "gdi_objects.h"
#include "message_map.h"
#include "module_state.h"
#include "object.h"
#include "wide_string.h"
#include "win_app.h"
#include "window_subclass.h"
#include "wnd.h"
