// Buttons: group boxes, push buttons, check boxes and owner-drawn buttons, which ask their
// dialog to draw them (WM_DRAWITEM) on a device context of their own.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/fl_draw.H>

#include "controls.h"
#include "gdi_objects.h"

namespace win32 {

namespace {

void set_color(COLORREF c) {
    fl_color(GetRValue(c), GetGValue(c), GetBValue(c));
}

// An etched frame with the caption on its top edge; takes no input.
class group_box_widget : public Fl_Widget {
  public:
    explicit group_box_widget(HWND hwnd) : Fl_Widget(0, 0, 0, 0), hwnd_(hwnd) {}
    int handle(int) override { return 0; }
    void draw() override {
        fl_font(labelfont(), labelsize());
        int text_h = fl_height();
        int top = y() + text_h / 2;
        int height = h() - text_h / 2;
        if (w() > 1 && height > 1) {
            set_color(GetSysColor(COLOR_BTNSHADOW));
            fl_rect(x(), top, w() - 1, height - 1);
            set_color(GetSysColor(COLOR_BTNHIGHLIGHT));
            fl_rect(x() + 1, top + 1, w() - 1, height - 1);
        }
        const std::string& text = hwnd_->text;
        if (text.empty()) return;
        int text_w = static_cast<int>(fl_width(text.c_str()) + 0.5);
        set_color(GetSysColor(COLOR_BTNFACE));
        fl_rectf(x() + 6, y(), text_w + 4, text_h);
        set_color(GetSysColor(COLOR_BTNTEXT));
        fl_draw(text.c_str(), x() + 8, y() + text_h - fl_descent());
    }

  private:
    HWND hwnd_;
};

// Drawn by the dialog: every draw is a WM_DRAWITEM with the item's state.
class owner_draw_widget : public Fl_Button {
  public:
    explicit owner_draw_widget(HWND hwnd) : Fl_Button(0, 0, 0, 0), hwnd_(hwnd) {}
    void draw() override {
        if (w() <= 0 || h() <= 0) return;
        HDC dc = begin_paint_dc(hwnd_, w(), h());
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(hwnd_->id);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = (value() ? ODS_SELECTED : 0u) | (Fl::focus() == this ? ODS_FOCUS : 0u) |
                         (active_r() ? 0u : ODS_DISABLED);
        item.hwndItem = hwnd_;
        item.hDC = dc;
        item.rcItem = {0, 0, w(), h()};
        HWND self = hwnd_;
        SendMessageA(hwnd_->parent, WM_DRAWITEM, static_cast<WPARAM>(hwnd_->id),
                     reinterpret_cast<LPARAM>(&item));
        // The dialog may have destroyed the button while drawing it.
        if (live(self)) present_paint_dc(dc, x(), y());
        end_paint_dc(dc);
    }

  private:
    HWND hwnd_;
};

void clicked(Fl_Widget*, void* data) {
    HWND c = live(static_cast<HWND>(data));
    if (!c) return;
    // A plain check box does not toggle itself: its owner sets the check.
    if ((c->style & BS_TYPEMASK) == BS_CHECKBOX) {
        Fl_Button* b = static_cast<Fl_Button*>(c->widget);
        b->value(!b->value());
    }
    notify_parent(c, BN_CLICKED);
}

bool is_check_box(HWND c) {
    return c->kind == window_kind::check_box;
}

LRESULT button_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    HWND c = live(window);
    if (!c) return 0;
    Fl_Button* button = dynamic_cast<Fl_Button*>(c->widget);
    switch (message) {
    case BM_GETCHECK:
        return is_check_box(c) && button->value() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        if (is_check_box(c)) button->value(wparam == BST_CHECKED ? 1 : 0);
        return 0;
    case BM_GETSTATE: {
        if (!button) return 0;
        LRESULT state = 0;
        if (is_check_box(c) && button->value()) state |= BST_CHECKED;
        if (!is_check_box(c) && button->value()) state |= BST_PUSHED;
        if (Fl::focus() == button) state |= BST_FOCUS;
        return state;
    }
    case BM_CLICK:
        if (!button) return 0;
        if (is_check_box(c)) button->value(!button->value());
        clicked(button, c);
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

} // namespace

void make_button(HWND control) {
    HWND c = live(control);
    Fl_Widget* widget = nullptr;
    switch (c->style & BS_TYPEMASK) {
    case BS_GROUPBOX:
        c->kind = window_kind::group_box;
        widget = new group_box_widget(c);
        break;
    case BS_OWNERDRAW:
        c->kind = window_kind::owner_draw_button;
        widget = new owner_draw_widget(c);
        break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        c->kind = window_kind::check_box;
        widget = new Fl_Check_Button(0, 0, 0, 0);
        break;
    default:
        c->kind = window_kind::push_button;
        widget = new Fl_Button(0, 0, 0, 0);
        break;
    }
    if (c->kind != window_kind::group_box) widget->callback(clicked, c);
    if (c->kind == window_kind::check_box) widget->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
    widget->copy_label(c->text.c_str());
    c->widget = widget;
    c->proc = button_proc;
}

} // namespace win32
