// The editor's dialog template, as its resource table binds it.
#pragma once

#include "win32.h"

extern const DIALOG_TEMPLATE trimview_dialog;
