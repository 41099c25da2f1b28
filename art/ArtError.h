// The one kind of failure of the art tools: bad source text, a bad file, an image that breaks a
// format's limits. The message is a single line that names the input and what is wrong with it.
#pragma once

#include <stdexcept>

namespace vg::art {

struct ArtError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace vg::art
