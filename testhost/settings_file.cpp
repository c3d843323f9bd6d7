// The host's persistent registry entries on disk. The file is the host's
// own format, little-endian throughout:
//   "LVTHREG1"  uint32 payload bytes  uint32 CRC-32 of the payload  payload
//   payload:  uint32 entry count, then per entry
//             uint16 key bytes, key, uint32 item count, then per item
//             uint32 key, uint32 type, and for 'UntF' uint32 unit + 8-byte
//             double, for 'bool' one byte.
// Reading trusts nothing: every length is checked against what is left and
// against the host's own bounds, and a file that fails any check is
// reported and ignored as a whole. Writing goes to a temporary file that is
// then moved over the old one, so a crash leaves either the old or the new
// file, never half of one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "host_suite_parts.h"
#include "host_suites.h"

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr char kMagic[8] = {'L', 'V', 'T', 'H', 'R', 'E', 'G', '1'};
// The magic has no terminating NUL, so the header is 8 + 4 + 4 = 16 bytes.
constexpr std::size_t kHeaderBytes = sizeof kMagic + 4 + 4;
constexpr const char* kFileName = "descriptor-registry.bin";

// Being local to the function, the string is constructed on first use, so a call during static
// initialisation finds it ready.
std::string& ChosenDir() {
  static std::string dir;
  return dir;
}

uint32 Crc32(const uint8_t* data, std::size_t size) {
  uint32 crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // Subtracting the low bit from 0 gives a mask of all ones or all zeros, which applies the
    // reflected CRC-32 polynomial only when a 1 is shifted out. With the all-ones start and the
    // final inversion this is the common CRC-32: the text "123456789" gives 0xCBF43926.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutU8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }
// Shifting out the low byte first keeps the file independent of the machine's byte order: 0x1234
// is stored as 34 12.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  for (int i = 0; i < 2; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutU64(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Reads from a bounded span; once a read runs past the end the reader
// stays failed and hands out zeros.
class Reader {
 public:
  Reader(const uint8_t* data, std::size_t size) : data_(data), left_(size) {}
  bool ok() const { return ok_; }
  std::size_t left() const { return left_; }
  // Mirrors the Put functions, for 1 to 8 bytes. The length is checked before a byte is touched,
  // and failure is remembered, so a caller may make several reads in a row and test ok() once at
  // the end.
  uint64_t Take(int bytes) {
    if (!ok_ || left_ < std::size_t(bytes)) {
      ok_ = false;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(data_[i]) << (8 * i);
    data_ += bytes;
    left_ -= bytes;
    return v;
  }
  std::string TakeText(std::size_t bytes) {
    if (!ok_ || left_ < bytes) {
      ok_ = false;
      return {};
    }
    std::string s(reinterpret_cast<const char*>(data_), bytes);
    data_ += bytes;
    left_ -= bytes;
    return s;
  }

 private:
  const uint8_t* data_;
  std::size_t left_;
  bool ok_ = true;
};

bool DecodeItem(Reader& in, DescriptorItem* item, std::string* reason) {
  item->key = uint32(in.Take(4));
  item->type = uint32(in.Take(4));
  item->unit = 0;
  item->number = 0.0;
  item->flag = 0;
  if (item->type == typeUnitFloat) {
    item->unit = uint32(in.Take(4));
    // The double travels as its 64 bits, so the number comes back exactly as it was saved, with no
    // rounding through text.
    const uint64_t bits = in.Take(8);
    std::memcpy(&item->number, &bits, sizeof bits);
  } else if (item->type == typeBoolean) {
    item->flag = Boolean(in.Take(1));
  } else if (in.ok()) {
    *reason = "unknown item type " + KeyText(item->type);
    // Items carry no length of their own, so one of unknown type cannot be skipped and ends the
    // decoding. The ok() test above keeps an item cut off before its type from being reported as
    // unknown.
    return false;
  }
  if (!in.ok()) *reason = "truncated item";
  return in.ok();
}

bool DecodeEntry(Reader& in, StoredEntry* entry, std::string* reason) {
  const std::size_t keyBytes = std::size_t(in.Take(2));
  // A length that could not be read comes back as 0. Testing ok() first lets that case pass on to
  // the "truncated entry" check below instead of being called a bad length.
  if (in.ok() && (keyBytes == 0 || keyBytes > kMaxRegistryKeyBytes)) {
    *reason = "bad key length";
    return false;
  }
  entry->key = in.TakeText(keyBytes);
  // Code that reads the key as a C string would stop at the NUL and see a different, shorter key.
  if (entry->key.find('\0') != std::string::npos) {
    *reason = "key holds a NUL";
    return false;
  }
  const uint64_t itemCount = in.Take(4);
  if (!in.ok()) {
    *reason = "truncated entry";
    return false;
  }
  // Checked before the loop, so a huge count is refused before a single item is read.
  if (itemCount > kMaxDescriptorItems) {
    *reason = "too many items";
    return false;
  }
  std::set<DescriptorKeyID> keys;
  for (uint64_t i = 0; i < itemCount; ++i) {
    DescriptorItem item;
    if (!DecodeItem(in, &item, reason)) return false;
    // The second member of insert's result is false when the key was already in the set.
    if (!keys.insert(item.key).second) {
      *reason = "item key twice in one entry";
      return false;
    }
    entry->items.push_back(item);
  }
  return true;
}

// When the file cannot be opened, missing is set and reason stays empty; LoadSettingsFile then
// starts with no entries and prints no warning. Failures after opening fill in reason.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes, bool* missing,
                   std::string* reason) {
  *missing = false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    *missing = true;
    return false;
  }
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
    *reason = "cannot be read";
    ok = false;
  } else if (std::size_t(size) > kMaxSettingsFileBytes) {
    *reason = "too large (" + std::to_string(size) + " bytes)";
    ok = false;
  } else {
    bytes->resize(std::size_t(size));
    // An empty file counts as read here; DecodeSettings then refuses it as shorter than the
    // header.
    ok = bytes->empty() || std::fread(bytes->data(), 1, bytes->size(), f) == bytes->size();
    if (!ok) *reason = "cannot be read";
  }
  std::fclose(f);
  return ok;
}

