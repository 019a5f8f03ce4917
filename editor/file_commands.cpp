// The Open and Save commands: the file dialogs, loading and filling the editor's lists,
// writing the reduced scene. The program's folder is made current again after every dialog.
#include <cctype>
#include <cstdio>
#include <string>

#include "commands.h"
#include "editor_globals.h"
#include "engine.h"
#include "reduction_options.h"
#include "renderer.h"
#include "resource_ids.h"
#include "save_formats.h"

namespace {

// One pair: the text shown and its patterns.
constexpr char open_filter[] = "All formats (*.fbx;*.dae;*.obj;*.3ds;*.dxf)\0*.fbx;*.dae;*.obj;*.3ds;*.dxf\0";

// The seven pairs of save_formats, then the empty text that ends a filter.
const std::string& save_filter() {
    static const std::string filter = [] {
        std::string f;
        for (const save_format& format : save_formats)
            f += std::string(format.description) + '\0' + format.pattern + '\0';
        return f + '\0';
    }();
    return filter;
}

constexpr std::size_t path_size = 512;

OPENFILENAMEA file_dialog(HWND owner, const char* filter, char* file, DWORD flags) {
    OPENFILENAMEA d{};
    d.lStructSize = sizeof d;
    d.hwndOwner = owner;
    d.lpstrFilter = filter;
    d.nFilterIndex = 1;
    d.lpstrFile = file;
    d.nMaxFile = path_size;
    d.Flags = flags;
    return d;
}

void show_progress(HWND dialog, int command) {
    ShowWindow(GetDlgItem(dialog, IDC_PROGRESS), command);
    ShowWindow(GetDlgItem(dialog, IDC_STATUS), command);
}

std::string utf8_to_system(const char* text) {
    char* converted = nullptr;
    FbxUTF8ToAnsi(text, converted);
    std::string out = converted ? converted : "";
    FbxFree(converted);
    return out;
}

void fill_hierarchy(HWND dialog, const quorin::scene& s) {
    HWND list = GetDlgItem(dialog, IDC_HIERARCHY);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const quorin::body* b : s.bodies) {
        const std::string name = utf8_to_system(b->name.c_str());
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
}

// Stack names go in as they are, without conversion.
void fill_stacks(HWND dialog, const quorin::animation* a) {
    HWND box = GetDlgItem(dialog, IDC_ANIM_STACK);
    SendMessageA(box, CB_RESETCONTENT, 0, 0);
    for (int i = 0; a && i < a->stack_names.GetCount(); ++i)
        SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(a->stack_names[i]->Buffer()));
}

void stop_playback(HWND dialog) {
    if (!is_playing) return;
    KillTimer(dialog, TIMER_PLAYBACK);
    is_playing = false;
    InvalidateRect(GetDlgItem(dialog, IDC_PLAY), nullptr, TRUE);
}

// Everything after a successful load: the lists, the stack, the options, every body optimised
// and shown at quality 100.
void show_loaded_scene(HWND dialog) {
    quorin::engine* e = quorin::engine::instance();
    RECT client{};
    GetClientRect(GetDlgItem(dialog, IDC_VIEWPORT), &client);
    resize_view(client.right, client.bottom);
    fill_hierarchy(dialog, *e->m_scene);
    fill_stacks(dialog, e->m_animation);
    HWND slider = GetDlgItem(dialog, IDC_ANIM_SLIDER);
    SendMessageA(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, 0));
    SendMessageA(slider, TBM_SETPOS, TRUE, 0);
    if (e->m_animation && e->m_animation->stack_names.GetCount() != 0) on_anim_stack_changed(main_dialog, true);
    stop_playback(dialog);
    set_default_options(dialog);
    optimize_every_body(dialog);
    update_selection(dialog, true);
    char boost[16];
    std::snprintf(boost, sizeof boost, "%d", 10);
    SetWindowTextA(GetDlgItem(dialog, IDC_DETAIL_BOOST), boost); // Use Detail Map is off: no echo
    apply_quality(100.0f);
    render_frame();
}

// A failed load leaves no scene: the lists and the counter of the old one go too, and the
// person is told which file and why.
void report_open_failure(HWND dialog, const char* file) {
    SendMessageA(GetDlgItem(dialog, IDC_HIERARCHY), LB_RESETCONTENT, 0, 0);
    SendMessageA(GetDlgItem(dialog, IDC_ANIM_STACK), CB_RESETCONTENT, 0, 0);
    SetWindowTextA(GetDlgItem(dialog, IDC_FACE_COUNT), "0/0");
    selected_bodies.clear();
    const std::string reason = utf8_to_system(quorin::engine::instance()->load_status.GetErrorString());
    const std::string text = std::string("Cannot open ") + file + "\n\n" + reason;
    MessageBoxA(dialog, text.c_str(), "Open Mesh", MB_OK | MB_ICONEXCLAMATION);
}

void report_save_failure(HWND dialog, const std::string& path, const quorin::scene& s) {
    const std::string text = "Cannot save " + utf8_to_system(path.c_str()) + "\n\n" +
                             utf8_to_system(s.save_status.GetErrorString());
    MessageBoxA(dialog, text.c_str(), "Save Mesh", MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

void on_open_mesh(HWND window) {
    char file[path_size] = "";
    OPENFILENAMEA dialog = file_dialog(window, open_filter, file, OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
    const BOOL chosen = GetOpenFileNameA(&dialog);
    SetCurrentDirectoryA(program_directory);
    if (!chosen) return;
    show_progress(window, SW_SHOW);
    char* path = nullptr;
    FbxAnsiToUTF8(file, path);
    const bool loaded = quorin::engine::instance()->load_scene(path ? path : "");
    if (loaded) show_loaded_scene(window);
    FbxFree(path);
    show_progress(window, SW_HIDE);
    if (!loaded) report_open_failure(window, file);
}

void on_save_mesh(HWND window) {
    quorin::scene* s = quorin::engine::instance()->m_scene;
    if (!s) return;
    char file[path_size] = "Untitled";
    OPENFILENAMEA dialog = file_dialog(window, save_filter().c_str(), file, OFN_OVERWRITEPROMPT);
    const BOOL chosen = GetSaveFileNameA(&dialog);
    SetCurrentDirectoryA(program_directory);
    if (!chosen) return;
    show_progress(window, SW_SHOW);
    char* converted = nullptr;
    FbxAnsiToUTF8(file, converted);
    std::string path = converted ? converted : "";
    FbxFree(converted);
    // The dialog's own list of every file (index 0) saves as the first format.
    const DWORD index = dialog.nFilterIndex;
    const save_format& format = save_formats[index >= 1 && index <= save_format_count ? index - 1 : 0];
    append_extension(path, format.extension);
    const bool saved = s->save_to_file(path.c_str(), format.description);
    show_progress(window, SW_HIDE);
    if (!saved) report_save_failure(window, path, *s);
}

void append_extension(std::string& path, const std::string extension) {
    std::string lower = path;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.size() >= extension.size() && lower.compare(lower.size() - extension.size(), extension.size(), extension) == 0)
        return;
    path += extension;
}
