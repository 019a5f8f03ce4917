// Materials (FbxSurfaceMaterial with its Lambert and Phong forms, properties under their
// file names) and file textures.
#pragma once

#include <string>

#include "objects/object.h"

// Declares materials whose colours and factors are named properties, and textures that are little
// more than two paths. Each material class adds its properties to those of its base, and its
// constructor sets the shading model. Textures carry no link to a material here; such links live
// in the connection lists of FbxObject.
class FbxSurfaceMaterial : public FbxObject {
    FBX_OBJECT_CLASS(FbxSurfaceMaterial, FbxObject)
  public:
    // Property names as a file stores them.
    static constexpr const char* sShadingModel = "ShadingModel";
    static constexpr const char* sEmissive = "EmissiveColor";
    static constexpr const char* sEmissiveFactor = "EmissiveFactor";
    static constexpr const char* sAmbient = "AmbientColor";
    static constexpr const char* sAmbientFactor = "AmbientFactor";
    static constexpr const char* sDiffuse = "DiffuseColor";
    static constexpr const char* sDiffuseFactor = "DiffuseFactor";
    static constexpr const char* sSpecular = "SpecularColor";
    static constexpr const char* sSpecularFactor = "SpecularFactor";
    static constexpr const char* sShininess = "ShininessExponent";
    // The bump, normal map, reflection and displacement names have no typed member in the classes
    // below, so they are reached by name, for instance through FindProperty.
    static constexpr const char* sBump = "Bump";
    static constexpr const char* sNormalMap = "NormalMap";
    static constexpr const char* sBumpFactor = "BumpFactor";
    static constexpr const char* sTransparentColor = "TransparentColor";
    static constexpr const char* sTransparencyFactor = "TransparencyFactor";
    static constexpr const char* sReflection = "ReflectionColor";
    static constexpr const char* sReflectionFactor = "ReflectionFactor";
    static constexpr const char* sDisplacementColor = "DisplacementColor";
    static constexpr const char* sDisplacementFactor = "DisplacementFactor";

    // "lambert", "phong" or what the file said.
    FbxString GetShadingModel() const { return FbxString(shading_model); }
    // A plain string, not a property, so copy_to has to carry it. A bare FbxSurfaceMaterial starts
    // with it empty.
    std::string shading_model;
    void copy_to(FbxObject& target) const override;

  protected:
    FbxSurfaceMaterial(FbxManager* manager, const char* name) : FbxObject(manager, name) {}
};

class FbxSurfaceLambert : public FbxSurfaceMaterial {
    FBX_OBJECT_CLASS(FbxSurfaceLambert, FbxSurfaceMaterial)
  public:
    // Colours start black and their factors at 1, except the transparency factor, which starts at
    // 0. A colour set on a new material therefore counts in full without touching its factor.
    FbxPropertyT<FbxDouble3> Emissive{this, sEmissive, FbxDouble3(0, 0, 0)};
    FbxPropertyT<double> EmissiveFactor{this, sEmissiveFactor, 1.0};
    FbxPropertyT<FbxDouble3> Ambient{this, sAmbient, FbxDouble3(0, 0, 0)};
    FbxPropertyT<double> AmbientFactor{this, sAmbientFactor, 1.0};
    FbxPropertyT<FbxDouble3> Diffuse{this, sDiffuse, FbxDouble3(0, 0, 0)};
    FbxPropertyT<double> DiffuseFactor{this, sDiffuseFactor, 1.0};
    FbxPropertyT<FbxDouble3> TransparentColor{this, sTransparentColor, FbxDouble3(0, 0, 0)};
    FbxPropertyT<double> TransparencyFactor{this, sTransparencyFactor, 0.0};

  protected:
    FbxSurfaceLambert(FbxManager* manager, const char* name) : FbxSurfaceMaterial(manager, name) {
        shading_model = "lambert";
    }
};

class FbxSurfacePhong : public FbxSurfaceLambert {
    FBX_OBJECT_CLASS(FbxSurfacePhong, FbxSurfaceLambert)
  public:
    FbxPropertyT<FbxDouble3> Specular{this, sSpecular, FbxDouble3(0, 0, 0)};
    FbxPropertyT<double> SpecularFactor{this, sSpecularFactor, 1.0};
    FbxPropertyT<double> Shininess{this, sShininess, 20.0};

  protected:
    FbxSurfacePhong(FbxManager* manager, const char* name) : FbxSurfaceLambert(manager, name) {
        // Base constructors run first, so this replaces the "lambert" that FbxSurfaceLambert has
        // just stored.
        shading_model = "phong";
    }
};

// Adds no data of its own; it gives textures a common class to be matched by.
class FbxTexture : public FbxObject {
    FBX_OBJECT_CLASS(FbxTexture, FbxObject)
  protected:
    FbxTexture(FbxManager* manager, const char* name) : FbxObject(manager, name) {}
};

// A texture read from an image file: the path as stored, and the path relative to the
// scene file.
class FbxFileTexture : public FbxTexture {
    FBX_OBJECT_CLASS(FbxFileTexture, FbxTexture)
  public:
    // Points into file_name, so the result is good only until the name is next set or the texture
    // is destroyed.
    const char* GetFileName() const { return file_name.c_str(); }
    bool SetFileName(const char* name) {
        // A null name clears the path. The path is stored as given and no file is looked for,
        // which is why the result is true whatever is passed.
        file_name = name ? name : "";
        return true;
    }
    const char* GetRelativeFileName() const { return relative_file_name.c_str(); }
    bool SetRelativeFileName(const char* name) {
        // Independent of SetFileName: setting one path leaves the other as it was.
        relative_file_name = name ? name : "";
        return true;
    }

    std::string file_name;
    std::string relative_file_name;
    void copy_to(FbxObject& target) const override;

  protected:
    FbxFileTexture(FbxManager* manager, const char* name) : FbxTexture(manager, name) {}
};
