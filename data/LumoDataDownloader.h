#pragma once
// Fresh copies of the six data tables from the web host. The downloader is
// a short-lived scene object: at its first step it starts six GET requests
// at once (the base URL followed by "/game-data/<table>.csv"), loads each
// table as its text arrives, raises its error flag when a download fails,
// and removes itself in the first frame after all six have loaded.
//
// A download fails when the request fails, when the answer's HTTP status is
// not 2xx, when its text is larger than MAX_TABLE_BYTES (also after
// decompression), when the download and load together take longer than
// REQUEST_TIMEOUT from the downloader's start, or when the text is not the
// whole table (LumoCSVTable::LoadDownloaded); the error is logged and the
// table keeps what it held. A downloader with its error flag set stays until
// its owner (the loading screen, which retries with a new one) destroys it.
//
// Without a base URL (LumoDataHost) nothing is requested: the object
// removes itself and the shipped tables serve.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace lumo {

class LumoDataDownloader : public Component {
public:
    static constexpr int TABLE_COUNT = 6;
    // Seconds from the start for every table to be downloaded and loaded; a
    // table that has not by then fails.
    static constexpr double REQUEST_TIMEOUT = 30;
    // The largest table text taken in; the shipped tables are a few kB.
    static constexpr size_t MAX_TABLE_BYTES = 4 * 1024 * 1024;
    // The tables in the order their downloads start.
    static constexpr std::array<const char*, TABLE_COUNT> DOWNLOAD_ORDER = {"Quest",     "Item",      "Mission",
                                                                           "StageItem", "StageLock", "WorldHistory"};

    struct S_Download {
        std::string strName;   // table name
        std::string strPath;   // "/game-data/Quest.csv"
        bool IsEnded = false;  // the request has been answered or has failed
        bool IsLoaded = false; // the text has loaded into the table
        std::string strError;  // why it failed
    };

    // A new scene object "LumoDataDownloader" with a downloader for the
    // configured host, or for the given base URL.
    static LumoDataDownloader* Create();
    static LumoDataDownloader* Create(std::string strBaseURL);

    explicit LumoDataDownloader(std::string strBaseURL = {});

    bool error() const { return m_IsError; }
    int completeCount() const { return m_nCompleteCount; }
    // Every request started has ended (also when none was started).
    bool isRequestEnded() const;
    const std::vector<S_Download>& downloads() const { return m_listDownload; }
    const std::string& baseURL() const { return m_strBaseURL; }

    // Seconds on a steady clock (by default the system's); tests give their own.
    void clock(std::function<double()> funcNow) { m_funcNow = std::move(funcNow); }

    void Start() override;
    void Update() override;

private:
    Routine _Download(size_t index);
    bool _IsLate() const { return m_funcNow() > m_fDeadline; }

    std::function<double()> m_funcNow;
    double m_fDeadline = 0;
    std::string m_strBaseURL;
    int m_nCompleteCount = 0;
    bool m_IsError = false;
    std::vector<S_Download> m_listDownload;
};

}  // namespace lumo
