// lumo-tool tables: the game's data tables as the game reads them, and a
// headless run of the table download.
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "core/GValueParse.h"
#include "data/LumoCSVManager.h"
#include "data/LumoDataDownloader.h"
#include "data/LumoDataHost.h"
#include "platform/Headless.h"
#include "platform/Log.h"
#include "platform/Web.h"
#include "tools/lumo-tool/Commands.h"

namespace lumo::tool {
namespace {

using Json = nlohmann::ordered_json;

// One overload for each record type lets ShowTable call ToJson without knowing which table it
// holds. A brace list becomes a JSON object only while every entry is a pair that begins with a
// string; one entry of another shape would turn the whole into an array. The ordered type keeps
// the fields as written here, and enums are printed as their numbers.
Json ToJson(LumoCSVItem::S_Data& d) {
    return Json{{"eID", static_cast<int>(d.eID)},   {"nPrice", d.nPrice()},
                {"strNameEn", d.strNameEn},         {"strDescEn", d.strDescEn},
                {"strGotMsgEn", d.strGotMsgEn},     {"strNameKo", d.strNameKo},
                {"strDescKo", d.strDescKo},         {"strGotMsgKo", d.strGotMsgKo},
                {"strNameJa", d.strNameJa},         {"strDescJa", d.strDescJa},
                {"strGotMsgJa", d.strGotMsgJa},     {"strNameTh", d.strNameTh},
                {"strDescTh", d.strDescTh},         {"strGotMsgTh", d.strGotMsgTh}};
}

Json ToJson(LumoCSVQuest::S_Data& d) {
    return Json{{"nMapID", d.nMapID},         {"nID", d.nID},
                {"eType", static_cast<int>(d.eType)}, {"nTargetID", d.nTargetID},
                {"nAmount", d.nAmount()},     {"nRewardGold", d.nRewardGold()},
                {"strDescKo", d.strDescKo},   {"strDescEn", d.strDescEn},
                {"strDescJa", d.strDescJa},   {"strDescTh", d.strDescTh}};
}

Json ToJson(LumoCSVStageItem::S_Data& d) {
    return Json{{"nMapID", d.nMapID},
                {"eItemFirst", static_cast<int>(d.eItemFirst)},
                {"eItemSecond", static_cast<int>(d.eItemSecond)}};
}

Json ToJson(LumoCSVStageLock::S_Data& d) { return Json{{"nID", d.nID}, {"nStar", d.nStar()}}; }

Json ToJson(LumoCSVHistory::S_Data& d) {
    return Json{{"nLevel", d.nLevel}, {"WorldNum", d.WorldNum}, {"HistroyKey", d.HistroyKey}};
}

// Every record in key order, or the record of one key (the empty record
// when the key has none); false with the reason when the table did not load.
template <class Key, class Table>
bool ShowTable(Table& table, const std::optional<int>& id, Json& out, std::string& error) {
    // An unloaded table without an error message is taken to have no resource at all; otherwise
    // the table's own message is passed on.
    if (!table.isLoaded()) {
        error = table.loadError().empty() ? "Data/" + table.name() + ": no such resource" : table.loadError();
        return false;
    }
    if (id) {
        // The cast turns the number from --id into the table's key type: an E_ITEM for Item, and
        // the same int for the other tables.
        out = ToJson(table.GetData(static_cast<Key>(*id)));
        return true;
    }
    out = Json::array();
    for (auto& [key, data] : table.hashData()) out.push_back(ToJson(data));
    return true;
}

// The table's records, loaded from its resource as the game does.
bool Show(LumoCSVManager& csv, const std::string& name, const std::optional<int>& id, Json& out,
          std::string& error) {
    LogCapture quiet;  // a load error is reported once, by the caller
    if (name == "Quest") return ShowTable<int>(csv.quest(), id, out, error);
    if (name == "Mission") return ShowTable<int>(csv.mission(), id, out, error);
    if (name == "Item") return ShowTable<LumoCSVItem::E_ITEM>(csv.item(), id, out, error);
    if (name == "StageItem") return ShowTable<int>(csv.stageItem(), id, out, error);
    if (name == "StageLock") return ShowTable<int>(csv.stageLock(), id, out, error);
    if (name == "WorldHistory") return ShowTable<int>(csv.histroy(), id, out, error);
    error = "unknown table \"" + name + "\" (Quest, Mission, Item, StageItem, StageLock or WorldHistory)";
    return false;
}

int ShowCommand(const ToolArgs& args) {
    const auto& words = args.positional();
    if (words.size() != 3) return Fail("usage: tables show NAME [--id N]");
    std::optional<int> id;
    if (auto text = args.value("--id")) {
        id = GValueParse::TryInteger<int>(*text);
        if (!id) return Fail("--id needs a whole number");
    }
    HeadlessRunner runner;
    Json out;
    std::string error;
    if (!Show(LumoCSVManager::Inst(), words[2], id, out, error)) return Fail(error);
    // Text that is not valid UTF-8 is printed with replacement characters; the default handler
    // would throw instead.
    std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
}

// Runs the downloader without a window: it settles the address, steps the engine until the
// downloader finishes, fails or overruns its time, and then prints the state of each table. The
// summary is printed after a failed download too, so the exit code is what tells the two apart.
int FetchCommand(const ToolArgs& args) {
    if (args.positional().size() != 2) return Fail("usage: tables fetch [--url BASE]");
    const auto url = args.value("--url");
    // A given --url is the only source considered. If it resolves to nothing, the command fails
    // below and does not turn to BaseURL().
    const std::string base = url ? LumoDataHost::Resolve(url->c_str(), std::nullopt, "") : LumoDataHost::BaseURL();
    if (base.empty())
        return Fail("no data host: give --url BASE, or set LUMO_DATA_URL or data_url in settings.txt in the data folder");
    // Refused once here, before six downloads each fail for it; the address
    // itself is not shown (it may hold a token).
    if (const std::string why = Web::SchemeRefusal(base); !why.empty())
        return Fail(std::string(url ? "--url" : "the data host") + " is refused: " + why);

    HeadlessRunner runner;
    LumoCSVManager& csv = LumoCSVManager::Inst();
    // A weak reference, because the downloader removes itself on success; the loop takes the
    // reference going empty as the sign of that, so it has to be tested after each step and before
    // any use.
    WeakRef<LumoDataDownloader> downloader = LumoDataDownloader::Create(base);
    std::vector<LumoDataDownloader::S_Download> last;
    bool failed = false;
    // Every request ends within its time limit; the deadline only guards
    // against a downloader that would never say so.
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration<double>(LumoDataDownloader::REQUEST_TIMEOUT + 10);
    // Each turn advances the engine by one frame and then looks for an end in a fixed order: the
    // downloader is gone, it has failed, or the deadline has passed. A success in the very last
    // moment therefore still counts as one.
    for (;;) {
        runner.Step();
        if (!downloader) break;  // all six loaded: it removed itself
        last = downloader->downloads();
        // An error alone does not end the loop. The other requests may still be under way, and
        // waiting for them lets the summary show what they brought.
        if (downloader->error() && downloader->isRequestEnded()) {
            failed = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            failed = true;
            std::cerr << "lumo-tool: the download did not end in time\n";
            break;
        }
        // A short pause between frames keeps the wait from taking up a whole processor core.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Reached from every way out of the loop, including the deadline, when requests may still be
    // open.
    Web::Shutdown();

    Json out = Json::object();
    for (const char* name : {"Quest", "Mission", "Item", "StageItem", "StageLock", "WorldHistory"}) {
        bool downloaded = false;
        for (const auto& d : last)
            if (d.strName == name) downloaded = d.IsLoaded;
        LumoCSVTable* table = csv.FindTable(name);
        // The two flags have different sources: "downloaded" is what the downloader last reported
        // for this table, "loaded" is the state of the table itself.
        out[name] = Json{{"downloaded", downloaded}, {"loaded", table->isLoaded()}, {"records", table->recordCount()}};
    }
    std::cout << out.dump(2) << "\n";
    return failed ? 1 : 0;
}

}  // namespace

// Only the subcommand is matched here. Each one checks the number of words itself, so "tables
// show" without a name gets the usage line of show, not the general one.
int TablesCommand(const ToolArgs& args) {
    const auto& words = args.positional();
    if (words.size() >= 2 && words[1] == "show") return ShowCommand(args);
    if (words.size() >= 2 && words[1] == "fetch") return FetchCommand(args);
    return Fail("usage: tables show NAME [--id N] | tables fetch [--url BASE]");
}

}  // namespace lumo::tool
