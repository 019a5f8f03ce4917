// The Win32 interface as our own layer over FLTK: include this to write code as for Win32.
#pragma once

#include "win32_constants.h"
#include "win32_dialogs.h"
#include "win32_gdi.h"
#include "win32_kernel.h"
#include "win32_resources.h"
#include "win32_types.h"
#include "win32_user.h"
