/*
 * Reads the content files one after another into a ContentPack and collects errors instead of
 * stopping at the first, so one run reports the faults of many files. A FileReader parses one
 * file, hands its members to records and notes which members were asked for; what is left over is
 * reported as unknown. The consistency check and the resolving of references run only on a pack
 * without errors, in that order. LoadInto passes the pack on to the catalogue as the last step.
 */
#include "common/ContentLoader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/ContentFiles.h"
#include "common/ContentValidator.h"
#include "platform/engine/Debug.h"

namespace {

using engine::Json;

// Members of a record that the record does not have (typos, stale fields), with their paths.
void FindUnknownMembers(const Json& in, const Json& out, const std::string& path, const std::string& file,
                        ContentErrors& errors) {
  // The second value is the record written back to JSON, so a key found only in the input was
  // taken up by no field. Nested faults get full paths, such as
  // "SkillDatas[2].PassiveStats[0].Foo".
  if (in.is_object() && out.is_object()) {
    for (auto it = in.begin(); it != in.end(); ++it) {
      const std::string child = path.empty() ? it.key() : path + "." + it.key();
      auto found = out.find(it.key());
      if (found == out.end()) {
        errors.push_back({file, child, "unknown field"});
        continue;
      }
      FindUnknownMembers(it.value(), *found, child, file, errors);
    }
  } else if (in.is_array() && out.is_array() && in.size() == out.size()) {
    // Entries are compared pair by pair, which is why the lists must have the same length to get
    // here.
    for (size_t i = 0; i < in.size(); ++i)
      FindUnknownMembers(in[i], out[i], path + "[" + std::to_string(i) + "]", file, errors);
  }
}

// Reads one file's members into records, reporting everything that does not fit.
class FileReader {
 public:
  // On any failure the reader stays not Ok with one error recorded. List and One then do nothing,
  // so the same file is not reported again for each member.
  FileReader(const std::filesystem::path& root, std::string relative, ContentErrors& errors)
      : _file(std::move(relative)), _errors(errors) {
    std::ifstream in(root / _file, std::ios::binary);
    if (!in) {
      // The error_code overload keeps the existence test from throwing while the message is
      // chosen.
      std::error_code ec;
      _errors.push_back(
          {_file, "", std::filesystem::exists(root / _file, ec) ? "file cannot be read" : "file is missing"});
      return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
      _root = Json::parse(buffer.str());
    } catch (const nlohmann::json::parse_error& e) {
      _errors.push_back({_file, "", std::string("not valid JSON: ") + e.what()});
      return;
    }
    if (!_root.is_object()) {
      _errors.push_back({_file, "", "the file must hold a JSON object"});
      return;
    }
    _ok = true;
  }

  bool Ok() const { return _ok; }
  const Json& Root() const { return _root; }

  template <class T>
  void List(const char* member, std::vector<T>& out) {
    // Noted before the lookup, so a member that is present but has the wrong form is not reported
    // a second time as unknown.
    _known.push_back(member);
    const Json* list = Member(member);
    if (!list) return;
    if (!list->is_array()) {
      _errors.push_back({_file, member, "must be a list"});
      return;
    }
    out.clear();
    for (size_t i = 0; i < list->size(); ++i) {
      // Appended even when the read fails, so positions in the vector keep matching positions in
      // the file. The recorded error already keeps such a pack from being used.
      T value{};
      ReadRecordAt((*list)[i], std::string(member) + "[" + std::to_string(i) + "]", value);
      out.push_back(std::move(value));
    }
  }

  template <class T>
  void One(const char* member, T& out) {
    _known.push_back(member);
    const Json* value = Member(member);
    if (!value) return;
    ReadRecordAt(*value, member, out);
  }

  // Members of the file that no reader asked for.
  void CheckUnknownTopLevel() {
    if (!_ok) return;
    for (auto it = _root.begin(); it != _root.end(); ++it)
      if (std::find(_known.begin(), _known.end(), it.key()) == _known.end())
        _errors.push_back({_file, it.key(), "unknown field"});
  }

