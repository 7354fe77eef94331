/*
 * Talks to the spreadsheet service's REST interface as a service account. Create parses the
 * credential, loads its RSA key into OpenSSL and builds the client. BatchGet and Update each build
 * a request and pass it to Authorised, which adds a bearer token from AccessToken; that one is
 * cached in _token or fetched with a freshly signed assertion. CheckStatus then turns a refusal
 * into SheetsRequestError. Creation reports failure by a null result and an error text, while
 * requests throw.
 */
#include "game/devtools/GoogleSheetsRestClient.h"

#include "engine/text/Uri.h"
#include "engine/text/base64.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <nlohmann/json.hpp>

#include <mutex>

namespace game {

namespace {

constexpr const char* kGrantType = "urn:ietf:params:oauth:grant-type:jwt-bearer";
// A token is renewed this long before it runs out, so a request never carries a stale one.
constexpr std::int64_t kTokenMarginSeconds = 60;
constexpr std::size_t kMaxDetail = 200;

// The default clock: whole seconds since the Unix epoch, the unit the token's iat and exp claims
// are given in.
std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The service's own word on a refusal, shortened for the log: {"error":{"message":..}} of the
// data service, {"error":..,"error_description":..} of the token service.
std::string ErrorDetail(const std::string& body) {
    // Parsing without exceptions gives a discarded value for text that isn't JSON, such as an HTML
    // error page. The detail then stays empty and the caller reports the status alone.
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    std::string detail;
    if (json.is_object() && json.contains("error")) {
        const nlohmann::json& error = json["error"];
        if (error.is_object() && error.contains("message") && error["message"].is_string()) {
            detail = error["message"].get<std::string>();
        } else if (error.is_string()) {
            detail = error.get<std::string>();
            if (json.contains("error_description") && json["error_description"].is_string())
                detail += ": " + json["error_description"].get<std::string>();
        }
    }
    if (detail.size() > kMaxDetail) detail = detail.substr(0, kMaxDetail) + "...";
    return detail;
}

// What one transfer has received, with its limit. tooLarge tells Send that the stop was ours and
// not a network failure.
struct Body {
    std::string text;
    std::size_t cap;
    bool tooLarge = false;
};

// libcurl's write callback, called once per chunk; returning fewer bytes than it was given aborts
// the transfer. With a cap of 100 and 90 bytes held, a chunk of 10 is still taken, while one of 20
// is refused before it is stored.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const std::size_t n = size * count;
    if (body->text.size() + n > body->cap) {
        body->tooLarge = true;
        return 0;  // stops the transfer
    }
    body->text.append(data, n);
    return n;
}

// Keys with a pass phrase are refused rather than prompting on the terminal.
int NoPassphrase(char*, int, int, void*) {
    return 0;
}

// OPENSSL_cleanse is not optimised away as a plain memset before a clear may be. It covers this
// string's current bytes, not copies made elsewhere. The cleared string also matters to
// AccessToken, which takes an empty _token as no token.
void Wipe(std::string& secret) {
    if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
    secret.clear();
}

}  // namespace

// ---- transport

HttpAnswer CurlHttpTransport::Send(const HttpRequest& request) {
    // curl's global set-up must run before the first handle and not twice at once, so the first
    // Send does it for the process.
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) throw SheetsRequestError("the HTTP client could not start");
    curl_slist* headers = nullptr;
    for (const std::string& header : request.Headers) headers = curl_slist_append(headers, header.c_str());
    Body body{{}, _limits.MaxBodyBytes};
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.Url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // A redirect is not followed, so the request and its bearer token go to the given address
    // alone. The 3xx status comes back to the caller and is treated as a refusal.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 makes curl check that the certificate was issued for the host asked for; the option above
    // checks its chain.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for timeouts, which would not suit a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_limits.ConnectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(_limits.Timeout.count()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    if (request.Method == "POST" || request.Method == "PUT") {
        // POSTFIELDS below makes the request a POST; this replaces the verb alone, so PUT sends
        // its body the same way.
        if (request.Method == "PUT") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        // curl keeps this pointer and does not copy the body, so the request must stay unchanged
        // until the transfer ends. The explicit size allows zero bytes in the body.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.Body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
    }
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // The handle and the header list are released before the checks that throw, so a failed
    // request leaks neither.
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    // Tested before the curl code, because the stopped transfer also ends in a curl error and
    // would otherwise be reported as an unreachable service.
    if (body.tooLarge)
        throw SheetsRequestError(fmt::format("the answer is larger than {} MiB", _limits.MaxBodyBytes >> 20));
    if (code != CURLE_OK)
        throw SheetsRequestError(std::string("the spreadsheet service could not be reached: ") +
                                 (error[0] ? error : curl_easy_strerror(code)));
    return {status, std::move(body.text)};
}

