// Body drawing: names are looked up on the program in use at every draw; vertex data is
// pointed at in the body's render arrays, never copied into buffer objects.
#include "draw_body.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gl_functions.h"
#include "myfbxutility.h"
#include "renderer.h"
#include "skeleton.h"
#include "skin.h"
#include "texture_manager.h"

using quorin::body;
using quorin::camera_record;
using quorin::Matrix4f;

// FbxAMatrix keeps its translation in row 3, so it lands in m[12] to m[14], where OpenGL expects
// it when a matrix is uploaded untransposed.
quorin::Matrix4f to_matrix4f(const FbxAMatrix& matrix) {
    Matrix4f out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[4 * r + c] = static_cast<float>(matrix.Get(r, c));
    return out;
}

quorin::Matrix4f normal_matrix(const quorin::Matrix4f& m) {
    Matrix4f n;
    n.set_identity();
    const float* a = m.m;
    // Only the first row is measured, so the scale is taken to be the same on every axis. For a
    // scale of 2, s is 4 and a diagonal 2 becomes 2 / 4 = 0.5, its inverse.
    const float s = a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
    if (s == 0.0f) return n;
    const double reciprocal = 1.0 / s;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            n.m[4 * i + j] = static_cast<float>(a[4 * j + i] * reciprocal);
    // Uses the 3 x 3 part written just above, so it has to follow that loop.
    for (int i = 0; i < 3; ++i)
        n.m[4 * i + 3] = -(n.m[4 * i] * a[3] + n.m[4 * i + 1] * a[7] + n.m[4 * i + 2] * a[11]);
    return n;
}

namespace {

// The order of the arguments matters: callers pass the node's or bone's matrix first and the
// camera's second.
Matrix4f product(const Matrix4f& a, const Matrix4f& b) {
    Matrix4f out;
    a.multiply(&out, &b);
    return out;
}

Matrix4f transpose(const Matrix4f& m) {
    Matrix4f out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[4 * r + c] = m.m[4 * c + r];
    return out;
}

// The attribute arrays enabled for one sub-mesh, disabled again after its draw.
class attribute_arrays {
  public:
    explicit attribute_arrays(GLuint program) : program_(program) {}
    // Enabled arrays are context state and outlive the program; one left on could make the next
    // sub-mesh's draw read through an old pointer.
    ~attribute_arrays() {
        for (GLuint location : enabled_)
            current_gl_functions->glDisableVertexAttribArray(location);
    }
    // A name the program does not declare has no location and is left alone.
    void point(const char* name, GLint size, GLsizei stride, const void* data) {
        const gl_function_table& gl = *current_gl_functions;
        GLint location = gl.glGetAttribLocation(program_, name);
        if (location < 0) return;
        gl.glEnableVertexAttribArray(static_cast<GLuint>(location));
        // OpenGL reads `data` only at the draw call, so the body's arrays must not be resized
        // before then. No buffer may be bound to GL_ARRAY_BUFFER, or the pointer would be taken as
        // an offset into it.
        gl.glVertexAttribPointer(static_cast<GLuint>(location), size, GL_FLOAT, GL_FALSE, stride, data);
        enabled_.push_back(static_cast<GLuint>(location));
    }

  private:
    GLuint program_;
    std::vector<GLuint> enabled_;
};

// The node's animated global transform times its geometric transform.
Matrix4f static_model_matrix(FbxMesh* mesh, const FbxTime& time) {
    // A missing mesh or node gives the identity, so the corners are drawn where they are stored.
    FbxNode* node = mesh ? mesh->GetNode(0) : nullptr;
    if (!node) return to_matrix4f(FbxAMatrix());
    // The geometric transform stands on the right and so acts on the corners first; it belongs to
    // this node's mesh alone and is not part of the global transform.
    return to_matrix4f(GetGlobalPosition(node, time) * quorin::GetGeometry(node));
}

} // namespace

