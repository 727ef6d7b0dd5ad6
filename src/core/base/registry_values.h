#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace skarpo::core {

// Reading registry values as the system gives them: a type and raw bytes. Keys are opened for reading only.
// Results are the system's error codes: 0 for success.
class RegistryValues {
  public:
    using Key = std::uint32_t;

    static constexpr std::uint32_t HkeyLocalMachine = 0x80000002;
    enum Type : std::uint32_t { RegSz = 1, RegDword = 4 };
    enum Error : long { ErrorSuccess = 0, ErrorFileNotFound = 2, ErrorMoreData = 234 };

    virtual ~RegistryValues() = default;
    // Opens `keyName` (parts separated by "\") under the root for reading; `key` names it until closed.
    virtual long openKey(std::uint32_t root, const std::string& keyName, Key& key) = 0;
    // Reads a value into `buffer`: on success `type` and `size` (the number of bytes written) are set; a
    // value larger than the buffer gives ErrorMoreData and its size. A text value is stored with its closing
    // NUL.
    virtual long queryValue(Key key, const std::string& valueName, std::uint32_t& type,
                            std::span<std::uint8_t> buffer, std::uint32_t& size) = 0;
    virtual void closeKey(Key key) = 0;
};

} // namespace skarpo::core
