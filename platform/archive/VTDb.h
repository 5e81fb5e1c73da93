// Archives of named, typed records: the four image archives of the game.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

inline constexpr int kRecordTypeImage = 1;
inline constexpr std::size_t kMaxRecordName = 31;

// Results of TVTDb::Open other than 0.
inline constexpr int kVTDbCannotRead = 1;    // missing or unreadable file
inline constexpr int kVTDbNotAnArchive = 2;  // foreign file, or another signature or version
inline constexpr int kVTDbWrongPassword = 3; // the password does not match the archive's check
inline constexpr int kVTDbDamaged = 4;       // truncated or inconsistent records

class TVTDb {
public:
    enum class TOpenMode { opRead, opUpdate };

    std::string FileName;
    std::string Password; // a check against the archive's own key, not protection
    std::string Signature = "VTDB";
    bool Secure = false;
    TOpenMode OpenMode = TOpenMode::opUpdate; // archives are only ever read

    int Open(); // 0 = ok; opening an open archive again gives 0
    bool IsOpen() const { return open_; }
    int RecordCount() const;
    std::string RecordName(int index) const; // as stored, at most 31 characters
    int RecordType(int index) const;
    // The bytes of the first record named exactly `key`. False when absent.
    bool ReadRecord(std::string_view key, std::vector<std::uint8_t>& bytes) const;

private:
    struct TRecord {
        std::string Name;
        int Type = 0;
        std::vector<std::uint8_t> Bytes;
    };
    bool open_ = false;
    std::vector<TRecord> records_;
};

// Writes archives for the content builder and the tests.
class TVTDbWriter {
public:
    void Add(std::string name, int type, std::vector<std::uint8_t> bytes);
    // False with a reason in `error` when the file cannot be written or a name is too long.
    bool Save(const std::string& path, const std::string& password, std::string* error = nullptr) const;
    std::size_t Count() const { return records_.size(); }

private:
    struct TRecord {
        std::string Name;
        int Type = 0;
        std::vector<std::uint8_t> Bytes;
    };
    std::vector<TRecord> records_;
};

} // namespace plat
