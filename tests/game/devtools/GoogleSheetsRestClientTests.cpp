// The Google Sheets REST client as seen from the wire, on a transport that answers from the
// test: the token exchange (a JWT signed RS256 with a key made for the test, never a real one),
// the read and write requests with their encoded addresses, the answers it understands, and the
// refusals and broken credentials it reports without showing a secret.

#include "engine/text/Uri.h"
#include "engine/text/base64.h"
#include "game/devtools/GoogleSheetsRestClient.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

using Json = nlohmann::json;

// One RSA key for the whole suite: made here, thrown away with the process.
struct TestKey {
    EVP_PKEY* pkey = nullptr;
    std::string pem;

    TestKey() {
        pkey = EVP_RSA_gen(2048);
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(bio, pkey, nullptr, nullptr, 0, nullptr, nullptr);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        pem.assign(data, static_cast<std::size_t>(size));
        BIO_free(bio);
    }
    ~TestKey() { EVP_PKEY_free(pkey); }

    static const TestKey& Shared() {
        static TestKey key;
        return key;
    }
};

std::string Credential(const std::string& pem, Json extra = Json::object()) {
    Json c = {{"type", "service_account"},
              {"client_email", "balance@mowland-tools.iam.example"},
              {"private_key_id", "key-17"},
              {"private_key", pem},
              {"token_uri", "https://oauth2.example/token"}};
    c.update(extra);
    return c.dump();
}

std::string Base64UrlDecode(std::string text) {
    for (char& ch : text) {
        if (ch == '-') ch = '+';
        if (ch == '_') ch = '/';
    }
    while (text.size() % 4) text += '=';
    std::string out;
    EXPECT_TRUE(engine::Base64Decode(text, out)) << text;
    return out;
}

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts(1);
    for (char ch : text) {
        if (ch == by)
            parts.emplace_back();
        else
            parts.back() += ch;
    }
    return parts;
}

// Keeps each request and answers from a queue (200 with a token for the token service).
class ScriptedTransport final : public IHttpTransport {
public:
    HttpAnswer Send(const HttpRequest& request) override {
        requests.push_back(request);
        if (request.Url == "https://oauth2.example/token") {
            ++tokenRequests;
            if (tokenAnswer) return *tokenAnswer;
            return {200, Json{{"access_token", "token-" + std::to_string(tokenRequests)},
                              {"expires_in", 3599},
                              {"token_type", "Bearer"}}
                             .dump()};
        }
        if (answers.empty()) return {200, "{}"};
        HttpAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<HttpRequest> requests;
    std::deque<HttpAnswer> answers;
    std::optional<HttpAnswer> tokenAnswer;
    int tokenRequests = 0;
};

class RestClient : public ::testing::Test {
protected:
    std::unique_ptr<GoogleSheetsRestClient> Make(const std::string& credential) {
        std::string error;
        auto client = GoogleSheetsRestClient::Create(credential, transport, error, [this] { return now; });
        EXPECT_TRUE(client) << error;
        return client;
    }

    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    std::int64_t now = 1'800'000'000;
};

// ---- the token exchange

TEST_F(RestClient, TheTokenRequestCarriesAJwtSignedWithTheAccountsKey) {
    auto client = Make(Credential(TestKey::Shared().pem));
    client->BatchGet("sheet", {"v2.0!J3:K4"});
    ASSERT_GE(transport->requests.size(), 1u);
    const HttpRequest& token = transport->requests[0];
    EXPECT_EQ(token.Method, "POST");
    EXPECT_EQ(token.Url, "https://oauth2.example/token");
    EXPECT_EQ(token.Headers, (std::vector<std::string>{"Content-Type: application/x-www-form-urlencoded"}));

    const std::vector<std::string> form = Split(token.Body, '&');
    ASSERT_EQ(form.size(), 2u) << token.Body;
    EXPECT_EQ(form[0], "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Ajwt-bearer");
    ASSERT_EQ(form[1].rfind("assertion=", 0), 0u);
    std::string jwt;
    ASSERT_TRUE(engine::PercentDecode(form[1].substr(10), jwt));

    const std::vector<std::string> parts = Split(jwt, '.');
    ASSERT_EQ(parts.size(), 3u);
    const Json header = Json::parse(Base64UrlDecode(parts[0]));
    EXPECT_EQ(header, (Json{{"alg", "RS256"}, {"typ", "JWT"}, {"kid", "key-17"}}));
    const Json claims = Json::parse(Base64UrlDecode(parts[1]));
    EXPECT_EQ(claims, (Json{{"iss", "balance@mowland-tools.iam.example"},
                            {"scope", "https://www.googleapis.com/auth/spreadsheets"},
                            {"aud", "https://oauth2.example/token"},
                            {"iat", now},
                            {"exp", now + 3600}}));

    // RS256: PKCS#1 v1.5 over SHA-256 of "header.claims", checked with the key's public half.
    const std::string signingInput = parts[0] + "." + parts[1];
    const std::string signature = Base64UrlDecode(parts[2]);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    ASSERT_EQ(EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, TestKey::Shared().pkey), 1);
    EXPECT_EQ(EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                               reinterpret_cast<const unsigned char*>(signingInput.data()), signingInput.size()),
              1);
    EVP_MD_CTX_free(ctx);
    for (const std::string& part : parts) EXPECT_EQ(part.find_first_of("+/="), std::string::npos) << "base64url";
}

