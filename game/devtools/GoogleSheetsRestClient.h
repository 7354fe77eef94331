#pragma once
// The spreadsheet service over the Google Sheets v4 REST interface, authorised as a service
// account: a JWT signed RS256 with the account's private key is traded for an access token
// (OAuth2 JWT bearer flow), which then goes with each request. The HTTP exchange goes through
// IHttpTransport, so tests see the requests without a network; CurlHttpTransport is the real
// one (TLS verified, time limits, no redirects). The private key and the tokens are never logged
// and never part of an error text.

#include "game/devtools/ISheetsClient.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct HttpRequest {
    std::string Method;  // "GET", "POST", "PUT"
    std::string Url;
    std::vector<std::string> Headers;  // "Name: value"
    std::string Body;
};

struct HttpAnswer {
    long Status = 0;
    std::string Body;
};

class IHttpTransport {
public:
    virtual ~IHttpTransport() = default;
    // The answer of any status; SheetsRequestError when none came (no connection, time-out, TLS).
    virtual HttpAnswer Send(const HttpRequest& request) = 0;
};

class CurlHttpTransport final : public IHttpTransport {
public:
    struct Limits {
        std::chrono::milliseconds ConnectTimeout{10000};
        std::chrono::milliseconds Timeout{30000};
        std::size_t MaxBodyBytes = 8u << 20;
    };

    CurlHttpTransport() = default;
    explicit CurlHttpTransport(Limits limits) : _limits(limits) {}

    HttpAnswer Send(const HttpRequest& request) override;

private:
    Limits _limits;
};

// The fields of a service account's credential document that the token exchange needs.
struct ServiceAccountCredential {
    std::string ClientEmail;
    std::string PrivateKeyPem;
    std::string PrivateKeyId;  // may be empty
    std::string TokenUri;

    static constexpr const char* DefaultTokenUri = "https://oauth2.googleapis.com/token";

    // Nothing, with `error` saying what is wrong (never quoting the key), when the text is not a
    // service-account credential.
    static std::optional<ServiceAccountCredential> Parse(std::string_view json, std::string& error);
};

// "-_" Base64 without padding, as JWTs use.
std::string Base64UrlEncode(std::string_view bytes);

class GoogleSheetsRestClient final : public ISheetsClient {
public:
    static constexpr const char* ServiceRoot = "https://sheets.googleapis.com/v4/spreadsheets/";
    static constexpr const char* Scope = "https://www.googleapis.com/auth/spreadsheets";
    static constexpr int TokenLifetimeSeconds = 3600;

    using Clock = std::function<std::int64_t()>;  // seconds since the Unix epoch

    // Nothing (with `error`) when the credential does not read or its private key is not an RSA
    // key. `clock` defaults to the system clock.
    static std::unique_ptr<GoogleSheetsRestClient> Create(std::string_view credentialJson,
                                                          std::shared_ptr<IHttpTransport> transport, std::string& error,
                                                          Clock clock = {});
    ~GoogleSheetsRestClient() override;

    SheetBatchAnswer BatchGet(const std::string& spreadsheetId, const std::vector<std::string>& ranges) override;
    void Update(const std::string& spreadsheetId, const std::string& range, const SheetRows& values) override;

    // The signed assertion for the token exchange at time `now`.
    std::string MakeAssertion(std::int64_t now) const;

    // The request addresses (ids and ranges percent-encoded).
    static std::string BatchGetUrl(const std::string& spreadsheetId, const std::vector<std::string>& ranges);
    static std::string UpdateUrl(const std::string& spreadsheetId, const std::string& range);

private:
    struct Key;
    GoogleSheetsRestClient(ServiceAccountCredential credential, std::unique_ptr<Key> key,
                           std::shared_ptr<IHttpTransport> transport, Clock clock);

    const std::string& AccessToken();
    HttpAnswer Authorised(HttpRequest request);
    static void CheckStatus(const HttpAnswer& answer, std::string_view what);

    ServiceAccountCredential _credential;
    std::unique_ptr<Key> _key;
    std::shared_ptr<IHttpTransport> _transport;
    Clock _clock;
    std::string _token;
    std::int64_t _tokenExpires = 0;
};

}  // namespace game
