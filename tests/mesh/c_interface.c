/* Compiled as C: the interface header must be usable from C. */
#include "QuorinLOD.h"

int c_build_and_read_square(int* out, int* length) {
    QuorinVector3 positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    /* One block: the count 6, then six corner indices for two triangles that split the square
       along (0, 0)-(1, 1). The length 7 passed below includes the count. */
    int triangles[7] = {6, 0, 1, 2, 0, 2, 3};
#ifdef TRIMBATCH_BUILD
    double area = 0.0;
    int handle = create_progressive_mesh(positions, 4, triangles, 7, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1);
    int ok = get_triangle_list(handle, 100.0f, out, length, &area);
#else
    int handle = create_progressive_mesh(positions, 4, triangles, 7, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 10);
    int ok = get_triangle_list(handle, 100.0f, out, length);
#endif
    return ok && delete_progressive_mesh(handle);
}
