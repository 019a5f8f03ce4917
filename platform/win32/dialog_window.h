// Inside the layer: the FLTK window of a dialog.
#pragma once

#include <FL/Fl_Double_Window.H>

#include "window_record.h"

namespace win32 {

class dialog_window : public Fl_Double_Window {
  public:
    dialog_window(HWND hwnd, int width, int height);
    HWND hwnd() const { return hwnd_; }
    int handle(int event) override;
    void flush() override;
    void resize(int x, int y, int width, int height) override;

  private:
    bool mouse_on_dialog() const;
    void send_mouse(UINT message);
    HWND hwnd_;
};

} // namespace win32
