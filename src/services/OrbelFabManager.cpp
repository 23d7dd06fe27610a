/*
 * Runs the login chain, the leaderboard fetches and the score posts as coroutines that share one
 * way out, Exchange. The login steps are linked by events and calls: loaded cloud data starts the
 * server login, its result event starts the user login, and a successful login starts the user
 * creation. Each step stores its tokens before it raises its event, because the next request reads
 * them back from the preferences. Score posts first ask the cloud service for a signed score and
 * then send that one. Fetched pages stay in the Response members, where later score posts adjust
 * the player's row.
 */
#include "services/OrbelFabManager.h"

#include "platform/cloud/CloudFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Numbers.h"
#include "platform/http/HttpClient.h"
#include "platform/http/Url.h"
#include "platform/sdk/GoogleSignIn.h"
#include "records/CloudSaveController.h"
#include "records/PlayerPrefsManager.h"
#include "services/CloudAuthManager.h"
#include "services/GoogleSignInManager.h"
#include "services/OrbelFabHashCreator.h"
#include "services/OrbelFabHelpers.h"
#include "services/PlayerAuthCloudSaveController.h"

namespace {
constexpr const char* kTag = "<color=#6CC88C>";
constexpr int kHashLength = 10;

// The payment id that CreateUserRoutine sends as pay_id; empty while the save hub or its player
// data controller does not exist.
std::string CorvaniId() {
  auto* hub = CloudSaveController::Instance();
  if (!hub || !hub->PlayerAuthDataController) return "";
  return hub->PlayerAuthDataController->AuthData.Data.CorvaniID;
}
}  // namespace

// ---- lifecycle ------------------------------------------------------------------------------

void OrbelFabManager::Awake() { ClaimInstance(this, true); }

void OrbelFabManager::OnEnable() {
  if (Instance() != this) return;  // a duplicate on its way out
  // The subscribed callbacks capture this, so they are held in _subscriptions and dropped together
  // in OnDisable. A duplicate returns above without subscribing; otherwise each event would start
  // its login twice.
  _subscriptions += CloudSaveController::OnCloudSaveDataLoaded.Subscribe(this, [this] { OnCloudDataLoaded(); });
  _subscriptions += GoogleSignInManager::OnGoogleSignInResulted.Subscribe(
      this, [this](const sdk::GoogleUser* user) { GoogleSignResulted(user); });
  // The manager listens to its own event: this link carries the chain from the server login to the
  // user login.
  _subscriptions += OnServerAuthResulted.Subscribe(
      this, [this](const OrbelFab::OAuthServerResponse* reply) { OnServerAuthCompleted(reply); });
}

void OrbelFabManager::OnDisable() { _subscriptions.Clear(); }

void OrbelFabManager::OnDestroy() { ReleaseInstance(this); }

// ---- the exchange ---------------------------------------------------------------------------

