// The reduction options as the inspector's check boxes and Detail Boost box hold them.
#pragma once

#include "win32.h"

// The six check boxes at their defaults: Protect Boundary and Beautiful Triangles checked.
void set_default_options(HWND dialog);
// Builds every body's progressive mesh from the options the boxes show now.
void optimize_every_body(HWND dialog);
