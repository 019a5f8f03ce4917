// Read throughput (MB/s of file bytes) of the binary and ASCII readers on the largest test
// files, and of the writers on the same trees.
#include "records/record.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Times fbx_io's reader and writer on FBX files held in memory. load_models collects the files
// that parse, largest first, and main registers a read and a write benchmark for up to three of
// each encoding. The registered functions get pointers to the loaded models, so disk access stays
// outside the timings and the list must stay unchanged until the benchmarks have run.
struct model {
    std::string name;
    std::string bytes;
    bool binary = false;
};

std::vector<model> load_models() {
    std::vector<model> all;
    for (const char* root : {TRIMVIEW_ASSIMP_MODELS "/FBX", TRIMVIEW_SHARED_MODELS "/fbx"}) {
        std::error_code ec;
        // With the error_code the test does not throw, so a root that is not there is just
        // skipped.
        if (!std::filesystem::is_directory(root, ec)) continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec)) {
            std::string ext = e.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (!e.is_regular_file() || ext != ".fbx") continue;
            std::ifstream in(e.path(), std::ios::binary);
            model m{e.path().filename().string(),
                    std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
            fbx_io::document doc;
            std::string error;
            // This untimed parse both filters the files and tells their encoding, which main needs
            // for grouping.
            if (!fbx_io::read_document(reinterpret_cast<const unsigned char*>(m.bytes.data()), m.bytes.size(),
                                       doc, error))
                continue; // broken on purpose
            m.binary = doc.binary;
            all.push_back(std::move(m));
        }
    }
    // main takes the first matches it meets, so this descending order is what makes them the
    // largest.
    std::sort(all.begin(), all.end(),
              [](const model& a, const model& b) { return a.bytes.size() > b.bytes.size(); });
    return all;
}

void read_model(benchmark::State& state, const model* m) {
    for (auto _ : state) {
        // Declared inside the loop, so every iteration parses into a fresh document; building and
        // freeing it is part of the measured time.
        fbx_io::document doc;
        std::string error;
        bool ok = fbx_io::read_document(reinterpret_cast<const unsigned char*>(m->bytes.data()),
                                        m->bytes.size(), doc, error);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * m->bytes.size()));
}

void write_model(benchmark::State& state, const model* m) {
    fbx_io::document doc;
    std::string error, out;
    // Parsed once before the timed loop. The result is not tested, as load_models kept only files
    // that this same call accepted.
    fbx_io::read_document(reinterpret_cast<const unsigned char*>(m->bytes.data()), m->bytes.size(), doc,
                          error);
    // Writes in the encoding the file came in, so the read and write figures of a label concern
    // the same format.
    const auto enc = m->binary ? fbx_io::encoding::binary : fbx_io::encoding::ascii;
    for (auto _ : state) {
        fbx_io::write_document(doc, enc, 7300, out, error);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts the bytes of the written output, which may differ in size from the source file.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

} // namespace

int main(int argc, char** argv) {
    // The benchmarks registered below keep the addresses of these elements; adding to or
    // reordering the vector before they run would leave them pointing at the wrong place.
    static const std::vector<model> models = load_models();
    if (models.empty()) {
        std::fprintf(stderr, "no FBX models under %s/FBX or %s/fbx\n", TRIMVIEW_ASSIMP_MODELS,
                     TRIMVIEW_SHARED_MODELS);
        return 1;
    }
    // The three largest files of each encoding.
    for (bool binary : {true, false}) {
        int taken = 0;
        for (const model& m : models) {
            // The count restarts for each encoding, and one with fewer than three files simply
            // registers fewer benchmarks.
            if (m.binary != binary || taken == 3) continue;
            ++taken;
            std::string label = std::string(binary ? "binary/" : "ascii/") + m.name;
            benchmark::RegisterBenchmark(("read/" + label).c_str(), read_model, &m)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("write/" + label).c_str(), write_model, &m)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