engine::Task<OrbelFabManager::Reply> OrbelFabManager::Exchange(std::string url, http::FormFields form,
                                                               TokenType tokenType) {
  Reply out;
  auto parsed = http::Url::Parse(url);
  // Tested before the parse result, so an unset backend gets its own message and not the one about
  // a malformed URL.
  if (_orbelFabEndPointsSettings.PROD_ENV().empty()) {
    out.Error = true;
    out.ErrorText = "no backend URL is set (setting backend.url)";
    co_return out;
  }
  if (!parsed) {
    out.Error = true;
    out.ErrorText = "the backend URL is not an absolute http(s) URL (setting backend.url)";
    co_return out;
  }
  // Tokens and the service account travel in these requests: in the clear only on this machine.
  if (parsed->Scheme != "https" && !parsed->IsLoopback()) {
    out.Error = true;
    out.ErrorText = "the backend URL must use https outside loopback (setting backend.url)";
    co_return out;
  }
  http::HttpRequest request;
  request.Method = http::HttpMethod::Post;
  request.Url = std::move(url);
  request.Body = http::FormEncoding::Encode(form);
  request.ContentType = "application/x-www-form-urlencoded";
  const http::Headers headers = OrbelFabHelpers::SetHeaders(tokenType);
  OrbelFabHelpers::SetRequestHeaders(request, &headers);
  double timeout = engine::Settings::GetDouble(TimeoutSettingKey, DefaultTimeoutSeconds);
  // Written as !(timeout > 0) so that NaN is caught along with zero and negatives; isfinite then
  // turns away infinity. A setting of 0 or -3 therefore gives 15 seconds.
  if (!(timeout > 0) || !std::isfinite(timeout)) {
    engine::Debug::LogWarning("{0}OrbelFab {1} is not a positive number of seconds; using {2}</color>", kTag,
                              TimeoutSettingKey, DefaultTimeoutSeconds);
    timeout = DefaultTimeoutSeconds;
  }
  request.ConnectTimeoutSeconds = timeout;
  request.ReadTimeoutSeconds = timeout;
  auto pending = http::HttpClient::Send(std::move(request));
  out.Response = co_await pending.Guard(this);
  // The response stays in the reply on failure too, since LogError prints its status. An error
  // status without a transport message gets a text made from the number, such as "HTTP 503".
  if (!out.Response.Ok()) {
    out.Error = true;
    out.ErrorText =
        out.Response.ErrorText.empty() ? "HTTP " + std::to_string(out.Response.Status) : out.Response.ErrorText;
  }
  co_return out;
}

// For requests that Exchange marked as failed. It prints the error text and status but not the
// body, which LogFailure handles for replies that arrived and could not be read.
void OrbelFabManager::LogError(const std::string& action, const Reply& reply) const {
  engine::Debug::LogWarning("{0}OrbelFab {1} error: {2} {3}", kTag, action, reply.ErrorText, reply.Response.Status);
}

void OrbelFabManager::LogFailure(const std::string& action, const std::string& body) const {
  engine::Debug::LogWarning("{0}OrbelFab {1} Failure. Could not fetch data:  </color>{2}", kTag, action,
                            OrbelFabHelpers::RedactBody(body));
}

// ---- login chain ----------------------------------------------------------------------------

void OrbelFabManager::OnCloudDataLoaded() { ServerLogin(); }

void OrbelFabManager::ServerLogin() { StartCoroutine(ServerLoginRoutine()); }

// The reply is ignored on purpose of the chain: after a null result the login still runs, with the
// server token stored earlier.
void OrbelFabManager::OnServerAuthCompleted(const OrbelFab::OAuthServerResponse*) { LoginUser(); }

engine::Routine OrbelFabManager::ServerLoginRoutine() {
  engine::Debug::Log("{0}OrbelFab Server Authentication Started... </color>", kTag);
  const auto& s = _orbelFabSharedSettings;
  http::FormFields form = {{"client_id", s.ClientId()},         {"client_secret", s.ClientSecret().Reveal()},
                           {"grant_type", s.GrantType()},       {"username", s.UserName()},
                           {"password", s.Password().Reveal()}, {"scope", s.Scope()}};
  // Sent without an Authorization header, because this is the request that obtains the server
  // token; the form itself carries the credentials.
  auto pending = Exchange(_orbelFabEndPointsSettings.ServerTokenUri(), std::move(form), TokenType::None);
  Reply r = co_await pending;
  if (r.Error) {
    LogError("login", r);
    // Raising null still moves the chain on, as OnServerAuthCompleted calls LoginUser for any
    // result.
    OnServerAuthResulted.Raise(nullptr);
    co_return;
  }
  OrbelFab::OAuthServerResponse reply;
  std::string why;
  if (!OrbelFab::ReadReply(r.Response.Body, reply, why)) {
    OnServerAuthResulted.Raise(nullptr);
    LogFailure("Server Authentication", r.Response.Body);
    co_return;
  }
  engine::Debug::Log("{0}OrbelFab Server Authentication complete. </color>", kTag);
  // A reply without a token keeps the one stored: the login that follows still has something to send.
  if (!reply.AccessToken.empty())
    PlayerPrefsManager::SetOrbelfabServerToken(reply.AccessToken);
  else
    engine::Debug::LogWarning(
        "{0}OrbelFab Server Authentication reply carries no access_token; the stored token is kept</color>", kTag);
  // Raised after the token is stored, since the login it triggers reads that token when its
  // headers are built. The pointer refers to a local of this coroutine, so a subscriber must copy
  // what it wants to keep.
  OnServerAuthResulted.Raise(&reply);
}

