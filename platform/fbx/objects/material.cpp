// Materials and file textures: class identities and copies.
#include "objects/material.h"

// Defines the class identities of materials and textures and copies the plain members that the
// base copy does not know.
FBX_OBJECT_CLASS_ID(FbxSurfaceMaterial, FbxObject)
FBX_OBJECT_CLASS_ID(FbxSurfaceLambert, FbxSurfaceMaterial)
FBX_OBJECT_CLASS_ID(FbxSurfacePhong, FbxSurfaceLambert)
FBX_OBJECT_CLASS_ID(FbxTexture, FbxObject)
FBX_OBJECT_CLASS_ID(FbxFileTexture, FbxTexture)

void FbxSurfaceMaterial::copy_to(FbxObject& target) const {
    FbxObject::copy_to(target);
    // Colours and factors are properties and travel with the base copy; this string is an ordinary
    // member.
    static_cast<FbxSurfaceMaterial&>(target).shading_model = shading_model;
}

void FbxFileTexture::copy_to(FbxObject& target) const {
    FbxTexture::copy_to(target);
    auto& t = static_cast<FbxFileTexture&>(target);
    t.file_name = file_name;
    t.relative_file_name = relative_file_name;
}
