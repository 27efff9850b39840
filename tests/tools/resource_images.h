#pragma once
// Resource-only images made in memory from resources and their bytes, for
// the PE writer's tests under Wine and natively.

#include <cstring>
#include <string>
#include <vector>

#include "tools/picture_library/pe_writer/resource_image.h"

namespace test_tools {

// A resource to write and to find again: its entry and its bytes.
struct Resource {
    picture_library::ResourceEntry entry;
    std::string bytes;
};

// The sealed image, each resource's bytes in place; empty when the writer
// refuses the entries.
inline std::vector<unsigned char> ImageOf(const std::vector<Resource>& resources)
{
    std::vector<picture_library::ResourceEntry> entries;
    for (const Resource& resource : resources)
        entries.push_back(resource.entry);
    std::vector<unsigned char> image;
    std::vector<size_t> offsets;
    if (!picture_library::LayOutResourceImage(entries, &image, &offsets))
        return {};
    for (size_t i = 0; i < resources.size(); ++i)
        std::memcpy(image.data() + offsets[i], resources[i].bytes.data(), resources[i].bytes.size());
    picture_library::SealResourceImage(&image);
    return image;
}

}  // namespace test_tools
