// LoadError: a data error found while reading a document (a field of the wrong kind, a number out of
// range, a component refusing its data in OnValidate). `what()` names the problem, `path` where it
// sits inside the value ("[2].spring"); the scene loader adds the file, the object and the field.
// Behaviour code that checks its own data throws it from OnValidate; nothing else needs more than this.
#pragma once

#include <stdexcept>
#include <string>

namespace eng {

class LoadError : public std::runtime_error {
public:
    explicit LoadError(const std::string &inMessage, std::string inPath = {})
        : std::runtime_error(inMessage), path(std::move(inPath)) {}
    std::string path;
};

} // namespace eng
