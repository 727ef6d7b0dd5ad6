#pragma once

#include "core/base/internet.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace skarpo::core::connection {

// An ordered collection of URLs, each stored under itself as key: one URL cannot be added twice.
class SiteCollection {
  public:
    // False when the URL is already present.
    bool add(const std::string& url);
    const std::vector<std::string>& items() const { return m_items; }
    std::size_t count() const { return m_items.size(); }
    void clear() { m_items.clear(); }

  private:
    std::vector<std::string> m_items;
};

// Is this computer on line now, and by what means. Every read of a state property asks the system afresh.
class Connection {
  public:
    static constexpr std::int16_t True = -1;
    static constexpr std::int16_t False = 0;

    // The two pages the probe tries, in this order: a portal first, then a news site.
    static const char* const PortalSite;
    static const char* const NewsSite;

    explicit Connection(core::Internet& internet);

    // The collection itself, shared: changes made through it are seen by this object.
    std::shared_ptr<SiteCollection> TestSitesConnus() const { return m_sites; }
    void TestSitesConnus(std::shared_ptr<SiteCollection> sites) { m_sites = std::move(sites); }

    std::int16_t Connected();
    std::int32_t ConnectMode();
    std::string ConnectModeDesc();
    bool Raccrocher();
    void Actualiser();

  private:
    bool TesterSites();

    core::Internet& m_internet;
    std::int16_t m_connected = False;
    std::int32_t m_flags = 0;
    std::string m_kind;
    std::shared_ptr<SiteCollection> m_sites;
};

} // namespace skarpo::core::connection
