// Internals of the Collada writer shared by its parts: ids, sources and the document being
// built.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "formats/format_writers.h"
#include "math/types.h"

class FbxObject;
class FbxScene;
class FbxNode;
class FbxMesh;

namespace fbx_collada {

struct context {
    FbxScene& scene;
    std::string path;                                     // of the file written
    std::vector<fbx_format_writers::file_content> images; // held only inside the scene, written beside it
    pugi::xml_node collada;
    std::map<const FbxObject*, std::string> ids; // nodes, geometries, materials, images
    std::set<std::string> used;
    // The document is in metres, Z up, as its readers' scenes are: this change from the
    // scene's unit and axes sits in the matrices of the top nodes (and their keys), so that
    // no reader has a unit or axis fix of its own to apply that animation keys would undo.
    FbxAMatrix change;
    std::set<const FbxNode*> top_nodes;
    // Nodes that hold a skeleton (no joint and no mesh themselves, joints among their
    // children): written with no transform of their own, which goes into their children's.
    // Readers disagree on what a root joint's keys are relative to, the scene or the joint's
    // parent; under an untransformed parent both readings agree.
    std::set<const FbxNode*> holders;
    // Nodes under a joint that are no joint themselves (a prop held by a bone): written as top
    // nodes of the document, their world transform in their matrix and keys. Readers take every
    // node under a joint for a bone, or drop what such a node instantiates.
    std::vector<FbxNode*> lifted;

    // A fresh, unique id made of `base` with what an XML id may hold.
    std::string make_id(const std::string& base);
    // The id of an object, made on first use.
    const std::string& id_of(const FbxObject* object, const std::string& base);
    // The library element of that name, made on first use in the document's order.
    pugi::xml_node library(const char* name);
};

// The element's name attribute: the name where it is a valid xs:NCName, otherwise made one
// (characters a name may not hold become '_', one is put before a leading digit, '-' or '.');
// none for an empty name.
void set_name(pugi::xml_node element, const std::string& name);
// "1 2 3 ..." with enough digits to read back the same float.
std::string number_list(const std::vector<double>& values);
// A matrix as Collada writes it: row by row of the matrix that multiplies column vectors.
std::vector<double> matrix_values(const FbxAMatrix& m);
// <source id> with a float array and an accessor of `params` (one name per component, e.g.
// "X", "Y", "Z"; one "TRANSFORM" of type float4x4 with stride 16).
void add_float_source(pugi::xml_node parent, const std::string& id, const std::vector<double>& values,
                      const std::vector<const char*>& params, int stride = 0, const char* type = "float");
// <source id> with a Name_array (or an IDREF_array) and an accessor of one parameter.
void add_name_source(pugi::xml_node parent, const std::string& id, const std::vector<std::string>& names,
                     const char* param, const char* array = "Name_array", const char* type = "name");

// The node's matrix relative to its parent in the document, as stored or at a time of the
// current stack (a top node's with the change of unit and axes; a holder's the identity, its
// children's with its transform).
FbxAMatrix local_matrix(const context& c, FbxNode& node, FbxTime time);
// The nearest ancestor the document gives a transform of its own (past holders), or null where
// there is none but the change of unit and axes (a top node, lifted ones included).
FbxNode* transform_parent(const context& c, const FbxNode& node);
bool is_joint(const FbxNode& node);

// Geometry of a mesh (with its per-material triangles under symbols "material<k>"), its skin
// controller or (unskinned) its morph controller, and what the node instantiates.
struct mesh_instance {
    std::string url;
    bool controller = false; // a skin or morph controller, not the geometry
    bool skinned = false;
};
mesh_instance add_mesh(context& c, FbxNode& node, FbxMesh& mesh);
// Joints a skinned mesh instance needs as <skeleton> roots, by node id.
std::vector<std::string> skeleton_roots(context& c, FbxMesh& mesh);
// Animation of node transforms, one clip per animation stack.
void add_animations(context& c);

} // namespace fbx_collada
