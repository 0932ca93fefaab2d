#include "cli/output_plan.h"

#include <sys/stat.h>

#include <optional>
#include <tuple>

#include "cli/standard_streams.h"
#include "files/design_files.h"
#include "files/output_path.h"

namespace {

// A file as the file system knows it, whether it exists yet or not.
struct FileKey {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  // empty for an existing file; its name in the folder otherwise

    bool operator==(const FileKey& other) const {
        return std::tie(device, inode, name) == std::tie(other.device, other.inode, other.name);
    }
};

FileKey keyOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        return {info.st_dev, info.st_ino, {}};
    }
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (::stat(folder.c_str(), &info) == 0) {
        return {info.st_dev, info.st_ino, name};
    }
    // Neither the file nor its folder: only the same words name it.
    return {0, 0, path};
}

}  // namespace

std::string outputPathOf(const CliOptions& options, const std::string& input) {
    if (options.outputPath) {
        return *options.outputPath;
    }
    if (input == standardStream) {
        return {};
    }
    const std::string beside = outputPathFor(input);
    if (!options.outputDir) {
        return beside;
    }
    const std::string& folder = *options.outputDir;
    const std::string name = beside.substr(beside.rfind('/') + 1);
    return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

std::vector<PlannedInput> planOutputs(const CliOptions& options) {
    const std::vector<std::string>& inputs = options.inputPaths;
    std::vector<PlannedInput> plan(inputs.size());
    std::vector<std::optional<FileKey>> outputs(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (const std::string output = outputPathOf(options, inputs[i]);
            !output.empty() && output != standardStream) {
            outputs[i] = keyOf(output);
        }
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i] == standardStream) {
            continue;
        }
        // The output of another input: converting it would read what that
        // one writes over (the "_" files of an earlier run met by a glob).
        const FileKey input = keyOf(inputs[i]);
        for (std::size_t j = 0; j < inputs.size(); ++j) {
            if (j != i && outputs[j] == input) {
                plan[i] = {PlannedInput::Action::skip, inputs[j]};
                break;
            }
        }
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (plan[i].action != PlannedInput::Action::convert || !outputs[i]) {
            continue;
        }
        for (std::size_t earlier = 0; earlier < i; ++earlier) {
            if (plan[earlier].action == PlannedInput::Action::convert &&
                outputs[earlier] == outputs[i]) {
                plan[i] = {PlannedInput::Action::refuse, inputs[earlier]};
                break;
            }
        }
    }
    return plan;
}
