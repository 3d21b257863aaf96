/*
 * Downloads every data table at once and loads each as its text arrives. Start fills
 * m_listDownload and starts one routine per entry; each routine polls its own reply frame by
 * frame, checks it and records the outcome in its entry. m_nCompleteCount and m_IsError gather the
 * results, and Update removes the object once the count is full.
 */
#include "data/LumoDataDownloader.h"

#include <chrono>
#include <memory>
#include <optional>

#include "core/GText.h"
#include "data/LumoCSVManager.h"
#include "data/LumoDataHost.h"
#include "platform/Log.h"
#include "platform/Web.h"

namespace lumo {

LumoDataDownloader* LumoDataDownloader::Create() { return Create(LumoDataHost::BaseURL()); }

LumoDataDownloader* LumoDataDownloader::Create(std::string strBaseURL) {
    GameObject* go = Engine::Current().CreateObject("LumoDataDownloader");
    return go->AddComponent<LumoDataDownloader>(std::move(strBaseURL));
}

LumoDataDownloader::LumoDataDownloader(std::string strBaseURL)
    : m_funcNow([] {
          return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      }),
      m_strBaseURL(std::move(strBaseURL)) {}

bool LumoDataDownloader::isRequestEnded() const {
    for (const S_Download& d : m_listDownload)
        if (!d.IsEnded) return false;
    return true;
}

void LumoDataDownloader::Start() {
    // Update would never end this case, as the count stays at 0 without downloads.
    if (m_strBaseURL.empty()) {
        gameObject()->engine().Destroy(gameObject());
        return;
    }
    // Set before the routines start, because _IsLate compares against it.
    m_fDeadline = m_funcNow() + REQUEST_TIMEOUT;
    m_listDownload.reserve(TABLE_COUNT);  // the routines keep references into it
    for (const char* name : DOWNLOAD_ORDER) {
        S_Download& download = m_listDownload.emplace_back();
        download.strName = name;
        download.strPath = std::string("/game-data/") + name + ".csv";
    }
    for (size_t i = 0; i < m_listDownload.size(); ++i) StartRoutine(_Download(i));
}

void LumoDataDownloader::Update() {
    // Update may run again before the object is gone; the second test keeps it from being
    // destroyed twice.
    if (m_nCompleteCount == TABLE_COUNT && !gameObject()->isDestroying()) gameObject()->engine().Destroy(gameObject());
}

Routine LumoDataDownloader::_Download(size_t index) {
    S_Download& download = m_listDownload[index];
    // The answer may arrive after this downloader is gone; it then lands here
    // and nowhere else.
    auto reply = std::make_shared<std::optional<Web::Result>>();
    // All six start in the same step, so the request's own limit ends with the deadline.
    Web::Get(
        m_strBaseURL + download.strPath, REQUEST_TIMEOUT, [reply](const Web::Result& r) { *reply = r; },
        MAX_TABLE_BYTES);
    while (!reply->has_value()) co_await NextFrame();

    const Web::Result& result = **reply;
    // Set before the checks, so a failed download counts as ended too and isRequestEnded can turn
    // true.
    download.IsEnded = true;
    const std::string late = "timed out after " + std::to_string(static_cast<int>(REQUEST_TIMEOUT)) + " s";
    std::string why;
    if (!result.ok()) {
        why = result.error;
    } else if (result.status < 200 || result.status > 299) {
        why = "HTTP " + std::to_string(result.status);
    } else if (_IsLate()) {
        why = late;
    } else {
        LumoCSVTable* table = LumoCSVManager::Inst().FindTable(download.strName);
        bool IsStopped = false;
        // The callback lets the load be stopped at the deadline; IsStopped notes that this was the
        // reason, so the message below can tell a slow load from a bad text.
        if (table->LoadDownloaded(result.body, download.strPath, why, [&] { return IsStopped = _IsLate(); })) {
            download.IsLoaded = true;
            // Counts successes alone: one failure keeps it below six, and Update then leaves the
            // object in place with its error.
            ++m_nCompleteCount;
            co_return;
        }
        if (IsStopped) why = late + " while the table loaded (" + why + ")";
    }
    // The host's address may carry a token: the log names the table instead.
    download.strError = GText::ReplaceAll(why, m_strBaseURL, "<data host>");
    m_IsError = true;
    Log::Error("data table " + download.strName + " not downloaded: " + download.strError);
}

}  // namespace lumo
