// Start-up of the dialog, in its fixed order.
#include "start_up.h"

#include <FreeImage.h>

#include <cstring>

#include "editor_globals.h"
#include "engine.h"
#include "reduction_options.h"
#include "renderer.h"
#include "resource_ids.h"

namespace {

// Brings the dialog from bare controls to a working viewport. The order matters: the camera is
// added first because the renderer is initialised with it, and the globals for the dialog and
// status label are filled before the options and OpenGL are set up. The OpenGL part reports
// failure as a message text, which the caller shows before asking the dialog to close. Device and
// rendering contexts stay in globals for use after start-up.
void set_slider(HWND dialog, int id, int minimum, int maximum, int position) {
    HWND slider = GetDlgItem(dialog, id);
    // Both limits travel in one LPARAM, minimum in the low word and maximum in the high word, so
    // each must fit 16 bits. The range goes first because a trackbar forces its position into the
    // current range.
    SendMessageA(slider, TBM_SETRANGE, TRUE,
                 MAKELPARAM(static_cast<unsigned>(minimum), static_cast<unsigned>(maximum)));
    SendMessageA(slider, TBM_SETPOS, TRUE, position);
}

// Steps 6 to 11: the OpenGL context on the viewport. Null on success, else the reason.
const char* start_opengl(HWND dialog) {
    gl_device_context = GetDC(GetDlgItem(dialog, IDC_VIEWPORT));
    if (!gl_device_context) return "Can't Create A GL Device Context.";
    PIXELFORMATDESCRIPTOR descriptor = viewport_pixel_format();
    int format = ChoosePixelFormat(gl_device_context, &descriptor);
    if (format == 0) return "Can't Find A Suitable PixelFormat.";
    // Must come before the context is created, which takes its format from the device context.
    // Windows lets a window's pixel format be set only once.
    if (!SetPixelFormat(gl_device_context, format, &descriptor)) return "Can't Set The PixelFormat.";
    gl_render_context = wglCreateContext(gl_device_context);
    if (!gl_render_context) return "Can't Create A GL Rendering Context.";
    wglMakeCurrent(gl_device_context, gl_render_context);
    // Needs the camera that on_init_dialog has already added, and a current context for any OpenGL
    // call.
    init_renderer(*quorin::engine::instance()->m_cameras[0]);
    return nullptr;
}

} // namespace

PIXELFORMATDESCRIPTOR viewport_pixel_format() {
    PIXELFORMATDESCRIPTOR p{};
    p.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    p.nVersion = 1;
    p.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    p.iPixelType = PFD_TYPE_RGBA;
    p.cColorBits = 24;
    p.cDepthBits = 16;
    p.iLayerType = PFD_MAIN_PLANE;
    return p;
}

void on_init_dialog(HWND dialog) {
    if (HICON icon = LoadIconA(instance_handle, MAKEINTRESOURCEA(IDI_TRIMVIEW))) {
        SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }

    GetModuleFileNameA(nullptr, program_directory, sizeof program_directory);
    // Cuts at the last slash and drops it: "/opt/tools/editor" becomes "/opt/tools". Without a
    // slash the name stays whole.
    if (char* slash = std::strrchr(program_directory, '/')) *slash = '\0';

    quorin::engine::instance()->add_camera();

    main_dialog = dialog;
    status_label = GetDlgItem(dialog, IDC_STATUS);

    set_default_options(dialog);

    if (const char* failure = start_opengl(dialog)) {
        MessageBoxA(nullptr, failure, "ERROR", MB_OK | MB_ICONEXCLAMATION);
        MessageBoxA(nullptr, "Initialize OpenGL failed.", "SHUTDOWN ERROR", MB_OK | MB_ICONINFORMATION);
        // Posted, not sent, so the close is handled only after this function has returned and the
        // steps below have run.
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    } else {
        set_slider(dialog, IDC_QUALITY_SLIDER, 0, 100, 100);
        set_slider(dialog, IDC_ANIM_SLIDER, 0, 24, 0);
    }

    FreeImage_Initialise(FALSE);
    SetWindowTextA(dialog, TRIMVIEW_TITLE);
}