// ---- credential

std::optional<ServiceAccountCredential> ServiceAccountCredential::Parse(std::string_view text, std::string& error) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        error = "the credential is not a JSON object";
        return std::nullopt;
    }
    // A missing field and one that isn't a string both read as empty, so the checks below need a
    // single test for each.
    auto field = [&](const char* name) -> std::string {
        auto it = json.find(name);
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // A credential without a type is let through and judged by its fields; one whose type is
    // present but not a string is refused.
    if (json.contains("type") && field("type") != "service_account") {
        error = "the credential is not a service account's (its type is not \"service_account\")";
        return std::nullopt;
    }
    ServiceAccountCredential c;
    c.ClientEmail = field("client_email");
    c.PrivateKeyPem = field("private_key");
    c.PrivateKeyId = field("private_key_id");
    c.TokenUri = field("token_uri");
    if (c.TokenUri.empty()) c.TokenUri = DefaultTokenUri;
    if (c.ClientEmail.empty()) {
        error = "the credential has no client_email";
    } else if (c.PrivateKeyPem.empty()) {
        error = "the credential has no private_key";
    } else if (c.TokenUri.rfind("https://", 0) != 0) {
        error = "the credential's token_uri is not an https address";
    } else {
        return c;
    }
    // The failing branches meet here, and the key text is wiped before the half-built credential
    // goes away.
    Wipe(c.PrivateKeyPem);
    return std::nullopt;
}

// The URL-safe, unpadded base64 that a JWT needs. The bytes FB FF encode to "+/8=", which becomes
// "-_8".
std::string Base64UrlEncode(std::string_view bytes) {
    std::string text = engine::Base64Encode(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& ch : text) {
        if (ch == '+') ch = '-';
        if (ch == '/') ch = '_';
    }
    return text;
}

// ---- client

struct GoogleSheetsRestClient::Key {
    EVP_PKEY* pkey = nullptr;
    // EVP_PKEY_free accepts null, so a Key whose PEM did not parse can be destroyed as it is.
    ~Key() { EVP_PKEY_free(pkey); }
};

std::unique_ptr<GoogleSheetsRestClient> GoogleSheetsRestClient::Create(std::string_view credentialJson,
                                                                       std::shared_ptr<IHttpTransport> transport,
                                                                       std::string& error, Clock clock) {
    std::optional<ServiceAccountCredential> credential = ServiceAccountCredential::Parse(credentialJson, error);
    if (!credential) return nullptr;
    auto key = std::make_unique<Key>();
    // The BIO reads the PEM text in place, so the text may be wiped only after the key has been
    // parsed.
    BIO* bio = BIO_new_mem_buf(credential->PrivateKeyPem.data(), static_cast<int>(credential->PrivateKeyPem.size()));
    if (bio) {
        key->pkey = PEM_read_bio_PrivateKey(bio, nullptr, NoPassphrase, nullptr);
        BIO_free(bio);
    }
    // The key lives on only inside OpenSSL.
    Wipe(credential->PrivateKeyPem);
    // A failed parse leaves entries in OpenSSL's per-thread error queue, where a later TLS call on
    // this thread could take them for its own.
    ERR_clear_error();
    if (!key->pkey) {
        error = "the credential's private_key is not a PEM private key";
        return nullptr;
    }
    // The assertion is signed with RS256, which needs an RSA key; an elliptic-curve key would
    // parse but could not be used.
    if (EVP_PKEY_get_base_id(key->pkey) != EVP_PKEY_RSA) {
        error = "the credential's private_key is not an RSA key";
        return nullptr;
    }
    // A null transport or clock selects the real one, so another pair can be passed to run the
    // client without network or system time.
    if (!transport) transport = std::make_shared<CurlHttpTransport>();
    if (!clock) clock = SystemSeconds;
    return std::unique_ptr<GoogleSheetsRestClient>(
        new GoogleSheetsRestClient(std::move(*credential), std::move(key), std::move(transport), std::move(clock)));
}

GoogleSheetsRestClient::GoogleSheetsRestClient(ServiceAccountCredential credential, std::unique_ptr<Key> key,
                                               std::shared_ptr<IHttpTransport> transport, Clock clock)
    : _credential(std::move(credential)),
      _key(std::move(key)),
      _transport(std::move(transport)),
      _clock(std::move(clock)) {}