TEST_F(RestClient, WithoutAKeyIdTheHeaderHasNone) {
    auto client = Make(Credential(TestKey::Shared().pem, {{"private_key_id", ""}}));
    const std::vector<std::string> parts = Split(client->MakeAssertion(now), '.');
    EXPECT_EQ(Json::parse(Base64UrlDecode(parts[0])), (Json{{"alg", "RS256"}, {"typ", "JWT"}}));
}

TEST_F(RestClient, TheDefaultTokenServiceIsGooglesWhenTheCredentialNamesNone) {
    Json c = Json::parse(Credential(TestKey::Shared().pem));
    c.erase("token_uri");
    auto client = Make(c.dump());
    const Json claims = Json::parse(Base64UrlDecode(Split(client->MakeAssertion(now), '.')[1]));
    EXPECT_EQ(claims["aud"], "https://oauth2.googleapis.com/token");
}

TEST_F(RestClient, ATokenIsReusedUntilShortlyBeforeItRunsOut) {
    auto client = Make(Credential(TestKey::Shared().pem));
    client->BatchGet("sheet", {"a"});
    now += 3000;
    client->BatchGet("sheet", {"a"});
    EXPECT_EQ(transport->tokenRequests, 1);
    now += 560;  // 3560 s after the first: within the last minute of its 3599
    client->BatchGet("sheet", {"a"});
    EXPECT_EQ(transport->tokenRequests, 2);
    EXPECT_EQ(transport->requests.back().Headers.back(), "Authorization: Bearer token-2");
}

TEST_F(RestClient, ATokenTheServiceRefusesIsFetchedAfreshNextTime) {
    auto client = Make(Credential(TestKey::Shared().pem));
    transport->answers.push_back({401, R"({"error":{"code":401,"message":"Request had invalid credentials."}})"});
    EXPECT_THROW(client->BatchGet("sheet", {"a"}), SheetsRequestError);
    client->BatchGet("sheet", {"a"});
    EXPECT_EQ(transport->tokenRequests, 2);
}

TEST_F(RestClient, ATokenServiceRefusalIsReportedWithItsReasonAndNoSecret) {
    auto client = Make(Credential(TestKey::Shared().pem));
    transport->tokenAnswer = HttpAnswer{400, R"({"error":"invalid_grant","error_description":"Invalid JWT"})"};
    try {
        client->BatchGet("sheet", {"a"});
        FAIL() << "a refused credential must fail the request";
    } catch (const SheetsRequestError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("HTTP 400: invalid_grant: Invalid JWT"), std::string::npos) << text;
        EXPECT_EQ(text.find("PRIVATE KEY"), std::string::npos);
        EXPECT_EQ(text.find("eyJ"), std::string::npos) << "no assertion in the text";
    }
    EXPECT_EQ(transport->requests.size(), 1u) << "no data request without a token";
}

// ---- reading and writing

TEST_F(RestClient, BatchGetAsksForUnformattedValuesWithTheBearerToken) {
    auto client = Make(Credential(TestKey::Shared().pem));
    client->BatchGet("1AbC-d_9", {"v2.0!C4:D7", "v2.0!AA13:AB23"});
    ASSERT_EQ(transport->requests.size(), 2u);
    const HttpRequest& read = transport->requests[1];
    EXPECT_EQ(read.Method, "GET");
    EXPECT_EQ(read.Url,
              "https://sheets.googleapis.com/v4/spreadsheets/1AbC-d_9/values:batchGet?ranges=v2.0%21C4%3AD7&"
              "ranges=v2.0%21AA13%3AAB23&majorDimension=ROWS&valueRenderOption=UNFORMATTED_VALUE");
    EXPECT_EQ(read.Headers, (std::vector<std::string>{"Authorization: Bearer token-1"}));
}

struct UrlCase {
    std::string name;
    std::string id;
    std::string range;
    std::string batchGet;
    std::string update;
};

std::ostream& operator<<(std::ostream& out, const UrlCase& c) {
    return out << c.name;
}

class RequestAddress : public ::testing::TestWithParam<UrlCase> {};

