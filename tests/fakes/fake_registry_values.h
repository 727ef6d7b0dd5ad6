#pragma once

#include "core/base/registry_values.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace skarpo::fakes {

// Registry values held as raw bytes with their type, under key names of HKEY_LOCAL_MACHINE (other roots have
// no keys); names are compared exactly. Records the keys asked for and how many were closed.
class FakeRegistryValues : public core::RegistryValues {
  public:
    struct Value {
        std::uint32_t type;
        std::vector<std::uint8_t> bytes;
    };

    // A text value: its bytes as given, with a closing NUL when `nul` is true.
    static Value text(const std::string& t, bool nul = true) {
        std::vector<std::uint8_t> bytes(t.begin(), t.end());
        if (nul)
            bytes.push_back(0);
        return {RegSz, bytes};
    }
    void set(const std::string& key, const std::string& name, Value value) {
        keys[key][name] = std::move(value);
    }

    long openKey(std::uint32_t root, const std::string& keyName, Key& key) override {
        opened.push_back(keyName);
        if (root != HkeyLocalMachine || !keys.count(keyName))
            return ErrorFileNotFound;
        key = ++m_last;
        m_open[key] = keyName;
        return ErrorSuccess;
    }
    long queryValue(Key key, const std::string& valueName, std::uint32_t& type,
                    std::span<std::uint8_t> buffer, std::uint32_t& size) override {
        const auto& values = keys.at(m_open.at(key));
        const auto it = values.find(valueName);
        if (it == values.end())
            return ErrorFileNotFound;
        size = static_cast<std::uint32_t>(it->second.bytes.size());
        if (it->second.bytes.size() > buffer.size())
            return ErrorMoreData;
        std::copy(it->second.bytes.begin(), it->second.bytes.end(), buffer.begin());
        type = it->second.type;
        return ErrorSuccess;
    }
    void closeKey(Key key) override {
        m_open.erase(key);
        ++closed;
    }

    // Keys that are open now.
    std::size_t openCount() const { return m_open.size(); }

    std::map<std::string, std::map<std::string, Value>> keys;
    std::vector<std::string> opened;
    int closed = 0;

  private:
    Key m_last = 0;
    std::map<Key, std::string> m_open;
};

} // namespace skarpo::fakes
