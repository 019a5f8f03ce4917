// The dialog manager: a dialog and its controls from a template, in dialog units converted with
// the template font's average character size; its default message handling; the modal loop.
#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "controls.h"
#include "dialog_window.h"
#include "resource_lookup.h"

namespace win32 {

namespace {

dialog_font choose_font(const DIALOG_TEMPLATE& t) {
    dialog_font f;
    f.face = FL_HELVETICA;
    if (t.weight >= 600) f.face += FL_BOLD;
    if (t.italic) f.face += FL_ITALIC;
    // Points at 96 pixels per inch; the font's em is that many pixels.
    f.size = mul_div((t.style & DS_SETFONT) && t.point_size ? t.point_size : 8, 96, 72);
    fl_font(f.face, f.size);
    // The dialog manager's average width: that of the 52 letters, halved and rounded.
    int letters = static_cast<int>(fl_width("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") + 0.5);
    f.base_x = (letters / 26 + 1) / 2;
    f.base_y = fl_height();
    return f;
}

RECT to_pixels(const dialog_font& f, int x, int y, int cx, int cy) {
    int left = mul_div(x, f.base_x, 4), top = mul_div(y, f.base_y, 8);
    return {left, top, left + mul_div(cx, f.base_x, 4), top + mul_div(cy, f.base_y, 8)};
}

// The dialog's procedure first; what it leaves (FALSE) gets the dialog manager's handling.
LRESULT dialog_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND d = live(window);
    if (!d) return 0;
    INT_PTR handled = d->dialog_proc ? d->dialog_proc(d, message, wparam, lparam) : FALSE;
    if (handled || !live(window)) return handled;
    switch (message) {
    case WM_SYSCOMMAND:
        if ((wparam & 0xFFF0) == SC_CLOSE) SendMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    case WM_CLOSE:
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, IDCANCEL)));
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

HWND first_tab_stop(HWND d) {
    for (HWND c : d->children)
        if ((c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) return c;
    return nullptr;
}

bool add_controls(HWND d, const DIALOG_TEMPLATE& t) {
    for (int i = 0; i < t.item_count; ++i) {
        const DIALOG_ITEM_TEMPLATE& item = t.items[i];
        HWND c = new HWND__;
        c->parent = d;
        c->id = item.id;
        c->class_name = item.class_name ? item.class_name : "";
        c->text = item.caption ? item.caption : "";
        c->style = item.style | WS_CHILD;
        c->ex_style = item.ex_style;
        c->instance = d->instance;
        c->rect = to_pixels(d->font, item.x, item.y, item.cx, item.cy);
        register_window(c);
        d->children.push_back(c);
        if (!make_control(c, item.class_name)) return false;
        // Only controls that Tab reaches are in FLTK's focus order.
        if (!(c->style & WS_TABSTOP)) c->widget->clear_visible_focus();
        if (!(c->style & WS_VISIBLE)) c->widget->hide();
        if (c->style & WS_DISABLED) c->widget->deactivate();
        apply_geometry(c);
    }
    return true;
}

HWND create_dialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    const RESOURCE_ENTRY* resource = find_resource(instance, name, RT_DIALOG);
    if (!resource || !resource->data || !open_display()) return nullptr;
    const DIALOG_TEMPLATE& t = *static_cast<const DIALOG_TEMPLATE*>(resource->data);
    static bool colours_set = false;
    if (!colours_set) {
        COLORREF face = GetSysColor(COLOR_BTNFACE);
        Fl::background(GetRValue(face), GetGValue(face), GetBValue(face));
        colours_set = true;
    }

    HWND d = new HWND__;
    d->kind = window_kind::dialog;
    d->class_name = "#32770"; // the dialog class
    d->style = t.style;
    d->ex_style = t.ex_style;
    d->text = t.caption ? t.caption : "";
    d->proc = dialog_window_proc;
    d->dialog_proc = proc;
    d->instance = instance;
    d->font = choose_font(t);
    register_window(d);
    RECT client = to_pixels(d->font, t.x, t.y, t.cx, t.cy);
    dialog_window* window = new dialog_window(d, client.right - client.left, client.bottom - client.top);
    d->widget = window;
    window->copy_label(d->text.c_str());
    window->size_range(1, 1); // resizable by the user; the controls stay where they are put
    window->begin();
    bool complete = add_controls(d, t);
    window->end();
    if (!complete) {
        DestroyWindow(d);
        return nullptr;
    }
    if (t.style & DS_CENTER) {
        window->position((Fl::w() - window->w()) / 2, (Fl::h() - window->h()) / 2);
    } else {
        POINT origin = owner ? client_origin(owner) : POINT{0, 0};
        window->position(origin.x + client.left, origin.y + client.top);
    }

    HWND focus = first_tab_stop(d);
    LRESULT set_focus = SendMessageA(d, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param);
    if (!live(d)) return nullptr;
    if (set_focus && focus) SetFocus(focus);
    if ((t.style & WS_VISIBLE) && !d->ended) {
        d->style &= ~WS_VISIBLE;
        ShowWindow(d, SW_SHOW);
    }
    return d;
}

} // namespace

} // namespace win32

using win32::live;

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC dialog_proc,
                        LPARAM init_param) {
    return win32::create_dialog(instance, template_name, owner, dialog_proc, init_param);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC dialog_proc,
                        LPARAM init_param) {
    HWND d = win32::create_dialog(instance, template_name, owner, dialog_proc, init_param);
    if (!d) return -1;
    // A modal dialog is shown whether or not its template says WS_VISIBLE.
    if (!d->ended && !IsWindowVisible(d)) ShowWindow(d, SW_SHOW);
    while (IsWindow(d) && !d->ended)
        Fl::wait(1e20);
    if (!IsWindow(d)) return 0;
    INT_PTR result = d->result;
    DestroyWindow(d);
    return result;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    HWND d = live(dialog);
    if (!d || d->kind != win32::window_kind::dialog) return FALSE;
    d->ended = true;
    d->result = result;
    ShowWindow(d, SW_HIDE);
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    HWND d = live(dialog);
    if (!d || d->kind != win32::window_kind::dialog || !rect) return FALSE;
    rect->left = win32::mul_div(rect->left, d->font.base_x, 4);
    rect->right = win32::mul_div(rect->right, d->font.base_x, 4);
    rect->top = win32::mul_div(rect->top, d->font.base_y, 8);
    rect->bottom = win32::mul_div(rect->bottom, d->font.base_y, 8);
    return TRUE;
}