// The order matters: fflush passes the C library's buffer to the system, and only then can the
// sync call push that data to disk.
bool SyncAndClose(FILE* f) {
  bool ok = std::fflush(f) == 0;
#if defined(_WIN32)
  ok = ok && _commit(_fileno(f)) == 0;
#else
  ok = ok && fsync(fileno(f)) == 0;
#endif
  // fclose stands on the left of the && so that the file is closed even after an earlier step
  // failed.
  return std::fclose(f) == 0 && ok;
}

// On Windows std::rename does not replace an existing file, so the move needs an explicit replace
// flag there. POSIX rename replaces the target in one step.
bool ReplaceFile(const std::string& from, const std::string& to) {
#if defined(_WIN32)
  return MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

void MakeDir(const std::string& dir) {
  std::error_code ignored;   // a folder that cannot be made shows when writing
  std::filesystem::create_directories(dir, ignored);
}

unsigned long ProcessId() {
#if defined(_WIN32)
  return GetCurrentProcessId();
#else
  return static_cast<unsigned long>(getpid());
#endif
}

}  // namespace

// Checks no bounds itself, so callers must keep within those DecodeSettings enforces; key lengths,
// for instance, are stored in 16 bits. An item of a type other than typeUnitFloat is written as
// one flag byte. One entry with a 4-byte key and one boolean item takes 4 + 2 + 4 + 4 + 9 = 23
// payload bytes, and 39 with the header.
std::vector<uint8_t> EncodeSettings(const std::vector<StoredEntry>& entries) {
  std::vector<uint8_t> payload;
  PutU32(payload, uint32(entries.size()));
  for (const StoredEntry& entry : entries) {
    PutU16(payload, uint16_t(entry.key.size()));
    payload.insert(payload.end(), entry.key.begin(), entry.key.end());
    PutU32(payload, uint32(entry.items.size()));
    for (const DescriptorItem& item : entry.items) {
      PutU32(payload, item.key);
      PutU32(payload, item.type);
      if (item.type == typeUnitFloat) {
        PutU32(payload, item.unit);
        uint64_t bits;
        std::memcpy(&bits, &item.number, sizeof bits);
        PutU64(payload, bits);
      } else {
        PutU8(payload, item.flag);
      }
    }
  }
  std::vector<uint8_t> file(kMagic, kMagic + sizeof kMagic);
  PutU32(file, uint32(payload.size()));
  PutU32(file, Crc32(payload.data(), payload.size()));
  file.insert(file.end(), payload.begin(), payload.end());
  return file;
}