void draw_body(const camera_record& camera, const body& b, const quorin::animation* animation) {
    // Besides three entries per face, triangles holds one extra entry per sub-mesh: 38 entries in
    // 2 sub-meshes make (38 - 2) / 3 = 12 faces.
    const int faces = (static_cast<int>(b.triangles.size()) - static_cast<int>(b.meshes.size())) / 3;
    if (faces <= 0 || !renderer_ready()) return;
    const gl_function_table& gl = *current_gl_functions;
    const FbxTime time = animation ? animation->current : FbxTime(0);
    const bool skinned = !b.render_bone_weights.empty();

    std::vector<FbxAMatrix> bone_matrices;
    if (skinned && b.node_skeleton)
        for (const quorin::Cluster_Bind& bone : b.node_skeleton->bones) {
            // A bone without a cluster or link still adds a matrix, built on the identity, so that
            // every later bone keeps its position in the uniform arrays.
            FbxNode* link = bone.cluster ? bone.cluster->GetLink() : nullptr;
            FbxAMatrix global = link
                                    ? link->EvaluateGlobalTransform(time, FbxNode::eSourcePivot, false, false)
                                    : FbxAMatrix();
            bone_matrices.push_back(global * bone.bind_matrix);
        }

    // Every per-corner array a draw reads must hold its range.
    const size_t corners = std::min({b.render_positions.size(), b.render_barycentrics.size(),
                                     b.render_flat_normals.size(), b.render_smooth_normals.size()});
    quorin::TextureManager* cache = quorin::TextureManager::instance();
    // The sub-meshes lie end to end in the render arrays and `first` is where the current one
    // starts: with counts 36 and 24, the second is drawn from corner 36.
    size_t first = 0;
    for (size_t i = 0; i < b.render_counts.size() && i < b.meshes.size(); ++i) {
        const int count = b.render_counts[i];
        if (count <= 0) continue;
        // Ends the loop rather than skipping: `first` would no longer match the sub-meshes that
        // follow.
        if (first + static_cast<size_t>(count) > corners) break;
        const quorin::skin* s = b.meshes[i].mesh_skin;
        // Stands in for a missing skin, so that s can be read without further tests; static, so it
        // is built once.
        static const quorin::skin untextured(nullptr);
        if (!s) s = &untextured;

        const std::string& path = s->diffuse.texture.empty() ? s->transparent.texture : s->diffuse.texture;
        // Only looks the texture up. A path that is not in the cache is drawn with the untextured
        // program.
        auto texture = path.empty() ? cache->textures.end() : cache->textures.find(path);
        const bool textured = texture != cache->textures.end();
        const bool transparent = s->diffuse.has_alpha || !s->transparent.texture.empty();
        // In a partly skinned body, a mesh without a skin (its corners hold no influence) and
        // a sub-mesh whose corners the bone arrays do not reach are drawn as static ones: from
        // their node, rather than collapsed or read past the arrays.
        FbxMesh* mesh = b.meshes[i].mesh;
        const bool with_bones = skinned &&
                                first + static_cast<size_t>(count) <= b.render_bone_weights.size() &&
                                (!mesh || mesh->GetDeformerCount(FbxDeformer::eSkin) > 0);
        // Without culling the far side shows through a transparent surface.
        if (transparent) gl.glDisable(GL_CULL_FACE);

        // Texture adds 2 and bones add 1: programs[0] is plain, [1] skinned, [2] textured, [3]
        // both.
        const GLuint program =
            static_cast<GLuint>(camera.programs[(textured ? 2 : 0) + (with_bones ? 1 : 0)]);
        gl.glUseProgram(program);
        attribute_arrays arrays(program);
        if (!with_bones) {
            const Matrix4f model = static_model_matrix(mesh, time);
            const Matrix4f n = normal_matrix(product(model, camera.view));
            // The light is brought into the mesh's own space, where the stored normals are. The
            // skinned branch sends normal matrices per bone instead and keeps the light at (0, 0,
            // 1).
            float light[3] = {n.m[8], n.m[9], n.m[10]};
            // normal_matrix leaves the scale in: a model scaled by 2 gives a row of length 0.5. A
            // length of zero is left undivided.
            const float length = std::sqrt(light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
            if (length != 0.0f)
                for (float& v : light)
                    v /= length;
            gl.glUniform3fv(gl.glGetUniformLocation(program, "u_light_direction"), 1, light);
            const Matrix4f mvp = product(model, camera.mvp);
            gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "u_mvp_matrix"), 1, GL_FALSE, mvp.m);
        } else {
            std::vector<Matrix4f> models, normals;
            for (const FbxAMatrix& bone : bone_matrices) {
                const Matrix4f m = to_matrix4f(bone);
                // Despite the uniform's name, this product already includes the camera's
                // projection.
                models.push_back(product(m, camera.mvp));
                // normal_matrix gives the inverse, while normals need its transpose.
                normals.push_back(transpose(normal_matrix(product(m, camera.view))));
            }
            const GLsizei bones = static_cast<GLsizei>(models.size());
            // With no node_skeleton or no bones the vectors are empty and models[0] would not
            // exist. The upload reads all matrices from models[0].m onwards, so Matrix4f must hold
            // nothing but its 16 floats.
            if (bones > 0) {
                gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "u_model_matrix"), bones, GL_FALSE,
                                      models[0].m);
                gl.glUniformMatrix4fv(gl.glGetUniformLocation(program, "u_normal_matrix"), bones, GL_FALSE,
                                      normals[0].m);
            }
            const body::BoneWeight* weights = b.render_bone_weights.data();
            // Indices and weights are interleaved in BoneWeight, hence the stride; both are read
            // as four floats per corner.
            arrays.point("a_bone_indices", 4, sizeof(body::BoneWeight), weights->indices);
            arrays.point("a_bone_weights", 4, sizeof(body::BoneWeight), weights->weights);
            const float eye[3] = {0.0f, 0.0f, 1.0f};
            gl.glUniform3fv(gl.glGetUniformLocation(program, "u_light_direction"), 1, eye);
        }
        gl.glUniform4fv(gl.glGetUniformLocation(program, "u_color"), 1, s->diffuse.color);
        if (textured) {
            gl.glActiveTexture(GL_TEXTURE0);
            gl.glUniform1i(gl.glGetUniformLocation(program, "u_texture"), 0);
            gl.glBindTexture(GL_TEXTURE_2D, texture->second);
            gl.glEnable(GL_TEXTURE_2D);
        }
        gl.glUniform1f(gl.glGetUniformLocation(program, "u_highlight"), camera.overlay ? 1.0f : 0.0f);
        // Set for every sub-mesh, because the mode stays in the context and a wireframe draw would
        // otherwise carry over.
        gl.glPolygonMode(GL_FRONT_AND_BACK, camera.wireframe ? GL_LINE : GL_FILL);

        // The pointers start at corner 0, not at `first`; glDrawArrays adds that offset itself.
        arrays.point("a_position", 3, 0, b.render_positions.data());
        arrays.point("a_normal", 3, 0,
                     camera.flat ? b.render_flat_normals.data() : b.render_smooth_normals.data());
        // With too few texture coordinates the array stays disabled, and the draw uses one
        // constant value instead of reading past the end.
        if (textured && b.render_uvs.size() >= first + static_cast<size_t>(count))
            arrays.point("a_texcoord", 2, 0, b.render_uvs.data());
        arrays.point("a_barycentric", 3, 0, b.render_barycentrics.data());
        gl.glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), count);
        first += static_cast<size_t>(count);
        // The arrays are disabled as `arrays` goes; texturing off and culling on again.
        gl.glDisable(GL_TEXTURE_2D);
        // Undoes the glDisable for transparent sub-meshes. The `continue` and `break` above come
        // before any state is changed, so they need no such reset.
        gl.glEnable(GL_CULL_FACE);
    }
}
