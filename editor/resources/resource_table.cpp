// Trimview's resources, bound into the program's module when it starts: the dialog template,
// the icon group and the eight button pictures (files of resources/pictures/).
#include <cstddef>

#include "dialog_template.h"
#include "picture_data.h"
#include "resource_ids.h"

namespace {

const RESOURCE_ENTRY resources[] = {
    {RT_DIALOG, IDD_TRIMVIEW, &trimview_dialog, sizeof trimview_dialog},
    {RT_GROUP_ICON, IDI_TRIMVIEW, trimview_ico, trimview_ico_size},
    {RT_BITMAP, IDB_OPEN_MESH, open_mesh_bmp, open_mesh_bmp_size},
    {RT_BITMAP, IDB_SAVE_MESH, save_mesh_bmp, save_mesh_bmp_size},
    {RT_BITMAP, IDB_WIRE_FRAME, wire_frame_bmp, wire_frame_bmp_size},
    {RT_BITMAP, IDB_FLAT_MODE, flat_mode_bmp, flat_mode_bmp_size},
    {RT_BITMAP, IDB_FLAT_LINE, flat_line_bmp, flat_line_bmp_size},
    {RT_BITMAP, IDB_SMOOTH_MODE, smooth_mode_bmp, smooth_mode_bmp_size},
    {RT_BITMAP, IDB_PLAY, play_bmp, play_bmp_size},
    {RT_BITMAP, IDB_PAUSE, pause_bmp, pause_bmp_size},
};

const bool bound =
    (bind_module_resources(resources, static_cast<int>(sizeof resources / sizeof resources[0])), true);

} // namespace

// Referenced by the program so that the table is always linked.
bool trimview_resources_bound() {
    return bound;
}
