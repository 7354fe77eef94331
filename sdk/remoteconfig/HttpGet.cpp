/*
 * Runs one blocking GET through libcurl, collects the body in a capped buffer and turns each
 * failure into a text for the caller.
 */
#include "sdk/remoteconfig/HttpGet.h"

#include <curl/curl.h>

#include <mutex>

namespace sdk {

namespace {

struct Body {
    std::string text;
    std::size_t cap;
    bool tooLarge = false;
};

// A body of exactly cap bytes is still accepted: with a cap of 1048576 and 1048000 bytes held, 576
// more pass and 577 set tooLarge.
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

}  // namespace

std::optional<std::string> HttpGetText(const std::string& url, std::string& reason, HttpGetLimits limits) {
    // libcurl's global setup must precede its other use, and call_once makes threads that arrive
    // together wait for it.
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) {
        reason = "the HTTP client could not start";
        return std::nullopt;
    }
    Body body{{}, limits.MaxBodyBytes};
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed, so a 302 fails the status test below.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Timeouts must not rely on signals, because a watcher thread may make this call.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.Timeout.count()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // Tested before the curl code, since the stopped transfer also ends as a write error, whose
    // text would hide the real reason.
    if (body.tooLarge) {
        reason = "the answer is larger than " + std::to_string(limits.MaxBodyBytes / (1 << 20)) + " MiB";
        return std::nullopt;
    }
    if (code != CURLE_OK) {
        reason = std::string("the address could not be read: ") + (error[0] ? error : curl_easy_strerror(code));
        return std::nullopt;
    }
    if (status != 200) {
        reason = "the address answered HTTP " + std::to_string(status);
        return std::nullopt;
    }
    return body.text;
}

}  // namespace sdk
