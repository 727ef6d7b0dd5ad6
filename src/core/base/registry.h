#pragma once

#include <string>

namespace skarpo::core {

// Where the settings store and the language choice keep their values: text values under keys addressed by
// full text paths such as "HKEY_LOCAL_MACHINE\software\Skarpo" (the names the settings file keeps).
// Operations that fail throw skarpo::core::Failure.
class Registry {
  public:
    virtual ~Registry() = default;

    // Every later operation addresses this key until the path is set again.
    virtual void setKeyPath(const std::string& path) = 0;
    virtual std::string keyPath() const = 0;
    // The stored text; the empty text, without a failure, for a missing value.
    virtual std::string readValue(const std::string& name) = 0;
    // Creates or replaces the value; it is on disk when this returns.
    virtual void writeValue(const std::string& name, const std::string& data) = 0;
    virtual bool valueExists(const std::string& name) = 0;
    // Creates the subkey under the current key; harmless when it exists.
    virtual void createKey(const std::string& name) = 0;
    // Throws when part of what is stored cannot be read, since a write would keep only the part that could;
    // a store that does not exist yet is whole.
    virtual void checkReadable() = 0;
};

} // namespace skarpo::core
