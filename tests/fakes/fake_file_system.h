#pragma once

#include "core/base/file_system.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace skarpo::fakes {

// Files held in memory by their full path. Paths in `folders` are folders and those in `unreadable` cannot be
// read; every path read is recorded in order.
class FakeFileSystem : public core::FileSystem {
  public:
    std::map<std::string, std::string> files;
    std::set<std::string> folders;
    std::set<std::string> unreadable;
    mutable std::vector<std::string> reads;

    Contents readFile(const std::string& path, std::size_t maxBytes) const override {
        reads.push_back(path);
        if (folders.count(path))
            return {Status::Folder, {}};
        if (unreadable.count(path))
            return {Status::Unreadable, {}};
        const auto file = files.find(path);
        if (file == files.end())
            return {Status::Missing, {}};
        if (file->second.size() > maxBytes)
            return {Status::TooLarge, {}};
        return {Status::Ok, file->second};
    }
};

} // namespace skarpo::fakes