// Chooses one of two logins. A player authenticated with Google takes the Google path even when no
// signed-in user is at hand; that passes null on and sends nothing, with no fall back to the guest
// login.
void OrbelFabManager::LoginUser() {
  auto* auth = CloudAuthManager::Instance();
  if (auth && auth->IsGoogleAuthenticated(false)) {
    auto* google = GoogleSignInManager::Instance();
    LoginWithGoogleAccount(google ? google->SignedInUser() : nullptr);
    return;
  }
  StartCoroutine(GuestLoginRoutine());
}

// Runs whenever a Google sign-in reports its result, independent of the server login, so a sign-in
// during play logs the player in again.
void OrbelFabManager::GoogleSignResulted(const sdk::GoogleUser* user) { LoginWithGoogleAccount(user); }

void OrbelFabManager::LoginWithGoogleAccount(const sdk::GoogleUser* user) {
  if (!user) return;  // no Google user: nothing is sent
  // The routine takes the code by value, so it does not depend on the user object once it has
  // started.
  StartCoroutine(GoogleLoginRoutine(user->ServerAuthCode));
}

void OrbelFabManager::CreateUser() { StartCoroutine(CreateUserRoutine()); }

// Empty fields leave the stored values alone, so a reply that carries only an id does not wipe the
// token, and the other way round.
void OrbelFabManager::SetOrbelFabLoginData(const OrbelFab::LoginResponse& reply) {
  if (!reply.Token.empty()) PlayerPrefsManager::SetOrbelfabUserToken(reply.Token);
  if (!reply.OrbelFabId.empty()) PlayerPrefsManager::SetPlayerOrbelFabID(reply.OrbelFabId);
}

// Shared end of the guest and Google logins. The token and id are stored before the event, so
// listeners can send requests as this player; the user creation comes last because it builds on
// the login.
void OrbelFabManager::LoginSucceeded(const OrbelFab::LoginResponse& reply) {
  engine::Debug::Log("{0}OrbelFab Login User Process complete. </color>", kTag);
  engine::Debug::Log("{0}{1} Is guest?  {2}  </color>", kTag, reply.DisplayName, reply.IsGuest ? "True" : "False");
  SetOrbelFabLoginData(reply);
  OnLoginUserResulted.Raise(&reply);
  IsInited = true;
  CreateUser();
}

engine::Task<std::string> OrbelFabManager::PlayerProofFromCloud() {
  auto call = cloud::CloudFunctions::Call("backendPlayerProof", engine::Json::object());
  cloud::FunctionResult r = co_await call;
  // The shape is checked step by step before the value is read, so a reply that is no object, or
  // whose proof is not a string, ends in the warning below.
  if (r.IsSuccess() && r.Reply.is_object() && r.Reply.contains("proof") && r.Reply["proof"].is_string())
    co_return r.Reply["proof"].get<std::string>();
  engine::Debug::LogWarning(
      "{0}OrbelFab: the cloud service gave no player proof ({1}); the backend will refuse the "
      "login</color>",
      kTag, r.Status);
  // An empty proof does not stop the callers: they still send their form, and the outcome is left
  // to the backend.
  co_return std::string();
}

