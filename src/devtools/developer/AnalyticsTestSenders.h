#pragma once
// The analytics test senders of the developer tools: one event of each kind with placeholder values,
// in the testing environment only (elsewhere a warning and nothing sent). No game flow calls them.
class GromvarAnalyticsController;
class PlayerSessionAnalyticsData;

class AnalyticsTestSenders {
 public:
  // The product builder's events (the developer's TestSendAnalytics).
  static void SendProductEvents(GromvarAnalyticsController& product);
  // The session builder's events (the developer's SendTestAnalytics).
  static void SendSessionEvents(PlayerSessionAnalyticsData& session);
};
