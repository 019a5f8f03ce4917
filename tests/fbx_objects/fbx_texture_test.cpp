// Textures and their videos written where the scene was not read: image files found beside
// the input are named from the output's folder, embedded images stay embedded while the file
// they name exists nowhere, and a texture read from ASCII keeps the types and name forms that
// readers expect.
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <filesystem>
#include <fstream>

#include "corpus.h"
#include "records/record.h"
#include "temp_path.h"

namespace fs = std::filesystem;

namespace {

// A triangle with a phong material whose diffuse colour is the texture "wood" (the image
// "wood.png" beside the file), stored as ASCII files store it: class-prefixed names and
// whole numbers for the UV translation and scaling.
const char* ascii_fixture = R"(; FBX 7.5.0 project file
FBXHeaderExtension:  {
	FBXHeaderVersion: 1003
	FBXVersion: 7500
}
Objects:  {
	Geometry: 10, "Geometry::tri", "Mesh" {
		Vertices: *9 {
			a: 0,0,0,1,0,0,0,1,0
		}
		PolygonVertexIndex: *3 {
			a: 0,1,-3
		}
		GeometryVersion: 124
		LayerElementUV: 0 {
			Version: 101
			Name: "map"
			MappingInformationType: "ByPolygonVertex"
			ReferenceInformationType: "Direct"
			UV: *6 {
				a: 0,0,1,0,0,1
			}
		}
		LayerElementMaterial: 0 {
			Version: 101
			Name: ""
			MappingInformationType: "AllSame"
			ReferenceInformationType: "IndexToDirect"
			Materials: *1 {
				a: 0
			}
		}
		Layer: 0 {
			Version: 100
			LayerElement:  {
				Type: "LayerElementUV"
				TypedIndex: 0
			}
			LayerElement:  {
				Type: "LayerElementMaterial"
				TypedIndex: 0
			}
		}
	}
	Model: 20, "Model::tri", "Mesh" {
		Version: 232
	}
	Material: 30, "Material::paint", "" {
		Version: 102
		ShadingModel: "phong"
		Properties70:  {
			P: "DiffuseColor", "Color", "", "A",1,1,1
		}
	}
	Texture: 40, "Texture::wood", "" {
		Type: "TextureVideoClip"
		Version: 202
		TextureName: "Texture::wood"
		Media: "Video::wood"
		FileName: "wood.png"
		RelativeFilename: "wood.png"
		ModelUVTranslation: 0,0
		ModelUVScaling: 1,1
		Texture_Alpha_Source: "None"
		Cropping: 0,0,0,0
	}
	Video: 50, "Video::wood", "Clip" {
		Type: "Clip"
		Filename: "wood.png"
		RelativeFilename: "wood.png"
	}
}
Connections:  {
	C: "OO",20,0
	C: "OO",10,20
	C: "OO",30,20
	C: "OP",40,30, "DiffuseColor"
	C: "OO",50,40
}
)";