// Outside text (an id or a range from a designer's asset or sheet) stays inside its own part of
// the address: it can't add a path step, a query field or a fragment.
TEST_P(RequestAddress, EncodesTheIdAndTheRange) {
    EXPECT_EQ(GoogleSheetsRestClient::BatchGetUrl(GetParam().id, {GetParam().range}), GetParam().batchGet);
    EXPECT_EQ(GoogleSheetsRestClient::UpdateUrl(GetParam().id, GetParam().range), GetParam().update);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RequestAddress,
    ::testing::Values(
        UrlCase{"plain", "abc", "v1.0!I14:J20",
                "https://sheets.googleapis.com/v4/spreadsheets/abc/values:batchGet?ranges=v1.0%21I14%3AJ20&"
                "majorDimension=ROWS&valueRenderOption=UNFORMATTED_VALUE",
                "https://sheets.googleapis.com/v4/spreadsheets/abc/values/v1.0%21I14%3AJ20?valueInputOption=RAW"},
        UrlCase{"a sheet name with a space and quotes", "abc", "'Balance v2'!A1:B2",
                "https://sheets.googleapis.com/v4/spreadsheets/abc/values:batchGet?ranges=%27Balance%20v2%27%21A1%3AB2&"
                "majorDimension=ROWS&valueRenderOption=UNFORMATTED_VALUE",
                "https://sheets.googleapis.com/v4/spreadsheets/abc/values/%27Balance%20v2%27%21A1%3AB2?"
                "valueInputOption=RAW"},
        UrlCase{"an id that tries to leave its path step", "../other?x=1#f", "A1",
                "https://sheets.googleapis.com/v4/spreadsheets/..%2Fother%3Fx%3D1%23f/values:batchGet?ranges=A1&"
                "majorDimension=ROWS&valueRenderOption=UNFORMATTED_VALUE",
                "https://sheets.googleapis.com/v4/spreadsheets/..%2Fother%3Fx%3D1%23f/values/A1?valueInputOption=RAW"},
        UrlCase{"a range that tries to add query fields", "abc", "A1&valueInputOption=USER_ENTERED",
                "https://sheets.googleapis.com/v4/spreadsheets/abc/values:batchGet?ranges=A1%26valueInputOption%3D"
                "USER_ENTERED&majorDimension=ROWS&valueRenderOption=UNFORMATTED_VALUE",
                "https://sheets.googleapis.com/v4/spreadsheets/abc/values/A1%26valueInputOption%3DUSER_ENTERED?"
                "valueInputOption=RAW"}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(RestClient, TheAnswerKeepsEachRangeAndLeavesEmptyOnesWithoutValues) {
    auto client = Make(Credential(TestKey::Shared().pem));
    transport->answers.push_back({200, R"({"spreadsheetId":"sheet","valueRanges":[
        {"range":"'v2.0'!C4:D7","majorDimension":"ROWS","values":[["Value","Price"],[1,0],[2,150.5]]},
        {"range":"'v2.0'!E4:F7","majorDimension":"ROWS"}]})"});
    const SheetBatchAnswer answer = client->BatchGet("sheet", {"v2.0!C4:D7", "v2.0!E4:F7"});
    EXPECT_EQ(answer.SpreadsheetId, "sheet");
    ASSERT_EQ(answer.ValueRanges.size(), 2u);
    EXPECT_EQ(answer.ValueRanges[0].Range, "'v2.0'!C4:D7");
    ASSERT_TRUE(answer.ValueRanges[0].Values);
    EXPECT_EQ(*answer.ValueRanges[0].Values, (SheetRows{{"Value", "Price"}, {1, 0}, {2, 150.5}}));
    EXPECT_FALSE(answer.ValueRanges[1].Values);
}

struct BadAnswer {
    std::string name;
    HttpAnswer answer;
    std::string said;
};

std::ostream& operator<<(std::ostream& out, const BadAnswer& c) {
    return out << c.name;
}

class Refusals : public RestClient, public ::testing::WithParamInterface<BadAnswer> {};

TEST_P(Refusals, AreRequestErrorsThatSayWhy) {
    auto client = Make(Credential(TestKey::Shared().pem));
    transport->answers.push_back(GetParam().answer);
    try {
        client->BatchGet("sheet", {"a"});
        FAIL() << "expected a request error";
    } catch (const SheetsRequestError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().said), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("token-1"), std::string::npos) << "the token is never shown";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Refusals,
    ::testing::Values(
        BadAnswer{"forbidden",
                  {403, R"({"error":{"code":403,"message":"The caller does not have permission","status":"X"}})"},
                  "refused to read the ranges (HTTP 403: The caller does not have permission)"},
        BadAnswer{"not found without a body", {404, ""}, "(HTTP 404)"},
        BadAnswer{"not JSON", {200, "<html>"}, "not a batch of value ranges"},
        BadAnswer{"value ranges not a list", {200, R"({"valueRanges":{}})"}, "not a batch of value ranges"},
        BadAnswer{"rows not lists", {200, R"({"valueRanges":[{"values":[1,2]}]})"}, "not a batch of value ranges"}),
    [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST_F(RestClient, UpdateWritesRawRowsIntoTheEncodedRange) {
    auto client = Make(Credential(TestKey::Shared().pem));
    client->Update("sheet", "v1.0!I14:J15", {{10, 0}, {20, 100}});
    ASSERT_EQ(transport->requests.size(), 2u);
    const HttpRequest& write = transport->requests[1];
    EXPECT_EQ(write.Method, "PUT");
    EXPECT_EQ(write.Url,
              "https://sheets.googleapis.com/v4/spreadsheets/sheet/values/v1.0%21I14%3AJ15?valueInputOption=RAW");
    EXPECT_EQ(write.Headers,
              (std::vector<std::string>{"Content-Type: application/json", "Authorization: Bearer token-1"}));
    EXPECT_EQ(Json::parse(write.Body),
              (Json{{"range", "v1.0!I14:J15"}, {"majorDimension", "ROWS"}, {"values", {{10, 0}, {20, 100}}}}));
}

TEST_F(RestClient, WithoutASpreadsheetIdNothingIsSent) {
    auto client = Make(Credential(TestKey::Shared().pem));
    EXPECT_THROW(client->BatchGet("", {"a"}), SheetsRequestError);
    EXPECT_THROW(client->Update("", "a", {}), SheetsRequestError);
    EXPECT_TRUE(transport->requests.empty());
}

// ---- credentials that don't read

struct BadCredential {
    std::string name;
    std::string text;
    std::string said;
};

std::ostream& operator<<(std::ostream& out, const BadCredential& c) {
    return out << c.name;
}

std::vector<BadCredential> BadCredentials() {
    const std::string pem = TestKey::Shared().pem;
    EVP_PKEY* ec = EVP_EC_gen("P-256");
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, ec, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    const std::string ecPem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    EVP_PKEY_free(ec);
    std::string broken = pem;
    broken.replace(broken.size() / 2, 40, std::string(40, '#'));
    return {
        {"not JSON", "-----BEGIN PRIVATE KEY-----", "not a JSON object"},
        {"a user credential", Credential(pem, {{"type", "authorized_user"}}), "not a service account"},
        {"no email", Credential(pem, {{"client_email", ""}}), "no client_email"},
        {"no key", Credential(pem, {{"private_key", nullptr}}), "no private_key"},
        {"a plain http token service", Credential(pem, {{"token_uri", "http://oauth2.example/token"}}),
         "not an https address"},
        {"a damaged key", Credential(broken), "not a PEM private key"},
        {"an elliptic curve key", Credential(ecPem), "not an RSA key"},
    };
}

class Credentials : public ::testing::TestWithParam<BadCredential> {};

TEST_P(Credentials, ThatDontReadMakeNoClientAndTheErrorShowsNoKey) {
    std::string error;
    auto client = GoogleSheetsRestClient::Create(GetParam().text, std::make_shared<ScriptedTransport>(), error);
    EXPECT_FALSE(client);
    EXPECT_NE(error.find(GetParam().said), std::string::npos) << error;
    EXPECT_EQ(error.find("BEGIN"), std::string::npos) << error;
    EXPECT_EQ(error.find(TestKey::Shared().pem.substr(40, 20)), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Texts, Credentials, ::testing::ValuesIn(BadCredentials()),
                         [](const auto& info) { return engine::testing::CaseName(info.param.name); });

TEST(Base64Url, HasNoPaddingAndTheUrlSafeAlphabet) {
    EXPECT_EQ(Base64UrlEncode(std::string("\xfb\xff\xfe", 3)), "-__-");
    EXPECT_EQ(Base64UrlEncode("a"), "YQ");
    EXPECT_EQ(Base64UrlEncode("ab"), "YWI");
    EXPECT_EQ(Base64UrlEncode(""), "");
}

// The real transport, without leaving the machine: plain http is never spoken, and a service
// that does not answer is a request error, not a crash.
TEST(CurlTransport, RefusesPlainHttp) {
    CurlHttpTransport transport;
    try {
        transport.Send({"GET", "http://127.0.0.1:9/", {}, {}});
        FAIL() << "http must be refused";
    } catch (const SheetsRequestError& e) {
        EXPECT_NE(std::string(e.what()).find("could not be reached"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("http"), std::string::npos) << e.what();
    }
}

TEST(CurlTransport, AServiceThatDoesNotAnswerIsARequestError) {
    CurlHttpTransport transport({std::chrono::milliseconds(2000), std::chrono::milliseconds(3000), 1024});
    EXPECT_THROW(transport.Send({"GET", "https://127.0.0.1:9/", {}, {}}), SheetsRequestError);
}

}  // namespace
}  // namespace game