GoogleSheetsRestClient::~GoogleSheetsRestClient() {
    Wipe(_token);
}

// Builds a signed JWT of the form header.claims.signature, each part in URL-safe base64. The
// signature covers exactly the first two encoded parts and their dot, so signingInput is reused as
// it stands in the result.
std::string GoogleSheetsRestClient::MakeAssertion(std::int64_t now) const {
    nlohmann::json header = {{"alg", "RS256"}, {"typ", "JWT"}};
    if (!_credential.PrivateKeyId.empty()) header["kid"] = _credential.PrivateKeyId;
    const nlohmann::json claims = {{"iss", _credential.ClientEmail},
                                   {"scope", Scope},
                                   {"aud", _credential.TokenUri},
                                   {"iat", now},
                                   {"exp", now + TokenLifetimeSeconds}};
    const std::string signingInput = Base64UrlEncode(header.dump()) + "." + Base64UrlEncode(claims.dump());
    std::string signature;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::size_t length = 0;
    // The last call, given no buffer, only reports the largest signature length. The call below
    // writes the signature and sets the real length, hence the second resize.
    bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, _key->pkey) == 1 &&
              EVP_DigestSignUpdate(ctx, signingInput.data(), signingInput.size()) == 1 &&
              EVP_DigestSignFinal(ctx, nullptr, &length) == 1;
    if (ok) {
        signature.resize(length);
        ok = EVP_DigestSignFinal(ctx, reinterpret_cast<unsigned char*>(signature.data()), &length) == 1;
        signature.resize(length);
    }
    EVP_MD_CTX_free(ctx);
    ERR_clear_error();
    if (!ok) throw SheetsRequestError("the credential's key could not sign the token request");
    return signingInput + "." + Base64UrlEncode(signature);
}

const std::string& GoogleSheetsRestClient::AccessToken() {
    const std::int64_t now = _clock();
    // With a token fetched at 1000 and an expires_in of 3600, _tokenExpires is 1000 + 3600 - 60 =
    // 4540: at 4539 the token is reused, at 4540 a new one is fetched.
    if (!_token.empty() && now < _tokenExpires) return _token;
    // Dropped before the exchange, so if a step below throws, no old token remains and the next
    // call starts again.
    Wipe(_token);
    HttpRequest request;
    request.Method = "POST";
    request.Url = _credential.TokenUri;
    request.Headers = {"Content-Type: application/x-www-form-urlencoded"};
    request.Body =
        "grant_type=" + engine::PercentEncode(kGrantType) + "&assertion=" + engine::PercentEncode(MakeAssertion(now));
    const HttpAnswer answer = _transport->Send(request);
    if (answer.Status != 200) {
        const std::string detail = ErrorDetail(answer.Body);
        throw SheetsRequestError(fmt::format("the token service refused the credential of {} (HTTP {}{}{})",
                                             _credential.ClientEmail, answer.Status, detail.empty() ? "" : ": ",
                                             detail));
    }
    const nlohmann::json json = nlohmann::json::parse(answer.Body, nullptr, false);
    if (!json.is_object() || !json.contains("access_token") || !json["access_token"].is_string() ||
        json["access_token"].get_ref<const std::string&>().empty())
        throw SheetsRequestError("the token service's answer holds no access token");
    // The lifetime asked for in the assertion stands in when the answer gives none or not a whole
    // number.
    std::int64_t lifetime = TokenLifetimeSeconds;
    if (json.contains("expires_in") && json["expires_in"].is_number_integer())
        lifetime = json["expires_in"].get<std::int64_t>();
    _token = json["access_token"].get<std::string>();
    // Counted from the time before the request, so a slow answer shortens the token's use rather
    // than stretching it. A lifetime under the margin is already past: the token serves this
    // request and the next one fetches another.
    _tokenExpires = now + lifetime - kTokenMarginSeconds;
    return _token;
}

// Takes the request by value because it adds a header. If no token can be had, AccessToken throws
// and the request is not sent. There is no second try here: a 401 goes back to the caller, whose
// CheckStatus throws.
HttpAnswer GoogleSheetsRestClient::Authorised(HttpRequest request) {
    request.Headers.push_back("Authorization: Bearer " + AccessToken());
    HttpAnswer answer = _transport->Send(request);
    // A token the service no longer takes is fetched afresh next time.
    if (answer.Status == 401) Wipe(_token);
    return answer;
}