// Entries are collected in a local vector and moved out only after the last check, so on failure
// the caller gets an empty list and a reason, never a partial result.
bool DecodeSettings(const uint8_t* data, std::size_t size, std::vector<StoredEntry>* entries,
                    std::string* reason) {
  entries->clear();
  if (size < kHeaderBytes || std::memcmp(data, kMagic, sizeof kMagic) != 0) {
    *reason = "not a settings file of this host";
    return false;
  }
  Reader header(data + sizeof kMagic, 8);
  const uint64_t payloadBytes = header.Take(4);
  const uint32 crc = uint32(header.Take(4));
  // The size was checked against the header above, so this subtraction cannot wrap below zero.
  if (payloadBytes != size - kHeaderBytes) {
    *reason = "truncated or padded (header promises " + std::to_string(payloadBytes) +
              " payload bytes, file holds " + std::to_string(size - kHeaderBytes) + ")";
    return false;
  }
  const uint8_t* payload = data + kHeaderBytes;
  if (Crc32(payload, std::size_t(payloadBytes)) != crc) {
    *reason = "checksum mismatch";
    return false;
  }
  Reader in(payload, std::size_t(payloadBytes));
  const uint64_t count = in.Take(4);
  if (!in.ok() || count > kMaxRegistryEntries) {
    *reason = "bad entry count";
    return false;
  }
  std::set<std::string> keys;
  std::vector<StoredEntry> decoded;
  for (uint64_t i = 0; i < count; ++i) {
    StoredEntry entry;
    if (!DecodeEntry(in, &entry, reason)) return false;
    if (!keys.insert(entry.key).second) {
      *reason = "entry key twice";
      return false;
    }
    decoded.push_back(std::move(entry));
  }
  // Bytes left over mean that the entry count and the payload disagree, even though the checksum
  // matched.
  if (in.left() != 0) {
    *reason = "trailing bytes";
    return false;
  }
  *entries = std::move(decoded);
  return true;
}

// The registry is reset after the new folder is stored, so anything it loads from then on comes
// from that folder.
void SetHostSettingsDir(const char* dir) {
  ChosenDir() = dir != nullptr ? dir : "";
  ResetHostRegistry();
}

// A chosen folder wins over TESTHOST_SETTINGS_DIR, which wins over a folder under APPDATA. An
// environment variable that is set but empty counts as unset, and without APPDATA the folder lies
// below the current directory.
std::string HostSettingsDir() {
  if (!ChosenDir().empty()) return ChosenDir();
  const char* env = std::getenv("TESTHOST_SETTINGS_DIR");
  if (env != nullptr && env[0] != 0) return env;
  const char* appData = std::getenv("APPDATA");
  const std::string base = appData != nullptr && appData[0] != 0 ? appData : ".";
#if defined(_WIN32)
  return base + "\\LumavelTestHost";
#else
  return base + "/LumavelTestHost";
#endif
}

std::string HostSettingsFile() {
#if defined(_WIN32)
  return HostSettingsDir() + "\\" + kFileName;
#else
  return HostSettingsDir() + "/" + kFileName;
#endif
}

std::vector<StoredEntry> LoadSettingsFile() {
  const std::string path = HostSettingsFile();
  std::vector<uint8_t> bytes;
  std::vector<StoredEntry> entries;
  bool missing = false;
  std::string reason;
  // Decoding is tried only after a complete read, and reason belongs to whichever step failed.
  if (ReadWholeFile(path, &bytes, &missing, &reason) &&
      DecodeSettings(bytes.data(), bytes.size(), &entries, &reason))
    return entries;
  if (!missing)
    std::fprintf(stderr, "testhost: settings file %s ignored: %s\n", path.c_str(), reason.c_str());
  return {};
}

bool SaveSettingsFile(const std::vector<StoredEntry>& entries) {
  MakeDir(HostSettingsDir());
  const std::string path = HostSettingsFile();
  // The process id keeps two hosts that save at the same time out of each other's temporary file.
  // The file lies beside the target, so replacing it is a move within one folder.
  const std::string temporary = path + "." + std::to_string(ProcessId()) + ".tmp";
  const std::vector<uint8_t> bytes = EncodeSettings(entries);
  FILE* f = std::fopen(temporary.c_str(), "wb");
  bool ok = f != nullptr;
  if (ok) {
    ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // SyncAndClose comes first in the expression, so the file is closed even after a short write;
    // an open file could block the removal below on Windows.
    ok = SyncAndClose(f) && ok;
  }
  // The old file is replaced only once the new one is completely written, synced and closed. After
  // any failure it stays in place and the temporary file is removed.
  ok = ok && ReplaceFile(temporary, path);
  if (!ok) {
    std::remove(temporary.c_str());
    std::fprintf(stderr, "testhost: settings file %s could not be written\n", path.c_str());
  }
  return ok;
}
