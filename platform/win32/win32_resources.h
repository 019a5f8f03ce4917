// Resources bound into the program: the built form of a dialog template, and the table through
// which a program hands its resources (templates, bitmaps, icon groups) to the module.
#pragma once

#include <cstddef>

#include "win32_types.h"

// One control of a dialog template; position and size in dialog units.
struct DIALOG_ITEM_TEMPLATE {
    LPCSTR class_name; // "Button", "Static", "Edit", "ListBox", "ComboBox", "msctls_trackbar32", ...
    LPCSTR caption;    // null or "" for none
    int id;
    short x, y, cx, cy;
    DWORD style;
    DWORD ex_style;
};

// An extended dialog template: frame styles, size in dialog units, caption, font and controls.
struct DIALOG_TEMPLATE {
    DWORD style;
    DWORD ex_style;
    short x, y, cx, cy;
    LPCSTR caption;
    LPCSTR font_name;
    WORD point_size;
    WORD weight;
    BYTE italic;
    BYTE charset;
    const DIALOG_ITEM_TEMPLATE* items;
    int item_count;
};

// One resource: RT_DIALOG data is a DIALOG_TEMPLATE, RT_BITMAP data a BMP file and
// RT_GROUP_ICON data an ICO file with 32-bit images.
struct RESOURCE_ENTRY {
    LPCSTR type;
    int id;
    const void* data;
    std::size_t size;
};

// Adds resources to the program's module (GetModuleHandleA(nullptr)). A program binds its
// table once, from a static object of its resource file; later entries with the same type
// and id replace earlier ones.
void bind_module_resources(const RESOURCE_ENTRY* entries, int count);