 private:
  // Members asked for are mandatory: an absent one is an error, and null tells the caller to leave
  // its output untouched.
  const Json* Member(const char* member) {
    if (!_ok) return nullptr;
    auto it = _root.find(member);
    if (it == _root.end()) {
      _errors.push_back({_file, member, "is missing"});
      return nullptr;
    }
    return &*it;
  }

  template <class T>
  void ReadRecordAt(const Json& json, const std::string& path, T& value) {
    // The tolerant reader reports bad members through the log and keeps their defaults. The
    // capture must be in place before the read, or such a member would load as its default without
    // an error.
    engine::LogCapture capture;
    const bool read = engine::json::ReadValue(json, value);
    for (const auto& entry : capture.Entries()) {
      // "JSON member 'X' has an unexpected form; default kept" from the tolerant reader.
      const std::string& text = entry.Text;
      // Takes the name between the first two quotes: from "JSON member 'RewardID' has ..." it
      // keeps RewardID. Entries without a quoted name are passed on whole unless they are mere
      // information.
      const auto open = text.find('\'');
      const auto close = open == std::string::npos ? open : text.find('\'', open + 1);
      if (open != std::string::npos && close != std::string::npos)
        _errors.push_back({_file, path,
                           "member '" + text.substr(open + 1, close - open - 1) +
                               "' has a value of the wrong type or an unknown name"});
      else if (entry.Level != engine::LogLevel::Info)
        _errors.push_back({_file, path, text});
    }
    if (!read) {
      _errors.push_back({_file, path, "has the wrong form"});
      return;
    }
    // Needs the filled record, so it runs only after a successful read.
    FindUnknownMembers(json, engine::json::WriteValue(value), path, _file, _errors);
  }

  std::string _file;
  ContentErrors& _errors;
  Json _root;
  bool _ok = false;
  std::vector<std::string> _known;
};

}  // namespace

std::string ContentLoadResult::Report() const {
  std::string text;
  for (const auto& e : Errors) text += e.ToString() + "\n";
  return text;
}

