#pragma once
// A generation that cannot run with the given settings; the message is the designer-facing text.
// Nothing of the previous island has changed when it is thrown.

#include <stdexcept>

namespace game {

class GenerationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace game
