// GetOpenFileNameA and GetSaveFileNameA over FLTK's file chooser (not the desktop's own, so
// that it runs the same everywhere and takes typed paths). The chooser appears under the
// pointer, with the focus in its file-name field.
#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_File_Input.H>
#include <FL/fl_ask.H>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "file_filter.h"
#include "window_record.h"

static_assert(sizeof(void*) != 8 || sizeof(OPENFILENAMEA) == 152, "the record's size as Win64 has it");

namespace {

DWORD last_error = 0;

bool is_folder(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool exists(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0;
}

// The folder part of a path, "" when it has none; "/" for a file of the root.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string current_directory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : "/";
}

// Why the chosen path cannot be taken yet (the person is asked again), or "" when it can.
std::string refusal(const OPENFILENAMEA& d, const std::string& path, bool save) {
    const std::string folder = folder_of(path);
    if ((d.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !folder.empty() && !is_folder(folder))
        return path + "\nPath does not exist.\nCheck the path and try again.";
    if (!save && (d.Flags & OFN_FILEMUSTEXIST) && !exists(path))
        return path + "\nFile not found.\nCheck the file name and try again.";
    return "";
}

bool confirmed_overwrite(const OPENFILENAMEA& d, const std::string& path, const char* title) {
    if (!(d.Flags & OFN_OVERWRITEPROMPT) || !exists(path)) return true;
    fl_message_title(title);
    return fl_choice("%s already exists.\nDo you want to replace it?", "No", "Yes", nullptr, path.c_str()) == 1;
}

void add_default_extension(const OPENFILENAMEA& d, std::string& path) {
    if (!d.lpstrDefExt || !*d.lpstrDefExt) return;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.find('.') == std::string::npos) path += std::string(".") + d.lpstrDefExt;
}

// The name offered at the start: what lpstrFile holds, within its nMaxFile characters.
std::string offered_name(const OPENFILENAMEA& d) {
    return std::string(d.lpstrFile, strnlen(d.lpstrFile, d.nMaxFile));
}

void copy_result(OPENFILENAMEA& d, const std::string& path, DWORD filter_index) {
    std::memcpy(d.lpstrFile, path.c_str(), path.size() + 1);
    const std::size_t slash = path.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    d.nFileOffset = static_cast<WORD>(name);
    d.nFileExtension = static_cast<WORD>(dot != std::string::npos && dot >= name ? dot + 1 : 0);
    d.nFilterIndex = filter_index;
    if (d.lpstrFileTitle && d.nMaxFileTitle > 0) {
        std::string title = path.substr(name);
        if (title.size() >= d.nMaxFileTitle) title.resize(d.nMaxFileTitle - 1);
        std::memcpy(d.lpstrFileTitle, title.c_str(), title.size() + 1);
    }
}

// FLTK's chooser reads a '/' typed alone into its file-name field as "list the file systems"
// and drops it, so a typed absolute path would lose its first '/'. The field's callback is
// wrapped: a lone '/' first moves the chooser to the root, where the chooser keeps it.
struct name_field {
    Fl_File_Chooser* chooser = nullptr;
    Fl_Callback* chooser_callback = nullptr;
    void* chooser_data = nullptr;
};

void name_typed(Fl_Widget* widget, void* data) {
    name_field* field = static_cast<name_field*>(data);
    Fl_File_Input* input = static_cast<Fl_File_Input*>(widget);
    const char* folder = field->chooser->directory();
    if (input->value() && std::strcmp(input->value(), "/") == 0 && folder && std::strcmp(folder, "/") != 0) {
        field->chooser->directory("/");
        input->value("/");
        input->position(1);
    }
    if (field->chooser_callback) field->chooser_callback(widget, field->chooser_data);
}

// The field has the focus once the chooser is shown.
void wrap_name_field(Fl_File_Chooser& chooser, name_field& field) {
    Fl_File_Input* input = dynamic_cast<Fl_File_Input*>(Fl::focus());
    if (!input || input->callback() == name_typed) return;
    field.chooser = &chooser;
    field.chooser_callback = input->callback();
    field.chooser_data = input->user_data();
    input->callback(name_typed, &field);
}

BOOL run_file_dialog(LPOPENFILENAMEA dialog, bool save) {
    last_error = 0;
    if (!dialog || dialog->lStructSize != sizeof(OPENFILENAMEA) || !dialog->lpstrFile || dialog->nMaxFile == 0) {
        last_error = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (!win32::open_display()) {
        last_error = CDERR_INITIALIZATION;
        return FALSE;
    }
    OPENFILENAMEA& d = *dialog;
    const char* title = d.lpstrTitle ? d.lpstrTitle : save ? "Save As" : "Open";
    const std::vector<win32::file_filter> filters = win32::parse_filter(d.lpstrFilter);

    // A path offered in lpstrFile names the folder; else lpstrInitialDir, else the current one.
    std::string name = offered_name(d), folder = folder_of(name);
    if (!folder.empty())
        name = name.substr(name.rfind('/') + 1);
    else if (d.lpstrInitialDir && *d.lpstrInitialDir)
        folder = d.lpstrInitialDir;
    if (folder.empty()) folder = current_directory();

    const std::string filter_text = filters.empty() ? "*" : win32::fltk_filter(filters);
    Fl_File_Chooser chooser(folder.c_str(), filter_text.c_str(),
                            save ? Fl_File_Chooser::CREATE : Fl_File_Chooser::SINGLE, title);
    chooser.preview(0);
    if (!filters.empty() && d.nFilterIndex >= 1 && d.nFilterIndex <= filters.size())
        chooser.filter_value(static_cast<int>(d.nFilterIndex) - 1);
    if (!name.empty()) chooser.value((folder == "/" ? "/" + name : folder + "/" + name).c_str());

    std::string path;
    name_field field;
    for (;;) {
        chooser.show();
        wrap_name_field(chooser, field);
        while (chooser.shown())
            Fl::wait(1e20);
        const char* chosen = chooser.value();
        if (!chosen || !*chosen) return FALSE; // cancelled
        path = chosen;
        if (is_folder(path)) { // a folder taken with OK: look into it
            chooser.directory(path.c_str());
            continue;
        }
        if (save) add_default_extension(d, path);
        const std::string why = refusal(d, path, save);
        if (!why.empty()) {
            MessageBoxA(d.hwndOwner, why.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (save && !confirmed_overwrite(d, path, title)) continue;
        break;
    }
    if (path.size() + 1 > d.nMaxFile) {
        last_error = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    // The chooser's own pair, or 0 for its custom filter and its list of every file.
    const int shown = chooser.filter_value();
    const DWORD index = shown >= 0 && static_cast<std::size_t>(shown) < filters.size() ? static_cast<DWORD>(shown) + 1 : 0;
    copy_result(d, path, index);
    if (!(d.Flags & OFN_NOCHANGEDIR)) SetCurrentDirectoryA(folder_of(path).c_str());
    return TRUE;
}

} // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA dialog) {
    return run_file_dialog(dialog, false);
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA dialog) {
    return run_file_dialog(dialog, true);
}

DWORD CommDlgExtendedError() {
    return last_error;
}
