/*
 * Sends HTTP requests without blocking the caller. The public calls build a request and pass it to
 * Send, which runs the blocking exchange on the worker pool and posts the response back through
 * the engine's dispatcher, where the task is completed. Failures travel as ordinary responses with
 * an error kind and text, not as exceptions. A counter raised on engine reset ties a response to
 * the run that asked for it.
 */
#include "platform/http/HttpClient.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cmath>

#include "platform/engine/Dispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/http/Url.h"
#include "platform/http/WorkerPool.h"

namespace http {
namespace {
std::atomic<uint64_t> g_epoch{0};

void EnsureResetHook() {
  // Registers the hook once, on the first Send; repeated registration would raise the counter
  // several times per reset. The plain flag relies on Send not being entered by two threads at
  // once.
  static bool added = false;
  if (added) return;
  added = true;
  engine::Engine::AddResetHook([] { ++g_epoch; });
}

std::chrono::microseconds ToDuration(double seconds) {
  // The negated test also catches NaN. Zero, negative and non-finite limits become an hour rather
  // than an immediate time-out; 2.5 becomes 2,500,000 microseconds.
  if (!(seconds > 0) || !std::isfinite(seconds)) seconds = 3600;
  return std::chrono::microseconds(static_cast<int64_t>(seconds * 1e6));
}

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

HttpResponse Failure(HttpError error, std::string text) {
  HttpResponse r;
  r.Error = error;
  r.ErrorText = std::move(text);
  return r;
}

HttpError Classify(httplib::Error e, double elapsed, double readTimeout) {
  switch (e) {
    case httplib::Error::Connection:
      return HttpError::Connection;
    case httplib::Error::ConnectionTimeout:
      return HttpError::Timeout;
    // With a 10 s limit, a read failure after 9.96 s counts as a time-out and one after 4 s as a
    // read error.
    case httplib::Error::Read:
      // A read time-out and a connection cut off while reading come back alike; the clock tells them apart.
      return elapsed + 0.05 >= readTimeout ? HttpError::Timeout : HttpError::Read;
    case httplib::Error::Write:
      return HttpError::Write;
    case httplib::Error::SSLConnection:
    case httplib::Error::SSLLoadingCerts:
    case httplib::Error::SSLServerVerification:
      return HttpError::Tls;
    default:
      return HttpError::Other;
  }
}

HttpResponse PerformUnchecked(const HttpRequest& request) {
  auto url = Url::Parse(request.Url);
  if (!url) return Failure(HttpError::InvalidRequest, "Not an absolute http(s) URL");
  httplib::Headers headers;
  for (auto& [k, v] : request.RequestHeaders) {
    // A line break would end the header early and turn the rest of its text into another header
    // line.
    if (k.empty() || HasLineBreak(k) || HasLineBreak(v))
      return Failure(HttpError::InvalidRequest, "Header with a line break or without a name");
    headers.emplace(k, v);
  }
  if (HasLineBreak(request.ContentType)) return Failure(HttpError::InvalidRequest, "Content type with a line break");

  httplib::Client client(url->Origin());
  client.set_tcp_nodelay(true);
  client.set_connection_timeout(ToDuration(request.ConnectTimeoutSeconds));
  client.set_read_timeout(ToDuration(request.ReadTimeoutSeconds));
  client.set_write_timeout(ToDuration(request.ReadTimeoutSeconds));
  // A redirect comes back as its 3xx response, with the Location header left for the caller to act
  // on.
  client.set_follow_location(false);

  auto start = std::chrono::steady_clock::now();
  httplib::Result result = request.Method == HttpMethod::Get
                               ? client.Get(url->Target, headers)
                               : client.Post(url->Target, headers, request.Body,
                                             request.ContentType.empty() ? "text/plain" : request.ContentType);
  double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // No result means no usable HTTP response arrived; a 404 or 500 does not enter here.
  if (!result) {
    auto kind = Classify(result.error(), elapsed, request.ReadTimeoutSeconds);
    return Failure(kind, kind == HttpError::Timeout ? "Request timed out" : httplib::to_string(result.error()));
  }
  HttpResponse r;
  r.Status = result->status;
  r.Body = std::move(result->body);
  // A header name that occurs several times keeps one entry per occurrence.
  for (auto& [k, v] : result->headers) r.ResponseHeaders.emplace_back(k, v);
  // An error status fills only the text and leaves Error at its initial value, so callers must
  // look at Status too.
  if (r.Status >= 400) r.ErrorText = "HTTP " + std::to_string(r.Status);
  return r;
}
}  // namespace

// Exceptions become failed responses, so the worker still has something to post and the task can
// finish.
HttpResponse HttpClient::Perform(const HttpRequest& request) noexcept {
  try {
    return PerformUnchecked(request);
  } catch (const std::exception& e) {
    return Failure(HttpError::Other, e.what());
  } catch (...) {
    return Failure(HttpError::Other, "Unknown failure");
  }
}

engine::Task<HttpResponse> HttpClient::Send(HttpRequest request) {
  EnsureResetHook();
  engine::TaskSource<HttpResponse> source;
  // Read before queueing, so a reset while the request waits or runs makes it stale: sent at 2,
  // back at 3, its response is dropped and SetResult is not called.
  uint64_t epoch = g_epoch.load();
  // The job outlives this call, so it owns the request instead of referring to it.
  WorkerPool::Shared().Run([source, epoch, request = std::move(request)]() mutable {
    HttpResponse response = Perform(request);
    engine::Dispatcher::Post([source, epoch, response = std::move(response)]() mutable {
      if (epoch != g_epoch.load()) return;  // started before an engine reset
      source.SetResult(std::move(response));
    });
  });
  return source.GetTask();
}

namespace {
HttpRequest MakeRequest(HttpMethod method, const std::string& url, Headers headers, const Timeouts& timeouts) {
  HttpRequest r;
  r.Method = method;
  r.Url = url;
  r.RequestHeaders = std::move(headers);
  r.ConnectTimeoutSeconds = timeouts.ConnectSeconds;
  r.ReadTimeoutSeconds = timeouts.ReadSeconds;
  return r;
}
}  // namespace

engine::Task<HttpResponse> HttpClient::Get(const std::string& url, Headers headers, Timeouts timeouts) {
  return Send(MakeRequest(HttpMethod::Get, url, std::move(headers), timeouts));
}

engine::Task<HttpResponse> HttpClient::PostForm(const std::string& url, const FormFields& fields, Headers headers,
                                                Timeouts timeouts) {
  HttpRequest r = MakeRequest(HttpMethod::Post, url, std::move(headers), timeouts);
  r.Body = FormEncoding::Encode(fields);
  r.ContentType = "application/x-www-form-urlencoded";
  return Send(std::move(r));
}

engine::Task<HttpResponse> HttpClient::PostJson(const std::string& url, std::string jsonText, Headers headers,
                                                Timeouts timeouts) {
  HttpRequest r = MakeRequest(HttpMethod::Post, url, std::move(headers), timeouts);
  // The text goes out as given; nothing here checks that it is valid JSON.
  r.Body = std::move(jsonText);
  r.ContentType = "application/json";
  return Send(std::move(r));
}

}  // namespace http
