/*
 * Lists, reads, changes and deletes entries of the game's encrypted preference store from the
 * command line. The verb decides how many words are needed and whether the SQLite store is opened
 * read-only or for editing. The opened store is then installed as the platform's settings, which
 * has to happen before the GCryptPlayerPrefs calls that serve single keys. Listing instead walks
 * the raw entries and decrypts each one itself.
 */
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "core/GCrypt.h"
#include "core/GCryptPlayerPrefs.h"
#include "platform/Platform.h"
#include "tools/lumo-tool/Commands.h"

namespace lumo::tool {
namespace {

const char* kUsage = "usage: prefs list | get KEY | set KEY VALUE | delete KEY [--store FILE]";

}  // namespace

int PrefsCommand(const ToolArgs& args) {
    const auto& words = args.positional();
    if (words.size() < 2) return Fail(kUsage);
    const std::string& verb = words[1];
    // The count includes the command word, so `prefs set KEY VALUE` is 4. An unknown verb gives 0
    // and ends in the usage, as do missing or extra words.
    const size_t expected = verb == "list" ? 2 : verb == "get" || verb == "delete" ? 3 : verb == "set" ? 4 : 0;
    if (expected == 0 || words.size() != expected) return Fail(kUsage);

    const auto named = args.value("--store");
    if (named && named->empty()) return Fail("--store needs a file");
    const std::filesystem::path file = named ? std::filesystem::path(*named) : Platform::StoreFile(Platform::DataDir());
    std::error_code ec;
    // Only `set` may start without a file. symlink_status does not follow links, so a link whose
    // target is gone still counts as present here.
    if (verb != "set" && !std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
        return Fail("no store at " + file.string());

    // Reading never changes the file (a damaged store stays where it is), and
    // neither does a change asked of a file that is no store: only the game
    // repairs its own store, a mistyped --store must not replace a file.
    const bool reading = verb == "list" || verb == "get";
    auto store = std::make_unique<SqliteStoredSettings>(
        file, reading ? SqliteStoredSettings::Access::ReadOnly : SqliteStoredSettings::Access::Edit);
    if (!store->isOpen())
        return Fail("cannot open the store " + file.string() + (store->problem().empty() ? "" : ": " + store->problem()) +
                    (reading ? "" : "; the file was left as it is"));
    // Taken before the move, which leaves `store` null; the platform owns the object from then on.
    StoredSettings& settings = *store;
    Platform::SetSettings(std::move(store));

    try {
        if (verb == "list") {
            nlohmann::ordered_json out = nlohmann::ordered_json::object();
            std::map<std::string, std::string> entries;
            int unreadable = 0;
            for (const std::string& storedKey : settings.Keys()) {
                auto name = GCrypt::TryAES_decrypt(storedKey, GCryptPlayerPrefs::key());
                // The Try form gives an empty result on failure, so one bad entry is reported and
                // skipped and the rest are still listed.
                auto value = GCrypt::TryAES_decrypt(settings.GetText(storedKey).value_or(""), GCryptPlayerPrefs::key());
                if (!name || !value) {
                    std::cerr << "lumo-tool: entry " << (name ? "\"" + *name + "\"" : storedKey)
                              << " cannot be decrypted\n";
                    ++unreadable;
                    continue;
                }
                entries[*name] = *value;
            }
            for (const auto& [name, value] : entries) out[name] = value;
            // Invalid UTF-8 in a value is replaced; by default dump would throw an nlohmann
            // exception, which the GCryptError handler below does not catch.
            std::cout << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
            // The exit code is 1 if any entry was skipped, even though the readable ones were
            // printed.
            return unreadable ? 1 : 0;
        }
        const std::string& key = words[2];
        if (verb == "get") {
            auto value = GCryptPlayerPrefs::ReadText(key);
            if (!value) return Fail("no entry \"" + key + "\"");
            std::cout << *value << "\n";
            return 0;
        }
        if (verb == "set") {
            GCryptPlayerPrefs::SetString(key, words[3]);
        } else {
            // Deleting a key that is not there is an error, and the store is not saved.
            if (!GCryptPlayerPrefs::HasKey(key)) return Fail("no entry \"" + key + "\"");
            GCryptPlayerPrefs::DeleteKey(key);
        }
        if (!GCryptPlayerPrefs::Save()) return Fail("could not save " + file.string());
        return 0;
    } catch (const GCryptError& e) {
        return Fail(e.what());
    }
}

}  // namespace lumo::tool