// Only 200 counts as success; another 2xx is reported as a refusal too. The text in what must read
// on from "refused to".
void GoogleSheetsRestClient::CheckStatus(const HttpAnswer& answer, std::string_view what) {
    if (answer.Status == 200) return;
    const std::string detail = ErrorDetail(answer.Body);
    throw SheetsRequestError(fmt::format("the spreadsheet service refused to {} (HTTP {}{}{})", what, answer.Status,
                                         detail.empty() ? "" : ": ", detail));
}

std::string GoogleSheetsRestClient::BatchGetUrl(const std::string& spreadsheetId,
                                                const std::vector<std::string>& ranges) {
    std::string url = std::string(ServiceRoot) + engine::PercentEncode(spreadsheetId) + "/values:batchGet?";
    // Each range becomes its own parameter and ends in "&", so the fixed ones can follow directly,
    // even when there are no ranges. Encoding keeps a space or "&" in a sheet name from breaking
    // the query.
    for (const std::string& range : ranges) url += "ranges=" + engine::PercentEncode(range) + "&";
    // Unformatted values arrive as JSON numbers rather than display text, so currency signs or
    // separators do not reach GoogleSheetLoader::PlainText.
    url += "majorDimension=ROWS&valueRenderOption=UNFORMATTED_VALUE";
    return url;
}

std::string GoogleSheetsRestClient::UpdateUrl(const std::string& spreadsheetId, const std::string& range) {
    // RAW stores values as sent: a text starting with "=" stays text and is not taken as a
    // formula.
    return std::string(ServiceRoot) + engine::PercentEncode(spreadsheetId) + "/values/" + engine::PercentEncode(range) +
           "?valueInputOption=RAW";
}

SheetBatchAnswer GoogleSheetsRestClient::BatchGet(const std::string& spreadsheetId,
                                                  const std::vector<std::string>& ranges) {
    // Checked before Authorised, so an unset id costs no token request.
    if (spreadsheetId.empty()) throw SheetsRequestError("no spreadsheet id is set");
    HttpRequest request;
    request.Method = "GET";
    request.Url = BatchGetUrl(spreadsheetId, ranges);
    const HttpAnswer answer = Authorised(std::move(request));
    CheckStatus(answer, "read the ranges");
    const nlohmann::json json = nlohmann::json::parse(answer.Body, nullptr, false);
    const char* malformed = "the spreadsheet service's answer is not a batch of value ranges";
    if (!json.is_object()) throw SheetsRequestError(malformed);
    SheetBatchAnswer out;
    if (json.contains("spreadsheetId") && json["spreadsheetId"].is_string())
        out.SpreadsheetId = json["spreadsheetId"].get<std::string>();
    // An answer without this list is returned with no ranges; a list of the wrong type is an
    // error.
    if (!json.contains("valueRanges")) return out;
    if (!json["valueRanges"].is_array()) throw SheetsRequestError(malformed);
    for (const nlohmann::json& item : json["valueRanges"]) {
        if (!item.is_object()) throw SheetsRequestError(malformed);
        SheetValueRange range;
        if (item.contains("range") && item["range"].is_string()) range.Range = item["range"].get<std::string>();
        // The service leaves "values" out for an empty range. Values then stays unset, which
        // differs from an empty list of rows, and GoogleSheetLoader::ValuesAt reports it.
        if (item.contains("values")) {
            const nlohmann::json& values = item["values"];
            if (!values.is_array()) throw SheetsRequestError(malformed);
            SheetRows rows;
            for (const nlohmann::json& row : values) {
                if (!row.is_array()) throw SheetsRequestError(malformed);
                // Cells keep their JSON types. Rows may differ in length, since the service drops
                // trailing empty cells.
                rows.emplace_back(row.begin(), row.end());
            }
            range.Values = std::move(rows);
        }
        out.ValueRanges.push_back(std::move(range));
    }
    return out;
}

void GoogleSheetsRestClient::Update(const std::string& spreadsheetId, const std::string& range,
                                    const SheetRows& values) {
    if (spreadsheetId.empty()) throw SheetsRequestError("no spreadsheet id is set");
    HttpRequest request;
    request.Method = "PUT";
    request.Url = UpdateUrl(spreadsheetId, range);
    request.Headers = {"Content-Type: application/json"};
    nlohmann::json rows = nlohmann::json::array();
    for (const SheetRow& row : values) rows.push_back(nlohmann::json(row));
    // The range is repeated in the body because the service expects it to match the one in the
    // address.
    request.Body = nlohmann::json{{"range", range}, {"majorDimension", "ROWS"}, {"values", rows}}.dump();
    // Success is judged by the status alone; the answer's body is not read.
    CheckStatus(Authorised(std::move(request)), "write the range");
}

}  // namespace game