ContentLoadResult ContentLoader::Load(const std::filesystem::path& root, ContentLoadOptions options) {
  ContentLoadResult result;
  ContentPack& pack = result.Pack;
  ContentErrors& errors = result.Errors;

  // A file that does not parse is skipped here, and the remaining files are still read.
  auto read = [&](const char* file, auto&& body) {
    FileReader reader(root, file, errors);
    if (!reader.Ok()) return;
    body(reader);
    reader.CheckUnknownTopLevel();
  };
  read(ContentFiles::Characters, [&](FileReader& r) { r.List("CharacterDatas", pack.CharacterDatas); });
  read(ContentFiles::Skills, [&](FileReader& r) { r.List("SkillDatas", pack.SkillDatas); });
  read(ContentFiles::Enemies, [&](FileReader& r) { r.List("EnemiesData", pack.EnemiesData); });
  read(ContentFiles::AIStyles, [&](FileReader& r) { r.List("AIStyleData", pack.AIStyleData); });
  read(ContentFiles::Modes, [&](FileReader& r) { r.List("GameModeDatas", pack.GameModeDatas); });
  read(ContentFiles::Seasons, [&](FileReader& r) { r.List("SeasonsData", pack.SeasonsData); });
  read(ContentFiles::Pickups, [&](FileReader& r) {
    r.List("XPStars", pack.XPStars);
    r.One("Coin", pack.Coin);
    r.One("USD", pack.USD);
  });
  read(ContentFiles::Waves, [&](FileReader& r) { r.List("WavesDatas", pack.WavesDatas); });
  read(ContentFiles::Coop, [&](FileReader& r) {
    r.One("WaveRewards", pack.WaveRewards);
    r.One("MarketItemsPrice", pack.MarketItemsPrice);
  });
  read(ContentFiles::Pools, [&](FileReader& r) { r.One("ScenePoolObjectsData", pack.PoolObjectsData); });
  read(ContentFiles::VFX, [&](FileReader& r) { r.One("GameVFXDataContainer", pack.VFXData); });
  read(ContentFiles::Quests, [&](FileReader& r) {
    r.List("QuestsDatas", pack.QuestsDatas);
    r.One("RandomQuestData", pack.RandomQuestData);
  });
  read(ContentFiles::EndGameRewards, [&](FileReader& r) {
    r.List("EndGameRewardsData", pack.EndGameRewards);
    r.One("GameChestRewards", pack.GameChestRewards);
  });
  read(ContentFiles::Shop, [&](FileReader& r) {
    r.One("ShopContents", pack.Shop);
    r.One("ShopContentUIDatas", pack.ShopUI);
    r.One("OfferUIDatas", pack.OfferUI);
    r.List("ClaimableRewards", pack.ClaimableRewards);
  });

  // The localisation terms and the remote-configuration defaults have no other source: a file that
  // does not read would leave term keys on screen or empty tables, so it is refused like the rest.
  {
    // The keys are free terms, so there is no check for unknown members, only for the type of each
    // value.
    FileReader terms(root, ContentFiles::LocalisationTerms, errors);
    if (terms.Ok())
      for (auto it = terms.Root().begin(); it != terms.Root().end(); ++it)
        if (!it.value().is_string()) errors.push_back({ContentFiles::LocalisationTerms, it.key(), "must be a text"});
    // Constructing the reader is the whole check: it records an error unless the file parses to an
    // object.
    FileReader defaults(root, ContentFiles::RemoteConfigDefaults, errors);
  }

  // Every templates/*.json, in name order.
  std::vector<std::filesystem::path> templateFiles;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root / ContentFiles::TemplatesDir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") templateFiles.push_back(entry.path());
  // A missing folder sets the error code and an empty one leaves the list empty; both end in this
  // one error.
  if (ec || templateFiles.empty()) errors.push_back({ContentFiles::TemplatesDir, "", "no template files"});
  // Directory iteration has no fixed order. Sorting keeps the merged template order, and with it
  // the order of errors, the same on each machine.
  std::sort(templateFiles.begin(), templateFiles.end());
  for (const auto& path : templateFiles) {
    const std::string relative = std::string(ContentFiles::TemplatesDir) + "/" + path.filename().string();
    FileReader reader(root, relative, errors);
    if (!reader.Ok()) continue;
    std::vector<TemplateData> templates;
    reader.List("Templates", templates);
    reader.CheckUnknownTopLevel();
    for (auto& t : templates) {
      // Pushed together with the template, so entry i of both lists belongs together; the
      // validator uses this to name the file of a faulty template.
      pack.TemplateFiles.push_back(relative);
      pack.Templates.push_back(std::move(t));
    }
  }

  // Only a pack that read cleanly is checked for consistency: a missing file would only repeat
  // itself as a flood of unresolved references.
  if (errors.empty()) {
    ContentErrors found = ContentValidator::Validate(pack, root, options);
    errors.insert(errors.end(), found.begin(), found.end());
  }
  // Comes after validation, when the names in the pack have been checked.
  if (errors.empty()) pack.ResolveReferences();
  return result;
}

ContentErrors ContentLoader::LoadInto(GameDataManager& catalogue, const std::filesystem::path& contentRoot,
                                      ContentLoadOptions options) {
  ContentLoadResult result = Load(contentRoot, options);
  // On errors the catalogue is left as it was; each error is logged and also returned to the
  // caller.
  if (!result.Ok()) {
    for (const auto& e : result.Errors) engine::Debug::LogError("Content: {0}", e.ToString());
    return result.Errors;
  }
  catalogue.SetContent(std::move(result.Pack));
  return {};
}