engine::Routine OrbelFabManager::GuestLoginRoutine() {
  const std::string playerId = CloudAuthManager::CurrentPlayerId();
  engine::Debug::Log("{0}OrbelFab Login User Process Started for user:  </color> {1}", kTag, playerId);
  const sdk::Secret secret = _orbelFabSharedSettings.ClientSecret();
  // Awaited before the form is built, so the player id taken above is the one used in both the
  // form and the hash, even if the current player changes during the wait.
  const std::string proof = co_await PlayerProofFromCloud();
  http::FormFields form = {{"client_id", _orbelFabSharedSettings.ClientId()},
                           {"custom_id", playerId},
                           {"hash", OrbelFabHashCreator::CreateHash({secret.Reveal(), playerId}, kHashLength)},
                           {"player_proof", proof}};
  auto pending = Exchange(_orbelFabEndPointsSettings.GuestLoginUri(), std::move(form), TokenType::Server);
  Reply r = co_await pending;
  if (r.Error) {
    LogError("login", r);
    OnLoginUserResulted.Raise(nullptr);
    co_return;
  }
  OrbelFab::LoginResponse reply;
  std::string why;
  if (!OrbelFab::ReadReply(r.Response.Body, reply, why)) {
    LogFailure("Login User Process", r.Response.Body);
    OnLoginUserResulted.Raise(nullptr);
    co_return;
  }
  LoginSucceeded(reply);
}

engine::Routine OrbelFabManager::GoogleLoginRoutine(std::string serverAuthCode) {
  engine::Debug::Log("{0}OrbelFab Create User Process Started for user: <color=#FFFFFF>{1}</color>", kTag,
                     CloudAuthManager::CurrentPlayerId());
  http::FormFields form = {{"server_auth_token", serverAuthCode},
                           {"hash", OrbelFabHashCreator::CreateHash({serverAuthCode}, kHashLength)}};
  // Goes to the same address as CreateUserRoutine with other fields: the auth code and its hash in
  // place of ids and a player proof. On success LoginSucceeded then starts CreateUserRoutine as a
  // second request.
  auto pending = Exchange(_orbelFabEndPointsSettings.CreateUserUri(), std::move(form), TokenType::Server);
  Reply r = co_await pending;
  if (r.Error) {
    LogError("Create User", r);  // no event: whoever waits for a login keeps waiting
    co_return;
  }
  OrbelFab::LoginResponse reply;
  std::string why;
  if (!OrbelFab::ReadReply(r.Response.Body, reply, why)) {
    LogFailure("Login User Process", r.Response.Body);
    OnLoginUserResulted.Raise(nullptr);
    co_return;
  }
  LoginSucceeded(reply);
}

engine::Routine OrbelFabManager::CreateUserRoutine() {
  engine::Debug::Log("{0}OrbelFab Create User Process Started for user: <color=#FFFFFF>{1}</color>", kTag,
                     CloudAuthManager::CurrentPlayerId());
  // All three values are read before the wait, so the form and the hash describe the same player
  // record.
  const std::string playerId = PlayerPrefsManager::PlayerCloudID(), email = PlayerPrefsManager::PlayerEmail(),
                    payId = CorvaniId();
  const std::string proof = co_await PlayerProofFromCloud();
  http::FormFields form = {{"qx_id", playerId},
                           {"email", email},
                           {"pay_id", payId},
                           {"hash", OrbelFabHashCreator::CreateHash({playerId, email, payId}, kHashLength)},
                           {"player_proof", proof}};
  auto pending = Exchange(_orbelFabEndPointsSettings.CreateUserUri(), std::move(form), TokenType::Server);
  Reply r = co_await pending;
  if (r.Error) {
    LogError("Create User", r);
    OnCreateUserResulted.Raise();
    co_return;
  }
  OrbelFab::LoginResponse reply;
  std::string why;
  if (!OrbelFab::ReadReply(r.Response.Body, reply, why)) {
    LogFailure("Create User Process", r.Response.Body);
    co_return;
  }
  engine::Debug::Log("{0}OrbelFab Create User Process complete. </color>", kTag);
  // Repeats the steps of LoginSucceeded without calling it, because that would start another user
  // creation and so loop. Listeners of OnLoginUserResulted therefore hear twice in a full login:
  // once for the login reply and once for this one.
  SetOrbelFabLoginData(reply);
  OnLoginUserResulted.Raise(&reply);
  IsInited = true;
  engine::Debug::Log("{0}OrbelFab Create User Process complete. {1}</color>", kTag,
                     OrbelFabHelpers::RedactBody(r.Response.Body));
  OnCreateUserResulted.Raise();
}

