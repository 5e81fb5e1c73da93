// The archive file, little-endian:
//   signature "VTDB", u32 version, u32 password check, u32 record count,
//   then per record: u8 name length (<= 31), the name's bytes, i32 type, u32 byte length, bytes.
// The password check only tells a wrong password from the right one; nothing is scrambled,
// so it protects nothing and is never written anywhere else.
#include "platform/archive/VTDb.h"

#include "platform/archive/ByteStream.h"
#include "platform/system/Files.h"

namespace plat {

namespace {

constexpr std::string_view kWrittenSignature = "VTDB";
constexpr std::uint32_t kVersion = 1;
// Name length, type and byte length: the least a record can take.
constexpr std::size_t kMinRecordBytes = 1 + 4 + 4;

// FNV-1a over a fixed prefix and the password.
std::uint32_t PasswordCheck(std::string_view password) {
    std::uint32_t hash = 2166136261u;
    const auto mix = [&hash](std::string_view text) {
        for (const char c : text) {
            hash ^= static_cast<std::uint8_t>(c);
            hash *= 16777619u;
        }
    };
    mix("Zentharo archive key:");
    mix(password);
    return hash;
}

} // namespace

int TVTDb::Open() {
    if (open_) return 0;
    std::vector<std::uint8_t> file;
    if (!ReadFileBytes(FileName, file) || file.empty()) return kVTDbCannotRead;

    TByteReader in(file);
    if (in.Text(Signature.size()) != Signature || in.U32() != kVersion) return kVTDbNotAnArchive;
    const std::uint32_t check = in.U32();
    const std::uint32_t count = in.U32();
    if (!in.Ok()) return kVTDbNotAnArchive;
    if (check != PasswordCheck(Password)) return kVTDbWrongPassword;
    if (count > in.Left() / kMinRecordBytes) return kVTDbDamaged;

    std::vector<TRecord> records(count);
    for (TRecord& record : records) {
        const std::size_t nameLength = in.U8();
        if (nameLength > kMaxRecordName) return kVTDbDamaged;
        record.Name = in.Text(nameLength);
        record.Type = in.I32();
        const std::uint32_t length = in.U32();
        const auto bytes = in.Raw(length);
        if (!in.Ok()) return kVTDbDamaged;
        record.Bytes.assign(bytes.begin(), bytes.end());
    }
    if (!in.AtEnd()) return kVTDbDamaged;

    records_ = std::move(records);
    open_ = true;
    return 0;
}

int TVTDb::RecordCount() const {
    return static_cast<int>(records_.size());
}

std::string TVTDb::RecordName(int index) const {
    if (index < 0 || index >= RecordCount()) return {};
    return records_[static_cast<std::size_t>(index)].Name;
}

int TVTDb::RecordType(int index) const {
    if (index < 0 || index >= RecordCount()) return 0;
    return records_[static_cast<std::size_t>(index)].Type;
}

bool TVTDb::ReadRecord(std::string_view key, std::vector<std::uint8_t>& bytes) const {
    for (const TRecord& record : records_) {
        if (record.Name != key) continue;
        bytes = record.Bytes;
        return true;
    }
    bytes.clear();
    return false;
}

void TVTDbWriter::Add(std::string name, int type, std::vector<std::uint8_t> bytes) {
    records_.push_back({std::move(name), type, std::move(bytes)});
}

bool TVTDbWriter::Save(const std::string& path, const std::string& password, std::string* error) const {
    const auto fail = [error](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    TByteWriter out;
    out.Text(kWrittenSignature);
    out.U32(kVersion);
    out.U32(PasswordCheck(password));
    out.U32(static_cast<std::uint32_t>(records_.size()));
    for (const TRecord& record : records_) {
        if (record.Name.size() > kMaxRecordName)
            return fail("record name longer than 31 characters: " + record.Name);
        if (record.Bytes.size() > UINT32_MAX) return fail("record too large: " + record.Name);
        out.U8(static_cast<std::uint8_t>(record.Name.size()));
        out.Text(record.Name);
        out.I32(record.Type);
        out.U32(static_cast<std::uint32_t>(record.Bytes.size()));
        out.Raw(record.Bytes);
    }
    if (!WriteFileBytes(path, out.Bytes())) return fail("cannot write " + path);
    return true;
}

} // namespace plat
