#pragma once
// How the run ends: 0 after a clean quit, or the code and message of the failure that made the
// game give up. The project context holds the one instance; main returns its code.

#include <string>

namespace game {

class GameExit {
public:
    // The first failure wins; later ones are only logged by their callers.
    void Fail(int code, std::string message) {
        if (_code != 0) return;
        _code = code;
        _message = std::move(message);
    }
    int Code() const { return _code; }
    const std::string& Message() const { return _message; }

private:
    int _code = 0;
    std::string _message;
};

}  // namespace game
