/*
 * Simulates a store: it parses the product list from the settings, decides how each purchase ends
 * and signs a receipt for the successful ones. Purchase writes the receipt to a JSON file as an
 * unfinished transaction, and Finish removes it and may mark the product as owned, which makes
 * later purchases answer AlreadyOwned. File contents pass through a cache tied to the current data
 * path, and ReadFile and WriteFile rely on their callers to hold the mutex.
 */
#include "platform/sdk/TestStore.h"

#include <algorithm>
#include <fstream>
#include <mutex>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Guid.h"
#include "platform/http/Sha256.h"
#include "platform/sdk/Secrets.h"

namespace sdk {
namespace {

// Every real-money product of the authored catalogue, with the price the store shows.
constexpr const char* kDefaultProducts =
    "gems_pack_small=$0.99;gems_pack_medium=$4.99;gems_pack_large=$9.99;no_ads=$2.99;"
    "season_pass_premium=$4.99;premium_wheel_spin=$1.99;offer_gold_bundle=$1.99;offer_gems_bundle=$3.99;"
    "offer_mega_box=$2.99;hero_offer_4=$4.99;hero_offer_7=$4.99;hero_offer_5=$4.99;hero_offer_9=$4.99;"
    "mega_cash_wheel=$4.99;seasonpass_premium_end_offer=$9.99;seasonpass_premium_claim_offer=$4.99";
constexpr const char* kDefaultOwned = "no_ads;season_pass_premium;premium_wheel_spin;mega_cash_wheel";
// Built-in key of the test store; a deployment sets its own.
constexpr const char* kDefaultKey = "test-store-receipt-key-7d41c2";

// Not recursive: Owns, Unfinished and Finish lock it themselves, so none of them may be called
// while it is held.
std::mutex g_mutex;
std::optional<StoreAnswer> g_next;

struct StoreFile {
  std::vector<StoreReceipt> Unfinished;
  std::vector<std::string> Owned;
  GAME_JSON_RECORD(StoreFile, Unfinished, Owned)
};

std::filesystem::path FilePath() { return engine::Application::DataPath() / "test_store.json"; }

// The store's file as last read or written, for the data path it belongs to.
struct Cached {
  std::filesystem::path Path;
  StoreFile File;
};
// The static initialiser adds the reset hook once, however often this is called.
std::optional<Cached>& Cache() {
  static std::optional<Cached> cache;
  // An app restart (an engine reset) reads the file again.
  static const bool hooked = [] {
    engine::Engine::AddResetHook([] { cache.reset(); });
    return true;
  }();
  (void)hooked;
  return cache;
}

StoreFile ReadFile() {
  // The path is compared because the data path may differ from the one cached. Callers get a copy,
  // so a change lasts only once it goes through WriteFile.
  if (Cache() && Cache()->Path == FilePath()) return Cache()->File;
  StoreFile file;
  std::ifstream in(FilePath(), std::ios::binary);
  if (in) {
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto parsed = engine::json::Parse(text);
    if (!parsed || !engine::json::ReadValue(*parsed, file)) {
      engine::Debug::LogError("Test store: its file does not read; starting with no open transactions");
      // Drops fields that a failed read may have filled in. The empty record is then cached, and
      // the next write replaces the unreadable contents.
      file = StoreFile{};
    }
  }
  Cache() = Cached{FilePath(), file};
  return file;
}

// Written in place and then cut to length: truncating the file first makes the file system flush
// it on close, which costs milliseconds per purchase.
void WriteFile(const StoreFile& file) {
  const std::string text = engine::json::WriteValue(file).dump();
  std::error_code ec;
  std::filesystem::create_directories(FilePath().parent_path(), ec);
  bool ok = false;
  {
    std::fstream out(FilePath(), std::ios::in | std::ios::out | std::ios::binary);
    // Opening for both reading and writing fails when the file does not exist; opening for output
    // alone creates it.
    if (!out) out.open(FilePath(), std::ios::out | std::ios::binary);
    out << text;
    ok = static_cast<bool>(out);
  }
  // The stream is closed by now, so its buffer is flushed before the cut. Writing 80 bytes over a
  // file of 100 would otherwise leave 20 old bytes behind the JSON.
  if (ok) std::filesystem::resize_file(FilePath(), text.size(), ec);
  if (!ok || ec) engine::Debug::LogError("Test store: its file cannot be written");
  // Updated even after a failed write, so the running game goes on with the new state.
  Cache() = Cached{FilePath(), file};
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n')) s.erase(s.begin());
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
  return s;
}

}  // namespace

std::vector<StoreProduct> TestStore::Products() {
  std::vector<StoreProduct> products;
  std::string list = engine::Settings::GetString("store.products", kDefaultProducts);
  size_t start = 0;
  // A list ending in ';' leaves start equal to the size, which gives one last empty entry that is
  // skipped; start then passes the size and the loop ends.
  while (start <= list.size()) {
    size_t end = list.find(';', start);
    if (end == std::string::npos) end = list.size();
    std::string entry = Trim(list.substr(start, end - start));
    start = end + 1;
    if (entry.empty()) continue;
    size_t eq = entry.find('=');
    StoreProduct p;
    if (eq != std::string::npos) {
      p.Id = Trim(entry.substr(0, eq));
      p.PriceText = Trim(entry.substr(eq + 1));
    }
    if (p.Id.empty() || p.PriceText.empty()) {
      engine::Debug::LogError("Test store: product entry '{0}' has no id or no price text; not sold", entry);
      continue;
    }
    products.push_back(std::move(p));
  }
  return products;
}

std::optional<StoreProduct> TestStore::Find(const std::string& productId) {
  // Parses the setting again on each call, so changed products apply at once. If an id is listed
  // twice, the first entry counts.
  for (auto& p : Products())
    if (p.Id == productId) return p;
  return std::nullopt;
}

std::optional<StoreAnswer> TestStore::ParseAnswer(const std::string& text) {
  if (text == "ok") return StoreAnswer::Ok;
  if (text == "cancel") return StoreAnswer::Cancelled;
  if (text == "fail") return StoreAnswer::Failed;
  if (text == "pending") return StoreAnswer::Pending;
  if (text == "owned") return StoreAnswer::AlreadyOwned;
  // No value means the word is unknown; Purchase then keeps its default, Ok.
  return std::nullopt;
}

const char* TestStore::AnswerName(StoreAnswer answer) {
  switch (answer) {
    case StoreAnswer::Ok:
      return "ok";
    case StoreAnswer::Cancelled:
      return "cancelled";
    case StoreAnswer::Failed:
      return "failed";
    case StoreAnswer::Pending:
      return "pending";
    case StoreAnswer::AlreadyOwned:
      return "already owned";
  }
  return "failed";
}

void TestStore::SetNextAnswer(StoreAnswer answer) {
  std::lock_guard lock(g_mutex);
  g_next = answer;
}

StorePurchase TestStore::Purchase(const std::string& productId, const std::string& playerId) {
  StorePurchase result;
  StoreAnswer answer = StoreAnswer::Ok;
  {
    std::lock_guard lock(g_mutex);
    if (g_next) {
      answer = *g_next;
      // Used up here, before the product is checked, so even a purchase of an unknown or owned
      // product consumes the prepared answer.
      g_next.reset();
    } else if (auto set = ParseAnswer(engine::Settings::GetString("store.answer", "ok"))) {
      answer = *set;
    }
  }
  if (!Find(productId)) {
    result.Answer = StoreAnswer::Failed;
    result.Message = "the store does not sell '" + productId + "'";
    return result;
  }
  // Ownership overrides the chosen answer, even a prepared Ok. Owns takes the mutex itself, so the
  // lock above has to be released first.
  if (Owns(productId)) answer = StoreAnswer::AlreadyOwned;
  result.Answer = answer;
  if (answer != StoreAnswer::Ok) {
    result.Message = std::string("the store answered: ") + AnswerName(answer);
    return result;
  }
  StoreReceipt receipt;
  receipt.OrderId = "TS-" + engine::NewGuid();
  receipt.ProductId = productId;
  receipt.PlayerId = playerId;
  receipt.Signature = Sign(receipt.SignedText(), Key());
  // Reading, adding and writing happen under one lock, so a concurrent purchase cannot overwrite
  // this entry. The receipt is stored before it is returned, which lets Unfinished offer it again
  // if the caller never gets to Finish.
  std::lock_guard lock(g_mutex);
  StoreFile file = ReadFile();
  file.Unfinished.push_back(receipt);
  WriteFile(file);
  result.Receipt = std::move(receipt);
  return result;
}

// An unknown order id changes nothing, so finishing the same order twice is harmless.
void TestStore::Finish(const std::string& orderId, bool owned) {
  std::lock_guard lock(g_mutex);
  StoreFile file = ReadFile();
  for (size_t i = 0; i < file.Unfinished.size(); ++i) {
    if (file.Unfinished[i].OrderId != orderId) continue;
    // Copied, because erasing the element would leave a reference to its product id invalid.
    const std::string product = file.Unfinished[i].ProductId;
    file.Unfinished.erase(file.Unfinished.begin() + static_cast<std::ptrdiff_t>(i));
    if (owned && std::find(file.Owned.begin(), file.Owned.end(), product) == file.Owned.end())
      file.Owned.push_back(product);
    break;
  }
  WriteFile(file);
}

std::vector<StoreReceipt> TestStore::Unfinished() {
  std::lock_guard lock(g_mutex);
  return ReadFile().Unfinished;
}

bool TestStore::Owns(const std::string& productId) {
  // What the player holds from the start (ad-free play, the premium pass, premium-wheel time).
  const std::string held = ";" + engine::Settings::GetString("store.owned", kDefaultOwned) + ";";
  // The added semicolons make only whole ids match: in ";no_ads;" the id "no_ads" is found but
  // "ads" is not. Ids are not trimmed here, so the setting must list them without spaces.
  if (held.find(";" + productId + ";") != std::string::npos) return true;
  std::lock_guard lock(g_mutex);
  StoreFile file = ReadFile();
  return std::find(file.Owned.begin(), file.Owned.end(), productId) != file.Owned.end();
}

Secret TestStore::Key() { return Secrets::Get("store.receiptKey", kDefaultKey); }

std::string TestStore::Sign(const std::string& text, const Secret& key) {
  // HMAC (RFC 2104) over SHA-256.
  std::string k = key.Reveal();
  // The key has to fill exactly one 64-byte hash block: a longer one is replaced by its 32-byte
  // digest, and then zeros fill the rest.
  if (k.size() > 64) {
    auto digest = http::Sha256::Hash(k);
    k.assign(digest.begin(), digest.end());
  }
  k.resize(64, '\0');
  std::string inner(64, '\0'), outer(64, '\0');
  for (size_t i = 0; i < 64; ++i) {
    inner[i] = static_cast<char>(k[i] ^ 0x36);
    outer[i] = static_cast<char>(k[i] ^ 0x5c);
  }
  http::Sha256 in;
  in.Update(inner);
  in.Update(text);
  auto innerDigest = in.Final();
  http::Sha256 out;
  out.Update(outer);
  // The raw digest bytes go into the outer hash, not their hex form; only the final result is
  // turned into hex.
  out.Update(std::string_view(reinterpret_cast<const char*>(innerDigest.data()), innerDigest.size()));
  return http::Sha256::ToHex(out.Final());
}

bool TestStore::Verify(const StoreReceipt& receipt, const Secret& key) {
  if (receipt.OrderId.empty() || receipt.ProductId.empty() || receipt.PlayerId.empty()) return false;
  std::string expected = Sign(receipt.SignedText(), key);
  // Needed before the loop, which indexes both strings by the same position.
  if (expected.size() != receipt.Signature.size()) return false;
  // Compared in constant time.
  unsigned diff = 0;
  for (size_t i = 0; i < expected.size(); ++i) diff |= static_cast<unsigned>(expected[i] ^ receipt.Signature[i]);
  return diff == 0;
}

// Goes further than the engine reset hook, which drops only the cache and leaves the file and a
// prepared answer in place.
void TestStore::Reset() {
  std::lock_guard lock(g_mutex);
  g_next.reset();
  Cache().reset();
  std::error_code ec;
  std::filesystem::remove(FilePath(), ec);
}

}  // namespace sdk
