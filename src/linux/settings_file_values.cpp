/*
 * Answers registry-style reads from the settings file. openKey turns a root handle and key name
 * into a path, checks that path in the store, and hands out a fresh numeric key. For the
 * system-information key it instead takes the command text once, at opening. queryValue copies a
 * value of an open key into the caller's buffer as a NUL-ended text, and closeKey forgets the key.
 * Every store Failure becomes ErrorFileNotFound rather than an exception.
 */
#include "linux/settings_file_values.h"

#include "core/base/failure.h"
#include "core/base/text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace skarpo::linux {

using core::equalsIgnoringCase;
using core::Failure;

namespace {

struct RootHandle {
    std::uint32_t handle;
    const char* name;
};

// Only these five handles are known; any other root makes openKey return ErrorFileNotFound.
constexpr std::array roots{
    RootHandle{0x80000000, "HKEY_CLASSES_ROOT"},   RootHandle{0x80000001, "HKEY_CURRENT_USER"},
    RootHandle{0x80000002, "HKEY_LOCAL_MACHINE"},  RootHandle{0x80000003, "HKEY_USERS"},
    RootHandle{0x80000005, "HKEY_CURRENT_CONFIG"},
};

constexpr char SystemInformationKey[] = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr char SystemInformationValue[] = "PATH";

// Key names as the registry compares them: without regard to case, empty parts ignored.
std::string normalised(const std::string& keyName) {
    std::string out;
    std::size_t start = 0;
    // Using <= lets the part after the last backslash be taken. For example, "\Software\\Skarpo\"
    // (18 characters) skips the empty parts at 0, 10 and 18 and gives "Software\Skarpo".
    while (start <= keyName.size()) {
        const auto end = std::min(keyName.find('\\', start), keyName.size());
        if (end > start) {
            if (!out.empty())
                out += '\\';
            out += keyName.substr(start, end - start);
        }
        start = end + 1;
    }
    return out;
}

} // namespace

SettingsFileValues::SettingsFileValues(std::unique_ptr<SettingsFile> store,
                                       std::function<std::string()> systemInformation)
    : m_store(std::move(store)), m_systemInformation(std::move(systemInformation)) {}

long SettingsFileValues::openKey(std::uint32_t root, const std::string& keyName, Key& key) {
    const auto rootIt =
        std::find_if(roots.begin(), roots.end(), [root](const auto& r) { return r.handle == root; });
    if (rootIt == roots.end())
        return ErrorFileNotFound;
    const std::string name = normalised(keyName);
    // Gives a path such as "HKEY_CURRENT_USER\Software\Skarpo"; an empty name leaves just the
    // root's name.
    OpenKey open{std::string(rootIt->name) + (name.empty() ? "" : "\\" + name), std::nullopt};
    if (root == HkeyLocalMachine && equalsIgnoringCase(name, SystemInformationKey)) {
        // The command is asked for once, at opening, and kept in the OpenKey, so every query on
        // that key sees the same text. An empty command means the key does not exist.
        std::string command = m_systemInformation ? m_systemInformation() : std::string();
        if (command.empty())
            return ErrorFileNotFound;
        open.systemInformation = std::move(command);
    } else {
        // The store's failures come back as registry codes, since callers of this interface only
        // look at the returned code.
        try {
            if (!m_store->keyExists(open.path))
                return ErrorFileNotFound;
        } catch (const Failure&) {
            return ErrorFileNotFound;
        }
    }
    // Keys count up from 1 because m_lastKey starts at 0 and is incremented first, so 0 never
    // names an open key.
    key = ++m_lastKey;
    m_open.emplace(key, std::move(open));
    return ErrorSuccess;
}

long SettingsFileValues::queryValue(Key key, const std::string& valueName, std::uint32_t& type,
                                    std::span<std::uint8_t> buffer, std::uint32_t& size) {
    const auto it = m_open.find(key);
    if (it == m_open.end())
        return ErrorFileNotFound;
    std::string text;
    if (it->second.systemInformation) {
        if (!equalsIgnoringCase(valueName, SystemInformationValue))
            return ErrorFileNotFound;
        text = *it->second.systemInformation;
    } else {
        try {
            // The path is set again on every query, because a query on another open key may have
            // moved it.
            m_store->setKeyPath(it->second.path);
            if (!m_store->valueExists(valueName))
                return ErrorFileNotFound;
            text = m_store->readValue(valueName);
        } catch (const Failure&) {
            return ErrorFileNotFound;
        }
    }
    // A text value is kept with its closing NUL, as the system stores one.
    const std::size_t needed = text.size() + 1;
    // For "abc" the size is 4. size is set even when the buffer is too small, so the caller can
    // retry with that many bytes. type is only set on success.
    size = static_cast<std::uint32_t>(needed);
    if (needed > buffer.size())
        return ErrorMoreData;
    std::memcpy(buffer.data(), text.c_str(), needed);
    type = RegSz;
    return ErrorSuccess;
}

void SettingsFileValues::closeKey(Key key) {
    // Closing a key that is not open does nothing.
    m_open.erase(key);
}

} // namespace skarpo::linux
