// FBX SDK helpers: set-up and tear-down of a scene's SDK objects, export, bind poses.
#include "myfbxutility.h"

#include <cstdio>
#include <cstdlib>


// Covers the life of a scene's SDK objects: creation, bind poses, export and destruction. The
// manager made here owns the IO settings that SaveScene later adjusts, and destroying it takes the
// remaining objects with it. StoreBindPose gathers bones through AddNodeRecursively and reads
// their transforms through GetGlobalPosition. Failure to create the objects ends the process,
// while a failed export is reported to the caller.
void InitializeSdkObjects(FbxManager*& manager, FbxScene*& fbx_scene) {
    manager = FbxManager::Create();
    if (!manager) {
        std::printf("Error: Unable to create FBX Manager!\n");
        std::exit(1);
    }
    FbxIOSettings* settings = FbxIOSettings::Create(manager, "IOSRoot");
    manager->SetIOSettings(settings);
    manager->LoadPluginsDirectory(FbxGetApplicationDirectory(), nullptr);
    fbx_scene = FbxScene::Create(manager, "My Scene");
    if (!fbx_scene) {
        std::printf("Error: Unable to create FBX scene!\n");
        std::exit(1);
    }
}

void DestroySdkObjects(FbxManager* manager) {
    if (manager) manager->Destroy();
}

bool SaveScene(FbxManager* manager, FbxDocument* document, const char* file_name, int writer_id,
               bool embed_media, FbxStatus* status) {
    FbxExporter* exporter = FbxExporter::Create(manager, "");
    FbxIOPluginRegistry* registry = manager->GetIOPluginRegistry();
    if (writer_id < 0 || writer_id >= registry->GetWriterFormatCount()) {
        // The native writer is set first, so it stays in place when the loop finds no FBX writer
        // with "ascii" in its description. An id of -1 therefore always leads to this choice.
        writer_id = registry->GetNativeWriterFormat();
        for (int i = 0; i < registry->GetWriterFormatCount(); ++i) {
            if (!registry->WriterIsFBX(i)) continue;
            FbxString description = registry->GetWriterFormatDescription(i);
            // Find returns -1 when the text is absent, and 0 is a valid match at the start.
            if (description.Find("ascii") >= 0) {
                writer_id = i;
                break;
            }
        }
    }

    // A manager made without IO settings exports with the exporter's defaults.
    FbxIOSettings* settings = manager->GetIOSettings();
    // These are the manager's own settings, not a copy, so the values stay set after this export.
    // Only the embedding flag depends on the caller.
    if (settings) {
        settings->SetBoolProp("Export|AdvOptGrp|Fbx|Material", true);
        settings->SetBoolProp("Export|AdvOptGrp|Fbx|Texture", true);
        settings->SetBoolProp("Export|AdvOptGrp|Fbx|EMBEDDED", embed_media);
        settings->SetBoolProp("Export|AdvOptGrp|Fbx|Shape", true);
        settings->SetBoolProp("Export|AdvOptGrp|Fbx|Gobo", true);
        settings->SetBoolProp("Export|AdvOptGrp|Fbx|Animation", true);
        settings->SetBoolProp("Export|AdvOptGrp|Fbx|Global_Settings", true);
    }

    exporter->SetFileExportVersion(FbxString("FBX201300"), FbxSceneRenamer::eNone);
    if (!exporter->Initialize(file_name, writer_id, settings)) {
#ifndef TRIMBATCH_BUILD
        std::printf("Call to FbxExporter::Initialize() failed.\n");
        std::printf("Error returned: %s\n\n", exporter->GetStatus().GetErrorString());
#endif
        // The status belongs to the exporter, so it has to be copied before the exporter is
        // destroyed.
        if (status) *status = exporter->GetStatus();
        exporter->Destroy(false);
        return false;
    }
    const bool exported = exporter->Export(document, false);
    if (!exported && status) *status = exporter->GetStatus();
    exporter->Destroy(false);
    return exported;
}

namespace {

bool can_have_bind_pose(const FbxNodeAttribute* attribute) {
    if (!attribute) return false;
    const FbxNodeAttribute::EType type = attribute->GetAttributeType();
    return type == FbxNodeAttribute::eMesh || type == FbxNodeAttribute::eNurbs ||
           type == FbxNodeAttribute::ePatch;
}

FbxSkin* skin_of(const FbxGeometry* geometry, int index) {
    return static_cast<FbxSkin*>(geometry->GetDeformer(index, FbxDeformer::eSkin));
}

} // namespace

// Works in two passes: the first counts clusters, the second collects the bones they link to.
// Nodes of another kind, and skins without clusters, leave the list empty, and then no pose is
// created.
void StoreBindPose(FbxScene* scene, FbxNode* node) {
    FbxArray<FbxNode*> nodes;
    const FbxGeometry* geometry = node && can_have_bind_pose(node->GetNodeAttribute())
                                      ? FbxCast<FbxGeometry>(node->GetNodeAttribute())
                                      : nullptr;
    if (geometry) {
        const int skins = geometry->GetDeformerCount(FbxDeformer::eSkin);
        int clusters = 0;
        for (int d = 0; d < skins; ++d)
            if (FbxSkin* skin = skin_of(geometry, d)) clusters += skin->GetClusterCount();
        if (skins > 0 && clusters != 0) {
            for (int d = 0; d < skins; ++d) {
                FbxSkin* skin = skin_of(geometry, d);
                if (!skin) continue;
                for (int c = 0; c < skin->GetClusterCount(); ++c) {
                    FbxCluster* cluster = skin->GetCluster(c);
                    // Clusters without a linked bone add nothing. The bone's ancestors go in with
                    // it, so the pose holds the whole chain up to the root.
                    if (FbxNode* link = cluster ? cluster->GetLink() : nullptr)
                        AddNodeRecursively(nodes, link);
                }
            }
            nodes.InsertAt(nodes.GetCount(), node);
        }
    }
    if (nodes.GetCount() > 0) {
        FbxPose* pose = FbxPose::Create(scene, node->GetName());
        pose->SetIsBindPose(true);
        for (int i = 0; i < nodes.GetCount(); ++i) {
            FbxNode* member = nodes.GetAt(i);
            // The infinite time asks the SDK for the node's default transform, without evaluating
            // animation curves.
            const FbxMatrix matrix(GetGlobalPosition(member, FBXSDK_TIME_INFINITE));
            // The false marks the matrix as global rather than local, matching what
            // GetGlobalPosition returns.
            pose->Add(member, matrix, false, true);
        }
        scene->AddPose(pose);
    }
    nodes.Clear();
}

// Recursing into the parent before adding the node puts the root first. The search keeps shared
// ancestors single: for bones knee and arm, both under hip under root, the list becomes root, hip,
// knee, arm.
void AddNodeRecursively(FbxArray<FbxNode*>& nodes, FbxNode* node) {
    if (!node) return;
    AddNodeRecursively(nodes, node->GetParent());
    if (nodes.Find(node) == -1) nodes.InsertAt(nodes.GetCount(), node);
}

FbxAMatrix GetGlobalPosition(FbxNode* node, const FbxTime& time) {
    // The identity for a null node.
    return node ? node->EvaluateGlobalTransform(time, FbxNode::eSourcePivot, false, false) : FbxAMatrix();
}
