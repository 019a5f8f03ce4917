/* The mesh core's plain interface: build a progressive mesh, read its triangles at a quality,
 * free it. Flat arrays, ints and a float percentage in; a handle or 0/1 out. Usable from C. */
#ifndef QUORIN_LOD_H
#define QUORIN_LOD_H

#ifdef __cplusplus
#include "vector_types.h"
typedef Vector2<float> QuorinVector2;
typedef Vector3<float> QuorinVector3;
typedef Vector4<float> QuorinVector4;
extern "C" {
#else
typedef struct QuorinVector2 {
    float x, y;
} QuorinVector2;
typedef struct QuorinVector3 {
    float x, y, z;
} QuorinVector3;
typedef struct QuorinVector4 {
    float x, y, z, w;
} QuorinVector4; /* RGBA */
#endif

/* Triangle index blocks: one block per sub-mesh (material), each a count n (a multiple of 3)
 * followed by n corner indices; three corners make a triangle.
 *
 * Builds the progressive mesh of one mesh and returns its handle (0 or more). `positions` holds
 * one position per corner; `triangles` holds `triangle_count` ints of index blocks. `normals`,
 * `colors` and `uvs` hold one entry per corner or are null with a count of 0. The option flags
 * are on only when exactly 1; `detail_boost` multiplies the red channel of the detail map.
 * Bad input is never read past its counts: reading of blocks stops at a count that is negative,
 * not a multiple of 3 or past the array's end; a triangle with a corner outside
 * 0 .. position_count - 1 is dropped; an attribute array that is null or shorter than the
 * highest corner used is ignored. Returns -1 only when memory runs out. */
int create_progressive_mesh(QuorinVector3* positions, int position_count, int* triangles, int triangle_count,
                            QuorinVector3* normals, int normal_count, QuorinVector4* colors, int color_count,
                            QuorinVector2* uvs, int uv_count, int protect_boundary, int protect_detail,
                            int protect_symmetry, int protect_normal, int protect_shape
#ifndef TRIMBATCH_BUILD
                            ,
                            int use_detail_map, int detail_boost
#endif
);

/* Moves the mesh to the level of `percent` (100 is the full mesh, 0 the coarsest; NaN is the
 * full mesh) and writes its triangles into `triangles` as index blocks, one block per input
 * block, corner indices as given to create_progressive_mesh. `*length` receives the number of
 * ints written. A buffer as long as the index array given to create_progressive_mesh always
 * suffices. In the command-line build `*area` receives the summed area of the triangles.
 * Returns 1, or 0 without writing anything for an unknown handle or a null pointer. */
int get_triangle_list(int handle, float percent, int* triangles, int* length
#ifdef TRIMBATCH_BUILD
                      ,
                      double* area
#endif
);

/* Frees the mesh; its handle may be handed out again. Returns 1, or 0 for an unknown handle. */
int delete_progressive_mesh(int handle);

#ifdef __cplusplus
}
#endif

#endif