// ---- leaderboards ---------------------------------------------------------------------------

void OrbelFabManager::GetLeaderboard(int page, const std::string& name) {
  StartCoroutine(PageRoutine(page, name, "", PageKind::Generic));
}

// Takes the same path as GetLeaderboard, so the page lands in GetLeaderboardResponse.
// SeasonResponse is filled by a hero fetch with an empty hero id.
void OrbelFabManager::GetSeasonLeaderboard(int page, const std::string& name) {
  StartCoroutine(PageRoutine(page, name, "", PageKind::Generic));
}

void OrbelFabManager::GetCashLeaderboard(int page, const std::string& name) {
  StartCoroutine(PageRoutine(page, name, "", PageKind::Cash));
}

void OrbelFabManager::GetHeroLeaderboard(int page, const std::string& name, const std::string& heroId) {
  StartCoroutine(PageRoutine(page, name, heroId, PageKind::Hero));
}

void OrbelFabManager::GetTrophyLeaderboard(int page, const std::string& name) {
  StartCoroutine(PageRoutine(page, name, "", PageKind::Trophy));
}

// Fetches one page for any board kind. The kind decides whether a hero id is sent, which member
// keeps the page and which event reports it. On a failure the page held before stays in place.
engine::Routine OrbelFabManager::PageRoutine(int page, std::string name, std::string heroId, PageKind kind) {
  std::vector<std::string> hashed = {name};
  http::FormFields form = {{"tournament_name", name}};
  // The form and the hashed list grow together: a field added to one must be added to the other in
  // the order the hash expects, here name and then hero id.
  if (kind == PageKind::Hero && !heroId.empty()) {
    form.emplace_back("hero_id", heroId);
    hashed.push_back(heroId);
  }
  form.emplace_back("hash", OrbelFabHashCreator::CreateHash(hashed, kHashLength));
  // The page number is appended directly to the address, so the configured text must end exactly
  // where the number belongs.
  auto pending = Exchange(_orbelFabEndPointsSettings.LeaderboardRequestUri() + std::to_string(page), std::move(form),
                          TokenType::Server);
  Reply r = co_await pending;
  // The trophy board has a panel of its own; its pages stay out of the ranking panel's list.
  auto& resulted = kind == PageKind::Trophy ? OnTrophyLeaderboardResulted : OnGetLeaderboardResulted;
  if (r.Error) {
    LogError("Get Leaderboard", r);
    resulted.Raise(nullptr);
    co_return;
  }
  // Each fetch fills a fresh object instead of overwriting the held one, so anyone sharing the
  // earlier page keeps it unchanged.
  auto held = std::make_shared<OrbelFab::GetLeaderboardResponse>();
  std::string why;
  if (!OrbelFab::ReadReply(r.Response.Body, *held, why)) {
    LogFailure("Get Leaderboard", r.Response.Body);
    resulted.Raise(nullptr);
    co_return;
  }
  if (kind == PageKind::Trophy) {
    TrophyResponse = held;
    resulted.Raise(held.get());
    co_return;
  }
  if (kind == PageKind::Cash) {
    // Held without a copy: a later cash post changes the same object whose pointer is raised
    // below.
    CashResponse = held;
  } else {
    GetLeaderboardResponse = held;
    // A hero fetch without a hero id feeds both the all-time and the season board. They need
    // separate copies because SetHeroLeaderboard raises the row in each; with one shared object a
    // score of 50 would add 100.
    if (kind == PageKind::Hero && heroId.empty()) {
      SeasonResponse = std::make_shared<OrbelFab::GetLeaderboardResponse>(*held);
      AllTimeResponse = std::make_shared<OrbelFab::GetLeaderboardResponse>(*held);
    }
  }
  OnGetLeaderboardResulted.Raise(held.get());
}

