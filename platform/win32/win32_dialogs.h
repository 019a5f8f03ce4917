// The common file dialogs of our layer: Open and Save As over FLTK's own file chooser, so that
// a person (or a test) types or picks a path in an FLTK window. Run modally on the
// user-interface thread; the owner's timers and painting go on meanwhile.
#pragma once

#include "win32_types.h"

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEA {
    DWORD lStructSize; // sizeof(OPENFILENAMEA)
    HWND hwndOwner;    // the dialog is centred on it
    HINSTANCE hInstance;
    LPCSTR lpstrFilter; // pairs of texts: a description and its patterns ("*.a;*.b"), then ""
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1-based: the pair shown first; on return the pair chosen
    LPSTR lpstrFile;    // in: the name offered; out: the full path chosen
    DWORD nMaxFile;     // characters of lpstrFile, its terminating zero included
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir; // null: the folder of lpstrFile, else the current directory
    LPCSTR lpstrTitle;      // null: "Open" or "Save As"
    DWORD Flags;
    WORD nFileOffset;    // out: where the file's name starts in lpstrFile
    WORD nFileExtension; // out: where its extension starts (after the dot); 0 for none
    LPCSTR lpstrDefExt;  // added (with a dot) to a name without extension
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook; // not supported
    LPCSTR lpTemplateName;  // not supported
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
typedef OPENFILENAMEA* LPOPENFILENAMEA;

constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// CommDlgExtendedError: 0 after a cancelled dialog, else why the last dialog failed.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// True with lpstrFile, nFilterIndex, nFileOffset and nFileExtension filled when a file was
// chosen; FALSE when the person cancelled or the record cannot be used. Unless
// OFN_NOCHANGEDIR is given, the folder of the chosen file becomes the current directory.
// Open: a file that must exist is asked for again until it does (OFN_FILEMUSTEXIST).
BOOL GetOpenFileNameA(LPOPENFILENAMEA dialog);
// Save As: any name; an existing file is only taken after a yes to the overwrite question
// (OFN_OVERWRITEPROMPT).
BOOL GetSaveFileNameA(LPOPENFILENAMEA dialog);
DWORD CommDlgExtendedError();
