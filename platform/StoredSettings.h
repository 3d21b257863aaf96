#pragma once
// The persistent stored-settings store: text values by text key. Changes are
// made in memory and become durable only on Save(). Two back ends: an
// in-memory store for tests and a SQLite file for the player's progress.
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Log.h"

struct sqlite3;

namespace lumo {

class StoredSettings {
public:
    virtual ~StoredSettings() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::optional<std::string> GetText(const std::string& key) const = 0;
    virtual void SetText(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every change since the last save durable; false when it failed
    // (the changes stay pending and the next save tries again).
    virtual bool Save() = 0;
    // Every key, sorted; for support tools.
    virtual std::vector<std::string> Keys() const = 0;
    // Keeps a copy of the durable file beside it ("<file>.<tag>-<time>") so
    // that entries the game cannot read are not lost when they are later
    // overwritten. The store remembers its copy by file name: while that copy
    // exists, a further call returns it instead of copying again. The path is
    // always made from the store's own folder and a name of that form; a note
    // naming anything else is ignored (logged). Nothing for a store without a
    // file, a read-only one, or when the copy fails (logged).
    virtual std::optional<std::filesystem::path> KeepCopy(const std::string& tag);
    // True for a store whose file could not be used: its saves fail, and
    // it said so once when it gave up on the file.
    virtual bool savesNothing() const { return false; }
};

class MemoryStoredSettings : public StoredSettings {
public:
    bool HasKey(const std::string& key) const override;
    std::optional<std::string> GetText(const std::string& key) const override;
    void SetText(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override;
    std::vector<std::string> Keys() const override;

    int saveCount() const { return m_nSaveCount; }

protected:
    std::map<std::string, std::string> m_entries;
    int m_nSaveCount = 0;
};

// Keeps every entry in memory and writes the changes of one Save() in a single
// transaction, so an interrupted save leaves the old or the new state.
class SqliteStoredSettings : public MemoryStoredSettings {
public:
    enum class Access {
        // The game's own access: opens or creates the file. A file it cannot
        // use for reading and writing (not a database, a malformed one, one
        // without the store's table, one it may not write) is moved aside as
        // "<file>.broken-<time>" and a fresh store is started. A file that
        // another program keeps locked, a path that is no regular file (a
        // folder, a FIFO) and a file that cannot be created are left alone
        // and the progress is kept in memory only. Each case is logged.
        ReadWrite,
        // Changes asked by a support tool: opens the file for reading and
        // writing, or creates it when it is missing, but a file it cannot
        // use is left as it is (not open, see problem()): only the game
        // repairs its own store.
        Edit,
        // Reads the file as it is: never creates, moves or writes it (only
        // SQLite's own recovery of a save cut short by a crash may touch it),
        // and Save() fails. Not open when the file cannot be read (see
        // problem()).
        ReadOnly,
    };

    // Only a regular file is opened (a FIFO would never answer).
    explicit SqliteStoredSettings(std::filesystem::path file, Access access = Access::ReadWrite,
                                  std::chrono::milliseconds busyWait = std::chrono::milliseconds(2000));
    ~SqliteStoredSettings() override;
    SqliteStoredSettings(const SqliteStoredSettings&) = delete;
    SqliteStoredSettings& operator=(const SqliteStoredSettings&) = delete;

    void SetText(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override;
    std::optional<std::filesystem::path> KeepCopy(const std::string& tag) override;

    bool isOpen() const { return m_db != nullptr; }
    bool savesNothing() const override { return m_db == nullptr; }
    const std::filesystem::path& file() const { return m_file; }
    // Why the store is not open, or what was done to open it (the damaged
    // file moved aside); empty when it opened as it was.
    const std::string& problem() const { return m_problem; }

private:
    // The constructor's work: opens the file, or says why not (problem()).
    void OpenOrStartAgain();
    bool SetAsideAndStartAgain(const std::string& reason);
    std::string Damage();
    bool SaveIntoANewStore(const std::string& reason);
    bool WritePending(std::string& damage);
    // An SQLite result code; SQLITE_OK when it worked.
    int Open();
    int ProbeWrite();
    int ReadAll();
    void Close();
    std::filesystem::path AsideName(const std::string& tag) const;
    std::optional<std::filesystem::path> RecordedCopy(const std::string& recorded, const std::string& tag) const;

    std::filesystem::path m_file;
    Access m_access;
    std::chrono::milliseconds m_busyWait;
    std::string m_problem;
    sqlite3* m_db = nullptr;
    bool m_clearAll = false;
    // Failed saves repeat every frame; they are logged once a minute.
    RepeatedError m_saveFailure;
    bool m_recovering = false;  // saving into a new store: no second attempt
    // key -> new value, or nullopt for a deleted key
    std::map<std::string, std::optional<std::string>> m_pending;
};

}  // namespace lumo