// Cuts toward zero: 0.12345 gives v = 1234.5 and the score 1234. An amount of 300000 gives
// 3000000000, above the 32-bit range, and is held at 2147483647.
int OrbelFabManager::CashScore(float cash) {
  const float v = cash * 10000.0f;
  return engine::SaturatingToInt(std::trunc(static_cast<double>(v)));
}

std::string OrbelFabManager::CashHashText(float cash) {
  const float v = cash * 10000.0f;
  char text[48];
  // The general form drops trailing zeros and turns to an exponent from eight integer digits on:
  // 12.5 gives "125000", while 1234.5 gives v = 12345000 and the text "1.2345E+07".
  std::snprintf(text, sizeof text, "%.7G", static_cast<double>(v));
  return text;
}

// The flag and the count are set before the routine starts, so a caller sees the post as pending
// at once. PostScoreRoutine undoes both on each of its exits. With several posts out, PostsOut is
// the one to read, as the first answer already clears the flag.
void OrbelFabManager::SetLeaderboard(int score, const std::string& name) {
  IsSettingLeaderboard = true;
  ++PostsOut;
  StartCoroutine(PostScoreRoutine(name, "", score, _orbelFabEndPointsSettings.UpdatePlayerStatisticsRequestUri()));
}

void OrbelFabManager::SetHeroLeaderboard(int heroId, const std::string& name, int score) {
  IsSettingLeaderboard = true;
  ++PostsOut;
  // The score is added to the all-time and season rows right away, without waiting for the answer,
  // so the held pages show it at once.
  UpdatePlayerLeaderboardResponseRow(0, score);
  UpdatePlayerLeaderboardResponseRow(1, score);
  // Hero ids count from 0 here and from 1 in the request: hero 0 is sent as "1". The sum is made
  // in 64 bits so that the largest int cannot overflow.
  const std::string hero = std::to_string(static_cast<int64_t>(heroId) + 1);
  StartCoroutine(PostScoreRoutine(name, hero, score, _orbelFabEndPointsSettings.CreatePlayerScore()));
}

void OrbelFabManager::SetCashLeaderboard(float cash, const std::string& name) {
  IsSettingLeaderboard = true;
  ++PostsOut;
  const int score = CashScore(cash);
  // The row takes the converted score, not the dollar amount, so it stays in the same scale as the
  // score that is posted.
  UpdatePlayerLeaderboardResponseRow(2, score);
  StartCoroutine(PostScoreRoutine(name, "", score, _orbelFabEndPointsSettings.UpdatePlayerStatisticsRequestUri()));
}

engine::Task<std::optional<OrbelFabManager::SignedScore>> OrbelFabManager::ScoreFromCloud(std::string board,
                                                                                          std::string heroId) {
  engine::Json args{{"board", board}};
  int hero = 0;
  // The hero id is passed on as a number. An empty id, or one that does not parse as an int, is
  // left out of the call.
  if (!heroId.empty() && engine::TryParseInt(heroId, hero)) args["heroId"] = hero;
  auto call = cloud::CloudFunctions::Call("leaderboardScore", std::move(args));
  cloud::FunctionResult r = co_await call;
  // Score and proof count only as a pair: a reply with one of them missing or of the wrong type is
  // treated as no signed score.
  if (r.IsSuccess() && r.Reply.is_object() && r.Reply.contains("score") && r.Reply["score"].is_number_integer() &&
      r.Reply.contains("proof") && r.Reply["proof"].is_string())
    co_return SignedScore{r.Reply["score"].get<int64_t>(), r.Reply["proof"].get<std::string>()};
  engine::Debug::LogWarning(
      "{0}OrbelFab Set Leaderboard error: the cloud service signed no {1} score ({2} {3})</color>", kTag, board,
      r.Status, r.Reply.is_object() ? r.Reply.value("message", r.Error) : r.Error);
  co_return std::nullopt;
}

