#pragma once
// Headers of the backend's requests by token kind, and what of a reply body may be logged.
#include <string>

#include "platform/http/HttpRequest.h"
#include "services/OrbelFabManager.h"

class OrbelFabHelpers {
 public:
  // In this order, each only when its name is not there yet: "Authorization" ("Bearer " and the
  // stored server or user token; none for None), "Accept", "client_version".
  static http::Headers SetHeaders(OrbelFabManager::TokenType tokenType);
  // A null map sets nothing.
  static void SetRequestHeaders(http::HttpRequest& request, const http::Headers* headers);
  // A body with its tokens, secrets, e-mail addresses and pay ids replaced by "***".
  static std::string RedactBody(const std::string& body);
};
