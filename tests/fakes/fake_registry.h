#pragma once

#include "core/base/failure.h"
#include "core/base/registry.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace skarpo::fakes {

// An in-memory registry for tests. Every call is recorded in order as a text:
//   "KeyPath HKEY_LOCAL_MACHINE\software", "ReadValue Demarrage", "WriteValue Heure=1", "ValueExists Fois",
//   "CreateKey Skarpo", "CheckReadable"
// and a call can be made to fail: when its text equals `failOn`, or `failWhen` gives true for it, it is
// recorded, changes nothing and throws skarpo::core::Failure naming `where`. Key paths and value names are
// compared exactly. With `stores` off, writes and new keys are recorded and dropped: a program over it finds
// nothing stored, ever, and keeps the texts its controls start with.
class FakeRegistry : public core::Registry {
  public:
    using Values = std::map<std::string, std::string>;

    // Full key path -> value name -> text.
    std::map<std::string, Values> keys;
    std::vector<std::string> calls;
    std::string failOn;
    std::function<bool(const std::string& call)> failWhen;
    // The place a failure names, as the settings file's path would be.
    std::string where = "/home/jo/.config/skarpo/skarpo.conf";
    bool stores = true;

    void setKeyPath(const std::string& path) override {
        record("KeyPath " + path);
        m_path = path;
    }
    std::string keyPath() const override { return m_path; }

    std::string readValue(const std::string& name) override {
        record("ReadValue " + name);
        const auto key = keys.find(m_path);
        if (key == keys.end())
            return {};
        const auto value = key->second.find(name);
        return value == key->second.end() ? std::string() : value->second;
    }

    void writeValue(const std::string& name, const std::string& data) override {
        record("WriteValue " + name + "=" + data);
        if (stores)
            keys[m_path][name] = data;
    }

    bool valueExists(const std::string& name) override {
        record("ValueExists " + name);
        const auto key = keys.find(m_path);
        return key != keys.end() && key->second.count(name) != 0;
    }

    void checkReadable() override { record("CheckReadable"); }

    void createKey(const std::string& name) override {
        record("CreateKey " + name);
        if (stores)
            keys[name.empty() ? m_path : m_path + "\\" + name];
    }

    // The text of a value, or "<missing>", for readable expectations.
    std::string value(const std::string& path, const std::string& name) const {
        const auto key = keys.find(path);
        if (key == keys.end() || key->second.count(name) == 0)
            return "<missing>";
        return key->second.at(name);
    }

  private:
    void record(const std::string& call) {
        calls.push_back(call);
        if (call == failOn || (failWhen && failWhen(call)))
            throw core::Failure("failing on purpose: " + call, where);
    }

    std::string m_path;
};

} // namespace skarpo::fakes
