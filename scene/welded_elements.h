// Per-corner attributes of a rebuilt mesh (UV sets, normals, colours) as layer elements by
// polygon vertex with index to direct reference: each distinct value stored once.
#pragma once

#include <bit>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "body.h"
#include "fbxsdk.h"
#include "weld_functors.h"

namespace quorin {

// Colours weld as positions and UVs do: exact hash, 127 units in the last place per channel.
struct ColorHash {
    std::size_t operator()(const body::Color& c) const {
        return one_x_mesh::sign_widened(
            std::bit_cast<std::uint32_t>(c.r) ^ std::bit_cast<std::uint32_t>(c.g) ^
            std::bit_cast<std::uint32_t>(c.b) ^ std::bit_cast<std::uint32_t>(c.a));
    }
};

struct ColorCompare {
    bool operator()(const body::Color& a, const body::Color& b) const {
        using one_x_mesh::within_127_ulps;
        return within_127_ulps(a.r, b.r) && within_127_ulps(a.g, b.g) && within_127_ulps(a.b, b.b) &&
               within_127_ulps(a.a, b.a);
    }
};

// Fills `element` from the body's per-corner `values` for the n corners of a block: the
// direct array holds one entry per weld class in order of first use, the index array one
// entry per corner. A corner past the values takes `fallback`.
template <class Hash, class Compare, class Value, class Element, class Convert>
void write_welded(Element& element, const std::vector<Value>& values, const int* corners, int n,
                  const Value& fallback, Convert to_direct) {
    element.SetMappingMode(FbxLayerElement::eByPolygonVertex);
    element.SetReferenceMode(FbxLayerElement::eIndexToDirect);
    auto& index = element.GetIndexArray();
    auto& direct = element.GetDirectArray();
    index.SetCount(n);
    direct.SetCount(n);
    std::unordered_map<Value, int, Hash, Compare> weld;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const size_t corner = static_cast<size_t>(corners[i]);
        const Value& v = corner < values.size() ? values[corner] : fallback;
        auto [entry, inserted] = weld.try_emplace(v, count);
        if (inserted) direct.SetAt(count++, to_direct(v));
        index.SetAt(i, entry->second);
    }
    direct.SetCount(count);
}

// Appends `from`'s values behind `to`'s, its per-corner indices shifted by `value_offset`
// and placed from `corner_offset` on.
template <class Element>
void append_welded(Element* to, const Element* from, int value_offset, int corner_offset, int corners) {
    if (!to || !from) return;
    auto& direct = to->GetDirectArray();
    const int values = from->GetDirectArray().GetCount();
    direct.SetCount(value_offset + values);
    for (int i = 0; i < values; ++i)
        direct.SetAt(value_offset + i, from->GetDirectArray().GetAt(i));
    auto& index = to->GetIndexArray();
    index.SetCount(corner_offset + corners);
    for (int i = 0; i < corners; ++i)
        index.SetAt(corner_offset + i, from->GetIndexArray().GetAt(i) + value_offset);
}

} // namespace quorin
