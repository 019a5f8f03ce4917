// FBX SDK helpers of the scene model: creating and destroying the SDK objects of a scene,
// exporting a scene, storing bind poses and a node's global transform.
#pragma once

#include "fbxsdk.h"

// A manager with IO settings "IOSRoot", plug-ins from the program's folder, and the scene
// "My Scene". Ends the process with exit code 1 when the manager or the scene cannot be made.
void InitializeSdkObjects(FbxManager*& manager, FbxScene*& fbx_scene);

// Destroys the manager and every FBX object it still owns; a null manager is ignored.
void DestroySdkObjects(FbxManager* manager);

// Exports the document with the writer of that id (an unknown id: the first FBX ascii writer,
// else the native one), requesting the file version "FBX201300". True when the file was
// written; otherwise the exporter's status is copied into `status` when one is given.
bool SaveScene(FbxManager* manager, FbxDocument* document, const char* file_name, int writer_id,
               bool embed_media, FbxStatus* status = nullptr);

// Adds to the scene a bind pose, named after the node, holding every bone of the node's skins
// with its ancestors and then the node itself, when the node's attribute is a skinned mesh,
// NURBS or patch with at least one cluster.
void StoreBindPose(FbxScene* scene, FbxNode* node);

// Appends the node's ancestors from the root down and then the node, each only when the list
// does not hold it yet; nothing for a null node.
void AddNodeRecursively(FbxArray<FbxNode*>& nodes, FbxNode* node);

// The node's global transform at the time (source pivot, no target, no forced evaluation).
FbxAMatrix GetGlobalPosition(FbxNode* node, const FbxTime& time);