// A folder of the running test's own, empty.
fs::path fresh_folder(const char* name) {
    fs::path folder = temp_path(std::string("_") + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The object records of a written file, by their names.
struct written_file {
    fbx_io::document doc;
    explicit written_file(const fs::path& path) {
        std::string error;
        EXPECT_TRUE(fbx_io::read_document_file(path.string(), doc, error)) << error;
    }
    std::vector<const fbx_io::record*> objects(const char* kind) const {
        std::vector<const fbx_io::record*> out;
        for (const fbx_io::record& top : doc.records)
            if (top.name == "Objects")
                for (const fbx_io::record& o : top.children)
                    if (o.name == kind) out.push_back(&o);
        return out;
    }
};

const fbx_io::record* child(const fbx_io::record& r, const char* name) {
    for (const fbx_io::record& c : r.children)
        if (c.name == name) return &c;
    return nullptr;
}

std::string text(const fbx_io::record& r, const char* name) {
    const fbx_io::record* c = child(r, name);
    return c && !c->values.empty() ? fbx_values::to_string(c->values[0]) : std::string();
}

std::string object_name(const fbx_io::record& r) {
    const std::string stored = r.values.size() > 1 ? fbx_values::to_string(r.values[1]) : std::string();
    std::string_view name, cls;
    fbx_io::split_object_name(stored, name, cls);
    return std::string(name);
}

// A relative name as another system's tool may store it, from `folder`.
fs::path from_folder(const fs::path& folder, std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    return folder / name;
}

class TextureFileTest : public ::testing::Test {
  protected:
    FbxManager* manager = FbxManager::Create();
    ~TextureFileTest() override { manager->Destroy(); }

    // The file read, cloned as a save does, and the clone written as 7.3 binary into `out`.
    void read_and_write(const fs::path& in, const fs::path& out) {
        std::string error;
        FbxScene* scene = load_scene(manager, in.string(), error);
        ASSERT_NE(scene, nullptr) << error;
        FbxScene* clone = static_cast<FbxScene*>(scene->Clone(FbxObject::eDeepClone));
        ASSERT_TRUE(save_scene(manager, clone, out.string(), false, error)) << error;
        clone->Destroy(true);
    }
};

TEST_F(TextureFileTest, AsciiTextureIsReadByAnotherReaderFromTheBinaryOutput) {
    const fs::path input_folder = fresh_folder("in"), output_folder = fresh_folder("out");
    std::ofstream(input_folder / "tri.fbx") << ascii_fixture;
    std::ofstream(input_folder / "wood.png") << "not really an image";
    const fs::path output = output_folder / "tri.fbx";
    read_and_write(input_folder / "tri.fbx", output);

    written_file file(output);
    ASSERT_EQ(file.objects("Texture").size(), 1u);
    const fbx_io::record& texture = *file.objects("Texture")[0];
    for (const char* name : {"ModelUVTranslation", "ModelUVScaling"}) {
        const fbx_io::record* r = child(texture, name);
        ASSERT_NE(r, nullptr) << name;
        ASSERT_EQ(r->values.size(), 2u) << name;
        for (const fbx_io::value& v : r->values)
            EXPECT_EQ(v.type, fbx_io::value_type::float64) << name;
    }
    // Names of objects in the binary form, as binary files hold them.
    EXPECT_EQ(text(texture, "TextureName"), fbx_io::binary_object_name("wood", "Texture"));
    EXPECT_EQ(text(texture, "Media"), fbx_io::binary_object_name("wood", "Video"));
    // The image is named from the output's folder.
    EXPECT_TRUE(fs::exists(from_folder(output_folder, text(texture, "RelativeFilename"))))
        << text(texture, "RelativeFilename");
    EXPECT_TRUE(fs::equivalent(text(texture, "FileName"), input_folder / "wood.png"));

    Assimp::Importer importer;
    const aiScene* theirs = importer.ReadFile(output.string(), 0);
    ASSERT_NE(theirs, nullptr) << importer.GetErrorString();
    ASSERT_EQ(theirs->mNumMaterials, 1u);
    aiString path;
    ASSERT_EQ(theirs->mMaterials[0]->GetTexture(aiTextureType_DIFFUSE, 0, &path), AI_SUCCESS);
    EXPECT_TRUE(fs::exists(from_folder(output_folder, path.C_Str()))) << path.C_Str();
    fs::remove_all(input_folder);
    fs::remove_all(output_folder);
}

TEST_F(TextureFileTest, ImagesFoundBesideTheInputOrEmbeddedStillResolve) {
    struct Case {
        const char* file;
        std::vector<std::string> found; // videos whose image is beside the input
    };
    const Case cases[] = {
        {"blender_293_embedded_textures_7400_binary.fbx", {}},
        {"maya_textured_cube_7500_binary.fbx", {"file1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path input = fs::path(TRIMVIEW_SHARED_MODELS) / "fbx" / c.file;
        if (!fs::exists(input)) GTEST_SKIP() << c.file << " is not in the shared models";
        const fs::path output_folder = fresh_folder("out");
        const fs::path output = output_folder / "reduced.fbx";
        read_and_write(input, output);
        written_file before(input), after(output);
        ASSERT_EQ(after.objects("Video").size(), before.objects("Video").size());
        for (size_t v = 0; v < before.objects("Video").size(); ++v) {
            const fbx_io::record &was = *before.objects("Video")[v], &is = *after.objects("Video")[v];
            const std::string name = object_name(was);
            SCOPED_TRACE(name);
            const bool found = std::find(c.found.begin(), c.found.end(), name) != c.found.end();
            if (found) {
                // Pointed at from the output, no longer embedded.
                EXPECT_TRUE(fs::exists(from_folder(output_folder, text(is, "RelativeFilename"))));
                EXPECT_EQ(child(is, "Content"), nullptr);
            } else {
                // The embedded copy is the only one: kept, under the names it had.
                ASSERT_NE(child(is, "Content"), nullptr);
                EXPECT_EQ(child(is, "Content")->values[0].payload, child(was, "Content")->values[0].payload);
                EXPECT_EQ(text(is, "RelativeFilename"), text(was, "RelativeFilename"));
            }
        }
        // Each texture names its image as its video does, so a reader pairs them.
        for (const fbx_io::record* texture : after.objects("Texture")) {
            SCOPED_TRACE(object_name(*texture));
            bool paired = false;
            for (const fbx_io::record* video : after.objects("Video"))
                paired = paired || text(*video, "RelativeFilename") == text(*texture, "RelativeFilename");
            EXPECT_TRUE(paired) << text(*texture, "RelativeFilename");
        }
        fs::remove_all(output_folder);
    }
}

} // namespace