// Asks for the signed score first and posts to the backend only when there is one. The shown value
// is used just for the comparison and its log line and does not reach the form.
engine::Routine OrbelFabManager::PostScoreRoutine(std::string board, std::string heroId, int64_t shown,
                                                  std::string url) {
  // The backend keeps only the score the service signs from its own records; the one shown here is
  // what the client expects, and a different one is the service's word.
  std::optional<SignedScore> signedScore = co_await ScoreFromCloud(board, heroId);
  if (!signedScore) {
    IsSettingLeaderboard = false;
    --PostsOut;
    OnSetLeaderboardResulted.Raise(nullptr);
    co_return;
  }
  if (signedScore->Score != shown)
    engine::Debug::Log(
        "{0}OrbelFab: the service's {1} score is {2}, not the {3} shown; the service's is posted</color>", kTag, board,
        signedScore->Score, shown);
  // Read after the wait, so a login that finished in the meantime is already reflected in the
  // player id.
  const std::string qxId = PlayerPrefsManager::PlayerOrbelFabID(), scoreText = std::to_string(signedScore->Score);
  std::vector<std::string> hashed = {qxId};
  http::FormFields form = {{"qx_id", qxId}};
  if (!heroId.empty()) {
    form.emplace_back("hero_id", heroId);
    hashed.push_back(heroId);
  }
  // The hash order is player id, hero id if present, score, board: player p, hero 1, score 50 and
  // board b join to "p,1,50,b". The proof is sent beside the hash and is not part of it.
  hashed.push_back(scoreText);
  hashed.push_back(board);
  form.emplace_back("score", scoreText);
  form.emplace_back("tournament_name", board);
  form.emplace_back("hash", OrbelFabHashCreator::CreateHash(hashed, kHashLength));
  form.emplace_back("score_proof", signedScore->Proof);
  // Score posts go out under the player's own token, whereas the logins and page fetches use the
  // server token.
  auto pending = Exchange(std::move(url), std::move(form), TokenType::User);
  Reply r = co_await pending;
  IsSettingLeaderboard = false;
  --PostsOut;
  if (r.Error) {
    LogError("Set Leaderboard", r);
    OnSetLeaderboardResulted.Raise(nullptr);
    co_return;
  }
  engine::Debug::Log("{0}OrbelFab Set Leaderboard complete. </color>{1}", kTag,
                     OrbelFabHelpers::RedactBody(r.Response.Body));
  // Subscribers get the address of this local copy, so the text must be copied if it is needed
  // after the event.
  const std::string body = r.Response.Body;
  OnSetLeaderboardResulted.Raise(&body);
}

// Adds the amount to the player's row in a held page and sorts the page again. It does nothing
// when the board number is unknown or its page is not fetched or has no data; a player who is not
// on the page gets no new row.
void OrbelFabManager::UpdatePlayerLeaderboardResponseRow(int boardId, int amount) {
  OrbelFab::GetLeaderboardResponse* page = boardId == 0   ? AllTimeResponse.get()
                                           : boardId == 1 ? SeasonResponse.get()
                                           : boardId == 2 ? CashResponse.get()
                                                          : nullptr;
  if (!page || !page->HasData) return;
  const std::string me = PlayerPrefsManager::PlayerOrbelFabID();
  for (auto& row : page->Data)
    if (row.QXId == me)
      row.MaxScore = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(row.MaxScore) + amount,
                                                              std::numeric_limits<int32_t>::min(),
                                                              std::numeric_limits<int32_t>::max()));
  // Highest score first. The stable sort keeps rows with equal scores in the order they had, so
  // ties do not change places on each update.
  std::stable_sort(page->Data.begin(), page->Data.end(),
                   [](const auto& a, const auto& b) { return a.MaxScore > b.MaxScore; });
}
