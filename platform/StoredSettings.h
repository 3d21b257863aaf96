#pragma once
// The persistent stored-settings store: text values by text key. Changes are
// made in memory and become durable only on Save(). Two back ends: an
// in-memory store for tests and a SQLite file for the player's progress.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // Opens (or creates) the store file. A file that is not a readable store
    // is moved aside as "<file>.broken-<time>" and a fresh store is started;
    // both are logged.
    explicit SqliteStoredSettings(std::filesystem::path file);
    ~SqliteStoredSettings() override;
    SqliteStoredSettings(const SqliteStoredSettings&) = delete;
    SqliteStoredSettings& operator=(const SqliteStoredSettings&) = delete;

    void SetText(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Save() override;

    bool isOpen() const { return m_db != nullptr; }
    const std::filesystem::path& file() const { return m_file; }

private:
    bool Open();
    bool ReadAll();
    void Close();

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    bool m_clearAll = false;
    // key -> new value, or nullopt for a deleted key
    std::map<std::string, std::optional<std::string>> m_pending;
};

}  // namespace lumo
