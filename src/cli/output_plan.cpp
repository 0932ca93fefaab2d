/*
 * Decides, before any input is converted, where each input's design goes and whether that input is
 * converted, skipped or refused. outputPathOf picks the -o file, else the "_" name moved into the
 * -d folder, else the name beside the input. planOutputs turns each output path into a file
 * identity, then marks as skipped every input that is another input's output, and only then
 * refuses any remaining conversion whose output an earlier conversion already claims.
 */
#include "cli/output_plan.h"

#include <optional>
#include <tuple>

#include "files/design_files.h"
#include "platform/file_identity.h"
#include "platform/paths.h"
#include "platform/standard_streams.h"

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
    const std::string name = beside.substr(fileNameStart(beside));
    // For a folder "out" and a name "x", both "out" and "out/" give "out/x".
    return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

std::vector<PlannedInput> planOutputs(const CliOptions& options) {
    const std::vector<std::string>& inputs = options.inputPaths;
    std::vector<PlannedInput> plan(inputs.size());
    std::vector<std::optional<FileKey>> outputs(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // Standard output, whether empty or named by -o, gets no identity, so it never matches an
        // input or another output.
        if (const std::string output = outputPathOf(options, inputs[i]);
            !output.empty() && output != standardStream) {
            outputs[i] = fileKeyOf(output);
        }
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i] == standardStream) {
            continue;
        }
        // The output of another input: converting it would read what that
        // one writes over (the "_" files of an earlier run met by a glob).
        const FileKey input = fileKeyOf(inputs[i]);
        for (std::size_t j = 0; j < inputs.size(); ++j) {
            // An empty optional never equals an input's identity, so an input that writes to
            // standard output can never cause another input to be skipped.
            if (j != i && outputs[j] == input) {
                plan[i] = {PlannedInput::Action::skip, inputs[j]};
                break;
            }
        }
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // A skipped input writes nothing, so it can never clash with another input's output.
        if (plan[i].action != PlannedInput::Action::convert || !outputs[i]) {
            continue;
        }
        // Only earlier conversions count, so the first of several equal outputs is converted. For
        // inputs a, b and c with one output, b and c are both refused naming a, because b has
        // already stopped being a conversion.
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
